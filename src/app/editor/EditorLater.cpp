#include "app/editor/EditorLater.h"

#include "model/CalendarModel.h"

namespace editorlater {

void askNewSlots(CalendarModel& model, const QString& structureId)
{
    // The flow that adds booking pages is not built yet: nothing to ask.
    Q_UNUSED(model)
    Q_UNUSED(structureId)
}

} // namespace editorlater
