#include "ModelTestSupport.h"
#include "TestMain.h"
#include "WindowTestSupport.h"

#include "app/HeaderSwipe.h"
#include "app/MainWindow.h"
#include "app/WindowWidth.h"
#include "app/modal/WindowModal.h"
#include "app/window/ContentView.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using namespace Qt::StringLiterals;

using Scroll = HeaderSwipe::Scroll;
using Phase = HeaderSwipe::Scroll::Phase;
using Mouse = HeaderSwipe::Mouse;

Q_DECLARE_METATYPE(Phase)

namespace {

/// The calendar's body: right of the sidebar and the hours, below the header.
const QRectF body(328, 120, 700, 600);

const QPointF onHeader(600, 100);
const QPointF inBody(600, 400);
const QPointF inHours(300, 400);
const QPointF inSidebar(100, 400);
const QPointF inTitleRow(600, 30);

Scroll scrollAt(Phase phase, QPointF at, double dx, double dy, double time, bool command = false)
{
    Scroll event;
    event.phase = phase;
    event.at = at;
    event.dx = dx;
    event.dy = dy;
    event.inverted = true; // the deltas follow the fingers
    event.command = command;
    event.time = time;
    return event;
}

Mouse mouseAt(Mouse::Kind kind, QPointF at, double screenX, double time, Qt::KeyboardModifiers modifiers = {})
{
    Mouse event;
    event.kind = kind;
    event.at = at;
    event.screenX = screenX;
    event.time = time;
    event.modifiers = modifiers;
    return event;
}

/// Asks a question through `questions` and keeps the answer, so the test can look while it is up.
QCoro::Task<void> askInto(Questions* questions, std::shared_ptr<std::optional<int>> into)
{
    const QList<ModalButton> buttons { ModalButton(u"OK"_s, ModalButtonKind::secondary, true) };
    QCoro::Task<std::optional<int>> asking = questions->ask(u"Go on?"_s, std::nullopt, std::nullopt, false, buttons);
    *into = co_await std::move(asking);
}

} // namespace

class HeaderSwipeTest : public ModelSuite {
    Q_OBJECT

protected:
    void setUpSuite() override
    {
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
    }
    void setUpTest() override
    {
        m_swipe.reset();
        m_width.reset();
        m_model.reset();
        FrameClock::shared().reset();
        m_model = std::make_unique<CalendarModel>();
        m_model->setConnection(Connection { QUrl(u"https://a.example"_s), u"k"_s });
        m_model->setCalendarFrame(body);
        auto frame = std::make_unique<FakeWindowFrame>();
        m_frame = frame.get();
        m_width = std::make_unique<WindowWidth>(std::move(frame));
        m_width->setModel(m_model.get());
        m_swipe = std::make_unique<HeaderSwipe>(m_width.get());
        m_swipe->start(m_model.get());
    }
    static void settle() { FrameClock::shared().advance(1.0); }

