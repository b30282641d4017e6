#include "model/core/CalendarModel.h"
#include "model/queue/EditQueue.h"
#include "model/queue/EditQueueSection.h"
#include "model/queue/Occurrences.h"
#include "model/queue/OutboxWriter.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

const QDateTime kStart(QDate(2026, 11, 2), QTime(0, 0), Qt::UTC);

/// The UI thread's repaint after an edit, in microseconds of its processor time.
constexpr double kFrameMicros = 1000;

/// The calling thread's processor time so far, in microseconds.
double threadMicros()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

QList<CalendarEvent> serverEvents(int count)
{
    QList<CalendarEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        CalendarEvent event;
        event.calendarId = u"cal%1"_s.arg(i % 5);
        event.eventId = i % 3 == 0 ? u"series%1_2026%2"_s.arg(i % 40).arg(i) : u"e%1"_s.arg(i);
        if (i % 3 == 0)
            event.recurringEventId = u"series%1"_s.arg(i % 40);
        event.title = u"Event %1"_s.arg(i);
        event.start = kStart.addSecs(qint64(i) * 700);
        event.end = event.start.addSecs(1800);
        events.append(event);
    }
    return events;
}

QList<StructureLayer> layers()
{
    QList<StructureLayer> layers;
    for (int l = 0; l < 20; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        for (int k = 0; k < 500; ++k) {
            Listings::Listing listing;
            listing.start = kStart.addSecs(qint64(k * 20 + l) * 480);
            listing.end = listing.start.addSecs(1800);
            listing.eventId = u"e%1"_s.arg(k * 20 + l);
            layer.listings.append(listing);
        }
        layers.append(layer);
    }
    return layers;
}

// The layering of a load: `events` server events, 20 layers of 500 listings,
// `edits` edits, half of them queued and half settling.
void Layered(benchmark::State& state)
{
    Environment environment;
    const int count = int(state.range(0));
    const int edits = int(state.range(1));
    const QList<CalendarEvent> server = serverEvents(count);
    const QList<StructureLayer> fresh = layers();
    CalendarModel model;
    model.setEvents(server);
    model.setLayers(fresh);
    for (int i = 0; i < edits; ++i) {
        const EventRef ref { server.at(i * 7).calendarId, *server.at(i * 7).eventId };
        if (i % 2 == 0)
            model.editQueue().queueChange(ref, u"Edited %1"_s.arg(i), std::nullopt, std::nullopt, std::nullopt);
        else
            model.editQueue().settle(ref);
    }
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(model.editQueue().layered(server));
        benchmark::DoNotOptimize(model.editQueue().keepingQueued(fresh));
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
BENCHMARK(Layered)
    ->ArgsProduct({ { 2000, 10000 }, { 0, 10, 200 } })
    ->ArgNames({ "events", "edits" })
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The outbox after a change of the lists, in the scene a user makes: edits
// arrive in the UI thread's event handlers, 0 to 20 ms apart, while the write
// of an earlier one may still run; after each the views repaint (1 ms of the
// UI thread's processor time) and the thread goes back to its event loop.
// Timed: the UI thread's part of a change, the queue taking the new list and
// asking for the outbox's write ("p50_us", "p99_us"; "cpu_p99_us" its own
// processor time, which a machine busy with other work does not stretch). The
// new list is made before, as the edit commands make theirs. Then the write
// behind it on the writer's thread, to the file on disk ("write_p50_us",
// "write_p99_us"): 100 changes, each waited for.
void OutboxSave(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    model.setConnection(Connection { QUrl(u"https://bench.example"_s), u"k"_s });
    model.editQueue().restoreOutbox();
    QList<QueuedEdit> edits;
    for (int i = 0; i < state.range(0); ++i) {
        QueuedEdit edit;
        edit.ref = EventRef { u"work"_s, u"event-%1"_s.arg(i) };
        edit.title = u"A title of some length %1"_s.arg(i);
        edit.start = kStart.addSecs(i * 3600);
        edit.end = edit.start->addSecs(1800);
        edit.props = QJsonObject { { u"location"_s, u"Room %1"_s.arg(i) }, { u"colorId"_s, u"3"_s } };
        edits.append(edit);
    }
    EditQueue& queue = model.editQueue();
    queue.setQueuedEdits(edits);
    OutboxWriter::shared().waitForDone();
    // An edit changes one entry of the list: a new list, as `addChange` makes it.
    const auto changed = [&](qsizetype turn) {
        QList<QueuedEdit> next = queue.queuedEdits();
        next[turn % next.size()].title = u"Changed %1"_s.arg(turn);
        return next;
    };
    const int gapsMs[] = { 0, 2, 5, 10, 20 };
    std::vector<double> samples;
    std::vector<double> cpu;
    QEventLoop loop;
    qsizetype turn = 0;
    for (auto _ : state) {
        const QList<QueuedEdit> next = changed(turn);
        QTimer::singleShot(gapsMs[turn % std::size(gapsMs)], &loop, [&] {
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = threadMicros();
            queue.setQueuedEdits(next);
            cpu.push_back(threadMicros() - cpuBefore);
            samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
            // The views repaint after the edit: a frame of the UI thread's
            // own work (processor time) before it goes idle, not timed here.
            const double frameFrom = threadMicros();
            while (threadMicros() - frameFrom < kFrameMicros)
                ;
            loop.quit();
        });
        loop.exec();
        ++turn;
    }
    OutboxWriter::shared().waitForDone();
    std::vector<double> writes;
    for (int i = 0; i < 100; ++i, ++turn) {
        const QList<QueuedEdit> next = changed(turn);
        QElapsedTimer timer;
        timer.start();
        queue.setQueuedEdits(next);
        OutboxWriter::shared().waitForDone();
        writes.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
    state.counters["cpu_p99_us"] = percentile(cpu, 0.99);
    state.counters["write_p50_us"] = percentile(writes, 0.5);
    state.counters["write_p99_us"] = percentile(writes, 0.99);
}
BENCHMARK(OutboxSave)->Arg(100)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Expanding one rule into a six-week window, as a held repeat change is laid out.
void ExpandRule(benchmark::State& state)
{
    const QStringList lines { u"RRULE:FREQ=DAILY"_s, u"RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR"_s,
        u"RRULE:FREQ=MONTHLY;BYDAY=-1FR"_s, u"RRULE:FREQ=YEARLY"_s };
    const RepeatRule rule = *RepeatRule::fromLine(lines.at(state.range(0)));
    const Calendar calendar = Calendar::current();
    const QDateTime from(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);
    const QDateTime through = from.addDays(42);
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(Occurrences::of(rule, from, through, calendar));
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
// Named after the expansion, which the function's own name would hide.
const auto* const occurrencesBench = benchmark::RegisterBenchmark("Occurrences", ExpandRule) -> DenseRange(0, 3)
                                         -> ArgName("rule") -> Iterations(1000) -> Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
