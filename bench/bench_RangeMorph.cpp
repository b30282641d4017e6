// One frame of the range panel's "New Event" card growing into the draft's
// editor, over the week of 170 events: the frame clock steps the spring one
// frame, and the window's area under the panel is painted into an image, as
// the window repaints it. A frame only moves the morph's progress: it lays
// out no text and blurs no shadow; what the kept layouts spare is timed on
// the ghosts alone ("MorphGhostsAvoidedWork"). Beside it, the halo's mask
// built cold.
#include "app/pane/CalendarPane.h"
#include "app/panel/PanelContent.h"
#include "app/range/RangeHalo.h"
#include "app/range/RangeMorph.h"
#include "app/range/RangePanel.h"
#include "app/window/ContentView.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/range/RangePanelSection.h"
#include "net/ServerReach.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include "BenchStats.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double rangeMorphThreadMicros()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

/// Picks a range on the first shown day and types over it: the panel's draft comes, and its morph starts.
void rangeMorphStart(CalendarModel& model)
{
    if (model.gridDrafts().drafting())
        model.gridEdits().deleteSelection();
    model.editState().setSelection(std::nullopt);
    const QDateTime day = model.days().value(0);
    model.pickedRanges().setEditRanges({ { day.addSecs(19 * 3600), day.addSecs(20 * 3600) } });
    model.pickedRanges().setEditRangeRect(QRectF(600, 500, 200, 48));
    windowbench::settle(20);
    // Nobody answers at the bench's server: it counts as reached, or the draft is refused.
    ServerReach::shared().answered();
    model.rangePanel().typeOverRange(u"Lunch with Sam"_s);
    windowbench::settle(20);
}

void RangeMorphFrame(benchmark::State& state)
{
    windowbench::Environment environment;
    Motion::setReducedOverride(false);
    CalendarModel model;
    QWidget window;
    window.setObjectName(u"main"_s);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new ContentView(model, &window);
    auto* pane = new CalendarPane(model, content);
    content->setCalendarPane(pane);
    layout->addWidget(content);
    window.resize(1600, 1000);
    window.show();
    windowbench::prepare(model, int(state.range(0)));
    windowbench::settle(300);
    model.setEvents(windowbench::events(model, int(state.range(0))));
    windowbench::settle(200);

    FrameClock& clock = FrameClock::shared();
    clock.setManual(true);
    // The panel over the week, where the host would float it.
    model.pickedRanges().setEditRanges(
        { { model.days().value(0).addSecs(19 * 3600), model.days().value(0).addSecs(20 * 3600) } });
    model.pickedRanges().setEditRangeRect(QRectF(600, 500, 200, 48));
    windowbench::settle(20);
    auto* panel = qobject_cast<RangePanel*>(inspectorcontent::rangePanel(model, false));
    panel->setParent(&window);
    panel->move(820, 200);
    panel->resize(panel->sizeHint());
    panel->show();
    panel->raise();
    windowbench::settle(50);

    QImage picture(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    std::vector<double> samples;
    // The frame's own processor time too: on a loaded machine the wall
    // clock also counts the time the thread waited for a core.
    std::vector<double> cpuSamples;
    int morphs = 0;
    bool warm = false;
    for (auto _ : state) {
        if (!panel->morphProgress()) {
            // A new morph, out of the measure; the first one warms the caches.
            rangeMorphStart(model);
            ++morphs;
            if (!panel->morphProgress()) {
                state.SkipWithError("no morph started");
                break;
            }
        }
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = rangeMorphThreadMicros();
        clock.advance(FrameClock::frameInterval);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect area = QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size());
        window.render(&picture, area.topLeft(), QRegion(area));
        const double us = double(timer.nsecsElapsed()) / 1000.0;
        const double cpu = rangeMorphThreadMicros() - cpuStart;
        benchmark::DoNotOptimize(picture.constBits());
        if (warm) {
            samples.push_back(us);
            cpuSamples.push_back(cpu);
        }
        if (!panel->morphProgress())
            warm = true;
        QCoreApplication::processEvents();
    }
    clock.setManual(false);
    Motion::setReducedOverride(std::nullopt);
    benchstats::report(state, samples);
    state.counters["cpu_p50_us"] = benchstats::percentile(cpuSamples, 0.5);
    state.counters["cpu_p99_us"] = benchstats::percentile(cpuSamples, 0.99);
    state.counters["morphs"] = morphs;
}
BENCHMARK(RangeMorphFrame)->Arg(170)->ArgNames({ "events" })->Iterations(300)->Unit(benchmark::kMicrosecond);

// The ghosts of a morph painted for one frame: the progress moved alone
// (work 0), or with a typed text that changed since the last frame, so its
// outline is laid out again (work 1: what a frame that only moves the
// progress spares).
void MorphGhostsAvoidedWork(benchmark::State& state)
{
    const bool retyped = state.range(0) == 1;
    QFont title;
    title.setPixelSize(17);
    title.setWeight(QFont::DemiBold);
    MorphGhosts ghosts(title, 24);
    MorphFrom from;
    from.card = QRectF(20, 20, 318, 48);
    from.label = QRectF(36, 34, 80, 20);
    from.box = QRectF(30, 30, 120, 28);
    GhostCard card { 0, from, QRectF(0, 0, 358, 420) };
    GhostBox box { 0, from.box, QRectF(16, 16, 326, 32), QRectF(24, 20, 300, 24), u"Lunch with Sam"_s };
    const QString texts[2] { u"Lunch with Sam"_s, u"Lunch with Sami"_s };
    QImage picture(QSize(358, 420) * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    int frame = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const double p = double(frame % 60) / 60;
        card.p = p;
        box.p = p;
        if (retyped)
            box.text = texts[frame % 2];
        ++frame;
        ghosts.set(card, box);
        picture.fill(Qt::transparent);
        QElapsedTimer timer;
        timer.start();
        {
            QPainter painter(&picture);
            ghosts.paintGhosts(painter, false);
        }
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(picture.constBits());
    }
    benchstats::report(state, samples);
}
BENCHMARK(MorphGhostsAvoidedWork)->Arg(0)->Arg(1)->ArgNames({ "work" })->Unit(benchmark::kMicrosecond);

// The halo's mask built cold, as when the glow first shows or the card takes
// a new size: the rounded box filled and blurred over the whole glow. The
// card is the panel's width and `state.range(0)` points high: the choices
// list, or the editor it grows into.
void RangeHaloMaskCold(benchmark::State& state)
{
    const QSizeF card(358, double(state.range(0)));
    // As the halo sizes its view: the box a little larger than the card, the margin all round.
    const QRectF box(QPointF(RangeHalo::margin, RangeHalo::margin), card + QSizeF(3, 3));
    const QSize size = box.adjusted(-RangeHalo::margin, -RangeHalo::margin, RangeHalo::margin, RangeHalo::margin)
                           .toAlignedRect()
                           .size();
    std::vector<double> samples;
    samples.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QImage mask = RangeHalo::mask(size, box);
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(mask.constBits());
    }
    benchstats::report(state, samples);
    state.counters["pixels"] = double(size.width()) * double(size.height());
}
BENCHMARK(RangeHaloMaskCold)
    ->Arg(320)
    ->Arg(640)
    ->ArgNames({ "card_height" })
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
