// A long session replayed at a fast pace, for the memory it keeps: the whole
// application (model, window, canvas, inspector) signed in to the demo server,
// another client changing the server's events (adds, moves, renames,
// deletions) told through the live stream and read from the change feed, and
// the user acting on every turn (weeks forward and back, far weeks, a click on
// an event, a rename and its undo, the inspector closed, fewer days and back).
//
// Every `TOLVA_BENCH_SAMPLE` turns it prints the resident memory
// (/proc/self/statm), the heap in use (mallinfo2) and the resident memory
// after giving the allocator's free pages back (malloc_trim), with the sizes
// of the kept structures that grow with a session. The counters compare the
// end with the sample after the warm-up: growth that survives the trim is
// kept memory, growth the trim gives back is the allocator's. The goal is the
// heap flat after the warm-up less the caches of what is shown, which have
// bounds of their own: `heap_less_caches_growth_mb_per_1000` (the heap less
// the tiles and the subtree pictures held) at most 0.5 MB a 1,000 turns.
//
// TOLVA_BENCH_TURNS (default 2,000), TOLVA_BENCH_TURN_MS (default 150): the
// turns and their pace (a real 20-minute session of an action every 3 s and
// 300 server changes is some 400 turns). TOLVA_BENCH_QUICK_EXIT=1 ends the
// process at the last sample without tearing the application down, so that
// under heaptrack what is left is what the session kept.

#include "EndToEndSupport.h"

#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "base/Defaults.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/LayerRenderer.h"
#include "canvas/LayerTiles.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/live/LiveSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/undo/UndoSection.h"
#include "shared/AppProfile.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int fromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

/// Resident memory, and of it the pages backed by no file (the heap, the
/// pictures): the libraries' pages come and go with the machine's memory.
std::pair<double, double> residentMb()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    if (fields.size() < 3)
        return {};
    const double page = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    return { double(fields.at(1).toLongLong()) * page,
        double(fields.at(1).toLongLong() - fields.at(2).toLongLong()) * page };
}

struct Sample {
    int turn = 0;
    double rss = 0; ///< resident
    double anon = 0; ///< of it backed by no file, as the allocator left it
    double heap = 0; ///< in use on the heap (small blocks and mapped ones)
    double trimmed = 0; ///< backed by no file, after the allocator gave its free pages back
    double tiles = 0; ///< of the heap, the canvas's tiles (a cache of its own budget)
    double pictures = 0; ///< of the heap, the subtree pictures the renderer holds
    qsizetype pictureCount = 0;
};

Sample sample(int turn)
{
    Sample s;
    s.turn = turn;
    std::tie(s.rss, s.anon) = residentMb();
    const struct mallinfo2 info = mallinfo2();
    s.heap = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    malloc_trim(0);
    s.trimmed = residentMb().second;
    s.tiles = double(LayerTiles::bytesKept()) / (1024.0 * 1024.0);
    const auto [count, bytes] = LayerRenderer::picturesHeld();
    s.pictureCount = count;
    s.pictures = double(bytes) / (1024.0 * 1024.0);
    return s;
}

QString isoUtc(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

/// Another client of the same account: adds events over the weeks around
/// today, moves, renames and deletes them, and tells each change on the live
/// stream as that client's.
class OtherClient {
public:
    OtherClient(FakeServer& server, DemoServer& demo)
        : m_server(server)
        , m_demo(demo)
        , m_random(96)
    {
    }

    void change()
    {
        // About 50 of its events stand at any time: as many deleted as added.
        const int kind = m_live.size() < 40 ? 0 : m_live.size() > 60 ? 3 : int(m_random.bounded(4));
        if (kind == 0 || m_live.isEmpty()) {
            const QString id = u"other-%1"_s.arg(++m_made);
            const QDate day = QDate::currentDate().addDays(int(m_random.bounded(-42, 43)));
            const QDateTime start(day, QTime(8 + int(m_random.bounded(9)), 15 * int(m_random.bounded(4))));
            put(QJsonObject { { u"calendarId"_s, u"work"_s }, { u"calendar"_s, u"Work"_s },
                { u"title"_s, u"Other client's event %1"_s.arg(m_made) }, { u"start"_s, isoUtc(start) },
                { u"end"_s, isoUtc(start.addSecs(1800 + 900 * int(m_random.bounded(4)))) }, { u"allDay"_s, false },
                { u"eventId"_s, id } });
            m_live.append(id);
        } else {
            const QString id = m_live.at(int(m_random.bounded(int(m_live.size()))));
            QJsonObject event = m_demo.event(id);
            if (kind == 1) {
                const qint64 by = 3600 * qint64(m_random.bounded(-30, 31));
                event.insert(u"start"_s,
                    isoUtc(QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate).addSecs(by)));
                event.insert(
                    u"end"_s, isoUtc(QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate).addSecs(by)));
                put(event);
            } else if (kind == 2) {
                event.insert(u"title"_s, u"Renamed by the other client %1"_s.arg(++m_renames));
                put(event);
            } else {
                m_demo.dropEvent(id);
                m_live.removeOne(id);
                m_server.notice({ u"events"_s }, u"other-client"_s, QString::number(m_demo.feedCursor()));
            }
        }
        ++m_changes;
    }

    int changes() const { return m_changes; }
    const QStringList& live() const { return m_live; }
    QRandomGenerator& random() { return m_random; }

