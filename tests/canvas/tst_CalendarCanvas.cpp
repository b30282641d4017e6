#include "CanvasMarkSupport.h"
#include "CanvasMotionSupport.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "base/Clock.h"
#include "base/Perf.h"
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/LayerRenderer.h"
#include "grid/FakeGridInput.h"
#include "grid/GridLayout.h"
#include "grid/GridLooks.h"
#include "grid/SnapshotBuilder.h"
#include "model/core/ViewOptions.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <QTimeZone>
#include <algorithm>

#include "TestArtefacts.h"
#include <chrono>
#include <cmath>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QTimeZone calendarCanvasBerlin("Europe/Berlin");
const QDateTime monday(QDate(2026, 12, 14), QTime(0, 0), calendarCanvasBerlin);

GridItem timedItem(const QString& key, int day, double from, double to)
{
    GridItem item;
    item.key = key;
    item.role = GridItem::Role::Event;
    item.day = day;
    item.from = from;
    item.to = to;
    item.title = key;
    item.fill = RGB { 0.2, 0.4, 0.8 };
    item.text = RGB::white();
    item.right = 1;
    item.rightPts = -11;
    item.ref = EventRef { u"cal"_s, key };
    return item;
}

GridSnapshot week(int events = 3)
{
    GridSnapshot s;
    s.first = monday;
    s.timeZone = calendarCanvasBerlin;
    s.dayCount = 7;
    s.loaded = { 0, 7 };
    for (int i = 0; i < events; ++i)
        s.events.append(timedItem(u"e%1"_s.arg(i), i % 7, 480 + 30 * (i % 20), 540 + 30 * (i % 20)));
    AllDayItem allDay;
    allDay.key = u"a0"_s;
    allDay.event.title = u"Holiday"_s;
    allDay.first = 1;
    allDay.last = 2;
    allDay.fill = RGB { 0.9, 0.5, 0.2 };
    s.allDay.append(allDay);
    s.allDayDayLanes = { { 1, 1 }, { 2, 1 } };
    return s;
}

/// The canvas's week as the grid's input sees it, nothing in it yet.
FakeGridInput weekInput()
{
    FakeGridInput in;
    in.anchor = monday.toUTC();
    for (int day = 0; day < 7; ++day)
        in.days.append(monday.addDays(day).toUTC());
    in.loadedDays = { 0, 7 };
    in.pastBefore = monday.toUTC();
    in.now = monday.toUTC();
    return in;
}

/// The picture the grid builds of `in` for the canvas's week.
GridSnapshot built(const FakeGridInput& in, bool dark)
{
    Calendar calendar;
    calendar.zone = calendarCanvasBerlin;
    calendar.firstWeekday = 2;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return SnapshotBuilder::snapshot(in.reader(), dark, GridBuildSettings { calendar, EventTextSize::Standard, false });
}

/// The texts of `canvas` that do not read where its pictures lay them down.
QStringList picturedFindings(QWidget& canvas)
{
    TextInk::setReadsPictures(true);
    QStringList found;
    for (const TextInk::Finding& finding : TextInk::check(&canvas, canvas.grab().toImage()))
        found.append(finding.describe());
    TextInk::setReadsPictures(false);
    return found;
}

bool uniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

class TestCalendarCanvas : public QObject {
    Q_OBJECT

    FrameClock& clock() { return FrameClock::shared(); }
    std::unique_ptr<ManualClock> wallClock;
    std::unique_ptr<CalendarCanvas> canvas;

    /// A shown canvas 756 × 661: 7 days of 100 points, a body 600 points high.
    CalendarCanvas& make(const GridSnapshot& first = week(), int scrollKey = 0)
    {
        canvas = std::make_unique<CalendarCanvas>();
        canvas->setAttribute(Qt::WA_DontShowOnScreen);
        canvas->resize(756, 661);
        canvas->show();
        clock().advance(0.2); // the resize that showing made is over
        canvas->apply(first, scrollKey);
        return *canvas;
    }

    /// The view point of minute `minute` of day `day`, `x` points into the column.
    QPointF pointAt(int day, double minute, double x = 30) const
    {
        return canvas->viewRect(QRectF(day * canvas->dayWidth() + x, canvas->y(minute), 0, 0)).topLeft();
    }

    /// A press at `from` and a move to `to` with the button down, as the pointer makes them.
    void dragTo(QPointF from, QPointF to, bool alt = false)
    {
        canvas->pointerPressed({ from, false, false, alt, 1 });
        canvas->pointerMoved({ to, false, false, alt, 0 });
    }

