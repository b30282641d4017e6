// EventSnapshot: what makes a deleted event again.
#include "model/grid/EventSnapshot.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Turns an event, and its detail when one is given, into the values and JSON fields from which it
// can be created again. The fields are sparse: a setting at its default gets no key, so a missing
// key stands for the default. The helpers build the nested values, and days pass through the given
// calendar in both directions, so text and day starts agree on the zone.
QString dayText(const QDateTime& day, const Calendar& calendar)
{
    return calendar.dateOf(day).toString(u"yyyy-MM-dd"_s);
}

// Missing and unreadable text both give none, which lets allDayDays fall back to the event's own
// times.
std::optional<QDateTime> readDay(const std::optional<QString>& text, const Calendar& calendar)
{
    if (!text)
        return std::nullopt;
    const QDate date = QDate::fromString(*text, u"yyyy-MM-dd"_s);
    if (!date.isValid())
        return std::nullopt;
    return calendar.startOfDay(date);
}

QJsonArray attendeesOf(const EventDetail& detail)
{
    QJsonArray list;
    for (const EventDetail::Attendee& attendee : detail.attendees) {
        QJsonObject entry { { u"email"_s, attendee.email } };
        // An unset flag counts as false, and only true is written.
        if (attendee.optional.value_or(false))
            entry.insert(u"optional"_s, true);
        list.append(entry);
    }
    return list;
}

QJsonArray remindersOf(const EventDetail& detail)
{
    QJsonArray list;
    for (const EventDetail::Reminder& reminder : detail.reminders.overrides)
        list.append(reminder.toJson());
    return list;
}

} // namespace

EventSnapshot::EventSnapshot(QString calendarId, QString title, QDateTime start, QDateTime end,
    std::optional<QStringList> recurrence, QJsonObject props)
    : calendarId(std::move(calendarId))
    , title(std::move(title))
    , start(std::move(start))
    , end(std::move(end))
    , recurrence(std::move(recurrence))
    , props(std::move(props))
{
}

EventSnapshot::EventSnapshot(
    const CalendarEvent& event, const std::optional<EventDetail>& detail, const Calendar& calendar)
    : calendarId(event.calendarId)
    , title(event.title)
    , start(event.start)
    , end(event.end)
{
    if (event.allDay) {
        const auto [first, after] = allDayDays(event, calendar);
        props.insert(u"allDay"_s,
            QJsonObject { { u"startDate"_s, dayText(first, calendar) }, { u"endDate"_s, dayText(after, calendar) } });
    }
    // Without a detail the event itself can only tell whether it is free, so the other fields and
    // the repetition stay unset.
    if (!detail) {
        if (event.free.value_or(false))
            props.insert(u"free"_s, true);
        return;
    }
    if (detail->colorId)
        props.insert(u"colorId"_s, *detail->colorId);
    if (detail->free)
        props.insert(u"free"_s, true);
    if (detail->visibility != u"default"_s)
        props.insert(u"visibility"_s, detail->visibility);
    if (!detail->location.isEmpty())
        props.insert(u"location"_s, detail->location);
    if (!detail->description.isEmpty())
        props.insert(u"description"_s, detail->description);
    // Without these, making the event again would drop its guests, its own
    // reminders, its zone, its call links and its repetition.
    if (!detail->attendees.isEmpty())
        props.insert(u"attendees"_s, attendeesOf(*detail));
    // The list is written even when it is empty: an empty array says the event has no reminders,
    // while a missing key leaves the default ones.
    if (!detail->reminders.useDefault)
        props.insert(u"reminders"_s, remindersOf(*detail));
    if (!event.allDay && detail->timeZone && !detail->timeZone->isEmpty())
        props.insert(u"timeZone"_s, *detail->timeZone);
    if (detail->meet)
        props.insert(u"meet"_s, true);
    if (detail->zoom)
        props.insert(u"zoom"_s, true);
    if (detail->recurrence && !detail->recurrence->isEmpty())
        recurrence = detail->recurrence;
}

std::pair<QDateTime, QDateTime> EventSnapshot::allDayDays(const CalendarEvent& event, const Calendar& calendar)
{
    const QDateTime first = readDay(event.startDate, calendar).value_or(calendar.startOfDay(event.start));
    const QDateTime last = readDay(event.endDate, calendar).value_or(calendar.startOfDay(event.end));
    // Stepping by date rather than by 24 hours lands on a day start even when the clocks change.
    const QDateTime dayAfter = calendar.startOfDay(calendar.dateOf(first).addDays(1));
    // An event whose start and end dates are both the 5th would span nothing, so it ends on the
    // 6th; an end date of the 8th is kept.
    return { first, std::max(last, dayAfter) };
}
