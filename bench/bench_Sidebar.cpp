// The sidebar: a change the list reads (a calendar toggled, a pick) through
// update and repaint, the mini month after an anchor change, and one pointer
// move of a row dragged in a long group.
#include "BenchStats.h"

#include "app/sidebar/CalendarList.h"
#include "app/sidebar/CalendarRow.h"
#include "app/sidebar/MiniMonth.h"
#include "base/Clock.h"
#include "model/CalendarModel.h"
#include "shared/AppProfile.h"
#include "ui/list/ListMover.h"
#include "ui/style/Animator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// `calendars` calendars (two of them the availability calendars) and `structures` structures.
void fill(CalendarModel& model, int calendars, int structures)
{
    QList<CalendarInfo> infos;
    for (int i = 0; i < calendars; ++i) {
        CalendarInfo info;
        info.id = i == 0 ? u"auto"_s : i == 1 ? u"manual"_s : u"cal%1"_s.arg(i);
        info.summary = u"Calendar %1"_s.arg(i);
        info.accessRole = u"owner"_s;
        info.backgroundColor = u"#3b82f6"_s;
        infos.append(info);
    }
    model.setCalendarInfos(infos);
    GoogleStatus google;
    google.availabilityCalendar = GoogleStatus::Calendar { u"auto"_s, std::nullopt };
    google.manualCalendar = GoogleStatus::Calendar { u"manual"_s, std::nullopt };
    model.setGoogle(google);
    Overview overview;
    QStringList order;
    for (int i = 0; i < structures; ++i) {
        Structure structure;
        structure.id = u"s%1"_s.arg(i);
        structure.name = u"Availability %1"_s.arg(i);
        structure.status = u"live"_s;
        if (i % 3 == 0)
            structure.mode = u"manual"_s;
        overview.sites.append(structure);
        order.append(structure.id);
    }
    model.setOverview(overview);
    model.setOrder(order);
    model.deliverChanges();
}

struct Home {
    Home()
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Animator::setAnimationsEnabled(false);
    }
    QTemporaryDir dir;
};

CalendarModel& filled(CalendarModel& model, int calendars, int structures)
{
    fill(model, calendars, structures);
    return model;
}

/// A list of `calendars` calendars and `structures` structures, sized to
/// show every row, and an image of its size to render it into.
struct SizedList {
    SizedList(int calendars, int structures)
        : list(filled(model, calendars, structures))
    {
        list.resize(260, list.sizeHint().height());
        image = QImage(list.size(), QImage::Format_ARGB32_Premultiplied);
    }
    Home home;
    CalendarModel model;
    CalendarList list;
    QImage image;
};

void SidebarListUpdate(benchmark::State& state)
{
    const int calendars = int(state.range(0));
    SizedList sized(calendars, int(state.range(1)));
    CalendarModel& model = sized.model;
    std::vector<double> micros;
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (turn % 2 == 0)
            model.toggleCalendar(u"cal%1"_s.arg(2 + turn % (calendars - 2)));
        else
            model.setActiveCalendar(u"cal%1"_s.arg(2 + turn % (calendars - 2)));
        model.deliverChanges();
        sized.list.render(&sized.image);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++turn;
    }
    benchstats::report(state, micros);
    // How the largest list's p99 compares with the smallest one's, measured in the same run.
    static double smallest = 0;
    if (calendars == 40)
        smallest = benchstats::percentile(micros, 0.99);
    else if (smallest > 0)
        state.counters["ratio"] = benchstats::percentile(micros, 0.99) / smallest;
}
// 100, 200 and 500 rows: 40 calendars and 60 structures, then larger in the same proportion.
BENCHMARK(SidebarListUpdate)->Args({ 40, 60 })->Args({ 80, 120 })->Args({ 200, 300 })->Unit(benchmark::kMicrosecond);

// What the list's update costs at the least on this machine: Qt alone
// blending one name-sized picture per row into an image of the list's size,
// with none of the list's code. The list's pixels outgrow the processor's
// caches between the small case and the large one, so this floor grows faster
// than the rows do, as the list's update does.
void SidebarBlendFloor(benchmark::State& state)
{
    const int calendars = int(state.range(0));
    SizedList sized(calendars, int(state.range(1)));
    QImage& image = sized.image;
    image.fill(Qt::transparent);
    QImage name(180, 16, QImage::Format_ARGB32_Premultiplied);
    name.fill(QColor(20, 20, 20, 200));
    const int rowHeight = 28;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            QPainter painter(&image);
            for (int y = 0; y + name.height() <= image.height(); y += rowHeight)
                painter.drawImage(QPoint(48, y + 6), name);
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    benchstats::report(state, micros);
    state.counters["height_px"] = image.height();
    static double smallest = 0;
    if (calendars == 40)
        smallest = benchstats::percentile(micros, 0.5);
    else if (smallest > 0)
        state.counters["ratio"] = benchstats::percentile(micros, 0.5) / smallest;
}
BENCHMARK(SidebarBlendFloor)->Args({ 40, 60 })->Args({ 200, 300 })->Unit(benchmark::kMicrosecond);

void MiniMonthRepaint(benchmark::State& state)
{
    Home home;
    CalendarModel model;
    model.setAnchor(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    MiniMonth month(model, 28, 13, {}, false);
    month.resize(240, month.sizeHint().height());
    QImage image(month.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> micros;
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        model.setAnchor(QDateTime(QDate(2026, 12, 14), QTime(0, 0)).addDays(turn % 60));
        model.deliverChanges();
        month.render(&image);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++turn;
    }
    benchstats::report(state, micros);
}
BENCHMARK(MiniMonthRepaint)->Unit(benchmark::kMicrosecond);

void SidebarDragMove(benchmark::State& state)
{
    Home home;
    CalendarModel model;
    fill(model, 300, 0);
    CalendarList list(model);
    list.resize(260, list.sizeHint().height());
    ListMover* mover = list.mover(list.row(u"cal150"_s));
    std::vector<double> micros;
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mover->moved(double(turn % 400) - 200);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++turn;
    }
    benchstats::report(state, micros);
}
BENCHMARK(SidebarDragMove)->Unit(benchmark::kMicrosecond);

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
