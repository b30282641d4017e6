#include "ModelTestSupport.h"
#include "TestMain.h"
#include "WindowTestSupport.h"

#include "app/WindowWidth.h"
#include "canvas/WindowMotion.h"
#include "model/core/CalendarModel.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QTest>

using namespace Qt::StringLiterals;

class WindowWidthTest : public ModelSuite {
    Q_OBJECT

protected:
    void setUpSuite() override
    {
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
    }
    void setUpTest() override
    {
        m_width.reset();
        m_model.reset();
        FrameClock::shared().reset();
        Motion::setReducedOverride(false);
        m_model = std::make_unique<CalendarModel>();
        auto frame = std::make_unique<FakeWindowFrame>();
        m_frame = frame.get();
        m_width = std::make_unique<WindowWidth>(std::move(frame));
        m_width->setModel(m_model.get());
    }

    /// The calendar area's width that gives a width class.
    void widthClass(CalendarModel::WidthClass widthClass)
    {
        const double widths[] = { 300, 500, 700, 900 };
        m_model->calendarWidthChanged(widths[int(widthClass)], true);
        QVERIFY(m_model->widthClass() == widthClass);
    }
    static void run(double seconds) { FrameClock::shared().advance(seconds); }
    /// Past every animation, slide and tail.
    static void settle() { run(1.0); }

    FakeWindowFrame* m_frame = nullptr;
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<WindowWidth> m_width;

private Q_SLOTS:
    // What `need` does with the remembered frame, from a window 800 wide.
    void need_data()
    {
        QTest::addColumn<double>("first"); // a first need (0: none)
        QTest::addColumn<int>("userWidth"); // the user resizes afterwards (0: not)
        QTest::addColumn<double>("needed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pushedFrom"); // 0: nothing remembered
        QTest::addColumn<double>("pushedTo");
        QTest::newRow("widens") << 0.0 << 0 << 1000.0 << 1000 << 800 << 1000.0;
        QTest::newRow("half a point is no widening") << 0.0 << 0 << 800.4 << 800 << 0 << 0.0;
        QTest::newRow("widens again from the same frame") << 1000.0 << 0 << 1200.0 << 1200 << 800 << 1200.0;
        QTest::newRow("narrows back to the user's width") << 1000.0 << 0 << 700.0 << 800 << 0 << 0.0;
        QTest::newRow("narrows to what is needed") << 1000.0 << 0 << 900.0 << 900 << 800 << 900.0;
        QTest::newRow("as much as before") << 1000.0 << 0 << 1000.0 << 1000 << 800 << 1000.0;
        QTest::newRow("the user resized since") << 1000.0 << 1100 << 700.0 << 1100 << 0 << 0.0;
    }
    void need()
    {
        QFETCH(double, first);
        QFETCH(int, userWidth);
        QFETCH(double, needed);
        if (first > 0) {
            m_width->need(first);
            settle();
        }
        if (userWidth)
            m_frame->frame.setWidth(userWidth);
        m_width->need(needed);
        settle();
        QTEST(m_frame->frame.width(), "width");
        QCOMPARE(m_frame->frame.x(), 100);
        QFETCH(int, pushedFrom);
        QCOMPARE(m_width->pushed().has_value(), pushedFrom != 0);
        if (pushedFrom) {
            QCOMPARE(m_width->pushed()->from.width(), pushedFrom);
            QTEST(m_width->pushed()->to, "pushedTo");
        }
    }

    // The floor holds once the widening is done; any slide puts 340 back.
    void minimumWidth()
    {
        m_width->need(1000, 900);
        QCOMPARE(m_frame->minimum, 340); // not while the window is still narrower
        settle();
        QCOMPARE(m_frame->minimum, 900);
        widthClass(CalendarModel::WidthClass::Medium);
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        settle();
        QCOMPARE(m_frame->minimum, int(WindowWidth::plain));
    }

