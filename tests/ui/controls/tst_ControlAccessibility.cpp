// What a screen reader hears of the design system's painted controls: roles,
// names (text, else tip), states and presses of buttons, segments, sliders,
// painted items and rows, and the row labels that name their fields.

#include "TestMain.h"

#include "ui/controls/AccessibleControl.h"
#include "ui/controls/AccessibleItems.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaTextField.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Three painted rows, the second selected.
class PaintedRows : public QWidget, public AccessibleItems {
public:
    QList<int> pressed;
    int accessibleItemCount() const override { return 3; }
    QString accessibleItemName(int index) const override { return u"Row %1"_s.arg(index); }
    QRect accessibleItemRect(int index) const override { return QRect(0, index * 20, 100, 20); }
    QAccessible::State accessibleItemState(int index) const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = index == 1;
        return state;
    }
    void accessibleItemPress(int index) override { pressed << index; }
};

// One painted row that is a check box.
class PaintedCheck : public QWidget, public AccessibleControl {
public:
    bool on = true;
    int presses = 0;
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleText() const override { return u"Work"_s; }
    QAccessible::State accessibleState() const override
    {
        QAccessible::State state;
        state.checkable = true;
        state.checked = on;
        return state;
    }
    bool accessiblePress() override
    {
        ++presses;
        on = !on;
        return true;
    }
};

QAccessibleInterface* readerOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestControlAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A button is named by its text, else by its tip; a press clicks it.
    void buttons()
    {
        TolvaButton save(u"Save"_s);
        QAccessibleInterface* face = readerOf(&save);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), u"Save"_s);
        QSignalSpy clicks(&save, &QAbstractButton::clicked);
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.size(), 1);
        save.setEnabled(false);
        QVERIFY(face->state().disabled);
        QVERIFY(!face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

        TolvaIconButton gear(u"gearshape"_s, u"Settings"_s);
        QCOMPARE(readerOf(&gear)->text(QAccessible::Name), u"Settings"_s);
        // A hover tip names a button without text or tool tip.
        TolvaIconButton bare(u"plus"_s, QString());
        QVERIFY(readerOf(&bare)->text(QAccessible::Name).isEmpty());
        controlaccessibility::setTip(&bare, u"New calendar"_s);
        QCOMPARE(readerOf(&bare)->text(QAccessible::Name), u"New calendar"_s);
        // Checkable: a check box with its state.
        bare.setCheckable(true);
        bare.setChecked(true);
        QCOMPARE(readerOf(&bare)->role(), QAccessible::CheckBox);
        QVERIFY(readerOf(&bare)->state().checked);
    }

    // Segments are radio buttons named by their labels; a press chooses one.
    void segments()
    {
        const QList<TolvaSegmented::Option> options { { 1, u"Day"_s }, { 2, u"Week"_s }, { 3, u"Month"_s } };
        TolvaSegmented control(options, 2, false, 26.0, QVariantList { 3 });
        control.resize(control.sizeHint());
        QAccessibleInterface* group = readerOf(&control);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->childCount(), 3);
        QAccessibleInterface* week = group->child(1);
        QCOMPARE(week->role(), QAccessible::RadioButton);
        QCOMPARE(week->text(QAccessible::Name), u"Week"_s);
        QVERIFY(week->state().checked);
        QVERIFY(!group->child(0)->state().checked);
        QCOMPARE(group->indexOfChild(week), 1);
        QCOMPARE(group->child(1), week);
        QSignalSpy chosen(&control, &TolvaSegmented::chosen);
        group->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first(), QVariant(1));
        // The chosen one, and an unavailable one, choose nothing.
        week->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(chosen.size(), 1);
    }

    // The minutes slider: its value, its range, and a value set by the reader.
    void minutesSlider()
    {
        TolvaMinutesSlider slider(15, u"before"_s);
        QAccessibleInterface* face = readerOf(&slider);
        QCOMPARE(face->role(), QAccessible::Slider);
        QCOMPARE(face->text(QAccessible::Name), u"before"_s);
        QAccessibleValueInterface* value = face->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue(), QVariant(15));
        QCOMPARE(value->maximumValue(), QVariant(90));
        QSignalSpy saved(&slider, &TolvaMinutesSlider::saved);
        value->setCurrentValue(44);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first(), QVariant(45));
        face->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(slider.shownMinutes(), 60);
    }

    // A widget's painted items are its children, with names, frames, states and presses.
    void paintedItems()
    {
        PaintedRows rows;
        rows.setAccessibleName(u"Rows"_s);
        QAccessibleInterface* list = readerOf(&rows);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), u"Rows"_s);
        QCOMPARE(list->childCount(), 3);
        QAccessibleInterface* second = list->child(1);
        QCOMPARE(second->role(), QAccessible::ListItem);
        QCOMPARE(second->text(QAccessible::Name), u"Row 1"_s);
        QCOMPARE(second->rect().size(), QSize(100, 20));
        QVERIFY(second->state().selected);
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(rows.pressed, QList<int> { 1 });
    }

    // A painted row that is one control answers as it is when asked.
    void paintedControl()
    {
        PaintedCheck row;
        QAccessibleInterface* face = readerOf(&row);
        QCOMPARE(face->role(), QAccessible::CheckBox);
        QCOMPARE(face->text(QAccessible::Name), u"Work"_s);
        QVERIFY(face->state().checked);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(row.presses, 1);
        QVERIFY(!face->state().checked);
    }

    // A painted widget given a role; press clicks its middle.
    void paintedRole()
    {
        struct Clicked : QWidget {
            int releases = 0;
            void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
        } widget;
        widget.resize(40, 20);
        controlaccessibility::setRole(&widget, QAccessible::Button);
        widget.setAccessibleName(u"Close"_s);
        QAccessibleInterface* face = readerOf(&widget);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), u"Close"_s);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(widget.releases, 1);
    }

    // A row's label names its field and the text fields inside it; a text
    // field without a label is named by what it asks for.
    void labels()
    {
        auto* holder = new QWidget;
        auto* inner = new QLineEdit(holder);
        EditorRow row(u"From"_s, holder);
        QCOMPARE(readerOf(inner)->text(QAccessible::Name), u"From"_s);
        TolvaTextField search(u"Search, or a reference"_s);
        QCOMPARE(readerOf(search.editor())->text(QAccessible::Name), u"Search, or a reference"_s);
    }
};

TOLVA_TEST_MAIN(TestControlAccessibility)
#include "tst_ControlAccessibility.moc"
