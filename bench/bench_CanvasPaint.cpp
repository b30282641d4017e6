// A full week of the canvas painted into an image by the layer classes, frame
// by frame alternating with a naive painter that draws the same rectangles and
// strings each frame and caches nothing.
#include "base/TimeText.h"
#include "canvas/BoxLayer.h"
#include "canvas/DateLayer.h"
#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/OutlineLayer.h"
#include "canvas/StaggerLayer.h"
#include "canvas/TextLayer.h"
#include "grid/GridItem.h"
#include "grid/GridSnapshot.h"
#include "ui/style/Color.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The geometry both painters share, in pixels: four all-day lanes of 19 make 76, so the body
// starts at 34 + 76 = 110, and a day is (1600 - 56) / 7, about 220.6 wide.
constexpr double width = 1600;
constexpr double height = 1000;
constexpr double gutter = 56;
constexpr double dateRow = 34;
constexpr double allDayHeight = 4 * 19;
constexpr double hourHeight = 48;
constexpr double dayWidth = (width - gutter) / 7;
constexpr double bodyTop = dateRow + allDayHeight;

// The hour and day lines, drawn once into the layer's cached picture.
class GridLines : public Layer {
public:
    static std::shared_ptr<GridLines> make() { return std::shared_ptr<GridLines>(new GridLines); }
    // Draws in the layer's own coordinates, midnight at y = 0; the scroll comes from the parent's
    // frame. Eight day lines close the seventh column as well.
    void draw(QPainter& painter) const override
    {
        painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
        for (int h = 0; h < 24; ++h)
            painter.drawLine(QPointF(gutter, h * hourHeight), QPointF(width, h * hourHeight));
        for (int d = 0; d <= 7; ++d)
            painter.drawLine(QPointF(gutter + d * dayWidth, 0), QPointF(gutter + d * dayWidth, frame().height()));
    }
};

// What the naive painter needs for one box, with colours already converted so that its timing does
// not include that. An empty `time` marks an all-day box.
struct Box {
    QRectF frame;
    QString title;
    QString time;
    QColor fill;
    QColor bar;
    QColor text;
};

// The same scene twice: a layer tree for the renderer and flat lists for the naive painter. An
// element added to one has to be added to the other, or the two timings no longer compare the same
// work.
struct Week {
    std::shared_ptr<Layer> root;
    std::vector<Box> boxes; // timed and all-day, in view coordinates
    std::vector<QRectF> stripes; // view coordinates
    std::vector<QRectF> outlines;
    std::vector<std::pair<QRectF, QString>> dates;
};

// Makes the look and texts of item `i`, cycling through four colours. The all-day caller passes a
// null `start` and reads only the colours, so the time text made from it is not used there.
GridItem item(int i, const QDateTime& start)
{
    static const RGB colours[] = { { 0.2, 0.4, 0.8 }, { 0.8, 0.2, 0.4 }, { 0.2, 0.7, 0.4 }, { 0.6, 0.4, 0.2 } };
    GridItem it;
    it.key = u"e%1"_s.arg(i);
    it.title = u"Event %1 with a longer title"_s.arg(i);
    it.start = start;
    it.time = u"%1 – %2"_s.arg(start.time().toString(u"HH:mm"_s), start.addSecs(3600).time().toString(u"HH:mm"_s));
    it.bar = colours[i % 4];
    it.fill = colours[i % 4].mixed(0.25, RGB::white());
    it.text = colours[i % 4].mixed(0.6, RGB::black());
    it.radius = 6;
    return it;
}

