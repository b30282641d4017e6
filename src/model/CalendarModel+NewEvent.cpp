// New events started without drawing, and the reading of a draft's typed title.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/DraftReading.h"
#include "platform/PlaceSearch.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void CalendarModel::newEvent(const QRectF& rect)
{
    if (editsRefused())
        return;

    // A span by rule: a picked range, the cursor with nothing selected, the
    // selected event or listing slot. A selected draft leaves the cursor unread.
    std::optional<PickedRange> span;
    if (const std::optional<PickedRange> range = editRange()) {
        span = PickedRange { range->start, range->end, editRangeAllDay() };
    } else if (!m_selection && m_editCursor) {
        // The cursor marks only a start, so the draft gets one hour.
        span = PickedRange { *m_editCursor, m_editCursor->addSecs(3600), false };
    } else if (m_selection) {
        if (const auto* item = std::get_if<Selection::Event>(&m_selection->item))
            span = PickedRange { item->event.start, item->event.end, item->event.allDay };
        else if (const auto* slot = std::get_if<Selection::Structure>(&m_selection->item))
            span = PickedRange { slot->listing.start, slot->listing.end, false };
    }

    // The user already pointed at these times, so the draft counts as placed. The draft's calendar
    // and structure are cleared first, so nothing carries over from an earlier draft.
    if (span) {
        calendars().setDraftCalendar(std::nullopt);
        setDraftStructure(std::nullopt);
        setDraftStartsAllDay(span->allDay);
        setSelection(Selection::draft(span->start, span->end, rect));
        setDraftUnplaced(false);
        return;
    }

    const Calendar cal = calendar();
    const QDateTime now = Clock::shared().now();
    const QDateTime today = cal.startOfDay(now);
    const QList<QDateTime> shown = days();
    QDateTime start;
    if (shown.contains(today)) {
        // The end of the hour holding now, so always later than now; capped at 23:00.
        const QDate date = cal.dateOf(now);
        const QTime time = cal.timeOf(now);
        // At 14:20 the hour starts at 14:00 and the draft at 15:00. At 23:30 the next hour would
        // be midnight, so the cap puts the draft at 23:00 and it stays on today's date.
        const QDateTime hourStart = cal.at(date, QTime(time.hour(), 0)).value_or(now);
        const QDateTime nextHour = hourStart.addSecs(3600) > now ? hourStart.addSecs(3600) : now;
        const QDateTime cap = cal.at(date, QTime(23, 0)).value_or(nextHour);
        start = std::min(nextHour, cap);
    } else {
        // Today is out of view, so the draft goes to 9:00 on the first shown day, where the user
        // can see it.
        const QDateTime first = shown.isEmpty() ? today : shown.first();
        start = cal.at(cal.dateOf(first), QTime(9, 0)).value_or(today);
    }
    setDraftStartsAllDay(false);
    calendars().setDraftCalendar(std::nullopt);
    setDraftStructure(std::nullopt);
    setSelection(Selection::draft(start, start.addSecs(3600), rect));
    // These times are only a proposal. The mark stays until the title names a time or the times
    // are changed by other means.
    setDraftUnplaced(true);
}

std::optional<DraftReading::Times> CalendarModel::readDraftTitle(
    const QString& text, DraftReading& reading, QString& location, std::optional<RepeatRule>& rule)
{
    const std::optional<DraftReading::Times> times
        = reading.read(text, m_placeNames, m_peopleByName, location, rule, Clock::shared().now());
    if (const std::optional<EventPhrase>& phrase = reading.phrase) {
        // Any word on when or how often settles the draft's place; a title that yields only a
        // location leaves it unplaced.
        if (phrase->day || phrase->endDay || phrase->from || phrase->to || phrase->duration || phrase->allDay
            || phrase->repeating)
            setDraftUnplaced(false);
    }
    return times;
}

void CalendarModel::draftTimesChanged(const DraftReading::Times& times, DraftReading& reading)
{
    // Times equal to those the reading applied are its own change coming back. Others were set
    // some other way, which places the draft.
    if (!reading.applied || times != *reading.applied)
        setDraftUnplaced(false);
    reading.timesChanged(times);
    if (m_draftMove && m_draftMove->start == times.start && m_draftMove->end == times.end)
        return; // the draft being moved on the grid is already there
    followDraft(times.start, times.end, times.allDay);
}

// Brings the draft into view: first its day, then its hours on the grid. An all-day draft has no
// hours to scroll to.
void CalendarModel::followDraft(const QDateTime& start, const QDateTime& end, bool allDay)
{
    const QDateTime day = calendar().startOfDay(start);
    if (!days().contains(day))
        go(day);
    if (allDay)
        return;
    // Minutes from the start of the first day: 9:00 to 10:30 gives 540 and 630 on an ordinary day.
    // An end on the next day goes past 1440, and one before the start is raised to it.
    const double from = double(day.msecsTo(start)) / 60000.0;
    const double to = std::max(from, double(day.msecsTo(end)) / 60000.0);
    const int count = m_reveal ? m_reveal->count : 0;
    // The count makes each reveal differ from the last, even for the same minutes.
    setReveal(GridReveal { from, to, count + 1 });
}

QCoro::Task<std::optional<QString>> CalendarModel::lookUpPlace(QString query)
{
    std::optional<PlaceSearch::Place> place;
    try {
        place = co_await PlaceSearch::shared().search(query);
    } catch (const ScopeEnded&) {
        // Caught ahead of the catch-all, which would otherwise turn the end of the scope into an
        // empty answer.
        throw;
    } catch (...) {
        co_return std::nullopt; // a failed search answers nothing, and says nothing
    }
    if (!place)
        co_return std::nullopt;
    co_return PlaceSearch::describe(*place, query);
}