    /// The pointer moves to `point` with no button down, as the window system tells it.
    void hoverAt(QPointF point)
    {
        QMouseEvent event(
            QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }

    /// The moment of minute `minute` of the week's day `day`.
    static QDateTime weekMoment(int day, double minute) { return monday.addDays(day).addSecs(qint64(minute * 60)); }

private Q_SLOTS:
    void initTestCase()
    {
        painttest::turnOn();
        QVERIFY(calendarCanvasBerlin.isValid());
    }

    void init()
    {
        CalendarCanvas::backdropsAvailable() = true;
        clock().setManual(true);
        clock().reset();
        Motion::setReducedOverride(false);
        wallClock
            = std::make_unique<ManualClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 5), calendarCanvasBerlin).toUTC());
        Clock::install(wallClock.get());
        CalendarCanvas::keptMinute().reset();
        eventTextSize::setCurrent(EventTextSize::Standard);
    }

    void cleanup()
    {
        canvas.reset();
        Clock::install(nullptr);
        wallClock.reset();
        Motion::setReducedOverride(std::nullopt);
        eventTextSize::setCurrent(EventTextSize::Standard);
    }

    void construction()
    {
        CalendarCanvas fresh;
        QCOMPARE(fresh.viewport().scrollKey, -1);
        QCOMPARE(fresh.viewport().hourHeight, 48.0);
        QCOMPARE(fresh.reports().placedExtent, -1.0);
        QVERIFY(fresh.viewport().needsMorning);
        QVERIFY(fresh.timeMarks().nowAcrossShown);
        QCOMPARE(fresh.animations().snapDuration, 0.3);
        QCOMPARE(fresh.animations().daysDurationNow, 0.18);
        QVERIFY(!fresh.viewport().restoring);
        // The body groups paint in z order, whatever order they were added in.
        QStringList order;
        for (const auto& layer : fresh.layers().bodyContent->sublayersInPaintOrder())
            order << layer->name();
        QCOMPARE(order,
            QStringList({ u"dayLines"_s, u"lanes"_s, u"stripes"_s, u"blocks"_s, u"outlines"_s, u"labels"_s, u"events"_s,
                u"eventGrid"_s, u"containers"_s, u"containerLabels"_s, u"topStripes"_s, u"marks"_s, u"nowAcross"_s,
                u"now"_s, u"emblems"_s, u"ghost"_s }));
        // The all-day band lies over the body and the gutter.
        QCOMPARE(fresh.rootLayer()->sublayersInPaintOrder().back()->name(), u"allDayLine"_s);
    }

    // A week beside a sidebar, as the window shows it: its first frames, a
    // panel narrowing it frame by frame (painted straight into the window)
    // and widening it back, and a new week. Every frame the window shows is
    // the week painted from nothing (its hour labels, dates and bars, drawn
    // from kept pictures, in the gutter, the header and their days).
    void framesBesideASidebar()
    {
        QWidget window;
        window.resize(1100, 760);
        auto* sidebar = new QWidget(&window);
        sidebar->setGeometry(0, 0, 272, 760);
        sidebar->setAutoFillBackground(true);
        auto* canvasInWindow = new CalendarCanvas(&window);
        canvasInWindow->setGeometry(272, 46, 800, 700);
        canvasInWindow->apply(week(12), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto frame = [&] {
            QCoreApplication::processEvents();
            QCOMPARE(PaintCheck::checkWindow(&window), 0);
        };
        frame();
        clock().advance(1); // at rest: the gutter, dates and bars are drawn from their pictures
        canvasInWindow->update();
        frame();
        for (int width = 790; width >= 700; width -= 15) {
            canvasInWindow->resize(width, 700);
            clock().advance(1.0 / 60);
            frame();
        }
        canvasInWindow->resize(800, 700);
        clock().advance(1);
        frame();
        GridSnapshot next = week(12);
        next.first = monday.addDays(7);
        canvasInWindow->apply(next, 1);
        clock().advance(1);
        frame();
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // The days in view move (a week ahead or back, today from another week,
    // a day step in the day view) and slide into place: every settled frame,
    // the all-day lane's titles included, is the canvas laid out and painted
    // from nothing at those days.
    void framesAfterAMove_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("week ahead") << 7 << 0 << 7;
        QTest::newRow("week back") << 7 << 7 << 0;
        QTest::newRow("today from another week") << 7 << -14 << 0;
        QTest::newRow("day step") << 1 << 0 << 1;
        QTest::newRow("day step back") << 1 << 1 << 0;
    }

    void framesAfterAMove()
    {
        QFETCH(int, dayCount);
        QFETCH(int, from);
        QFETCH(int, to);
        PaintCheck::setLaysOut(true);
        const auto laysOutNoMore = qScopeGuard([] { PaintCheck::setLaysOut(false); });
        const auto at = [&](int first) {
            GridSnapshot s = week(2);
            s.first = monday.addDays(first);
            s.dayCount = dayCount;
            s.loaded = { 0, dayCount };
            s.allDay.clear();
            // A trip begun before the first day in view and a day inside it.
            AllDayItem trip;
            trip.key = u"trip"_s;
            trip.event.title = u"Lisbon trip"_s;
            trip.first = -2;
            trip.last = dayCount;
            trip.fill = RGB { 0.9, 0.5, 0.2 };
            AllDayItem closed;
            closed.key = u"closed"_s;
            closed.event.title = u"Office closed"_s;
            closed.first = 0;
            closed.last = 0;
            closed.lane = 1;
            closed.fill = RGB { 0.3, 0.6, 0.4 };
            s.allDay = { trip, closed };
            s.allDayDayLanes = { { 0, 2 } };
            return s;
        };
        QWidget window;
        window.resize(900, 760);
        auto* canvasInWindow = new CalendarCanvas(&window);
        canvasInWindow->setGeometry(0, 40, 856, 700);
        canvasInWindow->apply(at(from), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto frame = [&] {
            QCoreApplication::processEvents();
            QCOMPARE(PaintCheck::checkWindow(&window), 0);
        };
        clock().advance(1);
        frame();
        canvasInWindow->apply(at(to), 0);
        for (int i = 0; i < 30; ++i)
            clock().advance(1.0 / 60);
        clock().advance(1);
        QVERIFY(!canvasInWindow->animations().snapTarget);
        frame();
        // At rest, drawn from the kept pictures.
        canvasInWindow->update();
        clock().advance(1);
        frame();
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // The fresh paint the check compares a frame with places the current-time
    // line at the moment the canvas placed it, so a minute that turns between
    // the frame and its fresh paint is no difference; a line left behind for
    // longer than its tick allows is.
    void nowLineFramesAsTheMinuteTurns_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("differs");
        QTest::newRow("same minute") << 5 << false;
        QTest::newRow("next minute, within a tick") << 20 << false;
        QTest::newRow("left behind ten minutes") << 600 << true;
    }

    void nowLineFramesAsTheMinuteTurns()
    {
        QFETCH(int, seconds);
        QFETCH(bool, differs);
        wallClock->setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 50), calendarCanvasBerlin).toUTC());
        PaintCheck::setLaysOut(true);
        const auto laysOutNoMore = qScopeGuard([] {
            PaintCheck::setLaysOut(false);
            painttest::turnOn();
        });
        // What the check finds is counted here, not failed.
        painttest::keepFindings();
        QWidget window;
        window.resize(900, 760);
        auto* canvasInWindow = new CalendarCanvas(&window);
        canvasInWindow->setGeometry(0, 40, 856, 700);
        canvasInWindow->apply(week(2), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        clock().advance(1);
        QCoreApplication::processEvents();
        QCOMPARE(PaintCheck::checkWindow(&window), 0);
        QVERIFY(PaintCheck::take().isEmpty());
        // The wall clock moves on; the line's tick has not come yet.
        wallClock->advance(std::chrono::seconds(seconds));
        canvasInWindow->update();
        QCoreApplication::processEvents();
        const int found = PaintCheck::checkWindow(&window);
        const QList<PaintCheck::Finding> findings = PaintCheck::take();
        QCOMPARE(found > 0, differs);
        QCOMPARE(!findings.isEmpty(), differs);
    }

    // A change of the model comes in through the event loop (a reply, the
    // model's coalesced signal), and the picture it applies lays the
    // current-time line out afresh: a minute turned since the line's tick
    // moves it, its badge and dot. A check asked for then (as the end-to-end
    // suite asks, only when a scene settles) draws the frame first, and that
    // frame is the canvas painted from nothing, the whole of the moved line
    // included, not only the first area the move reported.
    void nowLineMovedByAPostedApplyIsFramedWhole_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("above");
        QTest::newRow("light, mid-body") << false << 300.0;
        QTest::newRow("dark, at the bottom edge") << true << 8.0;
    }

    void nowLineMovedByAPostedApplyIsFramedWhole()
    {
        QFETCH(bool, dark);
        QFETCH(double, above);
        PaintCheck::setEveryFrame(false);
        const auto everyFrameAgain = qScopeGuard([] { PaintCheck::setEveryFrame(true); });
        wallClock->setNow(QDateTime(QDate(2026, 12, 16), QTime(21, 42, 50), calendarCanvasBerlin).toUTC());
        QWidget window;
        window.resize(900, 760);
        auto* canvasInWindow = new CalendarCanvas(&window);
        canvasInWindow->setGeometry(0, 40, 856, 700);
        GridSnapshot s = week(2);
        s.dark = dark;
        canvasInWindow->apply(s, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The hours from 22:00 `above` points over the body's bottom edge.
        canvasmotion::scrollTo(*canvasInWindow, canvasInWindow->y(22 * 60) + above - canvasInWindow->bodyHeight());
        clock().advance(1);
        QCOMPARE(PaintCheck::checkWindows(), 0);
        // 21:43 has come; the line's tick has not.
        wallClock->advance(std::chrono::seconds(20));
        QMetaObject::invokeMethod(
            canvasInWindow, [canvasInWindow, s] { canvasInWindow->apply(s, 0); }, Qt::QueuedConnection);
        QCOMPARE(PaintCheck::checkWindows(), 0);
        QCOMPARE(canvasInWindow->timeMarks().nowAt->second, 21 * 60 + 43.0);
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    void keptMinuteRestores()
    {
        CalendarCanvas::keptMinute() = 600;
        // As the host makes it: a canvas without a size gets its first picture, then its size.
        canvas = std::make_unique<CalendarCanvas>();
        CalendarCanvas& c = *canvas;
        c.setAttribute(Qt::WA_DontShowOnScreen);
        c.resize(0, 0);
        c.apply(week(), 0);
        QVERIFY(c.viewport().restoring);
        c.resize(756, 661);
        c.show();
        QVERIFY(!c.viewport().restoring);
        QCOMPARE(c.viewport().scrollY, 480.0);
        c.hide();
        QCOMPARE(*CalendarCanvas::keptMinute(), 600.0);
    }

    void measures_data()
    {
        QTest::addColumn<EventTextSize>("size");
        QTest::addColumn<double>("lane");
        QTest::addColumn<double>("header");
        QTest::newRow("standard") << EventTextSize::Standard << 17.0 << 61.0;
        QTest::newRow("large") << EventTextSize::Large << 19.0 << 63.0;
        QTest::newRow("larger") << EventTextSize::Larger << 21.0 << 65.0;
    }
    void measures()
    {
        QFETCH(EventTextSize, size);
        QFETCH(double, lane);
        QFETCH(double, header);
        eventTextSize::setCurrent(size);
        CalendarCanvas c;
        QCOMPARE(CalendarCanvas::laneHeight(), lane);
        QCOMPARE(c.headerHeight(), header);
    }

    void geometry()
    {
        CalendarCanvas& c = make();
        QCOMPARE(c.dayWidth(), 100.0);
        QCOMPARE(c.x(2, 0.5, 3), 253.0);
        QCOMPARE(c.bodyHeight(), 600.0);
        // Halfway from seven columns to five, the days are as wide as the columns then shown.
        GridSnapshot five = week();
        five.dayCount = 5;
        c.apply(five, 0);
        clock().advance(CalendarCanvas::daysDuration / 2);
        QVERIFY(c.animations().daysShown);
        const double shown = *c.animations().daysShown;
        QVERIFY(shown > 5 && shown < 7);
        QCOMPARE(c.dayWidth(), 700 / shown);
        clock().advance(1);
        QVERIFY(!c.animations().daysShown);
        QCOMPARE(c.dayWidth(), 140.0);
        c.resize(40, 661);
        QCOMPARE(c.bodyWidth(), 0.0);
        QCOMPARE(c.dayWidth(), 0.0);
    }

    void allDayExtent()
    {
        GridSnapshot s = week();
        s.allDayDayLanes = { { 3, 3 }, { 9, 5 } };
        s.events[0].editable = true;
        CalendarCanvas& c = make(s);
        QCOMPARE(c.allDayExtent(), 8 + 3 * 19.0);
        // A timed item pulled into day 3 adds a lane while the drag lasts.
        dragTo(pointAt(0, 510), QPointF(CalendarCanvas::gutter + 350, CalendarCanvas::dateRow + 10));
        QCOMPARE(c.gesture().drag->toAllDay, std::optional<int>(3));
        QCOMPARE(c.allDayExtent(), 8 + 4 * 19.0);
        c.cancelDrag();
        QCOMPARE(c.allDayExtent(), 8 + 3 * 19.0);
        // A day partly scrolled into view counts: a swipe 2.3 days on shows days 2 to 9.
        canvasmotion::swipeBy(c, 2.3);
        QCOMPARE(c.viewport().offset, 2.3);
        QCOMPARE(c.allDayExtent(), 8 + 5 * 19.0);
        // Inside the grown overlay nothing empty is hit.
        QVERIFY(c.emptyHit(QPointF(300, c.headerHeight() + 10)).isNone());
    }

    void frameMinimums()
    {
        CalendarCanvas& c = make();
        GridItem mark = timedItem(u"m"_s, 1, 600, 601);
        mark.role = GridItem::Role::Mark;
        QCOMPARE(c.frameOf(mark).height(), 6.0);
        GridItem tiny = timedItem(u"t"_s, 1, 600, 601);
        QCOMPARE(c.frameOf(tiny).height(), 14.0);
        tiny.left = 0.5;
        tiny.right = 0.5;
        tiny.rightPts = 0;
        QCOMPARE(c.frameOf(tiny).width(), 4.0);
    }

    void scrollKeyAndZoom()
    {
        GridSnapshot s = week();
        s.hourHeight = 60;
        CalendarCanvas& c = make(s, 0);
        // The first apply (key 0 against -1) adopts the snapshot's zoom.
        QCOMPARE(c.viewport().scrollKey, 0);
        QCOMPARE(c.viewport().hourHeight, 60.0);
        // The user zoomed; the same key keeps that zoom.
        c.zoomTo(100);
        c.relayout();
        c.apply(s, 0);
        QCOMPARE(c.viewport().hourHeight, 100.0);
        // Going to today (a new key) adopts it again and chooses the scroll afresh.
        canvasmotion::scrollTo(c, 0);
        QCOMPARE(c.viewport().scrollY, 0.0);
        c.apply(s, 1);
        QCOMPARE(c.viewport().hourHeight, 60.0);
        QVERIFY(!c.viewport().needsMorning);
        QCOMPARE(c.viewport().scrollY, 545 / 60.0 * 60 - 200); // 09:05 a third of the way down
    }

    void pinchKeepsZoom()
    {
        CalendarCanvas& c = make();
        // Fingers on the pad, not yet lifted.
        c.pinched(0, QPointF(300, 300), false);
        QVERIFY(c.scrolling().pinching);
        GridSnapshot s = week();
        s.hourHeight = 90;
        c.apply(s, 0);
        QCOMPARE(c.viewport().hourHeight, 48.0);
    }

    void firstPictureDoesNotSlide()
    {
        CalendarCanvas& c = make();
        QCOMPARE(c.viewport().offset, 0.0);
        QVERIFY(!c.animations().snapTarget);
    }

    void dayShift_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("slides");
        QTest::newRow("a week slides") << 7 << true;
        QTest::newRow("a week back slides") << -7 << true;
        QTest::newRow("40 days jump") << 40 << false;
    }
    void dayShift()
    {
        QFETCH(int, days);
        QFETCH(bool, slides);
        CalendarCanvas& c = make();
        GridSnapshot moved = week();
        moved.first = monday.addDays(days);
        c.apply(moved, 0);
        if (!slides) {
            QCOMPARE(c.viewport().offset, 0.0);
            return;
        }
        QCOMPARE(c.viewport().offset, double(-days));
        QVERIFY(c.animations().snapTarget);
        const double duration = Motion::t(0.32);
        QCOMPARE(c.animations().snapDuration, duration);
        clock().advance(duration / 2);
        QVERIFY(std::abs(c.viewport().offset) > 0 && std::abs(c.viewport().offset) < std::abs(days));
        clock().advance(duration);
        QCOMPARE(c.viewport().offset, 0.0);
        QVERIFY(!c.animations().snapTarget);
    }

    void settledAheadConsumedOrReset()
    {
        // Weeks loaded on both sides: a fling lands where it is thrown.
        GridSnapshot s = week();
        s.loaded = { -28, 35 };
        CalendarCanvas& c = make(s);
        QList<int> settled;
        c.actions.settle = [&](int d) { settled << d; };
        // A swipe 3.5 days on settles its 3 whole days itself; the fingers
        // lift and the fling to day 4 is under way.
        canvasmotion::swipeBy(c, 3.5);
        QCOMPARE(settled, QList<int> { 3 });
        QCOMPARE(c.animations().settledAhead, 3);
        canvasmotion::liftFingers(c);
        QCOMPARE(*c.animations().snapTarget, 4.0);
        QCOMPARE(c.animations().snapFrom, 3.5);
        // A picture one day on uses one of them up and carries the fling with it.
        GridSnapshot moved = s;
        moved.first = monday.addDays(1);
        c.apply(moved, 0);
        QCOMPARE(c.animations().settledAhead, 2);
        QCOMPARE(*c.animations().snapTarget, 3.0);
        QCOMPARE(c.animations().snapFrom, 2.5);
        QCOMPARE(c.viewport().offset, 2.5);
        // A move the other way is not the canvas's own: reset, and slide back.
        GridSnapshot back = s;
        back.first = monday;
        c.apply(back, 0);
        QCOMPARE(c.animations().settledAhead, 0);
        QCOMPARE(*c.animations().snapTarget, 0.0);
        clock().advance(1);
        QCOMPARE(c.viewport().offset, 0.0);
        QVERIFY(!settled.contains(0));
    }

    void dragShiftsWithTheDays()
    {
        // Every day a drag carries moves with the days.
        Drag drag;
        drag.day = 4;
        drag.target.value = CanvasHit::Empty { 4, 600 };
        drag.range = GridRange { 4, 600, 5, 630, false };
        drag.commandRange = Drag::DayMinute { 4, 600, false };
        drag.live = Drag::Place { 4, 600, 660 };
        drag.timed = Drag::Place { 5, 600, 660 };
        drag.toAllDay = 4;
        drag.span = Drag::Span { 4, 5 };
        drag.groupLive.insert(u"x"_s, Drag::Place { 5, 0, 30 });
        drag.shiftDays(-3);
        QCOMPARE(drag.day, 1);
        QCOMPARE(drag.target.empty()->day, 1);
        QCOMPARE(drag.range->fromDay, 1);
        QCOMPARE(drag.range->toDay, 2);
        QCOMPARE(drag.commandRange->day, 1);
        QCOMPARE(drag.live->day, 1);
        QCOMPARE(drag.timed->day, 2);
        QCOMPARE(drag.toAllDay, std::optional<int>(1));
        QCOMPARE(drag.span->first, 1);
        QCOMPARE(drag.span->last, 2);
        QCOMPARE(drag.groupLive.value(u"x"_s).day, 2);
        // A new first day shifts the drag under way and its press.
        CalendarCanvas& c = make();
        canvas->pointerPressed({ pointAt(4, 600), false, false, false, 1 });
        QCOMPARE(c.gesture().drag->kind, Drag::Kind::Draw);
        QCOMPARE(c.gesture().drag->day, 4);
        const double pressX = c.press().pressBody.x();
        GridSnapshot moved = week();
        moved.first = monday.addDays(3);
        c.apply(moved, 0);
        QCOMPARE(c.gesture().drag->day, 1);
        QCOMPARE(c.gesture().drag->target.empty()->day, 1);
        QCOMPARE(c.press().pressBody.x(), pressX - 300);
    }

    void bookingRestoresTheView()
    {
        CalendarCanvas& c = make();
        const double hour = c.viewport().hourHeight;
        const double scroll = c.viewport().scrollY;
        GridSnapshot booking = week();
        booking.booking = true;
        c.apply(booking, 0);
        QCOMPARE(c.transitions().beforeBooking, std::pair(hour, scroll));
        QVERIFY(c.layers().ground->fillColor().isValid());
        c.zoomTo(30);
        c.relayout();
        canvasmotion::scrollTo(c, 10);
        QCOMPARE(c.viewport().hourHeight, 30.0);
        QCOMPARE(c.viewport().scrollY, 10.0);
        double reported = 0;
        c.actions.zoom = [&](double h) { reported = h; };
        c.apply(week(), 0);
        QVERIFY(!c.transitions().beforeBooking);
        clock().advance(0.5);
        QCOMPARE(c.viewport().hourHeight, hour);
        QCOMPARE(c.viewport().scrollY, scroll);
        QCOMPARE(reported, hour);
        QVERIFY(!c.layers().ground->fillColor().isValid());
    }

    // The gutter names the hours as the locale writes an hour alone: with its
    // day-period marker where the locale has one, else "13:00"; in the C
    // locale (a minimal system's) on the 24 hours of its other times.
    void hourLabelsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("thirteen");

        QTest::newRow("en_US") << u"en_US"_s << u"1 AM"_s << u"1 PM"_s;
        QTest::newRow("en_GB") << u"en_GB"_s << u"01:00"_s << u"13:00"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"01:00"_s << u"13:00"_s;
        QTest::newRow("C") << u"C"_s << u"01:00"_s << u"13:00"_s;
        QTest::newRow("POSIX") << u"POSIX"_s << u"01:00"_s << u"13:00"_s;
    }

    void hourLabelsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, one);
        QFETCH(QString, thirteen);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        CalendarCanvas& c = make();
        QLocale::setDefault(before);
        const auto& labels = c.pools().hourLabels;
        QCOMPARE(labels.size(), std::size_t(23));
        const auto shown = [&](int hour) {
            return QString(std::get<QString>(labels[std::size_t(hour - 1)]->string()))
                .replace(QChar(0x202F), u' ')
                .replace(QChar(0x00A0), u' ');
        };
        QCOMPARE(shown(1), one);
        QCOMPARE(shown(13), thirteen);
    }

    // The ground behind a booking turns with the scheme: light behind a light
    // booking, whatever the scheme was when the booking began.
    void bookingGroundFollowsScheme()
    {
        CalendarCanvas& c = make();
        GridSnapshot booking = week();
        booking.booking = true;
        booking.dark = true;
        c.apply(booking, 0);
        const QColor dark = c.layers().ground->fillColor();
        QVERIFY(dark.isValid());
        booking.dark = false;
        c.apply(booking, 0);
        QCOMPARE(c.layers().ground->fillColor(), QColor(u"#f6f6f6"_s));
        booking.dark = true;
        c.apply(booking, 0);
        QCOMPARE(c.layers().ground->fillColor(), dark);
        // Out of booking mode a turn of the scheme leaves no ground.
        GridSnapshot plain = week();
        plain.dark = true;
        c.apply(plain, 0);
        plain.dark = false;
        c.apply(plain, 0);
        QVERIFY(!c.layers().ground->fillColor().isValid());
    }

    void slotPick_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("kept");
        QTest::newRow("0.4 min off confirms") << 600.4 << false;
        QTest::newRow("0.5 min off does not") << 600.5 << true;
    }
    void slotPick()
    {
        QFETCH(double, from);
        QFETCH(bool, kept);
        GridSnapshot booking = week();
        booking.booking = true;
        GridItem slot = timedItem(u"book:1"_s, 2, 600, 630);
        slot.role = GridItem::Role::Mark;
        booking.marks.append(slot);
        CalendarCanvas& c = make(booking);
        // The slot clicked on the grid is the one picked until the picture shows it.
        canvas->pointerPressed({ pointAt(2, 615), false, false, false, 1 });
        c.pointerUp(pointAt(2, 615));
        QCOMPARE(c.gesture().slotPick, std::optional<Drag::Place>(Drag::Place { 2, 600, 630 }));
        booking.bookingPick = GridSnapshot::Pick { 2, from };
        c.apply(booking, 0);
        QCOMPARE(bool(c.gesture().slotPick), kept);
        // Leaving booking mode always drops it.
        c.apply(week(), 0);
        QVERIFY(!c.gesture().slotPick);
    }

    void revealCounts()
    {
        CalendarCanvas& c = make();
        canvasmotion::scrollTo(c, 0);
        GridSnapshot s = week();
        s.reveal = GridReveal { 1200, 1260, 1 };
        c.apply(s, 0);
        clock().advance(0.5);
        const double bottom = 1260 / 60.0 * 48 + 24;
        QCOMPARE(c.viewport().scrollY, bottom - 600);
        // The same request again scrolls nothing.
        canvasmotion::scrollTo(c, 0);
        c.apply(s, 0);
        clock().advance(0.5);
        QCOMPARE(c.viewport().scrollY, 0.0);
        // A new count for the same minutes scrolls again.
        s.reveal->count = 2;
        c.apply(s, 0);
        clock().advance(0.5);
        QCOMPARE(c.viewport().scrollY, bottom - 600);
        // Taller than the body: its start 24 points below the top edge.
        s.reveal = GridReveal { 60, 1400, 3 };
        c.apply(s, 0);
        clock().advance(0.5);
        QCOMPARE(c.viewport().scrollY, 60 / 60.0 * 48 - 24);
    }

    void heldReleasedPiecewise()
    {
        CalendarCanvas& c = make();
        c.hold([](Held& h) {
            h.spans.insert(u"e0"_s, Drag::Place { 3, 600, 660 });
            h.spans.insert(u"e1"_s, Drag::Place { 4, 600, 660 });
            h.ghost = Drag::Place { 5, 60, 90 };
        });
        GridSnapshot s = week();
        s.events[0].day = 3;
        s.events[0].from = 600.3;
        s.events[0].to = 660;
        c.apply(s, 0);
        QVERIFY(!c.gesture().held.spans.contains(u"e0"_s));
        QVERIFY(c.gesture().held.spans.contains(u"e1"_s));
        QVERIFY(!c.overlays().ghost->isHidden()); // the held ghost is shown
        // A vanished item is dropped too.
        s.events.removeAt(1);
        c.apply(s, 0);
        QVERIFY(c.gesture().held.spans.isEmpty());
        QVERIFY(c.gesture().held.ghost);
    }

    void heldReleasedWholesale_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("new first day") << 0;
        QTest::newRow("new version") << 1;
        QTest::newRow("deadline passed") << 2;
        QTest::newRow("release check") << 3;
    }
    void heldReleasedWholesale()
    {
        QFETCH(int, how);
        CalendarCanvas& c = make();
        c.hold([](Held& h) { h.spans.insert(u"e0"_s, Drag::Place { 3, 600, 660 }); });
        GridSnapshot s = week();
        switch (how) {
        case 0:
            s.first = monday.addDays(7);
            c.apply(s, 0);
            break;
        case 1:
            s.version = 5;
            c.apply(s, 0);
            break;
        case 2:
            // Past the hold's deadline, before its release has run.
            clock().advance(4.02);
            QVERIFY(!c.gesture().held.isEmpty());
            c.apply(s, 0);
            break;
        default:
            clock().advance(4.1);
            break;
        }
        QVERIFY(c.gesture().held.isEmpty());
    }

    void heldChecksFollowTheLatestHold()
    {
        CalendarCanvas& c = make();
        c.hold([](Held& h) { h.ghost = Drag::Place { 1, 0, 30 }; });
        clock().advance(3);
        c.hold([](Held& h) { h.ghost = Drag::Place { 2, 0, 30 }; });
        clock().advance(1.2); // the first check runs and finds a later deadline
        QVERIFY(c.gesture().held.ghost);
        clock().advance(3);
        QVERIFY(!c.gesture().held.ghost);
        QVERIFY(c.overlays().ghost->isHidden());
    }

    void focus_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("at once") << false;
        QTest::newRow("previewing") << true;
    }
    void focus()
    {
        QFETCH(bool, preview);
        CalendarCanvas& c = make();
        GridSnapshot s = week();
        s.focus = true;
        s.preview = preview;
        c.apply(s, 0);
        QCOMPARE(c.transitions().focusShown, !preview);
        clock().advance(0.06);
        QVERIFY(c.transitions().focusShown);
        QVERIFY(c.transitions().blurred);
        QCOMPARE(c.layers().blocks->zPosition(), 6.0);
        // A focus that ends within 0.05 s of its start is never shown.
        GridSnapshot off = week();
        off.preview = preview;
        c.apply(off, 0);
        c.apply(s, 0);
        c.apply(off, 0);
        clock().advance(0.5);
        QVERIFY(!c.transitions().focusShown);
        QCOMPARE(c.layers().blocks->zPosition(), 2.0);
    }

    void blurFallsBackToFading()
    {
        CalendarCanvas::backdropsAvailable() = false;
        CalendarCanvas& c = make();
        GridSnapshot s = week();
        s.blurOthers = true;
        s.othersAlpha = 0.6;
        c.apply(s, 0);
        QVERIFY(!c.blur().backdrop);
        QCOMPARE(c.layers().events->opacity(), 0.28);
        QCOMPARE(c.layers().dayLines->zPosition(), 0.0);
        s.othersSharp = true;
        c.apply(s, 0);
        QVERIFY(c.transitions().blurred);
        QVERIFY(!c.transitions().softened);
        CalendarCanvas::backdropsAvailable() = true;
    }

    // An event past and receding behind an edit takes the stronger of the two
    // fades, not both, and its texts keep 2:1 on its fill (which fades
    // further), as the contrast check reads them where they are drawn.
    void pastEventsRecede_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void pastEventsRecede()
    {
        QFETCH(bool, dark);
        CalendarCanvas::backdropsAvailable() = false;
        const auto backdrops = qScopeGuard([] { CalendarCanvas::backdropsAvailable() = true; });
        const RGB surface = gridlooks::surface(dark, false);
        const gridlooks::EventLook present
            = gridlooks::eventLook(RGB { 0.231, 0.51, 0.965 }, std::nullopt, dark, surface);
        // Without blur backdrops the blurred others fade to 0.28.
        const double others = 0.28;
        const auto receding = [&](bool stronger) {
            GridSnapshot s = week(0);
            s.dark = dark;
            s.blurOthers = true;
            s.othersAlpha = 0.6;
            GridItem item = timedItem(u"Team standup"_s, 1, 540, 600);
            item.time = u"09:00 – 10:00"_s;
            item.past = true;
            const gridlooks::EventLook look = stronger ? gridlooks::recededPastLook(present, dark, surface, others)
                                                       : gridlooks::pastLook(present, dark, surface);
            item.fill = look.fill;
            item.text = look.text;
            item.bar = look.bar;
            if (stronger)
                item.inkFloor = gridlooks::recededInkFloor(item.text, item.fill, item.fillAlpha, surface, others);
            s.events.append(item);
            return s;
        };
        const auto findings = [](CalendarCanvas& c) {
            TextInk::setReadsPictures(true);
            QStringList found;
            for (const TextInk::Finding& finding : TextInk::check(&c, c.grab().toImage()))
                found.append(finding.describe());
            TextInk::setReadsPictures(false);
            return found;
        };
        CalendarCanvas& c = make(receding(false));
        canvasmotion::scrollTo(c, 8 * c.viewport().hourHeight);
        clock().advance(0.5);
        QCOMPARE(c.layers().events->opacity(), others);
        // Both fades at once: the past look faded with the others is under 2:1.
        const QStringList both = findings(c);
        QVERIFY2(both.join(u"\n"_s).contains(u"\"Team standup\""_s), qPrintable(both.join(u"\n"_s)));
        QVERIFY2(both.join(u"\n"_s).contains(u"needs 2.0:1"_s), qPrintable(both.join(u"\n"_s)));
        c.apply(receding(true), 0);
        clock().advance(0.5);
        const QStringList stronger = findings(c);
        QVERIFY2(stronger.isEmpty(), qPrintable(stronger.join(u"\n"_s)));
    }

    // An edited structure's block is drawn under its open spans, which are
    // filled deeper than it (lighter in the dark); its title and times lie
    // over them, or over the block where a busy time cuts the span's top,
    // and read on both, in light colours too, selected or not.
    void editedBlockLabelsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("openFrom");
        QTest::addColumn<bool>("selected");
        for (const bool dark : { false, true })
            for (const char* colour : { "#f97316", "#14b8a6", "#eab308", "#8b5cf6", "#e5e7eb" }) {
                const char* scheme = dark ? "dark" : "light";
                QTest::addRow("%s, %s, open whole", scheme, colour)
                    << dark << QString::fromLatin1(colour) << 10 << false;
                QTest::addRow("%s, %s, busy at its top", scheme, colour)
                    << dark << QString::fromLatin1(colour) << 11 << false;
                QTest::addRow("%s, %s, selected", scheme, colour) << dark << QString::fromLatin1(colour) << 10 << true;
            }
    }
    void editedBlockLabelsRead()
    {
        QFETCH(bool, dark);
        QFETCH(QString, colour);
        QFETCH(int, openFrom);
        QFETCH(bool, selected);
        Structure structure;
        structure.id = u"workshop"_s;
        structure.status = u"live"_s;
        structure.name = u"Workshops"_s;
        structure.color = colour;
        const QDateTime start = monday.addDays(1).addSecs(10 * 3600).toUTC();
        const QDateTime end = monday.addDays(1).addSecs(13 * 3600).toUTC();
        Listings::Listing listing;
        listing.start = start;
        listing.end = end;
        listing.title = u"Workshop"_s;
        listing.eventId = u"w1"_s;
        FakeGridInput in = weekInput();
        const StructureLayer layer { structure, { listing },
            { Span { monday.addDays(1).addSecs(openFrom * 3600).toUTC(), end } } };
        in.layers = in.shownLayers = { layer };
        in.structures = { structure };
        in.overlayOn = true;
        in.edit = EditState { structure.id, EditView::Structure, std::nullopt, std::nullopt };
        in.editStructure = structure;
        if (selected)
            in.selection = Selection { u"s:workshop:w1:"_s + Selection::secondsText(start.toMSecsSinceEpoch() / 1000.0),
                Selection::Event {}, {} };
        const GridSnapshot s = built(in, dark);
        QCOMPARE(s.blocks.size(), 1);
        QVERIFY(s.blocks.first().labelAbove);
        QCOMPARE(s.blocks.first().selected, selected);
        QVERIFY(!s.outlines.isEmpty() && s.outlines.first().filled);
        CalendarCanvas& c = make(s);
        canvasmotion::scrollTo(c, 8 * c.viewport().hourHeight);
        clock().advance(0.5);
        QVERIFY(c.pools().labelPool.contains(s.blocks.first().key));
        const QStringList found = picturedFindings(c);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
    }

    // A confirmed booking's white title and times read on its fill, which is
    // the resource's colour deepened where they would not; while a shown
    // resource's marquee makes the other events recede, they keep 2:1.
    void confirmedBookingsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("receding");
        for (const bool dark : { false, true })
            for (const char* colour : { "#14b8a6", "#3366cc", "#eab308" }) {
                const char* scheme = dark ? "dark" : "light";
                const QString c = QString::fromLatin1(colour);
                QTest::addRow("%s, %s", scheme, colour) << dark << c << false << false;
                QTest::addRow("%s, %s, selected", scheme, colour) << dark << c << true << false;
                QTest::addRow("%s, %s, receding", scheme, colour) << dark << c << false << true;
            }
    }
    void confirmedBookingsRead()
    {
        QFETCH(bool, dark);
        QFETCH(QString, colour);
        QFETCH(bool, selected);
        QFETCH(bool, receding);
        CalendarCanvas::backdropsAvailable() = false;
        const auto backdrops = qScopeGuard([] { CalendarCanvas::backdropsAvailable() = true; });
        Resource room;
        room.id = u"room4"_s;
        room.name = u"Room 4"_s;
        room.color = colour;
        CalendarEvent event;
        event.calendarId = u"book"_s;
        event.eventId = u"b1"_s;
        event.title = u"Booked"_s;
        event.start = monday.addDays(1).addSecs(10 * 3600).toUTC();
        event.end = monday.addDays(1).addSecs(11 * 3600 + 30 * 60).toUTC();
        FakeGridInput in = weekInput();
        in.events = { event };
        in.bookingsCalendarIds = { u"book"_s };
        in.bookings.insert(u"e:book:b1"_s, EventBooking { room, u"Ana Lima"_s, BookingState::Confirmed, false });
        if (selected)
            in.selection = Selection { u"e:book:b1"_s, Selection::Event { event }, {} };
        if (receding) {
            CalendarEvent other = event;
            other.eventId = u"b2"_s;
            other.start = monday.addDays(3).addSecs(9 * 3600).toUTC();
            other.end = monday.addDays(3).addSecs(10 * 3600).toUTC();
            in.marqueeBookings
                = { BookedEvent { other, EventBooking { room, u"Lee"_s, BookingState::Confirmed, false } } };
        }
        const GridSnapshot s = built(in, dark);
        const auto booking = std::find_if(
            s.events.cbegin(), s.events.cend(), [](const GridItem& item) { return item.key == u"e:book:b1"_s; });
        QVERIFY(booking != s.events.cend());
        QCOMPARE(booking->title, u"Ana Lima · Room 4"_s);
        QCOMPARE(s.othersAlpha < 1, receding);
        CalendarCanvas& c = make(s);
        canvasmotion::scrollTo(c, 8 * c.viewport().hourHeight);
        clock().advance(0.5);
        const QStringList found = picturedFindings(c);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
    }

    // Two slot cards laid end to end over an event stepping back: the seam
    // between them shows the ground (the focus's while it is shown), not the
    // event's time under both, in either scheme, and the contrast check
    // reads nothing of it.
    void tuckedCardsSeam_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("focus");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("light, focus") << false << true;
        QTest::newRow("dark, focus") << true << true;
    }
    void tuckedCardsSeam()
    {
        QFETCH(bool, dark);
        QFETCH(bool, focus);
        const double hour = 48;
        // The seam falls across the event's time line, between two pixels, as
        // it does at the hour height the app shows.
        const double seam = 840 + 24.6 / hour * 60;
        const gridlooks::CardLook look
            = gridlooks::card(RGB { 0.055, 0.647, 0.914 }, dark, true, false, gridlooks::surface(dark, false));
        const auto card = [&](const QString& key, double from, double to, int z) {
            GridItem item;
            item.key = key;
            item.role = GridItem::Role::Mark;
            item.source.value = GridItem::Source::Mark { key };
            item.day = 4;
            item.from = from;
            item.to = to;
            item.title = u"14:00 – 14:30"_s;
            item.fill = look.fill;
            item.fillAlpha = look.fillAlpha;
            item.text = look.style.start;
            item.bar = look.style.strip;
            item.cardStyle = look.style;
            item.radius = GridLayout::cardRadius;
            item.card = true;
            item.rightPts = -GridLayout::chipGap;
            item.z = z;
            return item;
        };
        GridSnapshot s = week(0);
        s.dark = dark;
        s.hourHeight = hour;
        s.othersAlpha = 0.28;
        s.othersInert = true;
        s.focus = focus;
        GridItem event = timedItem(u"Focus"_s, 4, 840, 900);
        event.start = QDateTime(monday.date().addDays(4), QTime(14, 0), calendarCanvasBerlin);
        event.end = event.start.addSecs(3600);
        event.bar = RGB { 0.2, 0.4, 0.8 };
        s.events.append(event);
        GridItem lower = card(u"peek-0"_s, seam - 30, seam, 1);
        GridItem upper = card(u"peek-1"_s, seam, seam + 30, 2);
        lower.tuckUnder = upper.from;
        upper.under = upper.from - lower.from;
        s.marks = { lower, upper };
        CalendarCanvas& c = make(s);
        canvasmotion::scrollTo(c, 13 * c.viewport().hourHeight);
        clock().advance(0.5);
        QCOMPARE(c.viewport().hourHeight, hour);

        BoxLayer* const under = c.pools().pool.value(u"m|peek-0"_s).get();
        BoxLayer* const over = c.pools().pool.value(u"m|peek-1"_s).get();
        QVERIFY(under && over);
        // The lower card, one point shorter, lays the seam under its end in the colour of the ground.
        QVERIFY(!under->cardSeam().isHidden());
        QCOMPARE(under->cardSeam().frame(), QRectF(0, under->frame().height(), under->frame().width(), 1));
        QCOMPARE(c.transitions().focusShown, focus);
        const QColor ground = focus ? c.layers().ground->fillColor() : toColor(Theme::surface(dark));
        QVERIFY(ground != toColor(Theme::surface(!dark)));
        QCOMPARE(under->cardSeam().fillColor(), ground);
        QVERIFY(over->cardSeam().isHidden());

        TextInk::setReadsPictures(true);
        QStringList found;
        for (const TextInk::Finding& finding : TextInk::check(&c, c.grab().toImage()))
            found.append(finding.describe());
        TextInk::setReadsPictures(false);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));

        // Apart, with a gap between them, neither card has a seam.
        lower.to = seam - 15;
        lower.tuckUnder.reset();
        upper.under = 0;
        s.marks = { lower, upper };
        c.apply(s, 0);
        clock().advance(0.5);
        QVERIFY(under->cardSeam().isHidden());
    }

    void blurBackdrop()
    {
        CalendarCanvas& c = make();
        canvasmotion::scrollTo(c, 200);
        QCOMPARE(c.viewport().offset, 0.0);
        GridSnapshot s = week();
        s.blurOthers = true;
        c.apply(s, 0);
        QVERIFY(c.blur().backdrop);
        QVERIFY(c.transitions().softened);
        // Over exactly the visible body, above the events, the day lines lifted over it.
        QCOMPARE(c.blur().backdrop->frame(), QRectF(0, c.viewport().scrollY, 700, 600));
        QCOMPARE(c.blur().backdrop->zPosition(), 5.2);
        QCOMPARE(c.layers().dayLines->zPosition(), 5.21);
        QCOMPARE(c.layers().events->opacity(), 1.0); // no further fade with a blur
        clock().advance(0.3);
        QCOMPARE(c.blur().backdrop->presentation().opacity, 1.0);
        // Scrolling moves it with the visible area.
        canvasmotion::scrollTo(c, 300);
        QCOMPARE(c.blur().backdrop->frame().y(), 300.0);
        // Off: it fades out and the day lines drop back at once.
        c.apply(week(), 0);
        QCOMPARE(c.layers().dayLines->zPosition(), 0.0);
        clock().advance(0.3);
        QCOMPARE(c.blur().backdrop->presentation().opacity, 0.0);
    }

    void oneZoomReportForSeveralHeights()
    {
        CalendarCanvas& c = make();
        QList<double> zooms;
        c.actions.zoom = [&](double h) { zooms << h; };
        const double hour = c.viewport().hourHeight;
        c.resize(756, 661 + 120);
        clock().advance(0.05);
        c.resize(756, 661 + 240);
        clock().advance(0.05);
        c.resize(756, 661 + 300);
        QVERIFY(zooms.isEmpty());
        clock().advance(1);
        QCOMPARE(zooms.size(), 1);
        QCOMPARE(zooms[0], c.viewport().hourHeight);
        QCOMPARE(c.viewport().hourHeight, hour * 900 / 600);
    }

    void liveResizeSettles()
    {
        CalendarCanvas& c = make();
        c.resize(800, 700);
        QVERIFY(c.resizing().inLiveResize);
        clock().advance(0.1);
        QVERIFY(c.resizing().inLiveResize);
        clock().advance(0.1);
        QVERIFY(!c.resizing().inLiveResize);
    }

    void dayCountKeepsColumnsLive()
    {
        CalendarCanvas& c = make();
        GridSnapshot one = week();
        one.dayCount = 1;
        c.apply(one, 0);
        QVERIFY(c.animations().daysShown);
        QCOMPARE(c.liveDays(), std::pair(-1, 7));
        clock().advance(0.3);
        QVERIFY(!c.animations().daysShown);
        QCOMPARE(c.liveDays(), std::pair(-1, 1));
        QCOMPARE(c.dayWidth(), 700.0);
    }

    void cursorFades()
    {
        CalendarCanvas& c = make();
        int cleared = 0;
        c.actions.clearCursor = [&] { ++cleared; };
        GridSnapshot s = week();
        s.cursor = GridSnapshot::Cursor { 2, 600 };
        c.apply(s, 0);
        QVERIFY(!c.overlays().cursorLine->isHidden());
        QCOMPARE(c.overlays().cursorLine->frame(), QRectF(201, 479, 98, 2));
        clock().advance(3);
        c.apply(s, 0); // the same time: the wait goes on
        clock().advance(2.1);
        QCOMPARE(c.overlays().cursorLine->opacity(), 0.0);
        clock().advance(0.5);
        QCOMPARE(cleared, 1);
        // A cursor that moves restarts the wait; a stale fade clears nothing.
        s.cursor = GridSnapshot::Cursor { 3, 600 };
        c.apply(s, 0);
        clock().advance(4);
        s.cursor = GridSnapshot::Cursor { 3, 660 };
        c.apply(s, 0);
        clock().advance(4);
        QCOMPARE(cleared, 1);
        clock().advance(2);
        QCOMPARE(cleared, 2);
    }

    void nowLineFrames()
    {
        CalendarCanvas& c = make(); // Wednesday 09:05
        QCOMPARE(c.layers().now->frame(), QRectF(200, 435, 100, 2));
        QCOMPARE(c.layers().nowAcross->frame(), QRectF(0, 435.5, 700, 1));
        QCOMPARE(c.layers().nowBadge->frame().y(), 428.0);
        QCOMPARE(c.layers().nowBadge->frame().height(), 16.0);
        QCOMPARE(c.layers().nowBadge->frame().right(), CalendarCanvas::gutter - 6);
        // The badge's text is drawn in the font it is measured in: 10-pixel
        // semibold with digits of one width, as wide as its text plus 8.
        const std::optional<QFont>& drawn = c.layers().nowBadgeText->font();
        QVERIFY(drawn);
        QCOMPARE(drawn->pixelSize(), 10);
        QCOMPARE(drawn->weight(), QFont::DemiBold);
        const QFontMetricsF metrics(*drawn);
        for (const QChar digit : u"123456789"_s)
            QCOMPARE(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(u'0'));
        QCOMPARE(c.layers().nowBadge->frame().width(), std::ceil(metrics.horizontalAdvance(u"09:05"_s)) + 8);
        QCOMPARE(c.layers().nowBadgeText->frame().width(), c.layers().nowBadge->frame().width());
        QVERIFY(!c.layers().nowDot->isHidden());
        // The line follows the time every 30 s.
        wallClock->advance(std::chrono::minutes(10));
        clock().advance(30.1);
        QCOMPARE(c.layers().now->frame().y(), c.y(555) - 1);
        // A week without today hides the line, the dot and the badge, and fades the faint line.
        GridSnapshot later = week();
        later.first = monday.addDays(14);
        c.apply(later, 0);
        clock().advance(1);
        QVERIFY(c.layers().now->isHidden());
        QVERIFY(c.layers().nowDot->isHidden());
        QVERIFY(c.layers().nowBadge->isHidden());
        QCOMPARE(c.layers().nowAcross->opacity(), 0.0);
    }

    void droppedTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("first line") << u"Lunch\nwith Ann"_s << u"Lunch"_s;
        QTest::newRow("empty first line") << u"\n  Team sync \t\nmore"_s << u"Team sync"_s;
        QTest::newRow("only blanks") << u"  \t\n \n\t"_s << QString();
        QTest::newRow("nothing") << QString() << QString();
    }
    void droppedTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(CalendarCanvas::droppedTitle(text).value_or(QString()), title);
    }

    void dropProposals_data()
    {
        QTest::addColumn<double>("minute");
        QTest::addColumn<double>("from");
        QTest::newRow("10:00") << 600.0 << 585.0;
        QTest::newRow("00:07") << 7.0 << 0.0;
        QTest::newRow("23:59") << 1439.0 << 1410.0;
    }
    void dropProposals()
    {
        QFETCH(double, minute);
        QFETCH(double, from);
        CalendarCanvas& c = make();
        c.zoomTo(30); // the whole day in 720 points
        c.relayout();
        canvasmotion::scrollTo(c, 0);
        QMimeData data;
        data.setText(u"Dentist\nbring card"_s);
        const QPointF p(CalendarCanvas::gutter + 250, c.headerHeight() + c.y(minute) - c.viewport().scrollY);
        QVERIFY(c.dragging(&data, p));
        QCOMPARE(c.gesture().dropSpan, (Drag::Place { 2, from, from + 30 }));
        QVERIFY(!c.overlays().ghost->isHidden());
        QString title;
        QDateTime start, end;
        bool allDay = true;
        c.actions.dropped = [&](const QString& t, const QDateTime& s, const QDateTime& e, bool a) {
            title = t;
            start = s;
            end = e;
            allDay = a;
        };
        QVERIFY(c.performDrop(&data));
        QCOMPARE(title, u"Dentist"_s);
        QCOMPARE(start.secsTo(end), 30 * 60);
        QVERIFY(!allDay);
        QVERIFY(c.gesture().held.ghost);
        QVERIFY(!c.overlays().ghost->isHidden());
    }

    void dropOnTheAllDayArea()
    {
        CalendarCanvas& c = make();
        QMimeData data;
        data.setText(u"Trip"_s);
        const double plain = c.allDayExtent();
        // Day 1 already has a lane: the ghost takes the next one and the header grows.
        QVERIFY(c.dragging(&data, QPointF(CalendarCanvas::gutter + 150, CalendarCanvas::dateRow + 5)));
        QCOMPARE(c.gesture().dropDay, 1);
        QVERIFY(!c.overlays().allDayGhost->isHidden());
        QCOMPARE(c.overlays().allDayGhost->frame(), c.allDayFrame(1, 1, 1));
        QCOMPARE(c.allDayExtent(), plain + 19);
        QDateTime start, end;
        bool allDay = false;
        c.actions.dropped = [&](const QString&, const QDateTime& s, const QDateTime& e, bool a) {
            start = s;
            end = e;
            allDay = a;
        };
        QVERIFY(c.performDrop(&data));
        QVERIFY(allDay);
        QCOMPARE(start, monday.addDays(1));
        QCOMPARE(end, monday.addDays(2));
        QVERIFY(c.overlays().allDayGhost->isHidden());
        QCOMPARE(c.allDayExtent(), plain);
    }

    void dropRefused()
    {
        CalendarCanvas& c = make();
        QMimeData blank;
        blank.setText(u" \n\t"_s);
        QVERIFY(!c.dragging(&blank, QPointF(300, 300)));
        QMimeData text;
        text.setText(u"Call"_s);
        QVERIFY(!c.dragging(&text, QPointF(20, 300))); // over the gutter
        QVERIFY(!c.performDrop(&text)); // nothing proposed
        GridSnapshot s = week();
        s.marksEditable = true;
        c.apply(s, 0);
        QVERIFY(!c.dragging(&text, QPointF(300, 300)));
    }

    void vanishingBoxesLeaveSpares()
    {
        CalendarCanvas& c = make(week(0));
        GridSnapshot many = week(0);
        const int count = CalendarCanvas::maxSpareBoxes + 50;
        for (int i = 0; i < count; ++i)
            many.events.append(timedItem(u"v%1"_s.arg(i), i % 7, 60 + i % 600, 90 + i % 600));
        c.apply(many, 0);
        QCOMPARE(c.pools().pool.size(), count);
        for (const auto& box : std::as_const(c.pools().pool))
            box->title().displayIfNeeded();
        QVERIFY(!c.pools().pool.begin().value()->title().contents().isNull());
        c.apply(week(0), 0);
        QCOMPARE(c.pools().pool.size(), 0);
        QCOMPARE(int(c.pools().spareBoxes.size()), CalendarCanvas::maxSpareBoxes);
        QVERIFY(c.layers().events->sublayers().empty());
        // Past the first ones, spare boxes keep no pictures of their texts.
        QVERIFY(!c.pools().spareBoxes.front()->title().contents().isNull());
        for (std::size_t i = CalendarCanvas::spareBoxesWithPictures; i < c.pools().spareBoxes.size(); ++i)
            QVERIFY(c.pools().spareBoxes[i]->title().contents().isNull());
    }

    // Spare boxes not taken for a while go; the boxes made anew for a busy
    // week shown again are drawn as the week painted from nothing.
    void oldSpareBoxesGo()
    {
        const auto ageBack = qScopeGuard([] { CalendarCanvas::setSpareBoxAge(std::chrono::minutes(2)); });
        QWidget window;
        window.resize(800, 700);
        auto* shown = new CalendarCanvas(&window);
        shown->setGeometry(0, 0, 800, 700);
        shown->apply(week(0), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GridSnapshot many = week(0);
        for (int i = 0; i < 60; ++i)
            many.events.append(timedItem(u"v%1"_s.arg(i), i % 7, 480 + (i / 7) * 45, 520 + (i / 7) * 45));
        const auto frame = [&] {
            clock().advance(1);
            shown->update();
            QCoreApplication::processEvents();
            QCOMPARE(PaintCheck::checkWindow(&window), 0);
        };
        shown->apply(many, 0);
        frame();
        shown->apply(week(0), 0);
        frame();
        QCOMPARE(int(shown->pools().spareBoxes.size()), 60);
        CalendarCanvas::setSpareBoxAge(std::chrono::milliseconds(0));
        GridSnapshot one = week(0);
        one.events.append(timedItem(u"one"_s, 2, 600, 660));
        shown->apply(one, 0);
        frame();
        QCOMPARE(int(shown->pools().spareBoxes.size()), 0);
        QCOMPARE(shown->pools().spareSince.size(), shown->pools().spareBoxes.size());
        shown->apply(many, 0);
        frame();
        QCOMPARE(shown->pools().pool.size(), qsizetype(60 + week(0).events.size()));
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // Layouts that place every pooled box let none go; one after them still
    // lets go of exactly the boxes whose items left, whatever came before (an
    // item twice in a snapshot, boxes of blocks beside the events').
    void boxesGoAfterLayoutsThatPlacedAll()
    {
        GridSnapshot s = week(0);
        for (int i = 0; i < 6; ++i)
            s.events.append(timedItem(u"g%1"_s.arg(i), i % 7, 60 * (i + 8), 60 * (i + 8) + 45));
        s.blocks.append(timedItem(u"block"_s, 2, 600, 660));
        CalendarCanvas& c = make(s);
        QCOMPARE(c.pools().pool.size(), 7);
        c.apply(s, 0);
        c.resize(c.width() - 40, c.height());
        QCOMPARE(c.pools().pool.size(), 7);
        // One item twice and another gone: as many items as boxes of events.
        GridSnapshot twice = s;
        twice.events.append(twice.events.first());
        twice.events.removeAt(2);
        c.apply(twice, 0);
        QCOMPARE(c.pools().pool.size(), 6);
        QVERIFY(!c.pools().pool.contains(u"e|g2"_s));
        QVERIFY(c.pools().pool.contains(u"b|block"_s));
        QCOMPARE(int(c.layers().events->sublayers().size()), 5);
        GridSnapshot fewer = s;
        fewer.events.removeAt(4);
        fewer.events.removeAt(2);
        c.apply(fewer, 0);
        QCOMPARE(c.pools().pool.size(), 5);
        QVERIFY(!c.pools().pool.contains(u"e|g4"_s));
        c.apply(s, 0);
        QCOMPARE(c.pools().pool.size(), 7);
        QCOMPARE(int(c.layers().events->sublayers().size()), 6);
    }

    void identicalApplyConfiguresNothing()
    {
        // What no picture shows (a box configured again with its own look)
        // is timed in the canvas benchmark; here, what is painted again.
        // The all-day bars are laid out again on every picture (as before);
        // the timed boxes only when theirs changed.
        CalendarCanvas& c = make(week(40));
        const QRegion allDay = canvasmarks::allDayArea(c);
        canvasmarks::markedThenPainted(c);
        c.apply(week(40), 0);
        QVERIFY(canvasmarks::within(canvasmarks::markedThenPainted(c), allDay));
        GridSnapshot one = week(40);
        one.events[5].to += 30;
        const QRegion before = canvasmarks::boxArea(c, u"e|e5"_s);
        QVERIFY(!before.isEmpty());
        c.apply(one, 0);
        const QRegion box = before + canvasmarks::boxArea(c, u"e|e5"_s);
        const QRegion marked = canvasmarks::markedThenPainted(c);
        QVERIFY(marked.intersects(box));
        QVERIFY(canvasmarks::within(marked, box + allDay));
    }

    void draftsRiseWithFocus()
    {
        GridSnapshot s = week(1);
        s.events.append(timedItem(u"draft:new"_s, 2, 600, 660));
        CalendarCanvas& c = make(s);
        const auto box = c.pools().pool.value(u"e|draft:new"_s);
        QVERIFY(box);
        QCOMPARE(box->superlayer(), c.layers().events.get());
        s.focus = true;
        c.apply(s, 0);
        QCOMPARE(c.pools().pool.value(u"e|draft:new"_s), box);
        QCOMPARE(box->superlayer(), c.layers().marks.get());
        s.focus = false;
        c.apply(s, 0);
        QCOMPARE(box->superlayer(), c.layers().events.get());
    }

    void oneDayAllDayDraftIsOneDay()
    {
        CalendarCanvas& c = make();
        QDateTime first, last;
        c.actions.drewAllDay = [&](const QDateTime& f, const QDateTime& l, const QRectF&) {
            first = f;
            last = l;
        };
        c.reportDrewAllDay(3, 3, QRectF());
        QCOMPARE(first, monday.addDays(3));
        QCOMPARE(last, monday.addDays(3)); // the model adds the last day itself
        c.reportDrewAllDay(3, 5, QRectF());
        QCOMPARE(last, monday.addDays(5));
    }

    void defaultActionsAreSilent()
    {
        GridActions actions;
        GridActions::call(actions.select, std::nullopt, QRectF());
        GridActions::call(actions.settle, 3);
        GridActions::call(actions.live, std::nullopt);
        QVERIFY(!actions.menu(CanvasHit::none()));
        QVERIFY(!actions.linkMenu({ u"x"_s }));
        actions.zoom = nullptr;
        GridActions::call(actions.zoom, 3.0); // an emptied field does nothing either
    }

    void callbacksComeFromTheLatestTable()
    {
        CalendarCanvas& c = make();
        int oldCalls = 0;
        int newCalls = 0;
        c.actions.viewing = [&](const QDateTime&) { ++oldCalls; };
        clock().advance(0.05);
        oldCalls = 0;
        GridSnapshot moved = week();
        moved.first = monday.addDays(40);
        c.actions = GridActions();
        c.actions.viewing = [&](const QDateTime&) { ++newCalls; };
        c.apply(moved, 0);
        clock().advance(0.05);
        QCOMPARE(oldCalls, 0);
        QCOMPARE(newCalls, 1);
    }

    void shownFollowsTheCanvas()
    {
        make();
        QCOMPARE(CalendarCanvas::shown(), canvas.get());
        canvas.reset();
        QCOMPARE(CalendarCanvas::shown(), nullptr);
    }

    void shownMarks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("lit");
        QTest::newRow("0.4 min from the slot") << u"book:1"_s << 600.4 << true;
        QTest::newRow("0.5 min from the slot") << u"book:1"_s << 600.5 << false;
        QTest::newRow("another kind of mark") << u"poll:1"_s << 600.0 << false;
    }
    void shownMarks()
    {
        QFETCH(QString, key);
        QFETCH(double, from);
        QFETCH(bool, lit);
        GridSnapshot s = week(0);
        GridItem mark = timedItem(key, 2, from, from + 30);
        mark.role = GridItem::Role::Mark;
        mark.fillAlpha = 0.3;
        s.marks.append(mark);
        CalendarCanvas& c = make(s);
        QCOMPARE(c.shownMarks()[0].fillAlpha, 0.3); // not booking
        s.booking = true;
        c.apply(s, 0);
        QCOMPARE(c.shownMarks()[0].fillAlpha, 0.3); // nothing chosen
        s.bookingPick = GridSnapshot::Pick { 2, 600 };
        c.apply(s, 0);
        QCOMPARE(c.shownMarks()[0].fillAlpha, lit ? 1.0 : 0.3);
        // While a slot is pressed, the slot under the press is lit, not the one picked.
        canvas->pointerPressed({ pointAt(2, from + 15), false, false, false, 1 });
        QCOMPARE(c.shownMarks()[0].fillAlpha, key.startsWith(u"book:"_s) ? 1.0 : 0.3);
    }

    void markToolbar()
    {
        GridSnapshot s = week(0);
        s.marksEditable = true;
        for (const auto& [key, day, from] :
            { std::tuple(u"m1"_s, 3, 600.0), std::tuple(u"m2"_s, 1, 540.0), std::tuple(u"m3"_s, 0, 540.0) }) {
            GridItem mark = timedItem(key, day, from, from + 60);
            mark.role = GridItem::Role::Mark;
            mark.selected = key != u"m3"_s;
            s.marks.append(mark);
        }
        QList<std::optional<QRectF>> reports;
        canvas = std::make_unique<CalendarCanvas>();
        CalendarCanvas& c = *canvas;
        c.actions.markHover = [&](const std::optional<QRectF>& r) { reports << r; };
        c.setAttribute(Qt::WA_DontShowOnScreen);
        c.resize(756, 661);
        c.show();
        c.apply(s, 0);
        canvasmotion::scrollTo(c, 300);
        c.relayout();
        clock().advance(0.05);
        // The higher of the two selected marks; m3 is not selected.
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.back()->left(), CalendarCanvas::gutter + 100);
        QCOMPARE(reports.back()->top(), c.headerHeight() + c.y(540) - 300);
        const qsizetype count = reports.size();
        c.relayout();
        clock().advance(0.05);
        QCOMPARE(reports.size(), count);
        // Moving a mark withdraws it.
        dragTo(pointAt(3, 630), pointAt(3, 690));
        QVERIFY(c.gesture().drag->moved);
        c.relayout();
        clock().advance(0.05);
        QCOMPARE(reports.size(), count + 1);
        QVERIFY(!reports.back());
    }

    void rangeBands()
    {
        GridSnapshot s = week(0);
        s.ranges = { GridRange { 1, 600, 1, 660, false }, GridRange { 3, 1200, 4, 120, false },
            GridRange { 5, 0, 6, 1440, true } };
        CalendarCanvas& c = make(s);
        const auto visible = [](const std::vector<std::shared_ptr<Layer>>& layers) {
            return std::count_if(layers.begin(), layers.end(), [](const auto& l) { return !l->isHidden(); });
        };
        QCOMPARE(visible(c.overlays().rangeBands), 3);
        QCOMPARE(visible(c.overlays().allDayRangeBands), 1);
        QCOMPARE(c.overlays().rangeBands[0]->frame(), QRectF(100, 480, 100, 48));
        QCOMPARE(c.overlays().rangeBands[2]->frame(), QRectF(400, 0, 100, 96));
        QCOMPARE(c.overlays().allDayRangeBands[0]->frame().width(), 200.0);
        // One time text per timed range, in the band of its first piece.
        QCOMPARE(c.overlays().rangeTimes[0]->superlayer(), c.overlays().rangeBands[0].get());
        QCOMPARE(c.overlays().rangeTimes[1]->superlayer(), c.overlays().rangeBands[1].get());
        QVERIFY(c.overlays().rangeTimes[0]->dumpText().contains(u"–"_s));
        s.ranges = {};
        c.apply(s, 0);
        QCOMPARE(visible(c.overlays().rangeBands), 0);
    }

    // A range that ends before it starts (a zero-length pick at midnight) has
    // no band and no time text; the texts of the others stay in their bands.
    void backwardsRangeShowsNoTime_data()
    {
        QTest::addColumn<bool>("another");
        QTest::newRow("alone") << false;
        QTest::newRow("before another") << true;
    }
    void backwardsRangeShowsNoTime()
    {
        QFETCH(bool, another);
        GridSnapshot s = week(0);
        s.ranges = { GridRange { 2, 0, 1, 1440, false } };
        if (another)
            s.ranges.append(GridRange { 3, 600, 3, 660, false });
        CalendarCanvas& c = make(s);
        QStringList shown;
        for (const auto& text : c.overlays().rangeTimes) {
            if (!text->isHidden()) {
                QCOMPARE(text->superlayer(), c.overlays().rangeBands[0].get());
                shown << text->dumpText();
            }
        }
        QCOMPARE(shown, another ? QStringList { timeRange(c.date(3, 600), c.date(3, 660)) } : QStringList());
        for (const auto& band : c.overlays().rangeBands)
            QCOMPARE(band->isHidden(), band != c.overlays().rangeBands.front() || !another);
    }

    // The time texts of ranges and of the ghost are semibold.
    void rangeAndGhostTimesAreSemibold()
    {
        GridSnapshot s = week(0);
        s.ranges = { GridRange { 1, 600, 1, 660, false } };
        CalendarCanvas& c = make(s);
        for (const TextLayer* text : { c.overlays().rangeTimes.front().get(), c.overlays().ghostTime.get() }) {
            QVERIFY(text->font());
            QCOMPARE(text->font()->weight(), QFont::DemiBold);
            QCOMPARE(text->font()->pixelSize(), 11);
        }
    }

    // A lit stripe is rounded like the open span it lights: square where its
    // track runs on beyond it.
    void litStripesTakeTheTracksCorners()
    {
        GridSnapshot s = week(0);
        GridStripe track;
        track.key = u"track"_s;
        track.day = 2;
        track.from = 480;
        track.to = 720;
        track.structureId = u"desk"_s;
        GridStripe inside = track;
        inside.key = u"inside"_s;
        inside.solid = true;
        inside.from = 570;
        inside.to = 630;
        GridStripe opening = inside;
        opening.key = u"opening"_s;
        opening.from = 480;
        opening.to = 540;
        GridStripe alone = inside;
        alone.key = u"alone"_s;
        alone.lane = 1;
        s.stripes = { track, inside, opening, alone };
        s.ranges = { GridRange { 2, 450, 2, 700, false } };
        s.rangeLit = true;
        CalendarCanvas& c = make(s);
        const std::vector<std::shared_ptr<Layer>>& lit = c.overlays().rangeClips.front()->sublayers();
        QCOMPARE(lit.size(), std::size_t(3));
        QList<int> corners;
        for (const auto& layer : lit)
            corners << layer->maskedCorners();
        std::sort(corners.begin(), corners.end());
        // Inside the track: none rounded; at the track's start: the top; alone in its lane: all.
        QList<int> expected { 0, int(Layer::TopLeft | Layer::TopRight), int(Layer::AllCorners) };
        std::sort(expected.begin(), expected.end());
        QCOMPARE(corners, expected);
    }

    // A new hour height keeps the selected item's middle in place, else the
    // edit cursor, else the body's middle (never the minute under the pointer).
    void zoomAnchor_data()
    {
        QTest::addColumn<int>("selectedDay");
        QTest::addColumn<double>("selectedFrom");
        QTest::addColumn<double>("cursor");
        QTest::addColumn<bool>("pointer");
        QTest::addColumn<double>("anchor");
        QTest::newRow("the selected event") << 1 << 780.0 << 900.0 << true << 810.0;
        QTest::newRow("selected on a day out of view: the cursor") << 9 << 780.0 << 900.0 << true << 900.0;
        QTest::newRow("selected scrolled away: the cursor") << 1 << 60.0 << 900.0 << true << 900.0;
        QTest::newRow("cursor scrolled away: the middle, not the pointer") << -1 << 0.0 << 100.0 << true << 975.0;
        QTest::newRow("nothing: the middle") << -1 << 0.0 << -1.0 << false << 975.0;
    }
    void zoomAnchor()
    {
        QFETCH(int, selectedDay);
        QFETCH(double, selectedFrom);
        QFETCH(double, cursor);
        QFETCH(bool, pointer);
        GridSnapshot s = week(0);
        GridItem other = timedItem(u"other"_s, 1, 840, 900);
        s.events = { other };
        if (selectedDay >= 0) {
            GridItem selected = timedItem(u"selected"_s, selectedDay, selectedFrom, selectedFrom + 60);
            selected.selected = true;
            s.events.append(selected);
        }
        if (cursor >= 0)
            s.cursor = GridSnapshot::Cursor { 1, cursor };
        CalendarCanvas& c = make(s);
        canvasmotion::scrollTo(c, c.y(600)); // 10:00 at the top: 10:00 to 22:30 in view
        if (pointer)
            hoverAt(QPointF(CalendarCanvas::gutter + 150, c.headerHeight() + c.y(1000) - c.viewport().scrollY));
        QTEST(c.zoomAnchor(), "anchor");
    }

    void linksUnderThePointer()
    {
        GridSnapshot s = week(0);
        GridStripe stripe;
        stripe.key = u"s1"_s;
        stripe.day = 2;
        stripe.from = 540;
        stripe.to = 720;
        stripe.solid = true;
        stripe.structureId = u"desk"_s;
        s.stripes.append(stripe);
        s.linkSpans = { GridLinkSpan { 2, 600, 660, u"desk"_s, u"t1"_s },
            GridLinkSpan { 2, 630, 700, u"desk"_s, u"t2"_s }, GridLinkSpan { 2, 600, 660, u"other"_s, u"t3"_s } };
        CalendarCanvas& c = make(s);
        canvasmotion::scrollTo(c, 0);
        c.relayout();
        const QPointF at(CalendarCanvas::gutter + 200 + 2, c.headerHeight() + c.y(640));
        QCOMPARE(c.linksAt(at), QStringList({ u"t1"_s, u"t2"_s }));
        QVERIFY(!c.linksAt(QPointF(CalendarCanvas::gutter + 250, c.headerHeight() + c.y(640))));
        s.booking = true;
        c.apply(s, 0);
        QVERIFY(!c.linksAt(at));
    }

    void blockLabels()
    {
        GridSnapshot s = week(0);
        GridItem labelled = timedItem(u"b1"_s, 2, 600, 660);
        labelled.role = GridItem::Role::Structure;
        labelled.labelAbove = true;
        GridItem plain = labelled;
        plain.key = u"b2"_s;
        plain.labelAbove = false;
        GridItem away = labelled;
        away.key = u"b3"_s;
        away.day = 20;
        s.blocks = { labelled, plain, away };
        CalendarCanvas& c = make(s);
        QCOMPARE(c.pools().labelPool.keys(), QList<QString>({ u"b1"_s }));
        s.blocks = { plain };
        c.apply(s, 0);
        QVERIFY(c.pools().labelPool.isEmpty());
        QVERIFY(c.layers().labels->sublayers().empty());
    }

    // A block's label shows the times it is dragged to, and then held at.
    void blockLabelsShowPlacedTimes()
    {
        GridSnapshot s = week(0);
        GridItem block = timedItem(u"b1"_s, 2, 600, 660);
        block.role = GridItem::Role::Structure;
        block.labelAbove = true;
        block.time = timeRange(monday.addDays(2).addSecs(600 * 60), monday.addDays(2).addSecs(660 * 60));
        block.start = weekMoment(2, 600);
        block.end = weekMoment(2, 660);
        block.editable = true;
        s.blocks = { block };
        s.blocksShown = true;
        CalendarCanvas& c = make(s);
        const auto labelTime = [&] { return c.pools().labelPool.value(u"b1"_s)->text().dumpText().section(u'\n', -1); };
        QCOMPARE(labelTime(), block.time);
        dragTo(pointAt(2, 630), pointAt(3, 750));
        QCOMPARE(c.gesture().drag->live, std::optional<Drag::Place>(Drag::Place { 3, 720, 780 }));
        c.relayout();
        QCOMPARE(labelTime(), timeRange(c.date(3, 720), c.date(3, 780)));
        // Released: the place is held until the picture shows the block there.
        c.pointerUp(pointAt(3, 750));
        QVERIFY(!c.gesture().drag);
        QCOMPARE(c.gesture().held.spans.value(u"b1"_s), (Drag::Place { 3, 720, 780 }));
        c.relayout();
        QCOMPARE(labelTime(), timeRange(c.date(3, 720), c.date(3, 780)));
    }

    void dragPreview()
    {
        GridSnapshot s = week(1);
        s.allDayDayLanes = { { 4, 2 } };
        // A five-minute event, copied with Alt to 10:00 on day 3.
        s.events[0].to = s.events[0].from + 5;
        s.events[0].start = weekMoment(0, s.events[0].from);
        s.events[0].end = weekMoment(0, s.events[0].to);
        s.events[0].editable = true;
        CalendarCanvas& c = make(s);
        const GridItem item = s.events[0];
        dragTo(pointAt(0, 482), pointAt(3, 602), true);
        QVERIFY(c.gesture().drag->copying);
        QCOMPARE(c.gesture().drag->live, std::optional<Drag::Place>(Drag::Place { 3, 600, 605 }));
        c.relayout();
        // A copy shows the ghost at the live place, never less than 14 points high.
        QVERIFY(!c.overlays().ghost->isHidden());
        QCOMPARE(c.overlays().ghost->frame().top(), c.y(600));
        QCOMPARE(c.overlays().ghost->frame().height(), 14.0);
        QCOMPARE(c.overlays().ghost->fillColor().alphaF(), 0.85f);
        // The source box stays where it is while copying.
        QCOMPARE(c.pools().pool.value(u"e|e0"_s)->frame(), c.frameOf(item));
        // Over the all-day area of a day with two lanes: the third lane, the box hidden, the header grown.
        canvas->pointerMoved(
            { QPointF(CalendarCanvas::gutter + 450, CalendarCanvas::dateRow + 10), false, false, false, 0 });
        QVERIFY(!c.gesture().drag->copying);
        QCOMPARE(c.gesture().drag->toAllDay, std::optional<int>(4));
        c.relayout();
        QVERIFY(c.overlays().ghost->isHidden());
        QVERIFY(!c.overlays().allDayGhost->isHidden());
        QCOMPARE(c.overlays().allDayGhost->frame(), c.allDayFrame(4, 4, 2));
        QCOMPARE(c.pools().pool.value(u"e|e0"_s)->opacity(), 0.0);
        QCOMPARE(c.allDayExtent(), 8 + 3 * 19.0);
        // Released in the body: the box shows its held place until the model moves it.
        canvas->pointerMoved({ pointAt(5, 902), false, false, false, 0 });
        c.pointerUp(pointAt(5, 902));
        QCOMPARE(c.gesture().held.spans.value(u"e0"_s), (Drag::Place { 5, 900, 905 }));
        c.relayout();
        QCOMPARE(c.pools().pool.value(u"e|e0"_s)->frame().topLeft(), QPointF(c.x(5, 0, 0), c.y(900)));
        QCOMPARE(c.pools().pool.value(u"e|e0"_s)->opacity(), 1.0);
        QVERIFY(c.overlays().allDayGhost->isHidden());
    }

    // A box being moved is a copy taken at the press: a new picture while the
    // button is down (the other scheme, here) gives it the picture's colours,
    // and it stays where the pointer has it.
    void draggedBoxTakesTheNewLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark, then light") << true;
        QTest::newRow("light, then dark") << false;
    }
    void draggedBoxTakesTheNewLook()
    {
        QFETCH(bool, dark);
        const auto pictured = [](bool inDark) {
            GridSnapshot s = week(1);
            s.dark = inDark;
            const gridlooks::EventLook look = gridlooks::eventLook(
                RGB { 0.231, 0.51, 0.965 }, std::nullopt, inDark, gridlooks::surface(inDark, false));
            s.events[0].fill = look.fill;
            s.events[0].text = look.text;
            s.events[0].bar = look.bar;
            s.events[0].time = u"08:00 – 09:00"_s;
            s.events[0].start = weekMoment(0, 480);
            s.events[0].end = weekMoment(0, 540);
            s.events[0].editable = true;
            return s;
        };
        const GridSnapshot first = pictured(dark);
        const GridSnapshot second = pictured(!dark);
        QVERIFY(first.events[0].fill != second.events[0].fill);
        CalendarCanvas& c = make(first);
        dragTo(pointAt(0, 510), pointAt(2, 630));
        QCOMPARE(c.gesture().drag->live, std::optional<Drag::Place>(Drag::Place { 2, 600, 660 }));
        c.relayout();
        const auto box = c.pools().pool.value(u"e|e0"_s);
        QVERIFY(box);
        QCOMPARE(box->fillColor(), toColor(first.events[0].fill));
        c.apply(second, 0);
        clock().advance(0.5);
        QCOMPARE(box->fillColor(), toColor(second.events[0].fill));
        QCOMPARE(box->bar().fillColor(), toColor(*second.events[0].bar));
        QCOMPARE(box->frame().top(), c.y(600));
        QCOMPARE(box->frame().left(), c.x(2, first.events[0].left, first.events[0].leftPts));
        // What the drag moves is still the item pressed.
        QCOMPARE(c.gesture().drag->target.item()->item.from, first.events[0].from);
        QCOMPARE(c.gesture().drag->target.item()->item.day, first.events[0].day);
    }

    void bodyReport()
    {
        // The host listens from the start: the first layout tells the body, the next ones do not again.
        QList<QRectF> reports;
        canvas = std::make_unique<CalendarCanvas>();
        CalendarCanvas& c = *canvas;
        c.actions.body = [&](const QRectF& r) { reports << r; };
        c.setAttribute(Qt::WA_DontShowOnScreen);
        c.resize(756, 661);
        c.show();
        clock().advance(0.2);
        c.apply(week(), 0);
        c.relayout();
        c.relayout();
        clock().advance(0.05);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].size(), QSizeF(700, 600));
    }

    void slowApplyIsLogged_data()
    {
        QTest::addColumn<bool>("focus");
        QTest::newRow("plain") << false;
        QTest::newRow("overlay") << true;
    }
    void slowApplyIsLogged()
    {
        QFETCH(bool, focus);
        CalendarCanvas& c = make();
        GridSnapshot s = week();
        s.focus = focus;
        double t = 0;
        Perf::setClock([&t] { return t += 0.005; }); // every timed span takes at least 5 ms
        Perf::enable(); // the timing log is off unless asked for
        const auto logOff = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        QTest::ignoreMessage(QtInfoMsg,
            QRegularExpression(focus ? u"^canvas apply \\(overlay\\) [0-9.]+ms$"_s : u"^canvas apply [0-9.]+ms$"_s));
        c.apply(s, 0);
        Perf::setClock({});
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("blur");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("blur") << false << true;
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(bool, blur);
        GridSnapshot s = week(30);
        s.dark = dark;
        s.blurOthers = blur;
        s.cursor = GridSnapshot::Cursor { 3, 600 };
        CalendarCanvas& c = make(s);
        clock().advance(0.3); // the blur has faded in
        QImage image(c.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        LayerRenderer::render(*c.rootLayer(), image);
        QVERIFY(!image.isNull());
        QVERIFY(!uniform(image));
        // The ground is the scheme's surface.
        const QColor ground = image.pixelColor(CalendarCanvas::gutter + 5, int(c.headerHeight()) + 5);
        QCOMPARE(ground.lightness() < 128, dark);
        // The canvas tells the window it covers all of its area, so nothing
        // under it is painted: it does, every pixel opaque.
        QVERIFY(c.testAttribute(Qt::WA_OpaquePaintEvent));
        const auto opaqueAt = [&](int y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            return std::all_of(row, row + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
        };
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(opaqueAt(y), qPrintable(u"row %1"_s.arg(y)));
        QVERIFY(Artefacts::keep(image, u"canvas-%1.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()))));
    }
};

TOLVA_TEST_MAIN(TestCalendarCanvas)
#include "tst_CalendarCanvas.moc"
