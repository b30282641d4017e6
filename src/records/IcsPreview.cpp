/*
 * Decodes the server's reading of a calendar file and derives two facts from it: an identity for
 * each event and whether the user is asked to answer. Decoding runs from the outside in, the
 * top-level decode reaching Event and Invite, and these in turn reaching Person and EventRefBody.
 * Nothing is stored between calls, so the derived values follow the fields as they are at that
 * moment.
 */
#include "records/IcsPreview.h"

#include "base/SecondsText.h"
#include "records/Hashing.h"

using namespace Qt::StringLiterals;

IcsPreview::Person IcsPreview::Person::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .email = object.required<QString>("email"_L1),
        .name = object.optional<QString>("name"_L1),
        .partstat = object.optional<QString>("partstat"_L1),
    };
}

IcsPreview::Event IcsPreview::Event::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .uid = object.required<QString>("uid"_L1),
        .title = object.required<QString>("title"_L1),
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
        .allDay = object.required<bool>("allDay"_L1),
        .repeats = object.required<bool>("repeats"_L1),
        .occurrence = object.optional<bool>("occurrence"_L1),
        .location = object.optional<QString>("location"_L1),
        .description = object.optional<QString>("description"_L1),
        .status = object.optional<QString>("status"_L1),
        .organizer = object.optional<Person>("organizer"_L1),
        .attendees = object.required<QList<Person>>("attendees"_L1),
    };
}

QString IcsPreview::Event::id() const
{
    // An absent flag counts as false, so a repeating event listed as a whole keeps its bare `uid`.
    if (!occurrence.value_or(false))
        return uid;
    // Dividing as a double keeps the milliseconds: 90061500 ms becomes 90061.5 s. The epoch count
    // is the same in whatever time zone `start` is expressed, so the zone does not change the
    // identity.
    return uid + u'@' + secondsText(double(start.toMSecsSinceEpoch()) / 1000.0);
}

IcsPreview::EventRefBody IcsPreview::EventRefBody::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .calendarId = object.required<QString>("calendarId"_L1),
        .eventId = object.required<QString>("eventId"_L1),
    };
}

IcsPreview::Invite IcsPreview::Invite::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .found = object.optional<EventRefBody>("found"_L1),
        .me = object.optional<QString>("me"_L1),
        .response = object.optional<QString>("response"_L1),
    };
}

IcsPreview IcsPreview::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .method = object.optional<QString>("method"_L1),
        .name = object.optional<QString>("name"_L1),
        .events = object.required<QList<Event>>("events"_L1),
        .invite = object.optional<Invite>("invite"_L1),
    };
}

bool IcsPreview::asksForAnswer() const
{
    // An absent method compares unequal to the text, so it needs no test of its own. "request" in
    // small letters does not match either.
    return method == u"REQUEST"_s && invite.has_value() && !events.isEmpty();
}

size_t qHash(const IcsPreview::Person& person, size_t seed) noexcept
{
    // Covers the fields that equality compares; hashing one that equality ignores would split
    // equal persons.
    return records::hashFields(seed, person.email, person.name, person.partstat);
}