    // Opening and closing the sidebar in each width class.
    void slideSidebar_data()
    {
        QTest::addColumn<CalendarModel::WidthClass>("widthClass");
        QTest::addColumn<bool>("slides");
        QTest::newRow("compact") << CalendarModel::WidthClass::Compact << true;
        QTest::newRow("small") << CalendarModel::WidthClass::Small << true;
        QTest::newRow("medium") << CalendarModel::WidthClass::Medium << true;
        QTest::newRow("regular: the sidebar fits") << CalendarModel::WidthClass::Regular << false;
    }
    void slideSidebar()
    {
        QFETCH(CalendarModel::WidthClass, widthClass);
        QFETCH(bool, slides);
        this->widthClass(widthClass);
        QCOMPARE(m_width->slideSidebar(true, m_model.get()), slides);
        if (!slides) {
            QCOMPARE(m_frame->frame.width(), 800);
            return;
        }
        QCOMPARE(m_model->sidebarReveal(), std::optional<double>(0));
        run(0.1);
        const double reveal = m_model->sidebarReveal().value_or(-1);
        QVERIFY(reveal > 0 && reveal < 272);
        QVERIFY(m_frame->frame.width() > 800 && m_frame->frame.width() < 1072);
        QCOMPARE(m_frame->updates, 0); // only the last frame repaints
        run(0.3);
        QCOMPARE(m_frame->frame, QRect(100, 100, 1072, 700));
        QCOMPARE(m_frame->updates, 1);
        QVERIFY(!m_model->sidebarReveal());
        QCOMPARE(m_width->pushed()->from, QRect(100, 100, 800, 700));

        // Closing goes back to the frame from before.
        m_frame->frame.moveLeft(150);
        QVERIFY(m_width->slideSidebar(false, m_model.get()));
        settle();
        QCOMPARE(m_frame->frame, QRect(100, 100, 800, 700));
        QVERIFY(!m_width->pushed());
    }

    // After a resize by hand, closing the sidebar leaves the width alone.
    void closingAfterAResizeByHand()
    {
        widthClass(CalendarModel::WidthClass::Medium);
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        settle();
        QVERIFY(m_width->byHand(1300));
        m_width->resizedByHand(1300);
        m_frame->frame.setWidth(1300);
        QVERIFY(!m_width->pushed());
        QVERIFY(!m_width->slideSidebar(false, m_model.get()));
        QCOMPARE(m_frame->frame.width(), 1300);
    }

