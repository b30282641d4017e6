/*
 * Drives a CalendarModel against a fake server and checks both what it asks for and what state it
 * is left in: the change feed, the cache of event details, the account links and the booking
 * slots. A test scripts the server's answers before it runs the model task that will meet them,
 * then compares request counts, cursor, events and errors. Tests of the feed start from a loaded
 * model with an emptied request log, and those about later passes first run one pass to get a
 * cursor. Where timing matters, the server holds an answer back or the test sets the clock.
 */
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/accounts/AccountsSection.h"
#include "model/bookings/BookingsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/live/LiveSection.h"

#include "net/ServerReach.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// On a loaded day outside the view, so the view reload of a structures
// refresh leaves it in place.
QJsonObject eventJson(const QString& eventId, const QString& title, bool availability = false)
{
    QJsonObject event { { u"calendarId"_s, u"c1"_s }, { u"calendar"_s, u"Work"_s }, { u"title"_s, title },
        { u"start"_s, u"2024-03-07T09:00:00Z"_s }, { u"end"_s, u"2024-03-07T10:00:00Z"_s }, { u"allDay"_s, false },
        { u"eventId"_s, eventId } };
    // The key is left out when false, so an ordinary event carries no word on availability at all.
    if (availability)
        event.insert(u"availability"_s, true);
    return event;
}

// Builds one answer of the feed: full events to splice in, calendar and event ids of those gone,
// and the cursor the model must send as `since` on its next pass.
QByteArray feedJson(const QJsonArray& events, const QJsonArray& gone, int cursor)
{
    return compact(QJsonObject { { u"events"_s, events }, { u"gone"_s, gone }, { u"cursor"_s, cursor } });
}

// `calendars` says how many of the three links are filled, in a fixed order: 2 gives the
// availability and the manual calendar but no bookings calendar. The two optionals keep "unknown"
// apart from false.
GoogleStatus googleOf(std::optional<bool> connected, std::optional<bool> needsReconnect, int calendars)
{
    GoogleStatus google;
    google.connected = connected;
    google.needsReconnect = needsReconnect;
    if (calendars > 0)
        google.availabilityCalendar = GoogleStatus::Calendar { u"a"_s, std::nullopt };
    if (calendars > 1)
        google.manualCalendar = GoogleStatus::Calendar { u"m"_s, std::nullopt };
    if (calendars > 2)
        google.bookingsCalendar = GoogleStatus::Calendar { u"b"_s, std::nullopt };
    return google;
}

} // namespace

// The data tables of QTest store their columns by meta type, and `lacksOwnCalendars_data` has a
// GoogleStatus column. The macro specialises a Qt template, so it stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(GoogleStatus)

class TestModelFeed : public ServerModelSuite {
    Q_OBJECT

private:
    // Runs a full load, then empties the server's log, so the counts in a test start at zero and
    // leave out whatever the load itself requested.
    std::unique_ptr<CalendarModel> loadedModel()
    {
        auto model = std::make_unique<CalendarModel>();
        model->setConnection(connectionTo(m_server));
        nettest::runVoid(model->load());
        m_server.clearRequests();
        return model;
    }

    QList<FakeServer::Request> syncs() const { return m_server.requestsTo(FakeServer::adminPath(u"sync"_s)); }
    // The cast gives an int, so counts compare with literals such as 1 without mixing types.
    int requestsTo(const QString& path) const { return int(m_server.requestsTo(FakeServer::adminPath(path)).size()); }

private Q_SLOTS:
    // ---- Change feed ----

