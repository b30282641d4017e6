// The month view: a frame after a model change (items, cold day lists and
// eight rows painted at pixel ratio 2 with bands), one scroll step, a text
// line found measured against one measured anew, and how building the items
// and day lists scales with the number of events.
#include "BenchStats.h"

#include "app/month/MonthCanvas.h"
#include "app/month/MonthItems.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/grid/PickedRangesSection.h"
#include "ui/style/FrameClock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <map>

using namespace Qt::StringLiterals;

namespace {

QDateTime monthBenchDay(int offset, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, 11, 30).addDays(offset), QTime(hour, minute), QTimeZone::systemTimeZone());
}

/// `count` events over `days` days from Monday 30 November 2026: most days
/// hold eight or more, every fifth is an all-day run of three days, and every
/// seventh has a long title.
QList<CalendarEvent> monthBenchEvents(int count, int days)
{
    QList<CalendarEvent> events;
    for (int i = 0; i < count; ++i) {
        CalendarEvent event;
        event.calendarId = u"cal"_s + QString::number(i % 6);
        event.calendar = event.calendarId;
        event.eventId = u"ev"_s + QString::number(i);
        event.color = i % 3 == 0 ? std::optional<QString>(u"#3f8fd2"_s) : std::nullopt;
        event.title = i % 7 == 0 ? u"A long planning session title that never fits its cell "_s + QString::number(i)
                                 : u"Meeting "_s + QString::number(i % 40);
        const int day = (i * 7) % days;
        if (i % 5 == 0) {
            event.allDay = true;
            event.start = monthBenchDay(day);
            event.end = monthBenchDay(day + 3);
            event.startDate = event.start.date().toString(Qt::ISODate);
            event.endDate = event.end.date().toString(Qt::ISODate);
        } else {
            event.start = monthBenchDay(day, 7 + i % 11, (i % 4) * 15);
            event.end = event.start.addSecs(3600);
        }
        events.append(event);
    }
    return events;
}

double monthBenchMicros(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// The picture each placed row holds, by week: a row painted again holds another.
std::map<qint64, qint64> monthBenchPictures(const MonthCanvas& canvas)
{
    std::map<qint64, qint64> pictures;
    for (const auto& [week, row] : canvas.rows())
        pictures.emplace(week, row.image.cacheKey());
    return pictures;
}

/// A model showing December 2026 and a 1600 × 1000 canvas (in no window: pixel ratio 2).
struct MonthBenchScene {
    CalendarModel model;
    std::unique_ptr<MonthCanvas> canvas;

    MonthBenchScene()
    {
        model.setAnchor(monthBenchDay(1));
        canvas = std::make_unique<MonthCanvas>(model, false);
        canvas->resize(1600, 1000);
        model.pickedRanges().pickDays(monthBenchDay(3), monthBenchDay(13));
        model.deliverChanges();
    }
};

// A model change (one all-day event of the first week comes or goes): the
// items, the cold day lists of the placed weeks, the rows whose days now list
// something else painted, bands laid out. "repainted" counts those rows a frame.
void MonthViewFrame(benchmark::State& state)
{
    MonthBenchScene scene;
    const QList<CalendarEvent> lists[2] { monthBenchEvents(360, 42), monthBenchEvents(361, 42) };
    int n = 0;
    int repainted = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        const std::map<qint64, qint64> before = monthBenchPictures(*scene.canvas);
        const auto start = std::chrono::steady_clock::now();
        scene.model.setEvents(lists[n++ % 2]);
        scene.model.deliverChanges();
        scene.canvas->displayRows();
        micros.push_back(monthBenchMicros(start));
        for (const auto& [week, picture] : monthBenchPictures(*scene.canvas)) {
            const auto was = before.find(week);
            repainted += was == before.end() || was->second != picture ? 1 : 0;
        }
    }
    state.counters["rows"] = double(scene.canvas->rows().size());
    state.counters["repainted"] = double(repainted) / double(std::max(n, 1));
    benchstats::report(state, micros);
}

