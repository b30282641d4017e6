/*
 * Times how long SnapshotBuilder takes to turn a week of made-up calendar data into a
 * GridSnapshot. week() fills a FakeGridInput that depends on the event count alone, settings()
 * gives the build settings, and buildMicros() times one build from the two. One bench repeats a
 * single size; the other alternates two sizes and compares their slow ends. The inputs are filled
 * ahead of the loops, so that work is in no sample.
 */
#include "grid/FakeGridInput.h"
#include "grid/SnapshotBuilder.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone berlin("Europe/Berlin");

// Berlin midnight of the day plus the minutes, handed out in UTC. Berlin is one hour ahead in
// December, so at(2, 540) is 9:00 there on the third day and 08:00 UTC.
QDateTime at(int day, int minutes)
{
    return QDateTime(QDate(2026, 12, 14).addDays(day), QTime(0, 0), berlin).addSecs(qint64(minutes) * 60).toUTC();
}

// A week in 28 loaded days: `count` timed events in the shown week (20 of them
// overlapping on one day, some over midnight), all-day events, 5 structures of
// 50 listings with open spans, a selection and picked ranges.
FakeGridInput week(int count)
{
    FakeGridInput in;
    in.anchor = at(0, 0);
    for (int day = 0; day < 7; ++day)
        in.days.append(at(day, 0));
    in.loadedDays = { -7, 21 };
    in.pastBefore = at(2, 0);
    in.now = at(2, 0);
    for (int c = 0; c < 4; ++c) {
        CalendarInfo info;
        info.id = u"cal%1"_s.arg(c);
        info.accessRole = u"owner"_s;
        info.backgroundColor = QStringList { u"#3366cc"_s, u"#cc3366"_s, u"#33cc66"_s, u"#996633"_s }[c];
        in.calendarInfos.append(info);
    }
    in.defaultCalendar = u"cal0"_s;
    for (int i = 0; i < count; ++i) {
        CalendarEvent event;
        event.calendarId = u"cal%1"_s.arg(i % 4);
        event.eventId = u"e%1"_s.arg(i);
        event.title = u"Event %1"_s.arg(i);
        if (i < 20) {
            // Starts lie 7 minutes apart and each event lasts 60, so up to nine are open at once:
            // event 0 ends at 10:00, event 8 starts at 9:56.
            event.start = at(2, 540 + i * 7);
            event.end = event.start.addSecs(3600);
        } else if (i % 25 == 0) {
            // Event 125 falls on day 6 and so ends at 2:00 outside the shown week. This case is
            // tested before the next, so event 425, a multiple of both 25 and 17, is timed.
            event.start = at(i % 7, 22 * 60);
            event.end = event.start.addSecs(4 * 3600);
        } else if (i % 17 == 0) {
            event.allDay = true;
            event.start = at(i % 7, 0);
            // The end is exclusive, one to three days on: event 34 starts on day 6 and, as 34 % 3
            // is 1, ends at the midnight that opens day 8.
            event.end = at(i % 7 + 1 + i % 3, 0);
        } else {
            event.start = at(i % 7, 420 + (i * 37) % 720);
            event.end = event.start.addSecs(1800 + (i % 4) * 900);
        }
        in.events.append(event);
    }
    for (int l = 0; l < 5; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        layer.structure.status = u"live"_s;
        layer.structure.name = u"Structure %1"_s.arg(l);
        // One arg() fills both markers, so layer 4 gets #228888. An index of 5 would insert 10
        // twice and give eight digits, which Qt reads as a colour with alpha.
        layer.structure.color = u"#2288%1%1"_s.arg(l * 2);
        for (int k = 0; k < 50; ++k) {
            Listings::Listing listing;
            listing.start = at(k % 7, 480 + (k / 7) * 60 + l * 10);
            listing.end = listing.start.addSecs(3600);
            listing.title = u"Open"_s;
            listing.eventId = u"l%1"_s.arg(k);
            layer.listings.append(listing);
            if (k % 2 == 0)
                layer.open.append(Span { listing.start, listing.start.addSecs(1800) });
        }
        in.layers.append(layer);
        in.structures.append(layer.structure);
        in.displays.insert(layer.structure.id, l < 2 ? StructureDisplay::Stripes : StructureDisplay::Marquee);
    }
    in.shownLayers = in.layers;
    // The key is spelled out by hand and has to name event 5, whose calendar is cal1 because 5 % 4
    // is 1.
    in.selection = Selection { u"e:cal1:e5"_s, Selection::Event { in.events.value(5) }, {} };
    in.editRanges = { PickedRange { at(3, 600), at(3, 720), false }, PickedRange { at(4, 0), at(5, 0), true } };
    return in;
}

GridBuildSettings settings()
{
    Calendar calendar;
    calendar.zone = berlin;
    calendar.firstWeekday = 2;
    return GridBuildSettings { calendar, EventTextSize::Standard, false };
}

double buildMicros(const FakeGridInput& in, const GridBuildSettings& settings)
{
    const auto start = std::chrono::steady_clock::now();
    // Calling reader() counts towards the sample. Freeing the snapshot doesn't, since the return
    // value is worked out before the locals are destroyed.
    GridSnapshot shot = SnapshotBuilder::snapshot(in.reader(), false, settings);
    benchmark::DoNotOptimize(shot);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy and takes the element at p times the size: for 400 samples, 0.99 picks index
// 396. The clamp keeps p = 1 inside the vector.
double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

void SnapshotWeek(benchmark::State& state)
{
    const FakeGridInput in = week(170);
    const GridBuildSettings buildSettings = settings();
    std::vector<double> samples;
    for (auto _ : state)
        samples.push_back(buildMicros(in, buildSettings));
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
BENCHMARK(SnapshotWeek)->Iterations(400)->Unit(benchmark::kMicrosecond);

void SnapshotScale(benchmark::State& state)
{
    const FakeGridInput small = week(170);
    const FakeGridInput large = week(1000);
    const GridBuildSettings buildSettings = settings();
    std::vector<double> smallSamples;
    std::vector<double> largeSamples;
    bool flip = false;
    for (auto _ : state) {
        (flip ? largeSamples : smallSamples).push_back(buildMicros(flip ? large : small, buildSettings));
        // Taking turns gives each size 200 of the 400 samples and spreads a slow drift of the
        // machine over both.
        flip = !flip;
    }
    const double p99Small = percentile(smallSamples, 0.99);
    const double p99Large = percentile(largeSamples, 0.99);
    state.counters["p99_170_us"] = p99Small;
    state.counters["p99_1000_us"] = p99Large;
    state.counters["ratio"] = p99Small > 0 ? p99Large / p99Small : 0;
}
BENCHMARK(SnapshotScale)->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The named icon set and the theme read Qt's GUI types.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
