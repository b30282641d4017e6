/*
 * Reads a booking and the people on it from JSON, and hashes both by the fields that equality
 * compares. The customer and the further guests share one `Person` type, with its own decoder and
 * hash. Only the presence and type of keys matter here; what the values mean is left to the
 * readers.
 */
#include "records/Booking.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

Booking::Person Booking::Person::decode(const json::Value& value)
{
    const json::Object object(value);
    // The name's key must be present, even if its text is empty; a guest with neither e-mail nor
    // phone is accepted.
    return {
        .name = object.required<QString>("name"_L1),
        .email = object.optional<QString>("email"_L1),
        .phone = object.optional<QString>("phone"_L1),
    };
}

Booking Booking::decode(const json::Value& value)
{
    const json::Object object(value);
    // A missing "attendees" stays an empty optional, which compares unequal to an empty list.
    return {
        .id = object.required<QString>("id"_L1),
        .reference = object.optional<QString>("reference"_L1),
        .bookingTypeId = object.required<QString>("bookingTypeId"_L1),
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .status = object.required<QString>("status"_L1),
        .customer = object.required<Person>("customer"_L1),
        .attendees = object.optional<QList<Person>>("attendees"_L1),
        .page = object.optional<QString>("page"_L1),
        .pageTitle = object.optional<QString>("pageTitle"_L1),
        .price = object.optional<double>("price"_L1),
        .manageUrl = object.optional<QString>("manageUrl"_L1),
        .notes = object.optional<QString>("notes"_L1),
        .hostNotes = object.optional<QString>("hostNotes"_L1),
        .cancelReason = object.optional<QString>("cancelReason"_L1),
        .calendarEventId = object.optional<QString>("calendarEventId"_L1),
    };
}

size_t qHash(const Booking::Person& person, size_t seed) noexcept
{
    return records::hashFields(seed, person.name, person.email, person.phone);
}

size_t qHash(const Booking& booking, size_t seed) noexcept
{
    // Two states of one booking hash as different values although their `id` is the same, so track
    // a booking across updates by `id`.
    return records::hashFields(seed, booking.id, booking.reference, booking.bookingTypeId, booking.start, booking.end,
        booking.status, booking.customer, booking.attendees, booking.page, booking.pageTitle, booking.price,
        booking.manageUrl, booking.notes, booking.hostNotes, booking.cancelReason, booking.calendarEventId);
}
