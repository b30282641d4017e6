#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/accounts/AccountsSection.h"
#include "model/core/ViewMerge.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/live/LiveSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/structures/StructuresSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/polls/PollsSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject siteJson(const QString& id, const QString& status = u"live"_s)
{
    return QJsonObject { { u"id"_s, id }, { u"status"_s, status }, { u"name"_s, id }, { u"eventName"_s, id },
        { u"pages"_s, QJsonArray() } };
}

QByteArray overviewJson(const QList<QJsonObject>& sites, const QString& brand = u"Server"_s)
{
    QJsonArray list;
    for (const QJsonObject& site : sites)
        list.append(site);
    const QJsonObject body { { u"timezone"_s, u"Europe/Berlin"_s }, { u"siteUrl"_s, u"http://127.0.0.1"_s },
        { u"brand"_s, QJsonObject { { u"name"_s, brand } } }, { u"sites"_s, list } };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QJsonObject eventJson(const QString& eventId, const QString& title, const QString& start, const QString& end,
    const QString& calendarId = u"c1"_s, const QString& calendar = u"Work"_s)
{
    return QJsonObject { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendar }, { u"title"_s, title },
        { u"start"_s, start }, { u"end"_s, end }, { u"allDay"_s, false }, { u"eventId"_s, eventId } };
}

QByteArray eventsJson(const QList<QJsonObject>& events)
{
    QJsonArray list;
    for (const QJsonObject& event : events)
        list.append(event);
    return QJsonDocument(QJsonObject { { u"events"_s, list } }).toJson(QJsonDocument::Compact);
}

QByteArray listingsJson(const QString& title)
{
    const QJsonObject listing { { u"start"_s, u"2026-12-16T09:00:00Z"_s }, { u"end"_s, u"2026-12-16T10:00:00Z"_s },
        { u"title"_s, title } };
    return QJsonDocument(QJsonObject { { u"listings"_s, QJsonArray { listing } } }).toJson(QJsonDocument::Compact);
}

