/*
 * Tests the admin API's notification calls from both ends: what request each call sends, and what
 * the caller gets back as a value, a decode failure or a server error. The tests share one fake
 * server through a fixture that is reset before each row. The table-driven tests pair a _data
 * function with a test of the same name, and the request table stores the calls themselves as
 * functions, started only when their row runs. Calls go through nettest::run or runVoid, whose
 * outcome names how the call ended, "value" being success. The last test swaps canned replies for
 * a stateful notification server and checks that writes show up in later lists.
 */
#include "EndpointSupport.h"
#include "TestMain.h"

#include "fakeserver/NotificationServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace Qt::StringLiterals;
using nettest::jsonText;
using Reply = FakeServer::Reply;

namespace {

// Fills the ids of a booking and of an event alike, so only the kind and the chosen answer decide
// which call is made. The ids hold a space and a slash on purpose: "room 4" must travel as
// room%204 and "b/1" as b%2F1. recurringEventId stays unset; the series row sets it itself.
AppNotification notificationOfKind(const QString& kind)
{
    AppNotification n;
    n.id = u"n1"_s;
    n.kind = kind;
    n.title = u"T"_s;
    n.createdAt = QDateTime(QDate(2024, 3, 1), QTime(8, 0), QTimeZone::utc());
    n.resourceId = u"room 4"_s;
    n.bookingId = u"b/1"_s;
    n.calendarId = u"primary"_s;
    n.eventId = u"ev1"_s;
    return n;
}

// Turns answer()'s Task<bool> into the Task<void> that the request table and runVoid take. The
// parameters are taken by value so they live in the coroutine's frame: callers pass temporaries
// that are gone once the task is returned. The bool is dropped, so an answer that sent nothing
// still ends as "value" here; requests() notices it by counting requests.
QCoro::Task<void> answered(AdminAPI api, AppNotification n, NotificationAnswer answer)
{
    QCoro::Task<bool> answering = api.answer(n, answer);
    co_await std::move(answering);
}

} // namespace

// Each private slot is a test, a data table or a setup hook, which Qt Test finds by name.
class TestNotificationEndpoints : public QObject {
    Q_OBJECT

private:
    nettest::EndpointFixture m_fixture;

    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the whole class, so no test runs against a server
    // that didn't start.
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { Clock::install(nullptr); }
    // Runs before every data row, not just every function, which is why requests() can expect
    // exactly one recorded request.
    void init() { m_fixture.reset(); }

