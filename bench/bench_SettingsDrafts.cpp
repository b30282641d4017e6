// Settings drafts: the drafted structure the panes and the calendar's picture
// read on every paint, and one change of a page in the booking-page editor.

#include "BenchStats.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "net/AdminAPI.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Environment {
    QTemporaryDir home;
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

/// A structure record with `pages` booking pages, as the server sends it.
QJsonObject structureRecord(int pages)
{
    QJsonArray list;
    for (int i = 0; i < pages; ++i)
        list.append(QJsonObject { { u"id"_s, u"p%1"_s.arg(i) }, { u"slug"_s, u"page-%1"_s.arg(i) },
            { u"title"_s, u"Page %1"_s.arg(i) }, { u"description"_s, u"What this page offers, at some length."_s },
            { u"lengths"_s, QJsonArray { 15, 30, 60 } }, { u"defaultLength"_s, 30 },
            { u"url"_s, u"https://book.example/page-%1"_s.arg(i) }, { u"listed"_s, true },
            { u"overrides"_s, QJsonObject { { u"minNoticeHours"_s, 4 } } } });
    const QJsonObject settings {
        { u"calendar"_s,
            QJsonObject { { u"avoid"_s, true }, { u"calendarIds"_s, u"all"_s }, { u"minutesBefore"_s, 10 },
                { u"minutesAfter"_s, 10 } } },
        { u"pacing"_s, QJsonObject { { u"gapMinutes"_s, 15 }, { u"minNoticeHours"_s, 2 } } },
        { u"limits"_s, QJsonObject { { u"maxAdvanceDays"_s, 60 }, { u"requiresConfirmation"_s, false } } },
    };
    return QJsonObject { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Consulting"_s },
        { u"eventName"_s, u"Consulting"_s }, { u"color"_s, u"#238be6"_s }, { u"pages"_s, list },
        { u"settings"_s, settings } };
}

/// The model with the 20-page structure open in its editor and a draft of it.
Structure prepare(CalendarModel& model)
{
    const QJsonObject record = structureRecord(20);
    const Structure structure = AdminAPI::decode<Structure>(QJsonDocument(record).toJson(QJsonDocument::Compact));
    Overview overview;
    overview.sites = { structure };
    model.setOverview(overview);
    model.structures().setRawStructures({ { u"s1"_s, record } });
    model.structures().setOrder({ u"s1"_s });
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p7"_s, std::nullopt });
    model.settingsDrafts().draftStructure(
        u"s1"_s, [](QJsonObject& raw) { raw.insert(u"name"_s, u"Consulting hour"_s); });
    return structure;
}

// `drafted` of the structure under a draft: read back from the draft's record
// (a draft just stored) and from what was kept for it, alternately.
void DraftedStructure(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    const Structure structure = prepare(model);
    std::vector<double> uncached;
    std::vector<double> cached;
    for (auto _ : state) {
        // Storing the draft again is a new revision: the next read decodes.
        model.settingsDrafts().setSettingsDraft(model.settingsDrafts().settingsDraft());
        QElapsedTimer timer;
        timer.start();
        Structure first = model.settingsDrafts().drafted(structure);
        uncached.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(first);
        timer.restart();
        Structure again = model.settingsDrafts().drafted(structure);
        cached.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(again);
    }
    benchstats::report(state, cached);
    state.counters["uncached_p50_us"] = benchstats::percentile(uncached, 0.5);
    state.counters["uncached_p99_us"] = benchstats::percentile(uncached, 0.99);
    const double cachedMedian = benchstats::percentile(cached, 0.5);
    state.counters["ratio"] = cachedMedian > 0 ? benchstats::percentile(uncached, 0.5) / cachedMedian : 0;
}
BENCHMARK(DraftedStructure)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One change of a page's title in the page editor, with the draft settled
// and the calendar redrawn only if the drawn body changed.
void DraftPageChange(benchmark::State& state)
{
    Environment environment;
    CalendarModel model;
    prepare(model);
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        const QString title = u"Page 7, take %1"_s.arg(turn++ % 5);
        QElapsedTimer timer;
        timer.start();
        model.settingsDrafts().draftPage(
            u"s1"_s, u"p7"_s, [&title](QJsonObject& page) { page.insert(u"title"_s, title); });
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, samples);
}
BENCHMARK(DraftPageChange)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
