/*
 * Times reading a calendar model's visible events and shown layers, once with the model left alone
 * and once with the overlay flag flipped before each read. Both benchmarks set up an Environment,
 * then a model, then load it with fill(), all before the timed loop, so only the reads and the
 * flip are measured. They load the same data, so the gap between the two figures is the price of
 * the flip and what it sets off.
 */
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// 5,000 events over four weeks, a tenth of them availability events, and 20
// layers of 500 listings each, half of which match an event exactly.
void fill(CalendarModel& model)
{
    const QDateTime start(QDate(2026, 12, 7), QTime(0, 0), Qt::UTC);
    QList<CalendarEvent> events;
    for (int i = 0; i < 5000; ++i) {
        CalendarEvent event;
        // The tests run in order, so a multiple of 10 wins over a multiple of 7: event 70 is in
        // avail, 7 in bookings and 8 in cal3, which is hidden below.
        event.calendarId = i % 10 == 0 ? u"avail"_s : (i % 7 == 0 ? u"bookings"_s : u"cal%1"_s.arg(i % 5));
        event.eventId = u"e%1"_s.arg(i);
        event.title = u"Event %1"_s.arg(i);
        event.start = start.addSecs(qint64(i) * 480);
        event.end = event.start.addSecs(1800);
        if (i % 10 == 0)
            event.availability = true;
        events.append(event);
    }
    QList<StructureLayer> layers;
    for (int l = 0; l < 20; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        layer.structure.status = u"live"_s;
        layer.structure.mode = l % 4 == 0 ? std::optional(u"manual"_s) : std::nullopt;
        for (int k = 0; k < 500; ++k) {
            // Slots below 5,000 fall on the start of the event with that index: k 1 of layer 2 is
            // slot 22, 10,560 s in. Odd k also lasts an event's 1,800 s.
            const QDateTime from = start.addSecs(qint64(k * 20 + l) * 480);
            Listings::Listing listing;
            listing.start = from;
            listing.end = from.addSecs(k % 2 ? 1800 : 1700);
            layer.listings.append(listing);
        }
        layers.append(layer);
    }
    model.setEvents(events);
    model.setLayers(layers);
    model.preferences().setHiddenCalendars({ u"cal3"_s });
}

// Declared before the model in each benchmark, so the variables are set when the model is built
// and the folder outlives it.
struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

} // namespace

// What every snapshot reads while nothing they depend on changed.
static void BM_SnapshotLayersAndEvents(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    fill(model);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.visibleEvents());
        benchmark::DoNotOptimize(model.calendarLayersShown());
    }
}
BENCHMARK(BM_SnapshotLayersAndEvents)->Unit(benchmark::kMicrosecond);

// The same after a change of the overlay, which makes the events be filtered again.
static void BM_SnapshotAfterOverlayChange(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    fill(model);
    bool latched = false;
    for (auto _ : state) {
        // Flipped so that each pass sets a value other than the last one.
        latched = !latched;
        model.overlay().setOverlayLatched(latched);
        benchmark::DoNotOptimize(model.visibleEvents());
        benchmark::DoNotOptimize(model.calendarLayersShown());
    }
}
BENCHMARK(BM_SnapshotAfterOverlayChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
