// The event card's detail rows: building, laying out and painting the
// detail section of a busy event, and one colour click on it.
#include "app/panel/CardView.h"
#include "app/panel/ColourRow.h"
#include "app/panel/DetailSection.h"
#include "app/panel/EventCard.h"
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"
#include "records/CalendarInfo.h"
#include "ui/style/FrameClock.h"

#include "BenchStats.h"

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

CalendarInfo writable()
{
    CalendarInfo info;
    info.id = u"mine"_s;
    info.summary = u"Mine"_s;
    info.accessRole = u"owner"_s;
    info.primary = true;
    info.backgroundColor = u"#3f51b5"_s;
    return info;
}

CalendarEvent busyEvent()
{
    CalendarEvent event;
    event.calendarId = u"mine"_s;
    event.eventId = u"busy"_s;
    event.title = u"All hands"_s;
    event.start = QDateTime(QDate(2026, 12, 16), QTime(9, 0), QTimeZone::systemTimeZone());
    event.end = event.start.addSecs(3600);
    return event;
}

/// 200 guests with names, answers and an optional one here and there; a
/// label colour (13 swatches); 10 reminders of the event's own; a Meet link.
EventDetail busyDetail(const CalendarEvent& event)
{
    EventDetail detail;
    detail.calendarId = event.calendarId;
    detail.eventId = *event.eventId;
    detail.title = event.title;
    detail.location = u"Room 4"_s;
    detail.description = u"Quarterly update"_s;
    detail.visibility = u"default"_s;
    detail.start = event.start;
    detail.end = event.end;
    detail.canEdit = true;
    detail.labelColor = u"#abcdef"_s;
    detail.meet = u"https://meet.example/abc-defg-hij"_s;
    static const QString answers[] = { u"accepted"_s, u"declined"_s, u"tentative"_s, u"needsAction"_s };
    for (int i = 0; i < 200; ++i) {
        EventDetail::Attendee guest;
        guest.email = u"guest%1@example.com"_s.arg(i);
        if (i % 3 != 0)
            guest.name = u"Guest Number %1"_s.arg(i);
        guest.response = answers[i % 4];
        guest.optional = i % 7 == 0 ? std::optional(true) : std::nullopt;
        guest.isSelf = i == 1 ? std::optional(true) : std::nullopt;
        detail.attendees.append(guest);
    }
    detail.reminders.useDefault = false;
    for (int i = 0; i < 10; ++i)
        detail.reminders.overrides.append({ i % 2 ? u"email"_s : u"popup"_s, qint64(10 * (i + 1)) });
    return detail;
}

/// The height of the window the panel shows in: what lies below is not painted in a frame.
constexpr int windowHeight = 900;

// Building the detail section of the busy event, its detail in hand, until
// it is laid out at the card's width and painted as far as a window shows it.
void InspectorDetailRows(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    CalendarModel model;
    model.calendars().setCalendarInfos({ writable() });
    const CalendarEvent event = busyEvent();
    model.setEvents({ event });
    const Selection selection { event.key(), Selection::Event { event }, QRectF(500, 200, 100, 40) };
    model.editState().setSelection(selection);
    const EventDetail detail = busyDetail(event);
    InspectorView view(model, selection, detail);
    view.appear();
    QCoreApplication::processEvents();
    const int width = InspectorCard::width - 28;
    QImage image(width, windowHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DetailSection section;
        section.setRows(view.details(*view.detail()), view.shownEvent());
        section.resize(width, section.heightForWidth(width));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        section.render(&painter, QPoint(), QRegion(0, 0, width, windowHeight));
        painter.end();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    benchstats::report(state, micros);
}
BENCHMARK(InspectorDetailRows)->Unit(benchmark::kMicrosecond);

// One click on a colour swatch of the busy card: the save, the card's own
// copy of the detail, and the rows whose inputs changed built again.
void InspectorDetailSwatchClick(benchmark::State& state)
{
    FrameClock::shared().setManual(true);
    CalendarModel model;
    model.calendars().setCalendarInfos({ writable() });
    const CalendarEvent event = busyEvent();
    model.setEvents({ event });
    const Selection selection { event.key(), Selection::Event { event }, QRectF(500, 200, 100, 40) };
    model.editState().setSelection(selection);
    InspectorCard card(new InspectorView(model, selection, busyDetail(event)));
    QCoreApplication::processEvents();
    QImage image(InspectorCard::width, windowHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        ColourRow* row = card.findChild<ColourRow*>();
        if (!row) {
            state.SkipWithError("no colour row");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        // Palette swatches 1 to 11 in turn, so every click changes the colour.
        row->swatches()[1 + i++ % 11].action();
        QCoreApplication::processEvents();
        // A frame repaints what changed: the new colour row.
        card.resize(InspectorCard::width, card.heightForWidth(InspectorCard::width));
        if (ColourRow* built = card.findChild<ColourRow*>()) {
            QWidget* details = card.section(u"details"_s);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            details->render(&painter, QPoint(), QRegion(QRect(built->mapTo(details, QPoint()), built->size())));
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    benchstats::report(state, micros);
}
BENCHMARK(InspectorDetailSwatchClick)->Unit(benchmark::kMicrosecond);

} // namespace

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
