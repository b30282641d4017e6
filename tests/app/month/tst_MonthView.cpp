// The month view: its items and day lists, snapped geometry, row refresh and
// painting, scrolling on a stepped clock, following the host, and the pointer.
#include "ModelServerSupport.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"

#include "app/month/MonthCanvas.h"
#include "app/month/MonthGeometry.h"
#include "app/month/MonthGrid.h"
#include "app/month/MonthItems.h"
#include "app/month/MonthPainter.h"
#include "app/month/WeekRow.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/polls/PollsSection.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/PanelSlide.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace monthview;

namespace monthtest {

QTimeZone berlin()
{
    return QTimeZone(QByteArrayLiteral("Europe/Berlin"));
}

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin());
}

Calendar mondayCalendar()
{
    Calendar calendar;
    calendar.zone = berlin();
    calendar.firstWeekday = 2;
    return calendar;
}

CalendarEvent timed(const QString& id, const QString& title, const QDateTime& start, const QDateTime& end)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.calendar = u"Work"_s;
    event.eventId = id;
    event.title = title;
    event.start = start;
    event.end = end;
    return event;
}

CalendarEvent allDay(const QString& id, const QString& title, QDate first, QDate after)
{
    CalendarEvent event
        = timed(id, title, at(first.year(), first.month(), first.day()), at(after.year(), after.month(), after.day()));
    event.allDay = true;
    event.startDate = first.toString(Qt::ISODate);
    event.endDate = after.toString(Qt::ISODate);
    return event;
}

/// Week arithmetic from Monday 14 December 2026 with the given events.
MonthWeeks weeksOf(const QList<CalendarEvent>& events, bool showStructures = false)
{
    const Calendar calendar = mondayCalendar();
    MonthWeeks weeks(calendar, at(2026, 12, 14));
    weeks.setItems(buildItems(events, calendar, showStructures, [](const CalendarEvent&) { return RGB::fallback(); }));
    return weeks;
}

/// The picture each placed row holds, by week: a row painted again holds
/// another (`QImage::cacheKey` changes whenever its pixels are written).
std::map<qint64, qint64> rowPictures(const MonthCanvas& canvas)
{
    std::map<qint64, qint64> pictures;
    for (const auto& [week, row] : canvas.rows())
        if (!row.image.isNull())
            pictures.emplace(week, row.image.cacheKey());
    return pictures;
}

/// How many of the placed rows hold a picture other than `before`'s for their
/// week (a week new to the view counts).
int repaintedSince(const std::map<qint64, qint64>& before, const MonthCanvas& canvas)
{
    int repainted = 0;
    for (const auto& [week, picture] : rowPictures(canvas)) {
        const auto was = before.find(week);
        repainted += was == before.end() || was->second != picture ? 1 : 0;
    }
    return repainted;
}

/// The titles listed on `day`.
QStringList titlesOn(MonthWeeks& weeks, QDate day)
{
    const QDateTime start = at(day.year(), day.month(), day.day());
    const qint64 w = weeks.week(start);
    const qint64 column = weeks.calendar().daysBetween(weeks.weekStart(w), start);
    QStringList titles;
    for (const Entry& entry : weeks.entries(w)[std::size_t(column)])
        titles.append(entry.event().title);
    return titles;
}

} // namespace monthtest

using namespace monthtest;

class MonthViewTest : public ServerModelSuite {
    Q_OBJECT

protected:
    // Every frame and every render of a tree equals the same state painted
    // from nothing (here, not in an initTestCase of the suite's own, which
    // would take the place of the one that gives the suite a home of its own).
    void setUpSuite() override
    {
        painttest::turnOn();
        ServerModelSuite::setUpSuite();
    }
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        Motion::setReducedOverride(false);
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
        PanelSlide::resetForTesting();
    }

    /// A shown canvas 700 × 600 (rows of 100) over a model showing December 2026.
    std::unique_ptr<MonthCanvas> shownCanvas(CalendarModel& model, QSize size = QSize(700, 600))
    {
        model.setAnchor(at(2026, 12, 1));
        auto canvas = std::make_unique<MonthCanvas>(model, false);
        canvas->resize(size);
        canvas->show();
        if (!QTest::qWaitForWindowExposed(canvas.get()))
            return nullptr;
        ModelEnvironment::settle();
        return canvas;
    }

    void step(double seconds) { FrameClock::shared().advance(seconds); }

