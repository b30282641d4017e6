/*
 * Times how the links sheet takes in a changed poll, in three laps: the rebuild, the layout and
 * the painting of a frame. The generated structures, polls and private links refer to each other
 * by id, and the model holds them all before the sheet is made. Each iteration edits one poll in a
 * local list, hands the whole list to the model untimed, then runs the laps on one timer. The
 * sheet is shown once and reused, so the samples cover updates, not the first build.
 */
#include "BenchStats.h"
#include "FrameBench.h"

#include "app/sheets/LinksSheet.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/style/Animator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 660;
constexpr int kHeight = 720;

/// 100 structures of three pages each, both modes, some paused or off.
QList<Structure> structures()
{
    QList<Structure> list;
    for (int s = 0; s < 100; ++s) {
        Structure structure;
        structure.id = u"s%1"_s.arg(s);
        structure.status = s % 9 == 0 ? u"paused"_s : u"live"_s;
        structure.name = u"Availability %1"_s.arg(s);
        structure.eventName = u"Open %1"_s.arg(s);
        structure.color = s % 2 ? u"#8b5cf6"_s : u"#0ea5e9"_s;
        structure.mode = s % 3 == 0 ? u"manual"_s : u"auto"_s;
        for (int p = 0; p < 3; ++p) {
            AdminPage page;
            page.id = u"p%1-%2"_s.arg(s).arg(p);
            page.slug = u"page-%1-%2"_s.arg(s).arg(p);
            page.title = u"Booking page %1.%2"_s.arg(s).arg(p);
            page.lengths = { Length::ofMinutes(30), Length::ofMinutes(60) };
            page.url = u"https://example.org/book/"_s + page.slug;
            // Every seventh page along each structure's diagonal: page 0 of s0, page 1 of s6, page
            // 2 of s5.
            if ((s + p) % 7 == 0)
                page.off = true;
            structure.pages.append(page);
        }
        list.append(structure);
    }
    return list;
}

QList<Poll> polls(const QDateTime& now)
{
    QList<Poll> list;
    for (int i = 0; i < 300; ++i) {
        Poll poll;
        poll.id = u"poll%1"_s.arg(i);
        poll.title = u"Poll %1"_s.arg(i);
        poll.status = i % 4 == 0 ? u"closed"_s : u"open"_s;
        // Spreads three polls over each structure: polls 7, 107 and 207 all belong to s7.
        poll.bookingType.id = u"s%1"_s.arg(i % 100);
        poll.length = Length::ofMinutes(45);
        poll.shareUrl = u"https://example.org/poll/"_s + poll.id;
        // Deadlines run from now to 19 days ahead. The polls due exactly now are multiples of 20,
        // hence also multiples of 4, so they are all closed.
        poll.deadline = now.addDays(i % 20);
        for (int o = 0; o < 4; ++o) {
            Poll::Option option;
            option.optionId = u"o%1"_s.arg(o);
            option.start = now.addDays(o + 1);
            option.end = option.start.addSecs(2700);
            poll.options.append(option);
        }
        list.append(poll);
    }
    return list;
}

QList<PrivateLink> privateLinks(const QDateTime& now)
{
    QList<PrivateLink> list;
    for (int i = 0; i < 300; ++i) {
        PrivateLink link;
        link.token = u"tok%1"_s.arg(i);
        // The structure id, page id, title and slug repeat the strings built in structures() and
        // have to change together with them. Links 7, 107 and 207 all lead to the first page of
        // s7; second and third pages get none.
        link.structureId = u"s%1"_s.arg(i % 100);
        link.pageId = u"p%1-0"_s.arg(i % 100);
        link.pageTitle = u"Booking page %1.0"_s.arg(i % 100);
        link.pageSlug = u"page-%1-0"_s.arg(i % 100);
        link.length = Length::ofMinutes(30);
        link.from = now.addDays(i % 40 + 1);
        link.to = link.from.addSecs(3 * 3600);
        link.url = u"https://example.org/p/"_s + link.token;
        link.createdAt = now.addDays(-10);
        list.append(link);
    }
    return list;
}

// The links page after a model change: 300 pages, 300 polls and 300 private
// links worked out again (the cards kept by identity, one poll changed),
// laid out, and the window's next frame painted (what the change marked
// dirty on the first screen).
void LinksSheetBuild(benchmark::State& state)
{
    // Set before the sheet exists, so that no animation spreads a change over frames after the
    // timed one.
    Animator::setAnimationsEnabled(false);
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc());
    CalendarModel model;
    Overview overview;
    overview.timezone = u"UTC"_s;
    overview.sites = structures();
    model.setOverview(overview);
    QList<Poll> list = polls(now);
    model.polls().setPolls(list);
    model.structures().setPrivateLinks(privateLinks(now));
    QHash<QString, SlotCount> counts;
    for (const Structure& structure : overview.sites)
        for (const AdminPage& page : structure.pages)
            counts.insert(page.slug, SlotCount { 12, SlotCount::Lengths { 30, 120 } });
    model.structures().setSlotCounts(counts);

    LinksSheet sheet(model);
    sheet.resize(kWidth, kHeight);
    sheet.show();
    // Handles the events of the first showing here, before the painted area is tracked and the
    // first sample is taken.
    QCoreApplication::processEvents();
    framebench::PaintedArea painted(&sheet);
    std::vector<double> samples;
    std::vector<double> rebuilds;
    std::vector<double> layouts;
    int step = 0;
    for (auto _ : state) {
        // One poll's votes change, as a live notice brings them.
        Poll& changed = list[step++ % list.size()];
        changed.participants = QList<Poll::Participant>(step % 5);
        model.polls().setPolls(list);
        QElapsedTimer timer;
        timer.start();
        sheet.rebuild();
        rebuilds.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // Lays out at once instead of waiting for a posted layout request, so the cost falls in
        // this lap.
        sheet.widget()->layout()->activate();
        // The timer is not restarted between laps: 400 µs after the rebuild and 550 µs here make a
        // layout of 150 µs. The sample taken after the frame is the total of all three.
        layouts.push_back(double(timer.nsecsElapsed()) / 1000.0 - rebuilds.back());
        framebench::paintFrame(sheet);
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    benchstats::report(state, samples);
    state.counters["rebuild_p50_us"] = benchstats::percentile(rebuilds, 0.5);
    state.counters["layout_p50_us"] = benchstats::percentile(layouts, 0.5);
    // The pixels a frame painted (each widget's share): a changed card off the first screen paints none.
    state.counters["painted_px"] = samples.empty() ? 0 : double(painted.take()) / double(samples.size());
}
// 200 iterations stay below the 300 polls, so each pass changes a different one.
BENCHMARK(LinksSheetBuild)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed; it also
    // replaces a value set outside.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
