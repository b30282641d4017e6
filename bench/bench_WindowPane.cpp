// The main window and its calendar pane, frame by frame: one step of a window
// slide (width, layout, the canvas following quietly, paint) and one move
// commit through the coalesced change, the snapshot, the canvas and the paint
// of what the move marked.
#include "app/chrome/TopBar.h"
#include "app/pane/CalendarPane.h"
#include "app/pane/CalendarTitle.h"
#include "app/window/ContentView.h"
#include "base/Clock.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/WindowMotion.h"
#include "model/core/CalendarModel.h"
#include "model/grid/GridEditsSection.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include "BenchStats.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TOLVA_FRAME_COLLECT() CALLGRIND_TOGGLE_COLLECT
#define TOLVA_FRAME_DUMP(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define TOLVA_FRAME_COLLECT()
#define TOLVA_FRAME_DUMP(name)
#endif

using namespace Qt::StringLiterals;

namespace {

using windowbench::Environment;
using windowbench::events;
using windowbench::prepare;
using windowbench::settle;

// One frame of a window slide: the window's next width, the content's layout
// and the canvas following without animation (the window is moving), then
// the whole window painted, as a width change repaints it.
void WindowSlideStep(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    ContentView::setTopBarMaker([](CalendarModel& m, QWidget* parent) -> QWidget* {
        auto* bar = new TopBar(m, parent);
        bar->setTitleWidget(new CalendarTitle(m, bar));
        return bar;
    });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new ContentView(model, &window);
    auto* pane = new CalendarPane(model, content);
    content->setCalendarPane(pane);
    layout->addWidget(content);
    const int narrow = 900;
    const int wide = 1300;
    const int height = 860;
    window.resize(narrow, height);
    window.show();
    prepare(model, int(state.range(0)));
    settle(300);
    // The load of the unanswered server ends in an error and leaves the events be.
    model.setEvents(events(model, int(state.range(0))));
    settle(100);

    QImage picture(wide, height, QImage::Format_ARGB32_Premultiplied);
    // The target is written once before the frames, as a window's own buffer
    // is: its first touch of fresh memory is not a cost of the frames.
    picture.fill(Qt::transparent);
    WindowMotion::setMoving(true);
    std::vector<double> samples;
    const int frames = 24; // one slide: 0.4 s at 60 frames a second
    int frame = 0;
    // Under a profiler (TOLVA_BENCH_FRAME_CLOCK set) a frame takes many times
    // longer, and boxes that rest a quarter of a second on the clock would
    // make pictures a real slide never makes: the frame clock then steps one
    // frame (1/60 s) a frame. Under callgrind started with
    // --collect-atstart=no, only the measured part of each frame is counted,
    // and the counts are written out after the first frame and at the end
    // (after every frame with TOLVA_BENCH_DUMP set).
    const bool steppedClock = qEnvironmentVariableIsSet("TOLVA_BENCH_FRAME_CLOCK");
    // TOLVA_BENCH_DUMP set: each frame's sample (µs) and width printed to
    // standard error, one line a frame.
    const bool dump = qEnvironmentVariableIsSet("TOLVA_BENCH_DUMP");
    if (steppedClock)
        FrameClock::shared().setManual(true);
    for (auto _ : state) {
        const int leg = frame / frames;
        const double eased = Motion::slide(double(frame % frames + 1) / frames);
        const double from = leg % 2 == 0 ? narrow : wide;
        const double to = leg % 2 == 0 ? wide : narrow;
        const int width = int(std::lround(from + (to - from) * eased));
        ++frame;
        if (steppedClock)
            FrameClock::shared().advance(FrameClock::frameInterval);
        if (steppedClock)
            TOLVA_FRAME_COLLECT();
        QElapsedTimer timer;
        timer.start();
        window.resize(width, height);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.render(&picture, {}, QRegion(0, 0, width, height));
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        if (steppedClock) {
            TOLVA_FRAME_COLLECT();
            if (frame == 1 || dump)
                TOLVA_FRAME_DUMP("frame");
        }
        if (dump)
            std::fprintf(stderr, "slide %d events frame %d width %d: %.0f us\n", int(state.range(0)), frame - 1, width,
                samples.back());
        benchmark::DoNotOptimize(picture.constBits());
        // What the frame queued (repaints of the real window) runs outside the measure.
        QCoreApplication::processEvents();
    }
    WindowMotion::setMoving(false);
    if (steppedClock)
        FrameClock::shared().setManual(false);
    benchstats::report(state, samples);
    state.counters["canvas_width"] = pane->canvas()->width();
}
BENCHMARK(WindowSlideStep)->Arg(170)->Arg(1000)->ArgNames({ "events" })->Iterations(240)->Unit(benchmark::kMicrosecond);

// The release of a drag: a move committed, the coalesced change delivered to
// the pane, its snapshot built and applied to the canvas, and the area the
// move marked painted into an image.
void PaneCommitFrame(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    CalendarPane pane(model);
    pane.resize(1280, 900);
    pane.show();
    prepare(model, int(state.range(0)));
    settle(100);
    CalendarCanvas* canvas = pane.canvas();
    const QList<CalendarEvent> shown = model.events();
    QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);

    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        const CalendarEvent& event = shown.at((turn * 37) % shown.size());
        // Each event moves a quarter of an hour down and, its next time, back.
        const qint64 shift = (turn / shown.size()) % 2 == 0 ? 900 : 0;
        ++turn;
        const QDateTime start = event.start.addSecs(shift);
        QElapsedTimer timer;
        timer.start();
        auto task = model.gridEdits().commit(GridEdit::move(*event.ref(), start, start.addSecs(3600)));
        QCoreApplication::sendPostedEvents(&model, QEvent::MetaCall);
        const QRegion dirty = canvas->pendingRegion();
        canvas->render(&picture, {}, dirty.isEmpty() ? QRegion(canvas->rect()) : dirty);
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(task);
        benchmark::DoNotOptimize(picture.constBits());
        QCoreApplication::processEvents();
    }
    benchstats::report(state, samples);
}
BENCHMARK(PaneCommitFrame)->Arg(170)->Arg(1000)->ArgNames({ "events" })->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