private:
    void put(const QJsonObject& event)
    {
        m_demo.putEvent(event);
        m_server.notice({ u"events"_s }, u"other-client"_s, QString::number(m_demo.feedCursor()));
    }

    FakeServer& m_server;
    DemoServer& m_demo;
    QRandomGenerator m_random;
    QStringList m_live;
    int m_made = 0;
    int m_renames = 0;
    int m_changes = 0;
};

/// The user: one action a turn, in a round.
class User {
public:
    User(OVCalendarApp& app, OtherClient& other)
        : m_app(app)
        , m_other(other)
    {
    }

    void act(int turn)
    {
        CalendarModel& model = m_app.model();
        switch (turn % 10) {
        case 0:
            model.navigation().step(1);
            break;
        case 1:
            clickAnEvent();
            break;
        case 2:
            renameAnEvent();
            break;
        case 3:
            QTest::keyClick(&m_app.window(), Qt::Key_Escape);
            break;
        case 4: {
            // A week further out each round, up to a year either way.
            m_far = (m_far + 7) % 105;
            model.go(QDateTime(QDate::currentDate().addDays(7 * (m_far - 52)), QTime(12, 0)));
            break;
        }
        case 5:
            model.navigation().step(-1);
            break;
        case 6:
            if (model.undoHistory().canUndo())
                model.undoHistory().undo();
            break;
        case 7:
            model.setDayCount(turn % 20 == 7 ? 3 : 7);
            break;
        case 8:
            clickAnEvent();
            break;
        default:
            model.navigation().goToToday();
            break;
        }
    }

private:
    CalendarCanvas* canvas() const { return m_app.window().findChild<CalendarCanvas*>(); }

    void clickAnEvent()
    {
        CalendarCanvas* shown = canvas();
        if (!shown)
            return;
        const auto& items = shown->snapshot().events;
        std::vector<const GridItem*> events;
        for (const GridItem& item : items)
            if (item.role == GridItem::Role::Event && item.ref)
                events.push_back(&item);
        if (events.empty())
            return;
        const GridItem* item = events.at(m_other.random().bounded(int(events.size())));
        const QRectF frame = shown->viewRect(shown->frameOf(*item));
        const QPoint at = frame.center().toPoint();
        if (!shown->rect().contains(at))
            return;
        QTest::mouseClick(shown, Qt::LeftButton, {}, at);
    }

    void renameAnEvent()
    {
        CalendarModel& model = m_app.model();
        const QList<CalendarEvent>& events = model.events();
        for (int tries = 0; tries < 8 && !events.isEmpty(); ++tries) {
            const CalendarEvent& event = events.at(int(m_other.random().bounded(int(events.size()))));
            if (!event.eventId || !event.eventId->startsWith(u"other-"_s))
                continue;
            if (const std::optional<EventRef> ref = event.ref())
                model.gridEdits().rename(*ref, u"Renamed by the user %1"_s.arg(++m_renames));
            return;
        }
    }

