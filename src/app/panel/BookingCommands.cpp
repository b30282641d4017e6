#include "app/panel/BookingCommands.h"

using namespace Qt::StringLiterals;

namespace BookingCommands {

void setState(CalendarModel& model, BookingState state, const CalendarEvent& event)
{
    const std::optional<EventBooking> booking = model.workspaces().booking(event);
    if (!booking || booking->state == state)
        return;
    // The loaded copy of a referenced booking takes the state; a booking
    // known only by its title keeps it until the server changes it.
    QList<CalendarEvent> events = model.events();
    for (CalendarEvent& loaded : events) {
        if (loaded.key() != event.key() || !loaded.resourceBooking)
            continue;
        loaded.resourceBooking->state = state;
        model.setEvents(events);
        return;
    }
}

} // namespace BookingCommands
