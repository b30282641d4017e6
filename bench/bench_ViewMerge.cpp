// The merges that run on the main thread after a view reload or a feed pass.
// Goals: p99 at most 8 ms at 10,000 events (half a frame), and 10,000 events
// at most 12 times 1,000 (one pass, nothing quadratic).
#include "model/core/CalendarModel.h"
#include "model/core/ViewMerge.h"
#include "model/live/LiveUpdates.h"
#include "model/queue/EditQueueSection.h"
#include "records/Span.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kStart(QDate(2026, 10, 5), QTime(0, 0), Qt::UTC);
// The view: three weeks in the middle of a load window of about six months.
const QDateTime kFirst = kStart.addDays(84);
const QDateTime kAfter = kFirst.addDays(21);

struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

CalendarEvent eventAt(int i, const QDateTime& start, const QString& title)
{
    CalendarEvent event;
    event.calendarId = u"cal%1"_s.arg(i % 5);
    event.eventId = u"e%1"_s.arg(i);
    event.title = title;
    event.start = start;
    event.end = start.addSecs(1800);
    return event;
}

// `count` events spread over 26 weeks, and the server's copies of those in the view.
std::pair<QList<CalendarEvent>, QList<CalendarEvent>> events(int count)
{
    QList<CalendarEvent> held;
    QList<CalendarEvent> fetched;
    const qint64 step = qint64(182) * 86'400 / count;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = kStart.addSecs(step * i);
        held.append(eventAt(i, start, u"Event %1"_s.arg(i)));
        if (start >= kFirst && start < kAfter)
            fetched.append(eventAt(i, start, u"Event %1 again"_s.arg(i)));
    }
    return { held, fetched };
}

// 20 layers of 500 listings over the window, and their view's share.
std::pair<QList<StructureLayer>, QList<StructureLayer>> layers()
{
    QList<StructureLayer> held;
    QList<StructureLayer> fetched;
    for (int l = 0; l < 20; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        layer.structure.status = u"live"_s;
        StructureLayer fresh { layer.structure, {}, {} };
        for (int k = 0; k < 500; ++k) {
            Listings::Listing listing;
            listing.start = kStart.addSecs(qint64(k) * 182 * 86'400 / 500 + l * 600);
            listing.end = listing.start.addSecs(3600);
            layer.listings.append(listing);
            layer.open.append(Span { listing.end, listing.end.addSecs(1800) });
            if (listing.start >= kFirst && listing.start < kAfter)
                fresh.listings.append(listing);
        }
        held.append(layer);
        fetched.append(fresh);
    }
    return { held, fetched };
}

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

void report(benchmark::State& state, const std::vector<double>& micros)
{
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

// A view reload's merge of events and layers, each through the edit layering.
void ViewMerge(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    const auto [heldEvents, fetchedEvents] = events(int(state.range(0)));
    const auto [heldLayers, fetchedLayers] = layers();
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(model.editQueue().layered(::viewMerge(heldEvents, fetchedEvents, kFirst, kAfter)));
        benchmark::DoNotOptimize(
            model.editQueue().keepingQueued(::viewMerge(heldLayers, fetchedLayers, kFirst, kAfter)));
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    report(state, micros);
}
BENCHMARK(ViewMerge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A feed pass's splice of 50 changed and 10 gone events, through the edit layering.
void FeedSplice(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    const auto [held, fetched] = events(int(state.range(0)));
    AdminAPI::ChangeFeed answer;
    for (int i = 0; i < 50 && i < fetched.size(); ++i)
        answer.events.append(fetched[i]);
    for (int i = 0; i < 10; ++i)
        answer.gone.append(EventRef { held[i * 7].calendarId, *held[i * 7].eventId });
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(model.editQueue().layered(LiveUpdates::splice(held, answer)));
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    report(state, micros);
}
BENCHMARK(FeedSplice)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
