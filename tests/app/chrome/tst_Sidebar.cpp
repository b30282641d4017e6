// The sidebar's frame, its foot and the editor column's footer.

#include "ModelTestSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollsSection.h"

#include "app/chrome/ChromeGround.h"
#include "app/chrome/GroundFade.h"
#include "app/chrome/Sidebar.h"
#include "app/chrome/SidebarFoot.h"
#include "app/chrome/SidebarFooter.h"
#include "app/chrome/TopBar.h"
#include "app/pane/CalendarTitle.h"
#include "app/sidebar/CalendarList.h"
#include "app/sidebar/PeekAnchor.h"
#include "app/sidebar/PeekRow.h"
#include "app/sidebar/QuickPollsPeek.h"
#include "model/preferences/PreferencesSection.h"
#include "net/ServerReach.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

/// Gives the model `count` writable calendars, so the list holds as many rows.
void fillCalendars(CalendarModel& model, int count)
{
    QList<CalendarInfo> calendars;
    for (int i = 0; i < count; ++i)
        calendars.append(
            CalendarInfo { u"c%1"_s.arg(i), u"Calendar %1"_s.arg(i + 1), u"owner"_s, i == 0, u"#4285f4"_s });
    model.calendars().setCalendarInfos(calendars);
}

/// Whether a picture shows more than one colour.
bool manyColoured(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

} // namespace

class TestSidebar : public ModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        Animator::setAnimationsEnabled(false);
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
        PeekPopovers::resetForTesting();
    }