private Q_SLOTS:
    void cleanupTestCase()
    {
        FrameClock::shared().setManual(false);
        Motion::setReducedOverride(std::nullopt);
    }

    // ---- Items and day lists ----

    // An event is listed on every day it overlaps, strictly: an end at midnight
    // stays off the next day.
    void entriesOverlapDays_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QList<QDate>>("listed");
        QTest::newRow("22:00 to 02:00") << at(2026, 12, 16, 22) << at(2026, 12, 17, 2)
                                        << QList<QDate> { QDate(2026, 12, 16), QDate(2026, 12, 17) };
        QTest::newRow("ends at midnight")
            << at(2026, 12, 16, 20) << at(2026, 12, 17) << QList<QDate> { QDate(2026, 12, 16) };
        QTest::newRow("starts at midnight")
            << at(2026, 12, 17) << at(2026, 12, 17, 1) << QList<QDate> { QDate(2026, 12, 17) };
    }
    void entriesOverlapDays()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QList<QDate>, listed);
        MonthWeeks weeks = weeksOf({ timed(u"a"_s, u"A"_s, start, end) });
        for (QDate day = QDate(2026, 12, 14); day < QDate(2026, 12, 21); day = day.addDays(1))
            QCOMPARE(titlesOn(weeks, day).contains(u"A"_s), listed.contains(day));
    }

    // An all-day event of Sunday to Tuesday with Monday weeks lies in two rows.
    void allDayAcrossRows()
    {
        MonthWeeks weeks = weeksOf({ allDay(u"a"_s, u"Trip"_s, QDate(2026, 12, 20), QDate(2026, 12, 23)) });
        QCOMPARE(weeks.week(at(2026, 12, 20)), 0);
        QCOMPARE(weeks.entries(0)[6].size(), 1);
        QCOMPARE(weeks.entries(0)[5].size(), 0);
        QCOMPARE(weeks.entries(1)[0].size(), 1);
        QCOMPARE(weeks.entries(1)[1].size(), 1);
        QCOMPARE(weeks.entries(1)[2].size(), 0);
        QCOMPARE(weeks.entries(1)[0][0].key(), u"d:work:a"_s);
    }

    // Availability events are listed only while structure events are shown.
    void availabilityEvents()
    {
        CalendarEvent event = timed(u"a"_s, u"Open"_s, at(2026, 12, 16, 9), at(2026, 12, 16, 10));
        event.availability = true;
        MonthWeeks hidden = weeksOf({ event }, false);
        QVERIFY(hidden.items().empty());
        MonthWeeks shown = weeksOf({ event }, true);
        QCOMPARE(titlesOn(shown, QDate(2026, 12, 16)), QStringList { u"Open"_s });
    }

    // Colours are asked once per (colour text, calendar) and the first answer is kept.
    void coloursPerKey()
    {
        int asked = 0;
        const QList<CalendarEvent> events { timed(u"a"_s, u"A"_s, at(2026, 12, 16, 9), at(2026, 12, 16, 10)),
            timed(u"b"_s, u"B"_s, at(2026, 12, 16, 11), at(2026, 12, 16, 12)) };
        const Items made = buildItems(events, mondayCalendar(), false, [&asked](const CalendarEvent&) {
            ++asked;
            return asked == 1 ? RGB::black() : RGB::white();
        });
        const std::vector<Item>& items = made.list;
        QCOMPARE(asked, 1);
        QCOMPARE(items[1].rgb, RGB::black());
        QCOMPARE(items[0].key, CalendarModel::eventKey(events[0]));
    }

    // The items keep the events they were made from: a later change or end of
    // the list they came from changes nothing listed.
    void itemsKeepTheirEvents()
    {
        const QDate day(2026, 12, 16);
        auto source = std::make_unique<QList<CalendarEvent>>(
            QList<CalendarEvent> { timed(u"a"_s, u"A"_s, at(2026, 12, 16, 9), at(2026, 12, 16, 10)),
                allDay(u"d"_s, u"Day"_s, day, day.addDays(1)) });
        MonthWeeks weeks = weeksOf(*source);
        (*source)[0].title = u"changed"_s;
        source->clear();
        source.reset();
        QCOMPARE(titlesOn(weeks, day), (QStringList { u"Day"_s, u"A"_s }));
    }

    // Spans with a missing end or their ends in the wrong order are listed as
    // the instants compare, beside ordinary ones and in start order with them.
    void oddSpans_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("titles");
        const QStringList around { u"eight"_s, u"noon"_s };
        QTest::newRow("no end") << at(2026, 12, 16, 10) << QDateTime() << around;
        QTest::newRow("ends swapped within the day")
            << at(2026, 12, 16, 11) << at(2026, 12, 16, 10) << QStringList { u"eight"_s, u"odd"_s, u"noon"_s };
        QTest::newRow("ends swapped across days") << at(2026, 12, 17, 10) << at(2026, 12, 16, 10) << around;
        QTest::newRow("ordinary") << at(2026, 12, 16, 9) << at(2026, 12, 16, 10)
                                  << QStringList { u"eight"_s, u"odd"_s, u"noon"_s };
    }

    void oddSpans()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, titles);
        MonthWeeks weeks = weeksOf({ timed(u"n"_s, u"noon"_s, at(2026, 12, 16, 12), at(2026, 12, 16, 13)),
            timed(u"o"_s, u"odd"_s, start, end), timed(u"e"_s, u"eight"_s, at(2026, 12, 16, 8), at(2026, 12, 16, 9)) });
        QCOMPARE(titlesOn(weeks, QDate(2026, 12, 16)), titles);
    }

    // All-day entries by title (case-sensitive code point order), then timed ones by start.
    void dayOrder()
    {
        const QDate day(2026, 12, 16);
        MonthWeeks weeks = weeksOf({ timed(u"n9"_s, u"nine"_s, at(2026, 12, 16, 9), at(2026, 12, 16, 10)),
            allDay(u"b"_s, u"b"_s, day, day.addDays(1)),
            timed(u"n8"_s, u"eight"_s, at(2026, 12, 16, 8), at(2026, 12, 16, 9)),
            allDay(u"a"_s, u"a"_s, day, day.addDays(1)), allDay(u"B"_s, u"B"_s, day, day.addDays(1)),
            allDay(u"e"_s, u"\U0001F600"_s, day, day.addDays(1)), allDay(u"f"_s, u"\uFF21"_s, day, day.addDays(1)) });
        QCOMPARE(titlesOn(weeks, day),
            (QStringList { u"B"_s, u"a"_s, u"b"_s, u"\uFF21"_s, u"\U0001F600"_s, u"eight"_s, u"nine"_s }));
    }

    // Day boundaries stay on local midnights across the change to summer time.
    void daylightSavingWeek()
    {
        MonthWeeks weeks = weeksOf({});
        const qint64 w = weeks.week(at(2027, 3, 28, 12));
        const DayBounds days = weeks.days(w);
        QCOMPARE(days[0], at(2027, 3, 22));
        for (std::size_t i = 0; i < 8; ++i)
            QCOMPARE(days[i].toTimeZone(berlin()).time(), QTime(0, 0));
        QCOMPARE(days[6].secsTo(days[7]), 23 * 3600);
        QCOMPARE(weeks.week(at(2027, 3, 29, 1)), w + 1);
    }

    // How many entries a cell lists: the last line that fits goes to "more".
    void shownCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("shown");
        QTest::newRow("100 high, 4 entries") << 4 << 100.0 << 4;
        QTest::newRow("100 high, 5 entries") << 5 << 100.0 << 3;
        QTest::newRow("below 44") << 3 << 43.9 << 0;
        QTest::newRow("nothing") << 0 << 100.0 << 0;
    }
    void shownCounts()
    {
        QFETCH(int, count);
        QFETCH(double, height);
        QFETCH(int, shown);
        QCOMPARE(shownCount(count, height), shown);
    }

    // The day lists read only the items filed near each week; they list
    // exactly what a scan of every item under the day rule lists, for spans
    // longer than the filing reach, before the first week, ends before
    // starts, and ends on midnight.
    void entriesFromFiledItems()
    {
        QList<CalendarEvent> events {
            timed(u"long"_s, u"Long"_s, at(2026, 10, 1, 9), at(2027, 2, 1, 9)),
            timed(u"back"_s, u"Backwards"_s, at(2026, 12, 17, 12), at(2026, 12, 17, 9)),
            timed(u"early"_s, u"Early"_s, at(2026, 11, 2, 9), at(2026, 11, 2, 10)),
            timed(u"midnight"_s, u"To midnight"_s, at(2026, 12, 20, 22), at(2026, 12, 21)),
            timed(u"night"_s, u"Overnight"_s, at(2026, 12, 27, 22), at(2026, 12, 28, 2)),
            timed(u"dst"_s, u"Summer time"_s, at(2027, 3, 27, 23), at(2027, 3, 28, 4)),
            allDay(u"trip"_s, u"Trip"_s, QDate(2026, 12, 30), QDate(2027, 1, 9)),
        };
        for (int i = 0; i < 60; ++i)
            events.append(timed(u"t%1"_s.arg(i), u"T%1"_s.arg(i), at(2026, 12, 1, 8).addDays(i * 3),
                at(2026, 12, 1, 9).addDays(i * 3)));
        MonthWeeks weeks = weeksOf(events);
        int listed = 0;
        for (qint64 w = -12; w <= 20; ++w) {
            const DayBounds d = weeks.days(w);
            const DayLists& lists = weeks.entries(w);
            for (std::size_t i = 0; i < 7; ++i) {
                QStringList expected;
                for (const Item& item : weeks.items()) {
                    if (item.lo < d[7] && item.hi > d[0] && item.lo < d[i + 1] && item.hi > d[i])
                        expected.append(item.key);
                }
                QStringList got;
                for (const Entry& entry : lists[i])
                    got.append(entry.key());
                expected.sort();
                got.sort();
                QCOMPARE(got, expected);
                listed += int(got.size());
            }
        }
        QVERIFY(listed > 100);
    }

    // What a week shows: equal for new items that list the same, different
    // when a title, a start time or a colour changes.
    void weekLooks()
    {
        const QList<CalendarEvent> base { timed(u"a"_s, u"A"_s, at(2026, 12, 16, 9), at(2026, 12, 16, 10)),
            allDay(u"d"_s, u"Day"_s, QDate(2026, 12, 17), QDate(2026, 12, 18)) };
        MonthWeeks weeks = weeksOf(base);
        const std::shared_ptr<const WeekLook> before = weeks.look(0);
        QVERIFY(before);
        QVERIFY(weeks.look(0) == before);
        weeks.setItems(buildItems(base, mondayCalendar(), false, [](const CalendarEvent&) { return RGB::fallback(); }));
        QVERIFY(weeks.look(0) != before);
        QVERIFY(*weeks.look(0) == *before);
        QList<CalendarEvent> renamed = base;
        renamed[0].title = u"B"_s;
        QList<CalendarEvent> later = base;
        later[0].start = later[0].start.addSecs(1800);
        for (const QList<CalendarEvent>& changed : { renamed, later }) {
            weeks.setItems(
                buildItems(changed, mondayCalendar(), false, [](const CalendarEvent&) { return RGB::fallback(); }));
            QVERIFY(*weeks.look(0) != *before);
        }
        weeks.setItems(buildItems(base, mondayCalendar(), false, [](const CalendarEvent&) { return RGB::black(); }));
        QVERIFY(*weeks.look(0) != *before);
        // Another week lists none of it.
        QVERIFY(weeks.look(1)->at(2).empty());
    }

    // Asking for the 201st week empties the day-list cache first.
    void weekCacheEmptied()
    {
        MonthWeeks weeks = weeksOf({});
        for (int w = 0; w <= MonthWeeks::maxCachedWeeks; ++w)
            weeks.entries(w);
        QCOMPARE(weeks.cachedWeeks(), MonthWeeks::maxCachedWeeks + 1);
        weeks.entries(1000);
        QCOMPARE(weeks.cachedWeeks(), 1);
    }

    // ---- Geometry ----

    // Snapped rows and columns: a point on any snapped edge lands in the cell painted there.
    void snappedGeometry_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("rowHeight");
        QTest::newRow("1") << 1.0 << 101.0;
        QTest::newRow("1.25") << 1.25 << 100.8;
        QTest::newRow("2") << 2.0 << 101.0;
    }
    void snappedGeometry()
    {
        QFETCH(double, scale);
        QFETCH(double, rowHeight);
        const MonthGeometry g { QSizeF(633, 605), 0.37, scale };
        QCOMPARE(g.rowHeight(), rowHeight);
        QCOMPARE(g.top(3), std::round((3 - 0.37) * rowHeight * scale) / scale);
        for (qint64 w = 0; w <= 6; ++w) {
            for (int c = 0; c < 7; ++c) {
                const QRectF cell = g.cellRect(w, c);
                const MonthGeometry::Cell expected { w, c };
                QCOMPARE(g.cell(cell.topLeft()), expected);
                const double inside = 1 / (scale * 4);
                QCOMPARE(g.cell(QPointF(cell.right() - inside, cell.bottom() - inside)), expected);
                if (c < 6)
                    QCOMPARE(g.cell(QPointF(cell.right(), cell.top())), (MonthGeometry::Cell { w, c + 1 }));
            }
        }
    }

    // ---- Rows ----

    // A row repaints only when its key changes; slides and live resizes stretch the old bitmap.
    void rowRefresh_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("sliding");
        QTest::addColumn<bool>("liveResize");
        QTest::addColumn<int>("result");
        const int keep = int(WeekRow::Refresh::Keep);
        const int stretch = int(WeekRow::Refresh::Stretch);
        const int repaint = int(WeekRow::Refresh::Repaint);
        QTest::newRow("unchanged") << QSizeF(700, 100) << false << false << keep;
        QTest::newRow("wider") << QSizeF(800, 100) << false << false << repaint;
        QTest::newRow("slide, width only") << QSizeF(500, 100) << true << false << stretch;
        QTest::newRow("slide, height too") << QSizeF(500, 90) << true << false << repaint;
        QTest::newRow("live resize 4 %") << QSizeF(728, 100) << false << true << stretch;
        QTest::newRow("live resize 6 %") << QSizeF(742, 100) << false << true << repaint;
    }
    void rowRefresh()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, sliding);
        QFETCH(bool, liveResize);
        QFETCH(int, result);
        const RowKey old { 3, 1, at(2026, 12, 1), QSizeF(700, 100), 2 };
        RowKey key = old;
        key.size = size;
        QCOMPARE(int(WeekRow::decide(old, key, true, sliding, liveResize)), result);
        // A row that was never painted always paints.
        if (result == int(WeekRow::Refresh::Stretch))
            QCOMPARE(WeekRow::decide(old, key, false, sliding, liveResize), WeekRow::Refresh::Repaint);
    }

    // Painting a week: start times only from 90-point columns, "n more" in the
    // next line's place, today's number white, earlier days faded.
    void paintWeek_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("times");
        QTest::newRow("630 wide") << 630.0 << true;
        QTest::newRow("623 wide") << 623.0 << false;
    }
    void paintWeek()
    {
        QFETCH(double, width);
        QFETCH(bool, times);
        QList<CalendarEvent> events;
        for (int i = 0; i < 5; ++i)
            events.append(timed(QString::number(i), u"Meeting "_s + QString::number(i), at(2026, 12, 17, 9 + i),
                at(2026, 12, 17, 10 + i)));
        MonthWeeks weeks = weeksOf(events);
        MonthLook look;
        look.calendar = weeks.calendar();
        look.shownMonth = at(2026, 12, 1);
        look.today = at(2026, 12, 16);
        look.primary = MonthLook::primaryFor(false);
        look.secondary = MonthLook::secondaryFor(false);
        MonthTextLines lines;
        MonthPainter painter(look, lines);
        std::vector<MonthPainter::Drawn> trace;
        painter.setTrace(&trace);
        QImage image(QSize(int(width * 2), 200), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        QPainter p(&image);
        painter.paint(p, weeks.days(0), weeks.entries(0), QSizeF(width, 100));
        p.end();

        const auto find = [&trace](const QString& text) -> const MonthPainter::Drawn* {
            for (const MonthPainter::Drawn& drawn : trace)
                if (drawn.text == text)
                    return &drawn;
            return nullptr;
        };
        const MonthPainter::Drawn* more = find(u"2 more"_s);
        QVERIFY(more);
        QCOMPARE(more->midY, 87.0);
        QVERIFY(find(u"Meeting 2"_s));
        QVERIFY(!find(u"Meeting 3"_s));
        int timeLines = 0;
        for (const MonthPainter::Drawn& drawn : trace)
            timeLines += drawn.kind == MonthFontKind::Time ? 1 : 0;
        QCOMPARE(timeLines, times ? 3 : 0);
        QCOMPARE(find(u"16"_s)->colour, QColor(Qt::white));
        QCOMPARE(find(u"15"_s)->colour, MonthPainter::faded(look.secondary, 0.7));
        QCOMPARE(find(u"18"_s)->colour, look.primary);
        // Today's pill is in the current-time red.
        const double colW = width / 7;
        const QColor pill = image.pixelColor(int(std::round(2 * colW) * 2 + 10), 28);
        QVERIFY2(pill.red() > 200 && pill.green() < 120, qPrintable(pill.name()));
    }

    // A title longer than its entry fades out over its last 14 points, at
    // either pixel ratio: what is left at the entry's end is the entry's own
    // ground, not the cut half of a glyph.
    void longTitlesFade_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("allDayEntry");
        QTest::newRow("all-day, 1x") << 1.0 << true;
        QTest::newRow("all-day, 2x") << 2.0 << true;
        QTest::newRow("timed, 1x") << 1.0 << false;
    }
    void longTitlesFade()
    {
        QFETCH(double, ratio);
        QFETCH(bool, allDayEntry);
        const QString title = u"Office closed (maintenance of the heating)"_s;
        const QList<CalendarEvent> events { allDayEntry
                ? allDay(u"closed"_s, title, QDate(2026, 12, 15), QDate(2026, 12, 16))
                : timed(u"closed"_s, title, at(2026, 12, 15, 9), at(2026, 12, 15, 10)) };
        MonthWeeks weeks = weeksOf(events);
        MonthLook look;
        look.calendar = weeks.calendar();
        look.shownMonth = at(2026, 12, 1);
        look.today = at(2026, 12, 10);
        look.dark = true;
        look.primary = MonthLook::primaryFor(true);
        look.secondary = MonthLook::secondaryFor(true);
        MonthTextLines lines;
        MonthPainter painter(look, lines);
        std::vector<MonthPainter::Drawn> trace;
        painter.setTrace(&trace);
        const QSizeF size(1120, 100);
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter p(&image);
        painter.paint(p, weeks.days(0), weeks.entries(0), size);
        p.end();
        const auto drawn = std::find_if(trace.begin(), trace.end(), [&](const auto& d) { return d.text == title; });
        QVERIFY(drawn != trace.end());
        // The title's room ends 4 points in from the cell's right edge (Tuesday, the second column).
        const double roomRight = 2 * size.width() / 7 - 4;
        QVERIFY2(drawn->box.right() <= roomRight + 0.01, qPrintable(QString::number(drawn->box.right())));
        const int y = int(std::round(drawn->midY * ratio));
        const auto inkAt = [&](double x) {
            // The brightest channel of a pixel row across the title's line.
            int most = 0;
            for (int dy = -3; dy <= 3; ++dy) {
                const QColor c = image.pixelColor(int(x * ratio), y + dy);
                most = std::max({ most, c.red(), c.green(), c.blue() });
            }
            return most;
        };
        const double ground = inkAt(roomRight + 2);
        // Full ink well before the fade; nearly none at its end.
        int before = 0;
        for (double x = roomRight - 40; x < roomRight - 20; x += 0.5)
            before = std::max(before, inkAt(x));
        int end = 0;
        for (double x = roomRight - 1.5; x < roomRight; x += 0.5)
            end = std::max(end, inkAt(x));
        QVERIFY2(before > ground + 60, qPrintable(u"%1 %2"_s.arg(before).arg(ground)));
        QVERIFY2(
            end < ground + 40 || end < before / 2 + 10, qPrintable(u"%1 %2 %3"_s.arg(end).arg(before).arg(ground)));
    }

    // The text-line cache keeps one line per (text, style) and empties past its
    // limit (what a kept line saves is timed in bench_MonthView).
    void textLineCache()
    {
        MonthTextLines lines;
        lines.line(u"9"_s, MonthFontKind::Date);
        lines.line(u"9"_s, MonthFontKind::Date);
        lines.line(u"9"_s, MonthFontKind::DateToday);
        QCOMPARE(lines.size(), 2);
        for (int i = 0; i < MonthTextLines::maxLines; ++i)
            lines.line(QString::number(i), MonthFontKind::Title);
        QVERIFY(lines.size() < MonthTextLines::maxLines);
    }

    // ---- The canvas ----

    // At creation the anchor month's first week is at the top; placing again
    // with the same keys, or a paint of the view, paints no row.
    void canvasPlacesRows()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QCOMPARE(canvas->position(), double(canvas->week(at(2026, 12, 1))));
        QCOMPARE(canvas->shownMonth(), at(2026, 12, 1));
        // Six rows in view, one above and two below (the view's bottom edge starts a row).
        QCOMPARE(int(canvas->rows().size()), 9);
        canvas->displayRows();
        const std::map<qint64, qint64> painted = rowPictures(*canvas);
        QCOMPARE(int(painted.size()), 9);
        canvas->place();
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 0);
        canvas->repaint();
        QCOMPARE(repaintedSince(painted, *canvas), 0);
        // Scrolling by whole weeks reuses the pooled rows and paints only the new ones.
        canvas->animate(canvas->position() + 1, 0.2, false);
        step(0.5);
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 1);
        QCOMPARE(int(canvas->rows().size()), 9);
        QCOMPARE(canvas->spareRows(), 0);
    }

    // A change of the events repaints only the rows whose days list something
    // else; the same events again repaint none, and a new day repaints all.
    void eventChangesRepaintTheirWeeks()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QList<CalendarEvent> events;
        for (int i = 0; i < 28; ++i)
            events.append(timed(u"e%1"_s.arg(i), u"Event %1"_s.arg(i), at(2026, 11, 30, 9).addDays(i),
                at(2026, 11, 30, 10).addDays(i)));
        model.setEvents(events);
        model.deliverChanges();
        canvas->displayRows();
        std::map<qint64, qint64> painted = rowPictures(*canvas);
        model.setEvents(events);
        model.deliverChanges();
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 0);
        // One title in the week of 7 December.
        events[9].title = u"Renamed"_s;
        model.setEvents(events);
        model.deliverChanges();
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 1);
        QVERIFY(rowPictures(*canvas)[canvas->week(at(2026, 12, 7))] != painted[canvas->week(at(2026, 12, 7))]);
        painted = rowPictures(*canvas);
        // One event moved from that week into the next: both repaint.
        events[9].start = events[9].start.addDays(7);
        events[9].end = events[9].end.addDays(7);
        model.setEvents(events);
        model.deliverChanges();
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 2);
        painted = rowPictures(*canvas);
        // After midnight today's pill moves: every row is painted again.
        m_env.clock->advance(std::chrono::hours(24));
        model.setEvents(events);
        model.deliverChanges();
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), int(canvas->rows().size()));
    }

    // A shelved canvas (another view is shown) builds nothing when the events
    // change; back in use, its days list the events as they are then.
    void shelvedCanvasCatchesUp()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        const qint64 week = canvas->week(at(2026, 12, 7));
        canvas->setShelved(true);
        model.setEvents({ timed(u"e1"_s, u"Standup"_s, at(2026, 12, 8, 9), at(2026, 12, 8, 10)) });
        model.deliverChanges();
        QVERIFY(canvas->weeks().items().empty());
        canvas->setShelved(false);
        QCOMPARE(canvas->weeks().items().size(), std::size_t(1));
        QStringList listed;
        for (const QList<Entry>& day : canvas->entries(week))
            for (const Entry& entry : day)
                listed.append(entry.event().title);
        QCOMPARE(listed, QStringList { u"Standup"_s });
    }

    // Wheel notches: one moves one week, four quick ones two; the settle direction follows the notch.
    void wheelNotches_data()
    {
        QTest::addColumn<int>("notches");
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("moved");
        QTest::newRow("one later") << 1 << -1.0 << 1.0;
        QTest::newRow("one earlier") << 1 << 1.0 << -1.0;
        QTest::newRow("two quick") << 2 << -1.0 << 1.0;
        QTest::newRow("four quick") << 4 << -1.0 << 2.0;
    }
    void wheelNotches()
    {
        QFETCH(int, notches);
        QFETCH(double, direction);
        QFETCH(double, moved);
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        const double start = canvas->position();
        for (int i = 0; i < notches; ++i) {
            WheelInput notch;
            notch.dy = direction;
            canvas->scrollWheel(notch);
            step(0.05);
        }
        step(1);
        QCOMPARE(canvas->position(), start + moved);
        QVERIFY(!canvas->animating());
    }

    // Touchpad gestures: a fling coasts at most 26 weeks; a late release snaps
    // without coasting; a sideways start never scrolls; Ctrl does nothing.
    void touchpadGestures()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        const double start = canvas->position();
        const auto send = [&canvas](WheelInput::Phase phase, double dy, double time, double dx = 0) {
            WheelInput input;
            input.precise = true;
            input.phase = phase;
            input.dy = dy;
            input.dx = dx;
            input.time = time;
            canvas->scrollWheel(input);
        };
        // A fling far faster than 26 weeks' coast.
        send(WheelInput::Phase::Began, 0, 1.0);
        send(WheelInput::Phase::Changed, -400, 1.01);
        send(WheelInput::Phase::Changed, -400, 1.02);
        send(WheelInput::Phase::Ended, 0, 1.03);
        step(2);
        QCOMPARE(canvas->position(), std::round(canvas->position()));
        QVERIFY(canvas->position() - start <= 8 + 26);
        QVERIFY(canvas->position() - start >= 20);

        // Fingers lifted 0.1 s after the last move: to the nearest week, no coast.
        const double before = canvas->position();
        send(WheelInput::Phase::Began, 0, 5.0);
        send(WheelInput::Phase::Changed, -30, 5.01);
        send(WheelInput::Phase::Ended, 0, 5.11);
        step(1);
        QCOMPARE(canvas->position(), before);

        // Mostly sideways at first: locked out for the whole gesture.
        send(WheelInput::Phase::Began, 0, 7.0);
        send(WheelInput::Phase::Changed, -2, 7.01, 30);
        send(WheelInput::Phase::Changed, -200, 7.02);
        send(WheelInput::Phase::Ended, 0, 7.03);
        step(1);
        QCOMPARE(canvas->position(), before);

        WheelInput command;
        command.precise = true;
        command.command = true;
        command.dy = -300;
        canvas->scrollWheel(command);
        step(1);
        QCOMPARE(canvas->position(), before);
    }

    // Without phases (X11 touchpads) the column moves at once and settles 0.12 s after the last event.
    void touchpadWithoutPhases()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        const double start = canvas->position();
        WheelInput input;
        input.precise = true;
        input.dy = -70; // 0.7 week
        canvas->scrollWheel(input);
        QCOMPARE(canvas->position(), start + 0.7);
        step(0.1);
        QVERIFY(!canvas->animating());
        step(1);
        QCOMPARE(canvas->position(), start + 1);
    }

    // Following the host: far months jump to 6 weeks short, then animate; with
    // reduced motion they jump straight there; a new scroll key returns to the anchor.
    void followHost()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        const double target = double(canvas->week(at(2027, 6, 1)));
        canvas->follow(at(2027, 6, 1), model.scrollKey());
        QCOMPARE(canvas->position(), target - 6);
        QVERIFY(canvas->navigating());
        step(1);
        QCOMPARE(canvas->position(), target);
        QCOMPARE(canvas->shownMonth(), at(2027, 6, 1));

        // Scrolled away, the same month with a new key comes back.
        canvas->settle(0);
        WheelInput notch;
        notch.dy = -3;
        canvas->scrollWheel(notch);
        step(1);
        QVERIFY(canvas->position() != target);
        canvas->follow(at(2027, 6, 1), model.scrollKey() + 1);
        step(1);
        QCOMPARE(canvas->position(), target);

        Motion::setReducedOverride(true);
        canvas->follow(at(2026, 1, 1), model.scrollKey() + 1);
        QCOMPARE(canvas->position(), double(canvas->week(at(2026, 1, 1))));
        QVERIFY(!canvas->animating());
    }

    // The month in view: the larger share wins, ties go to the earlier month;
    // months passed within 250 ms are loaded once.
    void monthInViewAndLoad()
    {
        CalendarModel model;
        connectUnloaded(model);
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        // From the week of 28 December: 4 days of December, then 5 weeks of January.
        const double december = double(canvas->week(at(2026, 12, 28)));
        canvas->animate(december, 0.1, false);
        step(0.3);
        QCOMPARE(canvas->monthInView(), at(2027, 1, 1));
        QCOMPARE(model.anchor(), at(2027, 1, 1));
        // Three weeks of February and three of March 2027 (it starts on a Monday): the earlier wins.
        canvas->animate(double(canvas->week(at(2027, 3, 1))) - 3, 0.1, false);
        step(0.3);
        QCOMPARE(canvas->monthInView(), at(2027, 2, 1));

        // Each new month put the load off again: the server has been asked nothing yet.
        const QString events = FakeServer::adminPath(u"week-events"_s);
        for (int month = 2; month <= 4; ++month) {
            canvas->animate(double(canvas->week(at(2027, month, 1))), 0.1, false);
            step(0.15);
            m_env.clock->advance(100ms);
        }
        QCOMPARE(model.anchor(), at(2027, 4, 1));
        settleRequests();
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(model.generation(), 0);
        m_env.clock->advance(250ms);
        settleRequests();
        // One load, around April.
        QCOMPARE(model.generation(), 1);
        const QList<FakeServer::Request> asked = m_server.requestsTo(events);
        QCOMPARE(asked.size(), 1);
        const QMap<QString, QString> window = asked.first().query();
        QVERIFY2(window.value(u"from"_s) < u"2027-04-01"_s, qPrintable(asked.first().rawQuery));
        QVERIFY2(window.value(u"to"_s) > u"2027-05-01"_s, qPrintable(asked.first().rawQuery));
    }

    // During a panel slide a width-only change keeps the bitmaps; one repaint
    // follows the slide. A resize by hand repaints only at its end, unless the
    // width moved by 5 % or more.
    void slidesAndResizes()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        canvas->displayRows();
        std::map<qint64, qint64> painted = rowPictures(*canvas);
        const int version = canvas->version();

        PanelSlide::begin(0.3);
        canvas->resize(640, 600);
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 0);
        QCOMPARE(canvas->version(), version);
        QVERIFY(canvas->stretched());
        step(0.5);
        QVERIFY(!canvas->stretched());
        canvas->displayRows();
        QCOMPARE(canvas->version(), version + 1);
        QCOMPARE(repaintedSince(painted, *canvas), int(canvas->rows().size()));

        painted = rowPictures(*canvas);
        bool byHand = true;
        canvas->liveResize = [&byHand] { return byHand; };
        canvas->resize(665, 600); // +3.9 %
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), 0);
        canvas->resize(700, 600); // +9.4 % from the bitmaps
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), int(canvas->rows().size()));
        painted = rowPictures(*canvas);
        byHand = false;
        canvas->endLiveResize();
        canvas->displayRows();
        QCOMPARE(repaintedSince(painted, *canvas), int(canvas->rows().size()));
    }

    // ---- The pointer ----

    // An entry is hit 4 points inside its column and over its 16 painted points
    // only: not in the gap under it, not on the "more" line.
    void clickEntries_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("selected");
        QTest::newRow("first entry") << QPoint(350, 30) << u"e:work:0"_s;
        QTest::newRow("third entry") << QPoint(395, 24 + 36 + 15) << u"e:work:2"_s;
        QTest::newRow("gap under the first") << QPoint(350, 41) << QString();
        QTest::newRow("column edge") << QPoint(303, 30) << QString();
        QTest::newRow("more line") << QPoint(350, 85) << QString();
        QTest::newRow("day number") << QPoint(350, 10) << QString();
    }
    void clickEntries()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, selected);
        CalendarModel model;
        QList<CalendarEvent> events;
        for (int i = 0; i < 5; ++i)
            events.append(timed(QString::number(i), u"Meeting"_s, at(2026, 12, 3, 9 + i), at(2026, 12, 3, 10 + i)));
        model.setEvents(events);
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QCOMPARE(canvas->days(canvas->cell(QPointF(point)).week)[3], at(2026, 12, 3));
        QTest::mouseClick(canvas->windowHandle(), Qt::LeftButton, {}, point);
        const std::optional<Selection> selection = model.editState().selection();
        QCOMPARE(selection ? selection->key : QString(), selected);
        if (selection) {
            QCOMPARE(selection->rect, QRectF());
            QVERIFY(std::holds_alternative<Selection::Event>(selection->item));
        }
    }

    // Dragging across days picks them as one all-day range, shown as a band per row;
    // Ctrl adds to what is picked; a small movement is a click; past the edges the edge cells count.
    void pickDays_data()
    {
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("ranges");
        // Row 0 is the week of Monday 30 November; columns are 100 wide.
        QTest::newRow("Thursday back to Monday") << QList<QPoint> { QPoint(350, 60), QPoint(340, 60), QPoint(50, 60) }
                                                 << false << at(2026, 11, 30) << at(2026, 12, 4) << 1 << 1;
        QTest::newRow("Saturday to Tuesday of the next row")
            << QList<QPoint> { QPoint(550, 60), QPoint(560, 70), QPoint(150, 160) } << false << at(2026, 12, 5)
            << at(2026, 12, 9) << 2 << 1;
        QTest::newRow("with Ctrl, added") << QList<QPoint> { QPoint(550, 260), QPoint(650, 260) } << true
                                          << at(2026, 12, 19) << at(2026, 12, 21) << 2 << 2;
        QTest::newRow("past the edges") << QList<QPoint> { QPoint(550, 460), QPoint(900, 900) } << false
                                        << at(2027, 1, 2) << at(2027, 1, 11) << 2 << 1;
        // Under 4 points is a click: with the range panel up it clears the picked days.
        QTest::newRow("under 4 points") << QList<QPoint> { QPoint(550, 460), QPoint(552, 462) } << false << QDateTime()
                                        << QDateTime() << 0 << 0;
    }
    void pickDays()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(bool, control);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, after);
        QFETCH(int, bands);
        QFETCH(int, ranges);
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        model.pickedRanges().pickDays(at(2026, 12, 1), at(2026, 12, 2));
        ModelEnvironment::settle();
        QCOMPARE(canvas->pickedDays().size(), 1);
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        QWindow* window = canvas->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, modifiers, path.first());
        for (qsizetype i = 1; i < path.size(); ++i)
            QTest::mouseMove(window, path[i]);
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, path.last());
        ModelEnvironment::settle();
        const QList<PickedRange> picked = model.pickedRanges().editRanges();
        QCOMPARE(picked.size(), ranges);
        QCOMPARE(canvas->bandRects().size(), bands);
        if (picked.isEmpty())
            return;
        QVERIFY(picked.last().allDay);
        QCOMPARE(picked.last().start, first);
        QCOMPARE(picked.last().end, after);
        QCOMPARE(canvas->bandRects().size(), bands);
        QVERIFY(!canvas->dragDays());
    }

    // A drag across days begun on the month of one server ends, picking
    // nothing, when the month becomes another's: its band goes, and its
    // release picks no days there, also when the pointer comes before the
    // model tells of the change.
    void dragEndsWithItsScope_data()
    {
        QTest::addColumn<bool>("told");
        QTest::newRow("told before the release") << true;
        QTest::newRow("released first") << false;
    }
    void dragEndsWithItsScope()
    {
        QFETCH(bool, told);
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QWindow* window = canvas->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(350, 160));
        QTest::mouseMove(window, QPoint(340, 160));
        QTest::mouseMove(window, QPoint(50, 160));
        QVERIFY(canvas->dragDays());
        QCOMPARE(canvas->bandRects().size(), 1);

        model.setConnection(Connection { QUrl(u"http://127.0.0.1:9"_s), u"k"_s });
        if (told) {
            ModelEnvironment::settle();
            QVERIFY(!canvas->dragDays());
            QVERIFY(canvas->bandRects().isEmpty());
        }
        QTest::mouseMove(window, QPoint(150, 260));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(150, 260));
        ModelEnvironment::settle();
        QVERIFY(model.pickedRanges().editRanges().isEmpty());
        QVERIFY(!canvas->dragDays());
        QVERIFY(canvas->bandRects().isEmpty());
        model.setConnection(std::nullopt);
    }

    // A "Thursday back to Monday" band covers exactly the four cells.
    void bandCoversCells()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QWindow* window = canvas->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(350, 160));
        QTest::mouseMove(window, QPoint(340, 160));
        QTest::mouseMove(window, QPoint(50, 160));
        QCOMPARE(canvas->bandRects(), (QList<QRectF> { QRectF(0, 100, 400, 100) }));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(50, 160));
        ModelEnvironment::settle();
        QCOMPARE(canvas->bandRects(), (QList<QRectF> { QRectF(0, 100, 400, 100) }));
        // The range panel is placed beside the cell where the drag ended.
        QCOMPARE(model.pickedRanges().editRangeRect()->size(), QSizeF(100, 100));
        QCOMPARE(model.pickedRanges().editRangeRect()->topLeft(), canvas->mapToGlobal(QPointF(0, 100)));
    }

    // While an unsaved poll is set up, the picked days become its window.
    void pollDraftWindow()
    {
        CalendarModel model;
        Poll draft;
        draft.id = EditState::draftPoll();
        draft.status = u"open"_s;
        model.polls().setPollDraft(draft);
        model.editState().setEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, EditState::draftPoll() });
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QWindow* window = canvas->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(50, 160));
        QTest::mouseMove(window, QPoint(60, 160));
        QTest::mouseMove(window, QPoint(250, 160));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(250, 160));
        QCOMPARE(model.polls().pollDraftWithin(), (std::optional<Span> { Span { at(2026, 12, 7), at(2026, 12, 10) } }));
    }

    // A double click leaves the month view for that day.
    void doubleClickOpensDay()
    {
        CalendarModel model;
        model.setMonth(true);
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        QTest::mouseDClick(canvas->windowHandle(), Qt::LeftButton, {}, QPoint(450, 260));
        QVERIFY(!model.month());
        QVERIFY(model.days().contains(at(2026, 12, 18)));
    }

    // The header names the weekdays from the model's first weekday.
    void headerNames_data()
    {
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("qtDay");
        QTest::newRow("Monday") << 2 << 1;
        QTest::newRow("Sunday") << 1 << 7;
    }
    void headerNames()
    {
        QFETCH(int, firstWeekday);
        QFETCH(int, qtDay);
        CalendarModel model;
        model.setFirstWeekday(firstWeekday);
        MonthGrid grid(model);
        QCOMPARE(grid.weekdayNames().first(), QLocale().dayName(qtDay, QLocale::ShortFormat));
        QCOMPARE(grid.weekdayNames().size(), 7);
        QCOMPARE(model.calendar().weekday(grid.canvas()->weekStart(0)), firstWeekday);
    }

    // A change of the first weekday while the view is up: the rows start on the
    // new first weekday too, under the header that names it, and stay on the month.
    void firstWeekdayChanges()
    {
        CalendarModel model;
        const auto canvas = shownCanvas(model);
        QVERIFY(canvas);
        model.setFirstWeekday(1);
        ModelEnvironment::settle();
        QCOMPARE(model.calendar().weekday(canvas->weekStart(0)), 1);
        QCOMPARE(canvas->weekStart(qint64(canvas->position())), at(2026, 11, 29));
        QCOMPARE(canvas->shownMonth(), at(2026, 12, 1));
    }
};

TOLVA_TEST_MAIN(MonthViewTest)
#include "tst_MonthView.moc"
