/*
 * Times how long a commit of grid edits holds its caller, for one move and for a group of 50. Each
 * benchmark fills a model with generated events and listings, builds every edit before the timer
 * starts, and stops the clock when the commit call returns its task. The model is kept across
 * iterations, so each commit meets what the earlier ones left. The times end up in the p50_us and
 * p99_us counters.
 */
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/GridEditsSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Both benchmarks declare it before the model: the paths are set before the model is built, and
// the folder outlives it, as locals are destroyed in reverse order.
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

QList<CalendarEvent> events(int count)
{
    QList<CalendarEvent> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        CalendarEvent event;
        event.calendarId = u"work"_s;
        event.eventId = u"e%1"_s.arg(i);
        event.title = u"Event %1"_s.arg(i);
        event.start = kStart.addSecs(qint64(i) * 700);
        event.end = event.start.addSecs(1800);
        list.append(event);
    }
    return list;
}

QList<StructureLayer> layers()
{
    QList<StructureLayer> list;
    for (int l = 0; l < 20; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        for (int k = 0; k < 500; ++k) {
            Listings::Listing listing;
            // The layers interleave: layer 3 lists e3, e23, e43 and so on, and together the 20
            // layers name e0 to e9999 once each. With 5000 events loaded, half of the listings
            // name an event that is not loaded.
            listing.start = kStart.addSecs(qint64(k * 20 + l) * 480);
            listing.end = listing.start.addSecs(1800);
            listing.eventId = u"e%1"_s.arg(k * 20 + l);
            listing.calendarId = u"work"_s;
            layer.listings.append(listing);
        }
        list.append(layer);
    }
    return list;
}

/// A model with `count` loaded events and 20 layers of 500 listings, on a
/// server that is never reached (the outbox is not restored, so not written).
void prepare(CalendarModel& model, int count)
{
    model.setConnection(Connection { QUrl(u"http://127.0.0.1:9"_s), u"k"_s });
    CalendarInfo work;
    work.id = u"work"_s;
    work.accessRole = u"owner"_s;
    model.calendars().setCalendarInfos({ work });
    model.setEvents(events(count));
    model.setLayers(layers());
}

// The release of a drag: one commit of a move, up to its first wait (the
// reload after the edit), with the local change, undo step and queue entry.
void GridCommitMove(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    prepare(model, int(state.range(0)));
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        // 37 shares no factor with 5000, so the 300 turns pick 300 different events: e0, e37, e74
        // and on.
        const EventRef ref { u"work"_s, u"e%1"_s.arg((turn * 37) % int(state.range(0))) };
        // The new length is an hour against the loaded half hour, so even turn 0, which keeps the
        // start of e0, changes the event.
        const QDateTime start = kStart.addSecs(qint64(turn % 97) * 900);
        ++turn;
        QElapsedTimer timer;
        timer.start();
        auto task = model.gridEdits().commit(GridEdit::move(ref, start, start.addSecs(3600)));
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(task);
    }
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
BENCHMARK(GridCommitMove)->Arg(5000)->ArgNames({ "events" })->Iterations(300)->Unit(benchmark::kMicrosecond);

// A group of 50 moves, up to the first wait of its moves.
void GridCommitGroup(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    prepare(model, int(state.range(0)));
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        QList<GridEdit::Move> moves;
        for (int i = 0; i < 50; ++i) {
            const QDateTime start = kStart.addSecs(qint64((turn + i) % 97) * 900);
            // Turn 3 moves e150 to e199; the 50 turns together touch 2500 different events.
            moves.append({ EventRef { u"work"_s, u"e%1"_s.arg((turn * 50 + i) % int(state.range(0))) }, start,
                start.addSecs(3600) });
        }
        ++turn;
        QElapsedTimer timer;
        timer.start();
        auto task = model.gridEdits().commitGroup(moves);
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(task);
    }
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
BENCHMARK(GridCommitGroup)->Arg(10000)->ArgNames({ "events" })->Iterations(50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
