/*
 * Times single frames of two widgets, TopBar while the sidebar slides and Sidebar while it
 * scrolls, each drawn into a QImage with render(). Each bench builds its own CalendarModel and
 * widget, changes one value per step and stores the microseconds until the picture is drawn.
 * report() turns those samples into the two counters. main() prepares the platform, the settings
 * folder and the animation switch before either bench runs.
 */
#include "app/chrome/Sidebar.h"
#include "app/chrome/TopBar.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/preferences/PreferencesSection.h"
#include "records/CalendarInfo.h"
#include "ui/style/Animator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Rounds to the nearest rank: with 300 samples, 0.99 * 299 + 0.5 is 296.51, so index 296. It needs
// at least one sample, which the fixed iteration counts below supply.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void report(benchmark::State& state, const std::vector<double>& micros)
{
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

} // namespace

// One frame of a sidebar slide: the window writes the next reveal, the bar
// lays out and fades its mini-month controls, and repaints into a picture.
static void TopBarSlideFrame(benchmark::State& state)
{
    CalendarModel model;
    TopBar bar(model);
    bar.resize(1400, int(TopBar::height));
    bar.show();
    QImage picture(bar.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> micros;
    QElapsedTimer timer;
    int step = 0;
    for (auto _ : state) {
        // Runs from 0 at step 0 to 272 at step 29, then jumps back to 0, so 300 iterations make
        // ten slides.
        const double reveal = 272.0 * double(step % 30) / 29.0;
        ++step;
        timer.start();
        model.setSidebarReveal(reveal);
        // No event loop runs here, so work the change has posted must be delivered by hand to
        // count in this frame.
        QCoreApplication::sendPostedEvents();
        // render() draws over what the picture holds, so without the fill the last frame would
        // show through translucent parts.
        picture.fill(Qt::transparent);
        bar.render(&picture);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(picture.constBits());
    }
    report(state, micros);
}
BENCHMARK(TopBarSlideFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// 200 rows scrolled by 20 px with the fades on, repainted into a picture.
static void SidebarScrollFrame(benchmark::State& state)
{
    CalendarModel model;
    model.preferences().setTranslucentSidebar(true);
    Sidebar sidebar(model);
    QList<CalendarInfo> calendars;
    for (int i = 0; i < 200; ++i)
        calendars.append(
            CalendarInfo { u"c%1"_s.arg(i), u"Calendar %1"_s.arg(i + 1), u"owner"_s, i == 0, u"#4285f4"_s });
    model.calendars().setCalendarInfos(calendars);
    sidebar.resize(int(Sidebar::width), 900);
    sidebar.show();
    // Delivers the posted layout work before the loop reads the scroll bar: with a maximum of 0,
    // each step would write 0 and nothing would scroll.
    QCoreApplication::sendPostedEvents();
    QImage picture(sidebar.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = sidebar.scrollArea()->verticalScrollBar();
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Starts again at the top when a full step no longer fits: with a maximum of 1005, 980
        // goes to 1000 and 1000 goes to 0.
        const int next = bar->value() + 20 > bar->maximum() ? 0 : bar->value() + 20;
        timer.start();
        bar->setValue(next);
        picture.fill(Qt::transparent);
        sidebar.render(&picture);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(picture.constBits());
    }
    report(state, micros);
}
BENCHMARK(SidebarScrollFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The model's settings go to a folder of their own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    Animator::setAnimationsEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
