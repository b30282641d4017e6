// CalendarModel: the selection observer, which hands a draft left behind to its fate.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/OverlaySection.h"
#include "model/WorkbenchSection.h"
#include "model/WorkspacesSection.h"

#include "model/GridEditsSection.h"

using namespace Qt::StringLiterals;

namespace {

/// Whether two selections name different items; no selection differs from every key.
bool keyChanged(const std::optional<Selection>& a, const std::optional<Selection>& b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && a->key != b->key;
}

} // namespace

// Runs on every assignment of `selection`, also of the same value.
void CalendarModel::selectionChanged(const std::optional<Selection>& old)
{
    if (!m_selection && !m_picked.isEmpty())
        setPicked({});
    if (m_selection && m_editCursor)
        setEditCursor(std::nullopt);
    if (m_selection)
        m_pasteAt.reset();
    if (m_selection && editRange())
        setEditRange(std::nullopt);
    if (!m_selection && overlay().overlayLatched())
        overlay().setOverlayLatched(false);

    const bool wasDraft = old && old->isDraft();
    if (m_selection && m_selection->isDraft()) {
        const auto& draft = std::get<Selection::Draft>(m_selection->item);
        workbench().preview(
            WorkbenchHolder::LiveDrag { WorkbenchHolder::LiveDrag::Kind::Draw, draft.start, draft.end, {} });
    } else if (wasDraft) {
        workbench().preview(std::nullopt);
    }

    if (!keyChanged(old, m_selection))
        return;
    if (wasDraft) {
        if (m_draftInEditor)
            m_gridEdits->leaveEditorDraft(*old, *m_draftInEditor);
        else
            m_gridEdits->makeDraft();
    }
    // A draft selected while an availability's editor is open belongs to that
    // editor. Read from the selection as it is now: leaving the old draft may
    // already have selected it again.
    if (m_selection && m_selection->isDraft() && m_edit && m_edit->view == EditView::Structure)
        m_draftInEditor = m_edit->structureId;
    else
        m_draftInEditor.reset();
}

void CalendarModel::closeSelection()
{
    // An ordinary draft is thrown away unmade; an editor's draft is asked about.
    if (m_selection && m_selection->isDraft() && !m_draftInEditor) {
        setDraftPreview(std::nullopt);
        m_draftFallbackTitle.reset();
    }
    setDraftUnplaced(false);
    setSelection(std::nullopt);
}
