// CalendarModel: what the editor column edits, and the editor's switch.
#include "model/CalendarModel.h"

using namespace Qt::StringLiterals;

void CalendarModel::setEdit(const std::optional<EditState>& edit)
{
    // The new state is assigned only in the callback handed to `leaveEditor`, so code after this
    // call must not assume that `m_edit` has already changed.
    leaveEditor(editorKey(edit), [this, edit] { assignEdit(edit); });
}

std::optional<Structure> CalendarModel::editStructure() const
{
    if (!m_edit)
        return std::nullopt;
    return structure(m_edit->structureId);
}

// Looks the page up afresh on each call, among the live pages only, so the result can be empty
// while `m_edit->pageId` is still set.
std::optional<AdminPage> CalendarModel::editPage() const
{
    if (!m_edit || !m_edit->pageId)
        return std::nullopt;
    const std::optional<Structure> structure = editStructure();
    if (!structure)
        return std::nullopt;
    for (const AdminPage& page : structure->livePages())
        if (page.stableId() == *m_edit->pageId)
            return page;
    return std::nullopt;
}

void CalendarModel::toggleEdit()
{
    if (m_edit) {
        setEdit(std::nullopt);
        return;
    }
    // Falls back to the first structure when the last one no longer resolves; with no structures
    // at all the toggle does nothing.
    std::optional<Structure> opened = structure(m_lastStructureId);
    if (!opened) {
        const QList<Structure> all = structures();
        if (all.isEmpty())
            return;
        opened = all.first();
    }
    const QString id = opened->id;
    leaveEditor(u"structure:"_s + id, [this, id] {
        setSheet(std::nullopt);
        assignEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
    });
}
