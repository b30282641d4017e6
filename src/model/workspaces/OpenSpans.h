#pragma once

#include "model/core/StructureLayer.h"
#include "model/workspaces/WorkspaceStore.h"
#include "records/CalendarEvent.h"
#include "records/Span.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

/// The booking behind an event of a bookings calendar, or none.
using BookingLookup = std::function<std::optional<EventBooking>(const CalendarEvent&)>;

/// The open spans to draw for a structure layer. A structure with live pages,
/// with open spans of its own, or live without a resource keeps the layer's
/// `open`. Otherwise its listings are its open spans; for a resource's
/// availability, less the confirmed bookings of that resource among `events`
/// (events of `bookingsCalendarIds` that `bookingOf` resolves).
QList<Span> openSpans(const StructureLayer& layer, const QList<CalendarEvent>& events,
    const QSet<QString>& bookingsCalendarIds, const BookingLookup& bookingOf);