// Every row painted again (what a new shown month or a resize costs): the
// same eight rows at pixel ratio 2 after a change of the scheme.
void MonthViewRepaintAll(benchmark::State& state)
{
    MonthBenchScene scene;
    scene.model.setEvents(monthBenchEvents(360, 42));
    scene.model.deliverChanges();
    scene.canvas->displayRows();
    bool dark = false;
    std::vector<double> micros;
    for (auto _ : state) {
        dark = !dark;
        const auto start = std::chrono::steady_clock::now();
        scene.canvas->setDark(dark);
        scene.canvas->displayRows();
        micros.push_back(monthBenchMicros(start));
    }
    benchstats::report(state, micros);
}
BENCHMARK(MonthViewRepaintAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(MonthViewFrame)->Unit(benchmark::kMicrosecond);

// One touchpad step: rows placed, bands, the month in view; no row repaints.
void MonthScrollStep(benchmark::State& state)
{
    MonthBenchScene scene;
    scene.model.setEvents(monthBenchEvents(360, 42));
    scene.model.deliverChanges();
    scene.canvas->displayRows();
    // Over a year of scrolling, week by week, how many text lines a week that
    // comes into view has measured anew (what the kept lines spare is timed
    // by "MonthTextLineLookup").
    const MonthTextLines& lines = scene.canvas->textLines();
    const int kept = lines.size();
    for (int week = 0; week < 52; ++week) {
        WheelInput step;
        step.precise = true;
        step.dy = -scene.canvas->rowHeight();
        scene.canvas->scrollWheel(step);
        scene.canvas->displayRows();
    }
    state.counters["measured_per_week"] = double(lines.size() - kept) / 52;

    int n = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        WheelInput step;
        step.precise = true;
        step.dy = n++ % 2 == 0 ? 3 : -3;
        const auto start = std::chrono::steady_clock::now();
        scene.canvas->scrollWheel(step);
        micros.push_back(monthBenchMicros(start));
    }
    benchstats::report(state, micros);
}
BENCHMARK(MonthScrollStep)->Unit(benchmark::kMicrosecond);

// A hundred text lines of a row looked up: found measured (work 0), or each
// one new and measured (work 1, what finding it spares).
void MonthTextLineLookup(benchmark::State& state)
{
    const bool fresh = state.range(0) == 1;
    MonthTextLines lines;
    QStringList titles;
    for (int i = 0; i < 100; ++i)
        titles.append(u"Meeting "_s + QString::number(i));
    for (const QString& title : titles)
        lines.line(title, MonthFontKind::Title);
    int round = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        if (fresh) {
            // Texts not seen yet, made outside the measure.
            ++round;
            for (int i = 0; i < 100; ++i)
                titles[i] = u"Meeting "_s + QString::number(round) + u'.' + QString::number(i);
        }
        const auto start = std::chrono::steady_clock::now();
        for (const QString& title : titles)
            benchmark::DoNotOptimize(lines.line(title, MonthFontKind::Title).width);
        micros.push_back(monthBenchMicros(start));
    }
    benchstats::report(state, micros);
}
BENCHMARK(MonthTextLineLookup)->Arg(0)->Arg(1)->ArgNames({ "work" })->Unit(benchmark::kMicrosecond);

// Items and the day lists of eight weeks, for 5,000 and for 20,000 events over
// seven months: "ratio" is the second's median over the first's (linear: 4).
void MonthItemsScale(benchmark::State& state)
{
    const Calendar calendar = Calendar::current();
    const QDateTime ref = calendar.weekStart(monthBenchDay(0));
    const QList<CalendarEvent> small = monthBenchEvents(5000, 210);
    const QList<CalendarEvent> large = monthBenchEvents(20000, 210);
    const auto colour = [](const CalendarEvent&) { return RGB::fallback(); };
    const auto run = [&](const QList<CalendarEvent>& events) {
        const auto start = std::chrono::steady_clock::now();
        monthview::MonthWeeks weeks(calendar, ref);
        weeks.setItems(monthview::buildItems(events, calendar, false, colour));
        for (qint64 week = 0; week < 8; ++week)
            benchmark::DoNotOptimize(weeks.entries(week));
        return monthBenchMicros(start);
    };
    std::vector<double> smallMicros;
    std::vector<double> largeMicros;
    for (auto _ : state) {
        smallMicros.push_back(run(small));
        largeMicros.push_back(run(large));
    }
    const double smallMedian = benchstats::percentile(smallMicros, 0.5);
    state.counters["ratio"] = smallMedian > 0 ? benchstats::percentile(largeMicros, 0.5) / smallMedian : 0;
    benchstats::report(state, largeMicros);
}
// Forty pairs: the ratio of two medians of the ten or so pairs half a second
// gives moves with the machine's pace from run to run.
BENCHMARK(MonthItemsScale)->Iterations(40)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The model's settings go to a folder of their own, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    QApplication app(argc, argv);
    FrameClock::shared().setManual(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
