#pragma once

#include "records/Poll.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AddStructureButton;
class CalendarModel;
class PeekRow;
class QMenu;
class QVBoxLayout;

/// The content of the quick polls peek: the running quick polls, each opening
/// its editor, under a heading whose "+" starts a new poll.
class QuickPollsPeek : public QWidget {
    Q_OBJECT

public:
    QuickPollsPeek(CalendarModel& model, double fontSize, std::function<void()> done, QWidget* parent = nullptr);

    static constexpr int leastWidth = 240;

    AddStructureButton* addButton() const { return m_add; }
    QList<PeekRow*> rows() const { return m_rows; }
    void fillMenu(QMenu* menu, const Poll& poll);

private:
    void refresh();

    QPointer<CalendarModel> m_model;
    double m_fontSize;
    std::function<void()> m_done;
    QVBoxLayout* m_layout;
    AddStructureButton* m_add;
    QList<PeekRow*> m_rows;
    QList<QString> m_shown;
};
