/*
 * Exercises WorkspaceStore against a scripted in-process server, then the CalendarModel that owns
 * such a store. The store tests either await one of its loads or fill it directly with
 * setWorkspaces and setLayers, then read back its lists, layers, bookings and lookups. Tests about
 * ordering park a reply with holdNext, wait until the server really holds it, do the competing
 * step, and then release it. The model tests connect through the fixture's clock and poll until
 * the expected state shows up. Saved settings are shared between stores built in one test, which
 * is how persistence is checked.
 */
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "TestMetaTypes.h"

#include "fakeserver/WorkspaceServer.h"
#include "model/workspaces/WorkspaceStore.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Reply = FakeServer::Reply;

namespace {

// Builds a resource as the server sends it. An empty event name falls back to the name, so ("r1",
// "Room") gives eventName "Room". No role or structureId is written; a test that needs one inserts
// it into the returned object.
QJsonObject resourceJson(const QString& id, const QString& name, const QString& eventName = {})
{
    return { { u"id"_s, id }, { u"name"_s, name }, { u"eventName"_s, eventName.isEmpty() ? name : eventName } };
}

// The resources are nested inside their workspace, in the order given, and that order later
// decides the order of the layers.
QJsonObject workspaceJson(const QString& id, const QString& name, const QList<QJsonObject>& resources = {})
{
    QJsonArray list;
    for (const QJsonObject& resource : resources)
        list.append(resource);
    return { { u"id"_s, id }, { u"name"_s, name }, { u"resources"_s, list } };
}

// In-memory counterpart of resourceJson, with the same fallback for the event name. The workspace
// id has to be given here, because the store uses it to find the owner's calendars.
Resource resource(const QString& id, const QString& workspaceId, const QString& name, const QString& eventName = {})
{
    Resource made;
    made.id = id;
    made.workspaceId = workspaceId;
    made.name = name;
    made.eventName = eventName.isEmpty() ? name : eventName;
    return made;
}

Workspace workspace(const QString& id, const QString& name, const QList<Resource>& resources = {})
{
    Workspace made;
    made.id = id;
    made.name = name;
    made.resources = resources;
    return made;
}

// Keeps the list's order, so comparing the result checks the sorting as well as the content.
QStringList workspaceStoreNames(const QList<Workspace>& workspaces)
{
    QStringList result;
    for (const Workspace& each : workspaces)
        result.append(each.name);
    return result;
}

QStringList workspaceStoreNames(const QList<Resource>& resources)
{
    QStringList result;
    for (const Resource& each : resources)
        result.append(each.name);
    return result;
}

// Layer ids have the form "resource:" plus the resource id, which is what the tests compare
// against.
QStringList ids(const QList<StructureLayer>& layers)
{
    QStringList result;
    for (const StructureLayer& layer : layers)
        result.append(layer.id());
    return result;
}

// The open window is 08:00 to 12:00 and the free span 09:00 to 10:00. They differ at both ends, so
// a test can tell which of the two a layer was made from. The extra text is spliced in raw after
// the "free" array and must therefore begin with a comma, as in ,"bookings":[]. Without it the
// answer has no "bookings" key at all, which the store treats differently from an empty list.
QByteArray availability(const QString& id, const QString& extra = {})
{
    return (u"{\"resourceId\":\""_s + id
        + u"\",\"windows\":[{\"start\":\"2026-12-16T08:00:00Z\",\"end\":\"2026-12-16T12:00:00Z\"}],"
          "\"free\":[{\"start\":\"2026-12-16T09:00:00Z\",\"end\":\"2026-12-16T10:00:00Z\"}]"_s
        + extra + u'}')
        .toUtf8();
}

// The full path, as holdNext, release and requestsTo are given it here; onAdmin is given the short
// form without the admin prefix.
QString availabilityPath(const QString& id)
{
    return FakeServer::adminPath(u"resources/"_s + id + u"/availability"_s);
}

// Covers 16 December 2026, the day used by availability(), and is sent as the from and to values
// of the query.
const WorkspaceStore::Range kRange { u"2026-12-01"_s, u"2027-01-01"_s };

// Leaves the booking reference unset, so a lookup has to work from the calendar and the title
// alone.
CalendarEvent eventIn(const QString& calendarId, const QString& title)
{
    CalendarEvent made;
    made.calendarId = calendarId;
    made.title = title;
    return made;
}

} // namespace

class TestWorkspaceStore : public ServerModelSuite {
    Q_OBJECT

private:
    // Makes a new client for m_server on each call; a test that changes connection goes through
    // the model instead.
    AdminAPI api() const { return connectionTo(m_server).unscopedClient(); }
    // Stores built from these defaults see what an earlier store in the same test saved, which the
    // persistence checks rely on.
    Defaults settings() const { return AppProfile::defaults(); }

    // Drives the task to its end and expects it to finish with a value. A failing QCOMPARE returns
    // from this helper alone, so the test is marked as failed but its body carries on with the
    // next line.
    static void run(QCoro::Task<void> task) { QCOMPARE(nettest::runVoid(std::move(task)).failure(), u"value"_s); }

    /// Connects the model to `server`; its first load begins after the debounce.
    void connect(CalendarModel& model, const FakeServer& server)
    {
        // The debounce runs on the fixture's clock, so it has to be advanced by hand. The requests
        // themselves are still under way when this returns, and callers must pump until the result
        // shows. Within this class the name hides QObject::connect.
        model.setConnection(connectionTo(server));
        m_env.clock->advance(1s);
    }

