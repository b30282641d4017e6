/*
 * Builds the full detail of one event from JSON, with separate decoders for its reminders, guests
 * and organizer. Only a single reminder can be written back as JSON here. Reminders and guests
 * also get hashes that cover the same members as their equality.
 */
#include "records/EventDetail.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

EventDetail::Reminder EventDetail::Reminder::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .method = object.required<QString>("method"_L1),
        .minutes = object.required<qint64>("minutes"_L1),
    };
}

// Writes the two keys that the decoder requires, so a reminder can be read back: "popup" with 10
// minutes gives {"method": "popup", "minutes": 10}.
QJsonObject EventDetail::Reminder::toJson() const
{
    return { { u"method"_s, method }, { u"minutes"_s, minutes } };
}

EventDetail::Reminders EventDetail::Reminders::decode(const json::Value& value)
{
    const json::Object object(value);
    // The overrides are a required key even when useDefault is true, and are kept as read.
    // Choosing between them and the event's defaultReminders is left to the code that uses the
    // detail.
    return {
        .useDefault = object.required<bool>("useDefault"_L1),
        .overrides = object.required<QList<Reminder>>("overrides"_L1),
    };
}

EventDetail::Attendee EventDetail::Attendee::decode(const json::Value& value)
{
    const json::Object object(value);
    // An absent flag stays absent instead of becoming false. The two differ in equality, so a
    // guest without "organizer" is not equal to one with "organizer" set to false.
    return {
        .email = object.required<QString>("email"_L1),
        .name = object.optional<QString>("name"_L1),
        .response = object.optional<QString>("response"_L1),
        .isSelf = object.optional<bool>("self"_L1),
        .organizer = object.optional<bool>("organizer"_L1),
        .optional = object.optional<bool>("optional"_L1),
    };
}

EventDetail::Organizer EventDetail::Organizer::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .email = object.optional<QString>("email"_L1),
        .name = object.optional<QString>("name"_L1),
        .isSelf = object.optional<bool>("self"_L1),
    };
}

EventDetail EventDetail::decode(const json::Value& value)
{
    const json::Object object(value);
    // Designated initializers must follow the order in which the header declares the members, so a
    // new member takes the same place in both. The keys are also read in this order. The fields
    // aren't checked against each other: allDay may be true while startDate and endDate are
    // absent.
    return {
        .calendarId = object.required<QString>("calendarId"_L1),
        .eventId = object.required<QString>("eventId"_L1),
        .title = object.required<QString>("title"_L1),
        .description = object.required<QString>("description"_L1),
        .location = object.required<QString>("location"_L1),
        .colorId = object.optional<QString>("colorId"_L1),
        .free = object.required<bool>("free"_L1),
        .visibility = object.required<QString>("visibility"_L1),
        .allDay = object.required<bool>("allDay"_L1),
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .startDate = object.optional<QString>("startDate"_L1),
        .endDate = object.optional<QString>("endDate"_L1),
        .timeZone = object.optional<QString>("timeZone"_L1),
        .recurrence = object.optional<QStringList>("recurrence"_L1),
        .recurringEventId = object.optional<QString>("recurringEventId"_L1),
        .reminders = object.required<Reminders>("reminders"_L1),
        .defaultReminders = object.required<QList<Reminder>>("defaultReminders"_L1),
        .attendees = object.required<QList<Attendee>>("attendees"_L1),
        .organizer = object.optional<Organizer>("organizer"_L1),
        .meet = object.optional<QString>("meet"_L1),
        .zoom = object.optional<QString>("zoom"_L1),
        .labelColor = object.optional<QString>("labelColor"_L1),
        .link = object.optional<QString>("link"_L1),
        .canEdit = object.required<bool>("canEdit"_L1),
    };
}

// Equal reminders must hash alike, so a member may be hashed only if equality compares it as well.
size_t qHash(const EventDetail::Reminder& reminder, size_t seed) noexcept
{
    return records::hashFields(seed, reminder.method, reminder.minutes);
}

size_t qHash(const EventDetail::Attendee& attendee, size_t seed) noexcept
{
    // The order matters, since each step mixes the next member into the running seed: swapping two
    // members changes the result.
    return records::hashFields(
        seed, attendee.email, attendee.name, attendee.response, attendee.isSelf, attendee.organizer, attendee.optional);
}
