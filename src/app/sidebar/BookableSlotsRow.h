#pragma once

#include "records/AdminPage.h"
#include "records/Structure.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CalendarModel;
class PeekRow;
class QMenu;

/// One booking page of an availability as a peek row, with the page's
/// commands in its context menu: open, copy its link, start a poll, switch it
/// and delete it.
class BookableSlotsRow : public QWidget {
    Q_OBJECT

public:
    BookableSlotsRow(CalendarModel& model, const Structure& structure, const AdminPage& page, double fontSize,
        bool card = false, std::function<void()> done = {}, QWidget* parent = nullptr);

    /// The lengths the row offers: the page's when it has two or more, else none.
    static QList<Length> offered(const AdminPage& page);
    /// The text of a length in the menu: "whole slot", else the length's label.
    static QString lengthText(const Length& length);
    /// The undo name of switching the page on (true) or off.
    static QString switchName(bool on);

    PeekRow* row() const { return m_row; }
    void fillMenu(QMenu* menu);
    /// The switch's new value: sends the opposite "off".
    void setOn(bool on);
    void open();
    void pick(const Length& length);

private:
    QPointer<CalendarModel> m_model;
    Structure m_structure;
    AdminPage m_page;
    std::function<void()> m_done;
    PeekRow* m_row;
};
