// Poll drafts: applying a booking page's slot answer to the draft: six weeks
// of quarter hours, two windows and 20 times added by hand, sorted by start.

#include "BenchStats.h"

#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "shared/AppProfile.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct PollEnvironment {
    QTemporaryDir home;
    PollEnvironment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
    }
};

void PollDraftSlots(benchmark::State& state)
{
    PollEnvironment environment;
    CalendarModel model;
    // Well ahead of now, so no time counts as begun.
    const QDateTime first(QDate::currentDate().addDays(7), QTime(0, 0), QTimeZone::utc());
    QList<Span> slots;
    for (int i = 0; i < 42 * 96; ++i) // 4,032 quarter hours
        slots.append(Span { first.addSecs(i * 900), first.addSecs(i * 900 + 900) });

    AdminPage page;
    page.id = u"p1"_s;
    page.slug = u"intro"_s;
    page.title = u"Intro call"_s;
    page.defaultLength = Length::ofMinutes(15);
    model.polls().populatePollDraft(page, u"s1"_s);
    Poll draft = *model.polls().pollDraft();
    for (int i = 0; i < 20; ++i) {
        Poll::Option own;
        own.optionId = u"m%1"_s.arg(i);
        own.start = first.addSecs(i * 7 * 3600 + 600);
        own.end = own.start.addSecs(1800);
        draft.options.append(own);
    }
    model.polls().setPollDraft(draft);
    model.polls().setPollDraftWindows(
        { Span { first.addDays(1), first.addDays(8) }, Span { first.addDays(20), first.addDays(30) } });
    model.polls().storePollDraftWithin(Span { first.addDays(1), first.addDays(30) });

    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Reversed each round, so the sort has work to do and the draft changes.
        std::reverse(slots.begin(), slots.end());
        timer.start();
        model.polls().applyDraftSlots(slots);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(model.polls().pollDraft());
    }
    benchstats::report(state, micros);
}

} // namespace

BENCHMARK(PollDraftSlots)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_MAIN();