    /// A store holding one workspace with a bookings calendar and resources
    /// with the event names "Room 4" and "Desk".
    static void fillBookable(WorkspaceStore& store)
    {
        // r1 and r3 share the event name "Room 4", so a matching title has two candidates and the
        // tests expect the first, r1. Its display name "Room Four" differs on purpose: a lookup by
        // name instead of event name would find nothing.
        Workspace hq = workspace(u"w1"_s, u"HQ"_s,
            { resource(u"r1"_s, u"w1"_s, u"Room Four"_s, u"Room 4"_s), resource(u"r2"_s, u"w1"_s, u"Desk"_s),
                resource(u"r3"_s, u"w1"_s, u"Room Four again"_s, u"Room 4"_s) });
        // Titles count as bookings only in this calendar. The Annex workspace gets none, so its
        // resource r0 is found through a reference and not through a title.
        hq.bookingsCalendarId = u"b1"_s;
        store.setWorkspaces({ workspace(u"w0"_s, u"Annex"_s, { resource(u"r0"_s, u"w0"_s, u"Hall"_s) }), hq });
    }

private Q_SLOTS:
    // ---- Loading ----

    // Names are ordered by the locale's collation, not by character codes.
    void loadOrdersByName()
    {
        // By character code É comes after F and the order would be Dock, Forge, Écluse. The server
        // is filled in yet another order, so the expected list cannot come from simply keeping
        // what was sent.
        WorkspaceServer workspaces(m_server);
        for (const QString& name : { u"Forge"_s, u"Écluse"_s, u"Dock"_s })
            workspaces.addWorkspace(workspaceJson(name.toLower(), name));
        WorkspaceStore store(settings());
        // Seeds a layer that no loaded workspace owns, so it can survive the load only if the
        // layers are left untouched.
        store.setLayers({ StructureLayer { Structure { .id = u"resource:old"_s }, {}, {} } });
        run(store.load(api(), std::nullopt));
        QCOMPARE(workspaceStoreNames(store.workspaces()), (QStringList { u"Dock"_s, u"Écluse"_s, u"Forge"_s }));
        QVERIFY(store.supported());
        // Without a range, the layers of the last range stay.
        QCOMPARE(ids(store.layers()), QStringList { u"resource:old"_s });
        QVERIFY(m_server.requestsTo(availabilityPath(u"old"_s)).isEmpty());
    }