    // The sidebar hidden by a narrow window comes back when the user widens it
    // again (on a screen 1600 wide): in a window that gives the calendar a
    // regular width it fits, and the window keeps the width the user gave it;
    // a narrower one widens by the sidebar.
    void sidebarBackAfterANarrowWindow_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("width");
        QTest::newRow("wide again") << QList<int> { 1400, 480, 1600 } << 1600;
        QTest::newRow("wide again, by a medium width") << QList<int> { 1400, 480, 700, 1600 } << 1600;
        QTest::newRow("medium: widened by the sidebar") << QList<int> { 1400, 480, 700 } << 972;
        QTest::newRow("still narrow: no sidebar") << QList<int> { 1400, 480, 560 } << 560;
    }
    void sidebarBackAfterANarrowWindow()
    {
        QFETCH(QList<int>, widths);
        m_frame->screen = QRect(0, 0, 1600, 1000);
        m_frame->frame = QRect(0, 0, widths.first(), 900);
        m_model->sidebarWillSlide = [this](bool shown) { m_width->slideSidebar(shown, m_model.get()); };
        // As the window reports a width by hand: the window's width, then the
        // calendar area's as the layout lays it out (the sidebar beside it).
        const auto layOut = [this] {
            const int sidebar = m_model->sidebarShown() ? 272 : 0;
            m_model->calendarWidthChanged(m_frame->frame.width() - sidebar, false);
        };
        for (const int width : widths) {
            m_frame->frame.setWidth(width);
            if (m_width->byHand(width))
                m_width->resizedByHand(width);
            m_model->windowWidthChanged(width, true);
            layOut();
            for (int turn = 0; turn < 3; ++turn) {
                ModelEnvironment::settle();
                settle();
                layOut();
            }
        }
        QTEST(m_frame->frame.width(), "width");
        QVERIFY(m_frame->frame.right() < 1600);
        QCOMPARE(m_model->sidebarShown(), m_frame->frame.width() >= 600);
    }

    // Near the screen's right edge a wider window moves left, never past the left edge;
    // under Wayland only the width changes.
    void fitted_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<bool>("placeable");
        QTest::addColumn<QRect>("opened");
        QTest::newRow("room on the right") << QRect(100, 50, 800, 700) << true << QRect(100, 50, 1072, 700);
        QTest::newRow("at the right edge") << QRect(1500, 50, 400, 700) << true << QRect(1248, 50, 672, 700);
        QTest::newRow("wider than the screen") << QRect(40, 50, 1800, 700) << true << QRect(0, 50, 2072, 700);
        QTest::newRow("wayland") << QRect(1500, 50, 400, 700) << false << QRect(1500, 50, 672, 700);
    }
    void fitted()
    {
        QFETCH(QRect, start);
        QFETCH(bool, placeable);
        m_frame->frame = start;
        m_frame->placeableWindow = placeable;
        widthClass(CalendarModel::WidthClass::Compact);
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        settle();
        QTEST(m_frame->frame, "opened");
        // Closing restores the frame from before (its x only where windows can be placed).
        QVERIFY(m_width->slideSidebar(false, m_model.get()));
        settle();
        QCOMPARE(m_frame->frame.width(), start.width());
        QCOMPARE(m_frame->frame.x(), start.x());
    }

    // A full-screen or maximised window, a live resize or a running slide stop what they guard.
    void guards_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("needActs");
        QTest::addColumn<bool>("slideActs");
        QTest::addColumn<bool>("swipeActs");
        QTest::newRow("free") << u"free"_s << true << true << true;
        QTest::newRow("no window") << u"gone"_s << false << false << false;
        QTest::newRow("full screen") << u"full"_s << false << false << false;
        QTest::newRow("maximised") << u"max"_s << false << false << false;
        QTest::newRow("live resize") << u"live"_s << false << false << true;
    }
    void guards()
    {
        QFETCH(QString, state);
        widthClass(CalendarModel::WidthClass::Compact);
        m_frame->gone = state == u"gone"_s;
        m_frame->full = state == u"full"_s;
        m_frame->max = state == u"max"_s;
        m_frame->live = state == u"live"_s;
        m_width->swipe(0.5, false);
        QTEST(m_frame->frame.width() != 800, "swipeActs");
        m_frame->frame.setWidth(800);
        m_width->endSwipe(false, false, m_model.get());
        settle();
        m_frame->frame.setWidth(800);
        QTEST(m_width->slideSidebar(true, m_model.get()), "slideActs");
        settle();
        m_frame->frame.setWidth(700);
        m_width->need(900);
        settle();
        QTEST(m_frame->frame.width() == 900, "needActs");
    }

    // While a slide runs, swipes leave the window alone and no second slide starts.
    void slideRunning()
    {
        widthClass(CalendarModel::WidthClass::Compact);
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        run(0.1);
        QVERIFY(m_width->sliding());
        const QRect during = m_frame->frame;
        m_width->swipe(0.2, false);
        QCOMPARE(m_frame->frame, during);
        QVERIFY(!m_width->slideSidebar(false, m_model.get()));
        settle();
        QCOMPARE(m_frame->frame.width(), 1072);
    }

    // `widen` never narrows, stops at the screen, forgets the remembered frame
    // and always answers, even when it cannot act.
    void widen_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("answer");
        QTest::newRow("wider") << u"free"_s << 1400.0 << 1400.0;
        QTest::newRow("never narrower") << u"free"_s << 600.0 << 800.0;
        QTest::newRow("up to the screen") << u"free"_s << 2400.0 << 1920.0;
        QTest::newRow("full screen: the width it has") << u"full"_s << 1400.0 << 800.0;
        QTest::newRow("maximised: the width it has") << u"max"_s << 1400.0 << 800.0;
        QTest::newRow("no window") << u"gone"_s << 1400.0 << 0.0;
    }
    void widen()
    {
        QFETCH(QString, state);
        QFETCH(double, asked);
        m_frame->full = state == u"full"_s;
        m_frame->max = state == u"max"_s;
        m_frame->gone = state == u"gone"_s;
        m_width->need(900); // something remembered that the widening forgets
        if (state == u"free"_s) {
            settle();
            m_frame->frame.setWidth(800);
            m_width->resizedByHand(800);
            m_width->need(900);
            QVERIFY(m_width->pushed());
        }
        QList<double> answers;
        m_width->widen(asked, [&answers](double width) { answers.append(width); });
        settle();
        QFETCH(double, answer);
        QCOMPARE(answers, QList<double> { answer });
        if (state == u"free"_s) {
            QCOMPARE(double(m_frame->frame.width()), answer);
            QVERIFY(!m_width->pushed());
            QCOMPARE(m_width->setWidth(), std::optional<double>(answer));
        }
    }

    // A widening asked for during a slide waits for it, then widens and answers.
    void widenAfterTheSlide()
    {
        widthClass(CalendarModel::WidthClass::Compact);
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        run(0.1);
        QList<double> answers;
        m_width->widen(1400, [&answers](double width) { answers.append(width); });
        QVERIFY(answers.isEmpty());
        run(0.3); // the slide ends
        QVERIFY(answers.isEmpty());
        settle();
        QCOMPARE(answers, QList<double> { 1400 });
        QCOMPARE(m_frame->frame.width(), 1400);
    }

    // The model's day count comes through a widening that could not act.
    void showDaysInFullScreen()
    {
        m_width->install(m_model.get());
        widthClass(CalendarModel::WidthClass::Small);
        m_frame->full = true;
        m_model->showDays(7);
        QCOMPARE(m_model->dayCount(), 7);
        m_frame->full = false;
        m_model->showDays(9); // now the window widens first
        QCOMPARE(m_model->dayCount(), 7);
        settle();
        QCOMPARE(m_model->dayCount(), 9);
        QCOMPARE(m_frame->frame.width(), 1400);
    }

    // `moving` holds through a slide and 0.1 s after it, and the canvas sees it.
    void movingTail()
    {
        widthClass(CalendarModel::WidthClass::Compact);
        QVERIFY(!m_width->moving());
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        QVERIFY(m_width->moving());
        QVERIFY(WindowMotion::moving());
        run(0.36);
        QVERIFY(!m_width->sliding());
        QVERIFY(m_width->moving());
        QVERIFY(!m_width->byHand(1500)); // nothing is by hand while moving
        run(0.08);
        QVERIFY(m_width->moving());
        run(0.03);
        QVERIFY(!m_width->moving());
        QVERIFY(!WindowMotion::moving());
        QCOMPARE(m_width->moves(), 0);
    }

    // A width is by hand unless it is ours (within a point) or made while moving.
    void byHand_data()
    {
        QTest::addColumn<double>("setWidth"); // 0: none set
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("byHand");
        QTest::newRow("nothing set") << 0.0 << 900.0 << true;
        QTest::newRow("ours") << 1000.0 << 1000.0 << false;
        QTest::newRow("within a point") << 1000.0 << 1001.0 << false;
        QTest::newRow("further") << 1000.0 << 1001.5 << true;
    }
    void byHand()
    {
        QFETCH(double, setWidth);
        if (setWidth > 0) {
            m_width->resizedByHand(setWidth);
            QCOMPARE(m_width->setWidth(), std::optional<double>(setWidth));
        }
        QFETCH(double, width);
        QTEST(m_width->byHand(width), "byHand");
    }

    // Swipes: a hidden sidebar widens a narrow window with the reveal; the
    // user's own width never changes when a shown sidebar is swiped away.
    void swipe_data()
    {
        QTest::addColumn<CalendarModel::WidthClass>("widthClass");
        QTest::addColumn<bool>("wasShown");
        QTest::addColumn<int>("halfway");
        QTest::newRow("showing, compact") << CalendarModel::WidthClass::Compact << false << 936;
        QTest::newRow("showing, regular") << CalendarModel::WidthClass::Regular << false << 800;
        QTest::newRow("hiding, the user's width") << CalendarModel::WidthClass::Compact << true << 800;
    }
    void swipe()
    {
        QFETCH(CalendarModel::WidthClass, widthClass);
        QFETCH(bool, wasShown);
        this->widthClass(widthClass);
        m_width->swipe(0.5, wasShown);
        QTEST(m_frame->frame.width(), "halfway");
        m_width->swipe(2.0, wasShown); // clamped
        QVERIFY(m_frame->frame.width() <= 1072);
    }

    // A swipe that opens in a narrow window remembers the frame it started from
    // and stores the state once settled; closing it again restores the width.
    void endSwipe()
    {
        widthClass(CalendarModel::WidthClass::Compact);
        m_model->setSidebarShown(false);
        m_model->setSidebarReveal(136);
        m_width->swipe(0.5, false);
        m_width->endSwipe(true, false, m_model.get());
        QVERIFY(m_width->sliding());
        settle();
        QVERIFY(m_model->sidebarShown());
        QVERIFY(!m_model->sidebarReveal());
        QCOMPARE(m_frame->frame.width(), 1072);
        QCOMPARE(m_width->pushed()->from.width(), 800);

        m_model->setSidebarReveal(100);
        m_width->swipe(0.4, true);
        QVERIFY(m_frame->frame.width() < 1072);
        m_width->endSwipe(false, true, m_model.get());
        settle();
        QVERIFY(!m_model->sidebarShown());
        QCOMPARE(m_frame->frame.width(), 800);
        QVERIFY(!m_width->pushed());
        QVERIFY(!m_width->moving());
    }

    // A swipe that ends in full screen stores its outcome and lets `moving` fall.
    void endSwipeInFullScreen()
    {
        widthClass(CalendarModel::WidthClass::Compact);
        m_model->setSidebarShown(false);
        m_model->setSidebarReveal(200);
        m_width->swipe(0.7, false);
        QVERIFY(m_width->moving());
        m_frame->full = true;
        m_width->endSwipe(true, false, m_model.get());
        QVERIFY(m_model->sidebarShown());
        QVERIFY(!m_model->sidebarReveal());
        settle();
        QVERIFY(!m_width->moving());
    }

    // A swipe ending during a slide takes it over: one slide steps the window,
    // each slide is counted once, and `moving` falls 0.1 s after the last.
    void swipeEndsDuringASlide()
    {
        widthClass(CalendarModel::WidthClass::Compact);
        QVERIFY(m_width->slideSidebar(true, m_model.get()));
        settle();
        m_model->setSidebarShown(false);
        QVERIFY(m_width->slideSidebar(false, m_model.get()));
        run(0.1);
        const int reached = m_frame->frame.width();
        QVERIFY(reached > 800 && reached < 1072);
        m_width->endSwipe(true, false, m_model.get());
        QCOMPARE(m_width->moves(), 2); // the retired slide's tail and the new slide
        m_frame->frames.clear();
        run(0.4);
        // Only the new slide moved the window: steadily wider, from where the old one stood.
        QVERIFY(!m_frame->frames.isEmpty());
        int last = reached;
        for (const QRect& frame : std::as_const(m_frame->frames)) {
            QVERIFY2(frame.width() >= last, qPrintable(QString::number(frame.width())));
            last = frame.width();
        }
        QCOMPARE(m_frame->frame.width(), reached + 272);
        QVERIFY(m_model->sidebarShown());
        QVERIFY(!m_model->sidebarReveal());
        run(0.11);
        QCOMPARE(m_width->moves(), 0);
        QVERIFY(!m_width->moving());
    }

    // Under reduced motion a slide jumps to its end and still settles the model.
    void reducedMotion()
    {
        Motion::setReducedOverride(true);
        widthClass(CalendarModel::WidthClass::Compact);
        m_model->setSidebarShown(false);
        m_width->endSwipe(true, false, m_model.get());
        QVERIFY(!m_width->sliding());
        QCOMPARE(m_frame->frame.width(), 1072);
        QVERIFY(m_model->sidebarShown());
        QVERIFY(!m_model->sidebarReveal());
        Motion::setReducedOverride(false);
    }

    // The model's window requests: the frame, and only web pages opened.
    void requests()
    {
        QCOMPARE(m_width->mainWindowFrame(), QRectF(100, 100, 800, 700));
        m_frame->gone = true;
        QCOMPARE(m_width->mainWindowFrame(), QRectF());
        QCOMPARE(WindowWidth::shared(), m_width.get());
    }

    // Once installed it is the model's window until it goes: then the model
    // shows the days asked for at once.
    void install()
    {
        widthClass(CalendarModel::WidthClass::Small);
        m_width->install(m_model.get());
        m_model->showDays(9);
        QCOMPARE(m_model->dayCount(), 4); // widening first
        m_width.reset(); // the widening under way ends with the window
        QCOMPARE(m_model->dayCount(), 9);
        m_model->showDays(12);
        QCOMPARE(m_model->dayCount(), 12);
    }
};

TOLVA_TEST_MAIN(WindowWidthTest)
#include "tst_WindowWidth.moc"
