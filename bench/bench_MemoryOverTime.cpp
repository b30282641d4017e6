// A long session with a large calendar, replayed at a fast pace, for the
// memory it keeps: the whole application (model, window, canvas, inspector)
// signed in to the demo server holding 5,000 more events (100 a week, 25
// weeks either side of this one), a key every 3 s of the session's time
// moving within eight weeks of today (a week forward or back, now and then
// today), and another client's change every 10 s (adds, moves, renames,
// deletions) told through the live stream and read from the change feed.
//
// The session's time is the application's clock (`Clock::shared()`), run
// `TOLVA_BENCH_SPEED` times faster than the wall clock (default 10): every
// "now" and every timer of the shared clock (the live stream's, the feed's,
// the reminders', the notifications' loops) sees the session's time, so a
// 30-minute session takes 3 minutes. The two caches that age by the steady
// clock instead (the canvas's tiles and spare boxes, let go after two unused
// minutes) are given ages divided by the same speed, so they too hold what
// two minutes of the session drew. What the replay does not speed up: the
// animations (the frame clock's), which are over within a key, and Qt's own
// timers (idle connections, the expiry of idle threads in the application's
// own pools); Qt's global pool is given its expiry divided by the speed, as
// the caches' ages are.
//
// Every `TOLVA_BENCH_SAMPLE_MINUTES` (default 1) of the session it shows
// this week (the key "T"), settles, and reads the resident memory
// (/proc/self/statm) as a system monitor shows it, the pages of it backed by no
// file, the heap in use (mallinfo2), the events loaded and the sizes of the
// caches that grow with a session. The counters compare the end with the
// sample at ten minutes (`rss_growth_mb_per_10min`) and as the trend over
// every sample from then on (`rss_slope_mb_per_10min`, least squares): the
// goal is that trend under 2 MB per 10 minutes.
// TOLVA_BENCH_TRIM=1 also reads the pages backed by no file after the
// allocator gave its free pages back (malloc_trim), which changes what the
// later samples read, so it is off by default.
//
// The thread pools are a many-core desktop's whatever cores the replay is
// given: Qt sizes its global pool (which Qt's own drawing helpers share: image
// conversions and scaling, long fills and lines, cut in pieces by the image's
// size, not the cores) and the canvas its bands by the cores the process may
// use, so on one core there is one pooled thread and no band, and the arenas
// that many threads keep never arise. `TOLVA_BENCH_POOL_THREADS` (default 15,
// the desktop the long sessions were measured on) is the global pool's size,
// and the bands are as many as such a desktop paints (four).
// At every sample it also reads the allocator's arenas (malloc_info): how
// many, and what the arenas other than the main thread's hold from the system
// and of it free; TOLVA_BENCH_MALLOC_INFO=DIR writes each sample's report
// there (`malloc-MINUTE.xml`).
//
// TOLVA_BENCH_MINUTES (default 30): the session's length.
// TOLVA_BENCH_QUICK_EXIT=1 ends the process at the last sample without
// tearing the application down, so that under heaptrack what is left is what
// the session kept.

#include "EndToEndSupport.h"
#include "StartEvents.h"

#include "app/MainContent.h"
#include "app/MainWindow.h"
#include "app/OVCalendarApp.h"
#include "base/AllocatorBounds.h"
#include "base/Clock.h"
#include "base/Defaults.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/LayerRenderer.h"
#include "canvas/LayerTiles.h"
#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "model/core/CalendarModel.h"
#include "model/details/EventDetailsSection.h"
#include "model/live/LiveSection.h"
#include "model/undo/UndoSection.h"
#include "shared/AppProfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int kEvents = 5000;
constexpr int kWeeks = 50;
constexpr int kReach = 8; ///< weeks either side of today the user moves within
constexpr std::chrono::milliseconds kKeyEvery = 3s;
constexpr std::chrono::milliseconds kChangeEvery = 10s;

int fromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