    // The newest load wins, even when it fails.
    void lateAnswerOfAnOlderLoad_data()
    {
        // Qt Test pairs this function with the test of the same name without "_data" and runs that
        // once per row; the column names must match the QFETCH names.
        QTest::addColumn<bool>("newerFails");
        QTest::newRow("newer succeeds") << false;
        QTest::newRow("newer fails") << true;
    }
    void lateAnswerOfAnOlderLoad()
    {
        QFETCH(bool, newerFails);
        WorkspaceServer workspaces(m_server);
        workspaces.addWorkspace(workspaceJson(u"w1"_s, u"Old"_s));
        WorkspaceStore store(settings());
        const QString path = FakeServer::adminPath(u"workspaces"_s);
        // Must come before the first load starts, since it parks the next answer on this path. The
        // second load's request is then answered at once.
        m_server.holdNext(path);
        auto older = nettest::startVoid(store.load(api(), std::nullopt));
        // Waits until the first request has reached the server. Without this the second load could
        // take the hold meant for the first.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        workspaces.addWorkspace(workspaceJson(u"w2"_s, u"New"_s));
        // The first request has already arrived, so this error falls on the second one.
        if (newerFails)
            m_server.failNext(Reply::error(500, u"Down"_s));
        // The newer load finishes completely while the older answer is still parked.
        run(store.load(api(), std::nullopt));
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return older->outcome->done; }));
        // After a failed newer load the list must stay empty; one entry here would mean the late
        // answer was applied. In the other case the result is sorted by name, so "New" comes
        // before "Old" although w1 was added first.
        QCOMPARE(
            workspaceStoreNames(store.workspaces()), newerFails ? QStringList() : (QStringList { u"New"_s, u"Old"_s }));
        // The late success must not turn support back on after the newer load found the server
        // failing.
        QCOMPARE(store.supported(), !newerFails);
    }

    // A load begun for one connection never fills the store after a reset
    // with that server's workspaces.
    void resetDuringALoad()
    {
        WorkspaceServer workspaces(m_server);
        workspaces.addWorkspace(workspaceJson(u"w1"_s, u"Elsewhere"_s, { resourceJson(u"r1"_s, u"Room"_s) }));
        // Gives the load something to build a layer from, so the empty layers checked at the end
        // mean something.
        workspaces.addWindow(
            u"r1"_s, ModelEnvironment::local(2026, 12, 16, 9), ModelEnvironment::local(2026, 12, 16, 12));
        WorkspaceStore store(settings());
        const QString path = FakeServer::adminPath(u"workspaces"_s);
        m_server.holdNext(path);
        auto begun = nettest::startVoid(store.load(api(), kRange));
        // Makes sure the reset falls in the middle of the load and not before its request went
        // out.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        store.reset();
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return begun->outcome->done; }));
        QVERIFY(store.workspaces().isEmpty());
        QVERIFY(store.layers().isEmpty());
        // A reset also returns the support flag to false, and the late success does not set it
        // again.
        QVERIFY(!store.supported());
    }

    // Only the server's own error answer says it has no workspaces.
    void failures_data()
    {
        // Two outcomes are told apart. A 404 and a 500, even one without a body, empty the store
        // and end support. A 503, a 401 and a body that cannot be parsed say nothing about
        // workspaces, so what was loaded stays.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("not found") << Reply::error(404, u"Not here"_s) << true;
        QTest::newRow("server error without a message") << Reply::empty(500) << true;
        QTest::newRow("unreachable") << Reply::empty(503) << false;
        QTest::newRow("signed out") << Reply::error(401, u"Sign in"_s) << false;
        // The id is a number where a string is expected, so the answer arrives with success but
        // cannot be read.
        QTest::newRow("unreadable") << Reply::json("{\"workspaces\":[{\"id\":1}]}") << false;
    }
    void failures()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, emptied);
        WorkspaceServer workspaces(m_server);
        workspaces.addWorkspace(workspaceJson(u"w1"_s, u"HQ"_s, { resourceJson(u"r1"_s, u"Room"_s) }));
        // This answer has an empty bookings list, so a successful load clears the bookings of r1.
        // That is why the test sets its own booking after the first load and not before it.
        m_server.onAdmin(
            u"GET"_s, u"resources/r1/availability"_s, Reply::json(availability(u"r1"_s, u",\"bookings\":[]"_s)));
        WorkspaceStore store(settings());
        run(store.load(api(), kRange));
        store.setBookings({ ResourceBooking { .id = u"b1"_s } }, u"r1"_s);
        QCOMPARE(store.layers().size(), 1);

        // The workspace list is the first thing a load asks for, so the failure hits that request
        // and not the availability.
        m_server.failNext(reply);
        run(store.load(api(), kRange));
        // For the unreachable row these three checks hold either way, whether the old content was
        // kept or a repeated request reloaded the same content.
        QCOMPARE(store.workspaces().isEmpty(), emptied);
        QCOMPARE(store.layers().isEmpty(), emptied);
        QCOMPARE(store.supported(), !emptied);
        // An unreachable server is asked again by the transport, and that
        // later answer may already have reloaded the bookings.
        if (QByteArray(QTest::currentDataTag()) != "unreachable")
            QCOMPARE(store.bookings().value(u"r1"_s).size(), 1);

        // The failure was used up by the load before, so this one succeeds and shows that lost
        // support is regained.
        run(store.load(api(), kRange));
        QVERIFY(store.supported());
    }

    // Layers come in resource order whatever order the answers take; a
    // failed request leaves out that layer alone.
    void layersInResourceOrder()
    {
        // r4 and r5 both carry a structure of their own. r4, which has no role, is skipped without
        // a request, while r5 is seen as a visitor and still gets a layer from its availability.
        WorkspaceServer workspaces(m_server);
        QJsonObject linked = resourceJson(u"r4"_s, u"Linked"_s);
        linked.insert(u"structureId"_s, u"own"_s);
        QJsonObject hidden = resourceJson(u"r5"_s, u"Hidden linked"_s);
        hidden.insert(u"structureId"_s, u"own2"_s);
        hidden.insert(u"role"_s, u"visitor"_s);
        workspaces.addWorkspace(workspaceJson(
            u"a"_s, u"A"_s, { resourceJson(u"r1"_s, u"One"_s), resourceJson(u"r2"_s, u"Two"_s), linked, hidden }));
        workspaces.addWorkspace(workspaceJson(u"b"_s, u"B"_s, { resourceJson(u"r3"_s, u"Three"_s) }));
        for (const QString& id : { u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s, u"r5"_s })
            m_server.onAdmin(u"GET"_s, u"resources/"_s + id + u"/availability"_s, Reply::json(availability(id)));
        // Replaces the reply set for r2 in the loop above; the other resources keep theirs.
        m_server.onAdmin(u"GET"_s, u"resources/r2/availability"_s, Reply::error(500, u"Broken"_s));
        for (const QString& id : { u"r1"_s, u"r3"_s, u"r5"_s })
            m_server.holdNext(availabilityPath(id));
        WorkspaceStore store(settings());
        auto load = nettest::startVoid(store.load(api(), kRange));
        // Three parked requests at once show that the store sends them side by side. If it awaited
        // them one after another, the count would stay at one and this wait would fail.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 3; }));
        // Releases them in the reverse of the order expected below, so layers appended as answers
        // arrive would come out wrong.
        for (const QString& id : { u"r5"_s, u"r3"_s, u"r1"_s })
            m_server.release(availabilityPath(id));
        QVERIFY(nettest::pumpUntil([&] { return load->outcome->done; }));
        // Workspace A's resources come first, r1 and then r5, followed by r3 from B. r2 is left
        // out because its request failed, r4 because it was never asked for.
        QCOMPARE(ids(store.layers()), (QStringList { u"resource:r1"_s, u"resource:r5"_s, u"resource:r3"_s }));
        QCOMPARE(m_server.requestsTo(availabilityPath(u"r4"_s)).size(), 0);

        // Who sees bookings gets the open windows as listings, the free spans as open.
        const StructureLayer& one = store.layers().first();
        // An end at 12:00 belongs to the window and a start at 09:00 to the free span, so these
        // checks catch the two being swapped. The listing takes its title from the resource.
        QCOMPARE(one.listings.size(), 1);
        QCOMPARE(one.listings.first().end, QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC));
        QCOMPARE(one.listings.first().title, u"One"_s);
        QCOMPARE(one.open.first().start, QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC));
        // A visitor who sees no bookings gets the free spans as both.
        const StructureLayer& visitor = store.layers().at(1);
        // The window would end at 12:00; 10:00 shows that the visitor's listing came from the free
        // span.
        QCOMPARE(visitor.listings.first().end, QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
        QCOMPARE(m_server.requestsTo(availabilityPath(u"r1"_s)).first().rawQuery, u"from=2026-12-01&to=2027-01-01"_s);
    }

    // An answer without a "bookings" key leaves the kept bookings alone, while an empty list
    // replaces them. The resource id then stays in the map with an empty list, which differs from
    // never having been answered.
    void bookingsAbsentOrEmpty()
    {
        WorkspaceServer workspaces(m_server);
        workspaces.addWorkspace(workspaceJson(u"a"_s, u"A"_s, { resourceJson(u"r1"_s, u"One"_s) }));
        WorkspaceStore store(settings());
        // Without a range this load fetches the resource but no availability, so the booking set
        // next is not overwritten.
        run(store.load(api(), std::nullopt));
        store.setBookings({ ResourceBooking { .id = u"kept"_s } }, u"r1"_s);
        m_server.onAdmin(u"GET"_s, u"resources/r1/availability"_s, Reply::json(availability(u"r1"_s)));
        run(store.loadLayers(api(), kRange));
        QCOMPARE(store.bookings().value(u"r1"_s).size(), 1);
        m_server.onAdmin(
            u"GET"_s, u"resources/r1/availability"_s, Reply::json(availability(u"r1"_s, u",\"bookings\":[]"_s)));
        run(store.loadLayers(api(), kRange));
        QVERIFY(store.bookings().contains(u"r1"_s));
        QVERIFY(store.bookings().value(u"r1"_s).isEmpty());
    }

    // The free spans of one range at a time; without `fresh`, what is kept is not asked again.
    void freeSpans()
    {
        // No workspaces are loaded here: loadFree works from the ids alone.
        for (const QString& id : { u"r1"_s, u"r2"_s })
            m_server.onAdmin(u"GET"_s, u"resources/"_s + id + u"/availability"_s, Reply::json(availability(id)));
        WorkspaceStore store(settings());
        run(store.loadFree(api(), { u"r1"_s }, kRange, false));
        QCOMPARE(store.free().value(u"r1"_s).size(), 1);
        // r1 is already kept for this range, so only r2 is asked for; hence one request each in
        // the next two checks.
        run(store.loadFree(api(), { u"r1"_s, u"r2"_s }, kRange, false));
        QCOMPARE(m_server.requestsTo(availabilityPath(u"r1"_s)).size(), 1);
        QCOMPARE(m_server.requestsTo(availabilityPath(u"r2"_s)).size(), 1);
        // With the last argument true, the kept spans of r1 do not prevent a second request.
        run(store.loadFree(api(), { u"r1"_s }, kRange, true));
        QCOMPARE(m_server.requestsTo(availabilityPath(u"r1"_s)).size(), 2);
        // Another range starts over, even with nothing to ask.
        run(store.loadFree(api(), {}, { u"2027-01-01"_s, u"2027-02-01"_s }, false));
        // The spans of r1 belonged to the December range and must not be shown for January.
        QVERIFY(store.free().isEmpty());
    }

    // A load of free spans or of members begun before a reset leaves nothing behind.
    void answersAfterAReset()
    {
        m_server.onAdmin(u"GET"_s, u"resources/r1/availability"_s, Reply::json(availability(u"r1"_s)));
        m_server.onAdmin(u"GET"_s, u"workspaces/w1/members"_s,
            Reply::json("{\"members\":[{\"id\":\"m1\",\"workspaceId\":\"w1\",\"name\":\"A\",\"role\":\"owner\"}]}"));
        m_server.onAdmin(u"GET"_s, u"workspaces/w1/invites"_s, Reply::json("{\"invites\":[]}"));
        WorkspaceStore store(settings());
        m_server.holdNext(availabilityPath(u"r1"_s));
        m_server.holdNext(FakeServer::adminPath(u"workspaces/w1/members"_s));
        auto free = nettest::startVoid(store.loadFree(api(), { u"r1"_s }, kRange, true));
        auto members = nettest::startVoid(store.loadMembers(api(), u"w1"_s, std::nullopt));
        // Both requests have to be with the server before the reset, or there would be no late
        // answers to ignore.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 2; }));
        // After the reset the store is put back on the same range by a call with no ids. A late
        // answer checked by range alone would then look current and be stored, so the reset itself
        // must make it stale.
        store.reset();
        // The new connection asks for the same range.
        run(store.loadFree(api(), {}, kRange, false));
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return free->outcome->done && members->outcome->done; }));
        QVERIFY(store.free().isEmpty());
        QVERIFY(store.members().isEmpty());

        // The same load works normally after the reset, so the empty result above was not due to a
        // bad reply.
        run(store.loadMembers(api(), u"w1"_s, std::nullopt));
        QCOMPARE(store.members().value(u"w1"_s).members.size(), 1);
        // A failed reload of the members keeps the ones loaded before, unlike a failed load of the
        // workspaces.
        m_server.onAdmin(u"GET"_s, u"workspaces/w1/members"_s, Reply::error(500, u"Down"_s));
        run(store.loadMembers(api(), u"w1"_s, std::nullopt));
        QCOMPARE(store.members().value(u"w1"_s).members.size(), 1);
    }

    // A resource is turned into a structure by looking up its workspace for the two calendar ids.
    // While that workspace is not loaded both ids are unset, but the call still returns a
    // structure.
    void resourceStructure()
    {
        WorkspaceStore store(settings());
        // Name and event name differ, so the check on the event name below cannot pass by using
        // the name.
        Resource r7 = resource(u"r7"_s, u"w1"_s, u"Van"_s, u"Van hire"_s);
        r7.color = u"#112233"_s;
        QVERIFY(!store.structure(r7).availabilityCalendarId && !store.structure(r7).bookingsCalendarId);
        Workspace owner = workspace(u"w1"_s, u"HQ"_s, { r7 });
        owner.availabilityCalendarId = u"a"_s;
        owner.bookingsCalendarId = u"b"_s;
        store.setWorkspaces({ owner });
        const Structure structure = store.structure(r7);
        QCOMPARE(structure.id, u"resource:r7"_s);
        QCOMPARE(structure.status, u"live"_s);
        QCOMPARE(structure.mode, u"auto"_s);
        QCOMPARE(structure.eventName, u"Van hire"_s);
        QCOMPARE(structure.color, u"#112233"_s);
        QVERIFY(structure.pages.isEmpty() && !structure.settings);
        QCOMPARE(structure.resourceId, u"r7"_s);
        QCOMPARE(structure.availabilityCalendarId, u"a"_s);
        QCOMPARE(structure.bookingsCalendarId, u"b"_s);
    }

    // The callback runs when editing begins and when it ends. Moving from the workspace to the
    // resource keeps the count at 1; clearing brings it to 2.
    void editingAndFlow()
    {
        WorkspaceStore store(settings());
        int shown = 0;
        store.onEditingShown = [&] { ++shown; };
        store.setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        store.setEditing(WorkspaceStore::Editing::resource(u"r1"_s));
        QCOMPARE(shown, 1);
        store.setEditing(std::nullopt);
        QCOMPARE(shown, 2);
        QCOMPARE(WorkspaceStore::Flow::newResource(u"w1"_s).id(), u"resource:w1"_s);
        // Without a workspace the id keeps its prefix and colon, so it still differs from the
        // plain "workspace" of the other flow.
        QCOMPARE(WorkspaceStore::Flow::newResource(std::nullopt).id(), u"resource:"_s);
        QCOMPARE(WorkspaceStore::Flow::newWorkspace().id(), u"workspace"_s);
    }

    // Which bookings are shown outlives a reset and the application.
    void shownBookingsPersist()
    {
        {
            WorkspaceStore store(settings());
            // r1 is switched on; r2 is switched on and off again, so only r1 remains to be saved.
            store.toggleBookings(u"r1"_s);
            store.toggleBookings(u"r2"_s);
            store.toggleBookings(u"r2"_s);
            store.reset();
            QCOMPARE(store.shownBookings(), QSet<QString> { u"r1"_s });
        }
        // The first store went out of scope with the block above, so this one can know about r1
        // only from the saved settings.
        WorkspaceStore restarted(settings());
        QCOMPARE(restarted.shownBookings(), QSet<QString> { u"r1"_s });
        // A saved value of the wrong type is read as an empty set.
        settings().set(u"shownBookings"_s, 3);
        QVERIFY(WorkspaceStore(settings()).shownBookings().isEmpty());
    }

    // ---- Lookups ----

    void bookingTitles_data()
    {
        // The titles are read as event name, "booking" or "bookings", then pieces split at " - ".
        // If the last piece is a state word it sets the state; the remaining pieces are trimmed,
        // empty ones dropped, and joined again as the name. An empty resource column means that no
        // booking is expected.
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<std::optional<QString>>("who");
        QTest::addColumn<int>("state");
        // The calendar defaults to b1, the bookings calendar set up by fillBookable, so a row
        // names one only to move the event elsewhere.
        const auto row = [](const char* name, const QString& title, const QString& resource, std::optional<QString> who,
                             BookingState state, const QString& calendar = u"b1"_s) {
            QTest::newRow(name) << calendar << title << resource << who << int(state);
        };
        const std::optional<QString> nobody;
        row("name", u"Room 4 booking - Ana"_s, u"r1"_s, u"Ana"_s, BookingState::Confirmed);
        // Upper and lower case and repeated spaces do not matter in the event name, and both
        // "penciled" and "pencilled" are understood.
        row("case, spacing, penciled", u"room  4 BOOKING - Ana Lima - Penciled"_s, u"r1"_s, u"Ana Lima"_s,
            BookingState::Pencilled);
        // The pieces are "Ana", "Lee" and "disputable". The last is taken as the state and the
        // other two are joined back to "Ana - Lee".
        row("a name with the separator", u"Room 4 booking - Ana - Lee - disputable"_s, u"r1"_s, u"Ana - Lee"_s,
            BookingState::Disputable);
        // "tentative" is not a known state word, so it is taken as the name and the state stays
        // confirmed.
        row("no state word", u"Room 4 booking - tentative"_s, u"r1"_s, u"tentative"_s, BookingState::Confirmed);
        row("nothing more", u"Room 4 booking"_s, u"r1"_s, nobody, BookingState::Confirmed);
        row("state alone", u"Room 4 booking - confirmed"_s, u"r1"_s, nobody, BookingState::Confirmed);
        row("plural", u"Room 4 bookings - Ana"_s, u"r1"_s, u"Ana"_s, BookingState::Confirmed);
        row("pieces trimmed", u"Desk booking -  \tAna\t - pencilled"_s, u"r2"_s, u"Ana"_s, BookingState::Pencilled);
        row("no booking word", u"Room 4 - Ana"_s, QString(), nobody, BookingState::Confirmed);
        row("another calendar", u"Room 4 booking - Ana"_s, QString(), nobody, BookingState::Confirmed, u"work"_s);
        // "-Ana" lacks the space after the dash and is no piece of its own. The title still counts
        // as a booking, but without a name.
        row("separator without spaces", u"Desk booking -Ana"_s, u"r2"_s, nobody, BookingState::Confirmed);
        row("empty pieces", u"Room 4 booking -  - "_s, u"r1"_s, nobody, BookingState::Confirmed);
        row("empty pieces around a name", u"Room 4 booking -  - Ana -  - pencilled"_s, u"r1"_s, u"Ana"_s,
            BookingState::Pencilled);
    }
    void bookingTitles()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, title);
        QFETCH(QString, resource);
        QFETCH(std::optional<QString>, who);
        QFETCH(int, state);
        WorkspaceStore store(settings());
        fillBookable(store);
        const std::optional<EventBooking> booking = store.booking(eventIn(calendar, title));
        // Checks presence first, so the row's other columns are compared only when there is a
        // booking to read.
        QCOMPARE(booking.has_value(), !resource.isEmpty());
        if (!booking)
            return;
        QCOMPARE(booking->resource.id, resource);
        QCOMPARE(booking->who, who);
        QCOMPARE(int(booking->state), state);
        // A title carries neither a hold nor a member, so both stay unset; they can come from a
        // reference.
        QVERIFY(!booking->held && !booking->memberId);
    }

    // The longest event name wins; a reference wins over the title.
    void bookingResolution()
    {
        WorkspaceStore store(settings());
        fillBookable(store);
        // The new event name itself contains "Room 4 booking", so the title below fits both r1 and
        // r9. The longer match has to win, or the booking would go to r1.
        store.change(u"w1"_s,
            [](Workspace& w) { w.resources.append(resource(u"r9"_s, u"w1"_s, u"Long"_s, u"Room 4 booking extra"_s)); });
        QCOMPARE(store.booking(eventIn(u"b1"_s, u"Room 4 booking extra booking - Bo"_s))->resource.id, u"r9"_s);

        // Neither the calendar nor the title leads to a resource, so whatever is found must come
        // from the reference. Its "w9" is not the workspace of r0 either, which shows that the
        // resource id alone decides.
        CalendarEvent referenced = eventIn(u"elsewhere"_s, u"Anything"_s);
        referenced.resourceBooking
            = ResourceBookingRef { u"r0"_s, u"w9"_s, BookingState::Disputable, u"Kim"_s, true, u"m1"_s };
        const std::optional<EventBooking> byRef = store.booking(referenced);
        QCOMPARE(byRef->resource.name, u"Hall"_s);
        QCOMPARE(byRef->who, u"Kim"_s);
        QVERIFY(byRef->held);
        QCOMPARE(byRef->memberId, u"m1"_s);
        // An unset hold counts as not held.
        referenced.resourceBooking->held = std::nullopt;
        QVERIFY(!store.booking(referenced)->held);
        // A reference to a resource that is not loaded falls back on the title.
        CalendarEvent unknown = eventIn(u"b1"_s, u"Room 4 booking - Ana"_s);
        // The whole reference is passed over, its state included: the result is confirmed, as the
        // title says, and not pencilled.
        unknown.resourceBooking = ResourceBookingRef { u"gone"_s, {}, BookingState::Pencilled, {}, {}, {} };
        QVERIFY(store.booking(unknown)->state == BookingState::Confirmed);
        QCOMPARE(store.booking(unknown)->resource.id, u"r1"_s);
    }

    void locations()
    {
        WorkspaceStore store(settings());
        Workspace hq = workspace(u"w1"_s, u"HQ"_s, { resource(u"r1"_s, u"w1"_s, u"Desk 3"_s) });
        // The spaces and the line break around the address must not end up in the location text,
        // where it follows the name after a comma.
        hq.address = u" 1 Main St \n"_s;
        store.setWorkspaces({ hq, workspace(u"w2"_s, u"Bare"_s, { resource(u"r2"_s, u"w2"_s, u"Hall"_s) }) });
        QCOMPARE(store.locationText(store.resource(u"r1"_s).value()), u"Desk 3, 1 Main St"_s);
        QCOMPARE(store.locationText(store.resource(u"r2"_s).value()), u"Hall"_s);
        // Surrounding white space in the text is ignored, but the match is otherwise exact: the
        // lower-case version below finds nothing, and blank text does not match either.
        QCOMPARE(store.resourceForLocation(u"  Desk 3, 1 Main St\n"_s)->id, u"r1"_s);
        QVERIFY(!store.resourceForLocation(u"desk 3, 1 main st"_s));
        QVERIFY(!store.resourceForLocation(u"  "_s));
        // An address of spaces alone counts as none, so the location is just "Desk 3", with no
        // trailing comma.
        store.change(u"w1"_s, [](Workspace& w) { w.address = u"   "_s; });
        QCOMPARE(store.resourceForLocation(u"Desk 3"_s)->id, u"r1"_s);
    }

    void fuzzyScores_data()
    {
        // A match at the start of a word scores 3, one inside a word 2, and letters merely found
        // in order 1. "mst" gets its 1 from the M of "Main" and the "St" after it.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("score");
        QTest::newRow("word start") << u"mai"_s << u"1 Main St"_s << 3;
        QTest::newRow("inside") << u"ain"_s << u"1 Main St"_s << 2;
        QTest::newRow("in order") << u"mst"_s << u"1 Main St"_s << 1;
        QTest::newRow("out of order") << u"tsm"_s << u"1 Main St"_s << 0;
        // Case and accents are folded on both sides: plain letters find "Zürich", and an accented
        // "Écl" finds "ecluse".
        QTest::newRow("accents") << u"zurich"_s << u"Zürich"_s << 3;
        QTest::newRow("accents typed") << u"Écl"_s << u"ecluse"_s << 3;
        QTest::newRow("empty word") << u""_s << u"Zürich"_s << 0;
        QTest::newRow("empty text") << u"a"_s << u""_s << 0;
    }
    void fuzzyScores()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(int, score);
        // The function returns an empty optional when nothing matches; the table writes that as 0.
        QCOMPARE(WorkspaceStore::fuzzy(word, text).value_or(0), score);
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // "Main Hall" matches by its own name. "Desk" matches through its workspace, "Main
        // Office", and therefore comes after it.
        QTest::newRow("resource name first") << u"main"_s << QStringList { u"Main Hall"_s, u"Desk"_s };
        // Each word has to match the same resource or its workspace. "Desk" is in Main Office, so
        // "hq" finds nothing for it, and a resource that fits one word only is dropped.
        QTest::newRow("every word") << u"desk hq"_s << QStringList();
        QTest::newRow("both words") << u"desk main"_s << QStringList { u"Desk"_s };
        // Blank input gives back the resources in store order, with "Beta" before "Annex".
        QTest::newRow("blank") << u"  "_s << QStringList { u"Main Hall"_s, u"Desk"_s, u"Beta"_s, u"Annex"_s };
        // "Beta" is found only through its workspace, "Box". The store lists it before "Annex", so
        // the expected order shows that results are sorted and not left as stored.
        QTest::newRow("ties by name") << u"x"_s << QStringList { u"Annex"_s, u"Beta"_s };
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        WorkspaceStore store(settings());
        Workspace office = workspace(u"w2"_s, u"Main Office"_s, { resource(u"r2"_s, u"w2"_s, u"Desk"_s) });
        store.setWorkspaces({ workspace(u"w1"_s, u"HQ"_s, { resource(u"r1"_s, u"w1"_s, u"Main Hall"_s) }), office,
            workspace(u"w3"_s, u"Box"_s,
                { resource(u"r3"_s, u"w3"_s, u"Beta"_s), resource(u"r4"_s, u"w3"_s, u"Annex"_s) }) });
        QCOMPARE(workspaceStoreNames(store.search(typed)), found);
    }

    // ---- Local changes ----

    void localChanges()
    {
        WorkspaceStore store(settings());
        store.setWorkspaces({ workspace(u"w1"_s, u"HQ"_s,
            { resource(u"a"_s, u"w1"_s, u"A"_s), resource(u"b"_s, u"w1"_s, u"B"_s),
                resource(u"c"_s, u"w1"_s, u"C"_s) }) });
        // The list names two of the three resources. Those come first in the given order, and "c",
        // which is not named, follows.
        store.setOrder({ u"b"_s, u"a"_s }, u"w1"_s);
        QCOMPARE(workspaceStoreNames(store.resources(u"w1"_s)), (QStringList { u"B"_s, u"A"_s, u"C"_s }));

        // A workspace the store does not know is added at the end. Sorting by name happens on a
        // load and not here, so "Aardvark" stays behind "HQ".
        store.replace(workspace(u"w0"_s, u"Aardvark"_s));
        QCOMPARE(workspaceStoreNames(store.workspaces()), (QStringList { u"HQ"_s, u"Aardvark"_s }));

        // A resource of a workspace that is not loaded still rebuilds its layer.
        store.setLayers({ StructureLayer { Structure { .id = u"resource:z"_s, .name = u"Old"_s }, {}, {} } });
        // The layer is found by its id "resource:z". The resource itself has no loaded workspace
        // to go into, so looking it up still finds nothing.
        store.replace(resource(u"z"_s, u"nowhere"_s, u"Zed"_s));
        QCOMPARE(store.layers().first().structure.name, u"Zed"_s);
        QVERIFY(!store.resource(u"z"_s));

        store.changeResource(u"a"_s, [](Resource& r) { r.name = u"Alpha"_s; });
        QCOMPARE(store.resource(u"a"_s)->name, u"Alpha"_s);

        store.setLayers({ StructureLayer { Structure { .id = u"resource:a"_s }, {}, {} } });
        store.setBookings({ ResourceBooking { .id = u"k"_s } }, u"a"_s);
        // Editing points at a resource and not at the workspace itself, so forgetting the
        // workspace has to check its resources to close the editor.
        store.setEditing(WorkspaceStore::Editing::resource(u"a"_s));
        store.forgetWorkspace(u"w1"_s);
        QVERIFY(!store.editing());
        QVERIFY(store.layers().isEmpty());
        // The bookings outlive their workspace here, although its layers are gone.
        QCOMPARE(store.bookings().value(u"a"_s).size(), 1);

        // The workspace was forgotten above, so this adds it again for the checks that follow.
        store.replace(workspace(u"w1"_s, u"HQ"_s, { resource(u"a"_s, u"w1"_s, u"A"_s) }));
        store.toggleBookings(u"a"_s);
        store.forgetResource(u"a"_s);
        QVERIFY(store.shownBookings().isEmpty());
        // A new store reads the saved set, so forgetting a resource must also save the change, not
        // just drop it from memory.
        QVERIFY(WorkspaceStore(settings()).shownBookings().isEmpty());
        QVERIFY(store.resources(u"w1"_s).isEmpty());
    }

    // ---- The model ----

    // The full load asks for the workspaces and their layers.
    void fullLoadFillsTheStore()
    {
        WorkspaceServer workspaces(m_server);
        workspaces.addWorkspace(workspaceJson(u"w1"_s, u"HQ"_s, { resourceJson(u"r1"_s, u"Room"_s) }));
        CalendarModel model;
        connect(model, m_server);
        // The layers come last in a load, after the workspaces, so waiting for them covers both
        // requests. No open window was added, yet the resource still gets its layer.
        QVERIFY(nettest::pumpUntil([&] { return !model.workspaces().layers().isEmpty(); }));
        QCOMPARE(model.workspaces().resourceLayers().first().id(), u"resource:r1"_s);
    }

    // A refused write shows the server's message, and the reload puts back
    // what the server holds. A resource without a role offers its editing
    // items; only the server knows it is not the user's.
    void refusedWrite()
    {
        WorkspaceServer workspaces(m_server);
        workspaces.addWorkspace(workspaceJson(u"w1"_s, u"HQ"_s, { resourceJson(u"r1"_s, u"Room"_s) }));
        // Only the fake server knows this; the JSON it sends has no role, so the check on canEdit
        // below still passes.
        workspaces.setOwned(u"r1"_s, false);
        CalendarModel model;
        connect(model, m_server);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s).has_value(); }));
        QVERIFY(model.workspaces().resource(u"r1"_s)->canEdit());

        // Changes the local copy at once, as an edit in the application would. Without it the wait
        // below would be met before the server had answered.
        model.workspaces().changeResource(u"r1"_s, [](Resource& r) { r.name = u"Renamed"_s; });
        // The lambda captures nothing and takes the client by value, so the client and the changes
        // live in the coroutine's frame until the request is done.
        model.workspaces().runWorkspaces([](AdminAPI api) -> QCoro::Task<void> {
            const QJsonObject changes { { u"name"_s, u"Renamed"_s } };
            QCoro::Task<Resource> sending = api.patchResource(u"r1"_s, changes);
            co_await std::move(sending);
        });
        // The name returns to "Room" only when the reload has replaced the local change.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s)->name == u"Room"_s; }));
        QCOMPARE(model.error(), u"Only an owner can change this."_s);
        QCOMPARE(workspaces.resource(u"r1"_s).value(u"name"_s).toString(), u"Room"_s);
    }

    // A command that outlives its connection reloads nothing into the next
    // connection's store, and reports nothing there.
    void commandAcrossAConnectionChange()
    {
        WorkspaceServer first(m_server);
        first.addWorkspace(workspaceJson(u"w1"_s, u"First"_s));
        WorkspaceServer second(m_other);
        second.addWorkspace(workspaceJson(u"w2"_s, u"Second"_s));
        CalendarModel model;
        connect(model, m_server);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(u"w1"_s).has_value(); }));

        const QString path = FakeServer::adminPath(u"workspaces/w1"_s);
        // Parks the answer to the patch, so the command is still running when the connection
        // changes.
        m_server.holdNext(path);
        model.workspaces().runWorkspaces([](AdminAPI api) -> QCoro::Task<void> {
            const QJsonObject changes { { u"name"_s, u"Renamed"_s } };
            QCoro::Task<void> sending = api.patchWorkspace(u"w1"_s, changes);
            co_await std::move(sending);
        });
        // The patch must have reached the first server before the model moves on to the second.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        connect(model, m_other);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(u"w2"_s).has_value(); }));
        // Counted before the release, so a reload sent to the first server by the finished command
        // would show as a higher number below.
        const qsizetype listed = m_server.requestsTo(FakeServer::adminPath(u"workspaces"_s)).size();
        m_server.release(path);
        // Nothing is supposed to happen, so there is no state to wait for; this gives a wrong
        // reload time to show itself.
        QTest::qWait(100);
        QCOMPARE(workspaceStoreNames(model.workspaces().workspaces()), QStringList { u"Second"_s });
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"workspaces"_s)).size(), listed);
    }

    // A malformed booking reference fails the events it came with: the load
    // shows an error, never a week silently empty.
    void malformedReferenceFailsTheLoad()
    {
        // "booked" is not a known booking state, while the rest of the event is well formed, so
        // the load can fail only on the reference.
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            Reply::json("{\"events\":[{\"calendarId\":\"c1\",\"calendar\":\"Work\",\"title\":\"Room\",\"allDay\":false,"
                        "\"start\":\"2026-12-16T09:00:00Z\",\"end\":\"2026-12-16T10:00:00Z\","
                        "\"resourceBooking\":{\"resourceId\":\"r1\",\"state\":\"booked\"}}]}"));
        CalendarModel model;
        connect(model, m_server);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        // The message has to name the field at fault, so that the cause can be seen from the error
        // shown.
        QVERIFY2(model.error()->contains(u"state"_s), qPrintable(*model.error()));
        QVERIFY(model.events().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output for it has to be included here,
// after the class.
TOLVA_TEST_GUILESS_MAIN(TestWorkspaceStore)
#include "tst_WorkspaceStore.moc"
