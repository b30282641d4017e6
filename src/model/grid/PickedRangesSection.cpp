// PickedRangesSection: the picked items and the picked ranges of the grid.
#include "model/grid/PickedRangesSection.h"

#include "model/core/CalendarModel.h"

PickedRangesSection::PickedRangesSection(CalendarModel& core)
    : ModelSection(core)
{
}

void PickedRangesSection::setPicked(const QList<Selection>& picked)
{
    store(m_picked, picked, Field::Picked);
}

// The edit state keeps the picked ranges apart from the cursor and the
// selection: it follows every assignment, also of equal ranges.
void PickedRangesSection::setEditRanges(const QList<PickedRange>& ranges)
{
    assign(m_editRanges, ranges, Field::EditRanges);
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
    QList<PickedRange> ranges = m_editRanges;
    ranges.last().allDay = allDay;
    setEditRanges(ranges);
}

void PickedRangesSection::pickDays(const QDateTime& first, const QDateTime& after, bool adding)
{
    const Calendar days = core().calendar();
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
