// Previews of the local workbench: when the script and the snapshot are
// fetched, what a drag hands the script, and which answers reach the layers.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "fakeserver/DemoServer.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"
#include "model/StructuresSection.h"
#include "model/WorkbenchSection.h"
#include "net/AdminAPI.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Every "views" answer opens the spans of every change the script was handed
// so far, so the layers show which change sets reached it; a structure named
// "bad" gets a problem. "view" opens one hour from the body's description.
const QByteArray benchTestScript = R"js(
var seen = [];
var snapshots = 0;
function iso(ms) { return new Date(ms).toISOString(); }
var OVWorkbench = {
    open: function (text) {
        snapshots += 1;
        return JSON.parse(text).broken ? Promise.reject("broken snapshot") : Promise.resolve();
    },
    view: function (text) {
        var asked = JSON.parse(text);
        var at = Date.parse(asked.input.description);
        return Promise.resolve(JSON.stringify({ open: [{ start: iso(at), end: iso(at + 3600000) }],
            slots: [{ start: iso(at), end: iso(at + 1800000) }] }));
    },
    views: function (text) {
        var asked = JSON.parse(text);
        asked.changes.forEach(function (c) { seen.push({ start: iso(c.start), end: iso(c.end) }); });
        return Promise.resolve(JSON.stringify(asked.structures.map(function (s) {
            if (s.input.name === "bad") return { problem: "No hours" };
            return { open: seen, listings: [{ start: iso(0), end: iso(1), title: "Listed " + s.id }] };
        })));
    }
};)js";

GoogleStatus benchGoogle(const std::optional<QString>& autoId, const std::optional<QString>& manualId)
{
    GoogleStatus google;
    if (autoId)
        google.availabilityCalendar = GoogleStatus::Calendar { *autoId, std::nullopt };
    if (manualId)
        google.manualCalendar = GoogleStatus::Calendar { *manualId, std::nullopt };
    return google;
}

CalendarInfo benchCalendar(const QString& id)
{
    CalendarInfo info;
    info.id = id;
    info.summary = id;
    info.accessRole = u"owner"_s;
    info.primary = true;
    return info;
}

QJsonObject rawOf(const QString& id, const QString& name)
{
    return { { u"id"_s, id }, { u"name"_s, name }, { u"eventName"_s, QString(u"Open "_s + id) },
        { u"description"_s, u"2026-12-16T09:00:00Z"_s }, { u"pages"_s, QJsonArray() },
        { u"settings"_s, QJsonObject() } };
}

QDateTime benchAt(int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, 16, hour, minute);
}

} // namespace

class TestModelWorkbench : public ServerModelSuite {
    Q_OBJECT

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        for (FakeServer* server : { &m_server, &m_other }) {
            server->onAdmin(
                u"GET"_s, u"workbench.js"_s, FakeServer::Reply::text(200, benchTestScript, "application/javascript"));
            server->onAdmin(u"GET"_s, u"structures/workbench"_s, FakeServer::Reply::json(R"({"week":1})"));
        }
    }

    int asked(const FakeServer& server, const QString& path) const
    {
        int count = 0;
        for (const FakeServer::Request& request : server.requests())
            if (request.path == u"/api/v1/admin/"_s + path)
                ++count;
        return count;
    }

    /// Connects `model` to the test server and lets the load that a new
    /// connection starts after its short wait run to its end (it refreshes
    /// the workbench for the view), so that nothing of it lands mid-test.
    void connectLoaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(std::chrono::seconds(1));
        QVERIFY(nettest::pumpUntil(
            [&] { return model.loadVersion() > 0 && !model.loading() && model.workbench().benchReady(); }));
        settleRequests(50);
    }

    /// A model on the test server with two structures in layers (one named
    /// `second`), the workbench built and the snapshot of the view opened.
    void prepare(CalendarModel& model, const QString& second = u"Two"_s)
    {
        connectLoaded(model);
        QHash<QString, QJsonObject> raw { { u"s1"_s, rawOf(u"s1"_s, u"One"_s) }, { u"s2"_s, rawOf(u"s2"_s, second) } };
        model.structures().setRawStructures(raw);
        model.setLayers(
            { StructureLayer { structureOf(u"s1"_s), {}, {} }, StructureLayer { structureOf(u"s2"_s), {}, {} } });
        const auto range = model.viewRange();
        QVERIFY(range);
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(range->first, range->second)).error);
        QVERIFY(model.workbench().benchReady());
    }

    static QList<Span> openOf(const CalendarModel& model, const QString& id)
    {
        for (const StructureLayer& layer : model.layers())
            if (layer.id() == id)
                return layer.open;
        return {};
    }

    static WorkbenchHolder::LiveDrag moveTo(const QDateTime& start)
    {
        return { WorkbenchHolder::LiveDrag::Kind::Move, start, start.addSecs(3600), EventRef { u"work"_s, u"e1"_s } };
    }

