/*
 * Reads the state of the server's Google link and decides whether it can be used. Each top-level
 * key is optional, so an empty object decodes to a status with all members absent, which is not
 * ready. Nested records are stricter: a client needs "configured" and a calendar needs "id".
 */
#include "records/GoogleStatus.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

GoogleStatus::Client GoogleStatus::Client::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .configured = object.required<bool>("configured"_L1),
        .clientId = object.optional<QString>("clientId"_L1),
        .from = object.optional<QString>("from"_L1),
    };
}

GoogleStatus::Calendar GoogleStatus::Calendar::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .summary = object.optional<QString>("summary"_L1),
    };
}

GoogleStatus GoogleStatus::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .source = object.optional<QString>("source"_L1),
        .connected = object.optional<bool>("connected"_L1),
        .needsReconnect = object.optional<bool>("needsReconnect"_L1),
        .accountEmail = object.optional<QString>("accountEmail"_L1),
        .lastError = object.optional<QString>("lastError"_L1),
        .redirectUri = object.optional<QString>("redirectUri"_L1),
        .client = object.optional<Client>("client"_L1),
        .availabilityCalendar = object.optional<Calendar>("availabilityCalendar"_L1),
        .manualCalendar = object.optional<Calendar>("manualCalendar"_L1),
        .bookingsCalendar = object.optional<Calendar>("bookingsCalendar"_L1),
        .bookingsCalendars = object.optional<QList<Calendar>>("bookingsCalendars"_L1),
        .inviteClients = object.optional<bool>("inviteClients"_L1),
        .disabledCalendars = object.optional<QStringList>("disabledCalendars"_L1),
        .upcomingBookings = object.optional<qint64>("upcomingBookings"_L1),
    };
}

bool GoogleStatus::ready() const
{
    // Tested first, so a demo set-up is ready whatever the other two members say.
    if (source == u"demo"_s)
        return true;
    // Absent values count differently on the two sides: a missing connected fails the first test,
    // a missing needsReconnect passes the second. So connected = true alone is ready, and
    // needsReconnect = false alone is not.
    return connected == true && needsReconnect != true;
}

size_t qHash(const GoogleStatus::Calendar& calendar, size_t seed) noexcept
{
    // The title is hashed along with the id because equality compares both: one id with two titles
    // makes two distinct values in a set.
    return records::hashFields(seed, calendar.id, calendar.summary);
}
