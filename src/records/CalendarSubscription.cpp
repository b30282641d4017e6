#include "records/CalendarSubscription.h"

#include "records/Hashing.h"

#include <QUrl>

using namespace Qt::StringLiterals;

CalendarSubscription CalendarSubscription::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .url = object.required<QString>("url"_L1),
        .calendarId = object.required<QString>("calendarId"_L1),
        .name = object.optional<QString>("name"_L1),
        .error = object.optional<QString>("error"_L1),
    };
}

QString CalendarSubscription::title() const
{
    if (name)
        return *name;
    // Strict: an address with a space or another character a URL can't hold
    // is shown whole rather than guessed at.
    const QUrl address(url, QUrl::StrictMode);
    // The host in its ASCII form, as the questions before a join show it: a
    // look-alike letter from another script shows as "xn--…", never as the
    // name it imitates.
    if (address.isValid() && !address.host().isEmpty())
        return address.host(QUrl::EncodeUnicode);
    return url;
}

size_t qHash(const CalendarSubscription& subscription, size_t seed) noexcept
{
    return records::hashFields(
        seed, subscription.id, subscription.url, subscription.calendarId, subscription.name, subscription.error);
}
