// TolvaNotify: notification categories, permission, and the server call of each answer.
#include "shared/TolvaNotify.h"

#include "shared/PathSegment.h"

using namespace Qt::StringLiterals;

namespace TolvaNotify {

namespace {

    NotificationAction action(const QString& identifier, const QString& title, bool destructive = false)
    {
        // The last two flags are the same for every action made here; the title, the identifier
        // and whether it is destructive are all that vary.
        return NotificationAction { identifier, title, destructive, true, false };
    }

    // An id that can name a resource in a path: not empty, not "." or "..".
    bool present(const std::optional<QString>& id)
    {
        // pathSegment gives none for an id it can't turn into a segment, so once this returns true
        // the callers may dereference both the id and its pathSegment without checking again.
        return id && !id->isEmpty() && pathSegment(*id);
    }

    // A value of another type counts as missing. Without the type check, QVariant would turn a
    // number into its text and it would pass for an id.
    std::optional<QString> text(const QVariantMap& userInfo, const QString& key)
    {
        const QVariant value = userInfo.value(key);
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    }

    // Maps the action identifiers of rsvpCategory to the server's words: "maybe" becomes
    // "tentative". Any other answer gives none, and answerCall then makes no call.
    std::optional<QString> rsvpResponse(const QString& answer)
    {
        if (answer == u"yes"_s)
            return u"accepted"_s;
        if (answer == u"maybe"_s)
            return u"tentative"_s;
        if (answer == u"no"_s)
            return u"declined"_s;
        return std::nullopt;
    }

} // namespace

// These three kinds are the ones answerCall handles, so a kind added here also needs a branch
// there. Reminders never come through here, as no kind maps to reminderCategory.
std::optional<QString> category(const QString& kind)
{
    if (kind == u"booking.requested"_s)
        return approveCategory;
    if (kind == u"booking.pending"_s)
        return confirmCategory;
    if (kind == u"event.invited"_s)
        return rsvpCategory;
    return std::nullopt;
}

// The action identifiers are what answerCall compares answers with. One renamed only here would
// still show its button, but the answer would yield no call.
QList<NotificationCategory> categories()
{
    return {
        { approveCategory, { action(u"approve"_s, u"Approve"_s), action(u"decline"_s, u"Decline"_s, true) } },
        { confirmCategory, { action(u"confirm"_s, u"Confirm"_s), action(u"decline"_s, u"Decline"_s, true) } },
        { rsvpCategory, { action(u"yes"_s, u"Yes"_s), action(u"maybe"_s, u"Maybe"_s), action(u"no"_s, u"No"_s) } },
        { reminderCategory, {} },
    };
}

void registerCategories(NotificationCenter& center)
{
    center.setCategories(categories());
}

QCoro::Task<bool> authorize(NotificationCenter& center)
{
    QCoro::Task<bool> asking = center.requestAuthorization();
    co_return co_await std::move(asking);
}

std::optional<ServerCall> answerCall(const QString& kind, const QString& answer,
    const std::optional<QString>& resourceId, const std::optional<QString>& bookingId,
    const std::optional<QString>& calendarId, const std::optional<QString>& eventId, bool series)
{
    // Kind and answer are tested together because "decline" belongs to two categories: here it
    // deletes the resource's booking, while for "booking.pending" it posts a cancel.
    if (kind == u"booking.requested"_s && (answer == u"approve"_s || answer == u"decline"_s)) {
        if (!present(resourceId) || !present(bookingId))
            return std::nullopt;
        // Resource "r1" and booking "b2" give "resources/r1/bookings/b2", the path both answers
        // share.
        const QString path = u"resources/"_s + *pathSegment(*resourceId) + u"/bookings/"_s + *pathSegment(*bookingId);
        if (answer == u"approve"_s)
            return ServerCall { u"PATCH"_s, path, QJsonObject { { u"state"_s, u"confirmed"_s } } };
        return ServerCall { u"DELETE"_s, path, {} };
    }
    if (kind == u"booking.pending"_s && (answer == u"confirm"_s || answer == u"decline"_s)) {
        if (!present(bookingId))
            return std::nullopt;
        const QString verb = answer == u"confirm"_s ? u"confirm"_s : u"cancel"_s;
        return ServerCall { u"POST"_s, u"bookings/"_s + *pathSegment(*bookingId) + u'/' + verb, {} };
    }
    if (kind == u"event.invited"_s) {
        const std::optional<QString> response = rsvpResponse(answer);
        if (!response)
            return std::nullopt;
        // These ids travel in the JSON body, so they are sent unencoded, yet they must pass the
        // same check as ids in a path.
        if (!present(calendarId) || !present(eventId))
            return std::nullopt;
        QJsonObject body {
            { u"calendarId"_s, *calendarId },
            { u"eventId"_s, *eventId },
            { u"props"_s, QJsonObject { { u"response"_s, *response } } },
            { u"notify"_s, true },
        };
        // For a single event the scope key is left out altogether.
        if (series)
            body.insert(u"scope"_s, u"all"_s);
        return ServerCall { u"PATCH"_s, u"calendar-events"_s, body };
    }
    // Pairs that don't belong together end here too, such as "booking.requested" answered with
    // "confirm".
    return std::nullopt;
}

std::optional<ServerCall> answerCall(const QString& action, const QVariantMap& userInfo)
{
    const std::optional<QString> kind = text(userInfo, u"kind"_s);
    if (!kind)
        return std::nullopt;
    // userInfo writes this key only for recurring events. When it is absent the variant is
    // invalid, its type isn't Bool, and the answer applies to the single event.
    const QVariant series = userInfo.value(u"series"_s);
    return answerCall(*kind, action, text(userInfo, u"resourceId"_s), text(userInfo, u"bookingId"_s),
        text(userInfo, u"calendarId"_s), text(userInfo, u"eventId"_s),
        series.typeId() == QMetaType::Bool && series.toBool());
}

} // namespace TolvaNotify
