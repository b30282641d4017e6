#include "HeldKeyStore.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "fakeserver/PeopleServer.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/live/LiveSection.h"
#include "model/notifications/LinksSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/OfflineStartSection.h"
#include "model/undo/UndoSection.h"

#include "model/queue/OutboxWriter.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "phrase/RepeatRule.h"

#include <QFile>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>

#include <QCoroFuture>

namespace {

const QUrl kA { u"https://a.example"_s };
const QUrl kB { u"https://b.example"_s };
const QUrl kC { u"https://c.example"_s };

Connection connectionOf(const QUrl& origin, const QString& key = u"key"_s, bool session = false)
{
    return Connection { origin, key, session };
}

UndoStep step(const QString& name)
{
    return UndoStep { name, {} };
}

/// Fills everything a server leaves in the model.
void fillServerState(CalendarModel& model)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = u"e1"_s;
    event.title = u"Review"_s;
    event.start = ModelEnvironment::start();
    event.end = event.start.addSecs(3600);

    Overview overview;
    Structure structure;
    structure.id = u"s1"_s;
    overview.sites = { structure };
    Poll poll;
    poll.id = u"p1"_s;

    model.setEvents({ event });
    model.setLayers({ StructureLayer { structure, {}, {} } });
    model.polls().setPolls({ poll });
    model.setOverview(overview);
    model.calendars().setCalendarInfos({ CalendarInfo {} });
    model.calendars().setSeenCalendars({ { u"work"_s, CalendarEntry { u"work"_s, u"Work"_s, RGB {}, false } } });
    model.setLoadedRange(u"range"_s);
    model.calendars().setGoogle(GoogleStatus {});
    model.calendars().setICloud(ICloudStatus {});
    model.accounts().setVideoCallStatus(AdminAPI::ZoomStatus { true, true, u"me@x"_s });
    model.structures().setRawStructures({ { u"s1"_s, QJsonObject { { u"id"_s, u"s1"_s } } } });
    model.structures().setOrder({ u"s1"_s });
    model.structures().setLinksOrder({ u"l1"_s });
    model.structures().setPrivateLinks({ PrivateLink {} });
    model.structures().setPageSlots({ Span { event.start, event.end } });
    model.structures().setSlotCounts({ { u"slug"_s, SlotCount { 3, SlotCount::Lengths { 30, 60 } } } });
    model.eventDetails().detailCache().insert(EventRef { u"work"_s, u"e1"_s }, EventDetail {});
    model.eventDetails().detailAhead().insert(EventRef { u"work"_s, u"e2"_s });

    model.liveUpdates().setFeedCursor(12);
    model.liveUpdates().setFeedOffUntil(event.end);
    model.liveUpdates().setFeedSyncedAt(event.start);
    model.offlineStart().setReachRetry(ModelTask());
    model.liveUpdates().setFeedTask(ModelTask());
    model.editQueue().setOutboxRestored(true);
    model.editQueue().setQueuedEdits({ QueuedEdit {} });
    model.editQueue().setSendingEdits({ QueuedEdit {} });
    model.editQueue().setStuckEdits({ QueuedEdit {} });
    model.editQueue().setSettling({ { u"e1"_s, SettlingEvent { event, event.end } } });
    model.editQueue().setMadeShown({ { QUuid::createUuid(), event.end } });
    model.liveUpdates().setLiveTopics({ u"events"_s });
    model.editCursor().setClipboard(
        { EventCopy { u"work"_s, u"Review"_s, event.start, event.end, false, std::nullopt } });
    model.undoHistory().setUndoStack({ step(u"Move"_s) });
    model.undoHistory().setRedoStack({ step(u"Delete"_s) });
    model.editQueue().setPendingTask(ModelTask());

    model.workspaces().setLayers({ StructureLayer { structure, {}, {} } });
    PeopleList people;
    people.me = PeopleMe { 1, u"me"_s, {}, {} };
    model.people().apply(people);
    model.people().setOpen(true);
    model.people().setPicked({ 1 });
    model.people().setSpans({ { PeopleStore::spanKey(PeopleKind::work, 1), {} } }, {});

