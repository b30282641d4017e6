// What a screen reader finds in the calendar canvas: a table named for its
// days, with a column for each day and a row for each hour; the shown events
// and all-day bars under their day's header, named as a person would say them
// and pressed to select them; and a focus change announced when the selected
// event changes.

#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "base/Clock.h"

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasAccessible.h"
#include "records/CalendarEvent.h"
#include "ui/style/FrameClock.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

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

/// The header of a day's column: the table's children start with them.
QAccessibleInterface* dayHeader(QAccessibleInterface* table, int column)
{
    return table->child(column);
}

} // namespace

class TestCanvasAccessible : public QObject {
    Q_OBJECT

    std::unique_ptr<CalendarCanvas> canvas;
    // The first scroll follows the time of day: at midday the week's events
    // are all in view, whenever the suite runs.
    ManualClock wallClock { QDateTime(QDate(2026, 12, 14), QTime(12, 0)) };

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
        painttest::turnOn();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        FrameClock::shared().setManual(true);
        Clock::install(&wallClock);
    }

    void cleanupTestCase() { Clock::install(nullptr); }

    void cleanup() { canvas.reset(); }

    // The days are the table's name and its columns' headers; each day's
    // events are under its header, in the canvas's order.
    void daysHoldTheirEvents()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), u"Calendar, Monday, 14 December to Sunday, 20 December"_s);
        // Seven headers, then an hour cell for each hour of each day.
        QCOMPARE(table->childCount(), 7 + 24 * 7);
        QAccessibleInterface* monday = dayHeader(table, 0);
        QCOMPARE(monday->role(), QAccessible::ColumnHeader);
        QCOMPARE(monday->text(QAccessible::Name), u"Monday, 14 December"_s);
        QCOMPARE(dayHeader(table, 6)->text(QAccessible::Name), u"Sunday, 20 December"_s);
        QCOMPARE(monday->parent(), table);
        QCOMPARE(table->indexOfChild(dayHeader(table, 3)), 3);
        QCOMPARE(dayHeader(table, 0), monday);

        QCOMPARE(monday->childCount(), 1);
        QAccessibleInterface* standup = monday->child(0);
        QCOMPARE(standup->role(), QAccessible::Cell);
        QCOMPARE(standup->text(QAccessible::Name), u"Team standup, Monday, 14 December, 09:00 to 09:30, Work"_s);
        QCOMPARE(standup->parent(), monday);
        QCOMPARE(monday->indexOfChild(standup), 0);
        QCOMPARE(dayHeader(table, 1)->childCount(), 0);
        QAccessibleInterface* thursday = dayHeader(table, 3);
        QCOMPARE(thursday->childCount(), 1);
        QCOMPARE(thursday->child(0)->text(QAccessible::Name), u"Dentist, Thursday, 17 December, 16:00 to 17:00"_s);
        QCOMPARE(thursday->child(0)->parent(), thursday);
        QCOMPARE(monday->indexOfChild(thursday->child(0)), -1);
        // The item is where the box is drawn in the canvas, within its day's column.
        const QRectF box = c.viewRect(c.frameOf(c.snapshot().events.first()));
        QCOMPARE(standup->rect(), QRect(c.mapToGlobal(box.toAlignedRect().topLeft()), box.toAlignedRect().size()));
        QVERIFY(monday->rect().contains(standup->rect().center()));
        QVERIFY(thursday->rect().contains(thursday->child(0)->rect().center()));
        QVERIFY(!monday->rect().contains(thursday->child(0)->rect().center()));
        QCOMPARE(monday->childAt(standup->rect().center().x(), standup->rect().center().y()), standup);
        QCOMPARE(table->childAt(standup->rect().center().x(), standup->rect().center().y()), monday);
        QVERIFY(standup->state().selectable);
        QVERIFY(!standup->state().selected);
        QCOMPARE(table->focusChild(), nullptr);
    }

    // A reader moves through a day by its hours: a row for each, named by the
    // hour and the day, where that hour is drawn.
    void hoursAsRows()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleTableInterface* grid = table->tableInterface();
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 24);
        QCOMPARE(grid->columnCount(), 7);
        QCOMPARE(grid->cellAt(24, 0), nullptr);
        QCOMPARE(grid->cellAt(0, 7), nullptr);
        QCOMPARE(grid->cellAt(-1, 0), nullptr);
        QAccessibleInterface* nine = grid->cellAt(9, 0);
        QVERIFY(nine);
        QCOMPARE(nine->role(), QAccessible::Cell);
        QCOMPARE(nine->text(QAccessible::Name), u"09:00, Monday, 14 December"_s);
        QCOMPARE(grid->cellAt(0, 6)->text(QAccessible::Name), u"00:00, Sunday, 20 December"_s);
        QCOMPARE(grid->cellAt(9, 0), nine);
        QCOMPARE(grid->rowDescription(16), u"16:00"_s);
        QCOMPARE(grid->columnDescription(3), u"Thursday, 17 December"_s);
        QAccessibleTableCellInterface* cell = nine->tableCellInterface();
        QVERIFY(cell);
        QCOMPARE(cell->rowIndex(), 9);
        QCOMPARE(cell->columnIndex(), 0);
        QCOMPARE(cell->table(), table);
        QCOMPARE(cell->columnHeaderCells(), QList<QAccessibleInterface*> { dayHeader(table, 0) });
        // The hour cells follow the headers in the table's children, row by row.
        QCOMPARE(table->indexOfChild(nine), 7 + 9 * 7);
        QCOMPARE(table->child(7 + 9 * 7), nine);
        QCOMPARE(table->child(7 + 16 * 7 + 3), grid->cellAt(16, 3));
        // The events lie in their hours.
        QAccessibleInterface* standup = dayHeader(table, 0)->child(0);
        QVERIFY(nine->rect().contains(standup->rect().topLeft() + QPoint(2, 2)));
        QVERIFY(!grid->cellAt(10, 0)->rect().contains(standup->rect().topLeft() + QPoint(2, 2)));
        QVERIFY(grid->cellAt(16, 3)->rect().contains(dayHeader(table, 3)->child(0)->rect().center()));
        const QPoint empty = grid->cellAt(12, 5)->rect().center();
        QCOMPARE(table->childAt(empty.x(), empty.y()), grid->cellAt(12, 5));

        // Three days shown: the Thursday event, laid out beyond them, is no item.
        GridSnapshot three = spokenWeek(std::nullopt);
        three.dayCount = 3;
        c.apply(three, 0);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->cellAt(0, 6), nullptr);
        QCOMPARE(table->childCount(), 3 + 24 * 3);
        QCOMPARE(table->child(3), grid->cellAt(0, 0));
        int events = 0;
        for (int column = 0; column < 3; ++column)
            events += dayHeader(table, column)->childCount();
        QCOMPARE(events, 1);
        QCOMPARE(dayHeader(table, 0)->child(0)->text(QAccessible::Name),
            u"Team standup, Monday, 14 December, 09:00 to 09:30, Work"_s);
    }

    // The same event keeps its item; one no longer shown is no longer valid.
    void itemsFollowTheEvents()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleInterface* dentist = dayHeader(table, 3)->child(0);
        QAccessibleInterface* standup = dayHeader(table, 0)->child(0);
        GridSnapshot fewer = spokenWeek(0);
        fewer.events.removeLast();
        c.apply(fewer, 0);
        QCOMPARE(dayHeader(table, 3)->childCount(), 0);
        QVERIFY(!dentist->isValid());
        QCOMPARE(dayHeader(table, 0)->child(0), standup);
        QVERIFY(standup->state().selected);
        QCOMPARE(table->focusChild(), standup);
    }

    // Over a long session the items of events no longer shown are let go
    // of; a shown event keeps its item, and one shown again gets a new one
    // named as before.
    void itemsOfEventsGoneAreLetGo()
    {
        CalendarCanvas& c = make(spokenWeek(std::nullopt));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleInterface* standup = dayHeader(table, 0)->child(0);
        const QAccessible::Id dentist = QAccessible::uniqueId(dayHeader(table, 3)->child(0));
        std::vector<QAccessible::Id> passing;
        for (int i = 0; i < 600; ++i) {
            GridSnapshot week = spokenWeek(std::nullopt);
            week.events.last()
                = spokenItem(u"n%1"_s.arg(i), u"Passing %1"_s.arg(i), 3, QTime(16, 0), QTime(17, 0), QString());
            c.apply(week, 0);
            QAccessibleInterface* item = dayHeader(table, 3)->child(0);
            QVERIFY(item);
            QCOMPARE(item->text(QAccessible::Name), u"Passing %1, Thursday, 17 December, 16:00 to 17:00"_s.arg(i));
            passing.push_back(QAccessible::uniqueId(item));
        }
        QCOMPARE(dayHeader(table, 0)->child(0), standup);
        QVERIFY(standup->isValid());
        QVERIFY(!QAccessible::accessibleInterface(dentist));
        const auto kept = std::count_if(passing.begin(), passing.end(),
            [](QAccessible::Id id) { return QAccessible::accessibleInterface(id) != nullptr; });
        QVERIFY2(kept <= 256, qPrintable(QString::number(kept)));
        QVERIFY(QAccessible::accessibleInterface(passing.back()));
        // The dentist shown again: a new item, named as before.
        c.apply(spokenWeek(std::nullopt), 0);
        QAccessibleInterface* again = dayHeader(table, 3)->child(0);
        QVERIFY(again && again->isValid());
        QCOMPARE(again->text(QAccessible::Name), u"Dentist, Thursday, 17 December, 16:00 to 17:00"_s);
    }

    // All-day bars come first under the day they start on (the first day
    // shown for one that began before it), named like the timed events.
    void allDayItems()
    {
        GridSnapshot week = spokenWeek(std::nullopt);
        week.allDay.append(spokenBar(u"a0"_s, u"Conference"_s, 1, 2, u"Work"_s));
        week.allDay.append(spokenBar(u"a1"_s, u"Birthday"_s, 4, 4, QString()));
        week.allDay.append(spokenBar(u"a2"_s, u"Trip"_s, -2, 0, QString()));
        CalendarCanvas& c = make(week);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&c);
        QAccessibleInterface* tuesday = dayHeader(table, 1);
        QCOMPARE(tuesday->childCount(), 1);
        QAccessibleInterface* conference = tuesday->child(0);
        QCOMPARE(conference->role(), QAccessible::Cell);
        QCOMPARE(conference->text(QAccessible::Name),
            u"Conference, Tuesday, 15 December to Wednesday, 16 December, all day, Work"_s);
        QCOMPARE(conference->parent(), tuesday);
        QCOMPARE(dayHeader(table, 2)->childCount(), 0);
        QCOMPARE(dayHeader(table, 4)->child(0)->text(QAccessible::Name), u"Birthday, Friday, 18 December, all day"_s);
        QAccessibleInterface* monday = dayHeader(table, 0);
        QCOMPARE(monday->childCount(), 2);
        QVERIFY(monday->child(0)->text(QAccessible::Name).startsWith(u"Trip, "_s));
        QVERIFY(monday->child(1)->text(QAccessible::Name).startsWith(u"Team standup, "_s));
        QCOMPARE(monday->indexOfChild(monday->child(1)), 1);
        QVERIFY(tuesday->rect().contains(conference->rect().topLeft() + QPoint(2, 2)));

        week.allDay[1].selected = true;
        c.apply(week, 0);
        QAccessibleInterface* birthday = dayHeader(table, 4)->child(0);
        QVERIFY(birthday->state().selected);
        QCOMPARE(table->focusChild(), birthday);
        QCOMPARE(canvasaccessible::selectedKey(c), u"allday:a1"_s);
        QCOMPARE(canvasaccessible::newFocus(c, QString()), birthday);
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
        QAccessibleInterface* dentist = dayHeader(table, 3)->child(0);
        QAccessibleActionInterface* press = dentist->actionInterface();
        QVERIFY(press);
        QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(timed, u"e1"_s);
        QCOMPARE(timedAt.toAlignedRect(), dentist->rect());
        QVERIFY(bar.isEmpty());
        QAccessibleInterface* conference = dayHeader(table, 1)->child(0);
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
        QCOMPARE(focus->text(QAccessible::Name), u"Dentist, Thursday, 17 December, 16:00 to 17:00"_s);
        QCOMPARE(focus, dayHeader(QAccessible::queryAccessibleInterface(&c), 3)->child(0));
        QCOMPARE(canvasaccessible::newFocus(c, u"e1"_s), nullptr);
        QCOMPARE(canvasaccessible::newFocus(c, u"e0"_s), focus);
    }
};

TOLVA_TEST_MAIN(TestCanvasAccessible)
#include "tst_CanvasAccessible.moc"
