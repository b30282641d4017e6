/*
 * Times two pointer paths of CalendarCanvas on a made-up week: looking up what lies under a point,
 * and one step of a drag with the repaint it causes. Both benchmarks put the shared FrameClock in
 * manual mode, size a canvas and apply the snapshot before the timed loop. The loop clocks its own
 * samples and hands them to a reporter that turns them into percentile counters. The drag also
 * needs a scroll, a press and a first move before its loop.
 */
#include "canvas/CalendarCanvas.h"
#include "canvas/LayerRenderer.h"
#include "canvas/Transaction.h"
#include "ui/style/FrameClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The order of these two matters: the second is built from the first, and globals of one file are
// initialised top to bottom.
const QTimeZone berlin("Europe/Berlin");
const QDateTime monday(QDate(2026, 12, 14), QTime(0, 0), berlin);

// A week of `count` editable timed events; the first `selected` are selected,
// so a drag of the first carries the others along.
GridSnapshot week(int count, int selected)
{
    GridSnapshot s;
    s.first = monday;
    s.timeZone = berlin;
    s.dayCount = 7;
    s.loaded = { -7, 14 };
    s.canDraw = true;
    for (int i = 0; i < count; ++i) {
        GridItem item;
        item.key = u"e%1"_s.arg(i);
        item.day = i % 7;
        // Minutes after midnight, from 7:00 to 18:59: item 20 gets 420 + 740 % 720 = 440, or 7:20,
        // and ends at 7:50. The longest item lasts 75 minutes, so none crosses midnight.
        item.from = 420 + (i * 37) % 720;
        item.to = item.from + 30 + (i % 4) * 15;
        item.start = monday.addDays(item.day).addSecs(qint64(item.from * 60));
        item.end = monday.addDays(item.day).addSecs(qint64(item.to * 60));
        item.left = (i % 3) / 3.0;
        item.right = item.left + 1 / 3.0;
        item.z = i % 5;
        item.title = u"Event %1"_s.arg(i);
        item.fill = RGB { 0.2 + (i % 5) * 0.1, 0.4, 0.8 };
        item.text = RGB::white();
        item.editable = true;
        item.selected = i < selected;
        item.ref = EventRef { u"cal"_s, item.key };
        s.events.append(item);
    }
    return s;
}

// Sorts its own copy, so the caller's samples keep their order. `values` must not be empty, which
// report() sees to; with 4 samples, p = 0.5 takes index 2.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

void report(benchmark::State& state, const std::vector<double>& micros)
{
    if (micros.empty())
        return;
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

// What lies under a point among 1,000 items, at points spread over the body.
void CanvasHitTest(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    CalendarCanvas canvas;
    canvas.resize(1256, 861);
    canvas.apply(week(int(state.range(0)), 0), 0);
    std::vector<QPointF> points;
    // Strides of 113 and 71 scatter the points instead of sweeping a line: i = 11 lands 43 right
    // of the gutter and 81 below the header.
    for (int i = 0; i < 97; ++i)
        points.emplace_back(CalendarCanvas::gutter + (i * 113) % 1200, canvas.headerHeight() + (i * 71) % 700);
    std::vector<double> micros;
    std::size_t n = 0;
    for (auto _ : state) {
        const QPointF p = points[n++ % points.size()];
        const auto start = std::chrono::steady_clock::now();
        // Keeps the compiler from dropping a lookup whose result is not used.
        benchmark::DoNotOptimize(canvas.hit(p));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, micros);
}
BENCHMARK(CanvasHitTest)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One pointer move of a move drag: the update, the live report, the drag's
// layout and the repaint of what it dirtied into an image.
void CanvasDragMove(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    CalendarCanvas canvas;
    canvas.resize(1256, 861);
    canvas.apply(week(int(state.range(0)), int(state.range(1))), 0);
    int reports = 0;
    canvas.actions.live = [&](const std::optional<LiveDrag>&) { ++reports; };
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    // The loop repaints only dirty parts, so the image has to hold the full picture first.
    LayerRenderer::render(*canvas.rootLayer(), image);
    const GridItem& item = canvas.snapshot().events.first();
    // Two fingers scroll the item 200 points below the top edge (or as near as the day allows).
    const double scrollBy = canvas.viewport().scrollY - (canvas.y(item.from) - 200);
    // The delta is the current scroll minus the wanted one, so it is negative when the view has to
    // move down the day.
    canvas.scrolled({ 0, scrollBy, true, WheelInput::Phase::Began, false, false, false, 0 });
    canvas.scrolled({ 0, 0, true, WheelInput::Phase::Ended, false, false, false, 0 });
    const QPointF grab = canvas.viewRect(canvas.frameOf(item)).center();
    canvas.pointerPressed({ grab, false, false, false, 1 });
    // Starts the drag before the loop, since `mark` reads the drag's members. It stops at 20, so
    // the first timed move, to 40, is a real change.
    canvas.pointerMoved({ grab + QPointF(0, 20), false, false, false, 0 });
    std::vector<double> micros;
    double dy = 40;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QRegion dirty;
        // Adds the present rectangles of the grabbed item and the dragged members, 2 pixels wider
        // on each side. Called before and after the move, it covers the places left as well as
        // those taken.
        const auto mark = [&] {
            dirty += canvas.viewRect(canvas.frameOf(item)).toAlignedRect().adjusted(-2, -2, 2, 2);
            for (const GridItem& member : canvas.gesture().drag->members)
                dirty += canvas.viewRect(canvas.frameOf(member)).toAlignedRect().adjusted(-2, -2, 2, 2);
        };
        mark();
        canvas.pointerMoved({ grab + QPointF(0, dy), false, false, false, 0 });
        mark();
        QPainter painter(&image);
        painter.setClipRegion(dirty);
        LayerRenderer::render(*canvas.rootLayer(), painter, QRectF(dirty.boundingRect()));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        dy = dy == 40 ? 20 : 40;
    }
    report(state, micros);
    state.counters["live_reports"] = reports;
}
// The arguments are events and selected events: the first two runs differ in the size of the week,
// the last two in how many items the drag carries.
BENCHMARK(CanvasDragMove)->Args({ 170, 1 })->Args({ 1000, 1 })->Args({ 1000, 20 })->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
