// AdminAPI: the in-app notification list, its marks, deletion and answers.
#include "net/AdminAPI.h"

#include "base/IsoDate.h"
#include "shared/TolvaNotify.h"

using namespace Qt::StringLiterals;

// Fetches the in-app notification list and sends the user's marks, deletions and answers back to
// the server. The list can be narrowed by count, by time and to unread entries. Answering runs
// through one helper that turns a notification and an answer into a server call, or into nothing
// when there is none; the check for whether an answer is possible and the sending of it share that
// helper, so they can't disagree.
AdminAPI::NotificationList AdminAPI::NotificationList::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .notifications = object.required<QList<AppNotification>>("notifications"_L1),
        .unread = object.required<qint64>("unread"_L1),
        .refreshed = object.optional<bool>("refreshed"_L1),
        .refreshedAt = object.optional<QDateTime>("refreshedAt"_L1),
    };
}

QCoro::Task<AdminAPI::NotificationList> AdminAPI::notifications(
    std::optional<int> limit, std::optional<QDateTime> before, bool unreadOnly, bool refresh) const
{
    Query query;
    // Each parameter is added only when asked for, so a plain call sends an empty query.
    if (refresh)
        query.insert(u"refresh"_s, u"1"_s);
    if (limit)
        query.insert(u"limit"_s, QString::number(*limit));
    if (before)
        query.insert(u"before"_s, isoText(*before));
    if (unreadOnly)
        query.insert(u"unread"_s, u"1"_s);
    const AdminAPI self = *this;
    QCoro::Task<NotificationList> reading = self.get<NotificationList>(u"notifications"_s, query);
    co_return co_await std::move(reading);
}

QCoro::Task<void> AdminAPI::markNotificationRead(QString id) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"notifications/"_s + segment(id) + u"/read"_s);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::markNotificationUnread(QString id) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"notifications/"_s + segment(id) + u"/unread"_s);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::markNotificationsRead(std::optional<QStringList> ids) const
{
    const AdminAPI self = *this;
    QJsonObject body;
    // Leaving out the ids and passing an empty list differ on the wire: the first sends an empty
    // object, the second an empty "ids" array.
    if (ids)
        body.insert(u"ids"_s, QJsonArray::fromStringList(*ids));
    QCoro::Task<void> sending = self.send(u"POST"_s, u"notifications/read"_s, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::deleteNotification(QString id) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"DELETE"_s, u"notifications/"_s + segment(id));
    co_await std::move(sending);
}

namespace {

// The recurring event's id itself is not passed on, only whether there is one.
std::optional<TolvaNotify::ServerCall> notificationAnswerCall(
    const AppNotification& notification, NotificationAnswer answer)
{
    return TolvaNotify::answerCall(notification.kind, notificationAnswer::rawValue(answer), notification.resourceId,
        notification.bookingId, notification.calendarId, notification.eventId,
        notification.recurringEventId.has_value());
}

} // namespace

bool AdminAPI::answerable(const AppNotification& notification, NotificationAnswer answer)
{
    return notificationAnswerCall(notification, answer).has_value();
}

// False means that no call exists and nothing was sent. A call that was sent and failed throws
// instead, so callers have to handle both.
QCoro::Task<bool> AdminAPI::answer(AppNotification notification, NotificationAnswer answer) const
{
    const std::optional<TolvaNotify::ServerCall> call = notificationAnswerCall(notification, answer);
    if (!call)
        co_return false;
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(call->method, call->path, call->body);
    co_await std::move(sending);
    co_return true;
}
