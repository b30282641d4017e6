// GridEditsSection: the selection and its observer, the new-event draft, grid
// requests, the time cursor and the picked ranges.
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"
#include "model/OverlaySection.h"
#include "model/WorkbenchSection.h"

namespace {

/// Whether two selections name different items; no selection differs from every key.
bool keyChanged(const std::optional<Selection>& a, const std::optional<Selection>& b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && a->key != b->key;
}

} // namespace

void GridEditsSection::setSelection(const std::optional<Selection>& selection)
{
    const std::optional<Selection> old = store(m_selection, selection, Field::Selection);
    keepSelectedKeys();
    selectionChanged(old);
}

void GridEditsSection::setPicked(const QList<Selection>& picked)
{
    store(m_picked, picked, Field::Picked);
    keepSelectedKeys();
}

void GridEditsSection::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    store(m_draftPreview, preview, Field::DraftPreview);
}

void GridEditsSection::setDraftStartsAllDay(bool allDay)
{
    store(m_draftStartsAllDay, allDay, Field::DraftStartsAllDay);
}

void GridEditsSection::setDraftUnplaced(bool unplaced)
{
    store(m_draftUnplaced, unplaced, Field::DraftUnplaced);
}

void GridEditsSection::setDraftMove(const std::optional<DraftMove>& move)
{
    store(m_draftMove, move, Field::DraftMove);
}

std::optional<QString> GridEditsSection::takeDraftTyped()
{
    const std::optional<QString> typed = std::exchange(m_draftTyped, std::nullopt);
    if (!typed || typed->isEmpty())
        return std::nullopt;
    return typed;
}

void GridEditsSection::setReveal(const std::optional<GridReveal>& reveal)
{
    store(m_reveal, reveal, Field::Reveal);
}

void GridEditsSection::setDropped(const QHash<QString, Span>& dropped)
{
    store(m_dropped, dropped, Field::Dropped);
}

void GridEditsSection::setEditCursor(const std::optional<QDateTime>& cursor)
{
    store(m_editCursor, cursor, Field::EditCursor);
    if (m_editCursor)
        m_pasteAt = m_editCursor;
}

std::optional<QDateTime> GridEditsSection::pasteTarget() const
{
    if (m_editCursor)
        return m_editCursor;
    if (m_pasteAt)
        return m_pasteAt;
    return m_pointerTime;
}

void GridEditsSection::setEditRanges(const QList<PickedRange>& ranges)
{
    store(m_editRanges, ranges, Field::EditRanges);
    editRangesChanged();
}

// Picked ranges, the cursor and the selection exclude one another.
void GridEditsSection::editRangesChanged()
{
    if (m_editRanges.isEmpty())
        return;
    if (m_editCursor)
        setEditCursor(std::nullopt);
    if (m_selection)
        setSelection(std::nullopt);
}

std::optional<PickedRange> GridEditsSection::editRange() const
{
    if (m_editRanges.isEmpty())
        return std::nullopt;
    return m_editRanges.last();
}

void GridEditsSection::setEditRange(const std::optional<PickedRange>& range)
{
    if (!range)
        return setEditRanges({});
    setEditRanges({ PickedRange { range->start, range->end, false } });
}

bool GridEditsSection::editRangeAllDay() const
{
    return !m_editRanges.isEmpty() && m_editRanges.last().allDay;
}

void GridEditsSection::setEditRangeAllDay(bool allDay)
{
    if (m_editRanges.isEmpty() || m_editRanges.last().allDay == allDay)
        return;
    QList<PickedRange> ranges = m_editRanges;
    ranges.last().allDay = allDay;
    setEditRanges(ranges);
}

// Runs on every assignment of `selection`, also of the same value.
void GridEditsSection::selectionChanged(const std::optional<Selection>& old)
{
    if (!m_selection && !m_picked.isEmpty())
        setPicked({});
    if (m_selection && m_editCursor)
        setEditCursor(std::nullopt);
    if (m_selection)
        m_pasteAt.reset();
    if (m_selection && editRange())
        setEditRange(std::nullopt);
    if (!m_selection && core().overlay().overlayLatched())
        core().overlay().setOverlayLatched(false);

    const bool wasDraft = old && old->isDraft();
    if (m_selection && m_selection->isDraft()) {
        const auto& draft = std::get<Selection::Draft>(m_selection->item);
        core().workbench().preview(
            WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, draft.start, draft.end, {} });
    } else if (wasDraft) {
        core().workbench().preview(std::nullopt);
    }

    if (!keyChanged(old, m_selection))
        return;
    if (wasDraft) {
        if (m_draftInEditor)
            leaveEditorDraft(*old, *m_draftInEditor);
        else
            makeDraft();
    }
    // A draft selected while an availability's editor is open belongs to that
    // editor. Read from the selection as it is now: leaving the old draft may
    // already have selected it again.
    if (m_selection && m_selection->isDraft() && m_edit && m_edit->view == EditView::Structure)
        m_draftInEditor = m_edit->structureId;
    else
        m_draftInEditor.reset();
}

void GridEditsSection::closeSelection()
{
    // An ordinary draft is thrown away unmade; an editor's draft is asked about.
    if (m_selection && m_selection->isDraft() && !m_draftInEditor) {
        setDraftPreview(std::nullopt);
        m_draftFallbackTitle.reset();
    }
    setDraftUnplaced(false);
    setSelection(std::nullopt);
}
