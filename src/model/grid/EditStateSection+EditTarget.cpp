// EditStateSection: what the editor column edits, the editor's switch, and
// leaving an editor through the unsaved-changes prompt.
#include "model/grid/EditStateSection.h"

#include "model/core/CalendarModel.h"
#include "model/structures/StructuresSection.h"

using namespace Qt::StringLiterals;

void EditStateSection::setEdit(const std::optional<EditState>& edit)
{
    leaveEditor(editorKey(edit), [this, edit] { assignEdit(edit); });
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
    leaveEditor(u"structure:"_s + id, [this, id] {
        core().setSheet(std::nullopt);
        assignEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
    });
}

// ---- Leaving an editor ----

bool EditStateSection::leaveEditor(const std::optional<QString>& key, std::function<void()> action)
{
    // Going to the editor that owns the draft keeps it.
    if (!m_unsavedDraftKey || (key && *key == *m_unsavedDraftKey)) {
        action();
        return true;
    }
    // Otherwise the user decides, also for a draft of an editor that is no
    // longer on screen: unsaved settings are never thrown away unasked.
    m_leavingAction = std::move(action);
    store(m_leaving, true, ModelField::Leaving);
    return false;
}

std::function<void()> EditStateSection::endLeaving()
{
    std::function<void()> action = std::exchange(m_leavingAction, nullptr);
    store(m_leaving, false, ModelField::Leaving);
    return action;
}
