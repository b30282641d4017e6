// The combined picks over the sidebar's foot: what the strip spells out for
// the picks, and what its pills and clear button do to them.
#include "ModelTestSupport.h"
#include "TestArtefacts.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/overlay/OverlaySection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/chrome/CombinedPicks.h"
#include "app/chrome/SidebarFoot.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

// Most slots follow the same path: a model gets rooms, some of them are picked through their
// structure ids, and a CombinedPicks strip or a whole SidebarFoot is built over it. Mouse, hover
// and wheel events then go to the widgets, and the outcome is read back from both the strip and
// the model. Each slot makes its own model, so no picks carry over from one to the next.
class TestCombinedPicks : public ModelSuite {
    Q_OBJECT

private:
    /// A store of three rooms, the second without a colour, and an own availability.
    static void fill(CalendarModel& model)
    {
        Resource one = workspacetest::resource(u"r1"_s, u"Room 1"_s);
        // Rooms 1 and 3 get a colour and Room 2 does not, so sequence() can tell a room's own
        // colour from the default.
        one.color = u"#e64980"_s;
        Resource two = workspacetest::resource(u"r2"_s, u"Room 2"_s);
        Resource three = workspacetest::resource(u"r3"_s, u"Room 3"_s);
        three.color = u"#40c057"_s;
        model.workspaces().replace(workspacetest::workspace({ one, two, three }));
    }

    static QString structureOf(CalendarModel& model, const QString& resourceId)
    {
        // The lookup is dereferenced unchecked, so the id must be that of a room already put into
        // the model, as fill() does.
        return model.workspaces().structure(*model.workspaces().resource(resourceId)).id;
    }

