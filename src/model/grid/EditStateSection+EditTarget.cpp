// EditStateSection: what the editor column edits, and the editor's switch.
#include "model/grid/EditStateSection.h"

#include "model/core/CalendarModel.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"

using namespace Qt::StringLiterals;

void EditStateSection::setEdit(const std::optional<EditState>& edit)
{
    m_leaveEditor(editorKey(edit), [this, edit] { assignEdit(edit); });
}

std::optional<Structure> EditStateSection::editStructure() const
{
    const std::optional<EditState> edit = this->edit();
    if (!edit)
        return std::nullopt;
    return m_structures.structure(edit->structureId);
}

void EditStateSection::toggleEdit()
{
    if (edit()) {
        setEdit(std::nullopt);
        return;
    }
    std::optional<Structure> opened = m_structures.structure(lastStructureId());
    if (!opened) {
        const QList<Structure> all = m_structures.list();
        if (all.isEmpty())
            return;
        opened = all.first();
    }
    const QString id = opened->id;
    m_leaveEditor(u"structure:"_s + id, [this, id] {
        core().setSheet(std::nullopt);
        assignEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
    });
}
