// The event card: building, laying out and painting a card, and the frame of
// one letter typed into a draft's title.
#include "app/panel/CardView.h"
#include "app/panel/EventCard.h"
#include "grid/ModelGridInput.h"
#include "grid/SnapshotBuilder.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "records/CalendarInfo.h"
#include "records/EventDetail.h"
#include "ui/style/FrameClock.h"

#include "BenchStats.h"
#include "PanelBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using panelbench::eventAt;
using panelbench::writable;

double micros(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

/// Midnight of the first day of the model's week.
QDateTime weekStart(const CalendarModel& model)
{
    return model.days().isEmpty() ? QDateTime(QDate::currentDate(), QTime(0, 0)) : model.days().first();
}

/// A week of 170 events in three writable calendars.
void fill(CalendarModel& model)
{
    model.calendars().setCalendarInfos({ writable(u"mine"_s, u"Mine"_s, true), writable(u"team"_s, u"Team"_s, false),
        writable(u"home"_s, u"Home"_s, false) });
    model.navigation().goToToday();
    const QDateTime week = weekStart(model);
    QList<CalendarEvent> events;
    for (int i = 0; i < 170; ++i)
        events.append(eventAt(week, i));
    model.setEvents(events);
}

/// The detail of `event` as the server gives it: a description, a place and 20 guests.
EventDetail detailOf(const CalendarEvent& event)
{
    EventDetail detail;
    detail.calendarId = event.calendarId;
    detail.eventId = *event.eventId;
    detail.title = event.title;
    detail.description = u"Agenda: the quarter's numbers, the hiring plan and the move to the new office. "
                         u"Bring the figures from last week."_s;
    detail.location = u"Room 4, second floor"_s;
    detail.visibility = u"default"_s;
    detail.start = event.start;
    detail.end = event.end;
    detail.timeZone = u"Europe/Berlin"_s;
    detail.recurrence = QStringList { u"RRULE:FREQ=WEEKLY;BYDAY=MO,WE"_s, u"EXDATE:20261221T090000Z"_s };
    for (int g = 0; g < 20; ++g) {
        EventDetail::Attendee guest;
        guest.email = u"guest%1@example.com"_s.arg(g);
        guest.name = u"Guest %1"_s.arg(g);
        guest.response = g % 3 == 0 ? u"accepted"_s : u"needsAction"_s;
        detail.attendees.append(guest);
    }
    detail.canEdit = true;
    return detail;
}

// A card built, laid out and painted into an image, as when the panel opens:
// an event's with its detail in hand, and a draft's, alternated.
void InspectorCardBuild(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    CalendarModel eventModel;
    fill(eventModel);
    const CalendarEvent event = eventModel.events().at(40);
    const EventDetail detail = detailOf(event);
    const Selection eventSelection { CalendarModel::eventKey(event), Selection::Event { event },
        QRectF(500, 200, 100, 40) };
    eventModel.editState().setSelection(eventSelection);

    CalendarModel draftModel;
    fill(draftModel);
    const QDateTime draftStart = weekStart(draftModel).addDays(2).addSecs(3600 * 15);
    const Selection draft = Selection::draft(draftStart, draftStart.addSecs(3600), QRectF(500, 300, 100, 40));
    draftModel.editState().setSelection(draft);

    QImage image(InspectorCard::width, 700, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> all;
    std::vector<double> events;
    std::vector<double> drafts;
    bool drafting = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto card = drafting ? std::make_unique<InspectorCard>(new InspectorView(draftModel, draft))
                             : std::make_unique<InspectorCard>(new InspectorView(eventModel, eventSelection, detail));
        // The card's first turn: its queued change report and the draft's preview.
        QCoreApplication::processEvents();
        card->layout()->activate();
        card->adjustSize();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        card->render(&painter);
        painter.end();
        const double took = micros(start);
        all.push_back(took);
        (drafting ? drafts : events).push_back(took);
        card.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drafting = !drafting;
    }
    benchstats::report(state, all);
    state.counters["p99_event_us"] = benchstats::percentile(events, 0.99);
    state.counters["p99_draft_us"] = benchstats::percentile(drafts, 0.99);
}
BENCHMARK(InspectorCardBuild)->Unit(benchmark::kMicrosecond);

// One letter typed into a draft's title over a week of 170 events: the
// reading of the title, the card's change report with the draft's new
// preview, the card following it, and the grid's picture built anew.
void DraftKeystrokeFrame(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    CalendarModel model;
    fill(model);
    const QDateTime draftStart = weekStart(model).addDays(3).addSecs(3600 * 10);
    const Selection draft = Selection::draft(draftStart, draftStart.addSecs(3600), QRectF(500, 300, 100, 40));
    model.editState().setSelection(draft);
    InspectorCard card(new InspectorView(model, draft));
    QCoreApplication::processEvents();
    Calendar calendar = Calendar::current();
    const GridBuildSettings settings { calendar, EventTextSize::Standard, false };
    // Titles whose words move the draft's times and set its repeat rule as they are typed.
    const QStringList titles { u"Lunch with Anna 12:30 for 1 hour"_s, u"Design review 14:00-15:30 every week"_s,
        u"Call Bob 9am for 45 minutes"_s, u"Offsite planning all day"_s };

    std::vector<double> samples;
    int title = 0;
    qsizetype typed = 0;
    for (auto _ : state) {
        const QString& text = titles[title];
        ++typed;
        const auto start = std::chrono::steady_clock::now();
        card.view().setTitle(text.left(typed));
        QCoreApplication::processEvents();
        const ModelGridInput input(model);
        GridSnapshot shot = SnapshotBuilder::snapshot(input, false, settings);
        benchmark::DoNotOptimize(shot);
        samples.push_back(micros(start));
        if (typed == text.size()) {
            // The next title starts from an empty field, outside the measure.
            typed = 0;
            title = (title + 1) % int(titles.size());
            card.view().setTitle(QString());
            QCoreApplication::processEvents();
        }
    }
    benchstats::report(state, samples);
}
BENCHMARK(DraftKeystrokeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
