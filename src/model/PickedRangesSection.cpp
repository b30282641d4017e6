// PickedRangesSection: the picked items and the picked ranges of the grid.
#include "model/PickedRangesSection.h"

#include "model/CalendarModel.h"
#include "model/EditCursorSection.h"
#include "model/EditStateSection.h"

// Picked ranges all change through setEditRanges, which stores the list and then, unless it is
// empty, clears the edit cursor and the selection. The last range in the list is the current one,
// so the single-range accessors read and change the tail. Day picks become spans that pass through
// pickRange, which orders their bounds and either joins them to the picked ranges or replaces
// those.
PickedRangesSection::PickedRangesSection(CalendarModel& core)
    : ModelSection(core)
{
}

void PickedRangesSection::setPicked(const QList<Selection>& picked)
{
    // Stored first, so that keepSelectedKeys runs with the new picks already in place.
    store(m_picked, picked, Field::Picked);
    core().editState().keepSelectedKeys();
}

void PickedRangesSection::setEditRanges(const QList<PickedRange>& ranges)
{
    store(m_editRanges, ranges, Field::EditRanges);
    editRangesChanged();
}

// Picked ranges, the cursor and the selection exclude one another.
void PickedRangesSection::editRangesChanged()
{
    // An empty list competes with nothing, so clearing the ranges leaves the cursor and the
    // selection alone.
    if (m_editRanges.isEmpty())
        return;
    if (core().editCursor().editCursor())
        core().editCursor().setEditCursor(std::nullopt);
    if (core().editState().selection())
        core().editState().setSelection(std::nullopt);
}

std::optional<PickedRange> PickedRangesSection::editRange() const
{
    if (m_editRanges.isEmpty())
        return std::nullopt;
    return m_editRanges.last();
}

void PickedRangesSection::setEditRange(const std::optional<PickedRange>& range)
{
    if (!range)
        return setEditRanges({});
    // The all-day flag of `range` is not taken over; setEditRangeAllDay can set it afterwards.
    setEditRanges({ PickedRange { range->start, range->end, false } });
}

bool PickedRangesSection::editRangeAllDay() const
{
    return !m_editRanges.isEmpty() && m_editRanges.last().allDay;
}

void PickedRangesSection::setEditRangeAllDay(bool allDay)
{
    if (m_editRanges.isEmpty() || m_editRanges.last().allDay == allDay)
        return;
    // The edit is made on a copy and handed to setEditRanges, so the field is marked and the
    // change effect runs.
    QList<PickedRange> ranges = m_editRanges;
    ranges.last().allDay = allDay;
    setEditRanges(ranges);
}

void PickedRangesSection::pickDays(const QDateTime& first, const QDateTime& after, bool adding)
{
    const Calendar days = core().calendar();
    // Both bounds fall back to the start of their day: Monday 15:00 to Wednesday 09:00 picks
    // Monday and Tuesday, without Wednesday.
    pickRange(Span { days.startOfDay(first), days.startOfDay(after) }, true, adding);
}

void PickedRangesSection::pickRange(const Span& range, bool allDay, bool adding)
{
    // Callers pass the bounds in order; a reversed pair is picked as the same span.
    PickedRange picked { range.start, range.end, allDay };
    if (picked.end < picked.start)
        std::swap(picked.start, picked.end);
    setEditRanges(PickedRange::adding(picked, adding ? editRanges() : QList<PickedRange>()));
}