    model.editState().assignEdit(EditState { u"s1"_s });
    model.settingsDrafts().setSettingsDraft(
        SettingsDraft { .key = u"structure:s2"_s, .target = SettingsDraft::Target::structure(u"s2"_s) });
    model.setSheet(Sheet::Links);
    model.editState().setSelection(Selection::draft(event.start, event.end, QRectF()));
}

} // namespace

class TestModelSession : public ServerModelSuite {
    Q_OBJECT

private:
    int logouts() const { return int(m_server.requestsTo(u"/auth/logout"_s).size()); }

    /// Keeps an answer for the account of `key` on `origin`.
    static void keepAnswer(const QUrl& origin, const QString& key = u"key"_s)
    {
        OfflineCache::of(origin).keep(Account::of(origin, key).id, u"overview"_s, {}, "{}");
        OfflineCache::of(origin).waitForWrites();
    }
    static bool hasKept(const QUrl& origin, const QString& key = u"key"_s)
    {
        OfflineCache::of(origin).waitForWrites();
        return OfflineCache::of(origin).kept(Account::of(origin, key).id, u"overview"_s, {}).has_value();
    }

private Q_SLOTS:

    // What a change of connection resets and what it keeps.
    void connectionChange_data()
    {
        QTest::addColumn<bool>("fromA");
        QTest::addColumn<std::optional<Connection>>("to");
        QTest::addColumn<bool>("resets");
        QTest::addColumn<bool>("keepsCacheOfA");

        QTest::newRow("A to B") << true << std::optional(connectionOf(kB)) << true << true;
        QTest::newRow("A again") << true << std::optional(connectionOf(kA)) << false << true;
        QTest::newRow("A with a new key") << true << std::optional(connectionOf(kA, u"other"_s)) << true << true;
        QTest::newRow("A as a session") << true << std::optional(connectionOf(kA, u"key"_s, true)) << true << true;
        QTest::newRow("A to none") << true << std::optional<Connection>() << true << false;
        QTest::newRow("none to B") << false << std::optional(connectionOf(kB)) << true << true;
    }
    void connectionChange()
    {
        QFETCH(bool, fromA);
        QFETCH(std::optional<Connection>, to);
        QFETCH(bool, resets);
        QFETCH(bool, keepsCacheOfA);

        CalendarModel model;
        if (fromA)
            model.setConnection(connectionOf(kA));
        keepAnswer(kA);
        keepAnswer(kB);
        fillServerState(model);
        const int undoVersion = model.undoVersion();
        model.setConnection(to);

        QCOMPARE(model.connection(), to);
        QCOMPARE(hasKept(kA), keepsCacheOfA);
        QVERIFY(hasKept(kB));
        QCOMPARE(model.editCursor().clipboard().size(), 1); // copies may be pasted anywhere

        if (!resets) {
            QCOMPARE(model.events().size(), 1);
            QCOMPARE(model.editQueue().queuedEdits().size(), 1);
            QCOMPARE(model.undoHistory().undoStack().size(), 1);
            QVERIFY(model.editQueue().pendingTask());
            QVERIFY(model.editState().edit());
            QVERIFY(model.sheet());
            QCOMPARE(model.undoVersion(), undoVersion);
            QCOMPARE(model.workspaces().layers().size(), 1);
            QVERIFY(model.people().overlay(std::nullopt));
            return;
        }
        // Loaded data and drafts
        QVERIFY(model.events().isEmpty());
        QVERIFY(model.layers().isEmpty());
        QVERIFY(model.polls().list().isEmpty());
        QVERIFY(!model.overview());
        QVERIFY(model.calendars().calendarInfos().isEmpty());
        QVERIFY(model.calendars().seenCalendars().isEmpty());
        QVERIFY(!model.loadedRange());
        QVERIFY(!model.settingsDrafts().settingsDraft());
        QVERIFY(!model.editState().leaving());
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.sheet());
        QVERIFY(!model.editState().selection());
        // Edit queue, feed and live stream
        QVERIFY(!model.offlineStart().reachRetry());
        QVERIFY(!model.liveUpdates().feedTask());
        QVERIFY(!model.liveUpdates().feedCursor());
        QVERIFY(!model.liveUpdates().feedOffUntil());
        QVERIFY(!model.editQueue().outboxRestored());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(model.editQueue().sendingEdits().isEmpty());
        QVERIFY(model.editQueue().stuckEdits().isEmpty());
        QVERIFY(model.editQueue().settling().isEmpty());
        QVERIFY(model.editQueue().madeShown().isEmpty());
        QVERIFY(!model.liveUpdates().live());
        QVERIFY(!model.liveUpdates().liveConnected());
        QVERIFY(model.liveUpdates().liveTopics().isEmpty());
        // The stores of workspaces and people
        QVERIFY(model.workspaces().layers().isEmpty());
        QVERIFY(!model.people().overlay(std::nullopt));
        // Undo steps of the old server never run against the new one.
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        QVERIFY(model.undoHistory().redoStack().isEmpty());
        QVERIFY(model.undoVersion() > undoVersion);
        // The hold of a repeat change ends with its server.
        QVERIFY(!model.editQueue().pendingTask());
        // The old server's statuses, structures, orders, links, slots and caches.
        QVERIFY(!model.calendars().google());
        QVERIFY(!model.calendars().icloud());
        QVERIFY(!model.accounts().videoCallStatus());
        QVERIFY(model.structures().rawStructures().isEmpty());
        QVERIFY(model.structures().order().isEmpty());
        QVERIFY(model.structures().linksOrder().isEmpty());
        QVERIFY(model.structures().privateLinks().isEmpty());
        QVERIFY(model.structures().pageSlots().isEmpty());
        QVERIFY(model.structures().slotCounts().isEmpty());
        QVERIFY(model.eventDetails().detailCache().isEmpty());
        QVERIFY(model.eventDetails().detailAhead().isEmpty());
    }

    // A held repeat change stays with the server it was made on: queued in
    // that server's outbox at the change, sent to no server then, and sent to
    // that one when it is used again; without an old server it is dropped.
    void heldRepeatChangeStaysWithItsServer_data()
    {
        QTest::addColumn<bool>("fromA");
        QTest::addColumn<bool>("toB"); // else to none
        QTest::addColumn<bool>("keptForA");
        QTest::newRow("A to B") << true << true << true;
        QTest::newRow("A to none") << true << false << true;
        QTest::newRow("none to B") << false << true << false;
    }
    void heldRepeatChangeStaysWithItsServer()
    {
        QFETCH(bool, fromA);
        QFETCH(bool, toB);
        QFETCH(bool, keptForA);
        FakeServer& serverA = m_server;
        FakeServer& serverB = m_other;
        const QString eventsPath = FakeServer::adminPath(u"calendar-events"_s);

        CalendarModel model;
        if (fromA)
            model.setConnection(connectionTo(serverA));
        const QString outboxA = EditQueueSection::outboxName(Account::of(serverA.origin(), u"k1"_s));
        ModelTask hold;
        PendingRepeat held;
        held.ref = EventRef { u"work"_s, u"r1"_s };
        held.scope = RepeatScope::Following;
        held.rule = RepeatRule::daily();
        held.props = QJsonObject { { u"title"_s, u"Standup"_s } };
        model.editQueue().setPendingRepeat(held);
        model.editQueue().setPendingTask(hold);
        model.setConnection(toB ? std::optional(connectionTo(serverB)) : std::nullopt);

        QVERIFY(!model.editQueue().pendingRepeat());
        QVERIFY(hold.isCancelled());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        m_env.clock->advance(5s);
        ModelEnvironment::settle();
        QTest::qWait(50);
        QVERIFY(serverA.requestsTo(eventsPath).isEmpty());
        QVERIFY(serverB.requestsTo(eventsPath).isEmpty());
        QVERIFY(!model.error());
        OutboxWriter::shared().waitForDone();
        QFile file(AppProfile::supportFolder() + u'/' + outboxA);
        QCOMPARE(file.exists(), keptForA);
        if (!keptForA)
            return;

        model.setConnection(connectionTo(serverA));
        model.editQueue().restoreOutbox();
        QVERIFY(nettest::pumpUntil([&] { return !serverA.requestsTo(eventsPath).isEmpty(); }));
        const FakeServer::Request sent = serverA.requestsTo(eventsPath).constFirst();
        QCOMPARE(sent.method, u"PATCH"_s);
        const QJsonObject body = QJsonDocument::fromJson(sent.body).object();
        QCOMPARE(body[u"eventId"_s].toString(), u"r1"_s);
        QCOMPARE(body[u"scope"_s].toString(), u"following"_s);
        QCOMPARE(body[u"recurrence"_s].toArray(), QJsonArray { u"RRULE:FREQ=DAILY"_s });
        QCOMPARE(body[u"props"_s][u"title"_s].toString(), u"Standup"_s);
        QVERIFY(serverB.requestsTo(eventsPath).isEmpty());
    }

    // A held repeat change its server refuses is reported under that server
    // once it is used again, and kept aside, not lost silently; the server in
    // between hears nothing of it.
    void heldRepeatChangeRefusedIsReported()
    {
        m_server.onAdmin(u"PATCH"_s, u"calendar-events"_s, FakeServer::Reply::error(422, u"Event not found"_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        PendingRepeat held;
        held.ref = EventRef { u"work"_s, u"r1"_s };
        held.scope = RepeatScope::All;
        model.editQueue().setPendingRepeat(held);
        model.setConnection(connectionTo(m_other));
        ModelEnvironment::settle();
        QTest::qWait(50);
        QVERIFY(!model.error());

        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QVERIFY2(model.error()->contains(u"Event not found"_s), qPrintable(*model.error()));
        QCOMPARE(model.editQueue().stuckEdits().size(), 1);
        QVERIFY(m_other.requestsTo(FakeServer::adminPath(u"calendar-events"_s)).isEmpty());
    }

    // A pending leave action is dropped without running.
    void connectionChangeDropsLeaveAction()
    {
        CalendarModel model;
        model.setConnection(connectionOf(kA));
        model.editState().assignEdit(EditState { u"s1"_s });
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"structure:s1"_s, .target = SettingsDraft::Target::structure(u"s1"_s) });
        bool ran = false;
        model.editState().leaveEditor(std::nullopt, [&] { ran = true; });
        QVERIFY(model.editState().leaving());
        model.setConnection(connectionOf(kB));
        QVERIFY(!model.editState().leaving());
        QVERIFY(!model.editState().hasLeavingAction());
        QVERIFY(!ran);
    }

    // The shared reachability follows the connection.
    void reachFollowsConnection()
    {
        CalendarModel model;
        model.setConnection(connectionOf(kA));
        QCOMPARE(ServerReach::shared().origin(), std::optional(kA.toString()));
        model.setConnection(connectionOf(kB));
        QCOMPARE(ServerReach::shared().origin(), std::optional(kB.toString()));
    }

    // Switching to a known server.
    void useServer_data()
    {
        QTest::addColumn<QUrl>("server");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("other saved server") << kB << kB;
        QTest::newRow("current server") << kA << kA;
        QTest::newRow("server without key") << kC << kA;
    }
    void useServer()
    {
        QFETCH(QUrl, server);
        QFETCH(QUrl, expected);
        connectionOf(kB, u"key-b"_s).save();
        connectionOf(kA, u"key-a"_s).save();
        CalendarModel model;
        QCOMPARE(model.connection()->origin, kA);
        model.setEvents({ CalendarEvent {} });
        model.useServer(server);
        QCOMPARE(model.connection()->origin, expected);
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::optional(expected.toString()));
        QCOMPARE(model.events().isEmpty(), expected != kA);
    }

    // The current origin does nothing, even with a changed stored key.
    void useCurrentServerIgnoresNewKey()
    {
        connectionOf(kA, u"key-a"_s).save();
        CalendarModel model;
        connectionOf(kA, u"key-new"_s).save();
        model.useServer(kA);
        QCOMPARE(model.connection()->key, u"key-a"_s);
    }

    // A switch asked for while an earlier one still waits for its key wins,
    // whichever key comes first: the earlier switch never takes hold, its
    // server is not made current, and no key is written on the way.
    void laterSwitchWins_data()
    {
        QTest::addColumn<QUrl>("second");
        QTest::addColumn<bool>("secondAnswersFirst");
        QTest::newRow("first key comes first") << kC << false;
        QTest::newRow("second key comes first") << kC << true;
        QTest::newRow("back to the current server") << kA << false;
    }
    void laterSwitchWins()
    {
        QFETCH(QUrl, second);
        QFETCH(bool, secondAnswersFirst);
        auto keys = std::make_shared<HeldKeyStore>();
        KeyStore::install(keys);
        QVERIFY(connectionOf(kB, u"key-b"_s).save());
        QVERIFY(connectionOf(kC, u"key-c"_s).save());
        QVERIFY(connectionOf(kA, u"key-a"_s).save());
        CalendarModel model;
        QCOMPARE(model.connection()->origin, kA);
        model.setEvents({ CalendarEvent {} });
        QList<QUrl> taken;
        connect(&model, &CalendarModel::changed, this, [&] {
            if (model.connection() && (taken.isEmpty() || taken.last() != model.connection()->origin))
                taken.append(model.connection()->origin);
        });
        keys->writes.clear();
        keys->holding = true;

        model.useServer(kB);
        QCOMPARE(keys->held(), QStringList { kB.toString() });
        // Nothing has moved while the key is read.
        QCOMPARE(model.connection()->origin, kA);
        QCOMPARE(model.events().size(), 1);
        model.useServer(second);
        const bool reads = second != kA;
        QCOMPARE(keys->held().size(), reads ? 2 : 1);

        if (secondAnswersFirst) {
            keys->release(second);
            QTRY_COMPARE(keys->answered, 1);
            QCOMPARE(model.connection()->origin, second);
        }
        keys->release(kB);
        QTRY_COMPARE(keys->answered, secondAnswersFirst ? 2 : 1);
        QCOMPARE(model.connection()->origin, secondAnswersFirst ? second : kA);
        if (reads && !secondAnswersFirst) {
            keys->release(second);
            QTRY_COMPARE(keys->answered, 2);
        }
        // The left server's key is read again, to see whether a sign-in
        // replaced it.
        QCOMPARE(keys->held(), reads ? QStringList { kA.toString() } : QStringList());
        if (reads)
            keys->release(kA);
        QTest::qWait(20); // time for anything still to come

        QCOMPARE(model.connection()->origin, second);
        QCOMPARE(model.connection()->key, u"key-"_s + second.host().at(0));
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::optional(second.toString()));
        QVERIFY(!taken.contains(kB));
        QCOMPARE(model.events().isEmpty(), reads);
        QVERIFY(keys->writes.isEmpty());
        QVERIFY(keys->held().isEmpty());
    }

    // Signing out while a switch waits for its key: the sign-out is asked for
    // last, so it goes to the next known server and the switch stops.
    void signOutOverWaitingSwitch()
    {
        auto keys = std::make_shared<HeldKeyStore>();
        KeyStore::install(keys);
        const QUrl a = m_server.origin();
        QVERIFY(connectionOf(kB, u"key-b"_s).save());
        QVERIFY(connectionOf(kC, u"key-c"_s).save());
        QVERIFY(connectionOf(a, u"key-a"_s).save());
        CalendarModel model;
        keys->holding = true;

        model.useServer(kC);
        model.signOut();
        // The signed-out server is forgotten at once, its key with it.
        QVERIFY(!Connection::known().contains(a));
        QVERIFY(!keys->keys.contains(a.toString()));
        QCOMPARE(keys->held(), (QStringList { kC.toString(), kB.toString() }));

        keys->release(kC);
        QTRY_COMPARE(keys->answered, 1);
        QCOMPARE(model.connection()->origin, a);
        keys->release(kB);
        QTRY_COMPARE(keys->answered, 2);
        QCOMPARE(model.connection()->origin, kB);
        QCOMPARE(model.connection()->key, u"key-b"_s);
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::optional(kB.toString()));
        QVERIFY(!model.error());
    }

    // A join through a link that names another saved server waits for that
    // server's key before it switches; a change of server asked for
    // meanwhile wins, and the join then stops without acting: nothing goes
    // to either server, no error shows, and the model stays where the
    // winning change took it.
    void joinStopsWhenAnotherChangeWins_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("workspace") << false;
        QTest::newRow("group") << true;
    }
    void joinStopsWhenAnotherChangeWins()
    {
        QFETCH(bool, group);
        auto keys = std::make_shared<HeldKeyStore>();
        KeyStore::install(keys);
        const QUrl here = m_server.origin();
        const QUrl linked = m_other.origin();
        QVERIFY(connectionOf(kC, u"key-c"_s).save());
        QVERIFY(connectionOf(linked, u"k1"_s).save());
        QVERIFY(connectionOf(here, u"k1"_s).save());
        PeopleServer people(m_other);
        people.addGroup(QJsonObject { { u"id"_s, u"g1"_s }, { u"name"_s, u"Choir"_s }, { u"shares"_s, u"work"_s },
            { u"members"_s, QJsonArray {} } });
        people.addInvite(u"TOKEN1"_s, u"g1"_s);
        CalendarModel model;
        QCOMPARE(model.connection()->origin, here);
        ScriptedQuestions questions;
        questions.answers = group ? QStringList { u"Continue"_s, u"Join"_s } : QStringList { u"Join"_s };
        model.setQuestions(&questions);
        QList<QUrl> taken;
        connect(&model, &CalendarModel::changed, this, [&] {
            if (model.connection() && (taken.isEmpty() || taken.last() != model.connection()->origin))
                taken.append(model.connection()->origin);
        });
        settleRequests();
        m_server.clearRequests();
        m_other.clearRequests();
        keys->holding = true;

        QCoro::Task<void> join
            = group ? model.links().joinGroup(u"TOKEN1"_s, linked) : model.links().joinWorkspace(u"CODE1"_s, linked);
        // The link's key is read before anything is asked; once the user
        // agreed, the switch reads it again.
        QTRY_COMPARE(keys->held(), QStringList { linked.toString() });
        keys->release(linked);
        QTRY_COMPARE(keys->answered, 1);
        QTRY_COMPARE(keys->held(), QStringList { linked.toString() });
        QCOMPARE(questions.asked.size(), group ? 2 : 1);
        QCOMPARE(model.connection()->origin, here);

        // Another change is asked for while the join's key is read, and is done first.
        model.useServer(kC);
        keys->release(kC);
        QTRY_COMPARE(model.connection()->origin, kC);
        keys->holding = false;
        keys->release(linked);
        QTRY_VERIFY(join.isReady());
        while (!keys->held().isEmpty())
            keys->release(QUrl(keys->held().first()));
        settleRequests();

        QCOMPARE(model.connection()->origin, kC);
        QVERIFY(!taken.contains(linked));
        const QString joinPath = FakeServer::adminPath(group ? u"groups/join"_s : u"workspaces/join"_s);
        QVERIFY(m_other.requestsTo(joinPath).isEmpty());
        QVERIFY(m_server.requestsTo(joinPath).isEmpty());
        QCOMPARE(questions.asked.size(), group ? 2 : 1);
        QVERIFY(!model.error());
    }

    // A key the store could not remove is said so, not passed over: the
    // server is forgotten all the same.
    void keyNotRemovedIsReported()
    {
        auto keys = std::make_shared<HeldKeyStore>();
        KeyStore::install(keys);
        const QUrl a = m_server.origin();
        QVERIFY(connectionOf(a, u"key-a"_s).save());
        CalendarModel model;
        keys->failRemoval = true;

        model.signOut();
        QVERIFY(!model.connection());
        QVERIFY(!Connection::known().contains(a));
        QVERIFY(model.error());
        QVERIFY2(model.error()->contains(u"couldn’t be removed"_s), qPrintable(*model.error()));
        QVERIFY(model.error()->contains(Connection::label(a)));
    }

    // Signing out moves to the next known server with a key, or to none; a
    // browser session is ended on its server, an admin key sends nothing.
    // The account's kept answers go with it, another account's stay.
    void signOut_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("serverFails");
        QTest::addColumn<QList<QUrl>>("savedOthers"); // saved before A, in order
        QTest::addColumn<bool>("firstOtherKeyless");
        QTest::addColumn<QUrl>("next"); // empty: none
        QTest::newRow("admin key, alone") << false << false << QList<QUrl>() << false << QUrl();
        QTest::newRow("session key, alone") << true << false << QList<QUrl>() << false << QUrl();
        QTest::newRow("session key, server fails") << true << true << QList<QUrl>() << false << QUrl();
        QTest::newRow("session key, two servers") << true << false << QList<QUrl> { kB } << false << kB;
        QTest::newRow("two servers") << false << false << QList<QUrl> { kB } << false << kB;
        QTest::newRow("first other has no key") << false << false << QList<QUrl> { kB, kC } << true << QUrl();
        QTest::newRow("first other has a key") << false << false << QList<QUrl> { kB, kC } << false << kB;
    }
    void signOut()
    {
        QFETCH(bool, session);
        QFETCH(bool, serverFails);
        QFETCH(QList<QUrl>, savedOthers);
        QFETCH(bool, firstOtherKeyless);
        QFETCH(QUrl, next);
        const QUrl a = m_server.origin();
        for (const QUrl& origin : savedOthers)
            connectionOf(origin, u"key-"_s + origin.host()).save();
        if (firstOtherKeyless)
            KeyStore::current().remove(savedOthers.first().toString());
        connectionOf(a, u"key-a"_s, session).save();
        keepAnswer(a, u"key-a"_s);
        keepAnswer(a, u"someone else's"_s);
        if (serverFails)
            m_server.failAll(FakeServer::Reply::error(500, u"down"_s));

        CalendarModel model;
        QCOMPARE(model.connection()->origin, a);
        model.signOut();

        // The local sign-out is done at once, whatever the server answers.
        QVERIFY(!Connection::known().contains(a));
        if (next.isEmpty()) {
            QVERIFY(!model.connection());
        } else {
            QCOMPARE(model.connection()->origin, next);
            QCOMPARE(m_env.settings().string(u"serverURL"_s), std::optional(next.toString()));
        }
        QVERIFY(!hasKept(a, u"key-a"_s));
        QVERIFY(hasKept(a, u"someone else's"_s));

        if (session) {
            QVERIFY(nettest::pumpUntil([&] { return logouts() > 0; }));
            const FakeServer::Request logout = m_server.requestsTo(u"/auth/logout"_s).first();
            QCOMPARE(logout.method, u"POST"_s);
            QCOMPARE(logout.header("cookie"), QByteArray("ov_admin=key-a"));
        }
        QTest::qWait(50); // time for a second request, if one were sent
        QCOMPARE(logouts(), session ? 1 : 0);
        QCOMPARE(m_server.requests().size(), logouts()); // nothing else goes to the old server
    }

    // What the server said of a key goes with the key: signing in on its
    // server with another key, or signing out; the names of the keys still
    // saved stay, on that server and others. The signed-out account's kept
    // answers go as that account's, named.
    void forgottenKeysUser()
    {
        const QUrl a = m_server.origin();
        QVERIFY(connectionOf(kB, u"key-b"_s).save());
        QVERIFY(connectionOf(a, u"key-a"_s).save());
        Account::remember(a, u"key-a"_s, 7, AppProfile::defaults());
        Account::remember(kB, u"key-b"_s, 8, AppProfile::defaults());
        CalendarModel model;
        QCOMPARE(model.connection()->key, u"key-a"_s);

        const Connection again = connectionOf(a, u"key-a2"_s);
        QVERIFY(again.save());
        model.setConnection(again);
        QVERIFY(Account::of(a, u"key-a"_s).byKey());
        QCOMPARE(Account::of(kB, u"key-b"_s).id, u"u:8"_s);
        Account::remember(a, u"key-a2"_s, 9, AppProfile::defaults());

        model.useServer(kB);
        model.useServer(a);
        QCOMPARE(Account::of(a, u"key-a2"_s).id, u"u:9"_s);
        QCOMPARE(Account::of(kB, u"key-b"_s).id, u"u:8"_s);

        OfflineCache::of(a).keep(u"u:9"_s, u"overview"_s, {}, "{}");
        OfflineCache::of(a).waitForWrites();
        model.signOut();
        QVERIFY(Account::of(a, u"key-a2"_s).byKey());
        QCOMPARE(Account::of(kB, u"key-b"_s).id, u"u:8"_s);
        OfflineCache::of(a).waitForWrites();
        QVERIFY(!OfflineCache::of(a).kept(u"u:9"_s, u"overview"_s, {}));
    }

    // A start under a key whose user the server has not named yet reads its
    // week first: whose the key is, is asked once the load's reads are sent
    // and answered, never ahead of them (ahead, it held one of the client's
    // connections to the server while the overview, and so the week's read
    // behind it, waited for a free one). It is still asked once, and names
    // the account.
    void whoseKeyAskedAfterTheWeek()
    {
        PeopleServer people(m_server);
        people.setMeFor(u"key-ada"_s, 1, u"ada"_s, u"Ada"_s);
        CalendarModel model;
        model.setConnection(Connection { m_server.origin(), u"key-ada"_s });
        nettest::runVoid(model.load());
        settleRequests();

        const QString peoplePath = FakeServer::adminPath(u"people"_s);
        const QStringList loadReads { FakeServer::adminPath(u"overview"_s),
            FakeServer::adminPath(u"google/calendars"_s), FakeServer::adminPath(u"week-events"_s) };
        QStringList order;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.path == peoplePath || loadReads.contains(request.path))
                order.append(request.path);
        QCOMPARE(order.count(peoplePath), 1);
        for (const QString& read : loadReads) {
            QVERIFY2(order.contains(read), qPrintable(read));
            QVERIFY2(order.indexOf(read) < order.indexOf(peoplePath), qPrintable(order.join(u", "_s)));
        }
        QCOMPARE(model.scope().account()->id, u"u:1"_s);

        // Once named, the key is not asked about again.
        m_server.clearRequests();
        nettest::runVoid(model.refresh());
        settleRequests();
        QVERIFY(!m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).isEmpty());
        QVERIFY(m_server.requestsTo(peoplePath).isEmpty());
    }

    // The range panel's slots page and the resources whose bookings are shown
    // are the account's: another account of the server starts without the
    // last one's, and each gets its own back; the first account takes what
    // was kept before accounts.
    void picksOfTheAccount()
    {
        const RangeSlotsPick before { u"s1"_s, u"p1"_s, Length::whole() };
        const RangeSlotsPick other { u"s2"_s, u"p2"_s, Length::ofMinutes(30) };
        m_env.settings().set(RangePanelState::pickKey, before.toJson());
        m_env.settings().set(u"shownBookings"_s, QStringList { u"room1"_s });
        CalendarModel model;
        model.setConnection(connectionOf(kA, u"key-1"_s));
        QCOMPARE(model.rangePanel().slotsPick(), std::optional(before));
        QCOMPARE(model.workspaces().shownBookings(), QSet<QString> { u"room1"_s });
        QVERIFY(!m_env.settings().contains(RangePanelState::pickKey));
        QVERIFY(!m_env.settings().contains(u"shownBookings"_s));

        model.setConnection(connectionOf(kA, u"key-2"_s));
        QVERIFY(!model.rangePanel().slotsPick());
        QVERIFY(model.workspaces().shownBookings().isEmpty());
        model.rangePanel().setRangeSlotsPick(other);
        model.workspaces().setShownBookings({ u"room2"_s });

        model.setConnection(connectionOf(kA, u"key-1"_s));
        QCOMPARE(model.rangePanel().slotsPick(), std::optional(before));
        QCOMPARE(model.workspaces().shownBookings(), QSet<QString> { u"room1"_s });
        model.setConnection(connectionOf(kA, u"key-2"_s));
        QCOMPARE(model.rangePanel().slotsPick(), std::optional(other));
        QCOMPARE(model.workspaces().shownBookings(), QSet<QString> { u"room2"_s });
    }

    void signOutWithoutConnection()
    {
        CalendarModel model;
        model.signOut();
        QVERIFY(!model.connection());
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());
    }

    void servers()
    {
        connectionOf(kB, u"key-b"_s).save();
        connectionOf(kA, u"key-a"_s).save();
        CalendarModel model;
        QCOMPARE(model.servers(), Connection::known());
        QCOMPARE(model.servers().size(), 2);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelSession)
#include "tst_ModelSession.moc"