    // The first pass sends cursor 0 and only keeps the answer's cursor. A
    // pass asks for the laid-out days, not the load window: changes on
    // loaded days outside the view wait for a full load or a refresh.
    void firstPassSetsCursor()
    {
        auto model = loadedModel();
        // Events and version are kept from before the pass, since the test is that neither is
        // touched by it.
        const QList<CalendarEvent> events = model->events();
        const int version = model->loadVersion();
        nettest::runVoid(model->liveUpdates().syncFeed());
        QCOMPARE(syncs().size(), 1);
        const QMap<QString, QString> query = syncs().first().query();
        QCOMPARE(query.value(u"since"_s), u"0"_s);
        const auto view = model->viewRange();
        QCOMPARE(query.value(u"from"_s), view->first);
        QCOMPARE(query.value(u"to"_s), view->second);
        // This tells the two ranges apart: the check of `from` above would also pass for the load
        // window if both began on the same day.
        QVERIFY(query.value(u"from"_s) != model->range()->first);
        // The 42 comes from the suite's server, as nothing here scripts a feed answer. Later tests
        // rely on it as the cursor after one pass.
        QCOMPARE(model->liveUpdates().feedCursor(), 42);
        QCOMPARE(titlesOf(model->events()), titlesOf(events));
        QCOMPARE(model->loadVersion(), version);
        QCOMPARE(requestsTo(u"overview"_s), 0);
    }

