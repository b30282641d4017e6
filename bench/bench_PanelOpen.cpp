// The inspector panel: opening a card for a selection and building the
// canvas's context menu.
#include "app/panel/CanvasMenu.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelOverlay.h"
#include "grid/GridItem.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/polls/PollsSection.h"
#include "records/CalendarInfo.h"
#include "ui/style/FrameClock.h"

#include "BenchStats.h"
#include "FrameBench.h"
#include "PanelBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using panelbench::eventAt;
using panelbench::writable;

// A Monday at local midnight. The date is fixed, but the instant depends on the time zone of the
// machine.
QDateTime weekStart()
{
    return QDateTime(QDate(2026, 12, 14), QTime(0, 0), QTimeZone::systemTimeZone());
}

// The rectangle is where the selection sits on screen; the menu benchmark, which opens nothing
// beside it, passes an empty one.
Selection selectionOf(const CalendarEvent& event, const QRectF& rect)
{
    return Selection { event.key(), Selection::Event { event }, rect };
}

// A selection in a week of 170 events, its detail cached, until the window's
// next frame is painted (what the new panel and its move marked dirty).
void InspectorOpen(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    QWidget window;
    window.resize(1400, 900);
    window.show();
    CalendarModel model;
    model.calendars().setCalendarInfos({ writable() });
    model.setCalendarFrame(QRectF(300, 46, 1100, 854));
    QList<CalendarEvent> events;
    for (int i = 0; i < 170; ++i)
        events.append(eventAt(weekStart(), i));
    model.setEvents(events);
    // The cache is keyed by the event's ref. Both ref() and eventId are dereferenced here, so
    // eventAt has to give each event an id.
    for (const CalendarEvent& event : events) {
        EventDetail detail;
        detail.calendarId = event.calendarId;
        detail.eventId = *event.eventId;
        detail.title = event.title;
        detail.location = u"Room 4"_s;
        model.eventDetails().detailCache().insert(*event.ref(), detail);
    }
    // The shared inspector receives pointers to two locals, so detach() after the loop has to run
    // before the window and the model are destroyed.
    Inspector::shared().attach(&window, &model);
    // Taken once, after the loop, so it sums the area over all rounds; dividing by the number of
    // samples gives the mean per frame.
    framebench::PaintedArea painted(nullptr);
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The index is raised here, before the rectangle uses it, so x runs 600, 700, 800, 900,
        // 500. As 170 is a multiple of 5, an event comes back at the same place on each pass.
        const CalendarEvent& event = events[i++ % events.size()];
        model.editState().setSelection(
            selectionOf(event, QRectF(window.mapToGlobal(QPoint(500 + (i % 5) * 100, 200)), QSizeF(100, 40))));
        // Inside the timed stretch on purpose: work the selection has queued belongs to the
        // opening. The panel has to exist after this, since its window is painted next.
        QCoreApplication::processEvents();
        framebench::paintFrame(*Inspector::shared().panel()->window());
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Inspector::shared().detach();
    benchstats::report(state, micros);
    // The pixels a frame painted (each widget's share), to tell a frame that paints the panel from one that paints
    // nothing.
    state.counters["painted_px"] = micros.empty() ? 0 : double(painted.take()) / double(micros.size());
}
BENCHMARK(InspectorOpen)->Unit(benchmark::kMicrosecond);

// An event's menu with a thousand selected; a poll time's in a poll of 500 times.
void CanvasMenuBuild(benchmark::State& state)
{
    CalendarModel model;
    model.calendars().setCalendarInfos({ writable() });
    QList<CalendarEvent> events;
    QList<Selection> picked;
    // Event 0 becomes the selection and the other 999 are picked, which makes the thousand.
    for (int i = 0; i < 1000; ++i) {
        events.append(eventAt(weekStart(), i));
        if (i > 0)
            picked.append(selectionOf(events.last(), QRectF()));
    }
    model.setEvents(events);
    model.pickedRanges().setPicked(picked);
    model.editState().setSelection(selectionOf(events.first(), QRectF()));
    // The item under the pointer is event 10, one of the picked ones, so the menu is asked for
    // inside the multiple selection.
    GridItem item;
    item.key = events[10].key();
    item.source.value = GridItem::Source::Event { events[10] };
    const CanvasHit eventHit { CanvasHit::Item { item, std::nullopt } };

    // A second model keeps the poll's edit state apart from the thousand selected events.
    CalendarModel polling;
    Poll poll;
    poll.id = u"q1"_s;
    poll.status = u"open"_s;
    poll.bookingType.id = u"s1"_s;
    for (int i = 0; i < 500; ++i) {
        Poll::Option option;
        option.optionId = u"o%1"_s.arg(i);
        // Ten one-hour options a day over 50 days. Option 250 falls on day 30 + 25 = 55 after the
        // week's start, 8 hours past midnight.
        option.start = weekStart().addDays(30 + i / 10).addSecs(3600 * (8 + i % 10));
        option.end = option.start.addSecs(3600);
        poll.options.append(option);
    }
    polling.polls().setPolls({ poll });
    // The edit state has to name the same structure and poll ids as the poll above, s1 and q1.
    polling.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, u"q1"_s });
    GridItem mark;
    mark.key = u"opt:o250"_s;
    mark.source.value = GridItem::Source::Mark { u"o250"_s };
    const CanvasHit markHit { CanvasHit::Item { mark, std::nullopt } };

    std::vector<double> micros;
    // Rounds alternate, starting with the event's menu. The samples of both kinds go into one
    // list, so the reported figures mix the two menus.
    bool flip = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto menu = flip ? CanvasMenu::menu(polling, markHit) : CanvasMenu::menu(model, eventHit);
        benchmark::DoNotOptimize(menu.get());
        // The sample is taken while the menu is still held, so letting go of it isn't part of the
        // time.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        flip = !flip;
    }
    benchstats::report(state, micros);
}
BENCHMARK(CanvasMenuBuild)->Unit(benchmark::kMicrosecond);

} // namespace

// The platform has to be chosen before QApplication is constructed, as the plugin is loaded then.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
