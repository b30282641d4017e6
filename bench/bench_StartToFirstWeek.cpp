// The wait a user knows best: the application's start (model, window, pane,
// canvas; offscreen) to the first painted week, from the offline copy of a
// server that can't be reached. Each start runs in a fresh process of this
// program ("--start <events>"), in a home prepared once with the kept answers
// ("overview", "google/calendars" and "week-events" answers holding the
// events), so no start finds the caches or the fonts of an earlier one.
//
// Counters, medians over the starts:
//  - first_paint_ms: main() to the end of the canvas's first paint of the
//    loaded week (the week's events drawn; an empty week's first paint);
//  - launch_ms: the process's start to main() (loading the libraries);
//  - canvas_paint_ms and typeset_share: that first canvas paint, where every
//    box's texts are typeset for the first time, and its share of first_paint_ms;
//  - rss_mb: the peak resident memory at that moment;
//  - over_empty_ms and over_empty_mb (5,000 events): the same beside an empty
//    kept copy, measured in the same run.
#include "app/MainContent.h"
#include "app/OVCalendarApp.h"
#include "base/AllocatorBounds.h"
#include "base/Defaults.h"
#include "canvas/CalendarCanvas.h"
#include "model/core/CalendarModel.h"
#include "net/Connection.h"
#include "net/OfflineCache.h"
#include "shared/AppProfile.h"

#include "StartEvents.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The server of the kept answers: nothing listens on the discard port, so
// every request is refused at once.
const QString kServer = u"http://127.0.0.1:9"_s;
constexpr int kStarts = 7;
constexpr int kWeeks = 50;

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The resident set's high-water mark, in kB; -1 where the system doesn't tell.
qint64 peakKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// ---- One start (the child) ----

// Waits for the canvas's first paint of the loaded week and times it; then
// prints the figures as one line and ends the program.
class FirstWeek : public QObject {
public:
    FirstWeek(bool events, qint64 mainNs)
        : m_events(events)
        , m_mainNs(mainNs)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_done || m_inside || event->type() != QEvent::Paint)
            return false;
        // The week as loaded: with events kept, the picture the canvas draws
        // comes from a finished fetch (its load version counts them) and
        // shows them; an empty week looks the same before and after its
        // fetch, so its first paint is the one.
        auto* canvas = qobject_cast<CalendarCanvas*>(watched);
        if (!canvas)
            return false;
        if (m_events && (canvas->snapshot().version == 0 || canvas->snapshot().events.isEmpty()))
            return false;
        // The paint itself, timed: the canvas is handed the event here.
        m_inside = true;
        const qint64 before = monotonicNs();
        static_cast<QObject*>(canvas)->event(event);
        const qint64 after = monotonicNs();
        m_inside = false;
        m_done = true;
        std::printf("first_paint_ns=%lld canvas_paint_ns=%lld main_ns=%lld peak_kb=%lld\n",
            static_cast<long long>(after - m_mainNs), static_cast<long long>(after - before),
            static_cast<long long>(m_mainNs), static_cast<long long>(peakKb()));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return true;
    }

private:
    const bool m_events;
    const qint64 m_mainNs;
    bool m_inside = false;
    bool m_done = false;
};

int runStart(int argc, char** argv, bool events, qint64 mainNs)
{
    // As the program's entry does, without the single-instance check and the
    // desktop's keyring (the kept server's key is a saved setting here).
    allocatorbounds::install();
    AppProfile::setBundleId(AppProfile::mainBundleId());
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tolva"_s);
    QApplication::setOrganizationName(u"Tolva"_s);
    QApplication::setQuitOnLastWindowClosed(false);
    maincontent::install();
    OVCalendarApp calendarApp { LaunchOptions {} };
    FirstWeek watch(events, mainNs);
    app.installEventFilter(&watch);
    calendarApp.showWindow();
    QTimer::singleShot(30'000, &app, [] {
        std::fprintf(stderr, "no week was painted within 30 s\n");
        QCoreApplication::exit(1);
    });
    return QApplication::exec();
}

// ---- The home and the starts (the parent) ----

/// A home holding the kept answers of `count` events: one "week-events"
/// answer per week, 25 weeks either side of this one, 8:00 to 18:00 on the
/// weekdays, some overlapping.
struct Home {
    QTemporaryDir dir;

