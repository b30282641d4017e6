#pragma once

// Small builders of workspace records for the suites that put resources and
// bookings into the model's workspace store.

#include "records/CalendarEvent.h"
#include "records/Workspace.h"

#include <QList>
#include <QString>

#include <optional>

namespace workspacetest {

inline Resource resource(const QString& id, const QString& name, const QString& workspaceId = QStringLiteral("w1"))
{
    Resource made;
    made.id = id;
    made.workspaceId = workspaceId;
    made.name = name;
    made.eventName = name;
    return made;
}

/// A workspace; its resources' location texts are "<name>, <address>" when
/// an address is given.
inline Workspace workspace(const QList<Resource>& resources, const std::optional<QString>& address = std::nullopt,
    const std::optional<QString>& bookingsCalendarId = std::nullopt, const QString& id = QStringLiteral("w1"))
{
    Workspace made;
    made.id = id;
    made.name = QStringLiteral("Workspace ") + id;
    made.address = address;
    made.bookingsCalendarId = bookingsCalendarId;
    made.resources = resources;
    return made;
}

/// Marks `event` as a booking of `resourceId`, as the server does.
inline void book(CalendarEvent& event, const QString& resourceId, BookingState state = BookingState::Confirmed,
    const std::optional<QString>& who = std::nullopt, bool held = false)
{
    event.resourceBooking
        = ResourceBookingRef { resourceId, std::nullopt, state, who, held ? std::optional(true) : std::nullopt, {} };
}

} // namespace workspacetest
