/*
 * Derives the days and texts of the card's when rows from its start, end, all-day flag and zone,
 * and carries edits of them to the server. A timed edit changes the card through setTimes(), then
 * saveTimes() shows it locally and leaves one pending save. That save goes out after 700 ms
 * without a newer edit, or earlier when another change needs it sent first. All-day edits skip the
 * wait, but let a pending timed save go ahead of them. Work that outlives a call holds guarded
 * pointers and the server scope, and checks them again after waiting.
 */
#include "app/panel/CardView.h"

#include "app/when/TimeField.h"
#include "base/Calendar.h"
#include "base/SkeletonText.h"
#include "base/TimeText.h"
#include "model/core/ClockSleep.h"
#include "model/core/ServerScope.h"
#include "model/grid/GridEditsSection.h"
#include "model/queue/EditQueueSection.h"
#include "phrase/WhenTyping.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ---- Derived values of the when rows ----

Calendar InspectorView::zoned() const
{
    // The event's own zone decides the days and clock times of timed edits. The all-day code uses
    // Calendar::current() without it.
    return Calendar::current().inZone(m_zone);
}

QDateTime InspectorView::lastDay() const
{
    // The stored end of an all-day event is exclusive, the start of the day after its last one.
    // Start Dec 16 and end Dec 19 give Dec 18 here; an end that would fall before the start gives
    // the start.
    const std::optional<QDateTime> before = Calendar::current().addDays(m_end, -1);
    if (!before)
        return m_start;
    return std::max(*before, m_start);
}

bool InspectorView::spansDays() const
{
    if (m_allDay)
        return false;
    const Calendar calendar = zoned();
    // One second comes off the end so that an event ending at midnight stays on the day before:
    // 22:00 to 00:00 is one day, 22:00 to 00:01 is two. The maximum covers an event of no length,
    // whose end less a second would lie before its start.
    const QDateTime last = std::max(m_start, m_end.addSecs(-1));
    return calendar.dateOf(m_start) != calendar.dateOf(last);
}

std::pair<QDateTime, QDateTime> InspectorView::daySpan() const
{
    if (m_allDay)
        return { m_start, lastDay() };
    // Both ends are moments inside the event, so a midnight end does not claim the day it only
    // touches.
    return { m_start, std::max(m_start, m_end.addSecs(-1)) };
}

QString InspectorView::durationText() const
{
    // Whole minutes only, as the division drops leftover seconds. 90 minutes read "1h 30m", 120
    // read "2h", 45 read "45m" and an empty span "0m".
    const qint64 minutes = m_start.secsTo(m_end) / 60;
    if (minutes >= 60) {
        const qint64 hours = minutes / 60;
        const qint64 rest = minutes % 60;
        return rest != 0 ? u"%1h %2m"_s.arg(hours).arg(rest) : u"%1h"_s.arg(hours);
    }
    return u"%1m"_s.arg(minutes);
}

QStringList InspectorView::readOnlyTimes() const
{
    // The device's zone and the user's locale, not the event's own zone: the
    // full date names the weekday and the month, the abbreviated date
    // shortens the month ("Dec 16, 2026"), and a time of day comes in the
    // locale's clock.
    const auto fullDay = [](const QDateTime& at) { return skeletonText(at, "yMMMMEEEEd"); };
    const auto shortDay = [](const QDateTime& at) { return skeletonText(at, "yMMMd"); };
    const auto shortDayTime = [](const QDateTime& at) { return dayAndTimeText(at, "yMMMd"); };
    const QString dash = u" \u2013 "_s;
    if (m_allDay) {
        // The inclusive last day is shown, not the stored end, which would name a day too many.
        const QDateTime last = lastDay();
        if (Calendar::current().dateOf(last) == Calendar::current().dateOf(m_start))
            return { fullDay(m_start) };
        return { shortDay(m_start) + dash + shortDay(last) };
    }
    if (spansDays())
        return { shortDayTime(m_start) + dash + shortDayTime(m_end) };
    // Only a timed event within one day gives two entries, the date and the time range; the other
    // cases fold everything into one.
    return { fullDay(m_start), timeRange(m_start.toLocalTime(), m_end.toLocalTime()) };
}

// ---- Time edits ----