    // Each call is one request of its own shape; writes carry "{}" when they have nothing to say.
    void requests_data()
    {
        // Holds a function rather than a started task: the table is built before init() runs for
        // its rows, so a request sent while building it would not belong to any row.
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        using nettest::discard;
        // Bodies are written with single quotes to spare escaping, and jsonText makes JSON of
        // them. An empty body text means the request must carry no bytes, which is not the same as
        // "{}".
        const auto row = [](const char* name, EndpointCall call, const char* method, const char* path,
                             const char* query, const char* body) {
            QTest::newRow(name) << call << QString::fromLatin1(method) << QString::fromLatin1(path)
                                << QString::fromLatin1(query) << jsonText(body);
        };
        row(
            "plain list", [](const AdminAPI& api) { return discard(api.notifications(std::nullopt, std::nullopt)); },
            "GET", "notifications", "", "");
        // The query is compared as raw text, so the order of its parameters and the form of a
        // flag, "1" rather than "true", are part of what is checked.
        row(
            "list with every flag",
            [](const AdminAPI& api) { return discard(api.notifications(20, std::nullopt, true, true)); }, "GET",
            "notifications", "limit=20&refresh=1&unread=1", "");
        row(
            "list before a time",
            [](const AdminAPI& api) {
                // The zone is two hours ahead of UTC (7200 seconds) and the time has half a
                // second: 14:30:45.500 there must be sent as 12:30:45Z, converted to UTC with the
                // fraction cut.
                const QDateTime before(QDate(2024, 3, 4), QTime(14, 30, 45, 500), QTimeZone(7200));
                return discard(api.notifications(std::nullopt, before));
            },
            "GET", "notifications", "before=2024-03-04T12:30:45Z", "");
        // The slash in "n/1" must be escaped as %2F, or the id would read as two path segments.
        row(
            "read one", [](const AdminAPI& api) { return api.markNotificationRead(u"n/1"_s); }, "POST",
            "notifications/n%2F1/read", "", "{}");
        row(
            "unread one", [](const AdminAPI& api) { return api.markNotificationUnread(u"n1"_s); }, "POST",
            "notifications/n1/unread", "", "{}");
        row(
            "read all", [](const AdminAPI& api) { return api.markNotificationsRead(std::nullopt); }, "POST",
            "notifications/read", "", "{}");
        // An empty list is not the same as no list: nullopt sends "{}" and means all, while an
        // empty list must send an empty "ids", or marking nothing would mark everything.
        row(
            "read none of a list", [](const AdminAPI& api) { return api.markNotificationsRead(QStringList()); }, "POST",
            "notifications/read", "", "{'ids':[]}");
        row(
            "read some", [](const AdminAPI& api) { return api.markNotificationsRead(QStringList { u"a"_s }); }, "POST",
            "notifications/read", "", "{'ids':['a']}");
        row(
            "delete", [](const AdminAPI& api) { return api.deleteNotification(u"n1"_s); }, "DELETE", "notifications/n1",
            "", "{}");
        row(
            "approve a request",
            [](const AdminAPI& api) {
                return answered(api, notificationOfKind(u"booking.requested"_s), NotificationAnswer::Approve);
            },
            "PATCH", "resources/room%204/bookings/b%2F1", "", "{'state':'confirmed'}");
        row(
            "decline a request",
            [](const AdminAPI& api) {
                return answered(api, notificationOfKind(u"booking.requested"_s), NotificationAnswer::Decline);
            },
            "DELETE", "resources/room%204/bookings/b%2F1", "", "{}");
        // A pending booking is addressed by its booking id alone, although the notification has a
        // resourceId too. Declining is a POST to cancel here, but a DELETE under the resource for
        // a requested one.
        row(
            "confirm a pending booking",
            [](const AdminAPI& api) {
                return answered(api, notificationOfKind(u"booking.pending"_s), NotificationAnswer::Confirm);
            },
            "POST", "bookings/b%2F1/confirm", "", "{}");
        row(
            "decline a pending booking",
            [](const AdminAPI& api) {
                return answered(api, notificationOfKind(u"booking.pending"_s), NotificationAnswer::Decline);
            },
            "POST", "bookings/b%2F1/cancel", "", "{}");
        // The ids of an event go in the body, not in the path, so they appear there unescaped.
        // Maybe becomes "tentative", as No becomes "declined" in the next row.
        row(
            "maybe to an invitation",
            [](const AdminAPI& api) {
                return answered(api, notificationOfKind(u"event.invited"_s), NotificationAnswer::Maybe);
            },
            "PATCH", "calendar-events", "",
            "{'calendarId':'primary','eventId':'ev1','props':{'response':'tentative'},'notify':true}");
        row(
            "no to one of a series",
            [](const AdminAPI& api) {
                AppNotification n = notificationOfKind(u"event.invited"_s);
                // With a series id set, the body gains "scope":"all", while eventId remains that
                // of the single event, "ev1".
                n.recurringEventId = u"series"_s;
                return answered(api, n, NotificationAnswer::No);
            },
            "PATCH", "calendar-events", "",
            "{'calendarId':'primary','eventId':'ev1','props':{'response':'declined'},'notify':true,'scope':'all'}");
    }
    void requests()
    {
        QFETCH(EndpointCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        // One reply serves all rows. It needs both "notifications" and "unread", since a list
        // without either would end the list rows in a decode failure.
        server().setGate([](const FakeServer::Request&) {
            return std::optional(Reply::json(jsonText("{'notifications':[],'unread':0}")));
        });
        const auto outcome = nettest::runVoid(call(api()));
        // Removed before the first check, because a failing QCOMPARE returns from the function at
        // once.
        server().setGate({});
        // Comparing the text instead of a flag puts the actual failure in the test's output.
        QCOMPARE(outcome.failure(), u"value"_s);
        QCOMPARE(server().requests().size(), 1);
        const FakeServer::Request& sent = server().requests().first();
        QCOMPARE(sent.method, method);
        // The raw path still has its percent escapes; a decoded one could not tell b%2F1 from two
        // segments.
        QCOMPARE(sent.rawPath, u"/api/v1/admin/"_s + path);
        QCOMPARE(sent.rawQuery, query);
        if (body.isEmpty()) {
            QVERIFY(sent.body.isEmpty());
        } else {
            // Compared as parsed objects, so key order and spacing don't matter.
            QCOMPARE(QJsonDocument::fromJson(sent.body).object(), QJsonDocument::fromJson(body).object());
            // An empty body also parses to an empty object, so the comparison above would accept
            // it for "{}"; this line tells them apart.
            QCOMPARE(sent.body.isEmpty(), false);
        }
    }

    // An answer the notification's kind has no call for sends nothing and fails nothing.
    void answerWithoutCallSendsNothing()
    {
        const auto outcome
            = nettest::run(api().answer(notificationOfKind(u"booking.pending"_s), NotificationAnswer::Approve));
        QCOMPARE(outcome.failure(), u"value"_s);
        // The call succeeds with false, which is how a caller learns that nothing was sent.
        QCOMPARE(*outcome.value, false);
        QVERIFY(server().requests().isEmpty());
        QVERIFY(!AdminAPI::answerable(notificationOfKind(u"booking.pending"_s), NotificationAnswer::Approve));
        QVERIFY(AdminAPI::answerable(notificationOfKind(u"booking.pending"_s), NotificationAnswer::Confirm));
    }

    // The catalogue's list has a notification of every kind and reads whole.
    void listReads()
    {
        const auto outcome = nettest::run(api().notifications(std::nullopt, std::nullopt));
        QCOMPARE(outcome.failure(), u"value"_s);
        const AdminAPI::NotificationList& list = *outcome.value;
        QCOMPARE(list.notifications.size(), 10);
        QCOMPARE(list.unread, 2);
        QCOMPARE(list.refreshed, false);
        QCOMPARE(list.refreshedAt, QDateTime(QDate(2024, 3, 5), QTime(11, 59), QTimeZone::utc()));
        QCOMPARE(list.notifications.first().memberId, u"m-kai"_s);
    }

    // One notification that doesn't read fails the whole answer; a list without its count too.
    void badListsFail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no createdAt") << jsonText("{'notifications':[{'id':'a','kind':'k','title':'t'}],'unread':0}")
                                      << u"decode:notifications[0].createdAt:"_s;
        // A present value of the wrong type must fail at the same place as a missing one, not turn
        // into some date.
        QTest::newRow("date as a number")
            << jsonText("{'notifications':[{'id':'a','kind':'k','title':'t','createdAt':5}],'unread':0}")
            << u"decode:notifications[0].createdAt:"_s;
        QTest::newRow("no count") << jsonText("{'notifications':[]}") << u"decode:unread:"_s;
    }
    void badListsFail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, failure);
        server().onAdmin(u"GET"_s, u"notifications"_s, Reply::json(answer));
        const auto outcome = nettest::run(api().notifications(std::nullopt, std::nullopt));
        // Only the start is compared: the kind of failure and the path to the field, not the
        // wording after it.
        QVERIFY2(outcome.failure().startsWith(failure), qPrintable(outcome.failure()));
    }

    // A not-found answer carries its status, whatever its message says; the
    // message alone never makes a failure a not-found one.
    void failuresCarryTheirStatus_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status");
        QTest::newRow("404 with the server's message")
            << Reply::error(404, u"Notifications are off here."_s) << u"Notifications are off here."_s << 404;
        // With no message in the reply, the client words one from the status.
        QTest::newRow("plain 404") << Reply::empty(404) << u"The server answered 404."_s << 404;
        QTest::newRow("500 that mentions 404")
            << Reply::error(500, u"Upstream said 404"_s) << u"Upstream said 404"_s << 500;
    }
    void failuresCarryTheirStatus()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        QFETCH(int, status);
        // Takes the full path, unlike onAdmin(), which takes it relative to the admin root.
        server().failNextTo(u"GET"_s, u"/api/v1/admin/notifications"_s, reply);
        const auto outcome = nettest::run(api().notifications(std::nullopt, std::nullopt));
        // Must come first, as rethrowing a null exception_ptr is undefined.
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const APIError& error) {
            QCOMPARE(error.kind(), APIError::Kind::Server);
            QCOMPARE(error.message(), message);
            QCOMPARE(error.status(), status);
        }
    }

    // The test server's list follows its writes, and an answer marks what it answered.
    void testServerKeepsState()
    {
        NotificationServer notifications(server());
        server().onAdmin(u"PATCH"_s, u"resources/{id}/bookings/{id}"_s, Reply::json("{}"));
        // Shares "room 4" and "b/1" with notificationOfKind(). The approval's request names only
        // the resource and the booking, never a notification, so these ids are what ties it to r1;
        // the helper's own id, "n1", isn't in this list.
        notifications.add(QJsonObject { { u"id"_s, u"r1"_s }, { u"kind"_s, u"booking.requested"_s },
            { u"title"_s, u"Kai asks"_s }, { u"resourceId"_s, u"room 4"_s }, { u"bookingId"_s, u"b/1"_s },
            { u"createdAt"_s, u"2024-03-05T11:00:00Z"_s } });
        notifications.add(QJsonObject { { u"id"_s, u"r2"_s }, { u"kind"_s, u"booking.created"_s },
            { u"title"_s, u"Booked"_s }, { u"createdAt"_s, u"2024-03-05T10:00:00Z"_s } });
        QCOMPARE(nettest::run(api().notifications(std::nullopt, std::nullopt)).value->unread, 2);
        QCOMPARE(nettest::runVoid(api().markNotificationRead(u"r2"_s)).failure(), u"value"_s);
        QCOMPARE(nettest::run(api().notifications(std::nullopt, std::nullopt)).value->unread, 1);
        QCOMPARE(
            nettest::runVoid(answered(api(), notificationOfKind(u"booking.requested"_s), NotificationAnswer::Approve))
                .failure(),
            u"value"_s);
        // From here on the name means this notification and hides the helper function, so the
        // helper is called before it. The first entry is r1, which was added first and is also the
        // newer one.
        const AppNotification answered
            = nettest::run(api().notifications(std::nullopt, std::nullopt)).value->notifications.first();
        QCOMPARE(answered.outcomeText(), u"Approved"_s);
        QVERIFY(answered.actedAt && answered.readAt && answered.answers().isEmpty());
        QCOMPARE(nettest::runVoid(api().deleteNotification(u"r1"_s)).failure(), u"value"_s);
        QCOMPARE(nettest::run(api().notifications(std::nullopt, std::nullopt)).value->notifications.size(), 1);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNotificationEndpoints)
#include "tst_NotificationEndpoints.moc"
