#pragma once

#include "app/when/MonthPicker.h"
#include "app/when/TimeField.h"
#include "base/Calendar.h"
#include "ui/controls/TolvaPopover.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class TolvaDropdown;

/// One date and time as a drop-down face ("Tue 15 Dec 09:30" in the locale's
/// own order), changed in a popover with a month grid and an hour-minute
/// field (the typed time field of the when rows). It keeps no date of its own: every pick goes out through picked()
/// at once, the popover stays open, and the face and both pickers show the
/// new date once the owner passes it back (setDate).
class DateTimeField : public QWidget {
    Q_OBJECT

public:
    explicit DateTimeField(
        const QDateTime& date, const Calendar& calendar = Calendar::current(), QWidget* parent = nullptr);
    ~DateTimeField() override;

    /// The face: abbreviated weekday, day, abbreviated month, hour and minutes.
    static QString faceText(const QDateTime& date, const QLocale& locale, const QTimeZone& zone);
    /// `date` moved to the day `day`, its time of day kept.
    static QDateTime onDay(const QDateTime& date, const QDateTime& day, const Calendar& calendar);
    /// `date` at the time of day `time`, its day kept.
    static QDateTime atTime(const QDateTime& date, QTime time, const Calendar& calendar);

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date);
    QString faceText() const;
    TolvaDropdown* face() const { return m_face; }

    void open();
    bool isOpen() const;
    /// The popover's content: the month grid over the hour-minute field, tied to this field.
    QWidget* pickers();
    TolvaPopover* popover() const { return m_popover; }
    MonthPicker* monthPicker() const { return m_month; }
    TimeField* timeField() const { return m_time; }

Q_SIGNALS:
    void picked(const QDateTime& date);

private:
    void refresh();

    QDateTime m_date;
    Calendar m_calendar;
    TolvaDropdown* m_face;
    QPointer<TolvaPopover> m_popover;
    QPointer<MonthPicker> m_month;
    QPointer<TimeField> m_time;
};
