/*
 * Copies what one click needs from the model; without a model only `command` changes and the other
 * fields keep their values.
 */
#include "app/sidebar/PickClick.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"

void PickClick::read(const CalendarModel* model, bool commandHeld)
{
    command = commandHeld;
    if (!model)
        return;
    selectionPresent = model->editState().selection().has_value();
    shownStructures = model->overlay().shownStructures();
}
