// What a screen reader finds in the calendar canvas: a table named for its
// days with a cell for each day, the shown events and all-day bars as its
// items named as a person would say them and pressed to select them, and a
// focus change announced when the selected event changes.

#include "TestMain.h"

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasAccessible.h"
#include "records/CalendarEvent.h"
#include "ui/style/FrameClock.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDateTime accessibleMonday(QDate(2026, 12, 14), QTime(0, 0));

GridItem spokenItem(const QString& key, const QString& title, int day, QTime from, QTime to, const QString& calendar)
{
    GridItem item;
    item.key = key;
    item.role = GridItem::Role::Event;
    item.day = day;
    item.start = QDateTime(accessibleMonday.date().addDays(day), from);
    item.end = QDateTime(accessibleMonday.date().addDays(day), to);
    item.from = from.msecsSinceStartOfDay() / 60000.0;
    item.to = to.msecsSinceStartOfDay() / 60000.0;
    item.title = title;
    item.fill = RGB { 0.2, 0.4, 0.8 };
    item.text = RGB::white();
    item.ref = EventRef { u"cal"_s, key };
    CalendarEvent event;
    event.title = title;
    event.calendar = calendar;
    item.source.value = GridItem::Source::Event { SharedEvent(event) };
    return item;
}

AllDayItem spokenBar(const QString& key, const QString& title, int first, int last, const QString& calendar)
{
    AllDayItem item;
    item.key = key;
    item.first = first;
    item.last = last;
    item.event.title = title;
    item.event.calendar = calendar;
    item.event.allDay = true;
    item.fill = RGB { 0.2, 0.4, 0.8 };
    item.text = RGB::white();
    item.bar = RGB { 0.1, 0.2, 0.4 };
    return item;
}

GridSnapshot spokenWeek(std::optional<int> selected)
{
    GridSnapshot s;
    s.first = accessibleMonday;
    s.dayCount = 7;
    s.loaded = { 0, 7 };
    s.events.append(spokenItem(u"e0"_s, u"Team standup"_s, 0, QTime(9, 0), QTime(9, 30), u"Work"_s));
    s.events.append(spokenItem(u"e1"_s, u"Dentist"_s, 3, QTime(16, 0), QTime(17, 0), QString()));
    if (selected)
        s.events[*selected].selected = true;
    return s;
}

} // namespace

class TestCanvasAccessible : public QObject {
    Q_OBJECT

    std::unique_ptr<CalendarCanvas> canvas;

    CalendarCanvas& make(const GridSnapshot& first)
    {
        canvas = std::make_unique<CalendarCanvas>();
        canvas->setAttribute(Qt::WA_DontShowOnScreen);
        canvas->resize(756, 661);
        canvas->show();
        FrameClock::shared().advance(0.2);
        canvas->apply(first, 0);
        return *canvas;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        FrameClock::shared().setManual(true);
    }

    void cleanup() { canvas.reset(); }

