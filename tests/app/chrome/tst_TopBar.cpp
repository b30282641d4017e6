// The top bar: its buttons and groups, layout rules, view switcher, eye, status tags and mini-month controls.

#include "ModelTestSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/calendars/MonthViewSection.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/chrome/EditingPill.h"
#include "app/chrome/EyeButton.h"
#include "app/chrome/MiniMonthControls.h"
#include "app/chrome/MomentLabel.h"
#include "app/chrome/RefreshCloud.h"
#include "app/chrome/StatusTag.h"
#include "app/chrome/StructureListAnchor.h"
#include "app/chrome/ToolbarButton.h"
#include "app/chrome/ToolbarGroup.h"
#include "app/chrome/TopBar.h"
#include "app/chrome/UnderPills.h"
#include "app/chrome/ViewButtons.h"
#include "app/pages/ChromeShield.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/WindowChrome.h"
#include "model/polls/PollsSection.h"
#include "ui/controls/TolvaBackPill.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimeZone>

using Field = CalendarModel::Field;
using WidthClass = CalendarModel::WidthClass;

namespace {

// Builds the look shared by the button tests: key "4" with an icon and a tip. Only shiftKey
// varies, because the badge rule depends on it.
ToolbarButtonLook keyed(bool shiftKey)
{
    ToolbarButtonLook look;
    look.icon = Icon::layers();
    look.tip = u"Tip"_s;
    look.key = u"4"_s;
    look.shiftKey = shiftKey;
    return look;
}

// A moment in December 2026, in UTC. Fixing month, year and zone keeps the expected texts
// independent of the day and the machine the test runs on.
QDateTime utc(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone::utc());
}

} // namespace

