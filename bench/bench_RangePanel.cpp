// The range panel's rows, built at every redraw of its list, and the
// availability message built from a month of open times.
#include "BenchStats.h"

#include "model/CalendarModel.h"
#include "model/PickedRangesSection.h"
#include "model/RangeMessage.h"
#include "model/RangePanelSection.h"
#include "model/WorkspacesSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Points the config and data homes at a temporary directory. It is declared before the model that
// uses it, so the variables are set when the model is constructed, and the directory is deleted
// only after the model is destroyed.
struct RangeBenchEnvironment {
    QTemporaryDir home;
    RangeBenchEnvironment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

// Day 0 is Monday 2 March 2026, and larger offsets roll into the next month: day 30 is 1 April.
// Hours are in the system's time zone.
QDateTime rangeBenchDay(int day, int hour)
{
    return QDateTime(QDate(2026, 3, 2).addDays(day), QTime(hour, 0), QTimeZone::systemTimeZone());
}

// 50 structures of three live pages, 200 resources, 5 picked ranges, each
// with free-resource answers.
void fillRangeModel(CalendarModel& model)
{
    Overview overview;
    for (int s = 0; s < 50; ++s) {
        Structure structure;
        structure.id = u"s"_s + QString::number(s);
        structure.name = u"Structure "_s + QString::number(s);
        structure.status = u"live"_s;
        for (int p = 0; p < 3; ++p) {
            AdminPage page;
            // Page ids join the structure's id and the page index, so structure 7's second page is
            // "s7p1", the id that the slots pick below names.
            page.id = structure.id + u"p"_s + QString::number(p);
            page.slug = page.id.value();
            page.title = u"Page "_s + QString::number(p);
            page.lengths = { Length::ofMinutes(30), Length::ofMinutes(60) };
            page.defaultLength = Length::ofMinutes(30);
            structure.pages.append(page);
        }
        overview.sites.append(structure);
    }
    model.setOverview(overview);
    Workspace workspace;
    workspace.id = u"w1"_s;
    for (int r = 0; r < 200; ++r) {
        Resource resource;
        resource.id = u"r"_s + QString::number(r);
        resource.workspaceId = workspace.id;
        resource.name = u"Room "_s + QString::number(r);
        resource.color = u"#336699"_s;
        workspace.resources.append(resource);
    }
    model.workspaces().setWorkspaces({ workspace });
    QList<PickedRange> ranges;
    for (int i = 0; i < 5; ++i)
        ranges.append({ rangeBenchDay(i, 9), rangeBenchDay(i, 12) });
    model.pickedRanges().setEditRanges(ranges);
    QSet<QString> all;
    for (const Resource& resource : workspace.resources)
        all.insert(resource.id);
    // Holds the even-numbered resources only, r0 to r198, which is 100 of the 200.
    QSet<QString> half;
    for (int r = 0; r < 200; r += 2)
        half.insert(u"r"_s + QString::number(r));
    // The key is made from the same start and end that were set as edit ranges, so each answer
    // belongs to a picked range. The third range gets the half set as its last argument, the
    // others the full set in both, so the ranges don't all carry the same answer.
    for (int i = 0; i < 5; ++i)
        model.rangePanel().addFreeResources(
            RangePanelSection::rangeKey({ ranges[i].start, ranges[i].end }), all, i == 2 ? half : all);
    model.rangePanel().setRangeSlotsPick(RangeSlotsPick { u"s7"_s, u"s7p1"_s, Length::ofMinutes(30) });
}

} // namespace

static void BM_RangeRows(benchmark::State& state)
{
    RangeBenchEnvironment environment;
    CalendarModel model;
    fillRangeModel(model);
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Restarted on each pass, so a sample covers building the rows but not storing the
        // previous sample.
        timer.start();
        benchmark::DoNotOptimize(model.rangePanel().rangeRows());
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
BENCHMARK(BM_RangeRows)->Unit(benchmark::kMicrosecond);

// A month of open spans of 20 structures (two a weekday each) clipped to 10 ranges.
static void BM_RangeMessage(benchmark::State& state)
{
    QList<Span> open;
    // Gives 20 × 31 × 2 = 1,240 spans. Starts and ends vary with the structure, so spans of one
    // day overlap and some are equal: structures 0 and 3 both open from 8:00 to 12:00.
    for (int s = 0; s < 20; ++s)
        for (int day = 0; day < 31; ++day) {
            open.append({ rangeBenchDay(day, 8 + s % 3), rangeBenchDay(day, 12) });
            open.append({ rangeBenchDay(day, 13), rangeBenchDay(day, 16 + s % 4) });
        }
    QList<Span> ranges;
    // Each range runs from 10:00 to 15:00 the next day, and the last one starts on day 27, so all
    // lie within the 31 open days. A span from 8:00 to 12:00 on day 0 overlaps the first range
    // only from 10:00.
    for (int i = 0; i < 10; ++i)
        ranges.append({ rangeBenchDay(i * 3, 10), rangeBenchDay(i * 3 + 1, 15) });
    const Calendar calendar = Calendar::current();
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(RangeMessage::availability(open, ranges, calendar));
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, micros);
}
BENCHMARK(BM_RangeMessage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