private Q_SLOTS:
    // A snapshot is asked for once a minute per server and range.
    void snapshotReuse_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("otherRange");
        QTest::addColumn<int>("fetches");
        QTest::newRow("same range at once") << 0 << false << 0;
        QTest::newRow("same range within the minute") << 59 << false << 0;
        QTest::newRow("same range after 61 s") << 61 << false << 1;
        QTest::newRow("another range at once") << 0 << true << 1;
    }
    void snapshotReuse()
    {
        QFETCH(int, seconds);
        QFETCH(bool, otherRange);
        QFETCH(int, fetches);
        CalendarModel model;
        // The load refreshes the workbench for the view: script and snapshot once.
        connectLoaded(model);
        QCOMPARE(asked(m_server, u"workbench.js"_s), 1);
        QCOMPARE(asked(m_server, u"structures/workbench"_s), 1);
        QVERIFY(model.workbench().benchReady());
        m_server.clearRequests();
        const auto range = model.viewRange();
        QVERIFY(range);
        m_env.clock->advance(std::chrono::seconds(seconds));
        const QString to = otherRange ? u"2027-02-01"_s : range->second;
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(range->first, to)).error);
        QCOMPARE(asked(m_server, u"structures/workbench"_s), fetches);
        QCOMPARE(asked(m_server, u"workbench.js"_s), 0);
        QCOMPARE(model.workbench().snapshotKey,
            std::optional(m_server.origin().toString() + u'|' + range->first + u'|' + to));
    }

    // Another account of the same server (another key) draws nothing with
    // the last one's snapshot: it is dropped at the change, and the next
    // refresh asks for this account's own within the minute; a workbench
    // that the last account was still building is not waited for.
    void anotherAccountHasItsOwnSnapshot_data()
    {
        QTest::addColumn<bool>("building");
        QTest::newRow("built") << false;
        QTest::newRow("still building") << true;
    }
    void anotherAccountHasItsOwnSnapshot()
    {
        QFETCH(bool, building);
        CalendarModel model;
        const QString from = u"2026-12-14"_s;
        const QString to = u"2026-12-21"_s;
        model.setConnection(connectionTo(m_server));
        std::shared_ptr<nettest::Call<std::monostate>> first;
        if (building) {
            m_server.holdNext(FakeServer::adminPath(u"workbench.js"_s));
            first = nettest::startVoid(model.workbench().refreshWorkbench(from, to));
            QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        } else {
            QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(from, to)).error);
            QVERIFY(model.workbench().benchReady());
        }
        m_server.clearRequests();

        model.setConnection(Connection { m_server.origin(), u"k2"_s });
        QVERIFY(!model.workbench().benchReady());
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(from, to)).error);
        QVERIFY(model.workbench().benchReady());
        const QList<FakeServer::Request> snapshots
            = m_server.requestsTo(FakeServer::adminPath(u"structures/workbench"_s));
        QCOMPARE(snapshots.size(), 1);
        QCOMPARE(snapshots.first().header("authorization"), QByteArray("Bearer k2"));
        m_server.stopHolding();
        if (first)
            QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
    }

    // Two refreshes that both find no workbench build one between them.
    void oneBuildAtATime()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        auto first = nettest::startVoid(model.workbench().refreshWorkbench(u"2026-12-14"_s, u"2026-12-21"_s));
        auto second = nettest::startVoid(model.workbench().refreshWorkbench(u"2026-12-21"_s, u"2026-12-28"_s));
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done && second->outcome->done; }));
        QCOMPARE(asked(m_server, u"workbench.js"_s), 1);
        QVERIFY(model.workbench().benchReady());
    }

    // A failed script fetch (the server unreachable, a script that does not
    // load) turns previews off for that server until the server changes.
    void unavailable_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("server unreachable") << u"unreachable"_s;
        QTest::newRow("script does not load") << u"script"_s;
        QTest::newRow("snapshot broken") << u"snapshot"_s;
    }
    void unavailable()
    {
        QFETCH(QString, failure);
        if (failure == u"unreachable"_s)
            m_server.onAdmin(u"GET"_s, u"workbench.js"_s, FakeServer::Reply::empty(503));
        else if (failure == u"script"_s)
            m_server.onAdmin(
                u"GET"_s, u"workbench.js"_s, FakeServer::Reply::text(200, "var nothing;", "text/javascript"));
        else
            m_server.onAdmin(u"GET"_s, u"structures/workbench"_s, FakeServer::Reply::json(R"({"broken":true})"));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(u"2026-12-14"_s, u"2026-12-21"_s)).error);
        QVERIFY(!model.workbench().benchReady());
        QCOMPARE(model.workbench().unavailable, failure != u"snapshot"_s);
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(u"2026-12-21"_s, u"2026-12-28"_s)).error);
        // A broken snapshot is asked for again; a missing workbench is not.
        QCOMPARE(asked(m_server, u"workbench.js"_s), 1);
        QCOMPARE(asked(m_server, u"structures/workbench"_s), failure == u"snapshot"_s ? 2 : 0);

        // The next server starts afresh, in the same refresh.
        model.setConnection(connectionTo(m_other));
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(u"2026-12-14"_s, u"2026-12-21"_s)).error);
        QVERIFY(model.workbench().benchReady());
        QVERIFY(!model.workbench().unavailable);
        QVERIFY(model.workbench().scope == model.scope());
        QCOMPARE(asked(m_other, u"workbench.js"_s), 1);
    }

    // The script comes only from a server reached over https or on this computer.
    void plainHttpElsewhere()
    {
        CalendarModel model;
        model.setConnection(Connection { QUrl(u"http://calendar.example.org"_s), u"k1"_s });
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(u"2026-12-14"_s, u"2026-12-21"_s)).error);
        QVERIFY(model.workbench().unavailable);
        QVERIFY(!model.workbench().benchReady());
    }

    // The change record a drag makes, by the structure it draws for and the
    // account's availability calendars.
    void changes_data()
    {
        QTest::addColumn<QString>("drag");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("calendars");
        QTest::addColumn<QString>("record");
        // Draws: no structure picked, a manual and an automatic one.
        QTest::newRow("draw, none, ordinary default") << u"draw"_s << u""_s << u"A,M"_s << u"busy calendarId=work"_s;
        QTest::newRow("draw, none, default is availability") << u"draw"_s << u""_s << u"work,M"_s << u""_s;
        QTest::newRow("draw, manual") << u"draw"_s << u"manual"_s << u"A,M"_s
                                      << u"listing title=Open s1 calendarId=manual"_s;
        QTest::newRow("draw, automatic") << u"draw"_s << u"auto"_s << u"A,M"_s
                                         << u"listing title=Open s1 calendarId=auto"_s;
        QTest::newRow("draw, manual, no manual calendar")
            << u"draw"_s << u"manual"_s << u"A,"_s << u"listing title=Open s1"_s;
        QTest::newRow("draw, automatic, only manual calendar") << u"draw"_s << u"auto"_s << u",M"_s << u""_s;
        QTest::newRow("draw, manual, no calendars") << u"draw"_s << u"manual"_s << u","_s << u""_s;
        // Moves: a listing of each availability calendar, an ordinary event, nothing.
        QTest::newRow("move, manual listing") << u"move:M"_s << u""_s << u"A,M"_s << u"listing id=M/e1"_s;
        QTest::newRow("move, automatic listing") << u"move:A"_s << u""_s << u"A,M"_s << u"listing id=e1"_s;
        QTest::newRow("move, ordinary event")
            << u"move:work"_s << u"manual"_s << u"A,M"_s << u"busy id=e1 calendarId=work"_s;
        QTest::newRow("move without an event") << u"move:"_s << u""_s << u"A,M"_s << u""_s;
    }
    void changes()
    {
        QFETCH(QString, drag);
        QFETCH(QString, target);
        QFETCH(QString, calendars);
        QFETCH(QString, record);
        CalendarModel model;
        const QStringList ids = calendars.split(u',');
        const auto idOf = [](const QString& id) { return id.isEmpty() ? std::nullopt : std::optional(id); };
        model.calendars().setGoogle(benchGoogle(idOf(ids.value(0)), idOf(ids.value(1))));
        model.calendars().setCalendarInfos({ benchCalendar(u"work"_s) });
        Overview overview;
        Structure structure = structureOf(u"s1"_s, u"One"_s, target.isEmpty() ? std::nullopt : std::optional(target));
        structure.eventName = u"Open s1"_s;
        overview.sites = { structure };
        model.setOverview(overview);
        if (!target.isEmpty())
            model.editState().setActiveStructure(u"s1"_s);

        WorkbenchHolder::LiveDrag live { WorkbenchHolder::LiveDrag::Kind::Draw, benchAt(9), benchAt(10), std::nullopt };
        if (drag.startsWith(u"move:"_s)) {
            live.kind = WorkbenchHolder::LiveDrag::Kind::Move;
            const QString calendar = drag.mid(5);
            if (!calendar.isEmpty())
                live.ref = EventRef { calendar, u"e1"_s };
        }
        const QList<QJsonObject> made = model.workbench().workbenchChanges(live);
        QCOMPARE(made.size(), record.isEmpty() ? 0 : 1);
        if (made.isEmpty())
            return;
        QJsonObject change = made.first();
        QCOMPARE(change.take(u"start"_s).toDouble(), double(benchAt(9).toMSecsSinceEpoch()));
        QCOMPARE(change.take(u"end"_s).toDouble(), double(benchAt(10).toMSecsSinceEpoch()));
        QStringList text { change.take(u"kind"_s).toString() };
        for (const QString& key : { u"title"_s, u"id"_s, u"calendarId"_s })
            if (change.contains(key))
                text.append(key + u'=' + change.take(key).toString());
        QVERIFY2(change.isEmpty(), QJsonDocument(change).toJson());
        QCOMPARE(text.join(u' '), record);
    }

    // Milliseconds are whole, halves away from zero.
    void milliseconds_data()
    {
        QTest::addColumn<double>("milliseconds");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("half") << 0.5 << qint64(1);
        QTest::newRow("one and a half") << 1.5 << qint64(2);
        QTest::newRow("two and a half") << 2.5 << qint64(3);
        QTest::newRow("below half") << 1787558400000.49 << qint64(1787558400000);
        QTest::newRow("negative half") << -0.5 << qint64(-1);
    }
    void milliseconds()
    {
        QFETCH(double, milliseconds);
        QFETCH(qint64, whole);
        QCOMPARE(WorkbenchSection::benchMilliseconds(milliseconds), whole);
    }

    // While one live request waits, only the newest drag waits behind it:
    // three moves draw the first and the third.
    void threeMoves()
    {
        CalendarModel model;
        prepare(model);
        model.workbench().preview(moveTo(benchAt(9)));
        QVERIFY(model.workbench().drawing);
        model.workbench().preview(moveTo(benchAt(11)));
        model.workbench().preview(moveTo(benchAt(13)));
        QVERIFY(nettest::pumpUntil([&] { return !model.workbench().drawing; }));
        const QList<Span> expected { { benchAt(9), benchAt(10) }, { benchAt(13), benchAt(14) } };
        QCOMPARE(openOf(model, u"s1"_s), expected);
        QCOMPARE(openOf(model, u"s2"_s), expected);
        // Listings go only to the picked structure; here none is picked.
        for (const StructureLayer& layer : model.layers())
            QVERIFY(layer.listings.isEmpty());

        // An ended drag draws once more, without changes.
        model.editState().setActiveStructure(u"s2"_s);
        model.workbench().preview(std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return !model.workbench().drawing; }));
        QCOMPARE(openOf(model, u"s2"_s), expected);
        QCOMPARE(model.layers().at(1).listings.size(), 1);
        QVERIFY(model.layers().at(0).listings.isEmpty());
    }

    // An answer asked for before the server's layers were put in place (or
    // before a newer local drawing) is dropped.
    void staleAnswers_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("layers loaded meanwhile") << u"load"_s;
        QTest::newRow("local drawing meanwhile") << u"local"_s;
    }
    void staleAnswers()
    {
        QFETCH(QString, then);
        CalendarModel model;
        prepare(model);
        model.workbench().preview(moveTo(benchAt(15)));
        QVERIFY(model.workbench().drawing);
        if (then == u"load"_s)
            ++model.workbench().version;
        else
            model.workbench().drawLocally(u"s1"_s, rawOf(u"s1"_s, u"One"_s), u"2026-12-14"_s, u"2026-12-21"_s);
        QVERIFY(nettest::pumpUntil([&] { return !model.workbench().drawing; }));
        ModelEnvironment::settle();
        QTest::qWait(50);
        if (then == u"load"_s) {
            QVERIFY(openOf(model, u"s1"_s).isEmpty());
        } else {
            // The local drawing's hour, not the live answer's.
            QCOMPARE(openOf(model, u"s1"_s), (QList<Span> { { benchAt(10), benchAt(11) } }));
            QVERIFY(openOf(model, u"s2"_s).isEmpty());
        }
    }

    // A local drawing redraws its structure's layer and, for the edited
    // page, the page's slots.
    void localDrawing()
    {
        CalendarModel model;
        prepare(model);
        model.editState().assignEdit(EditState { u"s2"_s, EditView::Page, u"p1"_s, std::nullopt });
        QJsonObject body = rawOf(u"s2"_s, u"Two"_s);
        body.insert(u"description"_s, u"2026-12-17T08:00:00Z"_s);
        model.workbench().drawLocally(u"s2"_s, body, u"2026-12-14"_s, u"2026-12-21"_s);
        QVERIFY(nettest::pumpUntil([&] { return !openOf(model, u"s2"_s).isEmpty(); }));
        const QDateTime at = QDateTime::fromString(u"2026-12-17T08:00:00Z"_s, Qt::ISODate);
        QCOMPARE(openOf(model, u"s2"_s), (QList<Span> { { at, at.addSecs(3600) } }));
        QCOMPARE(model.structures().pageSlots(), (QList<Span> { { at, at.addSecs(1800) } }));
        QVERIFY(openOf(model, u"s1"_s).isEmpty());
    }

    // A structure the script has a problem with keeps its layer; the others
    // of the same answer are drawn.
    void problem()
    {
        CalendarModel model;
        prepare(model, u"bad"_s);
        const StructureLayer before = model.layers().at(1);
        model.workbench().preview(moveTo(benchAt(9)));
        QVERIFY(nettest::pumpUntil([&] { return !model.workbench().drawing; }));
        QCOMPARE(openOf(model, u"s1"_s).size(), 1);
        QCOMPARE(model.layers().at(1).open, before.open);
        QCOMPARE(model.layers().at(1).listings, before.listings);
    }

    // A script that overruns its time is dropped: previews stay off for that server.
    void overrun()
    {
        m_server.onAdmin(u"GET"_s, u"workbench.js"_s,
            FakeServer::Reply::text(200,
                "var OVWorkbench = { open: function () { return Promise.resolve(); },"
                " views: function () { for (;;) {} } };",
                "text/javascript"));
        CalendarModel model;
        prepare(model);
        model.workbench().preview(moveTo(benchAt(9)));
        QVERIFY(nettest::pumpUntil([&] { return !model.workbench().drawing; }));
        QVERIFY(model.workbench().unavailable);
        QVERIFY(!model.workbench().benchReady());
        QVERIFY(!nettest::runVoid(model.workbench().refreshWorkbench(u"2026-12-14"_s, u"2026-12-21"_s)).error);
        QCOMPARE(asked(m_server, u"workbench.js"_s), 1);
    }

    // The demo server's script draws what its listings endpoint answers, and
    // moves an open time with a dragged listing.
    void demoScript()
    {
        FakeServer server;
        QVERIFY(server.start());
        server.serveCatalogue();
        DemoServer demo(server, QDate(2026, 12, 16));
        const AdminAPI api = Connection { server.origin(), demo.account().adminKey }.unscopedClient();
        const auto script = nettest::run(api.workbenchScript());
        QVERIFY(script.value);
        const auto made = nettest::run(Workbench::make(*script.value));
        QVERIFY(made.value);
        const std::shared_ptr<Workbench> bench = *made.value;
        const QString from = u"2026-12-14"_s;
        const QString to = u"2026-12-21"_s;
        const auto snapshot = nettest::run(api.workbenchSnapshot(from, to));
        QVERIFY(snapshot.value);
        QVERIFY(!nettest::runVoid(bench->open(*snapshot.value)).error);

        QList<Workbench::Entry> entries;
        for (const QJsonObject& raw : demo.structures())
            entries.append({ raw.value(u"id"_s).toString(), AdminAPI::structureBody(raw), std::nullopt });
        const auto drawn = nettest::run(bench->views(entries, from, to, {}));
        QVERIFY(drawn.value);
        QCOMPARE(drawn.value->size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto listed = nettest::run(api.listings(entries[i].id, from, to, std::nullopt));
            QVERIFY(listed.value);
            QCOMPARE(drawn.value->at(i).open, listed.value->open);
            QCOMPARE(drawn.value->at(i).listings->size(), listed.value->listings.size());
        }

        // Monday's intro hours dragged to the afternoon.
        const Listings::Listing monday = drawn.value->first().listings->first();
        const QDateTime start = ModelEnvironment::local(2026, 12, 14, 14);
        const QJsonObject change { { u"kind"_s, u"listing"_s }, { u"id"_s, monday.eventId->section(u'/', -1) },
            { u"start"_s, double(start.toMSecsSinceEpoch()) },
            { u"end"_s, double(start.addSecs(7200).toMSecsSinceEpoch()) } };
        const auto moved = nettest::run(bench->views(entries.mid(0, 1), from, to, { change }));
        QVERIFY(moved.value);
        QCOMPARE(moved.value->first().open->first(), (Span { start, start.addSecs(7200) }));

        // Consultations set to avoid busy time: Friday's focus time (14 to 16)
        // cuts its afternoon, and a busy time moved into Tuesday's cuts that too.
        Workbench::Entry consult = entries.at(1);
        QCOMPARE(consult.id, u"consult"_s);
        QJsonObject calendar = consult.input.value(u"calendar"_s).toObject();
        calendar.insert(u"avoid"_s, true);
        // No minutes kept free around busy time, so the cuts fall on the busy edges.
        calendar.insert(u"minutesBefore"_s, 0);
        calendar.insert(u"minutesAfter"_s, 0);
        consult.input.insert(u"calendar"_s, calendar);
        const QDateTime tuesday = ModelEnvironment::local(2026, 12, 15, 15);
        const QJsonObject busy { { u"kind"_s, u"busy"_s }, { u"id"_s, u"review"_s }, { u"calendarId"_s, u"work"_s },
            { u"start"_s, double(tuesday.toMSecsSinceEpoch()) },
            { u"end"_s, double(tuesday.addSecs(1800).toMSecsSinceEpoch()) } };
        const auto avoiding = nettest::run(bench->views({ consult }, from, to, { busy }));
        QVERIFY(avoiding.value);
        const QList<Span> open = *avoiding.value->first().open;
        const auto has = [&](const QDateTime& start, const QDateTime& end) {
            return open.contains(Span { start, end });
        };
        QVERIFY(has(ModelEnvironment::local(2026, 12, 15, 13), tuesday));
        QVERIFY(has(tuesday.addSecs(1800), ModelEnvironment::local(2026, 12, 15, 17)));
        QVERIFY(has(ModelEnvironment::local(2026, 12, 18, 13), ModelEnvironment::local(2026, 12, 18, 14)));
        QVERIFY(has(ModelEnvironment::local(2026, 12, 18, 16), ModelEnvironment::local(2026, 12, 18, 17)));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelWorkbench)
#include "tst_ModelWorkbench.moc"
