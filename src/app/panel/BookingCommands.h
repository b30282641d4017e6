#pragma once

// The resource booking command the event card calls before the workspace
// commands provide it: the change of a booking's state, in the least form
// that keeps its caller's contract.

#include "model/CalendarModel.h"

#include <QCoroTask>

namespace BookingCommands {

/// Changes the state of the booking the event stands for. Only the loaded
/// event's reference changes until the bookings feature sends it to the
/// server; nothing happens for an event that is no booking.
void setState(CalendarModel& model, BookingState state, const CalendarEvent& event);

} // namespace BookingCommands
