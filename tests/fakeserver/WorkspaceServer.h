#pragma once

#include "fakeserver/FakeServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

/// The workspace endpoints of a FakeServer, with state: workspaces with their
/// resources, each resource's open windows and bookings, and the members and
/// invites of workspaces and resources. Writes change what is listed next.
///
/// A workspace or resource can be listed without a role for the user while
/// the user does not own it (`setOwned(id, false)`): the client then offers
/// its editing items, and this server refuses the write with 403, as a real
/// one would.
class WorkspaceServer : public QObject {
    Q_OBJECT

public:
    explicit WorkspaceServer(FakeServer& server, QObject* parent = nullptr);

    /// Adds a workspace as the server lists it; its "resources" may be
    /// missing (none). Resources get their "workspaceId".
    void addWorkspace(QJsonObject workspace);
    /// Whether the user may write to a workspace or resource (all are owned at first).
    void setOwned(const QString& id, bool owned);
    /// Lists the workspaces only to requests signed in with `key`: another
    /// account of the server has none. Every account sees them at first.
    void listOnlyTo(const QString& key) { m_listedTo = key; }
    /// An open window of a resource; bookable unless a confirmed booking covers it.
    void addWindow(const QString& resourceId, const QDateTime& start, const QDateTime& end);
    /// A booking of a resource; "id", "resourceId" and "workspaceId" are filled in when missing.
    QJsonObject addBooking(const QString& resourceId, QJsonObject booking);
    /// Forgets a booking of a resource that `addBooking` made.
    void removeBooking(const QString& resourceId, const QString& id);
    void addMember(QJsonObject member);
    void addInvite(QJsonObject invite);
    /// Another client's change of a resource's fields, straight to the server.
    void changeResource(const QString& id, const QJsonObject& fields);

    /// The workspaces as listed now, resources inline.
    QList<QJsonObject> workspaces() const { return m_workspaces; }
    /// The resource with the id as listed now, or an empty object.
    QJsonObject resource(const QString& id) const;
    QList<QJsonObject> bookings(const QString& resourceId) const { return m_bookings.value(resourceId); }
    /// Every resource's bookings, in resource order.
    QList<QJsonObject> allBookings() const;
    /// The booking with the id among the resource's bookings, or an empty object.
    /// Its "history" lists what was done to it (each change adds a line).
    QJsonObject booking(const QString& resourceId, const QString& id) const;
    QList<QJsonObject> members() const { return m_members; }
    QList<QJsonObject> invites() const { return m_invites; }

private:
    using Request = FakeServer::Request;
    using Reply = FakeServer::Reply;

    Reply createWorkspace(const Request& request);
    Reply patchWorkspace(const Request& request);
    Reply deleteWorkspace(const Request& request);
    Reply createResource(const Request& request);
    Reply patchResource(const Request& request);
    Reply deleteResource(const Request& request);
    Reply setShareCode(const Request& request);
    Reply removeShareCode(const Request& request);
    Reply availability(const Request& request) const;
    Reply listBookings(const Request& request) const;
    Reply book(const Request& request);
    Reply patchBooking(const Request& request);
    Reply deleteBooking(const Request& request);
    Reply listMembers(const Request& request) const;
    Reply listInvites(const Request& request) const;
    Reply invite(const Request& request);
    Reply addMemberByLogin(const Request& request);
    Reply join(const Request& request);
    Reply cancelInvite(const Request& request);
    Reply patchMember(const Request& request);
    Reply removeMember(const Request& request);

    /// Index of the workspace, or -1.
    qsizetype workspaceAt(const QString& id) const;
    /// Indexes of the workspace holding the resource and of the resource, or -1s.
    std::pair<qsizetype, qsizetype> resourceAt(const QString& id) const;
    void storeResource(const QJsonObject& resource);
    bool owned(const QString& id) const { return !m_notOwned.contains(id); }
    QString newId(const QString& prefix);

    FakeServer& m_server;
    QList<QJsonObject> m_workspaces;
    QString m_listedTo;
    QSet<QString> m_notOwned;
    QMap<QString, QList<QPair<QDateTime, QDateTime>>> m_windows;
    QMap<QString, QList<QJsonObject>> m_bookings;
    QList<QJsonObject> m_members;
    QList<QJsonObject> m_invites;
    /// Workspaces the account joined by an invite.
    QSet<QString> m_joined;
    int m_made = 0;
};
