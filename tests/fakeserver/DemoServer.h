#pragma once

#include "fakeserver/BookingServer.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/ImportServer.h"
#include "fakeserver/NotificationServer.h"
#include "fakeserver/PeopleServer.h"
#include "fakeserver/WorkspaceServer.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

/// A demo account on a FakeServer: one user who can sign in with a password
/// or an admin key, two calendars and a week of events around `today` (single,
/// all-day, overlapping and a repeating one). Admin requests without the key
/// or the session of a sign-in are refused. Event writes change the listed
/// events and are kept in `changes()`; an event's detail is read from the
/// events as they stand (all in "Studio B"); the rest comes from the catalogue.
///
/// Beside them: two availability calendars (divided and whole slots) with
/// three availability structures and their open times in the same weeks, one
/// page offering two lengths, a calendar hidden from the sidebar, and a quick
/// poll. Calendar, page, poll, order and display-preference writes change
/// what the server lists next. Calendar files, invitations and subscriptions
/// go to its `ImportServer`; imported and answered events join the listed ones.
///
/// Two workspaces (`workspaceServer()`): "Harbour Studios", which the user
/// owns, with a room and a booth, and "Makers Guild", where the user is a
/// visitor who sees the laser cutter's bookings but not the printer's. Their
/// resources are open on weekdays, and their bookings calendars hold this
/// week's bookings both ways: read from the title ("Room 4 booking - Ana
/// Lima") and marked by a reference (a held booking among them).
class DemoServer : public QObject {
    Q_OBJECT

public:
    struct Account {
        QString email;
        QString username;
        QString password;
        QString adminKey;
        QString sessionToken;
    };

    /// Serves the demo on `server` (which keeps answering the catalogue for
    /// what the demo leaves alone). `today` is a day in the local time zone.
    explicit DemoServer(FakeServer& server, QDate today = QDate::currentDate(), QObject* parent = nullptr);

    const Account& account() const { return m_account; }
    /// Lets another account in with its admin key `key`: it sees the same
    /// demo (the people listing names its user, `PeopleServer::setMeFor`).
    void allowKey(const QString& key) { m_otherKeys.append(key); }
    /// The events as the server lists them now, in order.
    QList<QJsonObject> events() const;
    /// The listed event with this id, or an empty object.
    QJsonObject event(const QString& eventId) const;
    /// The first listed event with this title, or an empty object.
    QJsonObject eventTitled(const QString& title) const;
    /// The bodies of the accepted event changes, oldest first.
    const QList<QJsonObject>& changes() const { return m_changes; }
    /// Forgets the changes kept so far (a long replay keeps none).
    void clearChanges() { m_changes.clear(); }
    /// The titles shown in the week of `today`.
    QStringList weekTitles() const;
    /// Lists `events` as the account's own from before any client looked (a
    /// large calendar for a replay): the change feed does not tell them.
    void addListedEvents(const QList<QJsonObject>& events) { m_events.append(events); }

    /// Answers the detail of the event with this id as one the user may not
    /// edit ("canEdit" false) while `readOnly`; every other event's says true.
    void setReadOnly(const QString& eventId, bool readOnly)
    {
        if (readOnly)
            m_readOnly.insert(eventId);
        else
            m_readOnly.remove(eventId);
    }

    // ---- Another client's changes, as the change feed ("sync") tells them ----
    /// Lists `event` in place of the listed one with its id (added when new),
    /// as another client's write; the feed tells it from the next cursor on.
    void putEvent(const QJsonObject& event);
    /// Takes the listed event with this id away, as another client's deletion
    /// the feed tells as gone; false when none is listed.
    bool dropEvent(const QString& eventId);
    /// The change feed's cursor now: 1 until another client changes something.
    qint64 feedCursor() const { return 1 + m_feedRead + m_feed.size(); }

    /// The availability structures as the overview lists them now.
    QList<QJsonObject> structures() const { return m_structures; }
    /// The account's calendars as listed now.
    QList<QJsonObject> calendars() const { return m_calendars; }
    /// The polls as listed now.
    QJsonArray polls() const { return m_server.polls(); }
    /// The private links as listed now, the made ones last.
    QList<QJsonObject> privateLinks() const { return m_privateLinks; }
    /// Takes the private links made since the start away again.
    void removeMadePrivateLinks();
    /// Lists these private links from now on.
    void setPrivateLinks(QList<QJsonObject> links) { m_privateLinks = std::move(links); }
    /// The display preferences as last stored.
    QJsonObject prefs() const { return m_prefs; }
    /// The calendar-import and subscription endpoints.
    ImportServer& imports() { return *m_imports; }
    /// The workspace endpoints and their state.
    WorkspaceServer& workspaceServer() { return *m_workspaces; }
    /// The bookings manager's endpoints and the page bookings.
    BookingServer& bookingServer() { return *m_bookings; }
    /// The people and group endpoints and their state.
    PeopleServer& peopleServer() { return *m_people; }
    /// The in-app notifications and their state.
    NotificationServer& notificationServer() { return *m_notifications; }
    /// Lists the demo's notifications afresh, as they were at the start.
    void resetNotifications() { addNotifications(); }

