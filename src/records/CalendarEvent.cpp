/*
 * Decodes calendar events and gives them identities. `ref` exists only for an event with an
 * `eventId`, while `key` always yields a text, using the local `id` where there is no `eventId`.
 * `decode` does not read `id` from the JSON; `makeLocalId` makes random ids for local use.
 */
#include "records/CalendarEvent.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

QUuid makeLocalId()
{
    // A version-4 UUID from the process's seeded generator: these identities
    // stay local, so they need to be unique, not unguessable.
    quint64 words[2];
    QRandomGenerator::global()->fillRange(words);
    // Exactly 16 bytes, as `fromRfc4122` needs; for any other length it returns a null UUID.
    QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
    // Sets the version in byte 6 and the variant in byte 8, keeping the other 122 bits random:
    // 0xff becomes 0x4f and 0xbf respectively.
    bytes[6] = char((bytes[6] & 0x0f) | 0x40);
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

CalendarEvent CalendarEvent::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .calendarId = object.required<QString>("calendarId"_L1),
        .calendar = object.required<QString>("calendar"_L1),
        .color = object.optional<QString>("color"_L1),
        .title = object.required<QString>("title"_L1),
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .allDay = object.required<bool>("allDay"_L1),
        .startDate = object.optional<QString>("startDate"_L1),
        .endDate = object.optional<QString>("endDate"_L1),
        .hold = object.optional<bool>("hold"_L1),
        .availability = object.optional<bool>("availability"_L1),
        .eventId = object.optional<QString>("eventId"_L1),
        .recurringEventId = object.optional<QString>("recurringEventId"_L1),
        .free = object.optional<bool>("free"_L1),
        .response = object.optional<QString>("response"_L1),
        .resourceBooking = object.optional<ResourceBookingRef>("resourceBooking"_L1),
        .resourceLink = object.optional<QString>("resourceLink"_L1),
        .reminders = object.optional<QList<qint64>>("reminders"_L1),
        .bookingId = object.optional<QString>("bookingId"_L1),
    };
}

std::optional<EventRef> CalendarEvent::ref() const
{
    if (!eventId)
        return std::nullopt;
    return EventRef { calendarId, *eventId };
}

QString CalendarEvent::key() const
{
    // Calendar "work" with event "7" gives "e:work:7". The calendar is included, so equal event
    // ids in two calendars stay apart.
    const QString event = eventId ? *eventId : id.toString(QUuid::WithoutBraces).toUpper();
    return u"e:"_s + calendarId + u':' + event;
}
