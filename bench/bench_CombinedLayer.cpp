/*
 * Times how long a filled CalendarModel takes to answer the five layer and booking queries of a
 * snapshot, once with nothing changed between reads and once with inputs set again before each
 * read. Both benchmarks create an Environment, then a model, fill it and collect one sample per
 * pass, which benchstats::report gets at the end. Ids tie the data together: workspaces, layers,
 * bookings and the shown selection refer to one another by strings such as wb3 or r3-0, so a
 * changed pattern must change everywhere it is built.
 */
#include "BenchStats.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Three months from Monday 7 December 2026.
const QDateTime kStart(QDate(2026, 12, 7), QTime(0, 0), Qt::UTC);

// 200 resources in 10 workspaces, each with a layer of 500 open spans; 20
// own layers of 500 listings; 5,000 events, 1,000 of them bookings of the
// first resources of each workspace; 5 resources and one own layer picked,
// with one resource's bookings overlaid and drawn as a marquee.
void fill(CalendarModel& model)
{
    QList<Workspace> workspaces;
    QList<StructureLayer> resourceLayers;
    for (int w = 0; w < 10; ++w) {
        Workspace workspace;
        workspace.id = u"w%1"_s.arg(w);
        workspace.name = u"Workspace %1"_s.arg(w);
        workspace.bookingsCalendarId = u"wb%1"_s.arg(w);
        for (int r = 0; r < 20; ++r) {
            Resource resource;
            resource.id = u"r%1-%2"_s.arg(w).arg(r);
            resource.workspaceId = workspace.id;
            resource.name = u"Resource %1-%2"_s.arg(w).arg(r);
            resource.eventName = resource.name;
            workspace.resources.append(resource);
            StructureLayer layer;
            layer.structure.id = resource.layerId();
            layer.structure.status = u"live"_s;
            layer.structure.name = resource.name;
            layer.structure.resourceId = resource.id;
            for (int k = 0; k < 500; ++k) {
                // A span starts every four hours, shifted by half an hour per step of r % 4: r =
                // 5, k = 2 gives 08:30 to 10:30 on the first day. The resources picked below all
                // have r = 0, so their spans coincide.
                const QDateTime from = kStart.addSecs(qint64(k) * 4 * 3600 + (r % 4) * 1800);
                layer.open.append(Span { from, from.addSecs(2 * 3600) });
            }
            resourceLayers.append(layer);
        }
        workspaces.append(workspace);
    }
    model.workspaces().setWorkspaces(workspaces);
    model.workspaces().setLayers(resourceLayers);

    Overview overview;
    QList<StructureLayer> layers;
    for (int l = 0; l < 20; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        layer.structure.status = u"live"_s;
        layer.structure.name = u"Own %1"_s.arg(l);
        for (int k = 0; k < 500; ++k) {
            // Each layer starts 15 minutes after the one before and repeats every five hours: l =
            // 3, k = 1 gives 23 * 900 s, so 05:45 to 06:45. Neighbouring layers therefore overlap.
            const QDateTime from = kStart.addSecs(qint64(k * 20 + l) * 900);
            Listings::Listing listing;
            listing.start = from;
            listing.end = from.addSecs(3600);
            layer.listings.append(listing);
            layer.open.append(Span { from, from.addSecs(3600) });
        }
        overview.sites.append(layer.structure);
        layers.append(layer);
    }
    model.setOverview(overview);
    model.setLayers(layers);

    QList<CalendarEvent> events;
    for (int i = 0; i < 5000; ++i) {
        CalendarEvent event;
        event.eventId = u"e%1"_s.arg(i);
        // Starts are 25 minutes apart and events last 30, so each overlaps the next by five
        // minutes.
        event.start = kStart.addSecs(qint64(i) * 1500);
        event.end = event.start.addSecs(1800);
        if (i % 5 == 0) {
            // Bookings go round the workspaces in turn: i = 35 gives w = 7, hence calendar wb7 and
            // resource r7-0.
            const int w = (i / 5) % 10;
            event.calendarId = u"wb%1"_s.arg(w);
            event.title = u"Resource %1-0 booking"_s.arg(w);
            event.resourceBooking = ResourceBookingRef { u"r%1-0"_s.arg(w), std::nullopt, BookingState::Confirmed,
                std::nullopt, std::nullopt, {} };
        } else {
            event.calendarId = u"cal%1"_s.arg(i % 4);
            event.title = u"Event %1"_s.arg(i);
        }
        events.append(event);
    }
    model.setEvents(events);

    model.preferences().setBookingsAsMarquee(true, u"r0-0"_s);
    model.workspaces().showResources(
        { u"resource:r0-0"_s, u"resource:r1-0"_s, u"resource:r2-0"_s, u"resource:r3-0"_s, u"resource:r4-0"_s }, false);
    model.workspaces().showAvailability(u"s3"_s);
    // Adds to the set left by the two calls above; setting a fresh set would drop what they
    // picked.
    QSet<QString> shown = *model.overlay().shownStructures();
    shown.insert(u"bookings:r1-0"_s);
    model.overlay().setShownStructures(shown);
}

// Must be declared before the model, so that the model is built with the temporary directories in
// place and destroyed before they are removed.
struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

// Shared by both benchmarks so their samples cover the same reads. DoNotOptimize keeps the
// compiler from discarding the unused results.
void readAll(CalendarModel& model)
{
    benchmark::DoNotOptimize(model.calendarLayersShown());
    benchmark::DoNotOptimize(model.workspaces().resourceLayers());
    benchmark::DoNotOptimize(model.workspaces().combinedLayer());
    benchmark::DoNotOptimize(model.workspaces().overlayBookings());
    benchmark::DoNotOptimize(model.workspaces().marqueeBookings());
}

} // namespace

// What a snapshot reads of the resources while none of their inputs changed.
static void BM_CombinedLayerSnapshot(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    fill(model);
    // An untimed first read, so the first sample does not include building the answers.
    readAll(model);
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        readAll(model);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
BENCHMARK(BM_CombinedLayerSnapshot)->Unit(benchmark::kMicrosecond);

// The same right after its inputs changed: every kept answer is built again.
static void BM_CombinedLayerSnapshotCold(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    fill(model);
    std::vector<double> micros;
    QElapsedTimer timer;
    const Overview overview = *model.overview();
    const QList<CalendarEvent> events = model.events();
    bool hidden = false;
    for (auto _ : state) {
        // Marks the structures, the events and what is hidden as changed.
        hidden = !hidden;
        model.setOverview(overview);
        model.setEvents(events);
        // The set alternates between s7 and empty, so it differs from the previous pass every
        // time.
        model.preferences().setHiddenStructures(hidden ? QSet<QString> { u"s7"_s } : QSet<QString>());
        // Started after the setters, so the samples leave them out, while the benchmark library's
        // own time per iteration includes them.
        timer.start();
        readAll(model);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
BENCHMARK(BM_CombinedLayerSnapshotCold)->Unit(benchmark::kMicrosecond);

// The application object exists before any benchmark builds a model and outlives them all.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
