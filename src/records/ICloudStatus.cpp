/*
 * Decodes the server's answer about the iCloud link, handing each entry of the calendar list to
 * Calendar::decode. Fields the server may leave out stay optional, so their absence survives
 * decoding.
 */
#include "records/ICloudStatus.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

ICloudStatus::Calendar ICloudStatus::Calendar::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .name = object.required<QString>("name"_L1),
        .color = object.optional<QString>("color"_L1),
        .readOnly = object.required<bool>("readOnly"_L1),
    };
}

ICloudStatus ICloudStatus::decode(const json::Value& value)
{
    const json::Object object(value);
    // With "connected" true and "needsReconnect" left out, ready() holds, since an absent flag is
    // not equal to true.
    return {
        .connected = object.required<bool>("connected"_L1),
        .username = object.optional<QString>("username"_L1),
        .needsReconnect = object.optional<bool>("needsReconnect"_L1),
        .calendars = object.optional<QList<Calendar>>("calendars"_L1),
    };
}

size_t qHash(const ICloudStatus::Calendar& calendar, size_t seed) noexcept
{
    // These are the four fields operator== compares, so equal calendars hash alike.
    return records::hashFields(seed, calendar.id, calendar.name, calendar.color, calendar.readOnly);
}
