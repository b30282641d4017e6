#pragma once

#include <QWidget>

class CalendarList;
class CalendarModel;
class MiniMonth;
class PeekAnchor;
class QPushButton;
class QScrollArea;

/// The sidebar's content until its frame lands: the calendar list, scrolling,
/// over the mini month.
class SidebarPanel : public QWidget {
    Q_OBJECT

public:
    explicit SidebarPanel(CalendarModel& model, QWidget* parent = nullptr);

    CalendarList* list() const { return m_list; }
    MiniMonth* miniMonth() const { return m_miniMonth; }
    QPushButton* pollsButton() const { return m_pollsButton; }
    PeekAnchor* pollsPeek() const { return m_pollsPeek; }
    bool pollsShown() const { return m_pollsShown; }
    /// A click on the polls button: shows the peek, or hides it while shown.
    void clickPolls();

private:
    QScrollArea* m_scroll;
    CalendarList* m_list;
    MiniMonth* m_miniMonth;
    QPushButton* m_pollsButton;
    PeekAnchor* m_pollsPeek;
    bool m_pollsShown = false;
    CalendarModel& m_model;

    void syncPolls();
    void dismissPolls();
};
