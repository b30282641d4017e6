#pragma once

// The resource booking command the event card calls: the change of a
// booking's state, sent through the model.

#include "model/core/CalendarModel.h"

#include <QCoroTask>

namespace BookingCommands {

/// Changes the state of the booking the event stands for on the server
/// (asking first when a member booked it); nothing for an event that is no
/// resource booking.
void setState(CalendarModel& model, BookingState state, const CalendarEvent& event);

} // namespace BookingCommands