// Builds the tree and, beside each element, its entry in the flat lists. Dates and all-day boxes
// hang directly from the root; lines, stripes, outlines and timed boxes sit in a scrolled content
// layer inside a clipping body. Sublayers are added in the order the naive painter draws the same
// kinds within the body, timed boxes last.
Week week()
{
    Week w;
    w.root = Layer::make();
    w.root->setFrame(QRectF(0, 0, width, height));
    // This opaque ground is what lets a frame be painted without clearing the image first.
    w.root->setFillColor(Qt::white);
    const QDate monday(2026, 12, 14);
    for (int d = 0; d < 7; ++d) {
        auto date = DateLayer::make();
        w.root->addSublayer(date);
        const QRectF frame(gutter + d * dayWidth, 0, dayWidth, dateRow - 1);
        date->setFrame(frame);
        date->configure(QDateTime(monday.addDays(d), QTime(0, 0)), d == 2, d < 2, false, 1, false);
        w.dates.push_back({ frame, QLocale().dayName(d + 1, QLocale::ShortFormat) + u' ' + QString::number(14 + d) });
    }
    for (int i = 0; i < 20; ++i) {
        const int first = i % 7;
        // Bars span one to three days, cut off at the last column: i = 5 starts on day 5 and would
        // reach day 7, so it ends on day 6.
        const int last = std::min(6, first + i % 3);
        const QRectF frame(
            gutter + first * dayWidth + 2, dateRow + 4 + (i % 4) * 19, (last - first + 1) * dayWidth - 4, 17);
        AllDayItem allDay;
        allDay.event.title = u"All-day %1"_s.arg(i);
        const GridItem look = item(i, {});
        allDay.fill = look.fill;
        allDay.text = look.text;
        // The bar colour is optional in a GridItem, but item() sets it on each one it makes.
        allDay.bar = *look.bar;
        auto box = BoxLayer::make();
        w.root->addSublayer(box);
        box->configureAllDay(allDay, frame, 1);
        w.boxes.push_back(
            { frame, allDay.event.title, {}, toColor(allDay.fill), toColor(allDay.bar), toColor(allDay.text) });
    }
    auto body = Layer::make();
    body->setFrame(QRectF(0, bodyTop, width, height - bodyTop));
    // The content is 24 * 48 = 1152 high and the body 890, so without the clip the hour lines
    // before 7:00 would run into the header.
    body->setMasksToBounds(true);
    w.root->addSublayer(body);
    auto content = Layer::make();
    const double scroll = 7 * hourHeight;
    // Moves 7:00 to the top of the body. View coordinates are therefore content coordinates plus
    // bodyTop - scroll = 110 - 336 = -226: 9:00 lies at 432 in the content and at 206 in the view.
    content->setFrame(QRectF(0, -scroll, width, 24 * hourHeight));
    body->addSublayer(content);
    auto lines = GridLines::make();
    lines->setFrame(QRectF(0, 0, width, 24 * hourHeight));
    lines->setCachesContents(true);
    content->addSublayer(lines);
    for (int s = 0; s < 14; ++s) {
        auto stripe = StaggerLayer::make();
        // Two stripes a day, the second 10 pixels to the right: s = 8 falls on day 1 and runs from
        // 11:00 to 14:00.
        const QRectF frame(gutter + (s % 7) * dayWidth + 1 + (s / 7) * 10, (8 + s % 5) * hourHeight, 6, 3 * hourHeight);
        stripe->setFrame(frame);
        stripe->setCornerRadius(3);
        stripe->setFillColor(QColor(40, 160, 120));
        content->addSublayer(stripe);
        w.stripes.push_back(frame.translated(0, bodyTop - scroll));
    }
    for (int o = 0; o < 10; ++o) {
        auto outline = OutlineLayer::make();
        const QRectF frame(0, (9 + o % 6) * hourHeight, dayWidth * 0.4, 2 * hourHeight);
        auto column = Layer::make();
        // Each outline gets a column layer of its own, starting 55% into the day. Its frame is
        // relative to that column, so the view rectangle below has to add the column's left edge.
        column->setFrame(QRectF(gutter + (o % 7) * dayWidth + dayWidth * 0.55, 0, frame.width(), 24 * hourHeight));
        column->addSublayer(outline);
        content->addSublayer(column);
        outline->configure(frame, 24 * hourHeight, RGB { 0.5, 0.3, 0.8 }, 1, std::nullopt, std::nullopt, o % 2 == 0);
        w.outlines.push_back(frame.translated(column->frame().left(), bodyTop - scroll));
    }
    for (int i = 0; i < 150; ++i) {
        const int day = i % 7;
        // Starts lie between 8:00 and 17:59: i = 12 gives 480 + 636 % 600 = 516, or 8:36, on day
        // 5. Its lane is (12 / 7) % 3 = 1, in whole numbers.
        const int minutes = 8 * 60 + (i * 53) % (10 * 60);
        const GridItem it = item(i, QDateTime(monday.addDays(day), QTime(0, 0)).addSecs(minutes * 60));
        const double lane = (i / 7) % 3;
        // Heights cycle through 32, 40 and 48 pixels, whatever the time text says.
        const QRectF frame(gutter + day * dayWidth + lane * dayWidth / 3 + 12, minutes / 60.0 * hourHeight,
            dayWidth / 3 - 4, 40.0 / 60 * hourHeight + (i % 3) * 8);
        auto box = BoxLayer::make();
        content->addSublayer(box);
        box->configure(it, frame, {});
        w.boxes.push_back({ frame.translated(0, bodyTop - scroll), it.title, clock(it.start), toColor(it.fill),
            toColor(*it.bar), toColor(it.text) });
    }
    return w;
}

