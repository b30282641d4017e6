/*
 * Decodes the entries an availability structure lists, together with its open spans when the
 * answer carries them.
 */
#include "records/Listings.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

Listings::Listing Listings::Listing::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .title = object.required<QString>("title"_L1),
        .eventId = object.optional<QString>("eventId"_L1),
        .calendarId = object.optional<QString>("calendarId"_L1),
    };
}

Listings Listings::decode(const json::Value& value)
{
    const json::Object object(value);
    // An absent "open" stays distinct from an empty list: the first says nothing of open times,
    // the second that there are none.
    return {
        .listings = object.required<QList<Listing>>("listings"_L1),
        .open = object.optional<QList<Span>>("open"_L1),
    };
}

size_t qHash(const Listings::Listing& listing, size_t seed) noexcept
{
    // Hashes the five fields equality compares, so equal listings hash alike.
    return records::hashFields(seed, listing.start, listing.end, listing.title, listing.eventId, listing.calendarId);
}
