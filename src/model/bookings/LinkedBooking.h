#pragma once

// The resource booking behind one of the user's own events: the event's
// "resourceLink" names a resource and a booking of it, whose booking event
// (in a workspace's bookings calendar) gives the state and the booked time
// when it is loaded.

#include "records/ResourceBooking.h"
#include "records/Workspace.h"

#include <QDateTime>
#include <QString>

struct LinkedBooking {
    Resource resource;
    QString bookingId;
    /// Confirmed when the booking event is not loaded or carries no state.
    BookingState state = BookingState::Confirmed;
    QDateTime start;
    QDateTime end;
};
