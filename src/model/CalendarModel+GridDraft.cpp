// CalendarModel: the selection, the new-event draft, grid requests, the time cursor and the picked ranges.
#include "model/CalendarModel.h"
#include "model/GridEditsSection.h"

void CalendarModel::setSelection(const std::optional<Selection>& selection)
{
    // `store` hands back the previous selection, which `selectionChanged` needs once the new one
    // is in place.
    const std::optional<Selection> old = store(m_selection, selection, Field::Selection);
    m_gridEdits->keepSelectedKeys();
    selectionChanged(old);
}

void CalendarModel::setPicked(const QList<Selection>& picked)
{
    store(m_picked, picked, Field::Picked);
    m_gridEdits->keepSelectedKeys();
}

void CalendarModel::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    store(m_draftPreview, preview, Field::DraftPreview);
}

void CalendarModel::setDraftStartsAllDay(bool allDay)
{
    store(m_draftStartsAllDay, allDay, Field::DraftStartsAllDay);
}

void CalendarModel::setDraftUnplaced(bool unplaced)
{
    store(m_draftUnplaced, unplaced, Field::DraftUnplaced);
}

void CalendarModel::setDraftMove(const std::optional<DraftMove>& move)
{
    store(m_draftMove, move, Field::DraftMove);
}

// Reading empties the field, so a second call returns nothing; typed text that is empty counts as
// none.
std::optional<QString> CalendarModel::takeDraftTyped()
{
    const std::optional<QString> typed = std::exchange(m_draftTyped, std::nullopt);
    if (!typed || typed->isEmpty())
        return std::nullopt;
    return typed;
}

void CalendarModel::setReveal(const std::optional<GridReveal>& reveal)
{
    store(m_reveal, reveal, Field::Reveal);
}

void CalendarModel::setDropped(const QHash<QString, Span>& dropped)
{
    store(m_dropped, dropped, Field::Dropped);
}

void CalendarModel::setEditCursor(const std::optional<QDateTime>& cursor)
{
    store(m_editCursor, cursor, Field::EditCursor);
    // Clearing the cursor leaves `m_pasteAt` alone. With a cursor set to 10:00 and then cleared,
    // `pasteTarget` still answers 10:00.
    if (m_editCursor)
        m_pasteAt = m_editCursor;
}

std::optional<QDateTime> CalendarModel::pasteTarget() const
{
    if (m_editCursor)
        return m_editCursor;
    if (m_pasteAt)
        return m_pasteAt;
    // The pointer counts only as long as no cursor has left a time in `m_pasteAt`.
    return m_pointerTime;
}

void CalendarModel::setEditRanges(const QList<PickedRange>& ranges)
{
    store(m_editRanges, ranges, Field::EditRanges);
    editRangesChanged();
}

// Picked ranges, the cursor and the selection exclude one another.
void CalendarModel::editRangesChanged()
{
    // Emptying the ranges must not clear a cursor or selection, so only a non-empty list goes on.
    if (m_editRanges.isEmpty())
        return;
    if (m_editCursor)
        setEditCursor(std::nullopt);
    if (m_selection)
        setSelection(std::nullopt);
}

std::optional<PickedRange> CalendarModel::editRange() const
{
    if (m_editRanges.isEmpty())
        return std::nullopt;
    // With several ranges picked, the last in the list stands for them all; `editRangeAllDay` and
    // `setEditRangeAllDay` use the same one.
    return m_editRanges.last();
}

void CalendarModel::setEditRange(const std::optional<PickedRange>& range)
{
    if (!range)
        return setEditRanges({});
    // Replaces every picked range with this one and resets its all-day flag to false, whatever the
    // passed range carried. A caller that wants all-day calls `setEditRangeAllDay` afterwards.
    setEditRanges({ PickedRange { range->start, range->end, false } });
}

bool CalendarModel::editRangeAllDay() const
{
    return !m_editRanges.isEmpty() && m_editRanges.last().allDay;
}

void CalendarModel::setEditRangeAllDay(bool allDay)
{
    if (m_editRanges.isEmpty() || m_editRanges.last().allDay == allDay)
        return;
    // Only the last range gets the new flag. The edited copy goes through `setEditRanges`, so the
    // field is stored and the exclusion rule runs as for any other change.
    QList<PickedRange> ranges = m_editRanges;
    ranges.last().allDay = allDay;
    setEditRanges(ranges);
}
