/*
 * Passes a booking's state change from the event card to the model's bookings.
 */
#include "app/panel/BookingCommands.h"

#include "model/bookings/BookingsSection.h"

namespace BookingCommands {

void setState(CalendarModel& model, BookingState state, const CalendarEvent& event)
{
    model.bookings().setState(state, event);
}

} // namespace BookingCommands
