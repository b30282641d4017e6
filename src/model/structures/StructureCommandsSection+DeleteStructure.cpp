// StructureCommandsSection: the question before a structure is deleted or archived, and
// what its answer removes.
#include "model/structures/StructureCommandsSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/reach/ReachSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"

void StructureCommandsSection::askDeleteStructure(const Structure& structure)
{
    if (m_reach.editsRefused() || !m_availabilityDialogs)
        return;
    // The answer acts on the server and account it was asked on, or nowhere.
    const ServerScope asked = core().scope();
    const QString id = structure.id;
    const std::optional<QString> resourceId = structure.resourceId;
    m_availabilityDialogs->showDeleteAvailability(
        structure.name, !resourceId, [asked, id, resourceId](std::optional<bool> permanently) {
            CalendarModel* model = asked.model();
            if (!model)
                return;
            model->structureCommands().hideDialogs();
            if (!permanently)
                return;
            // Edits may have gone off, or the server away, while the question
            // was up: nothing is discarded or closed for a removal that won't happen.
            if (model->reach().editsRefused() || !model->connection())
                return;
            const std::optional<Structure> open = model->editState().editStructure();
            if (open && open->id == id) {
                model->settingsDrafts().discardSettingsDraft();
                model->editState().setEdit(std::nullopt);
            }
            if (resourceId)
                model->workspaces().deleteResource(*resourceId);
            else
                model->structureCommands().removeStructure(id, *permanently);
        });
}