    static void pick(CalendarModel& model, const QStringList& resourceIds)
    {
        // showResources() is given structure ids, not room ids, so each room id is translated
        // first. The model must be filled before this runs.
        QStringList ids;
        for (const QString& id : resourceIds)
            ids.append(structureOf(model, id));
        model.workspaces().showResources(ids, false);
    }

private Q_SLOTS:
    // Pills joined by "+", then "∩" and "Me", for one to three picked rooms.
    void sequence_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("one") << QStringList { u"r1"_s } << QStringList { u"Room 1"_s, u"∩"_s, u"Me"_s };
        // Picked as r3, r1, r2 but shown as 1, 2, 3: the strip keeps the order of the workspace,
        // not that of the picking. Three names, two "+", "∩" and "Me" make seven entries.
        QTest::addRow("three") << QStringList { u"r3"_s, u"r1"_s,
            u"r2"_s } << QStringList { u"Room 1"_s, u"+"_s, u"Room 2"_s, u"+"_s, u"Room 3"_s, u"∩"_s, u"Me"_s };
    }
    void sequence()
    {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, shown);
        CalendarModel model;
        fill(model);
        pick(model, picked);
        CombinedPicks picks(model);
        QCOMPARE(picks.sequence(), shown);
        // CombinedPicks has a `height` value of its own that hides the function of QWidget, so the
        // call has to be qualified.
        QCOMPARE(picks.QWidget::height(), 30);
        // A room without a colour takes the default; only "Me" has the neutral dot.
        for (PickPill* pill : picks.pills()) {
            if (pill->name() == u"Me"_s) {
                QVERIFY(!pill->rgb());
                QVERIFY(!pill->clickable());
            } else {
                QVERIFY(pill->rgb());
                QVERIFY(pill->clickable());
            }
            // Only the row "three" picks Room 2, so the default colour is checked there alone.
            if (pill->name() == u"Room 2"_s)
                QCOMPARE(*pill->rgb(), Theme::structureDefault());
        }
    }

    // A click on a pill drops that room alone; "Me" does nothing and never
    // lights; the clear button drops every pick.
    void clicks()
    {
        CalendarModel model;
        fill(model);
        pick(model, { u"r1"_s, u"r2"_s });
        QWidget window;
        // The window owns the strip and is declared after the model, so it is destroyed first and
        // the strip never outlives the model it reads.
        auto* picks = new CombinedPicks(model, &window);
        picks->setFixedWidth(260);
        window.resize(270, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(picks->sequence(), (QStringList { u"Room 1"_s, u"+"_s, u"Room 2"_s, u"∩"_s, u"Me"_s }));
        PickPill* me = picks->pills().last();
        // The enter event is built and sent by hand, so the hover does not depend on where the
        // real pointer happens to be.
        QEnterEvent enter(
            QPointF(me->rect().center()), QPointF(me->rect().center()), QPointF(me->mapToGlobal(me->rect().center())));
        QApplication::sendEvent(me, &enter);
        // The pill does register the pointer, so the missing highlight comes from "Me" not being
        // clickable and not from a lost event.
        QVERIFY(me->hover());
        QVERIFY(!me->highlighted());
        QTest::mouseClick(me, Qt::LeftButton, {}, me->rect().center());
        // That nothing happens cannot be polled for; the short wait gives a late change time to
        // show up before the count is checked.
        QTest::qWait(20);
        QCOMPARE(model.workspaces().pickedResources().size(), 2);
        PickPill* first = picks->pills().first();
        QEnterEvent onFirst(QPointF(first->rect().center()), QPointF(first->rect().center()),
            QPointF(first->mapToGlobal(first->rect().center())));
        QApplication::sendEvent(first, &onFirst);
        QVERIFY(first->highlighted());
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        // The strip may catch up with the model only on a later turn of the event loop, hence the
        // retrying comparison. The pill pointers taken before the click are not used after it.
        QTRY_COMPARE(picks->sequence(), (QStringList { u"Room 2"_s, u"∩"_s, u"Me"_s }));
        QCOMPARE(model.workspaces().pickedResources().size(), 1);
        QCOMPARE(model.workspaces().pickedResources().first().id, u"r2"_s);
        QCOMPARE(picks->clearButton()->toolTip(), u"Clear"_s);
        QTest::mouseClick(picks->clearButton(), Qt::LeftButton);
        QVERIFY(model.workspaces().pickedResources().isEmpty());
        // Clearing does more than empty the list of picks: the overlay's choice of structures is
        // unset too, and the model no longer counts as showing a combination.
        QVERIFY(!model.overlay().shownStructures());
        QVERIFY(!model.workspaces().showsCombination());
    }

    // Many picks scroll sideways under the wheel; the clear button stays at the trailing end.
    void manyPicks()
    {
        CalendarModel model;
        QList<Resource> rooms;
        QStringList ids;
        for (int i = 1; i <= 12; ++i)
            rooms.append(workspacetest::resource(u"r%1"_s.arg(i), u"Meeting Room %1"_s.arg(i)));
        model.workspaces().replace(workspacetest::workspace(rooms));
        for (const Resource& room : rooms)
            ids.append(model.workspaces().structure(room).id);
        model.workspaces().showResources(ids, false);
        QWidget window;
        auto* picks = new CombinedPicks(model, &window);
        picks->setGeometry(0, 0, 246, int(CombinedPicks::height));
        window.resize(246, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Twelve rooms and "Me" make 13; the "+" and "∩" signs are not pills.
        QCOMPARE(picks->pills().size(), 13);
        const int clearRight = picks->clearButton()->geometry().right();
        QCOMPARE(clearRight, picks->rect().right());
        QScrollBar* bar = picks->scrollArea()->horizontalScrollBar();
        // The scroll range is known only once the pills are laid out, so it is waited for; without
        // a range the wheel would have nothing to move.
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QWidget* viewport = picks->scrollArea()->viewport();
        // The angle is purely vertical, two notches of 120 downwards, so a change of the
        // horizontal bar shows that the strip turns vertical wheel movement into sideways
        // scrolling.
        QWheelEvent wheel(QPointF(20, 10), viewport->mapToGlobal(QPointF(20, 10)), QPoint(), QPoint(0, -240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QVERIFY(bar->value() > 0);
        QCOMPARE(picks->clearButton()->geometry().right(), clearRight);
    }

    // The foot shows the strip while a room is picked, and takes it away
    // with the last one; pictures light and dark.
    void inTheFoot()
    {
        CalendarModel model;
        fill(model);
        SidebarFoot foot(model);
        foot.resize(272, foot.sizeHint().height());
        auto* picks = foot.findChild<CombinedPicks*>();
        QVERIFY(picks);
        // The foot itself is never shown here, so isVisible() would be false throughout;
        // isVisibleTo() asks whether the strip would appear along with the foot.
        QVERIFY(!picks->isVisibleTo(&foot));
        pick(model, { u"r1"_s, u"r3"_s });
        QTRY_VERIFY(picks->isVisibleTo(&foot));
        QCOMPARE(foot.sizeHint().height(), int(SidebarFoot::height + CombinedPicks::height));
        // No layout holds the foot, so it does not follow its own size hint; it must be resized by
        // hand or the pictures would keep the old height.
        foot.resize(272, foot.sizeHint().height());
        for (const bool dark : { false, true }) {
            ColorScheme::setDark(&foot, dark);
            QVERIFY(Artefacts::keep(
                foot.grab().toImage(), u"sidebar-combined-picks-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
        }
        // The picks go one at a time through the model and not through the clear button, so the
        // strip must notice changes made elsewhere.
        model.workspaces().unpick(structureOf(model, u"r1"_s));
        model.workspaces().unpick(structureOf(model, u"r3"_s));
        QTRY_VERIFY(!picks->isVisibleTo(&foot));
    }
};

TOLVA_TEST_MAIN(TestCombinedPicks)
#include "tst_CombinedPicks.moc"