QByteArray orderJson(const QStringList& ids)
{
    return QJsonDocument(QJsonObject { { u"order"_s, QJsonArray::fromStringList(ids) } })
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestModelLoading : public ServerModelSuite {
    Q_OBJECT

private:
    /// A model on the first server with a week view of the start day.
    std::unique_ptr<CalendarModel> connectedModel()
    {
        auto model = std::make_unique<CalendarModel>();
        model->setConnection(connectionTo(m_server));
        ModelEnvironment::settle();
        return model;
    }

    int requestsTo(const FakeServer& server, const QString& path) const
    {
        return int(server.requestsTo(FakeServer::adminPath(path)).size());
    }

    void load(CalendarModel& model)
    {
        const auto outcome = nettest::runVoid(model.load());
        QVERIFY(outcome.done);
    }

    /// Runs the event loop until the model has finished every fetch run.
    static bool settled(CalendarModel& model)
    {
        return nettest::pumpUntil([&] { return !model.loading(); });
    }

private Q_SLOTS:
    // ---- Full load ----

    // The first load fetches the lists with the overview, then events and
    // listings over the load window, and remembers the key.
    void firstLoadFetchesEverything()
    {
        auto model = connectedModel();
        load(*model);
        for (const QString& path : { u"overview"_s, u"google/calendars"_s, u"structures-order"_s, u"polls"_s,
                 u"links-order"_s, u"google"_s, u"week-events"_s, u"structures/s1/listings"_s })
            QVERIFY2(requestsTo(m_server, path) == 1, qPrintable(path));
        const auto window = model->range();
        QVERIFY(window);
        const QMap<QString, QString> query
            = m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).first().query();
        QCOMPARE(query.value(u"from"_s), window->first);
        QCOMPARE(query.value(u"to"_s), window->second);
        // A live structure not being edited is listed with its open times.
        QCOMPARE(
            m_server.requestsTo(FakeServer::adminPath(u"structures/s1/listings"_s)).first().query().value(u"open"_s),
            u"1"_s);
        QCOMPARE(titlesOf(model->events()), (QStringList { u"Standup"_s, u"Review"_s }));
        QCOMPARE(idsOf(model->layers()), QStringList { u"s1"_s });
        QCOMPARE(model->loadedRange(),
            QStringList({ m_server.origin().toString(), window->first, window->second, QString(), QString() })
                .join(u'|'));
        QVERIFY(!model->loading());
        QCOMPARE(model->loadVersion(), 1);
        QCOMPARE(model->calendars().calendarInfos().size(), 2);
        QVERIFY(model->calendars().google());
        QVERIFY(!model->error());
    }

    // A load with nothing changed fetches no events, starts no fetch run
    // and leaves the token alone.
    void unchangedKeyFetchesNothing()
    {
        auto model = connectedModel();
        load(*model);
        const int generation = model->generation();
        m_server.clearRequests();
        load(*model);
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 0);
        QCOMPARE(requestsTo(m_server, u"structures/s1/listings"_s), 0);
        QCOMPARE(model->generation(), generation);
        QVERIFY(!model->loading());
        // A forced reload reads the overview again, though one is held.
        nettest::runVoid(model->reload());
        QCOMPARE(requestsTo(m_server, u"overview"_s), 1);
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 1);
    }

    // Live structures and the edited one get layers, in the server's order of
    // structures whatever order the answers come in; only the edited one is
    // listed with its page.
    void layersInStructureOrder()
    {
        m_server.onAdmin(u"GET"_s, u"overview"_s,
            FakeServer::Reply::json(overviewJson({ siteJson(u"s1"_s), siteJson(u"s2"_s), siteJson(u"s3"_s, u"paused"_s),
                siteJson(u"s4"_s, u"paused"_s) })));
        m_server.onAdmin(u"GET"_s, u"structures-order"_s, FakeServer::Reply::json(orderJson({ u"s3"_s, u"s2"_s })));
        for (const QString& id : { u"s1"_s, u"s2"_s, u"s3"_s })
            m_server.onAdmin(
                u"GET"_s, u"structures/"_s + id + u"/listings"_s, FakeServer::Reply::json(listingsJson(id)));
        auto model = connectedModel();
        model->editState().assignEdit(EditState { u"s3"_s, EditView::Page, u"p1"_s, std::nullopt });
        // The first-listed structure answers last.
        m_server.holdNext(FakeServer::adminPath(u"structures/s3/listings"_s));
        auto call = nettest::startVoid(model->load());
        QVERIFY(
            nettest::pumpUntil([&] { return m_server.held() == 1 && requestsTo(m_server, u"week-events"_s) == 1; }));
        QCOMPARE(m_server.release(), 1);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QCOMPARE(idsOf(model->layers()), (QStringList { u"s3"_s, u"s2"_s, u"s1"_s }));
        QCOMPARE(requestsTo(m_server, u"structures/s4/listings"_s), 0);
        const QMap<QString, QString> edited
            = m_server.requestsTo(FakeServer::adminPath(u"structures/s3/listings"_s)).first().query();
        QCOMPARE(edited.value(u"page"_s), u"p1"_s);
        QVERIFY(!edited.contains(u"open"_s));
        QVERIFY(!m_server.requestsTo(FakeServer::adminPath(u"structures/s2/listings"_s))
                     .first()
                     .query()
                     .contains(u"page"_s));
        // The edited page's slots are read over the laid-out days.
        const auto view = model->viewRange();
        const QList<FakeServer::Request> slots
            = m_server.requestsTo(FakeServer::adminPath(u"structures/s3/pages/p1/slots"_s));
        QCOMPARE(slots.size(), 1);
        QCOMPARE(slots.first().query().value(u"from"_s), view->first);
        QCOMPARE(model->structures().pageSlots().size(), 2);
    }

    // One structure's listings fail: nothing of events, layers or key is
    // applied, the error shows that failure, the lists of the run stay.
    void listingsFailureAppliesNothing()
    {
        m_server.onAdmin(
            u"GET"_s, u"overview"_s, FakeServer::Reply::json(overviewJson({ siteJson(u"s1"_s), siteJson(u"s2"_s) })));
        m_server.onAdmin(u"GET"_s, u"structures/s2/listings"_s, FakeServer::Reply::error(500, u"Listings broke"_s));
        auto model = connectedModel();
        load(*model);
        QCOMPARE(model->error(), u"Listings broke"_s);
        QVERIFY(model->events().isEmpty());
        QVERIFY(model->layers().isEmpty());
        QVERIFY(!model->loadedRange());
        QCOMPARE(model->loadVersion(), 0);
        QVERIFY(!model->loading());
        QCOMPARE(model->calendars().calendarInfos().size(), 2);
        QVERIFY(model->overview());
        // The overview is held now, so the next run is light; it succeeds and clears the error.
        m_server.onAdmin(u"GET"_s, u"structures/s2/listings"_s, FakeServer::Reply::json(listingsJson(u"s2"_s)));
        m_server.clearRequests();
        load(*model);
        QCOMPARE(requestsTo(m_server, u"overview"_s), 0);
        QVERIFY(!model->error());
        QCOMPARE(idsOf(model->layers()), (QStringList { u"s2"_s, u"s1"_s }));
    }

    // A failed Google status read clears `google`; the run still succeeds.
    void googleFailureClearsStatus()
    {
        m_server.onAdmin(u"GET"_s, u"google"_s, FakeServer::Reply::error(500, u"no"_s));
        auto model = connectedModel();
        model->calendars().setGoogle(GoogleStatus {});
        load(*model);
        QVERIFY(!model->calendars().google());
        QVERIFY(model->loadedRange());
        QVERIFY(!model->error());
    }

    // Of two overlapping loads only the one started last applies; the
    // overtaken one reports nothing and `loading` ends false.
    void overlappingLoadsApplyTheLast()
    {
        auto model = connectedModel();
        load(*model);
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(
                eventsJson({ eventJson(u"old"_s, u"Old"_s, u"2026-12-16T09:00:00Z"_s, u"2026-12-16T10:00:00Z"_s) })));
        m_server.holdNext(FakeServer::adminPath(u"week-events"_s));
        model->setLoadedRange(std::nullopt);
        auto first = nettest::startVoid(model->load());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(
                eventsJson({ eventJson(u"new"_s, u"New"_s, u"2026-12-16T09:00:00Z"_s, u"2026-12-16T10:00:00Z"_s) })));
        // Another window makes another key.
        model->setAnchor(CalendarModel::addDays(model->anchor(), 200));
        auto second = nettest::startVoid(model->load());
        QVERIFY(nettest::pumpUntil([&] { return second->outcome->done; }));
        QCOMPARE(titlesOf(model->events()), QStringList { u"New"_s });
        const std::optional<QString> key = model->loadedRange();
        QVERIFY(!model->loading());
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
        QCOMPARE(titlesOf(model->events()), QStringList { u"New"_s });
        QCOMPARE(model->loadedRange(), key);
        QVERIFY(!model->loading());
        QVERIFY(!model->error());
    }

    // A calendar seen first keeps its entry, named after the first event.
    void seenCalendarsKeepFirstEntry()
    {
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(eventsJson({ eventJson(u"a"_s, u"A"_s, u"2026-12-16T09:00:00Z"_s,
                                                     u"2026-12-16T10:00:00Z"_s, u"cx"_s, u"First name"_s),
                eventJson(u"b"_s, u"B"_s, u"2026-12-16T11:00:00Z"_s, u"2026-12-16T12:00:00Z"_s, u"cx"_s,
                    u"Second name"_s) })));
        auto model = connectedModel();
        load(*model);
        QCOMPARE(model->calendars().seenCalendars().value(u"cx"_s).name, u"First name"_s);
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(eventsJson({ eventJson(
                u"a"_s, u"A"_s, u"2026-12-16T09:00:00Z"_s, u"2026-12-16T10:00:00Z"_s, u"cx"_s, u"Renamed"_s) })));
        nettest::runVoid(model->reload());
        QCOMPARE(model->calendars().seenCalendars().value(u"cx"_s).name, u"First name"_s);
    }

    // ---- Reloads ----

    // Three debounced calls 0.2 s apart make one load, 0.6 s after the third.
    void debouncedReloadsCoalesce()
    {
        auto model = connectedModel();
        model->reloadDebounced();
        m_env.clock->advance(200ms);
        model->reloadDebounced();
        m_env.clock->advance(200ms);
        model->reloadDebounced();
        m_env.clock->advance(599ms);
        ModelEnvironment::settle();
        QCOMPARE(requestsTo(m_server, u"overview"_s), 0);
        m_env.clock->advance(1ms);
        QVERIFY(nettest::pumpUntil([&] { return model->loadedRange().has_value(); }));
        QCOMPARE(requestsTo(m_server, u"overview"_s), 1);
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 1);
    }

    // A debounced call while the previous debounced load runs stops that
    // load (its requests abort, it writes and reports nothing); one new load
    // follows 0.6 s later.
    void debouncedCallCancelsRunningLoad()
    {
        auto model = connectedModel();
        m_server.holdNext(FakeServer::adminPath(u"week-events"_s));
        model->reloadDebounced();
        m_env.clock->advance(600ms);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        QVERIFY(model->loading());
        model->reloadDebounced();
        // The stopped load ends at once: its request was aborted.
        QVERIFY(nettest::pumpUntil([&] { return !model->loading(); }));
        QVERIFY(!model->loadedRange());
        QVERIFY(model->events().isEmpty());
        QVERIFY(!model->error());
        m_server.release();
        m_env.clock->advance(600ms);
        QVERIFY(nettest::pumpUntil([&] { return model->loadedRange().has_value(); }));
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 2);
        QCOMPARE(titlesOf(model->events()), (QStringList { u"Standup"_s, u"Review"_s }));
    }

    // The refresh runs once at a time and shows for at least 0.8 s.
    void refreshShowsAtLeastABit()
    {
        auto model = connectedModel();
        // Without an overview a refresh does nothing.
        nettest::runVoid(model->refresh());
        QCOMPARE(requestsTo(m_server, u"cache/invalidate"_s), 0);
        load(*model);
        m_server.clearRequests();
        auto call = nettest::startVoid(model->refresh());
        QVERIFY(model->refreshing());
        nettest::runVoid(model->refresh());
        QVERIFY(nettest::pumpUntil([&] { return requestsTo(m_server, u"week-events"_s) == 1 && !model->loading(); }));
        ModelEnvironment::settle();
        QCOMPARE(requestsTo(m_server, u"cache/invalidate"_s), 1);
        QCOMPARE(requestsTo(m_server, u"overview"_s), 1);
        QVERIFY(model->refreshing());
        m_env.clock->advance(799ms);
        ModelEnvironment::settle();
        QVERIFY(model->refreshing());
        m_env.clock->advance(1ms);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QVERIFY(!model->refreshing());
    }

    // A failed overview read shows its message and still reloads; orders
    // and polls are not read then. A failed polls read keeps the old polls.
    void refreshStructuresFailures()
    {
        auto model = connectedModel();
        load(*model);
        // The load's own background reads are done before the failure is set up.
        QVERIFY(nettest::pumpUntil([&] { return !model->structures().privateLinks().isEmpty(); }));
        settleRequests();
        m_server.clearRequests();
        m_server.failNextTo(
            u"GET"_s, FakeServer::adminPath(u"overview"_s), FakeServer::Reply::error(500, u"Overview broke"_s));
        m_server.holdNext(FakeServer::adminPath(u"week-events"_s));
        auto call = nettest::startVoid(model->refreshStructures(true));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        QCOMPARE(model->error(), u"Overview broke"_s);
        QCOMPARE(requestsTo(m_server, u"structures-order"_s), 0);
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        // The view reload that follows succeeds and clears the message.
        QVERIFY(!model->error());

        const QList<Poll> polls = model->polls().list();
        QVERIFY(!polls.isEmpty());
        m_server.onAdmin(u"GET"_s, u"polls"_s, FakeServer::Reply::error(500, u"no"_s));
        m_server.clearRequests();
        nettest::runVoid(model->refreshStructures());
        QCOMPARE(model->polls().list().size(), polls.size());
        QCOMPARE(requestsTo(m_server, u"links-order"_s), 1);
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 1);
        QVERIFY(!model->error());
    }

    // The view reload asks for the laid-out days only and merges them in;
    // a run overtaken by a newer one applies nothing and reports nothing.
    void viewReloadMergesAndYields()
    {
        auto model = connectedModel();
        load(*model);
        const auto view = model->viewRange();
        const int version = model->loadVersion();
        m_server.clearRequests();
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(
                eventsJson({ eventJson(u"v"_s, u"In view"_s, u"2026-12-16T09:00:00Z"_s, u"2026-12-16T10:00:00Z"_s) })));
        m_server.holdNext(FakeServer::adminPath(u"week-events"_s));
        auto first = nettest::startVoid(model->reloadView());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        m_server.onAdmin(u"GET"_s, u"structures/s1/listings"_s, FakeServer::Reply::error(500, u"late failure"_s));
        nettest::runVoid(model->reloadView());
        QCOMPARE(model->error(), u"late failure"_s);
        m_server.onAdmin(u"GET"_s, u"structures/s1/listings"_s, FakeServer::Reply::json(listingsJson(u"fresh"_s)));
        nettest::runVoid(model->reloadView());
        QVERIFY(!model->error());
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
        const QMap<QString, QString> query
            = m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).first().query();
        QCOMPARE(query.value(u"from"_s), view->first);
        QCOMPARE(query.value(u"to"_s), view->second);
        // The fixture's events lie in 2024, outside the view: they stay.
        QCOMPARE(titlesOf(model->events()), (QStringList { u"Standup"_s, u"Review"_s, u"In view"_s }));
        QCOMPARE(model->loadVersion(), version + 1);
        QCOMPARE(model->layers().size(), 1);
        QCOMPARE(model->layers().first().listings.last().title, u"fresh"_s);
    }

    // A view reload while a fetch run is on its way (a live change, say)
    // does not overtake it: the run still lands its window and ends
    // `loading`, and the view is read once more after it, as its answers
    // may be older than the reload's.
    void viewReloadDuringLoadLetsItLand()
    {
        auto model = connectedModel();
        load(*model);
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(
                eventsJson({ eventJson(u"w"_s, u"Window"_s, u"2026-12-16T09:00:00Z"_s, u"2026-12-16T10:00:00Z"_s) })));
        m_server.holdNext(FakeServer::adminPath(u"week-events"_s));
        model->setLoadedRange(std::nullopt);
        auto run = nettest::startVoid(model->load());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        const int generation = model->generation();
        nettest::runVoid(model->reloadView());
        QVERIFY(model->loading());
        m_server.clearRequests();
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return run->outcome->done; }));
        QVERIFY(settled(*model));
        QVERIFY(model->loadedRange());
        QVERIFY(!model->error());
        QVERIFY(titlesOf(model->events()).contains(u"Window"_s));
        // The reading of the view after the run: one more events request, over the view.
        QTRY_COMPARE(model->generation(), generation + 2);
        QTRY_COMPARE(requestsTo(m_server, u"week-events"_s), 1);
        const QMap<QString, QString> query
            = m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).first().query();
        QCOMPARE(query.value(u"from"_s), model->viewRange()->first);
        QVERIFY(!model->loading());
    }

    // The merge keeps what touches the view's edges from outside, drops what
    // reaches into it, and rebuilds layers from the fetched ones.
    void viewMerge_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("kept");
        const QDateTime first = ModelEnvironment::local(2026, 12, 7);
        const QDateTime after = ModelEnvironment::local(2026, 12, 28);
        QTest::newRow("ends at the first instant") << first.addSecs(-3600) << first << true;
        QTest::newRow("starts at the instant after") << after << after.addSecs(3600) << true;
        QTest::newRow("crosses the first instant") << first.addSecs(-3600) << first.addSecs(60) << false;
        QTest::newRow("crosses the instant after") << after.addSecs(-60) << after.addSecs(3600) << false;
        QTest::newRow("inside") << first.addDays(3) << first.addDays(3).addSecs(3600) << false;
        QTest::newRow("long before") << first.addDays(-30) << first.addDays(-29) << true;
    }
    void viewMerge()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, kept);
        const QDateTime first = ModelEnvironment::local(2026, 12, 7);
        const QDateTime after = ModelEnvironment::local(2026, 12, 28);
        const CalendarEvent held = eventOf(u"Held"_s, u"c1"_s, start, end);
        const CalendarEvent fresh = eventOf(u"Fresh"_s, u"c1"_s, first.addDays(1), first.addDays(1).addSecs(60));
        QCOMPARE(titlesOf(::viewMerge(QList<CalendarEvent> { held }, { fresh }, first, after)),
            kept ? (QStringList { u"Held"_s, u"Fresh"_s }) : QStringList { u"Fresh"_s });

        // Layers: s1 kept and merged, s2 (not fetched) dropped, s3 new and appended.
        const StructureLayer s1 { structureOf(u"s1"_s), { listingOf(start, end) }, { Span { start, end } } };
        const StructureLayer s2 { structureOf(u"s2"_s), { listingOf(start, end) }, {} };
        const StructureLayer s1Fresh { structureOf(u"s1"_s, u"Renamed"_s),
            { listingOf(first.addDays(1), first.addDays(2)) }, {} };
        const StructureLayer s3 { structureOf(u"s3"_s), {}, {} };
        const QList<StructureLayer> merged
            = ::viewMerge(QList<StructureLayer> { s1, s2 }, QList<StructureLayer> { s3, s1Fresh }, first, after);
        QCOMPARE(idsOf(merged), (QStringList { u"s1"_s, u"s3"_s }));
        QCOMPARE(merged.first().structure.name, u"Renamed"_s);
        QCOMPARE(merged.first().listings.size(), kept ? 2 : 1);
        QCOMPARE(merged.first().open.size(), kept ? 1 : 0);
    }

    // A burst of edits reads the view back once 400 ms after the last call,
    // through the structures when any call of the burst asked for them, and
    // once more 3 s later; an older call gives way to a newer one.
    void reloadAfterEditTickets()
    {
        auto model = connectedModel();
        load(*model);
        m_server.clearRequests();
        auto older = nettest::startVoid(model->reloadAfterEdit(true));
        m_env.clock->advance(100ms);
        ModelEnvironment::settle();
        auto newer = nettest::startVoid(model->reloadAfterEdit(false));
        m_env.clock->advance(300ms);
        ModelEnvironment::settle();
        QVERIFY(older->outcome->done);
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 0);
        m_env.clock->advance(99ms);
        ModelEnvironment::settle();
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 0);
        const int version = model->loadVersion();
        m_env.clock->advance(1ms);
        QVERIFY(nettest::pumpUntil([&] { return model->loadVersion() == version + 1; }));
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 1);
        // The structures were asked for by the older call: the view-only structures refresh.
        QCOMPARE(requestsTo(m_server, u"overview"_s), 1);
        m_env.clock->advance(2999ms);
        ModelEnvironment::settle();
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 1);
        m_env.clock->advance(1ms);
        QVERIFY(nettest::pumpUntil([&] { return newer->outcome->done; }));
        QCOMPARE(requestsTo(m_server, u"week-events"_s), 2);
        QCOMPARE(requestsTo(m_server, u"overview"_s), 2);

        // With an edit still queued a call only notes its wish and returns.
        EditQueue& queue = model->editQueue();
        queue.setQueuedEdits({ QueuedEdit { EventRef { u"c1"_s, u"e1"_s }, u"T"_s, std::nullopt, std::nullopt,
            std::nullopt, {}, std::nullopt, false, false } });
        auto noted = nettest::startVoid(model->reloadAfterEdit(false));
        QVERIFY(noted->outcome->done);
    }

    // ---- Another server's data ----

    // A run in flight when the connection changes writes nothing of the old
    // server into the model and reports nothing; `loading` ends false.
    void connectionChangeDropsOldRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<bool>("signOut");
        QTest::newRow("full run, lists") << u"full"_s << u"overview"_s << false;
        QTest::newRow("full run, signed out") << u"full"_s << u"google"_s << true;
        QTest::newRow("light run") << u"light"_s << u"week-events"_s << false;
        QTest::newRow("view reload") << u"view"_s << u"week-events"_s << false;
        QTest::newRow("structures refresh") << u"structures"_s << u"polls"_s << false;
        QTest::newRow("change feed") << u"feed"_s << u"sync"_s << false;
        QTest::newRow("google link") << u"google"_s << u"google"_s << false;
        QTest::newRow("private links") << u"links"_s << u"private-links"_s << true;
        QTest::newRow("read-ahead") << u"detail"_s << u"calendar-events/detail"_s << false;
    }
    void connectionChangeDropsOldRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, heldPath);
        QFETCH(bool, signOut);
        auto model = connectedModel();
        if (kind != u"full"_s) {
            load(*model);
            QVERIFY(nettest::pumpUntil([&] { return !model->structures().privateLinks().isEmpty(); }));
            // The feed's first answer only sets the cursor.
            nettest::runVoid(model->liveUpdates().syncFeed());
            QVERIFY(model->liveUpdates().feedCursor());
        }
        m_server.holdNext(FakeServer::adminPath(heldPath));
        std::shared_ptr<nettest::Call<std::monostate>> call;
        if (kind == u"full"_s || kind == u"light"_s) {
            model->setLoadedRange(std::nullopt);
            call = nettest::startVoid(model->load());
        } else if (kind == u"view"_s) {
            call = nettest::startVoid(model->reloadView());
        } else if (kind == u"structures"_s) {
            call = nettest::startVoid(model->refreshStructures(false));
        } else if (kind == u"feed"_s) {
            call = nettest::startVoid(model->liveUpdates().syncFeed());
        } else if (kind == u"google"_s) {
            call = nettest::startVoid(model->accounts().reloadGoogle());
        } else if (kind == u"links"_s) {
            call = nettest::startVoid(model->structures().loadPrivateLinks());
        } else {
            model->eventDetails().readAhead(EventRef { u"c1"_s, u"e1"_s });
        }
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        // The other server answers nothing, so whatever shows came from the first.
        m_other.failAll(FakeServer::Reply::error(500, u"other server"_s));
        model->setConnection(signOut ? std::nullopt : std::optional<Connection>(connectionTo(m_other)));
        ModelEnvironment::settle();
        m_server.release();
        if (call)
            QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QVERIFY(
            nettest::pumpUntil([&] { return m_server.held() == 0 && model->eventDetails().detailAhead().isEmpty(); }));
        ModelEnvironment::settle();
        QVERIFY(!model->overview());
        QVERIFY(model->events().isEmpty());
        QVERIFY(model->layers().isEmpty());
        QVERIFY(model->calendars().calendarInfos().isEmpty());
        QVERIFY(model->structures().order().isEmpty());
        QVERIFY(model->polls().list().isEmpty());
        QVERIFY(!model->calendars().google());
        QVERIFY(model->structures().privateLinks().isEmpty());
        QVERIFY(model->eventDetails().detailCache().isEmpty());
        QVERIFY(!model->loadedRange());
        QVERIFY(!model->liveUpdates().feedCursor());
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        QVERIFY(!model->loading());
    }
};

TOLVA_TEST_MAIN(TestModelLoading)
#include "tst_ModelLoading.moc"