void InspectorView::moveDay(const QDateTime& day)
{
    const Calendar calendar = zoned();
    // The distance is counted in days of the event's zone and both ends move by the same number.
    // An event on the 16th dropped on the 18th gives n = 2; a drop on its own day saves nothing.
    const qint64 n = calendar.daysBetween(m_start, day);
    if (n == 0)
        return;
    const QDateTime start = calendar.addDays(m_start, n).value_or(m_start);
    const QDateTime end = calendar.addDays(m_end, n).value_or(m_end);
    setTimes(start, end);
    saveTimes();
}

void InspectorView::moveEndDay(const QDateTime& day)
{
    const Calendar calendar = zoned();
    // Counted from the end's own day, with the start left alone. setEnd() still refuses a day that
    // would put the end at or before the start.
    const qint64 n = calendar.daysBetween(m_end, day);
    if (n == 0)
        return;
    const std::optional<QDateTime> moved = calendar.addDays(m_end, n);
    if (!moved)
        return;
    setEnd(*moved);
}

void InspectorView::setStart(const QDateTime& start)
{
    // The length is measured before anything changes, so the end follows the start: 10:00 to 11:30
    // with a new start of 14:00 ends at 15:30.
    const qint64 length = m_start.msecsTo(m_end);
    setTimes(start, start.addMSecs(length));
    saveTimes();
}

void InspectorView::setEnd(const QDateTime& end)
{
    // An end at or before the start is dropped without a save, so an event edited here keeps a
    // length above zero.
    if (end <= m_start)
        return;
    setTimes(m_start, end);
    saveTimes();
}

void InspectorView::typedStart(const QString& text)
{
    const Calendar calendar = zoned();
    // The text is read against the start's present day in the event's zone.
    const std::optional<WhenTyping::TypedStart> read
        = WhenTyping::start(text, calendar.startOfDay(m_start), calendar, Clock::shared().now());
    if (!read)
        return;
    if (read->zone && read->zone->id() != m_zone.id()) {
        // The zone is set here rather than through setZone(), which would shift the times to keep
        // their clock reading; the start just read is already the moment wanted. It must be set
        // before setStart(), whose save sends the zone only when m_zoneChanged is on.
        m_zone = *read->zone;
        m_zoneChanged = true;
        mark(ZoneField);
    }
    setStart(read->start);
}

void InspectorView::typedEnd(const QString& text)
{
    // The end is read relative to the start; setEnd() then rejects one that does not come after
    // it.
    const std::optional<QDateTime> read = WhenTyping::end(text, m_start, zoned(), Clock::shared().now());
    if (!read)
        return;
    setEnd(*read);
}

std::optional<QDateTime> InspectorView::endOnItsDay(const QString& text) const
{
    const Calendar calendar = zoned();
    const QDateTime now = Clock::shared().now();
    const std::optional<QDateTime> typed = WhenTyping::end(text, m_start, calendar, now);
    if (!typed)
        return std::nullopt;
    // The same text is read a second time as a time on the day the end has now. With a start on
    // Dec 16 at 22:00 and an end on Dec 18, a first reading of Dec 17 10:00 and a second of Dec 18
    // 10:00 agree on the clock, so Dec 18 wins and the event keeps its last day.
    const std::optional<WhenTyping::TypedStart> onDay
        = WhenTyping::start(text, calendar.startOfDay(m_end), calendar.inZone(m_zone), now);
    if (onDay && onDay->start > m_start) {
        const QTime a = calendar.timeOf(onDay->start);
        const QTime b = calendar.timeOf(*typed);
        if (a.hour() == b.hour() && a.minute() == b.minute())
            return onDay->start;
    }
    // The first reading stands when the second is missing, is not after the start, or shows
    // another hour or minute.
    return typed;
}

void InspectorView::setZone(const QTimeZone& zone)
{
    if (zone.id() == m_zone.id())
        return;
    // Taken before m_zone changes, since zoned() reads it.
    const Calendar before = zoned();
    const Calendar after = Calendar::current().inZone(zone);
    // Keeps the clock reading and moves the moment: 10:00 in Berlin becomes 10:00 in Tokyo.
    // Seconds are set to zero, and a reading the new zone cannot make leaves the old moment.
    const auto carry = [&](const QDateTime& at) {
        const QDate date = before.dateOf(at);
        const QTime time = before.timeOf(at);
        return after.make(date.year(), date.month(), date.day(), time.hour(), time.minute(), 0).value_or(at);
    };
    const QDateTime start = carry(m_start);
    const QDateTime end = carry(m_end);
    m_zone = zone;
    // Must be on before the save goes out, as it decides whether the zone id travels with the
    // times. saveTimes() runs even if both moments stayed the same, so a change between zones of
    // equal offset is sent too.
    m_zoneChanged = true;
    mark(ZoneField);
    setTimes(start, end);
    saveTimes();
}

