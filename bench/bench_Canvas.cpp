#include "canvas/CalendarCanvas.h"
#include "canvas/LayerRenderer.h"
#include "ui/style/FrameClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone berlin("Europe/Berlin");

// A week of `count` timed events (every fifth with stripes, every seventh
// outlined), `bars` all-day bars (five of two days in two lanes, the others a
// day each in the lanes under them), and structure stripes and outlines.
GridSnapshot week(int count, int bars = 5)
{
    GridSnapshot s;
    s.first = QDateTime(QDate(2026, 12, 14), QTime(0, 0), berlin);
    s.timeZone = berlin;
    s.dayCount = 7;
    s.loaded = { -7, 14 };
    for (int i = 0; i < count; ++i) {
        GridItem item;
        item.key = u"e%1"_s.arg(i);
        item.day = i % 7;
        item.from = 420 + (i * 37) % 720;
        item.to = item.from + 30 + (i % 4) * 15;
        item.left = (i % 3) / 3.0;
        item.right = item.left + 1 / 3.0;
        item.title = u"Event %1"_s.arg(i);
        item.fill = RGB { 0.2 + (i % 5) * 0.1, 0.4, 0.8 };
        item.text = RGB::white();
        item.stripes = i % 5 == 0;
        if (i % 7 == 0)
            item.border = RGB { 0.1, 0.2, 0.4 };
        s.events.append(item);
    }
    for (int day = 0; day < 7; ++day) {
        GridStripe stripe;
        stripe.key = u"s%1"_s.arg(day);
        stripe.day = day;
        stripe.from = 480;
        stripe.to = 1020;
        stripe.structureId = u"desk"_s;
        s.stripes.append(stripe);
        GridOutline outline;
        outline.key = u"o%1"_s.arg(day);
        outline.day = day;
        outline.from = 540;
        outline.to = 720;
        outline.marquee = true;
        outline.structureId = u"desk"_s;
        s.outlines.append(outline);
    }
    for (int i = 0; i < 5; ++i) {
        AllDayItem bar;
        bar.key = u"a%1"_s.arg(i);
        bar.first = i;
        bar.last = i + 1;
        bar.lane = i % 2;
        bar.event.title = u"Trip %1"_s.arg(i);
        s.allDay.append(bar);
        s.allDayDayLanes[i] = 2;
    }
    for (int i = 0; i < bars - 5; ++i) {
        AllDayItem bar;
        bar.key = u"d%1"_s.arg(i);
        bar.first = bar.last = i % 7;
        bar.lane = 2 + i / 7;
        bar.event.title = u"Day off %1"_s.arg(i);
        s.allDay.append(bar);
        s.allDayDayLanes[bar.first] = std::max(s.allDayDayLanes.value(bar.first), bar.lane + 1);
    }
    return s;
}

struct Canvas {
    CalendarCanvas canvas;
    Canvas()
    {
        FrameClock::shared().setManual(true);
        canvas.resize(1256, 861);
    }
};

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

