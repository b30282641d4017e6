// New events started without drawing, and the reading of a draft's typed title.
#include "model/grid/GridDraftsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/grid/DraftReading.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "platform/PlaceSearch.h"

#include <QPointer>

using namespace Qt::StringLiterals;

// Opens drafts at a span found by rule and keeps the grid in step while the draft is edited. Times
// read from the title or changed elsewhere go through draftTimesChanged, which hands them to the
// reading and then, unless they match the current drag, to followDraft to show them. The unplaced
// flag marks a start that was only a default; it is cleared once a phrase or a change settles the
// time.
void GridDraftsSection::newEvent(const QRectF& rect)
{
    if (m_reach.editsRefused())
        return;

    // A span by rule: a picked range, the cursor with nothing selected, the
    // selected event or listing slot. A selected draft leaves the cursor unread.
    std::optional<PickedRange> span;
    const std::optional<Selection> selected = m_editState.selection();
    const std::optional<QDateTime> cursor = m_editCursor.editCursor();
    // The order of the branches is the priority: a picked range wins even while something is
    // selected.
    if (const std::optional<PickedRange> range = m_pickedRanges.editRange()) {
        span = PickedRange { range->start, range->end, m_pickedRanges.editRangeAllDay() };
    } else if (!selected && cursor) {
        span = PickedRange { *cursor, cursor->addSecs(3600), false };
    } else if (selected) {
        // A selected draft matches neither kind, so the span stays empty and the default start
        // below is used.
        if (const auto* item = std::get_if<Selection::Event>(&selected->item))
            span = PickedRange { item->event.start, item->event.end, item->event.allDay };
        else if (const auto* slot = std::get_if<Selection::Structure>(&selected->item))
            span = PickedRange { slot->listing.start, slot->listing.end, false };
    }

    if (span) {
        m_calendars.setDraftCalendar(std::nullopt);
        m_structures.setDraftStructure(std::nullopt);
        setDraftStartsAllDay(span->allDay);
        m_editState.setSelection(Selection::draft(span->start, span->end, rect));
        setDraftUnplaced(false);
        return;
    }

    const Calendar cal = core().calendar();
    const QDateTime now = Clock::shared().now();
    const QDateTime today = cal.startOfDay(now);
    const QList<QDateTime> shown = core().days();
    QDateTime start;
    // With today in view the draft goes near now; otherwise it goes to 9:00 on the first day
    // shown.
    if (shown.contains(today)) {
        // The end of the hour holding now, so always later than now; capped at 23:00.
        const QDate date = cal.dateOf(now);
        const QTime time = cal.timeOf(now);
        const QDateTime hourStart = cal.at(date, QTime(time.hour(), 0)).value_or(now);
        // At 14:20 this gives 15:00. If a clock change repeats the hour and its start resolves to
        // the earlier one, the sum may not be later than now, and now is used.
        const QDateTime nextHour = hourStart.addSecs(3600) > now ? hourStart.addSecs(3600) : now;
        const QDateTime cap = cal.at(date, QTime(23, 0)).value_or(nextHour);
        // The cap keeps the start on today: at 23:30 the next hour would be midnight tomorrow, so
        // the draft starts at 23:00, before now.
        start = std::min(nextHour, cap);
    } else {
        const QDateTime first = shown.isEmpty() ? today : shown.first();
        start = cal.at(cal.dateOf(first), QTime(9, 0)).value_or(today);
    }
    setDraftStartsAllDay(false);
    m_calendars.setDraftCalendar(std::nullopt);
    m_structures.setDraftStructure(std::nullopt);
    m_editState.setSelection(Selection::draft(start, start.addSecs(3600), rect));
    setDraftUnplaced(true);
}

std::optional<DraftReading::Times> GridDraftsSection::readDraftTitle(
    const QString& text, DraftReading& reading, QString& location, std::optional<RepeatRule>& rule)
{
    const std::optional<DraftReading::Times> times
        = reading.read(text, placeNames(), peopleByName(), location, rule, Clock::shared().now());
    // Only a phrase that speaks of time settles the draft, and it does so even when no new times
    // are returned.
    if (const std::optional<EventPhrase>& phrase = reading.phrase) {
        if (phrase->day || phrase->endDay || phrase->from || phrase->to || phrase->duration || phrase->allDay
            || phrase->repeating)
            setDraftUnplaced(false);
    }
    return times;
}

void GridDraftsSection::draftTimesChanged(const DraftReading::Times& times, DraftReading& reading)
{
    // Times equal to those the reading applied are its own echo; others came from elsewhere. The
    // check comes before the reading is told of the new times.
    if (!reading.applied || times != *reading.applied)
        setDraftUnplaced(false);
    reading.timesChanged(times);
    if (const std::optional<DraftMove> moving = draftMove();
        moving && moving->start == times.start && moving->end == times.end)
        return; // the draft being moved on the grid is already there
    followDraft(times.start, times.end, times.allDay);
}

void GridDraftsSection::followDraft(const QDateTime& start, const QDateTime& end, bool allDay)
{
    const QDateTime day = core().calendar().startOfDay(start);
    // The view moves only when the day is not already shown.
    if (!core().days().contains(day))
        core().go(day);
    if (allDay)
        return;
    // Minutes are counted from the start of the draft's first day, so 23:00 to 01:00 gives 1380 to
    // 1500 on a day without a clock change.
    const double from = double(day.msecsTo(start)) / 60000.0;
    // An end before the start collapses to the start, so the range never runs backwards.
    const double to = std::max(from, double(day.msecsTo(end)) / 60000.0);
    const std::optional<GridReveal> revealed = reveal();
    const int count = revealed ? revealed->count : 0;
    // The raised count makes a repeated request for the same minutes a different value.
    setReveal(GridReveal { from, to, count + 1 });
}

// The query is taken by value because it is read again after the wait, when the caller's string
// may be gone.
QCoro::Task<std::optional<QString>> GridDraftsSection::lookUpPlace(QString query)
{
    // A failed search answers nothing, and says nothing.
    QCoro::Task<std::optional<std::optional<PlaceSearch::Place>>> searching
        = orNone(PlaceSearch::shared().search(query));
    const std::optional<std::optional<PlaceSearch::Place>> place = co_await std::move(searching);
    // The outer optional is empty when the search failed, the inner one when it found nothing.
    if (!place || !*place)
        co_return std::nullopt;
    co_return PlaceSearch::describe(**place, query);
}
