// TolvaNotify: strict decoding of notification items and reminder events, with the answers' date rule.
#include "shared/TolvaNotify.h"

#include "base/IsoDate.h"

using namespace Qt::StringLiterals;

namespace TolvaNotify {

namespace {

    // A fraction written without a zone: "2024-05-03T09:30:00.5".
    bool fractionWithoutZone(QStringView text)
    {
        // Everything after the first dot must be digits. "09:30:00.5Z" fails on its "Z",
        // "09:30:00." on its empty tail, and a text without a dot is refused at once.
        const qsizetype dot = text.indexOf(u'.');
        if (dot < 0)
            return false;
        const QStringView tail = text.sliced(dot + 1);
        return !tail.isEmpty() && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isDigit(); });
    }

} // namespace

std::optional<QDateTime> readDate(QStringView text)
{
    // The text is tried as it stands first, so a zone it carries is kept. Only a fraction without
    // a zone gets a second try as UTC: "2024-05-03T09:30:00.5" is read as
    // "2024-05-03T09:30:00.5Z".
    if (std::optional<QDateTime> instant = parseIsoInstant(text))
        return instant;
    if (fractionWithoutZone(text))
        return parseIsoInstant(QString(text.toString() + u'Z'));
    return std::nullopt;
}

Date Date::decode(const json::Value& value)
{
    const QString text = value.toString();
    if (std::optional<QDateTime> instant = readDate(text))
        return { *instant };
    // No return follows, so this call must leave the function by throwing.
    value.fail(json::DecodeError::Kind::DataCorrupted, u"Not an ISO date: "_s + text);
}

Item Item::decode(const json::Value& value)
{
    const json::Object object(value);
    // Unwraps Date to the plain instant the fields hold. An absent key gives none, but a text that
    // isn't a date still fails in Date::decode.
    const auto date = [&](QLatin1StringView key) -> std::optional<QDateTime> {
        if (std::optional<Date> read = object.optional<Date>(key))
            return read->value;
        return std::nullopt;
    };
    // Braced initialisers are evaluated in the order written, so when several keys are wrong, the
    // first in this order is the one reported. The creation time is required because show compares
    // and sorts by it.
    return {
        .id = object.required<QString>("id"_L1),
        .kind = object.required<QString>("kind"_L1),
        .title = object.required<QString>("title"_L1),
        .body = object.optional<QString>("body"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
        .bookingId = object.optional<QString>("bookingId"_L1),
        .pollId = object.optional<QString>("pollId"_L1),
        .calendarId = object.optional<QString>("calendarId"_L1),
        .eventId = object.optional<QString>("eventId"_L1),
        .recurringEventId = object.optional<QString>("recurringEventId"_L1),
        .start = date("start"_L1),
        .createdAt = object.required<Date>("createdAt"_L1).value,
        .readAt = date("readAt"_L1),
        .actedAt = date("actedAt"_L1),
    };
}

ItemList ItemList::decode(const json::Value& value)
{
    const json::Object object(value);
    return { .notifications = object.required<QList<Item>>("notifications"_L1) };
}

ReminderEvent ReminderEvent::decode(const json::Value& value)
{
    const json::Object object(value);
    ReminderEvent event;
    event.calendarId = object.required<QString>("calendarId"_L1);
    event.eventId = object.optional<QString>("eventId"_L1);
    event.title = object.required<QString>("title"_L1);
    event.start = object.required<Date>("start"_L1).value;
    event.end = object.required<Date>("end"_L1).value;
    // The field's default of false doesn't stand in for a missing key: it is required here.
    event.allDay = object.required<bool>("allDay"_L1);
    // An absent list stays none, distinct from an empty one.
    event.reminders = object.optional<QList<qint64>>("reminders"_L1);
    event.response = object.optional<QString>("response"_L1);
    return event;
}

} // namespace TolvaNotify
