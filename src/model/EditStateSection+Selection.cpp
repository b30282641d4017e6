// EditStateSection: the selection and its change effect.
#include "model/EditStateSection.h"

#include "model/CalendarModel.h"
#include "model/EditCursorSection.h"
#include "model/GridDraftsSection.h"
#include "model/OverlaySection.h"
#include "model/PickedRangesSection.h"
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

void EditStateSection::setSelection(const std::optional<Selection>& selection)
{
    const std::optional<Selection> old = store(m_selection, selection, Field::Selection);
    keepSelectedKeys();
    selectionChanged(old);
}

// Runs on every assignment of `selection`, also of the same value.
void EditStateSection::selectionChanged(const std::optional<Selection>& old)
{
    GridDraftsSection& drafts = core().gridDrafts();
    if (!m_selection && !core().pickedRanges().picked().isEmpty())
        core().pickedRanges().setPicked({});
    if (m_selection && core().editCursor().editCursor())
        core().editCursor().setEditCursor(std::nullopt);
    if (m_selection)
        core().editCursor().setPasteAt(std::nullopt);
    if (m_selection && core().pickedRanges().editRange())
        core().pickedRanges().setEditRange(std::nullopt);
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
        if (const std::optional<QString> inEditor = drafts.draftInEditor())
            drafts.leaveEditorDraft(*old, *inEditor);
        else
            drafts.makeDraft();
    }
    // A draft selected while an availability's editor is open belongs to that
    // editor. Read from the selection as it is now: leaving the old draft may
    // already have selected it again.
    if (m_selection && m_selection->isDraft() && m_edit && m_edit->view == EditView::Structure)
        drafts.setDraftInEditor(m_edit->structureId);
    else
        drafts.setDraftInEditor(std::nullopt);
}

void EditStateSection::closeSelection()
{
    // An ordinary draft is thrown away unmade; an editor's draft is asked about.
    GridDraftsSection& drafts = core().gridDrafts();
    if (m_selection && m_selection->isDraft() && !drafts.draftInEditor()) {
        drafts.setDraftPreview(std::nullopt);
        drafts.setDraftFallbackTitle(std::nullopt);
    }
    drafts.setDraftUnplaced(false);
    setSelection(std::nullopt);
}
