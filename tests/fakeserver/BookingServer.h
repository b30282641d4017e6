#pragma once

#include "fakeserver/FakeServer.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class WorkspaceServer;

/// The bookings manager's endpoints of a FakeServer, with state: page
/// bookings with their history (searched, read, confirmed, cancelled,
/// rescheduled, noted and deleted), the search and detail of the workspace
/// server's resource bookings with the clashes worked out from their times,
/// and the lookup by reference of both kinds. Writes change what is listed
/// next.
class BookingServer : public QObject {
    Q_OBJECT

public:
    BookingServer(FakeServer& server, WorkspaceServer* workspaces, QObject* parent = nullptr);

    /// A page booking as the server lists it; "id" is made when missing and
    /// its history starts with "created".
    QJsonObject addBooking(QJsonObject booking);
    /// The page booking with the id as it is now, or an empty object.
    QJsonObject booking(const QString& id) const;
    QList<QJsonObject> bookings() const { return m_bookings; }
    /// Takes the page booking away, if it is there.
    void removeBooking(const QString& id);
    /// The bookings made through POST "bookings", oldest first, with their
    /// attendees; they are not listed.
    QList<QJsonObject> made;
    /// The reference as the server keys it: upper case, letters and digits.
    static QString referenceKey(const QString& reference);

private:
    using Request = FakeServer::Request;
    using Reply = FakeServer::Reply;

    Reply search(const Request& request) const;
    Reply book(const Request& request);
    Reply detail(const Request& request) const;
    Reply setNotes(const Request& request);
    Reply confirm(const Request& request);
    Reply cancel(const Request& request);
    Reply reschedule(const Request& request);
    Reply remove(const Request& request);
    Reply searchResources(const Request& request) const;
    Reply resourceDetail(const Request& request) const;
    Reply byReference(const Request& request) const;

    /// Index of the page booking, or -1.
    qsizetype indexOf(const QString& id) const;
    /// A resource booking as listed: its clashes worked out, its history left out.
    QJsonObject listed(const QJsonObject& booking) const;
    void note(qsizetype index, const QString& action, const QString& detail = {});

    FakeServer& m_server;
    WorkspaceServer* m_workspaces;
    QList<QJsonObject> m_bookings;
    int m_made = 0;
};
