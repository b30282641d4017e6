// StructuresSection: the question before a structure is deleted or archived, and
// what its answer removes.
#include "model/StructuresSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/ReachSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/WorkspacesSection.h"

#include <QPointer>

void StructuresSection::askDeleteStructure(const Structure& structure)
{
    if (core().reach().editsRefused() || !m_availabilityDialogs)
        return;
    QPointer<CalendarModel> model(&core());
    const QString id = structure.id;
    const std::optional<QString> resourceId = structure.resourceId;
    m_availabilityDialogs->showDeleteAvailability(
        structure.name, !resourceId, [model, id, resourceId](std::optional<bool> permanently) {
            if (!model)
                return;
            model->structures().hideDialogs();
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
                model->structures().removeStructure(id, *permanently);
        });
}