/// The shared clock at `speed` times the wall clock's pace from the moment it
/// is made: "now" runs that much faster, and a timer's delay is that much
/// shorter on the system's timers.
class FastClock final : public Clock {
public:
    explicit FastClock(int speed)
        : m_start(Clock::system().now())
        , m_speed(speed)
    {
        m_running.start();
    }

    QDateTime now() const override { return m_start.addMSecs(elapsed().count()); }
    std::unique_ptr<ClockTimer> schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        return Clock::system().schedule(wall(delay), std::move(action));
    }

    /// The session's time since the start.
    std::chrono::milliseconds elapsed() const { return std::chrono::milliseconds(m_running.elapsed() * m_speed); }
    /// How long `session` of the session's time takes on the wall clock.
    std::chrono::milliseconds wall(std::chrono::milliseconds session) const { return session / m_speed; }

private:
    QDateTime m_start;
    QElapsedTimer m_running;
    int m_speed;
};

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

/// The allocator's arenas as malloc_info reports them.
struct Arenas {
    int count = 0; ///< the main thread's included
    double otherMb = 0; ///< what the other arenas hold from the system
    double otherFreeMb = 0; ///< of it, free blocks
};

Arenas arenas(const QString& keepIn, double minute)
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    if (!stream)
        return {};
    malloc_info(0, stream);
    std::fclose(stream);
    const QByteArray report(text, qsizetype(size));
    std::free(text);
    if (!keepIn.isEmpty()) {
        QFile file(keepIn + u"/malloc-%1.xml"_s.arg(minute, 0, 'f', 1));
        if (file.open(QIODevice::WriteOnly))
            file.write(report);
    }
    Arenas found;
    static const QRegularExpression heap(
        uR"re(<heap nr="(\d+)">(.*?)</heap>)re"_s, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression total(uR"re(<total type="(?:fast|rest)" count="\d+" size="(\d+)"/>)re"_s);
    static const QRegularExpression system(uR"re(<system type="current" size="(\d+)"/>)re"_s);
    const QString all = QString::fromUtf8(report);
    for (auto it = heap.globalMatch(all); it.hasNext();) {
        const QRegularExpressionMatch one = it.next();
        ++found.count;
        if (one.captured(1) == u"0"_s)
            continue;
        const QString body = one.captured(2);
        if (const QRegularExpressionMatch held = system.match(body); held.hasMatch())
            found.otherMb += held.captured(1).toDouble() / (1024.0 * 1024.0);
        for (auto free = total.globalMatch(body); free.hasNext();)
            found.otherFreeMb += free.next().captured(1).toDouble() / (1024.0 * 1024.0);
    }
    return found;
}

