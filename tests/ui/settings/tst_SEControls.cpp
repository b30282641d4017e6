// The settings kit's controls as widgets: forms, state machines, popovers and inputs.

#include "TestMain.h"
#include "TestMetaTypes.h"
#include "ui/controls/Chip.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/controls/TooltipBubble.h"
#include "ui/settings/SECard.h"
#include "ui/settings/SECountSelect.h"
#include "ui/settings/SEMultiSelect.h"
#include "ui/settings/SENumberField.h"
#include "ui/settings/SEOptionList.h"
#include "ui/settings/SESection.h"
#include "ui/settings/SESegmented.h"
#include "ui/settings/SESelect.h"
#include "ui/settings/SESwitch.h"
#include "ui/settings/SETagsInput.h"
#include "ui/settings/SEText.h"
#include "ui/settings/SETextField.h"
#include "ui/settings/SEToggle.h"
#include "ui/style/Animator.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QList<SEOption> rows(int count)
{
    QList<SEOption> list;
    for (int i = 0; i < count; ++i)
        list.append({ QString::number(i), u"Option "_s + QString::number(i), std::nullopt });
    return list;
}

// A window holding one control and a second field to move the focus to.
struct SEControlsStage {
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit;

    explicit SEControlsStage(QWidget* control, bool live = false)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        layout->addWidget(elsewhere);
        SettingsEditor::setSeLive(&window, live);
        window.resize(320, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus();
    }
};

void click(QWidget* widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

} // namespace

class TestSEControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Motion::setReducedOverride(false);
        FrameClock::shared().setManual(true);
    }
    void cleanup()
    {
        FrameClock::shared().reset();
        FrameClock::shared().setManual(false);
        Motion::setReducedOverride(std::nullopt);
        TolvaPopover::setForcedMode(std::nullopt);
    }

    // A badge only for counts of 1 or more.
    void sectionBadge_data()
    {
        QTest::addColumn<std::optional<int>>("count");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << std::optional<int>() << QString();
        QTest::newRow("0") << std::optional<int>(0) << QString();
        QTest::newRow("-2") << std::optional<int>(-2) << QString();
        QTest::newRow("1") << std::optional<int>(1) << u"1"_s;
        QTest::newRow("12") << std::optional<int>(12) << u"12"_s;
    }
    void sectionBadge()
    {
        QFETCH(std::optional<int>, count);
        SESection section(u"People"_s, count);
        QTEST(section.badge().value_or(QString()), "badge");
    }

    // Card form by default; inside an inline subtree, the divider and small-capital heading.
    void sectionForms()
    {
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        auto* card = new SESection(u"Card"_s, std::nullopt);
        auto* flat = new SESection(u"Flat"_s, std::nullopt, false, false);
        auto* plain = new SESection(u"Plain"_s, std::nullopt, true);
        auto* gap = seGap(new QWidget);
        layout->addWidget(card);
        layout->addWidget(flat);
        layout->addWidget(plain);
        layout->addWidget(gap);
        root.show();
        QVERIFY(!card->isInline());
        QVERIFY(card->cardTitle()->isVisible() && !card->subheading()->isVisible());
        QVERIFY(card->card()->drawn());
        QVERIFY(!plain->card()->drawn());
        QCOMPARE(gap->bottom(), 18);
        SettingsEditor::setSeInline(&root, true);
        QVERIFY(card->isInline());
        QVERIFY(card->subheading()->isVisible() && !card->cardTitle()->isVisible());
        QVERIFY(card->divider()->isVisible());
        QVERIFY(!flat->divider()->isVisible()); // line false: no divider
        QVERIFY(!card->card()->drawn());
        QCOMPARE(gap->bottom(), 0);
        QCOMPARE(gap->layout()->contentsMargins().bottom(), 0);
    }

    // A toggle whose caller ignores the report keeps its old face.
    void toggleIgnoredKeepsFace()
    {
        SEToggle toggle(u"Share"_s, false, false, std::nullopt);
        toggle.resize(200, 22);
        toggle.show();
        QSignalSpy spy(&toggle, &SEToggle::changed);
        click(toggle.switchWidget());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toBool(), true);
        QVERIFY(!toggle.switchWidget()->isOn());
        QCOMPARE(toggle.switchWidget()->knobPosition(), 0.0);
    }

    // A value passed back during the report finishes the click's move; later ones jump.
    void togglePassedBackAnimates()
    {
        SEToggle toggle(u"Share"_s, false, false, std::nullopt);
        toggle.resize(200, 22);
        toggle.show();
        connect(&toggle, &SEToggle::changed, &toggle, &SEToggle::setOn);
        click(toggle.switchWidget());
        QVERIFY(toggle.isOn() && toggle.switchWidget()->isOn());
        FrameClock::shared().advance(0.05);
        const double midway = toggle.switchWidget()->knobPosition();
        QVERIFY2(midway > 0 && midway < 1, qPrintable(QString::number(midway)));
        FrameClock::shared().advance(0.2);
        QCOMPARE(toggle.switchWidget()->knobPosition(), 1.0);
        toggle.setOn(false); // from elsewhere
        QCOMPARE(toggle.switchWidget()->knobPosition(), 0.0);
    }

    // Disabled toggles ignore clicks; the switch's hit area is its whole 30 × 16.
    void toggleDisabledAndHitArea()
    {
        SEToggle toggle(u"Share"_s, false, true, std::nullopt);
        toggle.show();
        QSignalSpy spy(&toggle, &SEToggle::changed);
        click(toggle.switchWidget());
        QCOMPARE(spy.size(), 0);
        QVERIFY(toggle.label()->off());
        SESwitch lone(false, std::nullopt);
        QCOMPARE(lone.sizeHint(), QSize(30, 16));
        QCOMPARE(lone.track(), QRectF(0, 0, 30, 16));
    }

    // The switch's colours: its own on colour, or the kit's; bordered when off.
    void switchColours()
    {
        const TolvaSwitch::Look plain = SESwitch::seLook(std::nullopt);
        const TolvaSwitch::Look tinted = SESwitch::seLook(QColor(Qt::red));
        QCOMPARE(plain.colours(false).onTrack.name(), u"#414141"_s);
        QCOMPARE(plain.colours(true).onTrack.name(), u"#a6a39d"_s);
        QCOMPARE(tinted.colours(true).onTrack, QColor(Qt::red));
        QCOMPARE(plain.colours(true).offTrack.name(), u"#424242"_s);
        QCOMPARE(plain.colours(true).offBorder.name(), u"#424242"_s);
        QCOMPARE(plain.colours(false).offTrack.name(), u"#e9ecef"_s);
        QCOMPARE(plain.colours(false).offBorder.name(), u"#dee2e6"_s);
        QCOMPARE(plain.colours(false).knobShadow.alpha(), 0);
        QVERIFY(plain.colours(true).knobShadow.alpha() > 0);
    }

    // Segmented: a tap reports and the passed-back selection slides; an outside change jumps;
    // an ignored tap leaves the next change animated.
    void segmented()
    {
        SESegmented control({ { 1, u"One"_s }, { 2, u"Two"_s }, { 3, u"Three"_s } }, 1);
        control.resize(300, 30);
        control.show();
        QSignalSpy spy(&control, &TolvaSegmented::chosen);
        click(&control, control.segmentRect(0).center().toPoint());
        QCOMPARE(spy.size(), 0); // already selected
        click(&control, control.segmentRect(1).center().toPoint());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), 2);
        control.setSelection(2);
        FrameClock::shared().advance(0.05);
        QVERIFY(control.indicatorPosition() > 0 && control.indicatorPosition() < 1);
        FrameClock::shared().advance(0.3);
        QCOMPARE(control.indicatorPosition(), 1.0);
        control.setSelection(3); // from elsewhere
        QCOMPARE(control.indicatorPosition(), 2.0);
        click(&control, control.segmentRect(0).center().toPoint()); // the caller ignores it
        QVERIFY(control.clickPending());
        control.setSelection(2);
        FrameClock::shared().advance(0.05);
        QVERIFY(control.indicatorPosition() > 1 && control.indicatorPosition() < 2);
        control.setSelection(99); // no segment holds it
        QVERIFY(!control.selectedIndex());
    }

    // The option list's height: the content's, up to 320, then it scrolls.
    void optionListHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("content");
        QTest::newRow("empty") << 0 << 8 << 8.0;
        QTest::newRow("11 rows") << 11 << 316 << 316.0;
        QTest::newRow("12 rows") << 12 << 320 << 344.0;
    }
    void optionListHeights()
    {
        QFETCH(int, count);
        SEOptionList list(rows(count), {});
        QCOMPARE(list.width(), 260);
        QTEST(list.height(), "height");
        QTEST(list.contentHeight(), "content");
    }

    // An empty second group adds nothing; a filled one adds its subheading and rows.
    void optionListMore()
    {
        SEOptionList bare(rows(2), {}, nullptr, SEOptionList::More { u"Hidden"_s, {} });
        QCOMPARE(bare.contentHeight(), 2 * 28.0 + 8);
        SEOptionList more(rows(2), {}, nullptr, SEOptionList::More { u"Hidden"_s, rows(1) });
        QVERIFY(more.contentHeight() > 3 * 28.0 + 8 + 8);
        const double firstMore = more.contentHeight() - 8 - 28 + 1;
        QCOMPARE(more.idAt(QPointF(10, firstMore)), std::optional<QString>(u"0"_s));
    }

    // Hover follows the pointer row to row; a click reports the row and changes nothing.
    void optionListHoverAndPick()
    {
        SEOptionList list(rows(3), { u"1"_s });
        list.show();
        QWidget* body = list.rows();
        QSignalSpy spy(&list, &SEOptionList::picked);
        QTest::mouseMove(body, QPoint(20, 10));
        QCOMPARE(list.hover(), std::optional<QString>(u"0"_s));
        QTest::mouseMove(body, QPoint(20, 40));
        QCOMPARE(list.hover(), std::optional<QString>(u"1"_s));
        click(body, QPoint(20, 40));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), u"1"_s);
        QCOMPARE(list.selected(), QSet<QString> { u"1"_s });
    }

    // The multi-select opens its list in a popover; picks toggle and keep it open;
    // a press outside closes it.
    void multiSelectPopover()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        SEMultiSelect* select = new SEMultiSelect(rows(4), { u"2"_s, u"ghost"_s });
        SEControlsStage stage(select);
        QSignalSpy spy(select, &SEMultiSelect::changed);
        click(select);
        QVERIFY(select->isOpen());
        QCOMPARE(select->popover()->popoverMode(), TolvaPopover::Mode::overlay);
        QCOMPARE(select->popover()->parentWidget(), &stage.window);
        QVERIFY(stage.window.rect().contains(select->popover()->geometry()));
        click(select->list()->rows(), QPoint(20, 10));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toStringList(), (QStringList { u"2"_s, u"ghost"_s, u"0"_s }));
        select->setSelected(spy[0][0].toStringList());
        QVERIFY(select->isOpen());
        QVERIFY(select->list()->selected().contains(u"0"_s));
        QTest::mousePress(stage.elsewhere, Qt::LeftButton);
        QVERIFY(!select->isOpen());
    }

    // An empty multi-select's prompt, made before it has a window, takes the
    // ink of the scheme it is drawn in, and follows a change of scheme.
    void multiSelectPromptFollowsTheScheme()
    {
        SEMultiSelect* select = new SEMultiSelect(rows(2), {}, false, u"Availabilities"_s);
        SEControlsStage stage(select);
        auto* prompt = select->findChild<TolvaLabel*>(u"placeholder"_s);
        QVERIFY(prompt);
        QTRY_VERIFY(prompt->isVisible());
        QVERIFY2(prompt->width() >= prompt->sizeHint().width(), qPrintable(QString::number(prompt->width())));
        QVERIFY(prompt->mapTo(select, QPoint(0, 0)).x() >= 0);
        QVERIFY(select->rect().contains(QRect(prompt->mapTo(select, QPoint(0, 0)), prompt->size())));
        for (const bool dark : { false, true, false }) {
            ColorScheme::setDark(&stage.window, dark);
            // Dimmed, yet at 2:1 on the light box too.
            QColor faint = toColor(dark ? Theme::inkDark() : Theme::ink());
            faint.setAlphaF(0.38f);
            QCOMPARE(prompt->ink(), faint);
        }
    }

    // An open popover takes its anchor's scheme, and again when the window's changes.
    void popoverFollowsTheScheme()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        SEMultiSelect* select = new SEMultiSelect(rows(2), {});
        SEControlsStage stage(select);
        ColorScheme::setDark(&stage.window, true);
        select->open();
        QVERIFY(select->isOpen());
        QVERIFY(ColorScheme::isDark(select->popover()));
        ColorScheme::setDark(&stage.window, false);
        QVERIFY(!ColorScheme::isDark(select->popover()));
        QVERIFY(!ColorScheme::isDark(select->list()));
    }

    // Escape closes a popover; a disabled multi-select does not open.
    void popoverEscapeAndDisabled()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        SEMultiSelect* select = new SEMultiSelect(rows(2), {});
        SEControlsStage stage(select);
        select->open();
        QVERIFY(select->popover()->isOpen());
        QSignalSpy closed(select->popover(), &TolvaPopover::closed);
        QTest::keyClick(stage.elsewhere, Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        SEMultiSelect off(rows(2), {}, true);
        off.show();
        click(&off);
        QVERIFY(!off.isOpen());
    }

    // Count select: the face follows the caller; its list carries the hidden group.
    void countSelect()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        auto* select = new SECountSelect(rows(2), rows(3).mid(2), { u"ghost"_s }, { u"calendar"_s, u"calendars"_s });
        SEControlsStage stage(select);
        QCOMPARE(select->text(), u"0 calendars"_s);
        QSignalSpy spy(select, &SECountSelect::changed);
        click(select);
        QVERIFY(select->isOpen());
        QVERIFY(select->list()->contentHeight() > 3 * 28.0 + 8);
        click(select->list()->rows(), QPoint(20, 38));
        QCOMPARE(spy[0][0].toStringList(), (QStringList { u"ghost"_s, u"1"_s }));
        select->setSelected(spy[0][0].toStringList());
        QCOMPARE(select->text(), u"1 calendar"_s);
    }

    // Both selects of several ids open and close the same way: a click opens
    // the list below (not while disabled), a pick reports the toggled list and
    // leaves it open, a second click on the select closes it.
    void selectsOpenPickAndClose_data()
    {
        QTest::addColumn<bool>("count");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("multi-select") << false << false;
        QTest::newRow("count select") << true << false;
        QTest::newRow("multi-select, disabled") << false << true;
        QTest::newRow("count select, disabled") << true << true;
    }
    void selectsOpenPickAndClose()
    {
        QFETCH(bool, count);
        QFETCH(bool, disabled);
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        SEPopoverSelect* select = count ? static_cast<SEPopoverSelect*>(new SECountSelect(
                                      rows(3), {}, { u"1"_s }, { u"calendar"_s, u"calendars"_s }, disabled))
                                        : new SEMultiSelect(rows(3), { u"1"_s }, disabled);
        SEControlsStage stage(select);
        QSignalSpy spy(select, &SEPopoverSelect::changed);
        click(select);
        QCOMPARE(select->isOpen(), !disabled);
        if (disabled)
            return;
        QCOMPARE(select->popover()->anchor(), select);
        click(select->list()->rows(), QPoint(20, 38));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toStringList(), QStringList());
        select->setSelected({});
        QVERIFY(select->isOpen());
        QVERIFY(select->list()->selected().isEmpty());
        // Not a press outside the popover's anchor, which would close it for the release to open it again.
        click(select);
        QTRY_VERIFY(!select->isOpen());
    }

    // Plain select: one checked item; choosing it reports nothing, another reports its id.
    void plainSelectMenu()
    {
        SESelect select({ { u"a"_s, u"Alpha"_s }, { u"b"_s, u"Beta"_s } },
            QList<SESelect::Group> { { u"G"_s, { { u"a"_s, u"Alpha"_s }, { u"b"_s, u"Beta"_s } } } }, u"a"_s);
        QSignalSpy spy(&select, &SESelect::changed);
        QMenu* menu = select.buildMenu();
        QList<QAction*> items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items.append(action);
        QCOMPARE(items.size(), 2);
        QVERIFY(items[0]->isChecked() && !items[1]->isChecked());
        items[0]->trigger();
        QCOMPARE(spy.size(), 0);
        items[1]->trigger();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), u"b"_s);
        QCOMPARE(select.text(), u"Alpha"_s);
        delete menu;
    }

    // The number field's table, ended with Return.
    void numberFieldSaves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("reported");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12") << u"12"_s << std::optional<double>(12) << u"12"_s;
        QTest::newRow("12.4") << u"12.4"_s << std::optional<double>(12) << u"12"_s;
        QTest::newRow("12,5") << u"12,5"_s << std::optional<double>(13) << u"13"_s;
        QTest::newRow("20000") << u"20000"_s << std::optional<double>(10000) << u"10000"_s;
        QTest::newRow("-3") << u"-3"_s << std::optional<double>(0) << u"0"_s;
        QTest::newRow("abc") << u"abc"_s << std::optional<double>() << QString();
        QTest::newRow("nan") << u"nan"_s << std::optional<double>() << QString();
        QTest::newRow("+5") << u"+5"_s << std::optional<double>(5) << u"5"_s;
    }
    void numberFieldSaves()
    {
        QFETCH(QString, typed);
        auto* field = new SENumberField(std::nullopt, u"days"_s);
        SEControlsStage stage(field);
        QSignalSpy spy(field, &SENumberField::saved);
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), typed);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QFETCH(std::optional<double>, reported);
        QCOMPARE(spy.size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(spy[0][0].value<std::optional<double>>(), reported);
        QTEST(field->text(), "shown");
    }

    // Emptied: optional reports none once; not optional shows the value again.
    void numberFieldEmptied()
    {
        auto* optional = new SENumberField(7, u"days"_s);
        SEControlsStage stage(optional);
        QSignalSpy spy(optional, &SENumberField::saved);
        optional->editor()->setFocus();
        optional->editor()->clear();
        stage.elsewhere->setFocus();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].value<std::optional<double>>(), std::nullopt);

        auto* required = new SENumberField(7, u"days"_s, {}, false);
        SEControlsStage second(required);
        QSignalSpy quiet(required, &SENumberField::saved);
        required->editor()->setFocus();
        required->editor()->clear();
        second.elsewhere->setFocus();
        QCOMPARE(quiet.size(), 0);
        QCOMPARE(required->text(), u"7"_s);
    }

    // Live: readable in-range numbers report while typing; out of range waits for the end.
    void numberFieldLive()
    {
        auto* field = new SENumberField(std::nullopt, u"days"_s);
        SEControlsStage stage(field, true);
        QSignalSpy spy(field, &SENumberField::saved);
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), u"15"_s);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[1][0].value<std::optional<double>>(), std::optional<double>(15));
        field->setValue(15); // the caller passes it back while the user types
        QCOMPARE(field->text(), u"15"_s);
        QTest::keyClicks(field->editor(), u"0000"_s); // 150000
        QCOMPARE(spy.size(), 4); // 150, 1500; not 15000 or 150000
        stage.elsewhere->setFocus();
        QCOMPARE(spy.last()[0].value<std::optional<double>>(), std::optional<double>(10000));
        QCOMPARE(field->text(), u"10000"_s);
    }

    // Text field: saved on Return when the trimmed text differs; a value passed in
    // while focused waits, what was typed before it is saved over it on leaving,
    // and an untouched text does not go back over it.
    void textField()
    {
        auto* field = new SETextField(u"Name"_s, u"Ann"_s, u"@"_s);
        SEControlsStage stage(field);
        QSignalSpy spy(field, &SETextField::saved);
        field->editor()->setFocus();
        field->editor()->setText(u"  Ann "_s);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QCOMPARE(spy.size(), 0);
        field->editor()->setText(u"Bea "_s);
        field->setValue(u"Cid"_s);
        QCOMPARE(field->text(), u"Bea "_s);
        stage.elsewhere->setFocus();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), u"Bea"_s);
        field->setValue(u"Bea"_s);
        QCOMPARE(field->text(), u"Bea"_s);
        // Left untouched, the caller's change shows.
        field->editor()->setFocus();
        field->setValue(u"Cid"_s);
        stage.elsewhere->setFocus();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(field->text(), u"Cid"_s);
        // Typed after the caller's change: saved.
        field->editor()->setFocus();
        field->setValue(u"Dee"_s);
        field->editor()->setText(u"Bea "_s);
        stage.elsewhere->setFocus();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[1][0].toString(), u"Bea"_s);
    }

    // Text area: Return saves nothing, leaving does; it grows from 2 to 8 lines.
    void textArea()
    {
        auto* area = new SETextArea(u"note"_s);
        SEControlsStage stage(area);
        QCOMPARE(area->shownLines(), 2);
        QSignalSpy spy(area, &SETextArea::saved);
        area->editor()->setFocus();
        QTest::keyClick(area->editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(area->editor(), Qt::Key_Return);
        QTest::keyClicks(area->editor(), u"more"_s);
        QCOMPARE(spy.size(), 0);
        stage.elsewhere->setFocus();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), u"note\nmore"_s);
        area->setValue(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10"_s);
        QCOMPARE(area->shownLines(), 8);
    }

    // Tags: a comma adds, a suggestion click adds as written and drops the typing.
    void tagsInput()
    {
        auto* tags = new SETagsInput({ u"red"_s }, u"Add tags"_s, false, { u"Blue"_s, u"RED"_s, u"Green"_s });
        SEControlsStage stage(tags);
        QCOMPARE(tags->shownSuggestions(), (QStringList { u"Blue"_s, u"Green"_s }));
        QCOMPARE(tags->editor()->placeholderText(), QString());
        QSignalSpy spy(tags, &SETagsInput::changed);
        tags->editor()->setFocus();
        QTest::keyClicks(tags->editor(), u"big,"_s);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toStringList(), (QStringList { u"red"_s, u"big"_s }));
        QCOMPARE(tags->editor()->text(), QString());
        QTest::keyClicks(tags->editor(), u"gr"_s);
        QCOMPARE(tags->shownSuggestions(), QStringList { u"Green"_s });
        tags->pickSuggestion(u"Green"_s);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[1][0].toStringList(), (QStringList { u"red"_s, u"Green"_s }));
        QCOMPARE(tags->editor()->text(), QString());
        QTest::keyClick(tags->editor(), Qt::Key_Return); // nothing typed
        QCOMPARE(spy.size(), 2);
        SETagsInput off({}, {}, true, { u"x"_s });
        QVERIFY(off.shownSuggestions().isEmpty());
    }

    // The chip: 8 + size high; hover fills at once and fades out on leave.
    void chipHover()
    {
        Chip small(u"busy"_s, std::nullopt, false, 8);
        QCOMPARE(small.sizeHint().height(), 16);
        Chip chip(u"busy"_s, RGB { 0.2, 0.6, 0.2 }, true, 9, true);
        QCOMPARE(chip.sizeHint().height(), 17);
        chip.show();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&chip, &enter);
        QCOMPARE(chip.fill(), 1.0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chip, &leave);
        FrameClock::shared().advance(0.1);
        QVERIFY(chip.fill() > 0 && chip.fill() < 1);
        FrameClock::shared().advance(0.2);
        QCOMPARE(chip.fill(), 0.0);
    }

    // The bubble's looks, and a longer text makes it wider, never taller.
    void bubble()
    {
        QCOMPARE(TooltipBubble::look(true).fill.name(), u"#2e2e2e"_s);
        QCOMPARE(TooltipBubble::look(true).border.name(), u"#424242"_s);
        QCOMPARE(TooltipBubble::look(true).text.name(), u"#c9c9c9"_s);
        QVERIFY(TooltipBubble::look(true).shadow.alpha() > 0);
        QCOMPARE(TooltipBubble::look(false).fill, QColor(Qt::white));
        QCOMPARE(TooltipBubble::look(false).border.name(), u"#dee2e6"_s);
        QCOMPARE(TooltipBubble::look(false).text.name(), u"#343a40"_s);
        QCOMPARE(TooltipBubble::look(false).shadow.alpha(), 0);
        const QSizeF shortText = TooltipBubble::bodySize(u"Today"_s);
        const QSizeF longText = TooltipBubble::bodySize(u"Go to today and show the current time"_s);
        QVERIFY(longText.width() > shortText.width());
        QCOMPARE(longText.height(), shortText.height());
    }
};

TOLVA_TEST_MAIN(TestSEControls)
#include "tst_SEControls.moc"