    FakeWindowFrame* m_frame = nullptr;
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<WindowWidth> m_width;
    std::unique_ptr<HeaderSwipe> m_swipe;

private Q_SLOTS:
    // The first moving event decides whether a gesture moves the sidebar.
    void decision_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("command");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("tracking"); // -1 undecided, 0 declined, 1 followed
        QTest::newRow("vertical over the header") << onHeader << 1.0 << 5.0 << false << false << 0;
        QTest::newRow("right over the header shows") << onHeader << 5.0 << 1.0 << false << false << 1;
        QTest::newRow("left over the header while hidden") << onHeader << -5.0 << 0.0 << false << false << 0;
        QTest::newRow("left over the header hides") << onHeader << -5.0 << 0.0 << false << true << 1;
        QTest::newRow("no travel yet") << onHeader << 0.0 << 0.0 << false << false << -1;
        QTest::newRow("over the body") << inBody << 5.0 << 0.0 << false << false << 0;
        QTest::newRow("over the shown sidebar") << inSidebar << -5.0 << 0.0 << false << true << 1;
        QTest::newRow("over the hours") << inHours << 5.0 << 0.0 << false << false << 1;
        QTest::newRow("Ctrl anywhere, down shows") << inBody << 0.0 << 5.0 << true << false << 1;
        QTest::newRow("Ctrl anywhere, up hides") << inBody << 0.0 << -5.0 << true << true << 1;
        QTest::newRow("Ctrl, down while shown") << inBody << 0.0 << 5.0 << true << true << 0;
    }
    void decision()
    {
        QFETCH(QPointF, at);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, command);
        QFETCH(bool, shown);
        m_model->setSidebarShown(shown);
        m_swipe->scroll(scrollAt(Phase::Began, at, dx, dy, 0, command));
        QFETCH(int, tracking);
        const std::optional<bool> expected = tracking < 0 ? std::nullopt : std::optional<bool>(tracking == 1);
        QCOMPARE(m_swipe->tracking(), expected);
        QCOMPARE(m_model->sidebarReveal().has_value(), tracking == 1);
        if (tracking == 1)
            QCOMPARE(
                *m_model->sidebarReveal(), std::clamp((shown ? 272.0 : 0.0) + dx + (command ? dy : 0), 0.0, 272.0));
    }

    // No gesture is followed without a server, under a sheet or outside the main window.
    void declined_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("no connection") << u"connection"_s;
        QTest::newRow("a sheet covers the calendar") << u"sheet"_s;
        QTest::newRow("another window") << u"window"_s;
        QTest::newRow("the sidebar is away") << u"away"_s;
    }
    void declined()
    {
        QFETCH(QString, why);
        if (why == u"connection"_s)
            m_model->setConnection(std::nullopt);
        if (why == u"sheet"_s)
            m_model->setSheet(Sheet::Links);
        if (why == u"away"_s)
            m_model->setSheet(Sheet::Settings);
        Scroll event = scrollAt(Phase::Began, onHeader, 5, 0, 0);
        event.mainWindow = why != u"window"_s;
        m_swipe->scroll(event);
        QCOMPARE(m_swipe->tracking(), std::optional<bool>(false));
        QVERIFY(!m_model->sidebarReveal());
    }

    // A gesture settles by position plus 0.18 s of its speed; resting fingers drop the speed.
    void settlesOpen_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("open");
        QTest::newRow("a quick flick from 60") << 60.0 << 800.0 << true;
        QTest::newRow("a slow one from 60") << 60.0 << 400.0 << false;
        QTest::newRow("past half, still") << 140.0 << 0.0 << true;
        QTest::newRow("past half, flung back") << 200.0 << -500.0 << false;
    }
    void settlesOpen()
    {
        QFETCH(double, shown);
        QFETCH(double, velocity);
        QTEST(HeaderSwipe::settlesOpen(shown, velocity), "open");
    }

    void settling_data()
    {
        QTest::addColumn<double>("endAt");
        QTest::addColumn<bool>("open");
        QTest::newRow("lifted at once: the speed carries") << 0.05 << true;
        QTest::newRow("rested first: position alone") << 0.13 << false;
    }
    void settling()
    {
        m_model->setSidebarShown(false);
        m_swipe->scroll(scrollAt(Phase::Began, onHeader, 20, 0, 0));
        m_swipe->scroll(scrollAt(Phase::Changed, onHeader, 20, 0, 0.02));
        m_swipe->scroll(scrollAt(Phase::Changed, onHeader, 20, 0, 0.04));
        QCOMPARE(m_model->sidebarReveal(), std::optional<double>(60));
        QVERIFY(m_swipe->velocity() > 800);
        QFETCH(double, endAt);
        m_swipe->scroll(scrollAt(Phase::Ended, onHeader, 0, 0, endAt));
        settle();
        QTEST(m_model->sidebarShown(), "open");
        QVERIFY(!m_model->sidebarReveal());
        QCOMPARE(m_swipe->tracking(), std::optional<bool>(true)); // until the next gesture
    }

    // In a narrow window the swipe widens the window with the reveal.
    void swipeWidensANarrowWindow()
    {
        m_model->calendarWidthChanged(300, true); // compact
        m_model->setSidebarShown(false);
        m_swipe->scroll(scrollAt(Phase::Began, onHeader, 136, 0, 0));
        QCOMPARE(m_frame->frame.width(), 936);
        m_swipe->scroll(scrollAt(Phase::Changed, onHeader, 14, 0, 0.01));
        QCOMPARE(m_frame->frame.width(), 950);
        m_swipe->scroll(scrollAt(Phase::Ended, onHeader, 0, 0, 0.3));
        settle();
        QVERIFY(m_model->sidebarShown());
        QCOMPARE(m_frame->frame.width(), 1072);
    }

    // Ctrl with a plain wheel over the header, sidebar or hours shows or hides at once.
    void commandWheel_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("command");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("down over the header shows") << onHeader << true << 1.0 << false << true;
        QTest::newRow("up over the hours hides") << inHours << true << -1.0 << true << false;
        QTest::newRow("without Ctrl: nothing") << onHeader << false << 1.0 << false << false;
        QTest::newRow("over the body: nothing") << inBody << true << 1.0 << false << false;
    }
    void commandWheel()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, command);
        QFETCH(double, dy);
        QFETCH(bool, shownBefore);
        m_model->setSidebarShown(shownBefore);
        Scroll event = scrollAt(Phase::None, at, 0, dy, 0, command);
        m_swipe->scroll(event);
        QTEST(m_model->sidebarShown(), "shownAfter");
    }

    // In the hours column a click toggles the sidebar and a drag moves it.
    void hours_data()
    {
        QTest::addColumn<double>("dragTo"); // the pointer's screen x (0: no drag)
        QTest::addColumn<double>("releaseAfter");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a click") << 0.0 << 0.1 << true;
        QTest::newRow("two points is still a click") << 302.0 << 0.1 << true;
        QTest::newRow("a drag past half") << 500.0 << 0.2 << true;
        QTest::newRow("a short drag that rests") << 360.0 << 0.2 << false;
        QTest::newRow("a short flick") << 360.0 << 0.01 << true;
    }
    void hours()
    {
        QFETCH(double, dragTo);
        QFETCH(double, releaseAfter);
        m_model->setSidebarShown(false);
        m_swipe->mouse(mouseAt(Mouse::Kind::Press, inHours, 300, 0));
        QVERIFY(m_swipe->hoursPressed());
        double at = 0;
        if (dragTo > 0) {
            at = 0.05;
            m_swipe->mouse(mouseAt(Mouse::Kind::Drag, inHours, dragTo, at));
            const bool moved = std::abs(dragTo - 300) >= HeaderSwipe::dragStart;
            QCOMPARE(m_model->sidebarReveal().has_value(), moved);
        }
        m_swipe->mouse(mouseAt(Mouse::Kind::Release, inHours, dragTo > 0 ? dragTo : 300, at + releaseAfter));
        settle();
        QTEST(m_model->sidebarShown(), "shown");
        QVERIFY(!m_swipe->hoursPressed());
    }

    // A press with a modifier, in the month view, or during a reveal is not recorded.
    void hoursPressIgnored_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("Shift") << u"shift"_s;
        QTest::newRow("Ctrl") << u"ctrl"_s;
        QTest::newRow("month view") << u"month"_s;
        QTest::newRow("a reveal under way") << u"reveal"_s;
        QTest::newRow("outside the column") << u"body"_s;
    }
    void hoursPressIgnored()
    {
        QFETCH(QString, why);
        Qt::KeyboardModifiers modifiers;
        if (why == u"shift"_s)
            modifiers = Qt::ShiftModifier;
        if (why == u"ctrl"_s)
            modifiers = Qt::ControlModifier;
        if (why == u"month"_s)
            m_model->setMonth(true);
        if (why == u"reveal"_s)
            m_model->setSidebarReveal(100);
        m_swipe->mouse(mouseAt(Mouse::Kind::Press, why == u"body"_s ? inBody : inHours, 300, 0, modifiers));
        QVERIFY(!m_swipe->hoursPressed());
    }

    // The mini month closes on a touch of the calendar, not of the title row or the sidebar.
    void miniMonth_data()
    {
        QTest::addColumn<QString>("touch");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click in the body") << u"click"_s << inBody << true;
        QTest::newRow("click in the title row") << u"click"_s << inTitleRow << false;
        QTest::newRow("click in the sidebar") << u"click"_s << inSidebar << false;
        QTest::newRow("right click in the body") << u"right"_s << inBody << true;
        QTest::newRow("scroll begins in the body") << u"scroll"_s << inBody << true;
        QTest::newRow("a key") << u"key"_s << QPointF() << true;
        QTest::newRow("typing") << u"typing"_s << QPointF() << false;
    }
    void miniMonth()
    {
        QFETCH(QString, touch);
        QFETCH(QPointF, at);
        m_model->monthView().setMiniMonth(ModelEnvironment::start());
        if (touch == u"click"_s)
            m_swipe->mouse(mouseAt(Mouse::Kind::Press, at, at.x(), 0));
        else if (touch == u"right"_s)
            m_swipe->mouse(mouseAt(Mouse::Kind::RightPress, at, at.x(), 0));
        else if (touch == u"scroll"_s)
            m_swipe->scroll(scrollAt(Phase::Began, at, 0, 3, 0));
        else
            m_swipe->key(true, touch == u"typing"_s);
        QFETCH(bool, closes);
        QCOMPARE(!m_model->monthView().miniMonth().has_value(), closes);
    }

    // Through the application: while a modal covers the main window's content,
    // a swipe, a click in the hours column or a click on the calendar (all on
    // the modal's backdrop) moves no sidebar and closes no mini month.
    void coveredWindowMovesNothing()
    {
        MainWindow window;
        window.setObjectName(u"main"_s);
        auto* content = new ContentView(*m_model);
        window.setCentralWidget(content);
        window.resize(1100, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_model->setCalendarFrame(body);
        m_model->setSidebarShown(false);
        m_model->monthView().setMiniMonth(ModelEnvironment::start());
        QWindow* handle = window.windowHandle();
        // A click on the backdrop may dismiss the modal: each touch gets one of its own.
        const auto cover = [&] {
            settle();
            if (!ContentView::coveredAt(handle))
                askInto(m_model->questions(), std::make_shared<std::optional<int>>());
            QVERIFY(ContentView::coveredAt(handle));
        };
        const auto click = [&](QPointF at) {
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(handle, &event);
            }
        };

        cover();
        for (int i = 0; i < 3; ++i) {
            QWheelEvent wheel(onHeader, window.mapToGlobal(onHeader), QPoint(), QPoint(40, 0), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, true);
            wheel.setTimestamp(ulong(1000 + i * 10));
            QCoreApplication::sendEvent(handle, &wheel);
        }
        QVERIFY(m_swipe->tracking() != std::optional<bool>(true));
        QVERIFY(!m_model->sidebarReveal());
        cover();
        click(inHours);
        QVERIFY(!m_swipe->hoursPressed());
        cover();
        click(inBody);
        settle();
        QVERIFY(!m_model->sidebarShown());
        QVERIFY(!m_model->sidebarReveal());
        QVERIFY(m_model->monthView().miniMonth());

        // Once nothing covers the window the same click in the hours column shows the sidebar.
        if (WindowModal::shared().isUp())
            WindowModal::shared().goBack();
        settle();
        QVERIFY(!ContentView::coveredAt(handle));
        click(inHours);
        settle();
        QVERIFY(m_model->sidebarShown());
    }

    // Through the application: where popovers are kept inside the window, a
    // click on one that hangs over the hours column is the popover's and
    // moves no sidebar; the same click with the popover gone shows it.
    void popoverOverHoursMovesNothing()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        const auto unforce = qScopeGuard([] { TolvaPopover::setForcedMode(std::nullopt); });
        MainWindow window;
        window.setObjectName(u"main"_s);
        auto* content = new ContentView(*m_model);
        window.setCentralWidget(content);
        window.resize(1100, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_model->setCalendarFrame(body);
        m_model->setSidebarShown(false);
        QWindow* handle = window.windowHandle();
        const auto click = [&](QPointF at) {
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(handle, &event);
            }
        };

        auto* anchor = new QWidget(&window);
        anchor->setGeometry(int(inHours.x()) - 10, int(inHours.y()) - 40, 20, 20);
        anchor->show();
        auto* list = new QWidget;
        list->setFixedSize(240, 160);
        QPointer<TolvaPopover> popover = new TolvaPopover(list, anchor);
        popover->open();
        QTest::qWait(50);
        QCOMPARE(popover->popoverMode(), TolvaPopover::Mode::overlay);
        QVERIFY(QRect(popover->mapTo(&window, QPoint()), popover->size()).contains(inHours.toPoint()));
        click(inHours);
        settle();
        QVERIFY(!m_swipe->hoursPressed());
        QVERIFY(!m_model->sidebarShown());

        if (popover) {
            popover->dismiss();
            delete popover;
        }
        settle();
        click(inHours);
        settle();
        QVERIFY(m_model->sidebarShown());
    }

    // Through the application: a touchpad without phases over the main window's
    // header is a gesture that begins, follows and ends after a pause.
    void phaselessTouchpad()
    {
        MainWindow window;
        window.setObjectName(u"main"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_model->setSidebarShown(false);
        QWindow* handle = window.windowHandle();
        for (int i = 0; i < 3; ++i) {
            // A third of a notch each: ten points of a touchpad.
            QWheelEvent wheel(onHeader, window.mapToGlobal(onHeader), QPoint(), QPoint(40, 0), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, true);
            wheel.setTimestamp(ulong(1000 + i * 10));
            QCoreApplication::sendEvent(handle, &wheel);
        }
        QCOMPARE(m_swipe->tracking(), std::optional<bool>(true));
        QCOMPARE(m_model->sidebarReveal(), std::optional<double>(30));
        settle(); // the pause ends the gesture, with the speed it had
        QVERIFY(m_model->sidebarShown());
        QVERIFY(!m_model->sidebarReveal());
    }
};

TOLVA_TEST_MAIN(HeaderSwipeTest)
#include "tst_HeaderSwipe.moc"
