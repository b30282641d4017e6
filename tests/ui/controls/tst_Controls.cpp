/*
 * Drives the painted controls with synthetic mouse events and checks sizes, colours, reported
 * signals and animated values. Most tests put a heap-allocated control in a Stage, which shows it
 * in a window and owns it from then on, then aim clicks at rectangles the control itself reports.
 * Animations run on one shared frame clock that init() switches to manual, so a test moves time by
 * calling frames().advance() with seconds and reads values between steps. Several tests also
 * separate what a user's click reports from what the caller sets through a setter.
 */
#include "PaintedTextSupport.h"
#include "TestMain.h"
#include "ui/controls/EditorCaption.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/PanelGrab.h"
#include "ui/controls/TolvaBackPill.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/RGBColor.h"
#include "ui/style/Shake.h"
#include "ui/style/TextInk.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The clock is one shared object, so whatever a test leaves running on it would reach the next
// test if init() did not reset it.
FrameClock& frames()
{
    return FrameClock::shared();
}

// One control in a shown window, laid out at its own size.
struct Stage {
    // Held by value, so the window and the control parented to it are destroyed when the Stage
    // leaves the test's scope.
    QWidget window;
    // Adding the control to the layout makes it a child of the window, which then deletes it.
    // Controls passed here must therefore come from new; one on the stack would be destroyed
    // twice.
    explicit Stage(QWidget* control, int width = 320)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The alignment keeps the control at its size hint in the top left corner instead of
        // stretching it over the window. With zero margins, the control's geometry also starts at
        // the window's origin.
        layout->addWidget(control, 0, Qt::AlignLeft | Qt::AlignTop);
        window.resize(width, 200);
        // Showing the window activates the layout at once, so sizes and rectangles can be read
        // straight after construction.
        window.show();
    }
};

// Mouse events take whole pixels, while the controls report centres as fractions. toPoint() rounds
// to the nearest pixel, at most half a pixel away on each axis.
QPoint at(const QPointF& point)
{
    return point.toPoint();
}

} // namespace

