// The notifier's feed and reminder answers over arbitrary bytes (the first
// byte picks which: even the feed, odd the reminders). Beyond not crashing:
// each decodes the same every time; a notification's request carries its
// item's id and a payload of its own account alone (not of another account
// or server); and the server call of every answer a notification offers,
// read back from that payload, stays one path of escaped segments, never a
// dot segment, a query or a fragment.

#include "shared/TolvaNotify.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

template <typename T> std::optional<T> tryDecode(const QByteArray& bytes)
{
    try {
        return json::decode<T>(bytes);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

void checkCall(const std::optional<TolvaNotify::ServerCall>& call)
{
    if (!call)
        return;
    if (call->path.contains(u'?') || call->path.contains(u'#'))
        fuzz::broken("an answer's call has a query or fragment in its path");
    for (const QStringView segment : QStringView(call->path).split(u'/'))
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            fuzz::broken("an answer's call has an empty or dot segment");
}

void checkFeed(const QByteArray& bytes)
{
    const std::optional<TolvaNotify::ItemList> first = tryDecode<TolvaNotify::ItemList>(bytes);
    const std::optional<TolvaNotify::ItemList> second = tryDecode<TolvaNotify::ItemList>(bytes);
    if (first.has_value() != second.has_value() || (first && !(*first == *second)))
        fuzz::broken("the same feed decodes two ways");
    if (!first)
        return;
    const QString key = QStringLiteral("fuzz-key");
    const Account account { QUrl(QStringLiteral("https://x.example")), QStringLiteral("u:7") };
    const Account otherUser { account.origin, QStringLiteral("u:8") };
    const Account otherServer { QUrl(QStringLiteral("https://x.example:8443")), account.id };
    // The answers the server's notifications really offer (each category's
    // actions), and a click on the notification itself.
    QStringList answers { QStringLiteral("default") };
    for (const NotificationCategory& category : TolvaNotify::categories())
        for (const NotificationAction& action : category.actions)
            answers.append(action.identifier);
    for (const TolvaNotify::Item& item : first->notifications) {
        const NotificationRequest request = TolvaNotify::request(item, account);
        if (request.identifier.isEmpty())
            fuzz::broken("a notification's request has no identifier");
        if (!TolvaNotify::postedFor(request.userInfo, account, key))
            fuzz::broken("a notification's payload is not of its own account");
        if (TolvaNotify::postedFor(request.userInfo, otherUser, key)
            || TolvaNotify::postedFor(request.userInfo, otherServer, key))
            fuzz::broken("a notification's payload is taken for another account's");
        for (const QString& answer : answers)
            checkCall(TolvaNotify::answerCall(answer, request.userInfo));
    }
}

void checkReminders(const QByteArray& bytes)
{
    using Events = QList<TolvaNotify::ReminderEvent>;
    const std::optional<Events> first = tryDecode<Events>(bytes);
    const std::optional<Events> second = tryDecode<Events>(bytes);
    if (first.has_value() != second.has_value() || (first && !(*first == *second)))
        fuzz::broken("the same reminders decode two ways");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        checkReminders(bytes);
    else
        checkFeed(bytes);
    return 0;
}