// One event changes between two pictures of the same week.
void CanvasApply(benchmark::State& state)
{
    Canvas host;
    const GridSnapshot base = week(int(state.range(0)));
    GridSnapshot changed = base;
    changed.events[3].to += 15;
    host.canvas.apply(base, 0);
    std::vector<double> micros;
    bool flip = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        host.canvas.apply(flip ? base : changed, 0);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        flip = !flip;
    }
    report(state, micros);
}
BENCHMARK(CanvasApply)->Arg(170)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The work a layout leaves undone, beside one that does it all ("work": 0 the
// same picture applied again, 1 a hover moving between two boxes, 2 a settled
// layout, 3 the scheme flipped, so every box and bar is configured again). The
// first three configure only the boxes and all-day bars whose looks changed
// and stay far under 3; one that configured every box again would cost about
// as much. More all-day bars ("bars") add to the third only.
void CanvasAvoidedWork(benchmark::State& state)
{
    Canvas host;
    const GridSnapshot base = week(int(state.range(1)), int(state.range(2)));
    GridSnapshot dark = base;
    dark.dark = true;
    host.canvas.apply(base, 0);
    const auto point = [&host](const GridItem& item) {
        const std::shared_ptr<BoxLayer> box = host.canvas.pools().pool.value(u"e|"_s + item.key);
        return box ? box->originInRoot() + QPointF(box->frame().width() / 2, box->frame().height() / 2) : QPointF();
    };
    // Two boxes in view, below the header.
    std::vector<QString> keys;
    std::vector<QPointF> points;
    for (const GridItem& item : base.events) {
        const QPointF at = point(item);
        if (at.y() > host.canvas.overlayBottom() + 10 && at.y() < host.canvas.height() - 10
            && (points.empty() || std::abs(at.x() - points[0].x()) > host.canvas.dayWidth())) {
            keys.push_back(item.key);
            points.push_back(at);
        }
        if (points.size() == 2)
            break;
    }
    host.canvas.hover(points.empty() ? QPointF() : points[0]);
    if (points.size() < 2 || host.canvas.hovering().hoveredEvent != keys[0]) {
        state.SkipWithError("the hover finds no box");
        return;
    }
    const QPointF first = points[0];
    const QPointF second = points[1];
    std::vector<double> micros;
    bool flip = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        switch (state.range(0)) {
        case 0:
            host.canvas.apply(base, 0);
            break;
        case 1:
            host.canvas.hover(flip ? first : second);
            break;
        case 2:
            host.canvas.relayout();
            break;
        default:
            host.canvas.apply(flip ? base : dark, 0);
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        flip = !flip;
    }
    report(state, micros);
}
BENCHMARK(CanvasAvoidedWork)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 170 }, { 5, 40 } })
    ->ArgNames({ "work", "events", "bars" })
    ->Unit(benchmark::kMicrosecond);

// A new week replaces the shown one.
void CanvasApplyNewWeek(benchmark::State& state)
{
    Canvas host;
    GridSnapshot a = week(int(state.range(0)));
    GridSnapshot b = a;
    b.first = a.first.addDays(7);
    for (GridItem& item : b.events)
        item.key += u"b"_s;
    host.canvas.apply(a, 0);
    std::vector<double> micros;
    bool flip = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        host.canvas.apply(flip ? a : b, 0);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        flip = !flip;
        FrameClock::shared().advance(1); // the slide ends
    }
    report(state, micros);
}
BENCHMARK(CanvasApplyNewWeek)->Arg(170)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Moving one box marks what it leaves and what it covers; those are painted again.
void CanvasDirtyMove(benchmark::State& state)
{
    Canvas host;
    host.canvas.apply(week(170), 0);
    QImage image(host.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    LayerRenderer::render(*host.canvas.rootLayer(), image);
    const std::shared_ptr<BoxLayer> box = host.canvas.pools().pool.value(u"e|e3"_s);
    std::vector<double> micros;
    int rects = 0;
    double dy = 15;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QRectF before;
        QRectF after;
        {
            // What the move marks: the box's old and new painted bounds.
            const QPointF origin = box->originInRoot();
            before = box->paintedBounds().translated(origin);
            Transaction transaction;
            transaction.setDisableActions(true);
            box->setFrame(box->frame().translated(0, dy));
            after = box->paintedBounds().translated(box->originInRoot());
        }
        const QRegion dirty = QRegion(before.toAlignedRect()) + QRegion(after.toAlignedRect());
        rects = int(dirty.rectCount());
        QPainter painter(&image);
        painter.setClipRegion(dirty);
        LayerRenderer::render(*host.canvas.rootLayer(), painter, QRectF(dirty.boundingRect()));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        dy = -dy;
    }
    report(state, micros);
    state.counters["dirty_rects"] = rects;
}
BENCHMARK(CanvasDirtyMove)->Unit(benchmark::kMicrosecond);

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
