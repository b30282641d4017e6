#pragma once

#include "app/when/TypedField.h"
#include "base/Calendar.h"

#include <functional>

/// The typed day field of the when rows: shows one day, reads a typed day,
/// and offers a month grid in a drop-down at its trailing side.
class DayField : public TypedField {
    Q_OBJECT

public:
    using Pick = std::function<void(const QDateTime& day)>;

    DayField(const QDateTime& day, std::pair<QDateTime, QDateTime> days, const Calendar& calendar, Pick pick,
        QWidget* parent = nullptr);

    /// New inputs from the caller.
    void setDay(const QDateTime& day, std::pair<QDateTime, QDateTime> days, const Calendar& calendar);
    QDateTime day() const { return m_day; }
    /// The span of days the month grid shades.
    std::pair<QDateTime, QDateTime> days() const { return m_days; }

    /// The text of a day: abbreviated weekday, day, abbreviated month and
    /// year, ordered as `calendar`'s locale orders dates.
    static QString text(const QDateTime& day, const Calendar& calendar);

private:
    QDateTime m_day;
    std::pair<QDateTime, QDateTime> m_days;
    Calendar m_calendar;
    Pick m_pick;
};