    // The days are the table's name, the events its items in the canvas's order.
    void tableOfEvents()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), u"Calendar, Monday 14 December to Sunday 20 December"_s);
        QCOMPARE(table->childCount(), 2);
        QAccessibleInterface* standup = table->child(0);
        QCOMPARE(standup->role(), QAccessible::Cell);
        QCOMPARE(standup->text(QAccessible::Name), u"Team standup, Monday 14 December, 09:00 to 09:30, Work"_s);
        QCOMPARE(table->child(1)->text(QAccessible::Name), u"Dentist, Thursday 17 December, 16:00 to 17:00"_s);
        QCOMPARE(standup->parent(), table);
        QCOMPARE(table->indexOfChild(table->child(1)), 1);
        // The item is where the box is drawn in the canvas.
        const QRectF box = c.viewRect(c.frameOf(c.snapshot().events.first()));
        QCOMPARE(standup->rect(), QRect(c.mapToGlobal(box.toAlignedRect().topLeft()), box.toAlignedRect().size()));
        QVERIFY(standup->state().selectable);
        QVERIFY(!standup->state().selected);
        QCOMPARE(table->focusChild(), nullptr);
    }

    // The same event keeps its item; one no longer shown is no longer valid.
    void itemsFollowTheEvents()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleInterface* dentist = table->child(1);
        GridSnapshot fewer = spokenWeek(0);
        fewer.events.removeLast();
        c.apply(fewer, 0);
        QCOMPARE(table->childCount(), 1);
        QVERIFY(!dentist->isValid());
        QVERIFY(table->child(0)->state().selected);
        QCOMPARE(table->focusChild(), table->child(0));
    }

    // The table's one row has a cell for each day shown, named by its day,
    // where that day's column is drawn.
    void daysAsCells()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleTableInterface* days = table->tableInterface();
        QVERIFY(days);
        QCOMPARE(days->rowCount(), 1);
        QCOMPARE(days->columnCount(), 7);
        QCOMPARE(days->cellAt(0, 7), nullptr);
        QCOMPARE(days->cellAt(1, 0), nullptr);
        QAccessibleInterface* monday = days->cellAt(0, 0);
        QVERIFY(monday);
        QCOMPARE(monday->role(), QAccessible::Cell);
        QCOMPARE(monday->text(QAccessible::Name), u"Monday 14 December"_s);
        QCOMPARE(days->cellAt(0, 6)->text(QAccessible::Name), u"Sunday 20 December"_s);
        QCOMPARE(days->columnDescription(3), u"Thursday 17 December"_s);
        QCOMPARE(days->cellAt(0, 0), monday);
        QAccessibleTableCellInterface* cell = days->cellAt(0, 3)->tableCellInterface();
        QVERIFY(cell);
        QCOMPARE(cell->columnIndex(), 3);
        QCOMPARE(cell->rowIndex(), 0);
        QCOMPARE(cell->table(), table);
        // The Thursday event lies within Thursday's cell.
        QVERIFY(days->cellAt(0, 3)->rect().contains(table->child(1)->rect().center()));
        QVERIFY(!monday->rect().contains(table->child(1)->rect().center()));

        // Three days shown: the Thursday event, laid out beyond them, is no item.
        GridSnapshot three = spokenWeek(std::nullopt);
        three.dayCount = 3;
        c.apply(three, 0);
        QCOMPARE(days->columnCount(), 3);
        QCOMPARE(days->cellAt(0, 6), nullptr);
        QCOMPARE(table->childCount(), 1);
        QCOMPARE(table->child(0)->text(QAccessible::Name), u"Team standup, Monday 14 December, 09:00 to 09:30, Work"_s);
    }

    // All-day bars follow the timed events as items, named like them.
    void allDayItems()
    {
        GridSnapshot week = spokenWeek(std::nullopt);
        week.allDay.append(spokenBar(u"a0"_s, u"Conference"_s, 1, 2, u"Work"_s));
        week.allDay.append(spokenBar(u"a1"_s, u"Birthday"_s, 4, 4, QString()));
        CalendarCanvas& c = make(week);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QCOMPARE(table->childCount(), 4);
        QAccessibleInterface* conference = table->child(2);
        QCOMPARE(conference->role(), QAccessible::Cell);
        QCOMPARE(conference->text(QAccessible::Name),
            u"Conference, Tuesday 15 December to Wednesday 16 December, all day, Work"_s);
        QCOMPARE(table->child(3)->text(QAccessible::Name), u"Birthday, Friday 18 December, all day"_s);
        QCOMPARE(table->indexOfChild(conference), 2);
        QVERIFY(table->tableInterface()->cellAt(0, 1)->rect().contains(conference->rect().topLeft() + QPoint(2, 2)));

        week.allDay[1].selected = true;
        c.apply(week, 0);
        QVERIFY(table->child(3)->state().selected);
        QCOMPARE(table->focusChild(), table->child(3));
        QCOMPARE(canvasaccessible::selectedKey(c), u"allday:a1"_s);
        QCOMPARE(canvasaccessible::newFocus(c, QString()), table->child(3));
        QCOMPARE(canvasaccessible::newFocus(c, u"allday:a1"_s), nullptr);
    }

    // Pressing an item selects it as a click does: the canvas hands on the
    // item and where it is drawn.
    void pressSelects()
    {
        GridSnapshot week = spokenWeek(std::nullopt);
        week.allDay.append(spokenBar(u"a0"_s, u"Conference"_s, 1, 2, u"Work"_s));
        CalendarCanvas& c = make(week);
        QString timed;
        QRectF timedAt;
        c.actions.select = [&](const std::optional<GridItem>& item, const QRectF& at) {
            timed = item ? item->key : u"none"_s;
            timedAt = at;
        };
        QString bar;
        c.actions.selectAllDay = [&](const AllDayItem& item, const QRectF&) { bar = item.key; };
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleActionInterface* press = table->child(1)->actionInterface();
        QVERIFY(press);
        QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(timed, u"e1"_s);
        QCOMPARE(timedAt.toAlignedRect(), table->child(1)->rect());
        QVERIFY(bar.isEmpty());
        QAccessibleInterface* conference = table->child(2);
        conference->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(bar, u"a0"_s);
        // Another action does nothing; an item gone has no action.
        timed.clear();
        press->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(timed.isEmpty());
        c.apply(spokenWeek(std::nullopt), 0);
        QVERIFY(!conference->isValid());
        QVERIFY(conference->actionInterface()->actionNames().isEmpty());
        bar.clear();
        conference->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(bar.isEmpty());
    }

    // A newly selected event is the focus to announce; an unchanged one is not.
    void selectionIsAnnounced()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QCOMPARE(canvasaccessible::newFocus(c, QString()), nullptr);
        c.apply(spokenWeek(1), 0);
        QAccessibleInterface* focus = canvasaccessible::newFocus(c, QString());
        QVERIFY(focus);
        QCOMPARE(focus->text(QAccessible::Name), u"Dentist, Thursday 17 December, 16:00 to 17:00"_s);
        QCOMPARE(focus, QAccessible::queryAccessibleInterface(&c)->child(1));
        QCOMPARE(canvasaccessible::newFocus(c, u"e1"_s), nullptr);
        QCOMPARE(canvasaccessible::newFocus(c, u"e0"_s), focus);
    }
};

TOLVA_TEST_MAIN(TestCanvasAccessible)
#include "tst_CanvasAccessible.moc"