/// The threads of the process now.
int threadCount()
{
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

struct Sample {
    double minute = 0; ///< of the session
    double rss = 0; ///< resident
    double anon = 0; ///< of it backed by no file, as the allocator left it
    double heap = 0; ///< in use on the heap (small blocks and mapped ones)
    double trimmed = 0; ///< backed by no file, after the allocator gave its free pages back (when asked)
    double tiles = 0; ///< of the heap, the canvas's tiles (a cache of its own budget)
    double pictures = 0; ///< of the heap, the subtree pictures the renderer holds
    qsizetype pictureCount = 0;
    Arenas arenas;
    double otherArenas = 0; ///< arenas.otherMb, for its trend
    int threads = 0;
};

Sample sample(double minute, bool trim, const QString& keepInfoIn)
{
    Sample s;
    s.minute = minute;
    std::tie(s.rss, s.anon) = residentMb();
    const struct mallinfo2 info = mallinfo2();
    s.heap = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    s.arenas = arenas(keepInfoIn, minute);
    s.otherArenas = s.arenas.otherMb;
    s.threads = threadCount();
    if (trim) {
        malloc_trim(0);
        s.trimmed = residentMb().second;
    }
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

/// The large calendar: 5,000 events, 100 a week over 50 weeks around this one.
QList<QJsonObject> largeCalendar()
{
    QList<QJsonObject> events;
    for (startevents::Week& week : startevents::weeks(kEvents, kWeeks, u"work"_s, u"home"_s))
        for (auto& [start, event] : week.events)
            events.append(std::move(event));
    return events;
}

/// Another client of the same account: adds events over the weeks the user
/// moves in, moves, renames and deletes them and the calendar's own, and
/// tells each change on the live stream as that client's.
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
            const QDate day = QDate::currentDate().addDays(int(m_random.bounded(-7 * kReach, 7 * kReach + 1)));
            const QDateTime start(day, QTime(8 + int(m_random.bounded(9)), 15 * int(m_random.bounded(4))));
            put(QJsonObject { { u"calendarId"_s, u"work"_s }, { u"calendar"_s, u"Work"_s },
                { u"title"_s, u"Other client's event %1"_s.arg(m_made) }, { u"start"_s, isoUtc(start) },
                { u"end"_s, isoUtc(start.addSecs(1800 + 900 * int(m_random.bounded(4)))) }, { u"allDay"_s, false },
                { u"eventId"_s, id } });
            m_live.append(id);
        } else if (kind == 3) {
            const QString id = m_live.at(int(m_random.bounded(int(m_live.size()))));
            m_demo.dropEvent(id);
            m_live.removeOne(id);
            m_server.notice({ u"events"_s }, u"other-client"_s, QString::number(m_demo.feedCursor()));
        } else {
            // Its own events, or every other time one of the calendar's within the user's weeks.
            const QString id = m_random.bounded(2) == 0
                ? m_live.at(int(m_random.bounded(int(m_live.size()))))
                : u"e%1"_s.arg(
                    kEvents / 2 + int(m_random.bounded(-kEvents / kWeeks * kReach, kEvents / kWeeks * kReach)));
            QJsonObject event = m_demo.event(id);
            if (event.isEmpty())
                return;
            if (kind == 1) {
                const qint64 by = 3600 * qint64(m_random.bounded(-30, 31));
                event.insert(u"start"_s,
                    isoUtc(QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate).addSecs(by)));
                event.insert(
                    u"end"_s, isoUtc(QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate).addSecs(by)));
            } else {
                event.insert(u"title"_s, u"Renamed by the other client %1"_s.arg(++m_renames));
            }
            put(event);
        }
        ++m_changes;
    }

    int changes() const { return m_changes; }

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

/// The user: a key at a time, a week forward or back within eight weeks of
/// today, runs of a few weeks one way, and now and then today.
class User {
public:
    explicit User(OVCalendarApp& app)
        : m_app(app)
        , m_random(73)
    {
    }

    void key()
    {
        if (m_random.bounded(40) == 0) {
            today();
            return;
        }
        if (m_run == 0 || m_week + m_way > kReach || m_week + m_way < -kReach) {
            m_way = m_week >= kReach ? -1 : m_week <= -kReach ? 1 : (m_random.bounded(2) == 0 ? -1 : 1);
            m_run = 1 + int(m_random.bounded(6));
        }
        press(m_way > 0 ? Qt::Key_Right : Qt::Key_Left);
        m_week += m_way;
        --m_run;
        ++m_keys;
    }

    void today()
    {
        press(Qt::Key_T);
        m_week = 0;
        m_run = 0;
        ++m_keys;
    }

    int keys() const { return m_keys; }

private:
    void press(Qt::Key key) { QTest::keyClick(m_app.window().windowHandle(), key); }