// Qt Test runs each private slot as a test, calling init() before it and cleanup() after it. For a
// slot with a _data partner this happens once per row, and the rows reach the test through QFETCH
// by column name.
class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Manual mode comes first so that no real time passes into a test; the reset then drops
        // what an earlier test left on the clock.
        frames().setManual(true);
        frames().reset();
        // Forces full motion whatever the desktop's setting is, since tests expect slides and
        // springs. Tests of reduced motion override this themselves.
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
    }
    // Qt Test calls this even when a check fails and returns early, so a test that forced reduced
    // motion cannot pass that on.
    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // Width: the title plus 20, at least 72; fill takes the column; heights 32 and 30.
    void buttonMetrics()
    {
        TolvaButton one(u"A"_s);
        // The letter plus 20 stays under 72, so the minimum width wins.
        QCOMPARE(one.sizeHint(), QSize(72, 32));
        TolvaButton compact(u"A"_s, TolvaButtonKind::secondary, true);
        QCOMPARE(compact.sizeHint().height(), 30);
        const QString title = u"A rather long title that never gets cut off"_s;
        TolvaButton long_(title);
        // The advance is fractional and is rounded up before the 20 is added; rounding down could
        // leave the title a fraction of a pixel short. The button's own font is measured, not the
        // application's.
        const int text = int(std::ceil(QFontMetricsF(long_.font()).horizontalAdvance(title)));
        QCOMPARE(long_.sizeHint().width(), text + 20);

        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* filled = new TolvaButton(u"Save"_s, TolvaButtonKind::primary, false, true);
        auto* plain = new TolvaButton(u"Save"_s);
        layout->addWidget(filled);
        layout->addWidget(plain, 0, Qt::AlignLeft);
        column.resize(300, 100);
        // The layout assigns widths when the column is shown; before that the buttons have no
        // laid-out size to compare.
        column.show();
        // Only the button built with fill stretches to the column's 300. Its neighbour, with the
        // same title, is left-aligned and stays at the minimum of 72.
        QCOMPARE(filled->width(), 300);
        QCOMPARE(plain->width(), 72);
        QCOMPARE(filled->height(), 32);
    }

    // Kinds choose only the colours.
    void buttonKinds()
    {
        const TolvaPalette dark(true);
        // The second argument of ground() says whether the button is lit. These are plain colour
        // lookups, so no widget or window is needed.
        QCOMPARE(TolvaButtonStyle { TolvaButtonKind::secondary }.ground(dark, false), dark.button());
        QCOMPARE(TolvaButtonStyle { TolvaButtonKind::secondary }.ground(dark, true), dark.buttonHover());
        QCOMPARE(TolvaButtonStyle { TolvaButtonKind::primary }.title(dark), dark.onAccent());
        QCOMPARE(TolvaButtonStyle { TolvaButtonKind::destructive }.ground(dark, true), dark.destructiveHover());
        QVERIFY(tolvaButtonKindFromString(u"primary") == TolvaButtonKind::primary);
        // The lookup is case-sensitive: a name that differs only in its capital gives no kind, not
        // a default one.
        QVERIFY(!tolvaButtonKindFromString(u"Primary"));
    }

    // A press lights, darkens and shrinks on the springs; the click runs the action.
    void buttonPress()
    {
        auto* button = new TolvaButton(u"Go"_s);
        Stage stage(button);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(36, 16));
        // One second is long enough for the springs to settle on their targets. The drawn scale is
        // then 0.96, a shrink of 4 % at a full press.
        frames().advance(1);
        QCOMPARE(button->litAmount(), 1.0);
        QCOMPARE(button->pressedAmount(), 1.0);
        QCOMPARE(button->drawnScale(), 0.96);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(36, 16));
        QCOMPARE(clicks.count(), 1);
        frames().advance(2);
        // QCOMPARE on doubles allows only a relative error, which is nothing at zero. The spring
        // has to land on exactly 0.0; a tiny remainder would fail here.
        QCOMPARE(button->pressedAmount(), 0.0);
        QCOMPARE(button->drawnScale(), 1.0);

        // Under reduced motion the press still darkens, and does so without a frame being
        // advanced, but the scale stays at 1.0.
        Motion::setReducedOverride(true);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(36, 16));
        QCOMPARE(button->drawnScale(), 1.0);
        QCOMPARE(button->pressedAmount(), 1.0);
        // Balances the press above, so the button is not destroyed while it is held down.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(36, 16));
    }

    // Disabled: no light, no press, no action. The rounded corner outside takes no click.
    void buttonDisabledAndCorner()
    {
        auto* button = new TolvaButton(u"Go"_s);
        Stage stage(button);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // The point (1, 1) lies inside the widget's rectangle but outside the rounded shape. The
        // next click, at (4, 16), is also near the left edge, but at mid-height, where the shape
        // reaches further out.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 16));
        QCOMPARE(clicks.count(), 1);
        button->setEnabled(false);
        QTest::mouseMove(button, QPoint(36, 16));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(36, 16));
        // Time is advanced although nothing should move: a spring started by mistake would show up
        // in the two amounts below.
        frames().advance(1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button->litAmount(), 0.0);
        QCOMPARE(button->pressedAmount(), 0.0);
    }

    // A click flips the switch with a 0.15 s slide and reports it; the caller's change jumps.
    void switchClicks()
    {
        auto* toggle = new TolvaSwitch(false);
        Stage stage(toggle);
        QCOMPARE(toggle->size(), QSize(30, 20));
        QList<bool> reports;
        connect(toggle, &TolvaSwitch::toggledByUser, [&](bool on) { reports.append(on); });
        QTest::mouseClick(toggle, Qt::LeftButton, {}, at(toggle->track().center()));
        QCOMPARE(reports, QList<bool>({ true }));
        QVERIFY(toggle->isOn());
        // The state changes at once while the knob is still on its way, so isOn() must not be
        // derived from the knob's position.
        QVERIFY(toggle->knobPosition() < 0.5);
        // The extra frame interval puts the check past the end of the 0.15 s slide rather than on
        // its last instant.
        frames().advance(0.15 + FrameClock::frameInterval);
        QCOMPARE(toggle->knobPosition(), 1.0);
        // A change by the caller moves the knob without a frame and sends no report, so the count
        // below stays at 1. Reporting it would let a caller that answers toggledByUser with
        // setOn() trigger itself.
        toggle->setOn(false);
        QCOMPARE(toggle->knobPosition(), 0.0);
        QCOMPARE(reports.size(), 1);
    }

    // Up to 4 outside the track still toggles; 5 outside does not.
    void switchHitArea()
    {
        QWidget window;
        // Placed by hand in a bare window rather than in a Stage, so there is empty window around
        // the switch on all sides to click on.
        auto* toggle = new TolvaSwitch(false, TolvaSwitch::Size::standard, false, &window);
        toggle->move(50, 50);
        toggle->resize(toggle->sizeHint());
        window.resize(200, 200);
        window.show();
        QSignalSpy reports(toggle, &TolvaSwitch::toggledByUser);
        // track() is in the switch's own coordinates; adding its position (50, 50) gives window
        // coordinates for the click sent to the window.
        const QRectF track = toggle->track().translated(50, 50);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(0, 10));
        QCOMPARE(reports.count(), 1);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(4, 10));
        QCOMPARE(reports.count(), 2);
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(int(track.left()) - 5, int(track.center().y())));
        QCOMPARE(reports.count(), 2);
        QCOMPARE(TolvaSwitch::metrics(TolvaSwitch::Size::compact).trackWidth, 16.0);
        QCOMPARE(TolvaSwitch::metrics(TolvaSwitch::Size::compact).inset(), 2.0);
    }

    // Disabled by its flag or by a container, the switch ignores clicks.
    void switchDisabled()
    {
        auto* toggle = new TolvaSwitch(true, TolvaSwitch::Size::compact, true);
        Stage stage(toggle);
        QSignalSpy reports(toggle, &TolvaSwitch::toggledByUser);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, at(toggle->track().center()));
        // Clears the switch's own flag, so that the second click is held back by the disabled
        // window alone.
        toggle->setDisabled(false);
        stage.window.setEnabled(false);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, at(toggle->track().center()));
        QCOMPARE(reports.count(), 0);
        QVERIFY(toggle->isOn());
    }

    // Screen readers hear a button with the value "On" or "Off" and no name.
    void switchAccessibility()
    {
        auto* toggle = new TolvaSwitch(false);
        Stage stage(toggle);
        // The interface belongs to Qt's accessibility cache and must not be deleted here. The same
        // pointer is asked again after setOn(), so its value has to be read live from the switch.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(toggle);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Value), u"Off"_s);
        QVERIFY(face->text(QAccessible::Name).isEmpty());
        toggle->setOn(true);
        QCOMPARE(face->text(QAccessible::Value), u"On"_s);
    }

    // Clicks report other available values; the selection moves only when passed back.
    void segmentedClicks()
    {
        // The first option is selected and the third is unavailable, which leaves the second as
        // the one segment whose click should be reported.
        auto* control = new TolvaSegmented(
            { { 1, u"Day"_s }, { 2, u"Week"_s }, { 3, u"Month"_s } }, 1, false, 26, { QVariant(3) });
        Stage stage(control);
        control->resize(240, control->height());
        // The control is 6 px taller than the height passed in: 26 gives 32, and 22 gives 28 at
        // the end of this test.
        QCOMPARE(control->height(), 32);
        QVariantList chosen;
        connect(control, &TolvaSegmented::chosen, [&](const QVariant& v) { chosen.append(v); });
        QTest::mouseClick(control, Qt::LeftButton, {}, at(control->segmentRect(0).center()));
        QTest::mouseClick(control, Qt::LeftButton, {}, at(control->segmentRect(2).center()));
        QVERIFY(chosen.isEmpty());
        QTest::mouseClick(control, Qt::LeftButton, {}, at(control->segmentRect(1).center()));
        QCOMPARE(chosen, QVariantList({ 2 }));
        // The click has been reported, yet the selection is still 1: the caller decides, and may
        // refuse the choice by not calling setSelection().
        QCOMPARE(control->selection(), QVariant(1));
        // Passed back after a click: the indicator slides over 0.2 s.
        control->setSelection(2);
        // The position counts in segments, 0 being the first and 1 the second. It still reads 0
        // because no frame has passed since the selection changed.
        QCOMPARE(control->indicatorPosition(), 0.0);
        frames().advance(0.1);
        QVERIFY(control->indicatorPosition() > 0 && control->indicatorPosition() < 1);
        // Adds up to 0.3 s since the change, past the 0.2 s slide.
        frames().advance(0.2);
        QCOMPARE(control->indicatorPosition(), 1.0);
        // Changed without a click: it jumps.
        control->setSelection(1);
        // The earlier click was used up by the slide to 2, so this change counts as the caller's
        // own and needs no frame.
        QCOMPARE(control->indicatorPosition(), 0.0);
        // No option has the value 42, so nothing is marked. It also means the next click lands on
        // an unselected, available segment, and only the disabled state can stop it.
        control->setSelection(42);
        QVERIFY(!control->selectedIndex());
        control->setDisabled(true);
        QTest::mouseClick(control, Qt::LeftButton, {}, at(control->segmentRect(1).center()));
        QCOMPARE(chosen.size(), 1);
        TolvaSegmented small({ { 1, u"A"_s } }, 1, false, 22);
        QCOMPARE(small.sizeHint().height(), 28);
    }

    // Every label is painted at a size that reads (11 px at the least), on
    // one line, with room on both sides inside its segment, and the segments
    // tile the track: equal shares where the labels fit them, at the look's
    // 13 px where there is room; where equal shares would cut a label, each
    // segment as wide as its label needs. Only a control too narrow for its
    // labels at 11 px cuts them, and still draws them no smaller.
    void segmentedLabelsKeepTheirPadding_data()
    {
        // Columns: the control's width, whether the segments are equal shares, whether the labels
        // are painted at 13 px, and whether each label keeps its padding.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("fits");
        QTest::newRow("roomy") << 400 << true << true << true;
        QTest::newRow("a docked editor") << 228 << false << false << true;
        QTest::newRow("a floating editor") << 214 << false << false << true;
        QTest::newRow("too narrow for its labels") << 150 << false << false << false;
    }
    void segmentedLabelsKeepTheirPadding()
    {
        QFETCH(int, width);
        QFETCH(bool, equal);
        QFETCH(bool, full);
        QFETCH(bool, fits);
        auto* control = new TolvaSegmented({ { u"none"_s, u"None"_s }, { u"voted"_s, u"Unanimous"_s },
                                               { u"any"_s, u"Voted For"_s }, { u"all"_s, u"All"_s } },
            u"voted"_s);
        Stage stage(control, width);
        // In the left-aligned layout the control would take its size hint; a fixed width overrides
        // that, and the next check confirms it.
        control->setFixedWidth(width);
        QCOMPARE(control->width(), width);
        const QList<paintedtext::Text> painted = paintedtext::of(control);
        // One painted text per option: a label broken over two lines or painted in pieces would
        // raise the count.
        QCOMPARE(painted.size(), control->options().size());
        const double inset = control->segmentedLook().inset;
        // Runs along the track as the right edge of the segment before. Each segment must start
        // exactly there, so a gap or an overlap fails at the segment that causes it.
        double x = inset;
        for (int i = 0; i < control->options().size(); ++i) {
            const QString& label = control->options()[i].label;
            const QRectF segment = control->segmentRect(i);
            QCOMPARE(segment.left(), x);
            x = segment.right();
            // Texts are found by their complete label and not by paint order, so the order in
            // which the control paints its segments does not matter.
            const auto text = std::find_if(
                painted.cbegin(), painted.cend(), [&](const paintedtext::Text& t) { return t.text == label; });
            QVERIFY2(text != painted.cend(), qPrintable(label));
            QVERIFY2(text->pixelSize >= 11, qPrintable(u"%1 at %2 px"_s.arg(label).arg(text->pixelSize)));
            // Compares two truths: where full is false, each label must be painted at something
            // other than 13 px, so one label left at full size among smaller ones fails too.
            QCOMPARE(text->pixelSize == 13, full);
            if (equal)
                QCOMPARE(segment.width(), (width - 2 * inset) / 4);
            // The segment without its padding, widened again by half a pixel on each side to allow
            // for rounding when text is placed.
            const QRectF room
                = segment.adjusted(TolvaSegmented::labelPadding - 0.5, 0, 0.5 - TolvaSegmented::labelPadding, 0);
            // Again an equality: in the row of width 150 every label has to overrun its room,
            // while in the other rows none may.
            QVERIFY2((room.left() <= text->box.left() && text->box.right() <= room.right()) == fits,
                qPrintable(u"%1 painted over %2–%3 in a segment over %4–%5"_s.arg(label)
                               .arg(text->box.left())
                               .arg(text->box.right())
                               .arg(segment.left())
                               .arg(segment.right())));
        }
        // The last segment ends one inset before the right edge, which together with the running x
        // proves that the track is tiled completely.
        QCOMPARE(x, width - inset);
    }

    // Swatches: case-insensitive mark, a click on the marked one clears.
    void swatches()
    {
        auto* row = new TolvaSwatches(u"#238BE6"_s);
        Stage stage(row);
        QCOMPARE(row->sizeHint(), QSize(214, 15));
        QCOMPARE(row->markedIndex(), std::optional<int>(5));
        QList<std::optional<QString>> picks;
        connect(row, &TolvaSwatches::picked, [&](const std::optional<QString>& hex) { picks.append(hex); });
        QTest::mouseClick(row, Qt::LeftButton, {}, at(row->swatchRect(5).center()));
        QTest::mouseClick(row, Qt::LeftButton, {}, at(row->swatchRect(0).center()));
        // An empty optional is the report for clearing the mark. The colour of a picked swatch
        // comes back with its # and in lower case.
        QCOMPARE(picks, (QList<std::optional<QString>> { std::nullopt, u"#b84948"_s }));
        // Only letter case is forgiven: a missing #, a leading space or a colour outside the row
        // leaves no swatch marked.
        for (const QString& other : { u"238be6"_s, u" #238be6"_s, u"#123456"_s }) {
            row->setSelected(other);
            QVERIFY(!row->markedIndex());
        }
        row->setSelected(std::nullopt);
        QTest::mouseClick(row, Qt::LeftButton, {}, at(row->swatchRect(10).center()));
        QCOMPARE(picks.last(), std::optional<QString>(u"#292929"_s));
        // Between two circles nothing is hit.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(int(row->swatchRect(0).right() + 2), 7));
        QCOMPARE(picks.size(), 3);
    }

    // The stop nearest to a number of minutes; ties go to the smaller stop.
    void sliderNearest_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("stop");
        QTest::newRow("not a stop") << 7 << 5;
        QTest::newRow("tie between 5 and 10") << 8 << 10;
        QTest::newRow("exact tie") << 0 << 0;
        // The middle between 45 and 60 is 52.5: 52 is 7 from 45 and 8 from 60, while 53 is 8 from
        // 45 and 7 from 60.
        QTest::newRow("52 rests on 45") << 52 << 45;
        QTest::newRow("53 rests on 60") << 53 << 60;
        QTest::newRow("tie 30 and 45") << 37 << 30;
        QTest::newRow("tie 45 and 60 at 52.5 floor") << 52 << 45;
        // Numbers beyond either end rest on the end stop, so the index stays valid for any input:
        // 120 gives 90, and -10 gives 0.
        QTest::newRow("above the scale") << 120 << 90;
        QTest::newRow("negative") << -10 << 0;
    }

    void sliderNearest()
    {
        QFETCH(int, minutes);
        QFETCH(int, stop);
        // nearest() returns an index into stops, not minutes.
        QCOMPARE(TolvaMinutesSlider::stops[size_t(TolvaMinutesSlider::nearest(minutes))], stop);
    }

    // The caption follows a drag; the new minutes are saved once, on release.
    void sliderDrag()
    {
        auto* slider = new TolvaMinutesSlider(15, u"before"_s);
        Stage stage(slider, 300);
        slider->resize(280, slider->height());
        QCOMPARE(slider->captionText(), u"15 minutes before"_s);
        QList<int> saves;
        connect(slider, &TolvaMinutesSlider::saved, [&](int m) { saves.append(m); });
        QWidget* track = slider->track();
        // Stop 3 is the 15 the slider starts on. Stop centres are points on the track, so the
        // events go to the track and not to the slider.
        QTest::mousePress(track, Qt::LeftButton, {}, at(slider->stopCentre(3)));
        QTest::mouseMove(track, at(slider->stopCentre(5)));
        QCOMPARE(slider->caption()->text(), u"25 minutes before"_s);
        QTest::mouseMove(track, at(slider->stopCentre(6)));
        QTest::mouseMove(track, at(slider->stopCentre(3)));
        QTest::mouseRelease(track, Qt::LeftButton, {}, at(slider->stopCentre(3)));
        // The drag went to 25 and 30 minutes but came back to 15 before the release. As the value
        // has not changed, nothing is saved.
        QVERIFY(saves.isEmpty());
        QTest::mousePress(track, Qt::LeftButton, {}, at(slider->stopCentre(3)));
        QTest::mouseMove(track, at(slider->stopCentre(7)));
        QVERIFY(saves.isEmpty());
        // The caller's value moves the slider even mid-drag.
        slider->setValue(60);
        QCOMPARE(slider->shownMinutes(), 60);
        QTest::mouseRelease(track, Qt::LeftButton, {}, at(slider->stopCentre(7)));
        // The release at stop 7 saves its 45 minutes, although the caller's 60 was shown just
        // before. The single entry also shows that setValue() saves nothing.
        QCOMPARE(saves, QList<int>({ 45 }));
    }

    // A value off the scale rests on its nearest stop; a click on the knob saves it.
    void sliderClickSavesNearest()
    {
        // 7 is 2 from the stop at 5 and 3 from the one at 10, so the knob rests on 5 while the
        // value is still 7.
        auto* pair = new TolvaSliderPair(7, 30);
        Stage stage(pair, 400);
        TolvaMinutesSlider* before = pair->beforeSlider();
        QCOMPARE(before->captionText(), u"5 minutes before"_s);
        QCOMPARE(pair->afterSlider()->captionText(), u"30 minutes after"_s);
        QSignalSpy befores(pair, &TolvaSliderPair::beforeSaved);
        QSignalSpy afters(pair, &TolvaSliderPair::afterSaved);
        QTest::mouseClick(before->track(), Qt::LeftButton, {}, at(before->stopCentre(1)));
        // The knob does not move, yet 5 is saved: the stop is compared with the value given, 7,
        // and not with the stop shown. In sliderDrag, where the value was itself a stop, the same
        // position saved nothing.
        QCOMPARE(befores.count(), 1);
        QCOMPARE(befores.first().first().toInt(), 5);
        QCOMPARE(afters.count(), 0);
        // Widths are whole pixels, so two equal shares of an odd width may differ by one.
        QVERIFY(std::abs(before->width() - pair->afterSlider()->width()) <= 1);
    }

    // The icon button: a click in the frame's corner runs it; the spill band does not.
    void iconButton()
    {
        auto* button = new TolvaIconButton(u"xmark"_s, u"Close"_s);
        Stage stage(button);
        QCOMPARE(button->size(), QSize(20, 20));
        QCOMPARE(button->toolTip(), u"Close"_s);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // The button's 20 px include a band of 2 px around the frame: (2, 2) is the frame's first
        // corner pixel, while x = 1 in the next click is still in the band.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 10));
        QCOMPARE(clicks.count(), 1);
        QTest::mouseMove(button, QPoint(10, 10));
        QVERIFY(button->highlighted());
        // geometry() is in the window's coordinates, as isExempt() is asked about the window. The
        // second point lies in the empty part of the 320 by 200 window.
        QVERIFY(PanelGrab::isExempt(&stage.window, button->geometry().center()));
        QVERIFY(!PanelGrab::isExempt(&stage.window, QPointF(200, 150)));
    }

    // The back pill: hover lightens, a press replaces that with the dark layer.
    void backPill()
    {
        auto* pill = new TolvaBackPill;
        Stage stage(pill);
        QCOMPARE(pill->height(), 24);
        QCOMPARE(pill->text(), u"Back"_s);
        QTest::mouseMove(pill, QPoint(20, 12));
        QCOMPARE(pill->hoverLayer(), 0.1);
        QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(20, 12));
        frames().advance(1);
        QCOMPARE(pill->hoverLayer(), 0.0);
        QCOMPARE(pill->pressLayer(), 0.12);
        QCOMPARE(pill->drawnScale(), 0.96);
        QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(20, 12));
        frames().advance(2);
        // The pointer has not left the pill, so the hover layer returns after the release without
        // another move.
        QCOMPARE(pill->hoverLayer(), 0.1);
        QCOMPARE(pill->pressLayer(), 0.0);
    }

    // Beside a full-screen page the pill lies under the chrome's veil (the
    // window's ground at 60 %): its white title, dimmed with it, reads there
    // at 2:1 (1.6:1 light, 2.0:1 dark as it is), the red deepened no further
    // than it takes; without a veil it is the pill's own red.
    void backPillUnderVeil_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("light") << u"#eaf0de"_s;
        QTest::newRow("dark") << u"#212a28"_s;
        QTest::newRow("black") << u"#000000"_s;
    }
    void backPillUnderVeil()
    {
        QFETCH(QString, window);
        const QColor red(u"#fc5e56"_s);
        // A fully transparent veil leaves the red as it is, the starting point for the deepening
        // measured below.
        QCOMPARE(TolvaBackPill::ground(Qt::transparent), red);
        QColor veil(window);
        // At 60 % the veil leaves 40 % of what lies under it. Over the black window the white
        // title comes out at 0.4 × 255 = 102 in each channel.
        veil.setAlphaF(0.6f);
        // As drawn: whole 8-bit channels.
        const auto seen = [&](const QColor& c) { return QColor(TextInk::over(c, veil).rgb()); };
        const QColor title = seen(Qt::white);
        // Makes sure the plain red really falls short under this veil; otherwise the checks below
        // would pass without any deepening.
        QVERIFY(TextInk::contrast(title, seen(red)) < RGB::dimmedRatio);
        const QColor ground = TolvaBackPill::ground(veil);
        const double ratio = TextInk::contrast(title, seen(ground));
        QVERIFY2(ratio >= RGB::dimmedRatio, qPrintable(QString::number(ratio)));
        // The red deepened toward black, a hundredth less not reading.
        int step = 1;
        // Searches for the hundredth of black that gives the returned ground. If none matches,
        // step ends at 101 and the next check fails.
        while (step <= 100 && QColor(mix(red, Qt::black, step / 100.0).rgb()) != ground)
            ++step;
        QVERIFY(step <= 100);
        // One step less must miss the ratio, so the ground is the smallest deepening that is
        // enough. For step 1 that is the red itself.
        QVERIFY(
            TextInk::contrast(title, seen(QColor(mix(red, Qt::black, (step - 1) / 100.0).rgb()))) < RGB::dimmedRatio);
    }

    // The list card is at least 24 high, else its content plus 10.
    void listItemCard()
    {
        auto* small = new QLabel(u"Row"_s);
        small->setFixedHeight(14);
        auto* tall = new QWidget;
        tall->setFixedSize(40, 30);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        TolvaListItemCard* a = tolvaListItem(small);
        TolvaListItemCard* b = tolvaListItem(tall, true);
        layout->addWidget(a);
        layout->addWidget(b);
        // The stretch takes the height left over in the window, so the cards keep their own.
        layout->addStretch();
        window.resize(200, 200);
        window.show();
        // The label's 14 plus 10 makes 24, and the other card's 30 plus 10 makes 40.
        QCOMPARE(a->height(), 24);
        QCOMPARE(b->height(), 40);
        QCOMPARE(a->ground(), TolvaPalette::of(a).card());
        QCOMPARE(b->ground(), TolvaPalette::of(b).cardHover());
    }

    // A shake swings right first, ends where it began, and two add two whole shakes.
    void shake()
    {
        QCOMPARE(Shake::offset(0), 0.0);
        QVERIFY(Shake::offset(1.0 / 12) > 5.4);
        QVERIFY(std::abs(Shake::offset(0.999999)) < 1e-4);
        auto* label = new QLabel(u"Look"_s);
        Stage stage(label);
        Shake* shake = Shake::of(label);
        // Asking again for the same widget returns the same Shake, so triggers from different
        // callers add up on one counter.
        QCOMPARE(Shake::of(label), shake);
        QCOMPARE(shake->shakes(), 0.0);
        shake->trigger();
        shake->trigger();
        frames().advance(1);
        // The second trigger came before any frame and still counts in full. The count ends on a
        // whole number, where the offset is back at zero.
        QCOMPARE(shake->shakes(), 2.0);
        Motion::setReducedOverride(true);
        shake->trigger();
        // Under reduced motion a trigger adds no shake and lights a flash instead. The flash still
        // holds fully at 0.3 s and is gone at 0.7 s.
        QCOMPARE(shake->shakes(), 2.0);
        QCOMPARE(shake->flash(), 1.0);
        frames().advance(0.3);
        QCOMPARE(shake->flash(), 1.0);
        frames().advance(0.4);
        QCOMPARE(shake->flash(), 0.0);
    }

    // A section switched off disables and dims its body, never its title row.
    void sectionSwitch()
    {
        auto* card = new EditorCard;
        // Built with a switch that starts off. The section called Plain is given no such value and
        // so has no toggle, which is checked as null below.
        auto* section = new EditorSection(u"Limits"_s, false, false);
        auto* input = new QLineEdit;
        section->addWidget(new EditorRow(u"Per day"_s, input));
        card->addWidget(section);
        auto* plain = new EditorSection(u"Plain"_s, true);
        card->addWidget(plain);
        Stage stage(card);
        QVERIFY(!plain->toggle());
        // The field was not disabled itself: isEnabled() also reflects a disabled ancestor, here
        // the section's body.
        QVERIFY(!input->isEnabled());
        QCOMPARE(section->bodyOpacity(), EditorSection::dimmedOpacity);
        // The switch has to stay usable while the body is off, or the section could not be turned
        // on again.
        QVERIFY(section->toggle()->isEnabled());
        QList<bool> toggles;
        connect(section, &EditorSection::toggled, [&](bool on) { toggles.append(on); });
        QTest::mouseClick(section->toggle(), Qt::LeftButton, {}, at(section->toggle()->track().center()));
        QCOMPARE(toggles, QList<bool>({ true }));
        // The field can be used at once, while the opacity needs frames to reach 1.0.
        QVERIFY(input->isEnabled());
        frames().advance(0.2);
        QCOMPARE(section->bodyOpacity(), 1.0);
        section->setOn(false);
        QVERIFY(!input->isEnabled());
        QCOMPARE(section->layout()->contentsMargins().top(), 20);
        QCOMPARE(card->stack()->contentsMargins(), QMargins(15, 15, 15, 20));
        QCOMPARE(card->stack()->spacing(), 20);
        QCOMPARE(plain->layout()->contentsMargins().top(), 0);
    }

    // An empty caption still takes its line.
    void labelCaption()
    {
        EditorRow row(u"Label"_s, u""_s, true, new QLineEdit);
        QVERIFY(row.label()->caption());
        QVERIFY(row.label()->caption()->sizeHint().height() > 0);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated meta-object code has to be
// included after it; without that the program would not link.
TOLVA_TEST_MAIN(TestControls)
#include "tst_Controls.moc"