void InspectorView::moveAllDay(const std::optional<QDateTime>& first, const std::optional<QDateTime>& last)
{
    const Calendar calendar = Calendar::current();
    const Times before { m_start, m_end };
    // A missing first or last day keeps the card's present one. The last day is inclusive here,
    // like the value of lastDay().
    const QDateTime from = calendar.startOfDay(first.value_or(m_start));
    QDateTime to = calendar.startOfDay(last.value_or(lastDay()));
    // A last day before the first collapses the range to the first day.
    if (to < from)
        to = from;
    // Back to the exclusive end: the 16th through the 18th is stored and sent as the 16th to the
    // 19th.
    const QDateTime newEnd = calendar.addDays(to, 1).value_or(to);
    setTimes(from, newEnd);
    const std::optional<EventRef> eventRef = ref();
    if (isDraft() || !eventRef)
        return;
    const QJsonObject props { { u"allDay"_s,
        QJsonObject {
            { u"startDate"_s, CalendarModel::dayKey(from) }, { u"endDate"_s, CalendarModel::dayKey(newEnd) } } } };
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would be gone with the temporary lambda at the first
    // suspension.
    [](QPointer<CalendarModel> model, QPointer<InspectorView> card, quint64 shown, EventRef ref, QJsonObject props,
        Times set, Times before, ServerScope scope) -> QCoro::Task<void> {
        QCoro::Task<bool> readying = readyAfterTimes(model, card, scope);
        if (!co_await std::move(readying))
            co_return;
        QCoro::Task<bool> changing
            = model->gridEdits().changeEvent(ref, std::nullopt, std::nullopt, std::nullopt, props);
        // On refusal the old days return only if the card still shows this event with exactly the
        // times set here, so a later edit is not overwritten.
        const bool ok = co_await std::move(changing);
        // A refused move leaves the card on the days the server has.
        if (!ok && card && card->m_shownEvent == shown && card->m_start == set.start && card->m_end == set.end)
            card->setTimes(before.start, before.end);
    }(m_model, this, m_shownEvent, *eventRef, props, Times { from, newEnd }, before, m_scope);
}

// ---- The times save ----

InspectorView::Times InspectorView::modelTimes(const EventRef& ref) const
{
    for (const CalendarEvent& shown : m_model->events())
        if (shown.calendarId == ref.calendarId && shown.eventId == ref.eventId)
            return { shown.start, shown.end };
    // An event not among the model's loaded ones falls back to the times of the selection.
    return span();
}

void InspectorView::saveTimes()
{
    const std::optional<EventRef> eventRef = ref();
    if (isDraft() || !eventRef || m_scope.ended())
        return;
    const Times times { m_start, m_end };
    // The first change of a burst remembers where the event was.
    const Times before = m_timesSave ? m_timesSave->before : modelTimes(*eventRef);
    // This comes after reading the earlier times, because it writes the new ones into the local
    // event and listing that modelTimes() could otherwise pick up.
    m_model->editQueue().applyLocally(
        *eventRef, false,
        [times](CalendarEvent& shown) {
            shown.start = times.start;
            shown.end = times.end;
        },
        [times](Listings::Listing& listing) {
            listing.start = times.start;
            listing.end = times.end;
        });
    // Replaces a save still waiting but keeps its first "before". Moving 10:00 to 10:15 and then
    // 10:30 within the pause sends one move, from 10:00 to 10:30.
    m_timesSave = PendingTimes { *eventRef, times, before, m_scope };
    waitAndSendTimes(++m_timesGeneration);
}

QCoro::Task<void> InspectorView::waitAndSendTimes(quint64 generation)
{
    // The card can be destroyed during the pause, so members are touched only through this pointer
    // afterwards.
    QPointer<InspectorView> self(this);
    ClockSleep pause(700ms);
    co_await std::move(pause);
    // A newer edit has raised the generation, or another path has already taken the save; either
    // way this waiter has nothing to do.
    if (!self || self->m_timesGeneration != generation || !self->m_timesSave)
        co_return;
    QCoro::Task<void> flushing = self->flushTimes();
    co_await std::move(flushing);
}