    OVCalendarApp& m_app;
    QRandomGenerator m_random;
    int m_week = 0;
    int m_way = 1;
    int m_run = 0;
    int m_keys = 0;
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
    const int speed = fromEnvironment("TOLVA_BENCH_SPEED", 10);
    const int minutes = fromEnvironment("TOLVA_BENCH_MINUTES", 30);
    const int every = fromEnvironment("TOLVA_BENCH_SAMPLE_MINUTES", 1);
    const bool trim = qEnvironmentVariableIsSet("TOLVA_BENCH_TRIM");
    const QString keepInfoIn = qEnvironmentVariable("TOLVA_BENCH_MALLOC_INFO");
    if (!keepInfoIn.isEmpty())
        QDir().mkpath(keepInfoIn);
    // A many-core desktop's pools (above), before anything is started on them.
    const int poolThreads = fromEnvironment("TOLVA_BENCH_POOL_THREADS", 15);
    QThreadPool::globalInstance()->setMaxThreadCount(poolThreads);
    LayerRenderer::setBands(std::min(poolThreads, 4), 250'000); // from the renderer's own area
    for (auto _ : state) {
        FakeServer server;
        if (!server.start()) {
            state.SkipWithError("the test server does not start");
            return;
        }
        server.serveCatalogue();
        DemoServer demo(server, QDate::currentDate());
        demo.allowKey(u"bench-key"_s);
        demo.addListedEvents(largeCalendar());
        server.onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::stream());
        // Signed in already, as a later start is: the server and its key in the settings.
        {
            Defaults standard(AppProfile::bundleId());
            standard.set(u"OVServer"_s, server.origin().toString());
            standard.set(u"OVAdminKey"_s, u"bench-key"_s);
        }
        // The session's time, and the caches that age by the steady clock aged by it too.
        FastClock clock(speed);
        Clock::install(&clock);
        const auto restore = qScopeGuard([] { Clock::install(nullptr); });
        LayerTiles::setUnusedAge(clock.wall(2min));
        CalendarCanvas::setSpareBoxAge(clock.wall(2min));
        maincontent::install();
        auto app = std::make_unique<OVCalendarApp>(LaunchOptions {});
        app->delegate().launchFinished();
        app->showWindow();
        // Qt's global pool ends a thread idle for its expiry (30 s, or what
        // the application set) on the wall clock: on the session's clock,
        // as the tiles' age, so that threads end and are made again as often
        // as in a session at its own pace.
        QThreadPool& pool = *QThreadPool::globalInstance();
        if (pool.expiryTimeout() > 0)
            pool.setExpiryTimeout(
                std::max(1, int(clock.wall(std::chrono::milliseconds(pool.expiryTimeout())).count())));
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
        User user(*app);
        std::vector<Sample> samples;
        const std::chrono::milliseconds begun = clock.elapsed();
        const auto sessionMinute = [&] { return double((clock.elapsed() - begun).count()) / 60'000.0; };
        samples.push_back(sample(0, trim, keepInfoIn));
        std::chrono::milliseconds nextKey = kKeyEvery, nextChange = kChangeEvery;
        int lateKeys = 0;
        // Wakes the loop below at least this often while the application has nothing to do.
        QTimer tick;
        tick.start(5);
        for (int next = every; next <= minutes; next += every) {
            const std::chrono::milliseconds due = std::chrono::minutes(next);
            while (clock.elapsed() - begun < due) {
                const std::chrono::milliseconds at = clock.elapsed() - begun;
                if (at >= nextKey) {
                    // A key falls due while the last one's work goes on: it waits, as a user would.
                    if (at - nextKey > kKeyEvery)
                        ++lateKeys;
                    user.key();
                    nextKey += kKeyEvery;
                }
                if (at >= nextChange) {
                    other.change();
                    nextChange += kChangeEvery;
                }
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                // The test server's own logs of requests and changes are no part of the program.
                server.clearRequests();
                demo.clearChanges();
            }
            // Every sample sees the same view (this week, settled), so that
            // what the canvas holds for it compares.
            user.today();
            settle(int(clock.wall(5s).count()));
            while (model.loading())
                settle(20);
            samples.push_back(sample(sessionMinute(), trim, keepInfoIn));
            // The keys and changes go on from here, a key's time after the sample.
            const std::chrono::milliseconds resumed = clock.elapsed() - begun;
            nextKey = std::max(nextKey, resumed + kKeyEvery);
            nextChange = std::max(nextChange, resumed + kKeyEvery);
            const Sample& s = samples.back();
            const CalendarCanvas* canvas = app->window().findChild<CalendarCanvas*>();
            std::fprintf(stderr,
                "min %5.1f  rss %6.1f  anon %6.1f  heap %6.1f  trimmed %6.1f MB  events %4lld  details %3lld"
                "  undo %3lld  boxes %4lld  spare %4lld  tiles %5.1f MB  pictures %4lld %5.1f MB  keys %4d"
                "  changes %4d  threads %3d  arenas %2d  others %5.1f MB (free %5.1f)\n",
                s.minute, s.rss, s.anon, s.heap, s.trimmed, qlonglong(model.events().size()),
                qlonglong(model.eventDetails().detailCache().size()), qlonglong(model.undoHistory().undoStack().size()),
                canvas ? qlonglong(canvas->pools().pool.size()) : -1LL,
                canvas ? qlonglong(canvas->pools().spareBoxes.size()) : -1LL, s.tiles, qlonglong(s.pictureCount),
                s.pictures, user.keys(), other.changes(), s.threads, s.arenas.count, s.arenas.otherMb,
                s.arenas.otherFreeMb);
        }
        // The warm-up: the first ten minutes (the weeks visited, the caches
        // filled, the tiles of two minutes ago let go).
        const auto warmAt
            = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.minute >= 10; });
        const Sample& warm = warmAt == samples.end() ? samples.front() : *warmAt;
        const Sample& last = samples.back();
        const double per = 10.0 / std::max(1.0, last.minute - warm.minute);
        // The trend over every sample from the warm one on (least squares), a
        // steadier reading than its two ends: a sample moves by ±2 MB with
        // what the last keys left drawn (the tiles of two minutes, the kept
        // pictures, the week or so more loaded).
        const auto slope = [&](double Sample::*field) {
            double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (auto it = warmAt == samples.end() ? samples.begin() : warmAt; it != samples.end(); ++it) {
                n += 1;
                sx += it->minute;
                sy += (*it).*field;
                sxx += it->minute * it->minute;
                sxy += it->minute * ((*it).*field);
            }
            const double spread = n * sxx - sx * sx;
            return spread > 0 ? 10.0 * (n * sxy - sx * sy) / spread : 0.0;
        };
        state.counters["rss_warm_mb"] = warm.rss;
        state.counters["rss_end_mb"] = last.rss;
        state.counters["rss_growth_mb_per_10min"] = (last.rss - warm.rss) * per;
        state.counters["rss_slope_mb_per_10min"] = slope(&Sample::rss);
        state.counters["anon_warm_mb"] = warm.anon;
        state.counters["anon_end_mb"] = last.anon;
        state.counters["anon_growth_mb_per_10min"] = (last.anon - warm.anon) * per;
        state.counters["heap_warm_mb"] = warm.heap;
        state.counters["heap_end_mb"] = last.heap;
        state.counters["heap_growth_mb_per_10min"] = (last.heap - warm.heap) * per;
        state.counters["heap_slope_mb_per_10min"] = slope(&Sample::heap);
        if (trim)
            state.counters["trimmed_growth_mb_per_10min"] = (last.trimmed - warm.trimmed) * per;
        state.counters["arenas_warm"] = warm.arenas.count;
        state.counters["arenas_end"] = last.arenas.count;
        state.counters["other_arenas_warm_mb"] = warm.arenas.otherMb;
        state.counters["other_arenas_end_mb"] = last.arenas.otherMb;
        state.counters["other_arenas_slope_mb_per_10min"] = slope(&Sample::otherArenas);
        state.counters["threads_end"] = last.threads;
        state.counters["pool_threads"] = poolThreads;
        state.counters["tiles_end_mb"] = last.tiles;
        state.counters["pictures_end_mb"] = last.pictures;
        state.counters["events_end"] = double(model.events().size());
        state.counters["keys"] = user.keys();
        // Keys that fell due more than a key's time late: the replay ran faster than the application kept up.
        state.counters["late_keys"] = lateKeys;
        state.counters["server_changes"] = other.changes();
        state.counters["minutes"] = last.minute;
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
    // As the program's entry does, before any thread has allocated.
    allocatorbounds::install();
    endtoend::useOwnHome();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
