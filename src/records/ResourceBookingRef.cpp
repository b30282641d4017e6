/*
 * Decodes and hashes the reference that ties a calendar event to a resource booking.
 */
#include "records/ResourceBookingRef.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

ResourceBookingRef ResourceBookingRef::decode(const json::Value& value)
{
    const json::Object object(value);
    // State is assigned from the input here, so the Pencilled default in the struct plays no part
    // in decoding.
    return {
        .resourceId = object.required<QString>("resourceId"_L1),
        .workspaceId = object.optional<QString>("workspaceId"_L1),
        .state = object.required<BookingState>("state"_L1),
        .who = object.optional<QString>("who"_L1),
        .held = object.optional<bool>("held"_L1),
        .memberId = object.optional<QString>("memberId"_L1),
    };
}

size_t qHash(const ResourceBookingRef& ref, size_t seed) noexcept
{
    return records::hashFields(seed, ref.resourceId, ref.workspaceId, ref.state, ref.who, ref.held, ref.memberId);
}
