#pragma once

#include "base/Json.h"
#include "records/BookingState.h"
#include "records/Span.h"
#include "records/Workspace.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// A calendar event resolved to a booking of a loaded resource. Made only by
/// the workspace store's booking resolution; carries a whole copy of the resource.
struct EventBooking {
    Resource resource;
    std::optional<QString> who;
    BookingState state = BookingState::Confirmed;
    bool held = false; ///< a held booking is drawn as an ordinary event
    std::optional<QString> memberId;

    friend bool operator==(const EventBooking&, const EventBooking&) = default;
};

/// One booking of a resource as the booking endpoints list it.
struct ResourceBooking {
    QString id;
    std::optional<QString> reference;
    std::optional<QString> resourceId;
    std::optional<QString> workspaceId;
    QDateTime start;
    QDateTime end;
    BookingState state = BookingState::Confirmed;
    std::optional<QString> who;
    std::optional<QString> notes;
    std::optional<QString> source;
    std::optional<QString> memberId;
    std::optional<QString> pageBookingId;
    std::optional<bool> mine; ///< absent counts as not mine
    std::optional<QStringList> clashes; ///< ids of overlapping bookings of the same resource

    static ResourceBooking decode(const json::Value& value);

    friend bool operator==(const ResourceBooking&, const ResourceBooking&) = default;
};

/// A resource's open windows, free spans and, when the server includes them,
/// bookings over a range of days.
struct ResourceAvailability {
    /// Decoded and kept; nothing acts on it.
    struct Tentative {
        QDateTime start;
        QDateTime end;
        BookingState state = BookingState::Pencilled;

        static Tentative decode(const json::Value& value);
        friend bool operator==(const Tentative&, const Tentative&) = default;
    };

    QString resourceId;
    QList<Span> windows; ///< open for booking, booked or not
    QList<Span> free; ///< the parts of the windows still free
    std::optional<QList<Tentative>> tentative;
    std::optional<QList<ResourceBooking>> bookings; ///< absent: the answer says nothing of them

    static ResourceAvailability decode(const json::Value& value);
};

size_t qHash(const EventBooking& booking, size_t seed = 0) noexcept;
size_t qHash(const ResourceBooking& booking, size_t seed = 0) noexcept;
size_t qHash(const ResourceAvailability::Tentative& tentative, size_t seed = 0) noexcept;
