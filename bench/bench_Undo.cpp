/*
 * Times two things on a real CalendarModel: building the week's snapshot with and without a large
 * selection, and replaying one grouped move through the undo history. Each bench first creates an
 * Environment, which points the settings at a fresh temporary folder, and then the models that
 * live in it. at() and eventNumber() make the same events on each run. Samples come from the
 * steady clock through micros() and are reduced by percentile().
 */
#include "grid/ModelGridInput.h"
#include "grid/SnapshotBuilder.h"
#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/GridEditsSection.h"
#include "model/PickedRangesSection.h"
#include "model/UndoSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(int day, int minutes)
{
    return QDateTime(QDate(2026, 12, 14).addDays(day), QTime(0, 0), berlin).addSecs(qint64(minutes) * 60).toUTC();
}

// Has to be declared before the models in a bench: its constructor sets the folders they are to
// use, and as locals are destroyed in reverse order, the folder outlives them.
struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

// The number alone decides calendar, id and length: event 5 is e5 in cal1 and lasts 45 minutes, as
// 5 % 4 is 1. Lengths run from 30 to 75 minutes.
CalendarEvent eventNumber(int i, const QDateTime& start)
{
    CalendarEvent event;
    event.calendarId = u"cal%1"_s.arg(i % 4);
    event.eventId = u"e%1"_s.arg(i);
    event.title = u"Event %1"_s.arg(i);
    event.start = start;
    event.end = start.addSecs(1800 + (i % 4) * 900);
    return event;
}

// Takes the key from the model's own eventKey(), so it can't drift from the form the model uses.
Selection selectionOf(const CalendarEvent& event)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, {} };
}

// Returns 0 for no samples, as size() - 1 would wrap around there. With the 200 samples a series
// gets here, 0.5 picks index 100 and 0.99 picks index 198.
double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

double micros(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

// The week of 170 events built with nothing selected and with 300 items
// selected, alternated: the selected build must not cost items × picked.
void SnapshotSelected(benchmark::State& state)
{
    Environment environment;
    CalendarModel plain;
    CalendarModel selecting;
    QList<CalendarEvent> events;
    for (int i = 0; i < 170; ++i)
        events.append(eventNumber(i, at(i % 7, 420 + (i * 37) % 720)));
    QList<Selection> picked;
    for (int i = 0; i < 300; ++i)
        picked.append(selectionOf(eventNumber(1000 + i, at(i % 7, 600))));
    for (int i = 0; i < 20; ++i)
        picked.append(selectionOf(events.at(i * 8)));
    // Both models get the same week and the same events, so the selection made below is what sets
    // their builds apart.
    for (CalendarModel* model : { &plain, &selecting }) {
        model->go(at(0, 0));
        model->setEvents(events);
    }
    selecting.editState().setSelection(selectionOf(events.at(5)));
    selecting.pickedRanges().setPicked(picked.mid(0, 299));
    Calendar calendar;
    calendar.zone = berlin;
    const GridBuildSettings settings { calendar, EventTextSize::Standard, false };
    std::vector<double> plainSamples;
    std::vector<double> selectedSamples;
    bool flip = false;
    for (auto _ : state) {
        CalendarModel& model = flip ? selecting : plain;
        const auto start = std::chrono::steady_clock::now();
        // Made inside the timed span, so whatever the input does on construction over the model
        // counts as part of the build.
        const ModelGridInput input(model);
        GridSnapshot shot = SnapshotBuilder::snapshot(input, false, settings);
        benchmark::DoNotOptimize(shot);
        (flip ? selectedSamples : plainSamples).push_back(micros(start));
        flip = !flip;
    }
    const double p50Plain = percentile(plainSamples, 0.5);
    state.counters["p50_plain_us"] = p50Plain;
    state.counters["p50_selected_us"] = percentile(selectedSamples, 0.5);
    // A ratio near 1 means the selection adds little. Checking each of 170 events against 300
    // items would take 51,000 comparisons and push it up.
    state.counters["ratio"] = p50Plain > 0 ? percentile(selectedSamples, 0.5) / p50Plain : 0;
}
BENCHMARK(SnapshotSelected)->Iterations(400)->Unit(benchmark::kMicrosecond);

// Undoing and redoing "Move 50 Events" over 10,000 events and 20 layers of
// 500 listings, without a server: the local changes and the queue.
void UndoGroupMove(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    QList<CalendarEvent> events;
    // Days run from -7 to 20, four weeks around the shown one. Event 30 lands on day -5, as 30 %
    // 28 is 2.
    for (int i = 0; i < 10000; ++i)
        events.append(eventNumber(i, at(i % 28 - 7, 420 + (i * 37) % 720)));
    QList<StructureLayer> layers;
    for (int l = 0; l < 20; ++l) {
        StructureLayer layer;
        layer.structure.id = u"s%1"_s.arg(l);
        for (int k = 0; k < 500; ++k) {
            Listings::Listing listing;
            // Layers are shifted by 10 minutes each, from 8:00 for the first to 11:10 for the
            // last. Within a layer, listings 28 apart share day and time.
            listing.start = at(k % 28 - 7, 480 + l * 10);
            listing.end = listing.start.addSecs(3600);
            listing.calendarId = u"cal0"_s;
            listing.eventId = u"l%1-%2"_s.arg(l).arg(k);
            layer.listings.append(listing);
        }
        layers.append(layer);
    }
    model.setEvents(events);
    model.setLayers(layers);
    QList<UndoStep> moves;
    for (int i = 0; i < 50; ++i) {
        // Every 200th event, up to number 9800, so the 50 moved ones are spread over the whole
        // list.
        const CalendarEvent& event = events.at(i * 200);
        moves.append(model.gridEdits().moveStep(*event.ref(), { event.start.addSecs(3600), event.end.addSecs(3600) },
            { event.start, event.end }, u"Move"_s));
    }
    // The 50 steps are joined into one entry, so a single undo() or redo() in the loop replays
    // them all.
    model.undoHistory().record(model.undoHistory().together(moves, u"Move 50 Events"_s));
    std::vector<double> samples;
    bool redo = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (redo)
            model.undoHistory().redo();
        else
            model.undoHistory().undo();
        // The call may return with the replay still going. Running events until it ends puts the
        // whole replay in the sample and keeps the next call from starting in the middle of it.
        while (model.undoHistory().replaying())
            QCoreApplication::processEvents();
        samples.push_back(micros(start));
        // Undo and redo take turns, so the one recorded entry serves all 200 iterations. Both
        // kinds share one series, and the percentiles cover 100 of each.
        redo = !redo;
    }
    state.counters["p50_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
BENCHMARK(UndoGroupMove)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this line, as Qt picks its platform plugin while
    // the application object is built.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
