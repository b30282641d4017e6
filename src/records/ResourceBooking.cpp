/*
 * Builds resource bookings and availability answers from JSON and hashes the booking types. An
 * availability answer holds spans, tentative entries and whole bookings, so one decode fills a
 * small tree of records. Event bookings have only a hash here, because they are resolved from
 * loaded data and not read from JSON.
 */
#include "records/ResourceBooking.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

ResourceBooking ResourceBooking::decode(const json::Value& value)
{
    const json::Object object(value);
    // Optional members keep absence as a state of its own: an absent "mine" and an explicit false
    // both mean not mine, yet the two records compare unequal. QStringList is QList<QString> in Qt
    // 6, so the decoded clashes fit their member directly.
    return {
        .id = object.required<QString>("id"_L1),
        .reference = object.optional<QString>("reference"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
        .workspaceId = object.optional<QString>("workspaceId"_L1),
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .state = object.required<BookingState>("state"_L1),
        .who = object.optional<QString>("who"_L1),
        .notes = object.optional<QString>("notes"_L1),
        .source = object.optional<QString>("source"_L1),
        .memberId = object.optional<QString>("memberId"_L1),
        .pageBookingId = object.optional<QString>("pageBookingId"_L1),
        .mine = object.optional<bool>("mine"_L1),
        .clashes = object.optional<QList<QString>>("clashes"_L1),
    };
}

ResourceAvailability::Tentative ResourceAvailability::Tentative::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .state = object.required<BookingState>("state"_L1),
    };
}

ResourceAvailability ResourceAvailability::decode(const json::Value& value)
{
    const json::Object object(value);
    // The free spans are taken from the answer as they come; they are not worked out from the
    // windows and bookings.
    return {
        .resourceId = object.required<QString>("resourceId"_L1),
        .windows = object.required<QList<Span>>("windows"_L1),
        .free = object.required<QList<Span>>("free"_L1),
        .tentative = object.optional<QList<Tentative>>("tentative"_L1),
        .bookings = object.optional<QList<ResourceBooking>>("bookings"_L1),
    };
}

size_t qHash(const EventBooking& b, size_t seed) noexcept
{
    // Takes in the whole resource copy, as operator== does, so bookings of different copies of one
    // resource may hash differently.
    return records::hashFields(seed, b.resource, b.who, b.state, b.held, b.memberId);
}

size_t qHash(const ResourceBooking& b, size_t seed) noexcept
{
    return records::hashFields(seed, b.id, b.reference, b.resourceId, b.workspaceId, b.start, b.end, b.state, b.who,
        b.notes, b.source, b.memberId, b.pageBookingId, b.mine, b.clashes);
}

size_t qHash(const ResourceAvailability::Tentative& t, size_t seed) noexcept
{
    return records::hashFields(seed, t.start, t.end, t.state);
}
