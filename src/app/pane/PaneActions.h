#pragma once

#include "canvas/GridActions.h"
#include "grid/GridItem.h"
#include "model/core/LaterTypes.h"
#include "model/grid/GridPick.h"

#include <optional>

class CalendarModel;

/// The canvas's callback table for `model`: every gesture goes to the model.
/// The closures hold only the model; a callback whose work is asynchronous
/// starts a task that holds a guarded pointer to the model and returns at once.
GridActions paneActions(CalendarModel& model);

/// What a grid item stands for, as the model's selection reads it.
GridPick gridPick(const GridItem& item);

/// The copy a duplicated grid item makes: timed, in the item's calendar (its
/// reference's, else its event's), titled by its event, listing or mark; none
/// without a calendar.
std::optional<EventCopy> duplicateCopy(const GridItem& item, const QDateTime& start, const QDateTime& end);