    // Later passes splice by key; gone events and changed availability
    // bring a view-only structures refresh, other changes don't.
    void laterPassesSplice_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("titles");
        // True when the pass must also bring a structures refresh, seen below as one request for
        // the overview.
        QTest::addColumn<bool>("structures");
        // The event has the calendar and event id of the loaded "Review", so it takes that event's
        // place and the list stays at two.
        QTest::newRow("changed") << feedJson({ eventJson(u"e2"_s, u"Review moved"_s) }, {}, 43)
                                 << QStringList { u"Standup"_s, u"Review moved"_s } << false;
        // No loaded event has the id e7, so it is added as a third. Its availability flag is what
        // asks for the refresh.
        QTest::newRow("availability changed") << feedJson({ eventJson(u"e7"_s, u"Open"_s, true) }, {}, 43)
                                              << QStringList { u"Standup"_s, u"Review"_s, u"Open"_s } << true;
        // Nothing loaded has the id e9, so the titles stay, yet the refresh still comes: a gone
        // entry counts whether or not it matches a loaded event.
        QTest::newRow("gone, matching nothing")
            << feedJson({}, { QJsonObject { { u"calendarId"_s, u"c1"_s }, { u"eventId"_s, u"e9"_s } } }, 43)
            << QStringList { u"Standup"_s, u"Review"_s } << true;
        // Only the cursor moves, from 42 to 43.
        QTest::newRow("nothing") << feedJson({}, {}, 43) << QStringList { u"Standup"_s, u"Review"_s } << false;
    }
    void laterPassesSplice()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, titles);
        QFETCH(bool, structures);
        auto model = loadedModel();
        // Without this pass the next one would itself be the first: it would send 0 and keep only
        // the cursor, splicing nothing.
        nettest::runVoid(model->liveUpdates().syncFeed());
        // The view reload of a structures refresh lists nothing new.
        m_server.onAdmin(
            u"GET"_s, u"week-events"_s, FakeServer::Reply::json(compact({ { u"events"_s, QJsonArray() } })));
        // Scripted after the first pass, so that one still got the suite's own answer and its
        // cursor 42.
        m_server.onAdmin(u"GET"_s, u"sync"_s, FakeServer::Reply::json(answer));
        const int version = model->loadVersion();
        nettest::runVoid(model->liveUpdates().syncFeed());
        QCOMPARE(syncs().last().query().value(u"since"_s), u"42"_s);
        QCOMPARE(titlesOf(model->events()), titles);
        QCOMPARE(requestsTo(u"overview"_s), structures ? 1 : 0);
        QCOMPARE(model->liveUpdates().feedCursor(), 43);
        // Equal titles alone don't mean nothing changed: in the row "gone, matching nothing" they
        // are equal, but the refresh makes this true.
        const bool changed = titles != QStringList { u"Standup"_s, u"Review"_s } || structures;
        // A lower bound, as a splice followed by a refresh may raise the version more than once.
        // Only the pass that changes nothing has an exact value to hold to.
        QVERIFY(model->loadVersion() >= version + (changed ? 1 : 0));
        if (!changed)
            QCOMPARE(model->loadVersion(), version);
    }

    // What was read of an event the feed says changed or gone is let go (a
    // deleted event keeps nothing, a changed one is read again); the rest stays.
    void feedForgetsDetailsOfChangedAndGone()
    {
        auto model = loadedModel();
        nettest::runVoid(model->liveUpdates().syncFeed());
        const EventRef standup { u"c1"_s, u"e1"_s };
        const EventRef review { u"c1"_s, u"e2"_s };
        // In neither list of the answer below, so its detail shows that the pass drops single
        // entries and not the whole cache.
        const EventRef untouched { u"c1"_s, u"e5"_s };
        // Empty details will do, since only their presence in the cache is checked.
        for (const EventRef& ref : { standup, review, untouched })
            model->eventDetails().keepDetail(ref, EventDetail {});
        // The view reload of a structures refresh lists nothing new.
        m_server.onAdmin(
            u"GET"_s, u"week-events"_s, FakeServer::Reply::json(compact({ { u"events"_s, QJsonArray() } })));
        m_server.onAdmin(u"GET"_s, u"sync"_s,
            FakeServer::Reply::json(feedJson({ eventJson(u"e2"_s, u"Review moved"_s) },
                { QJsonObject { { u"calendarId"_s, u"c1"_s }, { u"eventId"_s, u"e1"_s } } }, 43)));
        nettest::runVoid(model->liveUpdates().syncFeed());
        // "Standup" (e1) is gone and "Review" (e2) has its new title, so one event is left of two.
        QCOMPARE(titlesOf(model->events()), QStringList { u"Review moved"_s });
        QVERIFY(!model->eventDetails().detailCache().contains(standup));
        QVERIFY(!model->eventDetails().detailCache().contains(review));
        QVERIFY(model->eventDetails().detailCache().contains(untouched));
    }

    // The cache of details holds at most `detailsKept`: when full, those of
    // events no longer loaded go first.
    void detailCacheHoldsAtMost()
    {
        auto model = loadedModel();
        const EventRef loaded { u"c1"_s, u"e1"_s };
        model->eventDetails().keepDetail(loaded, EventDetail {});
        // Starts at 1 because the loaded event already takes one place: with a limit of 5, four
        // more entries fill the cache exactly. Their ids match no loaded event.
        for (qsizetype i = 1; i < EventDetailsSection::detailsKept; ++i)
            model->eventDetails().keepDetail(EventRef { u"c1"_s, u"gone-%1"_s.arg(i) }, EventDetail {});
        QCOMPARE(model->eventDetails().detailCache().size(), EventDetailsSection::detailsKept);
        // Kept again: no room needed.
        model->eventDetails().keepDetail(loaded, EventDetail {});
        QCOMPARE(model->eventDetails().detailCache().size(), EventDetailsSection::detailsKept);
        // Loaded but not yet cached, so this one does need room in the full cache.
        const EventRef next { u"c1"_s, u"e2"_s };
        model->eventDetails().keepDetail(next, EventDetail {});
        // All the entries of unloaded events went at once, not just one to make room: what is left
        // is e1, kept from the start, and e2.
        QCOMPARE(model->eventDetails().detailCache().size(), 2);
        QVERIFY(model->eventDetails().detailCache().contains(loaded));
        QVERIFY(model->eventDetails().detailCache().contains(next));
    }

    // A server without a feed switches it off for 300 s, counted on the
    // clock's instants; the cursor stays.
    void noFeedSwitchesOff()
    {
        auto model = loadedModel();
        nettest::runVoid(model->liveUpdates().syncFeed());
        m_server.onAdmin(u"GET"_s, u"sync"_s, FakeServer::Reply::empty(404));
        nettest::runVoid(model->liveUpdates().syncFeed());
        // One request from the pass that set the cursor and one that got the 404.
        QCOMPARE(syncs().size(), 2);
        // Compared exactly, which works because the environment's clock moves only when the test
        // sets it.
        QCOMPARE(model->liveUpdates().feedOffUntil(), m_env.clock->now().addSecs(300));
        QCOMPARE(model->liveUpdates().feedCursor(), 42);
        // One second short of the end: the pass returns without a request, so the count stays at
        // 2.
        m_env.clock->setNow(m_env.clock->now().addSecs(299));
        nettest::runVoid(model->liveUpdates().syncFeed());
        QCOMPARE(syncs().size(), 2);
        // 299 + 1 = 300 s, the very instant in `feedOffUntil`. The end is not part of the pause,
        // so this pass asks again.
        m_env.clock->setNow(m_env.clock->now().addSecs(1));
        nettest::runVoid(model->liveUpdates().syncFeed());
        QCOMPARE(syncs().size(), 3);
    }

    // A failed pass reports nothing and keeps the cursor, but counts as a
    // recent pass.
    void failedPassIsSilent()
    {
        auto model = loadedModel();
        nettest::runVoid(model->liveUpdates().syncFeed());
        m_server.onAdmin(u"GET"_s, u"sync"_s, FakeServer::Reply::error(500, u"broken"_s));
        nettest::runVoid(model->liveUpdates().syncFeed());
        QVERIFY(!model->error());
        QCOMPARE(model->liveUpdates().feedCursor(), 42);
        QCOMPARE(model->liveUpdates().feedSyncedAt(), m_env.clock->now());
    }

    // ---- Account links ----

    void lacksOwnCalendars_data()
    {
        QTest::addColumn<bool>("hasGoogle");
        QTest::addColumn<GoogleStatus>("google");
        QTest::addColumn<bool>("lacks");
        // Without a status the `google` column is ignored: the test hands over nullopt in its
        // place.
        QTest::newRow("no status") << false << GoogleStatus {} << false;
        // Calendars are reported as lacking only for a link known to be connected; unknown counts
        // like not connected.
        QTest::newRow("connected unknown") << true << googleOf(std::nullopt, std::nullopt, 0) << false;
        QTest::newRow("not connected") << true << googleOf(false, std::nullopt, 0) << false;
        // No calendar is set here either, but a link that must be renewed first doesn't count as
        // lacking them.
        QTest::newRow("needs reconnect") << true << googleOf(true, true, 0) << false;
        // Two of three are set, and one missing is enough. An unknown `needsReconnect` doesn't
        // stand in the way.
        QTest::newRow("bookings calendar missing") << true << googleOf(true, std::nullopt, 2) << true;
        QTest::newRow("all three") << true << googleOf(true, false, 3) << false;
    }
    void lacksOwnCalendars()
    {
        QFETCH(bool, hasGoogle);
        QFETCH(GoogleStatus, google);
        QFETCH(bool, lacks);
        CalendarModel model;
        model.calendars().setGoogle(hasGoogle ? std::optional<GoogleStatus>(google) : std::nullopt);
        QCOMPARE(model.accounts().lacksOwnCalendars(), lacks);
    }

    // Only a web page from the server goes to the browser: https, or http on
    // this computer. Any other address counts as none.
    void zoomAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << u"https://zoom.example/oauth?x=1"_s << true;
        // Plain http passes for the loopback address, while the next row refuses it for another
        // host.
        QTest::newRow("http on this computer") << u"http://127.0.0.1:9/connect"_s << true;
        QTest::newRow("http elsewhere") << u"http://zoom.example/oauth"_s << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("program scheme") << u"zoommtg://join?x=1"_s << false;
        QTest::newRow("not an address") << u""_s << false;
    }
    void zoomAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        m_server.onAdmin(u"POST"_s, u"zoom/connect"_s, FakeServer::Reply::json(compact({ { u"url"_s, url } })));
        // Declared before the model, which gets its address, so it is destroyed after the model.
        FakeWindow window;
        CalendarModel model;
        model.setWindow(&window);
        model.setConnection(connectionTo(m_server));
        model.accounts().connectZoom();
        // `connectZoom` returns before the server has answered, so the test waits for the request
        // to arrive.
        QVERIFY(nettest::pumpUntil([&] { return requestsTo(u"zoom/connect"_s) == 1; }));
        if (opened) {
            // The request being in doesn't mean its answer has been handled, so this check is
            // repeated until the window has the address or time runs out.
            QTRY_COMPARE(window.opened.size(), 1);
            QCOMPARE(window.opened.first(), QUrl(url));
        } else {
            // There is no event to wait for when nothing should open, so a wrongly opened address
            // gets 100 ms to show up.
            QTest::qWait(100);
            QVERIFY(window.opened.isEmpty());
        }
        // Holds for the refused addresses too: they are dropped without a message.
        QVERIFY(!model.error());
    }

    // A failed Zoom connection shows its message.
    void zoomFailureShows()
    {
        m_server.onAdmin(u"POST"_s, u"zoom/connect"_s, FakeServer::Reply::error(502, u"x"_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.accounts().connectZoom();
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        // A 502 is shown as an unreachable server, with a general text in place of the "x" the
        // server sent.
        QCOMPARE(model.error(), u"The server can’t be reached."_s);
    }

    // A failed status read clears Google; a failed calendar read keeps the list.
    void reloadGoogleFailures()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        // Status and list are both filled first, so that the one being cleared and the other being
        // kept can be seen.
        model.calendars().setGoogle(googleOf(true, std::nullopt, 0));
        model.calendars().setCalendarInfos({ calendarOf(u"kept"_s, u"owner"_s) });
        m_server.onAdmin(u"GET"_s, u"google"_s, FakeServer::Reply::error(500, u"x"_s));
        m_server.onAdmin(u"GET"_s, u"google/calendars"_s, FakeServer::Reply::error(500, u"x"_s));
        nettest::runVoid(model.accounts().reloadGoogle());
        QVERIFY(!model.calendars().google());
        QCOMPARE(model.calendars().calendarInfos().size(), 1);
        QCOMPARE(model.calendars().calendarInfos().first().id, u"kept"_s);
    }

    // A refused iCloud link throws the server's message and keeps the state
    // shown; the password travels only in the request's body.
    void connectICloudRefused()
    {
        CalendarModel model;
        const auto without = nettest::runVoid(model.accounts().connectICloud(u"me"_s, u"secret-pw"_s));
        // Without a connection the task fails before anything is sent, which the single request
        // counted below confirms.
        QVERIFY(without.failure().startsWith(u"api:unreachable"_s));
        model.setConnection(connectionTo(m_server));
        // Gives the refusal a state it could wrongly clear.
        model.calendars().setICloud(ICloudStatus {});
        m_server.onAdmin(u"POST"_s, u"icloud"_s, FakeServer::Reply::error(401, u"Wrong app password"_s));
        const auto refused = nettest::runVoid(model.accounts().connectICloud(u"me"_s, u"secret-pw"_s));
        QVERIFY(refused.error);
        QVERIFY(model.calendars().icloud());
        // The failure goes to the caller that awaits the task, not also to the model's own error.
        QVERIFY(!model.error());
        const QList<FakeServer::Request> sent = m_server.requestsTo(FakeServer::adminPath(u"icloud"_s));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(sent.first().body).object().value(u"password"_s).toString(), u"secret-pw"_s);
        QVERIFY(!sent.first().rawQuery.contains(u"secret"_s));
        // The text of the failure must not repeat the password either, as it may end up in front
        // of a user or in a log.
        QVERIFY(!refused.failure().contains(u"secret"_s));
    }

    // Creating the calendars stores the answer, reads the link again and reloads everything.
    void createOwnCalendars()
    {
        CalendarModel model;
        const auto without = nettest::runVoid(model.accounts().createOwnCalendars());
        QVERIFY(without.failure().startsWith(u"api:unreachable"_s));
        model.setConnection(connectionTo(m_server));
        const auto outcome = nettest::runVoid(model.accounts().createOwnCalendars());
        QCOMPARE(outcome.failure(), u"value"_s);
        QCOMPARE(requestsTo(u"google/create-calendars"_s), 1);
        QCOMPARE(requestsTo(u"google"_s), 2);
        QCOMPARE(requestsTo(u"overview"_s), 1);
        // This test never calls `load()` itself, so a loaded range can only come from the reload
        // that follows the creation.
        QVERIFY(model.loadedRange());
    }

    // ---- Read-ahead, booking slots ----

    // One request per event: none while cached or under way, none offline;
    // a failed one is tried again on the next visit.
    void readAheadOncePerEvent()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const EventRef ref { u"c1"_s, u"e1"_s };
        // Holding the answer keeps the request under way for as long as the test needs to ask
        // again.
        m_server.holdNext(FakeServer::adminPath(u"calendar-events/detail"_s));
        model.eventDetails().readAhead(ref);
        model.eventDetails().readAhead(ref);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        // The first two calls come back to back, this one once the server has the request: both
        // cases must join the read under way.
        model.eventDetails().readAhead(ref);
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return model.eventDetails().detailCache().contains(ref); }));
        // Now the detail is cached, the other reason not to ask. Settling afterwards gives an
        // unwanted request time to reach the log before it is counted.
        model.eventDetails().readAhead(ref);
        ModelEnvironment::settle();
        QCOMPARE(requestsTo(u"calendar-events/detail"_s), 1);

        const EventRef other { u"c1"_s, u"e2"_s };
        m_server.failNext(FakeServer::Reply::error(500, u"x"_s));
        model.eventDetails().readAhead(other);
        // A failed read leaves nothing in the cache to wait for, so its end is seen by the event
        // leaving `detailAhead`. Were it to stay there, the next visit would take it for under
        // way.
        QVERIFY(nettest::pumpUntil([&] { return model.eventDetails().detailAhead().isEmpty(); }));
        QVERIFY(!model.eventDetails().detailCache().contains(other));
        model.eventDetails().readAhead(other);
        QVERIFY(nettest::pumpUntil([&] { return model.eventDetails().detailCache().contains(other); }));
        // One for the first event, and two for the second: the failed read and its repeat.
        QCOMPARE(requestsTo(u"calendar-events/detail"_s), 3);

        // Comes last because the mark sits in a shared object and the reads above need the server
        // within reach.
        ServerReach::shared().unreachable();
        model.eventDetails().readAhead(EventRef { u"c1"_s, u"e3"_s });
        QVERIFY(model.eventDetails().detailAhead().isEmpty());
    }

    // Slots that arrive after the booking's length changed are dropped; a
    // choice no longer among the slots is cleared.
    void bookingSlots()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        AdminPage page;
        page.slug = u"intro"_s;
        page.id = u"pg1"_s;
        // A choice for 8 to 9 o'clock that the server's slots don't contain, for the second load
        // to clear.
        const Span gone { ModelEnvironment::local(2024, 3, 5, 8), ModelEnvironment::local(2024, 3, 5, 9) };
        model.editState().setOwnBooking(OwnBooking { u"s1"_s, page, Length(), {}, gone, std::nullopt });
        m_server.holdNext(FakeServer::adminPath(u"structures/s1/pages/pg1/slots"_s));
        // Started but not awaited, so the booking can change while the answer is held.
        auto stale = nettest::startVoid(model.bookings().loadBookingSlots());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        // The booking is copied, altered and set back while the request is at the server. The
        // answer then belongs to the old length.
        OwnBooking changed = *model.editState().ownBooking();
        changed.length = Length::ofMinutes(60);
        model.editState().setOwnBooking(changed);
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return stale->outcome->done; }));
        // The late answer was let through and the task ended, yet no slot was stored.
        QVERIFY(model.editState().ownBooking()->slots.isEmpty());

        // Nothing changes during this load, so its two slots are kept, and only now is the old
        // choice measured against them.
        nettest::runVoid(model.bookings().loadBookingSlots());
        QCOMPARE(model.editState().ownBooking()->slots.size(), 2);
        QVERIFY(!model.editState().ownBooking()->chosen);

        // A booking made for an existing event loads no slots.
        m_server.clearRequests();
        // `changed` is still the copy from before the second load, so setting it also takes the
        // booking back to no slots and the old choice. That doesn't matter here, as only requests
        // are counted.
        changed.from = FromEvent { EventRef { u"c1"_s, u"e1"_s }, u"Standup"_s };
        model.editState().setOwnBooking(changed);
        nettest::runVoid(model.bookings().loadBookingSlots());
        QCOMPARE(requestsTo(u"structures/s1/pages/pg1/slots"_s), 0);
    }
};

// The class has Q_OBJECT inside a .cpp file, so moc's output is included here, after the class it
// refers to.
TOLVA_TEST_MAIN(TestModelFeed)
#include "tst_ModelFeed.moc"
