/*
 * Exercises the notification feed against a fake server and a clock the tests move by hand. The
 * usual path is to put a list on the server, start the poll, act on the feed, then compare the
 * feed's own copy with the requests the server recorded. The earlier tests use a bare
 * NotificationFeed, the later ones go through CalendarModel to see how notifications touch
 * bookings, polls, the shown day and the questions put to the user. Requests run in the
 * background, so a test has to pump or settle before it counts them.
 */
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/EditStateSection.h"
#include "model/NotificationsSection.h"
#include "model/PollsSection.h"

#include "fakeserver/NotificationServer.h"
#include "model/NotificationFeed.h"
#include "model/WorkspacesSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Reply = FakeServer::Reply;

namespace {

// Path of the list itself. Marks, deletions and mark-all use longer paths below it, so they don't
// count as list loads.
const QString kListPath = u"/api/v1/admin/notifications"_s;

// The title is made from the id, so "r1" is titled "Title of r1"; the expected texts of the
// decline questions depend on that.
QJsonObject notificationJson(const QString& id, const QString& kind, bool read = false)
{
    QJsonObject n { { u"id"_s, id }, { u"kind"_s, kind }, { u"title"_s, QString(u"Title of "_s + id) },
        { u"createdAt"_s, u"2026-12-16T08:00:00Z"_s } };
    // An unread notification has no readAt key at all, rather than a null or false one. The feed
    // decides unread by this, and marks() checks that the key is gone again after an unread mark.
    if (read)
        n.insert(u"readAt"_s, u"2026-12-16T08:30:00Z"_s);
    return n;
}

// A booking request needs both ids: together they form the path an answer is sent to, as in
// resources/room4/bookings/b1, and without the resource id no booking is found for it.
QJsonObject requestJson(const QString& id, const QString& resource, const QString& booking)
{
    QJsonObject n = notificationJson(id, u"booking.requested"_s);
    n.insert(u"resourceId"_s, resource);
    n.insert(u"bookingId"_s, booking);
    return n;
}

// Decodes the same JSON the server would send, so a notification made here has gone through the
// real decoder and not been filled in by hand.
AppNotification notificationOf(const QJsonObject& object)
{
    return json::decodeValue<AppNotification>(object);
}

// Only the id and the state matter to the tests; the hour from 9 to 10 is there to make the
// booking complete.
ResourceBooking bookingOf(const QString& id, BookingState state)
{
    ResourceBooking booking;
    booking.id = id;
    booking.start = ModelEnvironment::local(2026, 12, 17, 9);
    booking.end = ModelEnvironment::local(2026, 12, 17, 10);
    booking.state = state;
    return booking;
}

// The booking sits in an outer object beside its history. The state is the word sent over the
// wire, such as "pencilled", which must decode to BookingState::Pencilled.
QByteArray resourceDetailJson(const QString& id, const QString& state)
{
    return QJsonDocument(QJsonObject { { u"booking"_s,
                                           QJsonObject { { u"id"_s, id }, { u"start"_s, u"2026-12-17T08:00:00Z"_s },
                                               { u"end"_s, u"2026-12-17T09:00:00Z"_s }, { u"state"_s, state } } },
                             { u"history"_s, QJsonArray {} } })
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Test slots come in two forms: a plain one runs once, while one with a matching _data slot runs
// once for each row of that table and reads its columns with QFETCH.
class TestModelNotifications : public ServerModelSuite {
    Q_OBJECT

private:
    // Holds the server's side of the list and changes it as marks, answers and deletions arrive,
    // so a test can check what the server ended up with as well as what the feed shows.
    std::unique_ptr<NotificationServer> m_notifications;

    // Builds a client on each call. Two of them still count as the same server to the feed, which
    // bookingsGoWithTheServer() relies on.
    AdminAPI api() const { return connectionTo(m_server).unscopedClient(); }
    // Counts by path whatever the query, so a refresh with refresh=1 is included.
    int listLoads() const { return int(m_server.requestsTo(kListPath).size()); }
    /// Three unread notifications: a booking request, a pending booking and an invitation.
    void serveThree()
    {
        // The order is part of the contract: tests take the booking request as first() and the
        // pending booking as at(1). All three lack readAt, hence the unread count of 3 that many
        // checks start from.
        m_notifications->setNotifications({ requestJson(u"r1"_s, u"room4"_s, u"b1"_s),
            [] {
                QJsonObject n = notificationJson(u"p1"_s, u"booking.pending"_s);
                n.insert(u"bookingId"_s, u"pb1"_s);
                return n;
            }(),
            [] {
                QJsonObject n = notificationJson(u"i1"_s, u"event.invited"_s);
                n.insert(u"calendarId"_s, u"primary"_s);
                n.insert(u"eventId"_s, u"e1"_s);
                return n;
            }() });
    }
    /// Whether the poll waits in its pause: the only timer of 10 s or less (a
    /// request's idle timer runs a minute).
    bool pausing() const
    {
        // No timer at all means the poll isn't pausing, which is how the tests recognise a
        // cancelled loop.
        const std::optional<std::chrono::milliseconds> next = m_env.clock->nextDelay();
        return next && *next <= 10s;
    }
    /// A feed polling the test server, its first load done.
    void startPolling(NotificationFeed& feed, ModelTask task)
    {
        // The task is passed by value, yet cancelling the caller's copy stops the loop, so copies
        // share their state. Tests that never cancel pass a temporary.
        feed.poll(api(), task);
        // The pause begins only after the first load has finished, so seeing it means the items
        // are there and listLoads() is 1 for a fresh feed.
        QVERIFY(nettest::pumpUntil([&] { return pausing(); }));
    }
    /// Lets one pause of the poll pass: its loads, if any, are done after it.
    void passTick()
    {
        // One pause lasts a minute but is waited out in timers of at most 10 s, so six steps of 10
        // s make one tick. Each step first waits for the next timer to be set; advancing earlier
        // would move the clock with nothing there to fire.
        for (int step = 0; step < 6; ++step) {
            QVERIFY(nettest::pumpUntil([&] { return pausing(); }));
            m_env.clock->advance(10s);
            ModelEnvironment::settle();
        }
        // After the sixth step the loop may be loading. The next pause shows that this load is
        // over, so counts can be compared straight after the call.
        QVERIFY(nettest::pumpUntil([&] { return pausing(); }));
    }

protected:
    void setUpTest() override
    {
        // The base set-up comes first because the notification server is built on m_server. A new
        // one is made each time, so marks and deletions from an earlier test don't carry over.
        ServerModelSuite::setUpTest();
        m_notifications = std::make_unique<NotificationServer>(m_server);
        serveThree();
    }

private Q_SLOTS:
    // ---- The feed

    void pollWithoutClientEmptiesAndStops()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        QCOMPARE(feed.items().size(), 3);
        // Set before the client is taken away to show that stopping leaves this flag alone while
        // items, count and client go.
        feed.setShown(true);
        // Polling without a client takes effect inside the call: the checks below follow with no
        // pumping. The one list load counted at the end is that of the first poll.
        feed.poll(std::nullopt, ModelTask());
        QVERIFY(feed.items().isEmpty());
        QCOMPARE(feed.unread(), 0);
        QVERIFY(!feed.api());
        QVERIFY(feed.shown());
        settleRequests();
        QCOMPARE(listLoads(), 1);
    }

    // Every tick loads while the stream is down; while it is up only ticks
    // 0, 5, 10, … do; cancelling ends the loop at once.
    void pollCadence()
    {
        NotificationFeed feed;
        ModelTask task;
        startPolling(feed, task);
        QCOMPARE(listLoads(), 1);
        // The load at the start was tick 0, so six more ticks bring the count from 1 to 7.
        for (int tick = 1; tick <= 6; ++tick)
            passTick();
        QCOMPARE(listLoads(), 7);
        // Ticks 7, 8 and 9 are not multiples of five and load nothing; tick 10 does, giving 8. The
        // count of ticks runs on when the stream comes up, otherwise the next load would fall on
        // another tick.
        feed.setLive(true); // up at tick 7
        passTick();
        passTick();
        passTick();
        QCOMPARE(listLoads(), 7);
        passTick(); // tick 10
        QCOMPARE(listLoads(), 8);
        // With the stream down again, tick 11 loads although it is no multiple of five, giving 9.
        feed.setLive(false);
        passTick();
        QCOMPARE(listLoads(), 9);
        task.cancel();
        // Cancelling must remove the timer itself, not just make the loop stop at its next
        // wake-up. The 120 s after it would cover two more pauses, so a loop still alive would
        // show up as extra loads.
        QVERIFY(nettest::pumpUntil([&] { return !pausing(); }));
        m_env.clock->advance(120s);
        settleRequests();
        QCOMPARE(listLoads(), 9);
    }

    // A pause spanning a suspend of the computer ends when the clock says so.
    void pauseCountsThroughSleep()
    {
        NotificationFeed feed;
        ModelTask task;
        startPolling(feed, task);
        // Puts the time an hour ahead, as after a suspend, then lets the current 10 s timer run
        // out. The loop has to compare with the clock when it wakes: the second load then comes
        // after one step, where counting slept time alone would need six.
        m_env.clock->setNow(m_env.clock->now().addSecs(3600));
        m_env.clock->advance(10s);
        QVERIFY(nettest::pumpUntil([&] { return listLoads() == 2; }));
        task.cancel();
    }

    // Only the server's not-found answer to the list turns notifications off;
    // a failure whose message merely mentions 404 is any other failure.
    void notFoundTurnsNotificationsOff_data()
    {
        // Each row gives the answer to one list load and whether the feed still counts
        // notifications as available after it. The status decides, not the text: the 500 row
        // mentions 404 and stays available.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("available");
        QTest::newRow("404 with the server's message") << Reply::error(404, u"Notifications are off."_s) << false;
        QTest::newRow("plain 404") << Reply::empty(404) << false;
        QTest::newRow("500 whose message says 404") << Reply::error(500, u"Upstream answered 404"_s) << true;
        QTest::newRow("unreachable") << Reply::empty(503) << true;
    }
    void notFoundTurnsNotificationsOff()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, available);
        NotificationFeed feed;
        ModelTask task;
        startPolling(feed, task);
        // Kept to show that a failed load, whether it turns the feed off or not, leaves the items
        // and the unread count as they were. It sets no error either, since nobody asked for a
        // background load.
        const QList<AppNotification> before = feed.items();
        m_server.failNextTo(u"GET"_s, kListPath, reply);
        QVERIFY(nettest::runVoid(feed.load()).done);
        QCOMPARE(feed.available(), available);
        QCOMPARE(feed.items(), before);
        QCOMPARE(feed.unread(), 3);
        QVERIFY(!feed.error());
        // Off means no more listing, for every caller, until the next run of the poll.
        const int loads = listLoads();
        QVERIFY(nettest::runVoid(feed.load()).done);
        // A feed that is off skips the request, so the count stays; one that is merely failing
        // tries again and adds one.
        QCOMPARE(listLoads(), loads + (available ? 1 : 0));
        task.cancel();
        // The old loop's timer must be gone before polling starts again. Otherwise startPolling()
        // would take it for the new loop's pause and return before the new first load.
        QVERIFY(nettest::pumpUntil([&] { return !pausing(); }));
        if (!available) {
            // A new run of the poll clears the off state and loads at once, which accounts for the
            // one extra request.
            startPolling(feed, ModelTask());
            QVERIFY(feed.available());
            QCOMPARE(listLoads(), loads + 1);
        }
    }

    void refreshedAtStaysWhenTheAnswerHasNone()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        // The server's ordinary answers carry no refreshedAt, so the feed has none until the
        // prepared answer below brings 09:00 UTC.
        QVERIFY(!feed.refreshedAt());
        m_server.failNextTo(u"GET"_s, kListPath,
            Reply::json(R"({"notifications":[],"unread":0,"refreshedAt":"2026-12-16T09:00:00Z"})"));
        nettest::runVoid(feed.load());
        QCOMPARE(feed.refreshedAt(), QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC));
        // This answer has no time again, and the feed must keep 09:00 instead of clearing it. A
        // refresh differs from a plain load by its query, refresh=1, and its flag is down again
        // once it has finished.
        nettest::runVoid(feed.refresh());
        QCOMPARE(feed.refreshedAt(), QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC));
        QCOMPARE(m_server.requestsTo(kListPath).last().rawQuery, u"refresh=1"_s);
        QVERIFY(!feed.refreshing());
    }

    // Marks change the copy at once and send in the background; a mark
    // that changes nothing sends nothing.
    void marks()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        // A copy, so it stays unread when the feed marks its own entry. The unlisted notification
        // made from it below is therefore unread too, and is ignored because its id isn't in the
        // list.
        const AppNotification first = feed.items().first();
        feed.markRead(first);
        QVERIFY(!feed.items().first().unread());
        QCOMPARE(feed.unread(), 2);
        feed.markRead(feed.items().first()); // already read
        AppNotification gone = first;
        gone.id = u"gone"_s;
        feed.markRead(gone); // not listed
        QCOMPARE(feed.unread(), 2);
        // The count has gone 3, 2, stayed at 2 through the two marks without effect, and is 3
        // again here.
        feed.markUnread(feed.items().first());
        QCOMPARE(feed.unread(), 3);
        QVERIFY(nettest::pumpUntil(
            [&] { return m_server.requestsTo(u"/api/v1/admin/notifications/r1/unread"_s).size() == 1; }));
        // Waits for stragglers, so a request wrongly sent by one of the marks without effect would
        // be in the list checked below.
        settleRequests();
        QStringList sent;
        // Splitting "/api/v1/admin/notifications/r1/read" at each slash gives an empty part 0 and
        // "r1" as part 5, so this keeps "r1/read". The order counts as well: were the unread mark
        // to arrive first, the server would end up with the notification read.
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method == u"POST"_s)
                sent.append(request.rawPath.section(u'/', 5, -1));
        QCOMPARE(sent, (QStringList { u"r1/read"_s, u"r1/unread"_s }));
        QVERIFY(m_notifications->notification(u"r1"_s).value(u"readAt"_s).isUndefined());
    }

    void markAllAndDelete()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        // The local copy changes before the request is answered: count and items are checked
        // without pumping.
        feed.markAllRead();
        QCOMPARE(feed.unread(), 0);
        for (const AppNotification& n : feed.items())
            QVERIFY(!n.unread());
        QVERIFY(
            nettest::pumpUntil([&] { return m_server.requestsTo(u"/api/v1/admin/notifications/read"_s).size() == 1; }));
        QCOMPARE(m_server.requestsTo(u"/api/v1/admin/notifications/read"_s).size(), 1);
        QCOMPARE(m_server.requestsTo(u"/api/v1/admin/notifications/read"_s).first().body, QByteArray("{}"));
        // With nothing unread, marking all does nothing at all.
        feed.markAllRead();
        // An unread notification no longer listed still counts down when deleted.
        nettest::runVoid(feed.load());
        // Has no readAt and so decodes as unread, which is what makes its removal matter to the
        // count.
        AppNotification unlisted = notificationOf(notificationJson(u"x"_s, u"booking.created"_s));
        const qint64 unread = feed.unread();
        feed.remove(unlisted);
        // The count stops at zero: from 3 it would become 2, from 0 it stays 0.
        QCOMPARE(feed.unread(), std::max<qint64>(0, unread - 1));
        // Removing a listed one takes it out at once, leaving 2 of 3. The server also ends at 2,
        // because deleting "x", which it doesn't have, takes nothing from its list.
        feed.remove(feed.items().first());
        QCOMPARE(feed.items().size(), 2);
        QVERIFY(
            nettest::pumpUntil([&] { return m_server.requestsTo(u"/api/v1/admin/notifications/x"_s).size() == 1; }));
        QVERIFY(nettest::pumpUntil([&] { return m_notifications->notifications().size() == 2; }));
        settleRequests();
        // Still the single request from the first markAllRead(); the second call sent none.
        QCOMPARE(m_server.requestsTo(u"/api/v1/admin/notifications/read"_s).size(), 1);
        QCOMPARE(m_notifications->notifications().size(), 2);
    }

    // A refused mark reloads the list once and shows no text.
    void failedMarkReloadsOnce()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        const int loads = listLoads();
        // Fails one request only, so the reload that follows gets a normal list.
        m_server.failNextTo(u"POST"_s, u"/api/v1/admin/notifications/{id}/read"_s, Reply::error(500, u"No."_s));
        feed.markRead(feed.items().first());
        // The mark shows before the server has refused it. The reload then puts the server's state
        // back, taking the count from 2 to 3.
        QCOMPARE(feed.unread(), 2);
        QVERIFY(nettest::pumpUntil([&] { return listLoads() == loads + 1; }));
        QVERIFY(nettest::pumpUntil([&] { return feed.unread() == 3; }));
        // Settling before the last count is what proves "once": a second reload would have arrived
        // by then.
        settleRequests();
        QCOMPARE(listLoads(), loads + 1);
        QCOMPARE(feed.unread(), 3);
        QVERIFY(feed.items().first().unread());
        QVERIFY(!feed.error());
    }

    // A taken answer marks the notification acted on and reloads; the id is
    // in flight until then, and a second answer meanwhile is refused.
    void answer()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        const AppNotification request = feed.items().first();
        const QString path = u"/api/v1/admin/resources/room4/bookings/b1"_s;
        m_server.onAdmin(u"PATCH"_s, u"resources/{id}/bookings/{id}"_s, Reply::json("{}"));
        // Holding the reply keeps the answer in flight long enough to look at answering() and to
        // try a second one.
        m_server.holdNext(path);
        // start() returns while the answer is still running, unlike run(), which waits for its
        // result.
        auto first = nettest::start(feed.answer(request, NotificationAnswer::Approve));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        QVERIFY(feed.answering().contains(u"r1"_s));
        // Refused on the feed's side while the id is in flight; the single request to this path
        // counted at the end shows that nothing was sent for it.
        QCOMPARE(nettest::run(feed.answer(request, NotificationAnswer::Decline)).value, false);
        const int loads = listLoads();
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
        QCOMPARE(first->outcome->value, true);
        // The reload belongs to the answer: it is already counted when the answer reports that it
        // is done, and the id leaves answering() by then.
        QCOMPARE(listLoads(), loads + 1);
        QVERIFY(feed.answering().isEmpty());
        // The server's list now says what the answer did.
        QCOMPARE(feed.items().first().outcomeText(), u"Approved"_s);
        // Acting on a notification also makes it count as read, so 3 becomes 2.
        QCOMPARE(feed.unread(), 2);
        QCOMPARE(m_server.requestsTo(path).size(), 1);
    }

    void failedAnswerKeepsItsText()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        // A pending booking is confirmed by its booking id alone, without a resource in the path.
        m_server.failNextTo(
            u"POST"_s, u"/api/v1/admin/bookings/{id}/confirm"_s, Reply::error(409, u"That booking was cancelled."_s));
        const int loads = listLoads();
        QCOMPARE(nettest::run(feed.answer(feed.items().at(1), NotificationAnswer::Confirm)).value, false);
        // Someone asked for this answer, so the server's own words are kept for display, unlike
        // after a failed mark or list load.
        QCOMPARE(feed.error(), u"That booking was cancelled."_s);
        QVERIFY(feed.answering().isEmpty());
        // The notification is marked only once the server has taken the answer, so a refusal has
        // nothing to undo and needs no reload.
        QVERIFY(!feed.items().at(1).actedAt);
        QCOMPARE(feed.unread(), 3);
        QCOMPARE(listLoads(), loads);
    }

    // An answer the kind has no call for is not taken: nothing is marked,
    // nothing is sent, no reload.
    void answerWithoutCallIsNotTaken()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        // Drops the poll's first load from the record, so the check for no requests at all covers
        // just the answer.
        m_server.clearRequests();
        // A pending booking can be confirmed but has no call for Approve, which belongs to booking
        // requests.
        const AppNotification pending = feed.items().at(1);
        QCOMPARE(nettest::run(feed.answer(pending, NotificationAnswer::Approve)).value, false);
        QVERIFY(!feed.items().at(1).actedAt && !feed.items().at(1).outcome);
        QCOMPARE(feed.unread(), 3);
        QVERIFY(feed.answering().isEmpty());
        settleRequests();
        QVERIFY(m_server.requests().isEmpty());
        // Without a client nothing is answered either.
        NotificationFeed idle;
        QCOMPARE(nettest::run(idle.answer(pending, NotificationAnswer::Confirm)).value, false);
    }

    // Bookings fetched through one server's client are dropped when another
    // server is polled; the same server keeps them.
    void bookingsGoWithTheServer()
    {
        NotificationFeed feed;
        startPolling(feed, ModelTask());
        feed.setBooking(bookingOf(u"b1"_s, BookingState::Pencilled));
        feed.poll(api(), ModelTask());
        // Checked right after the call, so keeping or dropping bookings is decided in poll()
        // itself and not when its first load arrives.
        QCOMPARE(feed.bookings().size(), 1);
        // m_other is a second server. A booking id means nothing there, so an entry kept from the
        // first could be shown for the wrong booking.
        feed.poll(connectionTo(m_other).unscopedClient(), ModelTask());
        QVERIFY(feed.bookings().isEmpty());
    }

    // ---- The model's actions

    void notifiedBookingPrefersTheStore()
    {
        CalendarModel model;
        const AppNotification request = notificationOf(requestJson(u"r1"_s, u"room4"_s, u"b1"_s));
        // Nothing is known of the booking yet. The next steps add it to the feed's fetched
        // bookings and then to the workspaces' store under room4; the store's state wins although
        // the fetched one remains.
        QVERIFY(!model.notifications().notifiedBooking(request));
        model.notifications().setBooking(bookingOf(u"b1"_s, BookingState::Pencilled));
        QVERIFY(model.notifications().notifiedBooking(request)->state == BookingState::Pencilled);
        model.workspaces().setBookings({ bookingOf(u"b1"_s, BookingState::Confirmed) }, u"room4"_s);
        QVERIFY(model.notifications().notifiedBooking(request)->state == BookingState::Confirmed);
        // A pending booking, or one missing an id, has none.
        AppNotification pending = request;
        pending.kind = u"booking.pending"_s;
        QVERIFY(!model.notifications().notifiedBooking(pending));
        AppNotification noResource = request;
        // The booking id is still set here; one of the two ids is not enough.
        noResource.resourceId.reset();
        QVERIFY(!model.notifications().notifiedBooking(noResource));
    }

    // Each showing of the list fetches the open requests' bookings again, so
    // a confirmed booking stops reading "Pencilled"; a failure keeps the old
    // entry; the store's and answered ones are never fetched.
    void notifiedBookingsFollowTheServer()
    {
        // One request for each case: r1 is open and unknown, the booking of r2 is put in the
        // store, and r3 is already acted on. Only r1 should cause a fetch.
        QList<QJsonObject> list { requestJson(u"r1"_s, u"room4"_s, u"b1"_s), requestJson(u"r2"_s, u"booth"_s, u"b2"_s),
            requestJson(u"r3"_s, u"laser"_s, u"b3"_s) };
        list[2].insert(u"actedAt"_s, u"2026-12-16T09:00:00Z"_s);
        m_notifications->setNotifications(list);
        CalendarModel model;
        connectUnloaded(model);
        model.notifications().poll(api(), ModelTask());
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().items().size() == 3; }));
        model.workspaces().setBookings({ bookingOf(u"b2"_s, BookingState::Confirmed) }, u"booth"_s);
        QString state = u"pencilled"_s;
        // The handler reads state through a reference at each request, so changing the variable
        // changes the next answer. It answers b1 whatever is asked for; a needless fetch for r2 or
        // r3 shows in the count instead.
        m_server.onAdmin(u"GET"_s, u"resources/{id}/bookings/{id}"_s,
            [&state](const FakeServer::Request&) { return Reply::json(resourceDetailJson(u"b1"_s, state)); });
        const AppNotification first = model.notifications().items().first();
        QVERIFY(nettest::runVoid(model.notifications().loadNotifiedBookings()).done);
        QVERIFY(model.notifications().notifiedBooking(first)->state == BookingState::Pencilled);
        // Counts reads of single bookings by method and path, leaving out the list loads and
        // whatever connecting requested.
        const auto fetched = [&] {
            int count = 0;
            for (const FakeServer::Request& request : m_server.requests())
                count += request.path.contains(u"/bookings/"_s) && request.method == u"GET"_s ? 1 : 0;
            return count;
        };
        QCOMPARE(fetched(), 1);
        state = u"confirmed"_s;
        QVERIFY(nettest::runVoid(model.notifications().loadNotifiedBookings()).done);
        QVERIFY(model.notifications().notifiedBooking(first)->state == BookingState::Confirmed);
        // The failed fetch must leave the entry from the round before, so the state stays
        // Confirmed.
        m_server.failNextTo(u"GET"_s, u"/api/v1/admin/resources/{id}/bookings/{id}"_s, Reply::error(500, u"x"_s));
        QVERIFY(nettest::runVoid(model.notifications().loadNotifiedBookings()).done);
        QVERIFY(model.notifications().notifiedBooking(first)->state == BookingState::Confirmed);
        // Three rounds with one fetch each, the failed one included.
        QCOMPARE(fetched(), 3);
    }

    void openRoutes_data()
    {
        // The outcome column names where opening leads: the sharing view, the poll in the editor,
        // the day of the start, or nowhere, in which case the list stays shown.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pollId");
        QTest::addColumn<bool>("withStart");
        QTest::addColumn<QString>("outcome");
        // Has a start as well, to show that the kind is looked at before the start.
        QTest::newRow("people") << u"people.request"_s << QString() << true << u"sharing"_s;
        QTest::newRow("group") << u"group.joined"_s << QString() << false << u"sharing"_s;
        QTest::newRow("a loaded poll") << u"poll.voted"_s << u"poll1"_s << true << u"poll"_s;
        // A poll that isn't loaded can't be opened, so the start is used instead.
        QTest::newRow("an unknown poll with a start") << u"poll.voted"_s << u"nope"_s << true << u"day"_s;
        QTest::newRow("a booking with a start") << u"booking.created"_s << QString() << true << u"day"_s;
        QTest::newRow("nothing to go to") << u"booking.created"_s << QString() << false << u"stays"_s;
    }
    void openRoutes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pollId);
        QFETCH(bool, withStart);
        QFETCH(QString, outcome);
        QJsonObject json = notificationJson(u"n1"_s, kind);
        if (!pollId.isEmpty())
            json.insert(u"pollId"_s, pollId);
        const QDateTime start = ModelEnvironment::local(2027, 2, 10, 9);
        if (withStart)
            json.insert(u"start"_s, start.toString(Qt::ISODate));
        m_notifications->setNotifications({ json });
        CalendarModel model;
        int sharing = 0;
        // Stands in for the view that shows sharing; counting the calls also catches it being
        // shown twice.
        model.notifications().setSharingShower([&sharing] { ++sharing; });
        model.polls().setPolls({ json::decode<Poll>(QByteArrayLiteral(
            R"({"id":"poll1","title":"Lunch","status":"open","bookingType":{"id":"quick-poll"},"options":[]})")) });
        model.notifications().poll(api(), ModelTask());
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().items().size() == 1; }));
        model.notifications().setShown(true);
        const QDateTime anchor = model.anchor();
        model.notifications().openNotification(model.notifications().items().first());
        // Opening marks the notification read in each case, even when there is nowhere to go.
        QVERIFY(!model.notifications().items().first().unread());
        // The list closes when opening led somewhere and stays when it didn't.
        QCOMPARE(model.notifications().shown(), outcome == u"stays"_s);
        QCOMPARE(sharing, outcome == u"sharing"_s ? 1 : 0);
        QCOMPARE(model.editState().edit() && model.editState().edit()->pollId == u"poll1"_s, outcome == u"poll"_s);
        // The anchor needn't be the very day of the start, so any date up to it is accepted,
        // provided the anchor has moved. The other outcomes must leave it exactly as it was.
        if (outcome == u"day"_s)
            QVERIFY(model.anchor().date() <= start.toLocalTime().date() && model.anchor() != anchor);
        else
            QCOMPARE(model.anchor(), anchor);
    }

    // Opening by id reloads a feed that doesn't list it, then opens it.
    void openById()
    {
        CalendarModel model;
        model.notifications().poll(api(), ModelTask());
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().items().size() == 3; }));
        QJsonObject late = notificationJson(u"late"_s, u"booking.created"_s);
        late.insert(u"start"_s, ModelEnvironment::local(2027, 3, 17, 9).toString(Qt::ISODate));
        // Added after the feed's first load, so the feed can learn of it only by loading again.
        m_notifications->add(late);
        const int loads = listLoads();
        model.notifications().setShown(true);
        QVERIFY(nettest::runVoid(model.notifications().openNotification(u"late"_s, std::nullopt)).done);
        QCOMPARE(listLoads(), loads + 1);
        QVERIFY(!model.notifications().shown());
        QCOMPARE(model.anchor().date().month(), 3);
        // Unknown, with a start: its day; unknown without: nothing beyond the reload.
        const QDateTime start = ModelEnvironment::local(2027, 5, 19, 9);
        QVERIFY(nettest::runVoid(model.notifications().openNotification(u"nobody"_s, start)).done);
        QCOMPARE(model.anchor().date().month(), 5);
        QVERIFY(nettest::runVoid(model.notifications().openNotification(u"nobody"_s, std::nullopt)).done);
        QCOMPARE(model.anchor().date().month(), 5);
        // Three openings by id, each of an id the feed didn't list at that moment, make three
        // reloads.
        QCOMPARE(listLoads(), loads + 3);
    }

    // Declining a member's request asks first, with the title and body in
    // the message; without a member, or approving, nothing is asked.
    void declineAsksOnlyForAMember_data()
    {
        // The answer travels as an int and is cast back in the test. An empty message means that
        // no question is expected.
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        // The body follows the title after a comma; without a body the comma goes too, as the next
        // row shows.
        QTest::newRow("member with body") << true << u"Wed 9:30"_s << int(NotificationAnswer::Decline)
                                          << u"Title of r1, Wed 9:30. They’ll be notified."_s;
        QTest::newRow("member without body")
            << true << QString() << int(NotificationAnswer::Decline) << u"Title of r1. They’ll be notified."_s;
        QTest::newRow("no member") << false << QString() << int(NotificationAnswer::Decline) << QString();
        QTest::newRow("approving") << true << QString() << int(NotificationAnswer::Approve) << QString();
    }
    void declineAsksOnlyForAMember()
    {
        QFETCH(bool, member);
        QFETCH(QString, body);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QJsonObject json = requestJson(u"r1"_s, u"room4"_s, u"b1"_s);
        if (member)
            json.insert(u"memberId"_s, u"m1"_s);
        if (!body.isEmpty())
            json.insert(u"body"_s, body);
        m_notifications->setNotifications({ json });
        // Approving and declining use the same path with different methods, so both are served and
        // the writes are counted by path alone.
        m_server.onAdmin(u"DELETE"_s, u"resources/{id}/bookings/{id}"_s, Reply::json("{}"));
        m_server.onAdmin(u"PATCH"_s, u"resources/{id}/bookings/{id}"_s, Reply::json("{}"));
        CalendarModel model;
        ScriptedQuestions questions;
        // The button pressed for any question: at first the one that backs out, so a question
        // asked means nothing is sent.
        questions.fallback = u"Cancel"_s;
        model.setQuestions(&questions);
        model.notifications().poll(api(), ModelTask());
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().items().size() == 1; }));
        model.notifications().answerNotification(model.notifications().items().first(), NotificationAnswer(answer));
        // Answering through the model returns nothing to wait on, so the requests have to settle
        // before writes are counted.
        settleRequests();
        const qsizetype writes = m_server.requestsTo(u"/api/v1/admin/resources/room4/bookings/b1"_s).size();
        if (message.isEmpty()) {
            QVERIFY(questions.asked.isEmpty());
            QCOMPARE(writes, 1);
        } else {
            QCOMPARE(questions.asked.size(), 1);
            QCOMPARE(questions.asked.first().title, u"Decline this request?"_s);
            QCOMPARE(questions.asked.first().message, message);
            QCOMPARE(questions.asked.first().buttons, (QStringList { u"Cancel"_s, u"Decline request"_s }));
            QCOMPARE(writes, 0);
            // Going ahead sends it.
            questions.fallback = u"Decline request"_s;
            // The earlier Cancel left the request open, so the same item can be declined again.
            // This time the question is accepted and exactly one write goes out.
            model.notifications().answerNotification(
                model.notifications().items().first(), NotificationAnswer::Decline);
            settleRequests();
            QCOMPARE(m_server.requestsTo(u"/api/v1/admin/resources/room4/bookings/b1"_s).size(), 1);
        }
        // The scripted questions were declared after the model and are destroyed before it, so the
        // model must let go of its pointer first.
        model.setQuestions(nullptr);
    }

    // A taken answer reloads the whole calendar once; a refused one doesn't.
    void answerReloadsTheCalendar()
    {
        CalendarModel model;
        connectUnloaded(model);
        model.notifications().poll(api(), ModelTask());
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().items().size() == 3; }));
        settleRequests();
        // Taken after everything has settled, because connecting and polling may cause requests of
        // their own. An overview request stands for a reload of the calendar.
        const qsizetype overviews = m_server.requestsTo(u"/api/v1/admin/overview"_s).size();
        m_server.failNextTo(u"POST"_s, u"/api/v1/admin/bookings/{id}/confirm"_s, Reply::error(500, u"No."_s));
        model.notifications().answerNotification(model.notifications().items().at(1), NotificationAnswer::Confirm);
        settleRequests();
        QCOMPARE(m_server.requestsTo(u"/api/v1/admin/overview"_s).size(), overviews);
        QCOMPARE(model.notifications().error(), u"No."_s);
        // The prepared failure is used up and the refused answer left the item unmarked, so the
        // same call is now taken.
        model.notifications().answerNotification(model.notifications().items().at(1), NotificationAnswer::Confirm);
        QVERIFY(nettest::pumpUntil(
            [&] { return m_server.requestsTo(u"/api/v1/admin/overview"_s).size() == overviews + 1; }));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the code moc generates for it must be included
// here, after the class is defined.
TOLVA_TEST_GUILESS_MAIN(TestModelNotifications)
#include "tst_ModelNotifications.moc"
