// The availability workbench: a live drag preview's round trip through the
// script (20 structures over a week with 2,000 busy events), and building a
// workbench from a large script while the main thread keeps turning.
#include "BenchStats.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/structures/StructuresSection.h"
#include "net/AdminAPI.h"
#include "shared/AppProfile.h"
#include "workbench/Workbench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// The script is the demo server's engine, read from its fixtures (the test
// server itself is not built for benchmarks); the week's snapshot is ours.
QByteArray benchFile(const QString& name)
{
    const QString folder
        = name.endsWith(u".js"_s) ? QStringLiteral(TOLVA_DEMO_DIR) : QStringLiteral(TOLVA_BENCH_DIR) + u"/workbench"_s;
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(file.fileName()));
    return file.readAll();
}

struct Environment {
    QTemporaryDir home;
    ManualClock clock { QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc()) };
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Clock::install(&clock);
    }
    ~Environment() { Clock::install(nullptr); }
};

/// Runs the task to its end on this thread's event loop.
template <typename T> T finish(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto run = [&]() -> QCoro::Task<void> { result = co_await std::move(task); };
    QCoro::Task<void> running = run();
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return std::move(*result);
}

void finishVoid(QCoro::Task<void> task)
{
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
    };
    QCoro::Task<void> running = run();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

/// 20 structures in layers, every other one avoiding the busy calendars.
void fillStructures(CalendarModel& model)
{
    QHash<QString, QJsonObject> raw;
    QList<StructureLayer> layers;
    for (int s = 0; s < 20; ++s) {
        const QString id = u"s%1"_s.arg(s);
        const QJsonObject calendar { { u"avoid"_s, s % 2 == 0 }, { u"calendarIds"_s, u"all"_s },
            { u"minutesBefore"_s, 10 }, { u"minutesAfter"_s, 5 } };
        raw.insert(id,
            QJsonObject { { u"id"_s, id }, { u"name"_s, u"Structure %1"_s.arg(s) },
                { u"eventName"_s, u"Open %1"_s.arg(s) }, { u"mode"_s, s % 5 == 0 ? u"manual"_s : u"auto"_s },
                { u"pages"_s, QJsonArray() },
                { u"settings"_s,
                    QJsonObject { { u"calendar"_s, calendar }, { u"pacing"_s, QJsonObject() },
                        { u"limits"_s, QJsonObject() } } } });
        StructureLayer layer;
        layer.structure.id = id;
        layer.structure.status = u"live"_s;
        layers.append(layer);
    }
    model.structures().setRawStructures(raw);
    model.setLayers(layers);
}

} // namespace

// One move of a drag: the model makes the change record and hands the shown
// structures to the script; the answer comes back and is drawn into the
// layers. "p50_us"/"p99_us" are the main thread's time per move (the call and
// the turn that draws the answer); "trip_p50_us"/"trip_p99_us" the round trip.
static void BM_WorkbenchDragPreview(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    model.go(QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc()));
    fillStructures(model);
    const std::optional<std::pair<QString, QString>> range = model.viewRange();
    if (!range) {
        state.SkipWithError("no visible days");
        return;
    }
    const std::shared_ptr<Workbench> bench = finish(Workbench::make(QString::fromUtf8(benchFile(u"workbench.js"_s))));
    finishVoid(bench->open(benchFile(u"week-snapshot.json"_s)));
    model.workbench().setBench(bench);
    model.workbench().setSnapshotKey(u"bench|"_s + range->first + u'|' + range->second);

    std::vector<double> mainThread;
    std::vector<double> trips;
    const QDateTime monday(QDate(2026, 12, 14), QTime(8, 0), QTimeZone::utc());
    int move = 0;
    for (auto _ : state) {
        const QDateTime start = monday.addSecs(qint64(move % 200) * 900);
        ++move;
        WorkbenchHolder::LiveDrag drag { WorkbenchHolder::LiveDrag::Kind::Move, start, start.addSecs(3600),
            EventRef { u"work"_s, u"e%1"_s.arg(move % 2000) } };
        QElapsedTimer trip;
        trip.start();
        model.workbench().preview(drag);
        double spent = double(trip.nsecsElapsed()) / 1000.0;
        while (model.workbench().drawing) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (!model.workbench().drawing)
                spent += double(turn.nsecsElapsed()) / 1000.0;
        }
        trips.push_back(double(trip.nsecsElapsed()) / 1000.0);
        mainThread.push_back(spent);
    }
    benchstats::report(state, mainThread);
    state.counters["trip_p50_us"] = benchstats::percentile(trips, 0.5);
    state.counters["trip_p99_us"] = benchstats::percentile(trips, 0.99);
}
BENCHMARK(BM_WorkbenchDragPreview)->Unit(benchmark::kMicrosecond)->Iterations(400);

// Building a workbench from a 1 MB script: "p50_us"/"p99_us" the evaluation
// (until the workbench is ready), "blocked_ms" the longest the main thread
// went without turning beyond its 1 ms ticker while it waited.
static void BM_WorkbenchBuild(benchmark::State& state)
{
    QByteArray script = benchFile(u"workbench.js"_s);
    script += "\nvar OVWorkbenchPadding = [";
    int item = 0;
    while (script.size() < 1024 * 1024)
        script += "{\"n\":" + QByteArray::number(item++) + ",\"text\":\"padding to make the script large\"},";
    script += "0];\n";
    const QString text = QString::fromUtf8(script);

    std::vector<double> builds;
    double blocked = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer build;
        build.start();
        sinceTick.start();
        ticker.start(1);
        const std::shared_ptr<Workbench> bench = finish(Workbench::make(text));
        builds.push_back(double(build.nsecsElapsed()) / 1000.0);
        ticker.stop();
        blocked = std::max(blocked, std::max(0.0, longest - 1.0));
        benchmark::DoNotOptimize(bench);
    }
    benchstats::report(state, builds);
    state.counters["blocked_ms"] = blocked;
}
BENCHMARK(BM_WorkbenchBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
