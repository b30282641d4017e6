// NotificationServer: the in-app notification endpoints of the test server.

#include "fakeserver/NotificationServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The decoding helper below cuts this prefix off before splitting, so its trailing slash keeps the
// first segment from starting with one.
const QString kNotificationAdmin = u"/api/v1/admin/"_s;

// Splits first and decodes each segment afterwards, so an encoded slash stays inside its id:
// "notifications/a%2Fb/read" gives "notifications", "a/b", "read". A path outside the admin root
// gives an empty list.
QStringList notificationSegments(const FakeServer::Request& request)
{
    QStringList result;
    const QString rest
        = request.rawPath.startsWith(kNotificationAdmin) ? request.rawPath.mid(kNotificationAdmin.size()) : QString();
    for (const QString& segment : rest.split(u'/', Qt::SkipEmptyParts))
        result.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return result;
}

QJsonObject notificationBody(const FakeServer::Request& request)
{
    // An empty, malformed or non-object body becomes an empty object, so callers read absent keys
    // as defaults instead of handling a parse error.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

QString notificationNow()
{
    return FakeServer::now().toString(Qt::ISODateWithMs);
}

} // namespace

NotificationServer::NotificationServer(FakeServer& server, QObject* parent)
    : QObject(parent)
    , m_server(server)
{
    // Each handler gets the server as an argument, which keeps the lambdas below free of captures
    // and lets two routes share mark() with a different flag.
    const auto route = [this](const QString& method, const QString& path, auto handler) {
        m_server.onAdmin(method, path, [this, handler](const Request& request) { return handler(this, request); });
    };
    route(u"GET"_s, u"notifications"_s, [](NotificationServer* self, const Request& r) { return self->list(r); });
    route(u"POST"_s, u"notifications/{id}/read"_s,
        [](NotificationServer* self, const Request& r) { return self->mark(r, true); });
    route(u"POST"_s, u"notifications/{id}/unread"_s,
        [](NotificationServer* self, const Request& r) { return self->mark(r, false); });
    route(u"POST"_s, u"notifications/read"_s,
        [](NotificationServer* self, const Request& r) { return self->markAll(r); });
    route(u"DELETE"_s, u"notifications/{id}"_s,
        [](NotificationServer* self, const Request& r) { return self->remove(r); });
    // The signal also brings in writes to paths that have no route here, which is how an answer
    // given elsewhere reaches its notification. The slot only updates marks and sends no reply.
    connect(&m_server, &FakeServer::received, this, &NotificationServer::noticeAnswer);
}

void NotificationServer::add(const QJsonObject& notification)
{
    m_notifications.append(notification);
}

void NotificationServer::setNotifications(const QList<QJsonObject>& notifications)
{
    m_notifications = notifications;
}

QJsonObject NotificationServer::notification(const QString& id) const
{
    for (const QJsonObject& n : m_notifications)
        if (n.value(u"id"_s).toString() == id)
            return n;
    return {};
}