QCoro::Task<bool> InspectorView::readyAfterTimes(
    QPointer<CalendarModel> model, QPointer<InspectorView> card, ServerScope scope)
{
    // Sends the waiting times first so that they reach the server ahead of the caller's change. A
    // card already gone is skipped. The result says whether the model still exists and the scope
    // is still on, and callers stop on false.
    if (card) {
        QCoro::Task<void> flushing = card->flushTimes();
        co_await std::move(flushing);
    }
    co_return model && !scope.ended();
}

QCoro::Task<void> InspectorView::flushTimes()
{
    if (!m_timesSave || !m_model)
        co_return;
    // Taken out before the first suspension, so a second flush or the pause's waiter cannot send
    // the same times again.
    const PendingTimes pending = *std::exchange(m_timesSave, std::nullopt);
    const std::optional<QString> zoneId = m_zoneChanged ? std::optional(QString::fromUtf8(m_zone.id())) : std::nullopt;
    QCoro::Task<void> sending = sendTimes(m_model, this, pending, zoneId);
    co_await std::move(sending);
}

QCoro::Task<void> InspectorView::sendTimes(
    QPointer<CalendarModel> model, QPointer<InspectorView> card, PendingTimes pending, std::optional<QString> zoneId)
{
    // The times were set on a server the model may have left meanwhile.
    const ServerScope begun = pending.scope;
    if (!model || begun.ended())
        co_return;
    bool ok = false;
    if (zoneId) {
        // A changed zone goes out together with both times in one change, as the times were worked
        // out for that zone.
        const QJsonObject props { { u"timeZone"_s, *zoneId } };
        QCoro::Task<bool> changing
            = model->gridEdits().changeEvent(pending.ref, std::nullopt, pending.times.start, pending.times.end, props);
        ok = co_await std::move(changing);
    } else {
        // The grid shows the new times already: the move starts from the old ones.
        const GridEdit::Move move { pending.ref, pending.times.start, pending.times.end };
        const CalendarModel::Times from { pending.before.start, pending.before.end };
        QCoro::Task<bool> moving = model->gridEdits().commitMoveReporting(begun, move, true, true, from);
        ok = co_await std::move(moving);
    }
    // Nothing is put back on a server the model has moved to meanwhile.
    if (ok || begun.ended())
        co_return;
    // Refused, cancelled or unsent: grid and card go back to what the server has.
    const Times before = pending.before;
    model->editQueue().applyLocally(
        pending.ref, false,
        [before](CalendarEvent& shown) {
            shown.start = before.start;
            shown.end = before.end;
        },
        [before](Listings::Listing& listing) {
            listing.start = before.start;
            listing.end = before.end;
        });
    // The card is put back only if no newer times wait, it has not become all-day, and it still
    // shows the same event. The local copies above are restored regardless of the card.
    if (card && !card->m_timesSave && !card->m_allDay && card->ref() == pending.ref)
        card->setTimes(before.start, before.end);
}

// ---- The all-day switch ----

