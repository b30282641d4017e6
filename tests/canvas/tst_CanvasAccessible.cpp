// What a screen reader finds in the calendar canvas: a table named for its
// days, the shown events as its items named as a person would say them, and
// a focus change announced when the selected event changes.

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
        // The item is where the box is drawn.
        const QRectF box = c.frameOf(c.snapshot().events.first());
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