private Q_SLOTS:
    void cleanup()
    {
        FrameClock::shared().setManual(false);
        Animator::setAnimationsEnabled(true);
    }

    // The fades: clear under the mini month but its lowest 14, opaque between, gone over the foot's lower half.
    void listFades_data()
    {
        QTest::addColumn<bool>("combination");
        QTest::addColumn<double>("bottom");
        QTest::newRow("foot") << false << 78.0;
        QTest::newRow("foot with the combination") << true << 108.0;
    }
    void listFades()
    {
        QFETCH(bool, combination);
        QFETCH(double, bottom);
        QCOMPARE(ListFades::bottom(combination), bottom);
        const double height = 1000;
        const auto stops = ListFades::stops(true, 250, bottom, height);
        QCOMPARE(stops.front().opacity, 0.0);
        QCOMPARE(stops[1].position, 236 / height);
        QCOMPARE(stops[3], (ListFades::Stop { 250 / height, 1 }));
        QCOMPARE(stops[4], (ListFades::Stop { (height - bottom) / height, 1 }));
        QVERIFY(qAbs(stops[5].position - (height - bottom + 0.51 * bottom) / height) < 1e-12);
        QCOMPARE(stops[5].opacity, 0.0);
        QVERIFY(ListFades::stops(false, 250, bottom, height).empty());
    }

    // A mini month lower than 14: the clear band is 0 and the gradient still spans 14.
    void shortMonthBlock()
    {
        const auto stops = ListFades::stops(true, 0, 78, 700);
        QCOMPARE(stops[1].position, 0.0);
        QCOMPARE(stops[3].position, 14 / 700.0);
    }

    // The list's least height: 1 under the space between the mini month and the foot.
    void listMinHeight()
    {
        QCOMPARE(Sidebar::listMinHeight(0, 0), 0.0);
        QCOMPARE(Sidebar::listMinHeight(600, 250), 349.0);
        QCOMPARE(Sidebar::listMinHeight(200, 250), 0.0);
    }

    // The frame: measures, fades only while translucent, the list clear of both ends.
    void frame()
    {
        CalendarModel model;
        Sidebar sidebar(model);
        sidebar.resize(272, 800);
        sidebar.show();
        QCOMPARE(sidebar.room(), 800.0 - 78);
        QVERIFY(sidebar.monthHeight() > 14);
        QVERIFY(!sidebar.fadesOn());
        model.preferences().setTranslucentSidebar(true);
        ModelEnvironment::settle();
        QVERIFY(sidebar.fadesOn());
        model.preferences().setTranslucentSidebar(false);
        ModelEnvironment::settle();
        QVERIFY(!sidebar.fadesOn());
        // A long list scrolls; its first row rests below the mini month and its end clears the foot.
        fillCalendars(model, 60);
        ModelEnvironment::settle();
        sidebar.resize(272, 801);
        QCOMPARE(sidebar.list()->y(), int(sidebar.monthHeight()));
        QVERIFY(sidebar.list()->height() >= 60 * 34);
        QWidget* content = sidebar.scrollArea()->widget();
        // The list's content paints no ground of its own over the sidebar's (the system's light one in dark mode).
        QVERIFY(!content->autoFillBackground());
        QCOMPARE(content->height(), int(sidebar.monthHeight()) + sidebar.list()->height() + 12 + 78);
        QVERIFY(sidebar.scrollArea()->verticalScrollBar()->maximum() > 0);
    }

    // Dashboard: closes links or bookings, else shows bookings.
    void dashboard_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        const int none = -1;
        QTest::newRow("none") << none << int(Sheet::Bookings);
        QTest::newRow("links") << int(Sheet::Links) << none;
        QTest::newRow("bookings") << int(Sheet::Bookings) << none;
        QTest::newRow("settings") << int(Sheet::Settings) << int(Sheet::Bookings);
    }
    void dashboard()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        CalendarModel model;
        SidebarFoot foot(model);
        model.setSheet(before < 0 ? std::nullopt : std::optional(Sheet(before)));
        foot.dashboard()->click();
        QCOMPARE(model.sheet(), after < 0 ? std::nullopt : std::optional(Sheet(after)));
    }

    // Settings toggles its sheet; Sharing toggles the panel and leaves the sheets.
    void settingsAndSharing()
    {
        CalendarModel model;
        SidebarFoot foot(model);
        foot.settings()->click();
        QCOMPARE(model.sheet(), std::optional(Sheet::Settings));
        foot.settings()->click();
        QVERIFY(!model.sheet());
        foot.sharing()->click();
        QVERIFY(model.people().open());
        QVERIFY(!model.sheet());
        foot.sharing()->click();
        QVERIFY(!model.people().open());
    }

    // The click that closed the peek from outside does not open it again; after 0.4 s one does.
    void pollsAfterOutsideClose()
    {
        CalendarModel model;
        SidebarFoot foot(model);
        PollsButton* polls = foot.pollsButton();
        polls->click();
        QVERIFY(polls->polls());
        polls->closePolls();
        QVERIFY(!polls->polls());
        FrameClock::shared().advance(0.1);
        polls->click();
        QVERIFY(!polls->polls());
        FrameClock::shared().advance(0.4);
        polls->click();
        QVERIFY(polls->polls());
    }

    // Escape records nothing: a click right after it opens the peek.
    void pollsAfterEscape()
    {
        CalendarModel model;
        SidebarFoot foot(model);
        PollsButton* polls = foot.pollsButton();
        polls->click();
        QVERIFY(polls->polls());
        model.navigation().escape();
        QVERIFY(!polls->polls());
        polls->click();
        QVERIFY(polls->polls());
    }

    // The foot hangs the quick polls' own peek beside its icon; a press on the icon while the peek is open closes
    // it, and the same click does not open it again.
    void pollsPeekInWindow()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        CalendarModel model;
        QWidget window;
        window.resize(600, 400);
        auto* foot = new SidebarFoot(model, &window);
        foot->setGeometry(0, 300, 272, int(SidebarFoot::height));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PollsButton* polls = foot->pollsButton();
        QTest::mouseClick(polls, Qt::LeftButton);
        ModelEnvironment::settle();
        QVERIFY(polls->polls());
        QVERIFY(polls->anchor()->popoverShown());
        QVERIFY(polls->anchor()->popover()->findChild<QuickPollsPeek*>());
        QTest::mouseClick(polls, Qt::LeftButton);
        ModelEnvironment::settle();
        QVERIFY(!polls->polls());
        QTRY_VERIFY(!polls->anchor()->popoverShown());
        FrameClock::shared().advance(0.5);
        QTest::mouseClick(polls, Qt::LeftButton);
        ModelEnvironment::settle();
        QVERIFY(polls->polls());
        QVERIFY(polls->anchor()->popoverShown());
        TolvaPopover::setForcedMode(std::nullopt);
    }

    // The footer's first button takes the window's corner: Back when there is one, else Links.
    void footerCorner()
    {
        CalendarModel model;
        SidebarFooter plain(model);
        QVERIFY(!plain.backButton());
        QCOMPARE(plain.links()->bottomLeading(), 11.0);
        SidebarFooter withBack(model, {}, {}, [] {});
        QCOMPARE(withBack.backButton()->bottomLeading(), 11.0);
        QCOMPARE(withBack.links()->bottomLeading(), 6.0);
        QCOMPARE(withBack.backButton()->toolTip(), u"Back"_s);
        QCOMPARE(withBack.backButton()->sizeHint(), QSize(28, 28));
        QCOMPARE(withBack.settings()->sizeHint(), QSize(28, 28));
        QVERIFY(withBack.links()->sizeHint().width() > 28);
    }

    // The sidebar's grounds, the foot's included, take the window's scheme
    // again when it changes, as the texts drawn over them do.
    void groundsFollowTheScheme()
    {
        CalendarModel model;
        QWidget window;
        ColorScheme::setDark(&window, true);
        auto* sidebar = new Sidebar(model, &window);
        window.resize(272, 700);
        sidebar->resize(272, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* ground = sidebar->findChild<ChromeGround*>();
        auto* foot = sidebar->findChild<SidebarFoot*>();
        QVERIFY(ground && foot);
        for (const bool dark : { false, true, false }) {
            ColorScheme::setDark(&window, dark);
            QCOMPARE(ground->dark(), dark);
            QCOMPARE(foot->ground()->colour(), ground->colour());
        }
    }

    // The highlight's corners: only the bottom-left one takes the larger radius.
    void highlightPath()
    {
        const QRectF frame(0, 0, 28, 28);
        const QPainterPath path = FooterButton::highlightPath(frame, 11);
        QVERIFY(path.contains(QPointF(2.5, 25.5)) == false);
        QVERIFY(path.contains(QPointF(25, 25)));
        QVERIFY(path.contains(QPointF(3, 3)));
        QCOMPARE(FooterButton::highlightOpacity(true, true, true), 0.26);
        QCOMPARE(FooterButton::highlightOpacity(false, true, false), 0.08);
        QCOMPARE(FooterButton::highlightOpacity(false, false, true), 0.0);
    }

    // A sheet button toggles its sheet and runs `picked`, also when it closes the sheet.
    void sheetButtons()
    {
        CalendarModel model;
        int picked = 0;
        SidebarFooter footer(model, {}, [&] { ++picked; });
        footer.bookings()->click();
        QCOMPARE(model.sheet(), std::optional(Sheet::Bookings));
        ModelEnvironment::settle();
        QVERIFY(footer.bookings()->isActive());
        footer.bookings()->click();
        QVERIFY(!model.sheet());
        QCOMPARE(picked, 2);
    }

    // "Create Poll" is offered but disabled while offline.
    void pollsMenu()
    {
        CalendarModel model;
        SidebarFooter footer(model);
        std::unique_ptr<QMenu> menu(footer.polls()->makeMenu(nullptr));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), u"Create Poll"_s);
        QVERIFY(menu->actions().first()->isEnabled());
        ServerReach::shared().unreachable();
        menu.reset(footer.polls()->makeMenu(nullptr));
        QVERIFY(!menu->actions().first()->isEnabled());
    }

    // The quick polls' "+" is off while offline and back once the server answers.
    void quickPollsAddFollowsOffline()
    {
        CalendarModel model;
        QuickPollsPeek peek(model, 14, [] {});
        QVERIFY(peek.addButton()->isEnabled());
        ServerReach::shared().unreachable();
        ModelEnvironment::settle();
        QVERIFY(!peek.addButton()->isEnabled());
        ServerReach::shared().answered();
        ModelEnvironment::settle();
        QVERIFY(peek.addButton()->isEnabled());
    }

    // Pictures of the chrome in its states, light and dark, kept with the other test pictures as
    // "chrome-<state>-<scheme>.png"; each must show more than one colour.
    void shots()
    {
        for (const bool dark : { false, true }) {
            const QString scheme = dark ? u"dark"_s : u"light"_s;
            const auto save = [&](QWidget& widget, const QString& name) {
                ModelEnvironment::settle();
                const QImage image = widget.grab().toImage();
                QVERIFY2(manyColoured(image), qPrintable(name));
                QVERIFY(Artefacts::keep(image, u"chrome-"_s + name + u'-' + scheme + u".png"_s));
            };
            CalendarModel model;
            model.navigation().goToToday();
            QWidget window;
            ColorScheme::setDark(&window, dark);
            window.resize(1400, 46 + 900);
            auto* bar = new TopBar(model, &window);
            bar->setTitleWidget(new CalendarTitle(model, bar));
            bar->setGeometry(0, 0, 1400, 46);
            auto* sidebar = new Sidebar(model, &window);
            sidebar->setGeometry(0, 46, 272, 700);
            auto* footer = new SidebarFooter(
                model, {}, {}, [] {}, &window);
            footer->setGeometry(300, 800, 400, 40);
            window.show();
            save(*bar, u"topbar-open"_s);
            model.setSidebarReveal(220);
            save(*bar, u"topbar-sliding"_s);
            model.setSidebarReveal(std::nullopt);
            model.setSidebarShown(false);
            save(*bar, u"topbar-closed"_s);
            ServerReach::shared().unreachable();
            save(*bar, u"topbar-offline"_s);
            ServerReach::shared().answered();
            model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
            save(*bar, u"topbar-editing"_s);
            model.editState().assignEdit(std::nullopt);
            model.setSidebarShown(true);
            fillCalendars(model, 30);
            ModelEnvironment::settle();
            save(*sidebar, u"sidebar"_s);
            model.preferences().setTranslucentSidebar(true);
            sidebar->scrollArea()->verticalScrollBar()->setValue(200);
            save(*sidebar, u"sidebar-translucent-scrolled"_s);
            model.preferences().setTranslucentSidebar(false);
            model.setSheet(Sheet::Bookings);
            save(*footer, u"editor-footer"_s);
            model.setSheet(std::nullopt);
            TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
            PeekPopovers::resetForTesting();
            Poll quick;
            quick.id = u"p1"_s;
            quick.title = u"Coffee chat"_s;
            quick.kind = u"quick"_s;
            quick.status = u"open"_s;
            model.polls().setPolls({ quick });
            sidebar->foot()->pollsButton()->click();
            save(window, u"window-polls-peek"_s);
            sidebar->foot()->pollsButton()->closePolls();
            TolvaPopover::setForcedMode(std::nullopt);
        }
    }
};

TOLVA_TEST_MAIN(TestSidebar)
#include "tst_Sidebar.moc"
