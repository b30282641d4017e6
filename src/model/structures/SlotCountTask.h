#pragma once

#include "model/core/ModelTask.h"
#include "records/Structure.h"

#include <QCoroTask>

class CalendarModel;

/// Counts the bookable times of the structure's live pages over the coming
/// year into the model's slot counts, as CalendarModel::countSlots does, for
/// as long as `task` is not cancelled: once it is, no further page is asked
/// for and no answer still on its way is stored. A view that counts for
/// itself cancels the task when it goes.
QCoro::Task<void> countSlotsWhile(CalendarModel& model, Structure structure, ModelTask task);
