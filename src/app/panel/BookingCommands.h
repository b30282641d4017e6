#pragma once

// Resource booking commands the event card calls before the bookings
// feature provides them: the question before a booking is dropped and the
// change of a booking's state.
// Each keeps the contract its caller relies on, in the least form.

#include "model/CalendarModel.h"

#include <QCoroTask>

namespace BookingCommands {

/// Asks whether the event's resource booking may go: true at once when the
/// event stands for none; false when no one can be asked.
QCoro::Task<bool> askToUnbook(CalendarModel& model, EventRef ref);

/// Changes the state of the booking the event stands for. Only the loaded
/// event's reference changes until the bookings feature sends it to the
/// server; nothing happens for an event that is no booking.
void setState(CalendarModel& model, BookingState state, const CalendarEvent& event);

} // namespace BookingCommands
