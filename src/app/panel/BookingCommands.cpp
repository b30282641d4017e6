#include "app/panel/BookingCommands.h"

#include "model/BookingsSection.h"

namespace BookingCommands {

void setState(CalendarModel& model, BookingState state, const CalendarEvent& event)
{
    model.bookings().setState(state, event);
}

} // namespace BookingCommands
