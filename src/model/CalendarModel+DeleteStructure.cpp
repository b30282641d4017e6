// CalendarModel: the question before a structure is deleted or archived, and
// what its answer removes.
#include "model/CalendarModel.h"
#include "model/GridEditsSection.h"

#include <QPointer>

void CalendarModel::askDeleteStructure(const Structure& structure)
{
    if (editsRefused() || !m_availabilityDialogs)
        return;
    QPointer<CalendarModel> model(this);
    const QString id = structure.id;
    const std::optional<QString> resourceId = structure.resourceId;
    m_availabilityDialogs->showDeleteAvailability(
        structure.name, !resourceId, [model, id, resourceId](std::optional<bool> permanently) {
            if (!model)
                return;
            model->hideDialogs();
            if (!permanently)
                return;
            // Edits may have gone off, or the server away, while the question
            // was up: nothing is discarded or closed for a removal that won't happen.
            if (model->editsRefused() || !model->connection())
                return;
            const std::optional<Structure> open = model->gridEdits().editStructure();
            if (open && open->id == id) {
                model->discardSettingsDraft();
                model->gridEdits().setEdit(std::nullopt);
            }
            if (resourceId)
                model->deleteResource(*resourceId);
            else
                model->removeStructure(id, *permanently);
        });
}
