/*
 * Joins a text field to day parsing and to a month grid. Typed text goes through WhenTyping::day()
 * with the current time and the field's calendar, and a day that is read goes to the caller's
 * callback. A day clicked in the grid reaches the same callback, after which the drop-down closes.
 * Both handlers look at the members when they run, so they see what setDay() stored last.
 */
#include "app/when/DayField.h"

#include "app/when/MonthPicker.h"
#include "base/Clock.h"
#include "base/SkeletonText.h"
#include "phrase/WhenTyping.h"

using namespace Qt::StringLiterals;

QString DayField::text(const QDateTime& day, const Calendar& calendar)
{
    // The short weekday, the day, the short month and the year, ordered and
    // joined as the locale writes them ("Thu, Dec 17, 2026", "Do., 17. Dez. 2026").
    return skeletonText(day, "EEEdMMMy", calendar.locale, calendar.zone);
}

DayField::DayField(
    const QDateTime& day, std::pair<QDateTime, QDateTime> days, const Calendar& calendar, Pick pick, QWidget* parent)
    : TypedField(text(day, calendar), DropAnchor::Edge::trailing, {}, {}, parent)
    , m_day(day)
    , m_days(std::move(days))
    , m_calendar(calendar)
    , m_pick(std::move(pick))
{
    setRead([this](const QString& typed) {
        if (const std::optional<QDateTime> read = WhenTyping::day(typed, Clock::shared().now(), m_calendar)) {
            // The local copy keeps the callback alive even if calling it replaces or destroys
            // m_pick.
            const Pick pick = m_pick;
            pick(*read);
        }
    });
    setDrop([this](const QString& typed, const std::function<void()>& close, QWidget* current) -> QWidget* {
        const std::optional<QDateTime> read = WhenTyping::day(typed, Clock::shared().now(), m_calendar);
        MonthPicker::Pick pick = [this, close](const QDateTime& picked) {
            const Pick apply = m_pick;
            apply(picked);
            close();
        };
        // A picker already showing is updated in place, which keeps a month the user paged to.
        // Text that cannot be read opens the month of m_day with no day outlined.
        if (auto* picker = qobject_cast<MonthPicker*>(current)) {
            picker->update(read.value_or(m_day), read, m_days, m_calendar, std::move(pick));
            return picker;
        }
        return new MonthPicker(read.value_or(m_day), read, m_days, m_calendar, std::move(pick));
    });
}

void DayField::setDay(const QDateTime& day, std::pair<QDateTime, QDateTime> days, const Calendar& calendar)
{
    m_day = day;
    m_days = std::move(days);
    m_calendar = calendar;
    setValue(text(day, calendar));
}