NotificationServer::Reply NotificationServer::list(const Request& request) const
{
    const bool unreadOnly = request.query().value(u"unread"_s) == u"1"_s;
    QJsonArray listed;
    qint64 unread = 0;
    for (const QJsonObject& n : m_notifications) {
        // A missing "readAt" and an explicit null both count as unread.
        const bool isUnread = !n.contains(u"readAt"_s) || n.value(u"readAt"_s).isNull();
        // Counted before the filter is applied, so the total covers the whole list.
        unread += isUnread ? 1 : 0;
        if (!unreadOnly || isUnread)
            listed.append(n);
    }
    // A set count replaces only the reported number: with three unread entries and a count of 120,
    // the answer says 120 and still lists three. "refreshed" depends on the query key being there,
    // whatever its value.
    const QJsonObject answer { { u"notifications"_s, listed }, { u"unread"_s, m_unreadCount.value_or(unread) },
        { u"refreshed"_s, request.query().contains(u"refresh"_s) } };
    return Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

NotificationServer::Reply NotificationServer::mark(const Request& request, bool read)
{
    const QString id = notificationSegments(request).value(1);
    for (QJsonObject& n : m_notifications) {
        if (n.value(u"id"_s).toString() != id)
            continue;
        // Marking a read entry again moves its time forward. Unread removes the key instead of
        // storing null.
        if (read)
            n.insert(u"readAt"_s, notificationNow());
        else
            n.remove(u"readAt"_s);
        return Reply::json("{}");
    }
    return Reply::error(404, u"No such notification."_s);
}

NotificationServer::Reply NotificationServer::markAll(const Request& request)
{
    const QJsonObject body = notificationBody(request);
    // The presence of "ids" decides, not its content: no key means the whole list, while an empty
    // array marks nothing.
    const bool some = body.contains(u"ids"_s);
    const QJsonArray ids = body.value(u"ids"_s).toArray();
    for (QJsonObject& n : m_notifications)
        if ((!some || ids.contains(n.value(u"id"_s))) && !n.contains(u"readAt"_s))
            n.insert(u"readAt"_s, notificationNow());
    return Reply::json("{}");
}

NotificationServer::Reply NotificationServer::remove(const Request& request)
{
    const QString id = notificationSegments(request).value(1);
    // An unknown id removes nothing and gets the same answer, unlike mark(), which replies 404.
    m_notifications.removeIf([&](const QJsonObject& n) { return n.value(u"id"_s).toString() == id; });
    return Reply::json("{}");
}

void NotificationServer::act(
    const QString& kind, const std::function<bool(const QJsonObject&)>& matches, const QString& outcome)
{
    for (QJsonObject& n : m_notifications) {
        // "actedAt" closes a notification, so the first answer stands: a pending booking confirmed
        // and later cancelled keeps "confirmed".
        if (n.value(u"kind"_s).toString() != kind || n.contains(u"actedAt"_s) || !matches(n))
            continue;
        const QString now = notificationNow();
        n.insert(u"actedAt"_s, now);
        n.insert(u"outcome"_s, outcome);
        // One that was read before the answer keeps its earlier read time.
        if (!n.contains(u"readAt"_s))
            n.insert(u"readAt"_s, now);
    }
}

void NotificationServer::noticeAnswer(const Request& request)
{
    const QStringList path = notificationSegments(request);
    const auto text = [](const QJsonObject& n, const QString& key) { return n.value(key).toString(); };
    // PATCH or DELETE resources/<resource>/bookings/<booking>
    if (path.size() == 4 && path.at(0) == u"resources"_s && path.at(2) == u"bookings"_s) {
        // A DELETE declines whatever its body says. Otherwise only the state "confirmed" gives an
        // outcome, so a PATCH that moves a booking leaves its request open.
        const QString outcome = request.method == u"DELETE"_s                          ? u"declined"_s
            : notificationBody(request).value(u"state"_s).toString() == u"confirmed"_s ? u"approved"_s
                                                                                       : QString();
        // The outcome comes from the body alone for other methods, so this check keeps a POST or
        // GET with a "confirmed" body from approving anything.
        if (outcome.isEmpty() || (request.method != u"DELETE"_s && request.method != u"PATCH"_s))
            return;
        act(
            u"booking.requested"_s,
            [&](const QJsonObject& n) {
                return text(n, u"resourceId"_s) == path.at(1) && text(n, u"bookingId"_s) == path.at(3);
            },
            outcome);
        return;
    }
    // POST bookings/<booking>/confirm or /cancel
    if (request.method == u"POST"_s && path.size() == 3 && path.at(0) == u"bookings"_s
        && (path.at(2) == u"confirm"_s || path.at(2) == u"cancel"_s)) {
        act(
            u"booking.pending"_s, [&](const QJsonObject& n) { return text(n, u"bookingId"_s) == path.at(1); },
            path.at(2) == u"confirm"_s ? u"confirmed"_s : u"declined"_s);
        return;
    }
    // PATCH calendar-events with a response
    if (request.method == u"PATCH"_s && path == QStringList { u"calendar-events"_s }) {
        // The ids come from the body here, as the path is the single segment "calendar-events".
        const QJsonObject body = notificationBody(request);
        const QString response = body.value(u"props"_s).toObject().value(u"response"_s).toString();
        // An edit without a response is no answer to an invitation. A given response is stored as
        // the outcome word for word.
        if (response.isEmpty())
            return;
        act(
            u"event.invited"_s,
            [&](const QJsonObject& n) {
                return text(n, u"calendarId"_s) == body.value(u"calendarId"_s).toString()
                    && text(n, u"eventId"_s) == body.value(u"eventId"_s).toString();
            },
            response);
    }
}
