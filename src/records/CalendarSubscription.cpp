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
    // is not guessed at, but shown in its escaped form.
    const QUrl address(url, QUrl::StrictMode);
    // The host in its ASCII form, as the questions before a join show it: a
    // look-alike letter from another script shows as "xn--…", never as the
    // name it imitates.
    if (address.isValid() && !address.host().isEmpty())
        return address.host(QUrl::EncodeUnicode);
    return shownAddress(url);
}

QString CalendarSubscription::shownAddress() const
{
    return shownAddress(url);
}

QString CalendarSubscription::shownAddress(const QString& address)
{
    // Where it reads as an address with a host, its fully encoded form: the
    // host as QUrl's ASCII ("xn--…", as the join questions show hosts), the
    // rest percent-encoded.
    const QUrl read(address, QUrl::TolerantMode);
    const QString encoded = read.isValid() && !read.host().isEmpty() ? read.toString(QUrl::FullyEncoded) : address;
    // Whatever is left outside printable ASCII (all of it when the address
    // doesn't read): its UTF-8 bytes as "%XX", so a control, a direction
    // mark or a line break shows as its code, never as what it does.
    QString shown;
    shown.reserve(encoded.size());
    for (const char byte : encoded.toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        if (code > 0x20 && code < 0x7F)
            shown += QLatin1Char(byte);
        else
            shown += u'%' + QString::number(code, 16).toUpper().rightJustified(2, u'0');
    }
    return shown;
}

size_t qHash(const CalendarSubscription& subscription, size_t seed) noexcept
{
    return records::hashFields(
        seed, subscription.id, subscription.url, subscription.calendarId, subscription.name, subscription.error);
}
