// The sidebar: a change the list reads (a calendar toggled, a pick) through
// update and repaint, the mini month after an anchor change, and one pointer
// move of a row dragged in a long group.
#include "BenchStats.h"

#include "app/sidebar/CalendarList.h"
#include "app/sidebar/CalendarRow.h"
#include "app/sidebar/MiniMonth.h"
#include "base/Clock.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/structures/StructuresSection.h"
#include "shared/AppProfile.h"
#include "ui/list/ListMover.h"
#include "ui/style/Animator.h"
#include "ui/style/TolvaStyle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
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
    model.calendars().setCalendarInfos(infos);
    GoogleStatus google;
    google.availabilityCalendar = GoogleStatus::Calendar { u"auto"_s, std::nullopt };
    google.manualCalendar = GoogleStatus::Calendar { u"manual"_s, std::nullopt };
    model.calendars().setGoogle(google);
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
    model.structures().setOrder(order);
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

/// A list of `calendars` calendars and `structures` structures in a scroll
/// area as tall as a 1000-px window, scrolled to the list's middle, and an
/// image of the area to render what a frame shows into.
struct ScrolledList {
    ScrolledList(int calendars, int structures)
        : list(new CalendarList(filled(model, calendars, structures)))
    {
        scroll.setFrameShape(QFrame::NoFrame);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setWidgetResizable(false);
        list->resize(260, list->sizeHint().height());
        scroll.setWidget(list);
        scroll.resize(260 + scroll.verticalScrollBar()->sizeHint().width(), kWindowHeight);
        scroll.setAttribute(Qt::WA_DontShowOnScreen);
        scroll.show();
        QCoreApplication::processEvents();
        QScrollBar* bar = scroll.verticalScrollBar();
        bar->setValue((bar->minimum() + bar->maximum()) / 2);
        image = QImage(scroll.size(), QImage::Format_ARGB32_Premultiplied);
    }
    static constexpr int kWindowHeight = 1000;
    Home home;
    CalendarModel model;
    QScrollArea scroll;
    CalendarList* list;
    QImage image;
};

// A calendar ticked or picked: the model's change, the list's update, and the
// frame the user sees painted (the visible part of the list in a 1000-px
// window, scrolled to its middle).
void SidebarListUpdate(benchmark::State& state)
{
    const int calendars = int(state.range(0));
    ScrolledList scrolled(calendars, int(state.range(1)));
    CalendarModel& model = scrolled.model;
    std::vector<double> micros;
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (turn % 2 == 0)
            model.calendars().toggleCalendar(u"cal%1"_s.arg(2 + turn % (calendars - 2)));
        else
            model.calendars().setActiveCalendar(u"cal%1"_s.arg(2 + turn % (calendars - 2)));
        model.deliverChanges();
        scrolled.scroll.render(&scrolled.image);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++turn;
    }
    benchstats::report(state, micros);
    state.counters["list_px"] = scrolled.list->height();
    // How the largest list's p99 compares with the smallest one's, measured in the same run.
    static double smallest = 0;
    if (calendars == 40)
        smallest = benchstats::percentile(micros, 0.99);
    else if (smallest > 0)
        state.counters["ratio"] = benchstats::percentile(micros, 0.99) / smallest;
}
// 100, 200 and 500 rows: 40 calendars and 60 structures, then larger in the same proportion.
BENCHMARK(SidebarListUpdate)->Args({ 40, 60 })->Args({ 80, 120 })->Args({ 200, 300 })->Unit(benchmark::kMicrosecond);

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
    // The application's style: its thin scroll bar is part of the sidebar's frame.
    TolvaStyle::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