// Qt Test finds the private slots by name: one ending in _data fills a table, and its namesake
// runs once per row. A typical slot with a model changes it, calls ModelEnvironment::settle() and
// then reads the widgets. Animator, FrameClock, ServerReach, TitleBarSettings, WindowChrome and
// TolvaPopover are reached through statics, so a change made to them outlives the slot until
// something sets it back.
class TestTopBar : public ModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        // With animations off, amounts such as badgeAmount() and redAmount() can be compared
        // exactly with 0 and 1. hoverFade and layout switch them on again where the animation
        // itself matters.
        Animator::setAnimationsEnabled(false);
        FrameClock::shared().reset();
        // On the manual clock a test moves time itself with advance(), so fades and pulses are
        // read at exact moments instead of after real waiting.
        FrameClock::shared().setManual(true);
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check failed, so
    // the process-wide clock and animation switch are put back even if a test returned early.
    void cleanup()
    {
        FrameClock::shared().setManual(false);
        Animator::setAnimationsEnabled(true);
    }

    // The leading cluster's inset, least width and the title's inset follow one
    // rule; the window buttons' room follows the side the desktop puts them on.
    void insets_data()
    {
        // Inputs come first (reveal to buttons), then the expected values (leading to end). The
        // width class travels as an int, where 0 is the compact one, and a minWidth of -1 stands
        // for "no least width".
        QTest::addColumn<double>("reveal");
        QTest::addColumn<double>("room");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("widthClass");
        QTest::addColumn<bool>("out");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<double>("leading");
        QTest::addColumn<double>("minWidth");
        QTest::addColumn<double>("trailing");
        QTest::addColumn<double>("end");
        const QString left = u"close,minimize,maximize:"_s;
        const QString right = u":minimize,maximize,close"_s;
        // Three window buttons on the left take 106. The least width is the reveal less 13, so 272
        // gives 259, and the title then starts 13 further on, at the sidebar's edge.
        QTest::newRow("open") << 272.0 << 0.0 << false << 3 << true << left << 106.0 << 259.0 << 13.0 << 7.0;
        // With nothing revealed there is no least width, and the title's gap shrinks from 13 to
        // 10.
        QTest::newRow("closed") << 0.0 << 0.0 << false << 3 << false << left << 106.0 << -1.0 << 10.0 << 7.0;
        QTest::newRow("full screen, open") << 272.0 << 0.0 << true << 3 << true << left << 7.5 << 259.0 << 13.0 << 7.0;
        // In the compact class with the sidebar not out, no room is kept for the window buttons:
        // the inset falls to 7.5, as in full screen. Once the sidebar is out, the next row is back
        // at 106.
        QTest::newRow("compact, not out") << 0.0 << 0.0 << false << 0 << false << left << 7.5 << -1.0 << 10.0 << 7.0;
        QTest::newRow("compact, out") << 272.0 << 0.0 << false << 0 << true << left << 106.0 << 259.0 << 13.0 << 7.0;
        // A docked editor pushes the cluster past its own room: 272 + 7.5 = 279.5. The window
        // buttons' 106 does not enter into it, and the title's gap is 13 although the sidebar is
        // closed.
        QTest::newRow("docked editor") << 0.0 << 272.0 << false << 3 << false << left << 279.5 << -1.0 << 13.0 << 7.0;
        QTest::newRow("docked wins over full screen")
            << 0.0 << 272.0 << true << 0 << false << left << 279.5 << -1.0 << 13.0 << 7.0;
        // The least width follows the finger during a swipe: 200 - 13 = 187.
        QTest::newRow("mid swipe") << 200.0 << 0.0 << false << 3 << true << left << 106.0 << 187.0 << 13.0 << 7.0;
        // With the buttons on the right the two sides trade: the leading inset drops to the bare
        // 7.5 and the trailing one grows from 7 to 106.
        QTest::newRow("buttons right") << 272.0 << 0.0 << false << 3 << true << right << 7.5 << 259.0 << 13.0 << 106.0;
        QTest::newRow("buttons right, full screen")
            << 272.0 << 0.0 << true << 3 << true << right << 7.5 << 259.0 << 13.0 << 7.0;
        QTest::newRow("buttons right, compact, not out")
            << 0.0 << 0.0 << false << 0 << false << right << 7.5 << -1.0 << 10.0 << 7.0;
        // The room grows by 30 for each further button: one takes 46, three take 46 + 2 × 30 =
        // 106. Each side counts its own buttons.
        QTest::newRow("one each side") << 0.0 << 0.0 << false << 3 << false << u"close:maximize"_s << 46.0 << -1.0
                                       << 10.0 << 46.0;
        // An entry such as "appmenu" is not a window button, so it takes no room and both sides
        // keep their bare insets.
        QTest::newRow("no buttons") << 0.0 << 0.0 << false << 3 << false << u"appmenu:"_s << 7.5 << -1.0 << 10.0 << 7.0;
    }
    void insets()
    {
        QFETCH(double, reveal);
        QFETCH(double, room);
        QFETCH(bool, fullScreen);
        QFETCH(int, widthClass);
        QFETCH(bool, out);
        QFETCH(QString, buttons);
        QFETCH(double, leading);
        QFETCH(double, minWidth);
        QFETCH(double, trailing);
        QFETCH(double, end);
        // insets() is a static function of its arguments, so the rule is tested without building a
        // bar. The layout string goes through the same parse() that buttonLayoutShots uses.
        const auto at
            = TopBar::insets(reveal, room, fullScreen, WidthClass(widthClass), out, WindowButtonLayout::parse(buttons));
        QCOMPARE(at.leading, leading);
        // Turns the table's -1 back into an empty optional, so a missing least width is told apart
        // from a least width of zero.
        QCOMPARE(at.minWidth, minWidth < 0 ? std::nullopt : std::optional(minWidth));
        QCOMPARE(at.trailingLeading, trailing);
        QCOMPARE(at.trailing, end);
    }

    // The reveal width: none while away, the swipe's value while one runs, else shown or not.
    void revealWidth()
    {
        // The arguments are away, the running swipe's value and shown. Away wins even with a swipe
        // at 120 and the sidebar shown.
        QCOMPARE(TopBar::revealWidth(true, 120.0, true), 0.0);
        // A swipe's value beats the shown flag: 120 counts although the sidebar is marked as not
        // shown.
        QCOMPARE(TopBar::revealWidth(false, 120.0, false), 120.0);
        QCOMPARE(TopBar::revealWidth(false, std::nullopt, true), 272.0);
        QCOMPARE(TopBar::revealWidth(false, std::nullopt, false), 0.0);
        // A docked editor gets the same 272 as the open sidebar, which is where the 279.5 in the
        // insets table comes from.
        QCOMPARE(TopBar::editorRoom(true), 272.0);
    }

    // The mini-month controls fade in from 185 to 260 and take clicks above 222.5.
    void edgeFade_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("closed") << 0.0 << 0.0 << false;
        QTest::newRow("185") << 185.0 << 0.0 << false;
        // Exactly halfway: (222.5 - 185) / 75 = 0.5. The limit itself does not take clicks yet;
        // the next row, at 38 / 75 or about 0.507, does.
        QTest::newRow("222.5") << 222.5 << 0.5 << false;
        QTest::newRow("223") << 223.0 << 38.0 / 75 << true;
        QTest::newRow("260") << 260.0 << 1.0 << true;
        QTest::newRow("open") << 272.0 << 1.0 << true;
    }
    void edgeFade()
    {
        QFETCH(double, width);
        QFETCH(double, opacity);
        QFETCH(bool, clicks);
        // qFuzzyCompare() compares relative to the smaller value and so is no use against 0.
        // Adding 1 to both sides makes the rows with opacity 0 work.
        QVERIFY(qFuzzyCompare(1 + TopBar::edgeFade(width), 1 + opacity));
        QCOMPARE(TopBar::edgeTakesClicks(width), clicks);
    }

    // The fill: inverted ignores active; active looks the same hovered or not.
    void fillTable_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<double>("light");
        QTest::addColumn<double>("dark");
        // The inverted rows have active set as well, yet show 0.08 and 0.0 instead of the active
        // 0.16 and 0.26, which proves that inverted is looked at first.
        QTest::newRow("inverted hovered") << true << true << true << 0.08 << 0.08;
        QTest::newRow("inverted resting") << true << true << false << 0.0 << 0.0;
        QTest::newRow("active") << false << true << false << 0.16 << 0.26;
        QTest::newRow("active hovered") << false << true << true << 0.16 << 0.26;
        QTest::newRow("hovered") << false << false << true << 0.08 << 0.1;
        QTest::newRow("resting") << false << false << false << 0.0 << 0.0;
    }
    void fillTable()
    {
        QFETCH(bool, inverted);
        QFETCH(bool, active);
        QFETCH(bool, hovered);
        QFETCH(double, light);
        QFETCH(double, dark);
        // The last argument is the scheme: false takes the light column and true the dark one, so
        // each row checks both.
        QCOMPARE(ToolbarButtonLook::fillOpacity(inverted, active, hovered, false), light);
        QCOMPARE(ToolbarButtonLook::fillOpacity(inverted, active, hovered, true), dark);
    }

    // The inverted key badge's red reads on its light ground (2.7:1 as it
    // is) once deepened, and a hundredth less deep would not.
    void invertedKeyInk()
    {
        const QColor ground = toColor(Theme::tolva());
        const QColor red = toColor(Theme::red());
        const QColor ink = ToolbarButton::invertedKeyInk();
        // First make sure the plain red really falls short on this ground; otherwise there would
        // be nothing to deepen and the search below would prove nothing.
        QVERIFY(TextInk::contrast(red, ground) < RGB::readableRatio);
        QVERIFY2(TextInk::contrast(ink, ground) >= RGB::readableRatio, qPrintable(ink.name()));
        // Finds how many hundredths of black were mixed into the red by trying each until the
        // colour matches. If none matches, step ends at 101 and the check after the loop fails.
        int step = 1;
        while (step <= 100 && mix(red, Qt::black, step / 100.0).rgb() != ink.rgb())
            ++step;
        QVERIFY(step <= 100);
        // One step less must still be unreadable, so the ink is the lightest that passes. If the
        // match is at step 1, this compares the unmixed red, step 0.
        QVERIFY(TextInk::contrast(mix(red, Qt::black, (step - 1) / 100.0), ground) < RGB::readableRatio);
    }

    // The face's width: `width` wins over `wide`.
    void faceWidth()
    {
        ToolbarButtonLook look;
        // A look with neither setting has a face 46 wide. The settings are then added to the same
        // look without clearing the earlier one, so the last check has both wide and width set and
        // shows which one wins.
        QCOMPARE(look.faceWidth(), 46.0);
        look.wide = true;
        QCOMPARE(look.faceWidth(), 54.0);
        look.width = 32;
        QCOMPARE(look.faceWidth(), 32.0);
    }

    // Ctrl shows every badge; Shift alone only those with shiftKey; no key, no badge.
    void badges()
    {
        CalendarModel model;
        ToolbarButton plain(model, keyed(false), {});
        ToolbarButton shifted(model, keyed(true), {});
        ToolbarButtonLook none = keyed(true);
        // Clears the key but leaves shiftKey set, so what hides this badge is the missing key and
        // not the Shift rule.
        none.key.reset();
        ToolbarButton keyless(model, none, {});
        model.overlay().setShiftHeld(true);
        // The buttons are read after settling, once the model's change has reached them.
        ModelEnvironment::settle();
        QCOMPARE(plain.badgeAmount(), 0.0);
        QCOMPARE(shifted.badgeAmount(), 1.0);
        QCOMPARE(keyless.badgeAmount(), 0.0);
        // Shift is let go before Ctrl is held, so the second half tests Ctrl alone. The plain
        // button's badge goes from 0 to 1 here.
        model.overlay().setShiftHeld(false);
        model.overlay().setCommandHeld(true);
        ModelEnvironment::settle();
        QCOMPARE(plain.badgeAmount(), 1.0);
        QCOMPARE(shifted.badgeAmount(), 1.0);
        QCOMPARE(keyless.badgeAmount(), 0.0);
    }

    // The hover fill shows at once and fades out over 0.15 s; coming back shows it whole.
    void hoverFade()
    {
        // setUpTest() turned animations off; the fade is what is being tested, so they are needed
        // here. The clock stays manual, and time passes through advance().
        Animator::setAnimationsEnabled(true);
        CalendarModel model;
        QWidget window;
        auto* button = new ToolbarButton(model, keyed(false), {}, &window);
        window.show();
        // Enter and leave events are sent by hand, so the test does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(button, &enter);
        QCOMPARE(button->hoverAmount(), 1.0);
        // The expected strengths are the "hovered" row of fillTable, chosen by the button's
        // scheme. The tolerance of 0.005 is a little more than one step of an 8-bit alpha (1/255,
        // about 0.004).
        QVERIFY(qAbs(button->fill().alphaF() - (ColorScheme::isDark(button) ? 0.1 : 0.08)) < 0.005);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        // 0.05 s is a third of the 0.15 s fade, so the amount must lie strictly between the ends.
        // The exact value is left open, so the easing curve can change without breaking the test.
        FrameClock::shared().advance(0.05);
        QVERIFY(button->hoverAmount() > 0 && button->hoverAmount() < 1);
        // Entering in the middle of the fade must bring back the full amount without any time
        // passing, not resume from the faded value.
        QCoreApplication::sendEvent(button, &enter);
        QCOMPARE(button->hoverAmount(), 1.0);
        QCoreApplication::sendEvent(button, &leave);
        // 0.2 s is past the end of the 0.15 s fade, so the amount must be exactly 0, with no
        // remainder and no overshoot.
        FrameClock::shared().advance(0.2);
        QCOMPARE(button->hoverAmount(), 0.0);
    }

    // Disabled: no clicks.
    void disabledTakesNoClicks()
    {
        CalendarModel model;
        int clicks = 0;
        ToolbarButton button(model, keyed(false), [&] { ++clicks; });
        // Nothing lays out a lone button, so it gets its size here. mouseClick() without a
        // position then hits its centre.
        button.resize(button.sizeHint());
        button.setEnabled(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        // The same click must count once the button is enabled. This shows that the 0 above came
        // from the disabled state and not from a click that missed.
        button.setEnabled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // A group's end buttons have their outer corners cut round; a lone button is plain.
    void groupRoundsOuterCorners()
    {
        CalendarModel model;
        ToolbarGroup group;
        auto* first = new ToolbarButton(model, keyed(false), {});
        auto* second = new ToolbarButton(model, keyed(false), {});
        group.addWidget(first);
        group.addWidget(second);
        // The shapes depend on where the buttons sit and how wide they are, so the group is sized
        // and shown before they are asked for.
        group.adjustSize();
        group.show();
        // The path is in the button's own coordinates. A point half a pixel in from a corner lies
        // inside a square corner but outside a rounded one, so it tells the two apart.
        const QPainterPath left = ToolbarGroup::shapeFor(first);
        QVERIFY(!left.contains(QPointF(0.5, 0.5)));
        // The corner where the two buttons meet stays square; rounding it would leave a notch in
        // the middle of the group.
        QVERIFY(left.contains(QPointF(first->width() - 0.5, 0.5)));
        const QPainterPath right = ToolbarGroup::shapeFor(second);
        QVERIFY(right.contains(QPointF(0.5, 0.5)));
        QVERIFY(!right.contains(QPointF(second->width() - 0.5, 0.5)));
        ToolbarButton lone(model, keyed(false), {});
        lone.resize(lone.sizeHint());
        // Outside a group there is no outer end to round, so the shape keeps its corners.
        QVERIFY(ToolbarGroup::shapeFor(&lone).contains(QPointF(0.5, 0.5)));
    }

    // Day labels and menu titles: "Week" only as a label, "1 day" in the menu.
    void dayLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << 1 << u"Day"_s << u"1 day"_s;
        QTest::newRow("3") << 3 << u"3 days"_s << u"3 days"_s;
        // Seven is the special case: the button says "Week" while the menu keeps counting with "7
        // days". For 3 and 12 both texts are the same.
        QTest::newRow("7") << 7 << u"Week"_s << u"7 days"_s;
        QTest::newRow("12") << 12 << u"12 days"_s << u"12 days"_s;
    }
    void dayLabels()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(QString, title);
        // A fixed locale is passed in, so the texts do not depend on the language settings of the
        // machine.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(ViewButtons::dayLabel(count, english), label);
        QCOMPARE(ViewButtons::menuTitle(count, english), title);
    }

    // The menu lists 1…10, checks the current count and none above 10; an entry sets the count.
    void dayMenu()
    {
        CalendarModel model;
        ViewButtons buttons(model);
        model.setDayCount(3);
        // The menu is made without a parent, so no QObject parent will delete it; the unique_ptr
        // does.
        std::unique_ptr<QMenu> menu(buttons.makeDayMenu(nullptr));
        const auto actions = menu->actions();
        QCOMPARE(actions.size(), CalendarModel::menuDays);
        QCOMPARE(actions.first()->text(), u"1 day"_s);
        // Entries start at one day, so the index is the count less one: actions[2] is "3 days",
        // and actions[4] below sets 5.
        QVERIFY(actions[2]->isChecked());
        QVERIFY(actions[2]->actionGroup()->isExclusive());
        actions[4]->trigger();
        QCOMPARE(model.dayCount(), 5);
        model.setDayCount(12);
        // The menu is built anew to pick up the count of 12. That is beyond its last entry, so
        // nothing may be checked, not even the nearest one.
        menu.reset(buttons.makeDayMenu(nullptr));
        for (QAction* action : menu->actions())
            QVERIFY(!action->isChecked());
    }

    // The month segment is lit in the month view; a click on the day segment leaves it without a menu.
    void monthSegment()
    {
        CalendarModel model;
        ViewButtons buttons(model);
        model.setMonth(true);
        // The segments are read after settling. Further down, the model's month flag is checked
        // right after the click, since the click changes the model directly, while the lit state
        // again waits for settle().
        ModelEnvironment::settle();
        QVERIFY(buttons.monthSegment()->isLit());
        QVERIFY(!buttons.daySegment()->isLit());
        buttons.daySegment()->click();
        QVERIFY(!model.month());
        ModelEnvironment::settle();
        QVERIFY(buttons.daySegment()->isLit());
    }

    // Width classes: small drops the switcher, compact the eye too and narrows the arrows.
    void widthVariants_data()
    {
        QTest::addColumn<double>("calendarWidth");
        QTest::addColumn<bool>("eye");
        QTest::addColumn<bool>("switcher");
        QTest::addColumn<bool>("today");
        QTest::addColumn<double>("arrow");
        QTest::newRow("regular") << 900.0 << true << true << true << 34.0;
        QTest::newRow("small") << 500.0 << true << false << true << 34.0;
        // Compact shows one day, today: "Today" is not needed.
        QTest::newRow("compact") << 300.0 << false << false << false << 32.0;
    }
    void widthVariants()
    {
        QFETCH(double, calendarWidth);
        QFETCH(bool, eye);
        QFETCH(bool, switcher);
        QFETCH(bool, today);
        QFETCH(double, arrow);
        CalendarModel model;
        model.navigation().goToToday();
        ViewButtons buttons(model);
        model.calendarWidthChanged(calendarWidth, true);
        // Goes to today once more after the width change: the compact row expects no "Today"
        // button, and that holds only while the one day shown is today.
        model.navigation().goToToday();
        ModelEnvironment::settle();
        // The parent is never shown here, so isVisible() would be false for everything.
        // isVisibleTo() tells whether the part would be visible once its parent is.
        QCOMPARE(buttons.eye()->isVisibleTo(&buttons), eye);
        QCOMPARE(buttons.switcher()->isVisibleTo(&buttons), switcher);
        QCOMPARE(buttons.today()->isVisibleTo(&buttons), today);
        // Reading the width through the optional needs it to be set. The arrows have an explicit
        // width, so faceWidth() would give 34 or 32 and not the default 46.
        QCOMPARE(*buttons.previous()->look().width, arrow);
        // Only the compact row, at 300, gets in here; 500 and 900 show the button anyway.
        if (calendarWidth < 380) {
            // Today off screen: the button comes back.
            model.navigation().step(3);
            ModelEnvironment::settle();
            QVERIFY(buttons.today()->isVisibleTo(&buttons));
        }
    }

    // The eye: Shift makes the group red and shows the hint; the tip follows only the pinned flag.
    void eye()
    {
        CalendarModel model;
        EyeButton eye(model);
        QCOMPARE(eye.redAmount(), 0.0);
        // Holding Shift shows the layer for the moment without pinning it, so the group turns red
        // while the tip still offers to show it.
        model.overlay().setShiftHeld(true);
        ModelEnvironment::settle();
        QCOMPARE(eye.redAmount(), 1.0);
        QVERIFY(eye.button()->look().inverted);
        QCOMPARE(eye.button()->badgeAmount(), 1.0);
        QCOMPARE(eye.button()->look().tip, u"Show availability layer"_s);
        // Letting go must undo the red completely, so the red after the click below can come only
        // from the pinned flag.
        model.overlay().setShiftHeld(false);
        ModelEnvironment::settle();
        QCOMPARE(eye.redAmount(), 0.0);
        // The click pins the layer: overlayHeld() becomes true and the group is red without Shift.
        // Now the tip changes to "Hide".
        eye.button()->click();
        ModelEnvironment::settle();
        QVERIFY(model.overlay().overlayHeld());
        QCOMPARE(eye.button()->look().tip, u"Hide availability layer"_s);
        QCOMPARE(eye.redAmount(), 1.0);
    }

    // The moment text: the time alone today; otherwise day, short month, hour and minute, no year.
    void momentLabel_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        const QDateTime now = utc(16, 12, 0);
        // The time alone must match what QLocale itself calls the short format, so the expected
        // text is computed here, not written out.
        QTest::newRow("en_US today") << u"en_US"_s << utc(16, 9, 5)
                                     << QLocale(u"en_US"_s).toString(QTime(9, 5), QLocale::ShortFormat);
        // QLocale puts a narrow no-break space (U+202F) before AM in this locale. It looks like a
        // plain space but would not compare equal to one.
        QTest::newRow("en_US earlier") << u"en_US"_s << utc(3, 9, 5) << u"Dec 3, 9:05\u202fAM"_s;
        QTest::newRow("de_DE today") << u"de_DE"_s << utc(16, 9, 5) << u"09:05"_s;
        QTest::newRow("de_DE earlier") << u"de_DE"_s << utc(3, 9, 5) << u"3. Dez., 09:05"_s;
        Q_UNUSED(now)
    }
    void momentLabel()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        // "Now" is noon on 16 December, so day 16 counts as today and day 3 as earlier. The zone
        // is passed in too, since it decides on which day a moment falls.
        QCOMPARE(MomentLabel::text(moment, utc(16, 12, 0), QLocale(locale), QTimeZone::utc()), text);
    }

    // The tags' texts and tips.
    void tagTexts()
    {
        const QDateTime now = utc(16, 12, 0);
        QCOMPARE(OfflineTag::textFor(std::nullopt, now), u"Offline"_s);
        // Only the start is compared; what follows is the formatted time, which depends on the
        // locale.
        QVERIFY(OfflineTag::textFor(now, now).startsWith(u"Offline · synced "_s));
        QCOMPARE(GoogleLapseTag::textFor(std::nullopt, now), u"Out of step with Google"_s);
        const GoogleLapse lapse { u"Token revoked"_s, std::nullopt };
        // The reason is left out of the tag's text even when there is one; it appears in the tip.
        QCOMPARE(GoogleLapseTag::textFor(lapse, now), u"Out of step with Google"_s);
        // The reason becomes the tip's first sentence, with the full stop added by tipFor(), so
        // the reason is passed without one. Without a lapse the tag's own text takes its place.
        QCOMPARE(GoogleLapseTag::tipFor(lapse), u"Token revoked. Changes are off until it’s re-synced."_s);
        QCOMPARE(
            GoogleLapseTag::tipFor(std::nullopt), u"Out of step with Google. Changes are off until it’s re-synced."_s);
    }

    // Offline and out of step at once: only the offline tag.
    void offlineOverLapse()
    {
        CalendarModel model;
        TopBar bar(model);
        bar.resize(1200, 46);
        // The bar is never shown in this test, so the tags are asked for through showing() and not
        // isVisible(). There is no settle() either: the bar has to follow ServerReach at once.
        QVERIFY(!bar.showing(bar.offlineTag()));
        ServerReach::shared().google(GoogleLapse { u"Lapsed"_s, std::nullopt });
        QVERIFY(bar.showing(bar.lapseTag()));
        ServerReach::shared().unreachable();
        QVERIFY(bar.showing(bar.offlineTag()));
        QVERIFY(!bar.showing(bar.lapseTag()));
        QCOMPARE(bar.offlineTag()->text(), u"Offline"_s);
        // An answer ends the offline state but not the lapse. The lapse was merely covered, so its
        // tag comes back without being reported again.
        ServerReach::shared().answered();
        QVERIFY(!bar.showing(bar.offlineTag()));
        QVERIFY(bar.showing(bar.lapseTag()));
    }

    // The mask over the title: whole without pills or away from them, clamped at the edges.
    void underPills_data()
    {
        QTest::addColumn<bool>("pills");
        QTest::addColumn<QRectF>("own");
        QTest::addColumn<QList<double>>("positions");
        // The title spans 100 to 500 and the pills 400 to 680, so the pills cover its last fifth.
        const QRectF title(100, 0, 400, 46);
        QTest::newRow("no pills") << false << title << QList<double> {};
        // Positions are fractions of the width. A width of zero has none, and the answer is no
        // mask instead of a division by zero.
        QTest::newRow("zero width") << true << QRectF(100, 0, 0, 46) << QList<double> {};
        QTest::newRow("clear on the right") << true << QRectF(100, 0, 180, 46) << QList<double> {};
        QTest::newRow("clear on the left") << true << QRectF(700, 0, 100, 46) << QList<double> {};
        // The ramp is 16 wide, so the fade runs from 384 to 400: (384 - 100) / 400 = 0.71 and (400
        // - 100) / 400 = 0.75. The far side, 680 to 696, lies past the title's end, and both stops
        // clamp to 1.
        QTest::newRow("through the middle") << true << title << QList<double> { 0.71, 0.75, 1, 1 };
        // The mirror case: 384 and 400 lie left of 410 and clamp to 0, while (680 - 410) / 400 =
        // 0.675 and (696 - 410) / 400 = 0.715.
        QTest::newRow("over the left edge") << true << QRectF(410, 0, 400, 46) << QList<double> { 0, 0, 0.675, 0.715 };
    }
    void underPills()
    {
        QFETCH(bool, pills);
        QFETCH(QRectF, own);
        QFETCH(QList<double>, positions);
        // The pills span 400…680 across the bar.
        const auto stops = UnderPills::stops(pills ? std::optional(QRectF(400, 10, 280, 26)) : std::nullopt, own);
        // An empty list in the table means "no mask", so the optional must be set exactly when
        // positions are given.
        QCOMPARE(stops.has_value(), !positions.isEmpty());
        if (!stops)
            return;
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(
                qAbs((*stops)[i].position - positions[i]) < 1e-9, qPrintable(QString::number((*stops)[i].position)));
            // The outer two stops are opaque and the inner two clear: the title fades out before
            // the pills, is gone beneath them and fades in again after.
            QCOMPARE((*stops)[i].opacity, i == 1 || i == 2 ? 0.0 : 1.0);
        }
    }

    // The bar's layout with the sidebar open, closed and behind a docked editor.
    void layout()
    {
        TitleBarSettings::setOverride(u"close,minimize,maximize:"_s, std::nullopt);
        // QCOMPARE returns from the function when it fails. The guard puts the desktop's settings
        // back on that path too, so later tests do not inherit the override.
        const auto restore = qScopeGuard([] { TitleBarSettings::setOverride(std::nullopt, std::nullopt); });
        CalendarModel model;
        TopBar bar(model);
        bar.resize(1400, 46);
        QCOMPARE(bar.leadingStart(), 106.0);
        // The sidebar is open, so the least width decides: 272 - 13 = 259. Adding the title's 13
        // brings the slot to 272, the sidebar's edge.
        QCOMPARE(bar.leadingEnd(), 259.0);
        QCOMPARE(bar.titleSlot().left(), 259.0 + 13);
        QVERIFY(!bar.miniMonthControls()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The desktop moves the buttons to the other side: the bar follows at once.
        TitleBarSettings::setOverride(u":minimize,maximize,close"_s, std::nullopt);
        // Read without settle(), because the bar has to react to the setting directly. The leading
        // inset is the bare 7.5 of the "buttons right" row.
        QCOMPARE(bar.leadingStart(), 7.5);
        TitleBarSettings::setOverride(u"close,minimize,maximize:"_s, std::nullopt);
        model.setSidebarShown(false);
        ModelEnvironment::settle();
        QCOMPARE(bar.revealNow(), 0.0);
        // Without a least width the cluster is as wide as its content: 106 + 1 + 32 + 10 = 149.
        // The title follows after the closed gap of 10, at 159.
        QCOMPARE(bar.leadingEnd(), 106.0 + 1 + 32 + 10);
        QCOMPARE(bar.titleSlot().left(), bar.leadingEnd() + 10);
        QVERIFY(bar.miniMonthControls()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A swipe drives the reveal without animation.
        Animator::setAnimationsEnabled(true);
        // Animations were switched on just before so that this check means something: the reveal
        // must be 230 at once, not on its way there. 230 - 13 gives 217, and 230 is above 222.5,
        // so the controls take clicks again.
        model.setSidebarReveal(230);
        ModelEnvironment::settle();
        QCOMPARE(bar.revealNow(), 230.0);
        QCOMPARE(bar.leadingEnd(), 217.0);
        QVERIFY(!bar.miniMonthControls()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // The window buttons where the desktop puts them, over the bar, which keeps
    // their room clear; pictures kept as "titlebar-<layout>-<scheme>.png".
    void buttonLayoutShots_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("left") << u"close,minimize,maximize:"_s;
        QTest::newRow("right") << u"appmenu:minimize,maximize,close"_s;
        QTest::newRow("both") << u"close:minimize,maximize"_s;
        QTest::newRow("none") << u"appmenu:"_s;
    }

    void buttonLayoutShots()
    {
        QFETCH(QString, layout);
        TitleBarSettings::setOverride(layout, std::nullopt);
        WindowChrome::setCompositorOverride(false);
        // Restores both overrides however the slot ends, including a failed check inside the
        // loops.
        const auto restore = qScopeGuard([] {
            TitleBarSettings::setOverride(std::nullopt, std::nullopt);
            WindowChrome::resetForTesting();
        });
        for (const bool dark : { true, false }) {
            CalendarModel model;
            // With the sidebar closed the leading cluster starts right after the window buttons'
            // room, which makes an overlap there easy to catch.
            model.setSidebarShown(false);
            QWidget window;
            ColorScheme::setDark(&window, dark);
            window.resize(900, 46);
            // The window is the bar's parent and deletes it. The window is declared after the
            // model and so destroyed first, which means the bar goes before the model it was
            // given.
            auto* bar = new TopBar(model, &window);
            bar->setGeometry(0, 0, 900, 46);
            WindowChrome::shared().attach(&window);
            window.show();
            ModelEnvironment::settle();
            // The title row (the chrome gives the window its least height).
            const QImage image = window.grab(QRect(0, 0, 900, 46)).toImage();
            const WindowButtonLayout buttons = WindowButtonLayout::parse(layout);
            // The room on each side follows the number of buttons there. For the "right" layout
            // the trailing three take 106, so their strip runs from 794 to 900.
            const QRect leadingButtons(0, 0, int(WindowButtonLayout::room(buttons.leading.size())), 46);
            const int trailingRoom = int(WindowButtonLayout::room(buttons.trailing.size()));
            const QRect trailingButtons(900 - trailingRoom, 0, trailingRoom, 46);
            for (WindowButton* button : WindowChrome::shared().buttons(&window)) {
                // A button is visible exactly when the layout names its kind, so "both" shows all
                // three and "none" shows none.
                QCOMPARE(button->isVisible(), buttons.has(button->kind()));
                if (!button->isVisible())
                    continue;
                // The glyph is drawn: the button's square holds more than the ground.
                const QImage square = image.copy(button->geometry());
                // The pixel near the corner is taken as the ground, since the glyph does not reach
                // that far. One pixel of another colour is enough to count as drawn.
                const QRgb ground = square.pixel(1, 1);
                bool drawn = false;
                for (int y = 0; y < square.height() && !drawn; ++y)
                    for (int x = 0; x < square.width() && !drawn; ++x)
                        drawn = square.pixel(x, y) != ground;
                QVERIFY2(drawn, qPrintable(WindowButton::name(button->kind())));
            }
            // The bar's own pieces keep out of the buttons' room.
            if (!leadingButtons.isEmpty())
                QVERIFY(!bar->sidebarButton()->geometry().intersects(leadingButtons));
            // A side without room has an empty strip and nothing to keep clear of, so its check is
            // left out.
            if (!trailingButtons.isEmpty())
                QVERIFY(!bar->viewButtons()->geometry().intersects(trailingButtons));
            // The row's tag and the scheme make up the name, for example "titlebar-left-dark.png",
            // so the rows and schemes do not overwrite each other's pictures.
            QVERIFY(Artefacts::keep(image,
                u"titlebar-"_s + QString::fromUtf8(QTest::currentDataTag())
                    + (dark ? u"-dark.png"_s : u"-light.png"_s)));
        }
    }

    // While an editor is open the pills stand beside the title's end, past the
    // fade's ramp, so the title shows whole; in a bar too narrow for both they
    // go no further than the trailing tags and the title fades under them.
    void pillsBesideTheTitle_data()
    {
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<bool>("whole");
        QTest::newRow("wide: centred, clear of it") << 1800 << true;
        QTest::newRow("beside the sidebar: moved past its end") << 1340 << true;
        QTest::newRow("no room for both") << 1000 << false;
        QTest::newRow("too narrow for both") << 700 << false;
    }
    void pillsBesideTheTitle()
    {
        QFETCH(int, barWidth);
        QFETCH(bool, whole);
        CalendarModel model;
        TopBar bar(model);
        bar.resize(barWidth, 46);
        auto* title = new QLabel(u"Dec 2026 – Jan 2027"_s);
        QFont font = title->font();
        // The size is set in pixels, so the title's width, and with it the place where the pills
        // stop fitting, does not change with the screen's resolution.
        font.setPixelSize(20);
        font.setBold(true);
        title->setFont(font);
        bar.setTitleWidget(title);
        bar.show();
        // Opening an edit is what brings the pills into the bar; before that there is no frame to
        // measure.
        model.editState().assignEdit(EditState { u"s1"_s });
        ModelEnvironment::settle();
        // If the frame is missing, the empty rectangle makes the next check fail cleanly, where
        // reading an empty optional would be undefined.
        const QRectF pills = bar.pillsFrame().value_or(QRectF());
        QVERIFY(!pills.isEmpty());
        // The end of the text, not of the slot: the slot may reach further, but only the text has
        // to stay clear of the pills.
        const double titleEnd = bar.titleSlot().left() + title->sizeHint().width();
        QCOMPARE(pills.left() >= titleEnd + UnderPills::soft, whole);
        // The same answer from the mask's side: when the pills stand clear of the title by the
        // ramp's width, stops() gives nothing and the title is drawn whole.
        QCOMPARE(!UnderPills::stops(pills, QRectF(bar.titleSlot().left(), 0, title->sizeHint().width(), 46)), whole);
        if (!whole)
            return;
        QVERIFY(pills.left() >= (barWidth - pills.width()) / 2 - 0.5); // never left of the middle
        QVERIFY(pills.right() <= bar.viewButtons()->geometry().left()); // nor over the trailing cluster
    }

    // Back on the editing pills: a poll draft is dropped; any other edit ends.
    void backFromEdit_data()
    {
        QTest::addColumn<QString>("pollId");
        QTest::addColumn<bool>("draftKept");
        QTest::newRow("poll draft") << EditState::draftPoll() << false;
        QTest::newRow("saved poll") << u"p1"_s << true;
    }
    void backFromEdit()
    {
        QFETCH(QString, pollId);
        QFETCH(bool, draftKept);
        CalendarModel model;
        TopBar bar(model);
        bar.resize(1400, 46);
        // The draft is set in both rows, so its absence at the end can only come from going back.
        model.polls().setPollDraft(Poll {});
        // The poll id decides the outcome: draftPoll() marks a poll that is not saved yet, while
        // "p1" stands for one that is.
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, pollId });
        ModelEnvironment::settle();
        // The back button sits inside a container, and the bar shows or hides that container, so
        // the parent is what gets asked about.
        QVERIFY(bar.showing(bar.editBack()->parentWidget()));
        QVERIFY(bar.editingPill()->view() == EditView::Poll);
        QVERIFY(bar.pillsFrame().has_value());
        bar.editBack()->click();
        ModelEnvironment::settle();
        QVERIFY(!model.editState().edit());
        // Both rows end the edit, but the draft is dropped only if it was what was being edited.
        QCOMPARE(model.polls().pollDraft().has_value(), draftKept);
        QVERIFY(!bar.pillsFrame());
    }

    // The editing pill: its three texts, never narrower than 220, no pointer events.
    void editingPill()
    {
        for (EditView view : { EditView::Structure, EditView::Page, EditView::Poll }) {
            EditingPill pill(view);
            QVERIFY(pill.sizeHint().width() >= 220);
            // The pill is just a label; mouse events go through to whatever lies beneath it.
            QVERIFY(pill.testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        QCOMPARE(EditingPill::textFor(EditView::Page), u"Editing booking slots"_s);
    }

    // A page that hides the sidebar: "Back" stands in the sidebar button's place and closes it.
    void pageBack()
    {
        CalendarModel model;
        TopBar bar(model);
        bar.resize(1400, 46);
        // The settings page is one that hides the sidebar, so the button that would toggle it
        // gives way to "Back".
        model.setSheet(Sheet::Settings);
        ModelEnvironment::settle();
        QVERIFY(bar.showing(bar.pageBack()));
        QVERIFY(!bar.showing(bar.sidebarButton()));
        // It lies under the chrome's veil, and knows it.
        QCOMPARE(bar.pageBack()->veil(), ChromeShield::tintOpacity);
        bar.pageBack()->click();
        ModelEnvironment::settle();
        // Closing the page undoes all of it: no sheet, no veil, and the sidebar button in its
        // place again.
        QVERIFY(!model.sheet());
        QCOMPARE(bar.pageBack()->veil(), 0.0);
        QVERIFY(bar.showing(bar.sidebarButton()));
    }

    // The cloud pulses between full and a quarter, and stops ticking while hidden.
    void refreshCloud()
    {
        QCOMPARE(RefreshCloud::pulse(0), 1.0);
        // A full pulse takes 1.2 s, so the lowest point is at half of it, 0.6 s, and 1.2 s is back
        // at full strength.
        QVERIFY(qAbs(RefreshCloud::pulse(0.6) - 0.25) < 1e-9);
        QVERIFY(qAbs(RefreshCloud::pulse(1.2) - 1.0) < 1e-9);
        QVERIFY(RefreshCloud::pulse(0.3) < 1 && RefreshCloud::pulse(0.3) > 0.25);
        RefreshCloud cloud;
        cloud.show();
        QVERIFY(cloud.isTicking());
        FrameClock::shared().advance(0.6);
        // After 0.6 s the cloud is at about 0.25. The limit of 0.3 leaves a little slack.
        QVERIFY(cloud.opacity() < 0.3);
        cloud.hide();
        QVERIFY(!cloud.isTicking());
        cloud.show();
        // Showing it again starts the pulse from the beginning. Had it gone on from where it was
        // hidden, the opacity would still be near a quarter.
        QCOMPARE(cloud.opacity(), 1.0);
    }

    // The cloud's face is drawn once and laid on at the pulse's strength;
    // a tag's face follows its scheme (a kept face is never stale).
    void facesFromImages()
    {
        // Leaving out DrawWindowBackground keeps the image transparent wherever the widget paints
        // nothing, so the alpha read back is the face's own. The fill is needed because a new
        // QImage holds undefined pixels.
        const auto drawn = [](QWidget& widget) {
            QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        // The highest alpha in the picture measures how strongly the face was laid on, whatever
        // its shape.
        const auto strongest = [](const QImage& image) {
            int most = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    most = std::max(most, qAlpha(image.pixel(x, y)));
            return most;
        };
        RefreshCloud cloud;
        cloud.resize(cloud.sizeHint());
        cloud.show();
        const int full = strongest(drawn(cloud));
        // Makes sure there is a nearly opaque face to begin with; an empty picture would pass the
        // quarter test below as 0 against 0.
        QVERIFY(full > 200);
        FrameClock::shared().advance(0.6);
        const int faint = strongest(drawn(cloud));
        // Half a pulse later the alpha must be a quarter: a full 255 gives 63, and anything from
        // 60 to 66 passes, which allows for rounding.
        QVERIFY2(qAbs(faint - full / 4) <= 3, qPrintable(QString::number(faint)));

        OfflineTag tag;
        tag.resize(tag.sizeHint());
        ColorScheme::setDark(&tag, false);
        const QImage light = drawn(tag);
        // Drawing twice with nothing changed must give the same pixels, whether the face is
        // painted or taken from the kept image.
        QCOMPARE(drawn(tag), light);
        ColorScheme::setDark(&tag, true);
        QVERIFY(drawn(tag) != light);
        // Going back to light must give the first picture again, so the dark face must not stick
        // after the scheme has changed.
        ColorScheme::setDark(&tag, false);
        QCOMPARE(drawn(tag), light);
    }

    // Paging the mini month brings the back button in, and paging back takes it away.
    void miniMonthControls()
    {
        CalendarModel model;
        model.navigation().goToToday();
        MiniMonthControls controls(model);
        QCOMPARE(controls.backAmount(), 0.0);
        // The hint grows with the back button: 52 without it and 78 with it, 26 more.
        QCOMPARE(controls.sizeHint().width(), 52);
        ModelEnvironment::settle();
        controls.next()->click();
        ModelEnvironment::settle();
        QVERIFY(model.monthView().miniMonth().has_value());
        QCOMPARE(controls.backAmount(), 1.0);
        QCOMPARE(controls.sizeHint().width(), 78);
        controls.previous()->click();
        ModelEnvironment::settle();
        // Paging back to the calendar's own month clears the mini month's value instead of storing
        // that same month, and this is what takes the back button away.
        QVERIFY(!model.monthView().miniMonth());
        QCOMPARE(controls.backAmount(), 0.0);
        QCOMPARE(controls.back()->tip(), u"Back to the calendar’s month"_s);
        QCOMPARE(controls.previous()->symbol(), u"chevron.up"_s);
    }

    // The flag opens the structure list below the anchor; an outside close clears it.
    void structureListAnchor()
    {
        // Forces one way of showing popovers, so the test does not depend on which one would be
        // picked otherwise.
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        CalendarModel model;
        QWidget window;
        window.resize(600, 400);
        auto* anchor = new StructureListAnchor(model, &window);
        window.show();
        ModelEnvironment::settle();
        QVERIFY(!anchor->popover());
        model.setStructureListShown(true);
        ModelEnvironment::settle();
        QVERIFY(anchor->popover() && anchor->popover()->isOpen());
        // Closes the popover from its own side, not through the model. The flag must follow, or
        // the model would go on saying the list is shown.
        anchor->popover()->dismiss();
        ModelEnvironment::settle();
        QVERIFY(!model.structureListShown());
        // The anchor gives up the popover once it is closed, so ask popover() anew after a
        // settle() and do not keep the pointer.
        QVERIFY(!anchor->popover());
        TolvaPopover::setForcedMode(std::nullopt);
    }
};

// The moc file is included right after this because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing when linking.
TOLVA_TEST_MAIN(TestTopBar)
#include "tst_TopBar.moc"
