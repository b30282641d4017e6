/*
 * Times two lookups of a workspace store against generated data: matching events to resource
 * bookings, and searching resources by typed text. The two generators share one scheme of ids and
 * names, so the events refer to resources the store holds. Each benchmark sets up a temporary
 * profile first, fills its stores outside the timed part, then collects one sample in microseconds
 * per pass or search and hands the samples to the shared statistics.
 */
#include "BenchStats.h"

#include "model/workspaces/WorkspaceStore.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Must be constructed before a store asks for the profile's defaults, since the constructor
// redirects the config and data folders and then resets the profile. Declared first in a
// benchmark, it is destroyed last, so the temporary folder outlives the stores.
struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

// Both generators pick a kind by resource number modulo five, so number 7 is "Van 7" in the store
// and in the event titles alike.
const QStringList kKinds { u"Room"_s, u"Desk"_s, u"Van"_s, u"Studio"_s, u"Booth"_s };

/// `perWorkspace` resources in each of 10 workspaces, each with a bookings calendar.
QList<Workspace> workspaces(int perWorkspace)
{
    QList<Workspace> result;
    for (int w = 0; w < 10; ++w) {
        Workspace workspace;
        workspace.id = u"w%1"_s.arg(w);
        workspace.name = u"Workspace %1"_s.arg(w);
        workspace.address = u"%1 Main Street"_s.arg(w + 1);
        workspace.bookingsCalendarId = u"wsb%1"_s.arg(w);
        for (int r = 0; r < perWorkspace; ++r) {
            Resource resource;
            // The number restarts in each workspace, so names repeat across workspaces and the id
            // needs both parts: "r3-7" is resource 7 of workspace 3.
            resource.id = u"r%1-%2"_s.arg(w).arg(r);
            resource.workspaceId = workspace.id;
            resource.name = kKinds[r % kKinds.size()] + u' ' + QString::number(r);
            resource.eventName = resource.name;
            workspace.resources.append(resource);
        }
        result.append(workspace);
    }
    return result;
}

/// 5,000 events; 1,000 in bookings calendars, half marked by reference and
/// half read from their titles.
QList<CalendarEvent> events(int perWorkspace)
{
    QList<CalendarEvent> result;
    for (int i = 0; i < 5000; ++i) {
        CalendarEvent event;
        event.eventId = u"e%1"_s.arg(i);
        const int w = i % 10;
        const int r = (i / 10) % perWorkspace;
        // Multiples of five leave w at 0 or 5, so bookings fall in just those two workspaces:
        // event 20 refers to "r0-2" in "wsb0", while event 25 has no reference and carries "Van 2
        // booking - Person 25 - pencilled" in "wsb5".
        if (i % 5 == 0) {
            event.calendarId = u"wsb%1"_s.arg(w);
            const QString name = kKinds[r % kKinds.size()] + u' ' + QString::number(r);
            if (i % 10 == 0) {
                event.title = name;
                event.resourceBooking = ResourceBookingRef { u"r%1-%2"_s.arg(w).arg(r), std::nullopt,
                    BookingState::Confirmed, u"Ana"_s, std::nullopt, std::nullopt };
            } else {
                event.title = name + u" booking - Person %1 - pencilled"_s.arg(i);
            }
        } else {
            event.calendarId = u"cal%1"_s.arg(i % 4);
            event.title = u"Meeting %1"_s.arg(i);
        }
        result.append(event);
    }
    return result;
}

// Adds to the caller's count instead of resetting it, which gives the lookups a result that
// outlasts the pass.
double resolvePass(const WorkspaceStore& store, const QList<CalendarEvent>& list, int& found)
{
    QElapsedTimer timer;
    timer.start();
    for (const CalendarEvent& event : list)
        if (store.booking(event))
            ++found;
    return double(timer.nsecsElapsed()) / 1000.0;
}

} // namespace

// One pass of booking resolution over the loaded events, as the calendar
// picture does per build; alternated with a store of a tenth of the
// resources, whose pass should cost about the same.
static void WorkspaceBookingResolve(benchmark::State& state)
{
    Environment environment;
    WorkspaceStore big(AppProfile::defaults());
    big.setWorkspaces(workspaces(20));
    WorkspaceStore small(AppProfile::defaults());
    small.setWorkspaces(workspaces(2));
    const QList<CalendarEvent> bigEvents = events(20);
    // Also 5,000 events, with resource numbers kept below 2 to suit the small store, so the two
    // passes differ in resources and not in event count.
    const QList<CalendarEvent> smallEvents = events(2);
    std::vector<double> bigPasses;
    std::vector<double> smallPasses;
    int found = 0;
    for (auto _ : state) {
        bigPasses.push_back(resolvePass(big, bigEvents, found));
        smallPasses.push_back(resolvePass(small, smallEvents, found));
    }
    benchmark::DoNotOptimize(found);
    benchstats::report(state, bigPasses);
    const double smallMedian = benchstats::percentile(smallPasses, 0.5);
    // A ratio near 1 means the cost hardly depends on the number of resources; a zero median
    // leaves the counter out rather than dividing by it.
    if (smallMedian > 0)
        state.counters["ratio"] = benchstats::percentile(bigPasses, 0.5) / smallMedian;
}
BENCHMARK(WorkspaceBookingResolve)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A three-word search over 1,000 resources, as each keystroke in the
// location field runs it; the folded texts are kept from the first search.
static void WorkspaceSearchKeystroke(benchmark::State& state)
{
    Environment environment;
    WorkspaceStore store(AppProfile::defaults());
    QList<Workspace> list = workspaces(100);
    store.setWorkspaces(list);
    // This untimed search keeps the one-time folding out of the first sample.
    benchmark::DoNotOptimize(store.search(u"x"_s));
    const QStringList typed { u"roo 1 mai"_s, u"room 1 main"_s, u"desk 4 str"_s, u"st 9 wrk"_s };
    std::vector<double> micros;
    qsizetype i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The four texts take turns, so 400 iterations time each one 100 times.
        benchmark::DoNotOptimize(store.search(typed[i++ % typed.size()]));
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
BENCHMARK(WorkspaceSearchKeystroke)->Unit(benchmark::kMicrosecond)->Iterations(400);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