void InspectorView::setAllDay(bool on)
{
    const Calendar calendar = Calendar::current();
    const std::optional<EventRef> eventRef = ref();
    // What a refused change puts back.
    const bool wasAllDay = m_allDay;
    const Times wasTimes { m_start, m_end };
    const std::optional<Times> wasBefore = m_timedBefore;
    // Holds copies, not references, so it can run after the request has been answered.
    const auto putBack = [wasAllDay, wasTimes, wasBefore](InspectorView& card) {
        card.m_allDay = wasAllDay;
        card.m_timedBefore = wasBefore;
        card.m_start = wasTimes.start;
        card.m_end = wasTimes.end;
        card.mark(TimesField);
    };

    if (on) {
        // Only a timed event's times are remembered. Switching on twice would otherwise replace
        // them with day boundaries.
        if (!m_allDay)
            m_timedBefore = Times { m_start, m_end };
        m_allDay = true;
        const QDateTime first = calendar.startOfDay(m_start);
        const QDateTime last = calendar.startOfDay(m_end.addSecs(-1));
        const QDateTime after = calendar.addDays(last, 1).value_or(first);
        // At least one full day. For an event of no length at midnight on the 16th, the last day
        // comes out as the 15th, so "after" is the 16th and the first day plus one, the 17th,
        // wins.
        const QDateTime newEnd = std::max(after, calendar.addDays(first, 1).value_or(first));
        m_start = first;
        m_end = newEnd;
        mark(TimesField);
        if (isDraft() || !eventRef)
            return;
        const QJsonObject props { { u"allDay"_s,
            QJsonObject {
                { u"startDate"_s, CalendarModel::dayKey(first) }, { u"endDate"_s, CalendarModel::dayKey(newEnd) } } } };
        [](QPointer<CalendarModel> model, QPointer<InspectorView> card, quint64 shown, EventRef ref, QJsonObject props,
            std::function<void(InspectorView&)> back, ServerScope scope) -> QCoro::Task<void> {
            QCoro::Task<bool> readying = readyAfterTimes(model, card, scope);
            if (!co_await std::move(readying))
                co_return;
            QCoro::Task<bool> changing
                = model->gridEdits().changeEvent(ref, std::nullopt, std::nullopt, std::nullopt, props);
            const bool ok = co_await std::move(changing);
            // A card that moved on to another event is left as it is.
            if (!card || card->m_shownEvent != shown)
                co_return;
            // The user may have switched back to timed meanwhile; then the newer choice stays.
            if (!ok && card->m_allDay)
                back(*card);
            QCoro::Task<void> loading = card->loadDetail();
            co_await std::move(loading);
        }(m_model, this, m_shownEvent, *eventRef, props, putBack, m_scope);
        return;
    }

    m_allDay = false;
    const QDate day = calendar.dateOf(m_start);
    // The fallback is an hour from nine o'clock on the first day, used when no earlier times are
    // known.
    const QDateTime nine = calendar.at(day, QTime(9, 0)).value_or(m_start);
    std::optional<Times> restored;
    if (m_timedBefore) {
        const QTime was = calendar.timeOf(m_timedBefore->start);
        if (const std::optional<QDateTime> s = calendar.at(day, QTime(was.hour(), was.minute()))) {
            // The remembered clock time is put on the day shown now, with its old length but at
            // least 300 seconds. 14:00 to 15:30, moved to the 18th while all-day, comes back as
            // 14:00 to 15:30 on the 18th.
            const qint64 length = std::max<qint64>(m_timedBefore->start.secsTo(m_timedBefore->end), 300);
            restored = Times { *s, s->addSecs(length) };
        }
    }
    std::optional<Times> kept;
    if (!isDraft())
        if (const auto times
            = m_model->editQueue().keptTimes(eventRef ? std::optional(eventRef->eventId) : std::nullopt, m_start))
            kept = Times { times->first, times->second };
    // Times kept by the edit queue come first, then those remembered by this card, then the nine
    // o'clock hour.
    const Times chosen = kept ? *kept : restored ? *restored : Times { nine, nine.addSecs(3600) };
    m_start = chosen.start;
    m_end = chosen.end;
    mark(TimesField);
    if (isDraft() || !eventRef)
        return;
    [](QPointer<CalendarModel> model, QPointer<InspectorView> card, quint64 shown, EventRef ref,
        std::function<void(InspectorView&)> back, ServerScope scope) -> QCoro::Task<void> {
        // The times are the card's: a card closed or moved on to another event meanwhile sends none.
        QCoro::Task<bool> readying = readyAfterTimes(model, card, scope);
        if (!co_await std::move(readying) || !card || card->m_shownEvent != shown)
            co_return;
        const QJsonObject props { { u"timed"_s, true } };
        // Read after the wait, so edits made to the card during it are included.
        const QDateTime start = card->m_start;
        const QDateTime end = card->m_end;
        QCoro::Task<bool> changing = model->gridEdits().changeEvent(ref, std::nullopt, start, end, props);
        const bool ok = co_await std::move(changing);
        if (!card || card->m_shownEvent != shown)
            co_return;
        if (!ok && !card->m_allDay)
            back(*card);
        QCoro::Task<void> loading = card->loadDetail();
        co_await std::move(loading);
    }(m_model, this, m_shownEvent, *eventRef, putBack, m_scope);
}
