#include "app/panel/BookingCommands.h"

namespace BookingCommands {

void setState(CalendarModel& model, BookingState state, const CalendarEvent& event)
{
    model.setState(state, event);
}

} // namespace BookingCommands
