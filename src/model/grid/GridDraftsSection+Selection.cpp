// GridDraftsSection: what the selection does above the edit state (the overlay's latch, the draft's
// preview, leaving a draft) and closing the selection.
#include "model/grid/GridDraftsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/WorkbenchSection.h"

namespace {

/// Whether two selections name different items; no selection differs from every key.
bool keyChanged(const std::optional<Selection>& a, const std::optional<Selection>& b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && a->key != b->key;
}

} // namespace

// Runs on every assignment of the selection, also of the same value, after
// the edit state's own effects.
std::optional<GridDraftsSection::SelectionMove> GridDraftsSection::followSelection()
{
    EditStateSection& state = m_editState;
    const std::optional<Selection> old = std::exchange(m_selection, state.selection());
    if (!state.selection() && m_overlay.overlayLatched())
        m_overlay.setOverlayLatched(false);

    const bool wasDraft = old && old->isDraft();
    if (const std::optional<Selection> selected = state.selection(); selected && selected->isDraft()) {
        const auto& draft = std::get<Selection::Draft>(selected->item);
        m_workbench.preview(
            WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, draft.start, draft.end, {} });
    } else if (wasDraft) {
        m_workbench.preview(std::nullopt);
    }

    if (!keyChanged(old, state.selection()))
        return std::nullopt;
    return SelectionMove { wasDraft ? old : std::nullopt };
}

void GridDraftsSection::tieDraftToEditor()
{
    // A draft selected while an availability's editor is open belongs to that
    // editor. Read from the selection as it is now: leaving the old draft may
    // already have selected it again.
    EditStateSection& state = m_editState;
    const std::optional<Selection> selected = state.selection();
    const std::optional<EditState> edit = state.edit();
    if (selected && selected->isDraft() && edit && edit->view == EditView::Structure)
        setDraftInEditor(edit->structureId);
    else
        setDraftInEditor(std::nullopt);
}

void GridDraftsSection::closeSelection()
{
    // An ordinary draft is thrown away unmade; an editor's draft is asked about.
    const std::optional<Selection> selected = m_editState.selection();
    if (selected && selected->isDraft() && !draftInEditor()) {
        setDraftPreview(std::nullopt);
        setDraftFallbackTitle(std::nullopt);
    }
    setDraftUnplaced(false);
    m_editState.setSelection(std::nullopt);
}