    // ---- Resource bookings behind events and booking from an event ----
    /// Adds, on Wednesday of the week of `today`, "Client visit" (work,
    /// 10:00–11:00) linked to a confirmed Room 4 booking of the same time,
    /// whose booking event stands in the workspace's bookings calendar (held,
    /// so it is drawn whether or not the room's bookings are shown); and on
    /// Thursday "Client chat" (work, 11:00–12:00) whose detail lists the user,
    /// "Noor Haddad" and a guest without a name; and on Wednesday 16:30–17:30
    /// Rosa Diaz's intro call, a page booking that the event listing carries
    /// under "bookings" (listed until the booking is deleted). Until then the
    /// demo has none of them, so what other rows see stays as it was.
    void addBookingQuestions(QDate today);
    /// Takes them away again (also the booking); events already deleted stay gone.
    void removeBookingQuestions();
    /// Adds the week's second "Client visit" (Thursday, 10:00–11:00), linked
    /// to a Room 4 booking of its own made for the user in the same state: the
    /// two visits' booking rows show the same. Taken away with the others.
    void addSecondVisit(QDate today);
    /// The Room 4 booking behind "Client visit", once added.
    QString linkedBookingId() const { return m_linkedBookingId; }
    /// The Room 4 booking behind the second "Client visit", once added.
    QString secondBookingId() const { return m_secondBookingId; }
    /// The page booking listed as an event, once added.
    static QString listedBookingId();

    // ---- A crowded week: long titles and items that overlap ----
    /// Adds to the week of `today` what the demo's own days lack: all-day
    /// events whose titles are far longer than their bars ("Company all-hands
    /// and quarterly planning" on Monday, "Office closed (maintenance of the
    /// heating)" Tuesday to Wednesday), a timed one with a long title
    /// ("Quarterly budget review with finance and operations", Thursday
    /// 11:00–12:00) and "Deep dive" (work, Monday 10:30–11:30) over Monday's
    /// Intro open time. Until then the demo has none of them.
    void addCrowdedWeek(QDate today);
    /// Takes them away again.
    void removeCrowdedWeek();

