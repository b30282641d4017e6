// The full-screen pages: the tabbed column's layout, the tab menu, the Save
// button's place, the headers, the click rule and the chrome veil.

#include "TestMain.h"
#include "app/pages/ChromeShield.h"
#include "app/pages/FullScreenHost.h"
#include "app/pages/FullScreenPage.h"
#include "app/pages/PageTab.h"
#include "app/pages/SavedEditorScroll.h"
#include "app/pages/SettingsTab.h"
#include "app/pages/SettingsTabs.h"
#include "app/pages/TabbedColumn.h"
#include "app/pages/TabbedColumnView.h"
#include "app/window/ContentView.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowDragArea.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaButton.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A press and release at one point of `widget`.
void pressAt(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    // Both events go to `widget` itself, with `at` in its own coordinates, so a widget lying over
    // that point gets neither of them.
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

} // namespace

// Qt Test runs the private slots as tests, and one with a `_data` partner once per row of it.
// Layout and save place are first checked on plain numbers, then the widgets are shown and driven
// with events. State that outlives a test, such as the shared frame clock, the move starter and
// the chosen settings tab, is put back at the end of the test that changes it.
class TestPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row. With animations off, a tint takes its final value
    // as soon as it is set, so tests can compare right after the call; tintAlongTheSlide turns
    // them on for itself.
    void init() { Animator::setAnimationsEnabled(false); }

    void tabbedLayout_data()
    {
        // `side` is what lies left of the content and `clear` what is left over on its right, so
        // side + content + clear is W in each row. In the first row (1000 − 600) / 2 = 200 stays
        // free on both sides, more than the strip needs.
        QTest::addColumn<double>("W");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("clear");
        // Strip 120, content 600.
        QTest::newRow("centred") << 1000.0 << true << 200.0 << 600.0 << 200.0;
        // Centring would leave (800 − 600) / 2 = 100 on the left, less than the strip's 120. The
        // strip keeps its 120, the content moves right, and 800 − 120 − 600 = 80 stays clear.
        QTest::newRow("strip keeps its width") << 800.0 << true << 120.0 << 600.0 << 80.0;
        // The strip and the full content need 720, so the content shrinks to 700 − 120 = 580 and
        // nothing stays clear.
        QTest::newRow("content gives way") << 700.0 << true << 120.0 << 580.0 << 0.0;
        // 460 is 120 + 340: the layout stays wide as long as the content gets 340 beside the
        // strip, that limit included.
        QTest::newRow("boundary is wide") << 460.0 << true << 120.0 << 340.0 << 0.0;
        // A tenth less drops the strip, so its 120 go to the content, which now takes the whole
        // width.
        QTest::newRow("just below: narrow") << 459.9 << false << 0.0 << 459.9 << 0.0;
        QTest::newRow("narrow, capped") << 300.0 << false << 0.0 << 300.0 << 0.0;
    }
    void tabbedLayout()
    {
        QFETCH(double, W);
        QFETCH(bool, wide);
        QFETCH(double, side);
        QFETCH(double, content);
        QFETCH(double, clear);
        const TabbedColumn::Layout layout = TabbedColumn::layout(W, 120, 600);
        QCOMPARE(layout.wide, wide);
        QCOMPARE(layout.side, side);
        QCOMPARE(layout.content, content);
        QCOMPARE(layout.clear, clear);
    }

    void tabsWidth()
    {
        const auto measure = [](const QString& title) { return title.size() * 7.3; };
        QCOMPARE(TabbedColumn::tabsWidth(PageTabSet {}, measure), 36.0);
        // "Bookings" is the widest: 58.4 → 59.
        QCOMPARE(TabbedColumn::tabsWidth(::dashboardTabs(), measure), 95.0);
    }

    void dashboardTabSet()
    {
        QCOMPARE(::dashboardTabs().tabs.size(), 2);
        QCOMPARE(::dashboardTabs().tabs[0].title, u"Bookings"_s);
        QCOMPARE(::dashboardTabs().tabs[1].title, u"Links"_s);
        // With no change of group between the two tabs there is no place for a separator.
        QVERIFY(::dashboardTabs().groupStarts().isEmpty());
        // Tabs are read from lower-case names and the match is exact, so the titles shown to the
        // user do not read back as tabs.
        QVERIFY(dashboardTabFromString(u"links") == DashboardTab::links);
        QVERIFY(dashboardTabFromString(u"bookings") == DashboardTab::bookings);
        QVERIFY(!dashboardTabFromString(u"Links"));
        QVERIFY(!dashboardTabFromString(u"Bookings"));
    }

    // A separator at each change of group, never first, never two in a row; the current tab is checked.
    void tabMenu()
    {
        // Groups 0 0 1 2 2 change before C and before D, which gives two separators; index 3, the
        // current tab, is D.
        const PageTabSet set { { { u"A"_s, 0 }, { u"B"_s, 0 }, { u"C"_s, 1 }, { u"D"_s, 2 }, { u"E"_s, 2 } } };
        int chosen = -1;
        // The test owns the menu it is given, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(PageTabMenu::makeMenu(set, 3, [&chosen](int index) { chosen = index; }));
        // The menu is flattened to one string per action, "|" for a separator and "*" after a
        // checked title, so order, separators and check mark are compared in one go.
        QStringList shape;
        for (QAction* action : menu->actions())
            shape << (action->isSeparator() ? u"|"_s : action->text() + (action->isChecked() ? u"*"_s : QString()));
        QCOMPARE(shape, QStringList({ u"A"_s, u"B"_s, u"|"_s, u"C"_s, u"|"_s, u"D*"_s, u"E"_s }));
        // No separator comes before B, so its place among the actions equals its tab index. From C
        // on the two differ: C is tab 2 but action 3.
        menu->actions()[1]->trigger();
        QCOMPARE(chosen, 1);

        // A set without tabs gives a menu without actions, and an empty callback is accepted for
        // it.
        std::unique_ptr<QMenu> empty(PageTabMenu::makeMenu(PageTabSet {}, 0, {}));
        QVERIFY(empty->actions().isEmpty());
    }

    void savePlace_data()
    {
        // A clean editor gets no button, whatever the height. A dirty one has it in the content
        // when H holds the bare 500 plus 40 for the button: 540 still fits, 539.5 does not and
        // pins it.
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<double>("H");
        QTest::addColumn<SavedEditorScroll::SavePlace>("place");
        // Content 500 high without the button.
        QTest::newRow("clean") << false << 100.0 << SavedEditorScroll::SavePlace::none;
        QTest::newRow("room") << true << 800.0 << SavedEditorScroll::SavePlace::inlined;
        QTest::newRow("exactly bare + 40") << true << 540.0 << SavedEditorScroll::SavePlace::inlined;
        QTest::newRow("just short") << true << 539.5 << SavedEditorScroll::SavePlace::pinned;
    }
    void savePlace()
    {
        QFETCH(bool, dirty);
        QFETCH(double, H);
        QFETCH(SavedEditorScroll::SavePlace, place);
        QCOMPARE(SavedEditorScroll::place(dirty, H, 500), place);
    }

    // The button moves between its places as the page and the content change, and saves.
    void saveButton()
    {
        // Set heights make the two labels 300 together, so 800 leaves ample room for the button
        // and 200 leaves none. The card ends up inside `scroll`, which the mapTo call below relies
        // on.
        auto* card = new QLabel(u"Card"_s);
        card->setFixedHeight(200);
        auto* below = new QLabel(u"Below"_s);
        below->setFixedHeight(100);
        SavedEditorScroll scroll(card, below);
        int saves = 0;
        scroll.setSave([&saves] { ++saves; });
        scroll.resize(400, 800);
        scroll.show();
        // isVisible() is true for a child only once its window is shown, so the visibility checks
        // have to come after this.
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        QVERIFY(SettingsEditor::seLive(card));
        QCOMPARE(scroll.savePlace(), SavedEditorScroll::SavePlace::none);
        // The button object exists even while its place is none; it is just hidden.
        QVERIFY(!scroll.saveButton()->isVisible());
        scroll.setDirty(true);
        // The place is known as soon as the editor turns dirty, while the button's appearance is
        // waited for.
        QCOMPARE(scroll.savePlace(), SavedEditorScroll::SavePlace::inlined);
        QTRY_VERIFY(scroll.saveButton()->isVisible());
        // Inlined means inside the scrolled widget, so the button moves along with the content.
        QVERIFY(scroll.scrollArea()->widget()->isAncestorOf(scroll.saveButton()));
        // Under the card, above what follows.
        QVERIFY(scroll.saveButton()->mapTo(&scroll, QPoint()).y() >= card->mapTo(&scroll, QPoint()).y() + 200);
        // 200 is less than the labels alone, so the button has to leave the content.
        scroll.resize(400, 200);
        QTRY_COMPARE(scroll.savePlace(), SavedEditorScroll::SavePlace::pinned);
        // Pinned means outside the scroll area altogether, so scrolling cannot carry the button
        // out of sight.
        QVERIFY(!scroll.scrollArea()->isAncestorOf(scroll.saveButton()));
        QTRY_VERIFY(scroll.saveButton()->isVisible());
        scroll.saveButton()->click();
        QCOMPARE(saves, 1);
        // Turning clean hides the button from the pinned place too, at once.
        scroll.setDirty(false);
        QVERIFY(!scroll.saveButton()->isVisible());
    }

    void headers()
    {
        // With a workspace, the header puts its title and a slash before the resource's name and
        // sets the flag; without one, the bare name stands and the flag is false.
        QCOMPARE(FullScreenPage::workspaceTitle(u"Team"_s), u"Workspace: Team"_s);
        QCOMPARE(FullScreenPage::resourceHeader(u"Room"_s, u"Team"_s),
            (FullScreenPage::Header { u"Workspace: Team/Room"_s, true }));
        QCOMPARE(
            FullScreenPage::resourceHeader(u"Room"_s, std::nullopt), (FullScreenPage::Header { u"Room"_s, false }));
    }

    // Where a press lands while a page is open.
    void clicks()
    {
        // The window is laid out as the main window is: a column at x 0 to 200, a top bar above y
        // 50 and the page in the rest. The object name matters, since the click rule asks for it.
        QWidget window;
        window.setObjectName(u"main"_s);
        window.resize(800, 600);
        auto* chrome = new QWidget(&window);
        chrome->setGeometry(0, 0, 200, 600);
        auto* top = new QWidget(&window);
        top->setGeometry(200, 0, 600, 50);
        // Inside the top bar this covers window x 200 to 300, which is why the press at 250 counts
        // as passed and the one at 500 as chrome.
        auto* drag = new WindowDragArea(true, top);
        drag->setGeometry(0, 0, 100, 50);
        auto* shield = new ChromeShield(chrome, {}, [] {});
        shield->setActive(true);
        auto* page = new FullScreenPage(
            new QLabel(u"Column"_s), 420, [] {}, &window);
        page->setGeometry(200, 50, 600, 550);
        window.show();
        using Click = FullScreenPage::Click;
        QCOMPARE(FullScreenPage::click(QPoint(500, 300), &window), Click::page);
        // The page's own drag strip is the page.
        QCOMPARE(FullScreenPage::click(QPoint(210, 60), &window), Click::page);
        QCOMPARE(FullScreenPage::click(QPoint(250, 20), &window), Click::passed);
        // The column lies under an active shield, which answers presses itself, so the click rule
        // lets this one through.
        QCOMPARE(FullScreenPage::click(QPoint(100, 300), &window), Click::passed);
        QCOMPARE(FullScreenPage::click(QPoint(500, 20), &window), Click::chrome);
        // The window's own buttons handle their presses.
        auto* zoom = new WindowButton(WindowButton::Kind::Zoom, &window);
        zoom->setGeometry(700, 10, 14, 14);
        zoom->show();
        QCOMPARE(FullScreenPage::click(QPoint(706, 16), &window), Click::passed);
        // The same point asked again without the button gives chrome, so it was the button that
        // made the difference.
        delete zoom;
        QCOMPARE(FullScreenPage::click(QPoint(706, 16), &window), Click::chrome);
        // In a window of another name the very press that was chrome a moment ago is passed.
        window.setObjectName(u"other"_s);
        QCOMPARE(FullScreenPage::click(QPoint(500, 20), &window), Click::passed);
        window.setObjectName(u"main"_s);
        // With the page gone its area belongs to the window again: the answer comes from the
        // widgets present at the time of the press.
        delete page;
        QCOMPARE(FullScreenPage::click(QPoint(500, 300), &window), Click::chrome);
    }

    // Presses on veiled chrome: moves within the drag zones, closes elsewhere.
    void shieldPresses_data()
    {
        // `drags` makes the whole height a drag zone, `dragBand` just the topmost part. The band's
        // end is exclusive: with 46, y 45 moves the window and y 46 does not.
        QTest::addColumn<bool>("drags");
        QTest::addColumn<double>("dragBand");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("moves");
        QTest::newRow("column") << false << 0.0 << 10 << false;
        QTest::newRow("top bar") << true << 0.0 << 300 << true;
        QTest::newRow("in band") << false << 46.0 << 45 << true;
        QTest::newRow("at band") << false << 46.0 << 46 << false;
    }
    void shieldPresses()
    {
        QFETCH(bool, drags);
        QFETCH(double, dragBand);
        QFETCH(int, y);
        QFETCH(bool, moves);
        // The options are, in order, scrolls, drags and dragBand.
        QCOMPARE(ChromeShield::movesWindow({ false, drags, dragBand }, y), moves);
        // A position is not rounded: 45.9 is still within a band of 46. With a band of 0 it moves
        // the window just when `drags` is set.
        QCOMPARE(ChromeShield::movesWindow({ false, drags, dragBand }, 45.9), drags || dragBand > 0);

        QWidget window;
        window.resize(400, 400);
        // A real button as chrome counts the presses that get past the shield.
        auto* chrome = new QPushButton(u"Chrome"_s, &window);
        chrome->setGeometry(0, 0, 400, 400);
        int chromeClicks = 0;
        connect(chrome, &QPushButton::clicked, [&chromeClicks] { ++chromeClicks; });
        int closes = 0;
        int starts = 0;
        // Counts the starts in place of a real window move, which would hand the pointer over to
        // the window system. Returning true reports the move as started.
        WindowDragArea::setMoveStarter([&starts](QWindow*) {
            ++starts;
            return true;
        });
        auto* shield = new ChromeShield(chrome, { false, drags, dragBand }, [&closes] { ++closes; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Inert without a page.
        pressAt(chrome, QPoint(20, y));
        QCOMPARE(chromeClicks, 1);
        QCOMPARE(closes, 0);
        shield->setActive(true);
        // A click without moving closes, in a drag zone or not.
        QTest::mousePress(shield, Qt::LeftButton, {}, QPoint(20, y));
        QTest::mouseRelease(shield, Qt::LeftButton, {}, QPoint(20, y));
        // The close is waited for, since in a drag zone a left press may still turn into a move.
        QTRY_COMPARE(closes, 1);
        // Still the one click from before the shield was active, so the veiled button got nothing.
        QCOMPARE(chromeClicks, 1);
        // A right click closes in every zone.
        QTest::mousePress(shield, Qt::RightButton, {}, QPoint(20, y));
        QCOMPARE(closes, 2);
        QCOMPARE(shield->cursor().shape(), Qt::ArrowCursor);
        // The starter is static and refers to the local `starts`, so it must be taken out before
        // this function returns.
        WindowDragArea::setMoveStarter(nullptr);
        // The pointer was not moved while pressed, so not even the rows in a drag zone started a
        // window move.
        QCOMPARE(starts, 0);
    }

    // The wheel over a veiled sidebar scrolls the deepest front-most scroll area beneath.
    void shieldWheel()
    {
        QWidget window;
        window.resize(300, 300);
        auto* chrome = new QWidget(&window);
        chrome->setGeometry(0, 0, 300, 300);
        // The two areas are siblings in spite of their names. `inner` is made later and so lies in
        // front, over the upper 150 pixels.
        auto* outer = new QScrollArea(chrome);
        outer->setGeometry(0, 0, 300, 300);
        auto* inner = new QScrollArea(chrome);
        inner->setGeometry(0, 0, 300, 150);
        // 2000 high gives the scroll bars a range; without it their values would stay 0 whatever
        // the wheel did.
        auto* tall = new QWidget;
        tall->setFixedSize(280, 2000);
        inner->setWidget(tall);
        auto* outerTall = new QWidget;
        outerTall->setFixedSize(280, 2000);
        outer->setWidget(outerTall);
        auto* shield = new ChromeShield(chrome, { true, false, 0 }, [] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // At y 50 both areas lie under the point and the front one wins; at y 250 just `outer` is
        // left. The shield is handed in because the search is for what lies beneath it.
        QCOMPARE(ChromeShield::scrollAreaAt(&window, QPoint(50, 50), shield), inner);
        QCOMPARE(ChromeShield::scrollAreaAt(&window, QPoint(50, 250), shield), outer);
        shield->setActive(true);
        // An angle of −120 is one notch of a common wheel turned down, so the scroll bar's value
        // grows.
        QWheelEvent wheel(QPointF(50, 50), shield->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shield, &wheel);
        QVERIFY(inner->verticalScrollBar()->value() > 0);
        QCOMPARE(outer->verticalScrollBar()->value(), 0);
        // Without scrolling the wheel ends at the shield.
        auto* topBar = new ChromeShield(chrome, { false, true, 0 }, [] {});
        topBar->setActive(true);
        // `inner` has already scrolled, so the check is against its present value and not 0.
        const int before = inner->verticalScrollBar()->value();
        QWheelEvent again(QPointF(50, 50), topBar->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(topBar, &again);
        QCOMPARE(inner->verticalScrollBar()->value(), before);
    }

    // The tabbed page as a widget: the strip while wide, the menu in the
    // content while narrow, switching both ways as the page resizes.
    void tabbedView()
    {
        int builds = 0;
        // A QPointer turns null when the menu is deleted, so `given` cannot dangle after the
        // content is rebuilt.
        QPointer<PageTabMenu> given;
        // The builder runs each time the content is made anew. It gets a menu in the narrow layout
        // and null in the wide one, and places the menu itself.
        TabbedColumnView view(settingsTabs(), 2, 420, [&](PageTabMenu* menu) {
            ++builds;
            given = menu;
            auto* column = new QWidget;
            auto* layout = new QVBoxLayout(column);
            if (menu)
                layout->addWidget(menu);
            return column;
        });
        // Measured with the real fonts, so the sizes below are relative to it. It is a whole
        // number, because the widest title is rounded up.
        const double strip = TabbedColumn::tabsWidth(settingsTabs());
        // Exactly strip + 340, the smallest wide size; one pixel less, further down, switches to
        // narrow.
        view.resize(int(strip + 340), 600);
        view.show();
        QVERIFY(view.layout().wide);
        QVERIFY(!given);
        QVERIFY(view.strip()->isVisible());
        QCOMPARE(view.content()->geometry(), QRect(int(strip), 0, 340, 600));
        view.resize(int(strip + 339), 600);
        QVERIFY(!view.layout().wide);
        QVERIFY(given && view.menu() == given.data());
        // The menu starts on the tab that the view was made with.
        QCOMPARE(view.menu()->current(), 2);
        QVERIFY(!view.strip()->isVisible());
        // One build for the wide content and one for the narrow.
        QCOMPARE(builds, 2);
        // Resizing within one layout keeps the content.
        view.resize(int(strip + 300), 600);
        QCOMPARE(builds, 2);
        int chosen = -1;
        connect(&view, &TabbedColumnView::chosen, [&chosen](int index) { chosen = index; });
        // The view passes the menu's choice on through its own signal.
        Q_EMIT view.menu()->chosen(6);
        QCOMPARE(chosen, 6);
        view.resize(1000, 600);
        QVERIFY(view.layout().wide);
        // The tab chosen in the menu carries over to the strip, so the view keeps it across the
        // switch of layout. Choice and switch took one build between them.
        QCOMPARE(view.strip()->current(), 6);
        QCOMPARE(builds, 3);
        // A press on a row of the strip picks it.
        QTest::mouseClick(view.strip(), Qt::LeftButton, {}, view.strip()->rowRect(1).center());
        QCOMPARE(chosen, 1);
    }

    // The strip's rows: 34 high, 13 more before a row of another group.
    void stripRows()
    {
        // C and D each start a group. C is at 2 × 34 + 13 = 81 and D at 3 × 34 + 26 = 128, so four
        // rows end at 162. The strip is made higher than that, and the rows do not stretch to fill
        // it.
        PageTabSet set;
        set.tabs = { { u"A"_s, 0 }, { u"B"_s, 0 }, { u"C"_s, 1 }, { u"D"_s, 2 } };
        SettingsTabs strip(set, 0);
        strip.resize(120, 400);
        QCOMPARE(strip.rowRect(0).top(), 0);
        QCOMPARE(strip.rowRect(1).top(), 34);
        QCOMPARE(strip.rowRect(2).top(), 34 * 2 + 13);
        QCOMPARE(strip.rowRect(3).top(), 34 * 3 + 26);
        QCOMPARE(strip.sizeHint().height(), 34 * 4 + 26);
    }

    // Closing in the slide: the change the model delivers for it carries the
    // 0.3 s slide, and the next change is plain again.
    void closeInSlide()
    {
        CalendarModel model;
        model.setSheet(Sheet::Bookings);
        QTRY_VERIFY(model.fullScreen());
        QList<std::optional<Animation>> seen;
        // The observer reads the pending slide at the moment of delivery, the one time at which it
        // has to be set.
        model.observe(&model, CalendarModel::Field::Sheet, [&seen] { seen.append(FullScreenHost::pendingSlide()); });
        FullScreenHost::closeInSlide(&model);
        // The model has already closed here, while its observer is still waited for on the next
        // line. The slide therefore has to outlast the call to closeInSlide.
        QVERIFY(!model.fullScreen());
        QTRY_COMPARE(seen.size(), 1);
        QVERIFY(seen[0] == std::optional(Animation::ovSlide(0.3)));
        // Delivery uses the slide up; left pending, it would also animate the next change, which
        // is tried next.
        QVERIFY(!FullScreenHost::pendingSlide());
        model.setSheet(Sheet::Links);
        QTRY_COMPARE(seen.size(), 2);
        QVERIFY(!seen[1]);
        // Without a model there is no change to deliver, so no slide may stay behind for a later
        // one.
        FullScreenHost::closeInSlide(nullptr);
        QVERIFY(!FullScreenHost::pendingSlide());
    }

    // The veil's tint follows the curve it is given; the shield acts at once.
    void tintAlongTheSlide()
    {
        // Overrides init(). With the manual clock, time passes just by the advance() calls, so
        // half way through the slide is an exact point.
        Animator::setAnimationsEnabled(true);
        FrameClock::shared().setManual(true);
        QWidget chrome;
        chrome.resize(100, 100);
        auto* shield = new ChromeShield(&chrome, {}, [] {});
        shield->setActive(true);
        // Without an animation given, the full tint is there at once, even with animations on.
        QCOMPARE(shield->tint(), ChromeShield::tintOpacity);
        const Animation slide = Animation::ovSlide(0.3);
        shield->setActive(false, slide);
        // The shield lets presses through from the start of the fade, so the chrome is usable
        // while the tint is still going.
        QVERIFY(!shield->active());
        QVERIFY(shield->testAttribute(Qt::WA_TransparentForMouseEvents));
        FrameClock::shared().advance(slide.duration() / 2);
        QVERIFY(shield->tint() > 0 && shield->tint() < ChromeShield::tintOpacity);
        // Half a duration has passed already, so this goes well beyond the end and the tint must
        // be exactly 0.
        FrameClock::shared().advance(slide.duration());
        QCOMPARE(shield->tint(), 0.0);
        // The clock is shared; left manual, it would stand still for the tests that follow.
        FrameClock::shared().setManual(false);
        Animator::setAnimationsEnabled(false);
    }

    // The host veils the top bar (drags), the sidebar column (scrolls) and the
    // dock slot (the top bar's row drags), shows the page while the model has
    // one and makes the veils act only then.
    void hostVeils()
    {
        CalendarModel model;
        ContentView view(model);
        view.setSidebar(new QWidget);
        auto* host = new FullScreenHost(view, model);
        const QList<QPointer<ChromeShield>>& shields = host->shields();
        // The order counts for the rest of the test: top bar, sidebar column, dock slot.
        QCOMPARE(shields.size(), 3);
        QCOMPARE(shields[0]->parentWidget(), view.topBar());
        QCOMPARE(shields[1]->parentWidget(), view.sidebarColumn());
        QCOMPARE(shields[2]->parentWidget(), view.dockSlot());
        // A tuple lets the three options be compared in one go.
        const auto options = [](const ChromeShield* shield) {
            const ChromeShield::Options& o = shield->options();
            return std::tuple(o.scrolls, o.drags, o.dragBand);
        };
        QCOMPARE(options(shields[0]), std::tuple(false, true, 0.0));
        QCOMPARE(options(shields[1]), std::tuple(true, false, 0.0));
        QCOMPARE(options(shields[2]), std::tuple(false, false, 46.0));
        for (const QPointer<ChromeShield>& shield : shields)
            QVERIFY(!shield->active());
        QVERIFY(!host->page());

        model.setSheet(Sheet::Settings);
        // The page comes with the model's delivery, so it is waited for; the veils are then
        // already active at full tint.
        QTRY_VERIFY(host->page());
        for (const QPointer<ChromeShield>& shield : shields) {
            QVERIFY(shield->active());
            QCOMPARE(shield->tint(), ChromeShield::tintOpacity);
        }
        QVERIFY(host->page()->findChild<TabbedColumnView*>());
        // Choosing a tab shows it on a new page, and the veils stay.
        SettingsPage::shared().setTab(SettingsTab::account);
        // Both the page and the view are looked up anew at each try, since the choice replaces the
        // page and an older pointer would be stale.
        QTRY_COMPARE(host->page()->findChild<TabbedColumnView*>()->current(), int(SettingsTab::account));
        QVERIFY(shields[0]->active());
        // A press on the sidebar's veil closes the page.
        QTest::mousePress(shields[1], Qt::LeftButton, {}, QPoint(5, 5));
        // The model closes within the press itself; the page's removal follows and is waited for.
        QVERIFY(!model.fullScreen());
        QTRY_VERIFY(!host->page());
        for (const QPointer<ChromeShield>& shield : shields) {
            QVERIFY(!shield->active());
            QCOMPARE(shield->tint(), 0.0);
        }
        // The chosen tab lives in a shared object, so it goes back to application for whatever
        // runs next.
        SettingsPage::shared().setTab(SettingsTab::application);
    }
};

TOLVA_TEST_MAIN(TestPages)
#include "tst_Pages.moc"
