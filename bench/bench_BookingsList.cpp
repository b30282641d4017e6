#include "BenchStats.h"

#include "app/bookings/BookingsList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

constexpr int kListWidth = 628;
constexpr int kScreenHeight = 800;

/// `count` bookings spread over 121 days from a fixed day, earliest first:
/// every third a page booking of one of 60 structures, the rest resource
/// bookings of 200 resources, some with clashes and references.
QList<ManagedBooking> found(int count)
{
    QList<ManagedBooking> list;
    list.reserve(count);
    const QDateTime first(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::systemTimeZone());
    const qint64 span = qint64(121) * 24 * 3600;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = first.addSecs(span * i / count);
        if (i % 3 == 0) {
            Booking booking;
            booking.id = u"b%1"_s.arg(i);
            booking.bookingTypeId = u"s%1"_s.arg(i % 60);
            booking.start = start;
            booking.end = start.addSecs(3600);
            booking.status = i % 2 ? u"confirmed"_s : u"pending"_s;
            booking.customer.name = u"Client %1"_s.arg(i);
            if (i % 4 == 0)
                booking.reference = u"IN-%1"_s.arg(1000 + i);
            list.append(ManagedBooking(booking));
        } else {
            ResourceBooking booking;
            booking.id = u"r%1"_s.arg(i);
            booking.resourceId = u"res%1"_s.arg(i % 200);
            booking.start = start;
            booking.end = start.addSecs(1800);
            booking.state = BookingState(i % 3);
            booking.who = u"Member %1"_s.arg(i);
            if (i % 7 == 0)
                booking.clashes = QStringList { u"r%1"_s.arg(i + 1) };
            list.append(ManagedBooking(booking));
        }
    }
    return list;
}

BookingPlaces places()
{
    BookingPlaces made;
    for (int r = 0; r < 200; ++r)
        made.resourceNames.insert(u"res%1"_s.arg(r), u"Room %1"_s.arg(r));
    for (int s = 0; s < 60; ++s)
        made.structureNames.insert(u"s%1"_s.arg(s), u"Structure %1"_s.arg(s));
    return made;
}

/// Groups and lays out the found bookings, and paints the first screen. The
/// names of the places are the view's, made when its choices change.
double frame(BookingsList& list, const QList<ManagedBooking>& bookings, const BookingPlaces& named, QImage& target)
{
    QElapsedTimer timer;
    timer.start();
    list.setBookings(bookings, named);
    list.resize(kListWidth, list.heightForWidth(kListWidth));
    target.fill(Qt::transparent);
    QPainter painter(&target);
    list.render(&painter, QPoint(), QRegion(0, 0, kListWidth, kScreenHeight), QWidget::DrawChildren);
    painter.end();
    return double(timer.nsecsElapsed()) / 1000.0;
}

// The first screen of the bookings list: 2,000 found bookings over 121 days
// (200 resources, 60 structures), alternated in one run with 200 bookings.
// The frame draws the visible rows only, so the ratio of the two stays small;
// "hover" is the repaint of one row as the pointer enters it; "cold_us" the
// list's first frame, before any glyph or text was kept.
void BookingsListFrame(benchmark::State& state)
{
    const QList<ManagedBooking> many = found(2000);
    const QList<ManagedBooking> few = found(200);
    const BookingPlaces named = places();
    BookingsList list;
    list.setAttribute(Qt::WA_DontShowOnScreen);
    list.show();
    QImage target(kListWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    // The first frame of each list rasterizes its glyphs and fills the caches
    // (once a process): reported apart ("cold_us"), not among the samples.
    const double cold = frame(list, many, named, target);
    frame(list, few, named, target);
    std::vector<double> manySamples;
    std::vector<double> fewSamples;
    std::vector<double> hoverSamples;
    int step = 0;
    for (auto _ : state) {
        const bool big = step++ % 2 == 0;
        const double micros = frame(list, big ? many : few, named, target);
        (big ? manySamples : fewSamples).push_back(micros);
        if (big) {
            // The pointer enters the third row: only that row is painted again.
            const QRectF row = *list.rowRect(2 + step % 5);
            QElapsedTimer timer;
            timer.start();
            QMouseEvent move(QEvent::MouseMove, row.center(), list.mapToGlobal(row.center()), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&list, &move);
            QPainter painter(&target);
            list.render(&painter, row.topLeft().toPoint(), QRegion(row.toAlignedRect()), QWidget::DrawChildren);
            painter.end();
            hoverSamples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    benchstats::report(state, manySamples);
    if (!fewSamples.empty()) {
        state.counters["few_p50_us"] = benchstats::percentile(fewSamples, 0.5);
        state.counters["ratio"]
            = benchstats::percentile(manySamples, 0.5) / std::max(1.0, benchstats::percentile(fewSamples, 0.5));
    }
    if (!hoverSamples.empty())
        state.counters["hover_p99_us"] = benchstats::percentile(hoverSamples, 0.99);
    state.counters["cold_us"] = cold;
}
BENCHMARK(BookingsListFrame)->Iterations(400)->Unit(benchmark::kMicrosecond);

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