    // ---- Settings: connection statuses, the instance's invites, its updater ----
    /// The iCloud status as the server answers it now.
    QJsonObject icloudStatus() const { return m_icloud; }
    /// The app-specific password of the last accepted iCloud connection.
    QString icloudPassword() const { return m_icloudPassword; }
    /// The invite codes, revoked ones included, oldest first.
    QList<QJsonObject> inviteCodes() const { return m_inviteCodes; }
    /// Whether the account administers the instance (it does at the start).
    void setInstanceAdmin(bool admin) { m_instanceAdmin = admin; }
    /// The Google settings as last saved, and the disabled calendars.
    QJsonObject googleSettings() const { return m_googleSettings; }
    QStringList disabledCalendars() const { return m_disabledCalendars; }

Q_SIGNALS:
    /// An event change was accepted: the request's body.
    void eventChanged(const QJsonObject& body);

private:
    void addEvents(QDate today);
    void addTimed(const QString& id, const QString& calendarId, const QString& title, QDate day, int fromMinute,
        int toMinute, const QString& series = {});
    void addAllDay(const QString& id, const QString& calendarId, const QString& title, QDate first, QDate after);
    void addAvailability(QDate today);
    void addOpen(const QString& calendarId, const QString& title, QDate day, int fromMinute, int toMinute);
    void serveAvailability();
    /// For the links page: polls that are closed and booked, private links
    /// weeks ahead (deleted ones are gone from the list, made ones join it), and
    /// the links order.
    void addLinks(QDate today);
    /// A private link made for a page: kept and listed from then on.
    FakeServer::Reply makePrivateLink(const FakeServer::Request& request);
    void addWorkspaces(QDate today);
    /// Room 4's sharing: a visitors' sharing code and a public booking page that is on.
    QJsonObject withRoomSharing(QJsonObject room) const;
    /// People of the workspaces and resources with their roles and
    /// permissions, and open invitations (by address, by name, links).
    void addWorkspaceMembers();
    void addManagedBookings(QDate today);
    void addPeople(QDate today);
    /// The settings' endpoints: the Google and iCloud statuses, the instance's
    /// invite codes and updater, an archived page and an archived availability.
    void addSettings();
    QJsonObject googleWithSettings() const;
    /// Notifications of every kind, three of them unread.
    void addNotifications();
    /// "Client visit" (work, 10:00–11:00 of `day`) linked to a confirmed Room 4
    /// booking of the user's, whose booking event stands held in the
    /// workspace's bookings calendar; the booking's id.
    QString addVisit(const QString& eventId, QDate day);
    void addBookingEvent(const QString& id, const QString& calendarId, const QString& title, QDate day, int fromMinute,
        int toMinute, const QJsonObject& reference = {});
    QJsonObject overview() const;
    FakeServer::Reply listStructure(const FakeServer::Request& request) const;
    /// The snapshot the workbench script reads: the listings of the
    /// availability calendars and the busy timed events of the range.
    FakeServer::Reply workbenchSnapshot(const FakeServer::Request& request) const;
    /// `spans` less the busy time that the structure's settings avoid.
    QJsonArray avoiding(const QJsonObject& structure, const QJsonArray& spans) const;
    FakeServer::Reply changePage(const FakeServer::Request& request);
    /// The availability editor's writes: new structures, archiving and
    /// deleting, page passwords, the availability calendars, and a structure
    /// that stands for a workspace resource.
    void serveAvailabilityEditing();
    void setRoomHoursStatus(const QString& status);
    FakeServer::Reply createStructure(const FakeServer::Request& request);
    FakeServer::Reply setStructureStatus(const FakeServer::Request& request, const QString& status);
    QJsonObject googleStatus() const;
    FakeServer::Reply saveStructure(const FakeServer::Request& request);
    FakeServer::Reply pageSlots(const FakeServer::Request& request) const;
    FakeServer::Reply deletePage(const FakeServer::Request& request);
    FakeServer::Reply changeCalendar(const FakeServer::Request& request);
    bool allowed(const FakeServer::Request& request) const;
    FakeServer::Reply logIn(const FakeServer::Request& request) const;
    FakeServer::Reply listEvents(const FakeServer::Request& request) const;
    FakeServer::Reply eventDetail(const FakeServer::Request& request) const;
    FakeServer::Reply changeEvent(const FakeServer::Request& request);
    FakeServer::Reply makeEvent(const FakeServer::Request& request);
    FakeServer::Reply deleteEvent(const FakeServer::Request& request);
    /// The feed's changes after the cursor asked for; those before it, the
    /// one reader has seen, are let go.
    FakeServer::Reply syncFeed(const FakeServer::Request& request);

    FakeServer& m_server;
    WorkspaceServer* m_workspaces = nullptr;
    BookingServer* m_bookings = nullptr;
    QStringList m_otherKeys;
    PeopleServer* m_people = nullptr;
    NotificationServer* m_notifications = nullptr;
    Account m_account;
    ImportServer* m_imports = nullptr;
    QList<QJsonObject> m_events;
    QList<QJsonObject> m_changes;
    /// Other clients' changes in order: the event as written, or its id and
    /// calendar with "gone" set; the change at index i has cursor
    /// m_feedRead + i + 2 (the first m_feedRead were read and let go).
    QList<QJsonObject> m_feed;
    qint64 m_feedRead = 0;
    QList<QJsonObject> m_calendars;
    QList<QJsonObject> m_structures;
    QStringList m_structureOrder;
    int m_madeStructures = 0;
    QList<QJsonObject> m_open; ///< events of the availability calendars
    QList<QJsonObject> m_polls; ///< the polls the demo starts with
    QList<QJsonObject> m_privateLinks;
    int m_madeLinks = 0;
    QStringList m_linksOrder;
    QJsonObject m_prefs;
    QDate m_weekStart;
    int m_made = 0;
    /// The events whose details say the user may not edit them.
    QSet<QString> m_readOnly;
    /// Attendee lists of events' details, by event id (the rest answer none).
    QHash<QString, QJsonArray> m_attendees;
    QString m_linkedBookingId;
    QString m_secondBookingId;
    // settings
    QJsonObject m_icloud;
    QString m_icloudPassword;
    QList<QJsonObject> m_inviteCodes;
    bool m_instanceAdmin = true;
    int m_madeInvites = 0;
    QJsonObject m_googleSettings;
    QStringList m_disabledCalendars;
};