    explicit Home(int count)
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", dir.filePath(u"cache"_s).toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The program's own identifier and no profile, as a start without arguments has.
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        OfflineCache::resetForTesting();
        Defaults standard(AppProfile::bundleId());
        standard.set(u"OVServer"_s, kServer);
        standard.set(u"OVAdminKey"_s, u"k"_s);
        standard.sync();

        OfflineCache& cache = OfflineCache::of(QUrl(kServer));
        const QString account = Account::of(QUrl(kServer), u"k"_s).id;
        cache.keep(account, u"overview"_s, {},
            R"({"timezone":"Europe/Berlin","siteUrl":"http://127.0.0.1","brand":{"name":"Bench"},"sites":[]})");
        cache.keep(account, u"google/calendars"_s, {},
            R"({"calendars":[{"id":"work","summary":"Work","accessRole":"owner","primary":true,)"
            R"("backgroundColor":"#3366ff"},{"id":"home","summary":"Home","accessRole":"owner",)"
            R"("backgroundColor":"#33aa66"}]})");
        for (const startevents::Week& week : startevents::weeks(count, kWeeks, u"work"_s, u"home"_s)) {
            QJsonArray list;
            for (const auto& [start, event] : week.events)
                list.append(event);
            const OfflineCache::Query query { { u"from"_s, week.monday.toString(Qt::ISODate) },
                { u"to"_s, week.monday.addDays(7).toString(Qt::ISODate) }, { u"all"_s, u"1"_s } };
            cache.keep(account, u"week-events"_s, query,
                QJsonDocument(QJsonObject { { u"events"_s, list } }).toJson(QJsonDocument::Compact));
        }
        cache.waitForWrites();
    }
};

struct Figures {
    double firstPaintMs = 0;
    double launchMs = 0;
    double canvasPaintMs = 0;
    double rssMb = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::optional<Figures> start(int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 launched = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(), { u"--start"_s, QString::number(count) });
    if (!child.waitForFinished(60'000) || child.exitCode() != 0)
        return std::nullopt;
    QHash<QString, qint64> values;
    for (const QString& part : QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ')) {
        const QStringList pair = part.split(u'=');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].toLongLong());
    }
    if (!values.contains(u"first_paint_ns"_s))
        return std::nullopt;
    Figures figures;
    figures.firstPaintMs = double(values.value(u"first_paint_ns"_s)) / 1e6;
    figures.launchMs = double(values.value(u"main_ns"_s) - launched) / 1e6;
    figures.canvasPaintMs = double(values.value(u"canvas_paint_ns"_s)) / 1e6;
    figures.rssMb = double(values.value(u"peak_kb"_s)) / 1024;
    return figures;
}

void StartToFirstWeek(benchmark::State& state)
{
    const int count = int(state.range(0));
    const Home home(count);
    std::vector<double> paint, launch, canvas, rss;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            const std::optional<Figures> figures = start(count);
            if (!figures) {
                state.SkipWithError("a start painted no week");
                return;
            }
            paint.push_back(figures->firstPaintMs);
            launch.push_back(figures->launchMs);
            canvas.push_back(figures->canvasPaintMs);
            rss.push_back(figures->rssMb);
        }
    }
    const double firstPaint = median(paint);
    const double canvasPaint = median(canvas);
    const double memory = median(rss);
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["launch_ms"] = median(launch);
    state.counters["canvas_paint_ms"] = canvasPaint;
    state.counters["typeset_share"] = firstPaint > 0 ? canvasPaint / firstPaint : 0;
    state.counters["rss_mb"] = memory;
    // The empty start runs first; the kept copy is measured against it.
    static double emptyPaint = 0;
    static double emptyMemory = 0;
    if (count == 0) {
        emptyPaint = firstPaint;
        emptyMemory = memory;
    } else if (emptyPaint > 0) {
        state.counters["over_empty_ms"] = firstPaint - emptyPaint;
        state.counters["over_empty_mb"] = memory - emptyMemory;
    }
}
BENCHMARK(StartToFirstWeek)
    ->Arg(0)
    ->Arg(5000)
    ->ArgNames({ "events" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const qint64 mainNs = monotonicNs();
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0)
        return runStart(argc, argv, std::atoi(argv[2]) > 0, mainNs);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
