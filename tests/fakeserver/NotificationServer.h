#pragma once

#include "fakeserver/FakeServer.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

/// The in-app notification endpoints of a FakeServer, with state: the list
/// (in the order given, newest first by custom), read marks, deletions, and
/// the answers. A write that answers a notification (approving or declining a
/// booking request, confirming or cancelling a pending booking, answering an
/// invitation) marks the notification it answers acted on with its outcome,
/// as the real server does; the write itself is answered by whoever serves
/// its path.
class NotificationServer : public QObject {
    Q_OBJECT

public:
    explicit NotificationServer(FakeServer& server, QObject* parent = nullptr);

    /// Appends a notification as the list shows it ("id", "kind", "title",
    /// "createdAt" at least).
    void add(const QJsonObject& notification);
    /// Replaces the whole list.
    void setNotifications(const QList<QJsonObject>& notifications);
    QList<QJsonObject> notifications() const { return m_notifications; }
    QJsonObject notification(const QString& id) const;
    /// The unread count the list reports: the unread ones, unless set.
    void setUnreadCount(std::optional<qint64> count) { m_unreadCount = count; }

private:
    using Request = FakeServer::Request;
    using Reply = FakeServer::Reply;

    Reply list(const Request& request) const;
    Reply mark(const Request& request, bool read);
    Reply markAll(const Request& request);
    Reply remove(const Request& request);
    /// Marks the notification a write answers, if any.
    void noticeAnswer(const Request& request);
    void act(const QString& kind, const std::function<bool(const QJsonObject&)>& matches, const QString& outcome);

    FakeServer& m_server;
    QList<QJsonObject> m_notifications;
    std::optional<qint64> m_unreadCount;
};