    OVCalendarApp& m_app;
    OtherClient& m_other;
    int m_far = 0;
    int m_renames = 0;
};

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void MemoryOverTime(benchmark::State& state)
{
    const int turns = fromEnvironment("TOLVA_BENCH_TURNS", 2000);
    const int pace = fromEnvironment("TOLVA_BENCH_TURN_MS", 150);
    const int every = fromEnvironment("TOLVA_BENCH_SAMPLE", 100);
    for (auto _ : state) {
        FakeServer server;
        if (!server.start()) {
            state.SkipWithError("the test server does not start");
            return;
        }
        server.serveCatalogue();
        DemoServer demo(server, QDate::currentDate());
        demo.allowKey(u"bench-key"_s);
        server.onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::stream());
        // Signed in already, as a later start is: the server and its key in the settings.
        {
            Defaults standard(AppProfile::bundleId());
            standard.set(u"OVServer"_s, server.origin().toString());
            standard.set(u"OVAdminKey"_s, u"bench-key"_s);
        }
        maincontent::install();
        auto app = std::make_unique<OVCalendarApp>(LaunchOptions {});
        app->delegate().launchFinished();
        app->showWindow();
        CalendarModel& model = app->model();
        QElapsedTimer waited;
        waited.start();
        while ((!model.loadedRange() || model.loading() || !model.liveUpdates().liveConnected())
            && waited.elapsed() < 30'000)
            settle(50);
        if (!model.loadedRange() || !model.liveUpdates().liveConnected()) {
            state.SkipWithError("the application did not load or hear the live stream");
            return;
        }
        OtherClient other(server, demo);
        User user(*app, other);
        std::vector<Sample> samples;
        samples.push_back(sample(0));
        for (int turn = 1; turn <= turns; ++turn) {
            if (turn % 4 != 0)
                other.change();
            user.act(turn);
            settle(pace);
            // The test server's own logs of requests and changes are no part of the program.
            server.clearRequests();
            demo.clearChanges();
            if (turn % every == 0) {
                // Every sample sees the same view (this week, settled), so
                // that what the canvas holds for it compares.
                model.setDayCount(7);
                model.navigation().goToToday();
                settle(1000);
                samples.push_back(sample(turn));
                const Sample& s = samples.back();
                const CalendarCanvas* canvas = app->window().findChild<CalendarCanvas*>();
                std::fprintf(stderr,
                    "turn %5d  rss %6.1f  anon %6.1f  heap %6.1f  trimmed %6.1f MB  events %4lld  details %3lld"
                    "  undo %3lld  boxes %4lld  spare %4lld  tiles %5.1f MB  pictures %4lld %5.1f MB  changes %4d\n",
                    s.turn, s.rss, s.anon, s.heap, s.trimmed, qlonglong(model.events().size()),
                    qlonglong(model.eventDetails().detailCache().size()),
                    qlonglong(model.undoHistory().undoStack().size()),
                    canvas ? qlonglong(canvas->pools().pool.size()) : -1LL,
                    canvas ? qlonglong(canvas->pools().spareBoxes.size()) : -1LL, s.tiles, qlonglong(s.pictureCount),
                    s.pictures, other.changes());
            }
        }
        // The warm-up: the first two fifths of the run (the weeks visited,
        // the caches filled, the tiles of two minutes ago let go).
        const Sample& warm = samples.at(std::max<size_t>(1, samples.size() * 2 / 5));
        const Sample& last = samples.back();
        const double per = 1000.0 / std::max(1, last.turn - warm.turn);
        state.counters["rss_warm_mb"] = warm.rss;
        state.counters["rss_end_mb"] = last.rss;
        state.counters["anon_warm_mb"] = warm.anon;
        state.counters["anon_end_mb"] = last.anon;
        state.counters["anon_growth_mb_per_1000"] = (last.anon - warm.anon) * per;
        state.counters["heap_warm_mb"] = warm.heap;
        state.counters["heap_end_mb"] = last.heap;
        state.counters["trimmed_warm_mb"] = warm.trimmed;
        state.counters["trimmed_end_mb"] = last.trimmed;
        state.counters["heap_growth_mb_per_1000"] = (last.heap - warm.heap) * per;
        state.counters["tiles_end_mb"] = last.tiles;
        state.counters["pictures_end_mb"] = last.pictures;
        // What the heap keeps beside the tiles, which fill their budget over a long session.
        state.counters["heap_less_tiles_growth_mb_per_1000"]
            = ((last.heap - last.tiles) - (warm.heap - warm.tiles)) * per;
        // And beside the pictures of what the sample shows: whether a large
        // container of the week is kept as one at that moment depends on
        // when it last changed (up to 1 MB either way).
        state.counters["heap_less_caches_growth_mb_per_1000"]
            = ((last.heap - last.tiles - last.pictures) - (warm.heap - warm.tiles - warm.pictures)) * per;
        state.counters["trimmed_growth_mb_per_1000"] = (last.trimmed - warm.trimmed) * per;
        state.counters["server_changes"] = other.changes();
        state.counters["turns"] = turns;
        // Heaptrack runs stop here without tearing the application down, so
        // what it reports as left is what the session kept.
        if (qEnvironmentVariableIsSet("TOLVA_BENCH_QUICK_EXIT")) {
            std::fflush(stderr);
            _exit(0);
        }
        app.reset();
    }
}

const auto* const memory
    = benchmark::RegisterBenchmark("MemoryOverTime", MemoryOverTime) -> Iterations(1) -> Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    endtoend::useOwnHome();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
