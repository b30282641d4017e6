#pragma once

#include "records/CalendarEvent.h"
#include "records/ResourceBooking.h"

/// A calendar event that books a resource, with its booking.
struct BookedEvent {
    CalendarEvent event;
    EventBooking booking;
};