// The week's root paints its opaque ground over every pixel, as the canvas
// does in the window (which paints nothing under it): the image is not
// cleared first (CanvasWeekPaint checks that what was there does not show).
double oursMicros(const Week& w, QImage& image)
{
    const auto start = std::chrono::steady_clock::now();
    LayerRenderer::render(*w.root, image);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The baseline: clears the image, makes its fonts and metrics anew and draws the flat lists
// directly, all inside the timing. Boxes come last so that they cover lines, stripes and outlines.
double naiveMicros(const Week& w, QImage& image)
{
    const auto start = std::chrono::steady_clock::now();
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont title = TextLayer::systemFont(12, QFont::Medium);
    const QFont small = TextLayer::systemFont(10);
    const QFontMetricsF titleMetrics(title);
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    // The same hour lines moved into view coordinates: h = 7 falls exactly on bodyTop.
    for (int h = 0; h < 24; ++h)
        p.drawLine(QPointF(gutter, bodyTop + h * hourHeight - 7 * hourHeight),
            QPointF(width, bodyTop + h * hourHeight - 7 * hourHeight));
    for (int d = 0; d <= 7; ++d)
        p.drawLine(QPointF(gutter + d * dayWidth, bodyTop), QPointF(gutter + d * dayWidth, height));
    p.setFont(TextLayer::systemFont(12));
    for (const auto& [frame, text] : w.dates) {
        p.setPen(Qt::black);
        p.drawText(frame, Qt::AlignCenter, text);
    }
    for (const QRectF& stripe : w.stripes) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 160, 120));
        p.drawRoundedRect(stripe, 3, 3);
    }
    for (const QRectF& outline : w.outlines) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(128, 80, 200), 3, Qt::DashLine));
        p.drawRoundedRect(outline, 6, 6);
    }
    for (const Box& box : w.boxes) {
        // Has to be reset for each box, as the text of the one before left a pen that would
        // outline this rectangle.
        p.setPen(Qt::NoPen);
        p.setBrush(box.fill);
        p.drawRoundedRect(box.frame, 6, 6);
        p.setBrush(box.bar);
        p.drawRect(QRectF(box.frame.topLeft(), QSizeF(4, box.frame.height())));
        p.setPen(box.text);
        p.setFont(title);
        const QRectF text = box.frame.adjusted(7, 3, -6, 0);
        // drawText at a point takes the baseline, so the ascent is added to the top edge. A timed
        // box leaves about 56 pixels for text, hence the eliding.
        p.drawText(text.topLeft() + QPointF(0, titleMetrics.ascent()),
            titleMetrics.elidedText(box.title, Qt::ElideRight, text.width()));
        if (!box.time.isEmpty()) {
            p.setFont(small);
            p.drawText(text.topLeft() + QPointF(0, 14 + 2 + 10), box.time);
        }
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Sorts a copy and takes index p * n, capped at the last: of 200 samples, p = 0.99 gives index
// 198, the second largest. Without samples the result is 0.
double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

// Measures the first frame apart, checks that the picture hides what was under it, then times both
// painters in turn within each iteration, so that a slow spell of the machine weighs on both.
void CanvasWeekPaint(benchmark::State& state)
{
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // The cold time covers building the week as well as its first paint.
    const auto coldStart = std::chrono::steady_clock::now();
    const Week w = week();
    image.fill(Qt::white);
    oursMicros(w, image);
    const double cold = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - coldStart).count();
    // Painted over anything, the frame is the same: nothing under the ground shows.
    const QImage overWhite = image.copy();
    // A half-transparent magenta: a pixel the week left uncovered or painted translucent would
    // differ from the copy made over white.
    image.fill(QColor(255, 0, 255, 128));
    oursMicros(w, image);
    if (image != overWhite) {
        state.SkipWithError("the week's paint lets what was under it show");
        return;
    }
    std::vector<double> ours;
    std::vector<double> naive;
    for (auto _ : state) {
        ours.push_back(oursMicros(w, image));
        // Both paint into the same image, which is fine as this one clears it and the other covers
        // it.
        naive.push_back(naiveMicros(w, image));
    }
    state.counters["cold_us"] = cold;
    state.counters["p50_us"] = percentile(ours, 0.5);
    state.counters["p99_us"] = percentile(ours, 0.99);
    state.counters["naive_p50_us"] = percentile(naive, 0.5);
    // Below 1 the layers are faster: a median of 500 against 1000 gives 0.5. A naive median of 0
    // gives 0 instead of a division by zero.
    state.counters["ratio"] = percentile(naive, 0.5) > 0 ? percentile(ours, 0.5) / percentile(naive, 0.5) : 0;
}
// The fixed count keeps the percentiles at the same rank from run to run.
BENCHMARK(CanvasWeekPaint)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Selects Qt's windowless platform, and so has to precede the QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
