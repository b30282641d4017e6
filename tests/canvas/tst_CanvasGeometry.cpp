/*
 * Pins the calendar canvas's arithmetic to values worked out by hand: turning a wall-clock time or
 * a day and minute into a moment, counting days, rounding to whole numbers, and limiting zoom and
 * scroll. Most checks are tables, where a slot ending in _data supplies rows and the slot of the
 * same name runs once for each. The time checks pass the zone in and lean on the two nights when
 * Berlin's clocks change, since there a day isn't 24 hours long. The rest feed in halves,
 * infinities and values that are not numbers to fix what comes out at the edges.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/CanvasGeometry.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Passed to each call that needs a zone, so the results don't follow the machine's own. Berlin is
// one hour ahead of UTC in winter and two in summer.
const QTimeZone berlin("Europe/Berlin");

// Expected moments are given in UTC because a Berlin time can be skipped or happen twice, while a
// UTC time names exactly one moment.
QDateTime utc(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::utc());
}

} // namespace

class TestCanvasGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        painttest::turnOn();
        // Without zone data on the machine the zone is invalid; failing here stops the run before
        // the time rows fail for a less obvious reason.
        QVERIFY(berlin.isValid());
    }

    // Column names and types must match the QFETCH lines in wallClock(), which looks them up by
    // name at run time.
    void wallClock_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("winter") << QDate(2026, 1, 10) << QTime(9, 15) << utc(2026, 1, 10, 8, 15);
        QTest::newRow("summer") << QDate(2026, 7, 10) << QTime(9, 15) << utc(2026, 7, 10, 7, 15);
        // 02:00 → 03:00 on 29 March: every skipped time is the moment the clocks went forward.
        QTest::newRow("skipped 02:30") << QDate(2026, 3, 29) << QTime(2, 30) << utc(2026, 3, 29, 1, 0);
        QTest::newRow("skipped 02:00") << QDate(2026, 3, 29) << QTime(2, 0) << utc(2026, 3, 29, 1, 0);
        QTest::newRow("after the gap") << QDate(2026, 3, 29) << QTime(3, 0) << utc(2026, 3, 29, 1, 0);
        // The last minute before the jump, still at one hour ahead: 01:59 is 00:59 UTC.
        QTest::newRow("before the gap") << QDate(2026, 3, 29) << QTime(1, 59) << utc(2026, 3, 29, 0, 59);
        // 03:00 → 02:00 on 25 October: a repeated time is its first occurrence (still summer time).
        QTest::newRow("repeated 02:30") << QDate(2026, 10, 25) << QTime(2, 30) << utc(2026, 10, 25, 0, 30);
        // The first 02:00 is at two hours ahead, so 00:00 UTC; the second would be 01:00 UTC.
        QTest::newRow("repeated 02:00") << QDate(2026, 10, 25) << QTime(2, 0) << utc(2026, 10, 25, 0, 0);
        QTest::newRow("after the repeat") << QDate(2026, 10, 25) << QTime(3, 0) << utc(2026, 10, 25, 2, 0);
    }
    void wallClock()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, expected);
        const QDateTime at = canvasgeometry::wallClock(date, time, berlin);
        QVERIFY(at.isValid());
        QCOMPARE(at.toUTC(), expected);
    }

    void date_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("minute");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime monday(QDate(2026, 12, 14), QTime(0, 0), berlin);
        const QDateTime tuesday = monday.addDays(1);
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("start") << monday << 0 << 0.0 << monday;
        QTest::newRow("09:30 of day 2") << monday << 2 << 570.0 << QDateTime(QDate(2026, 12, 16), QTime(9, 30), berlin);
        // The minute is held to 0 to 1440, so 1440 and anything above it, infinity included, give
        // the next midnight and never a later time.
        QTest::newRow("1440 is the next midnight") << monday << 0 << 1440.0 << tuesday;
        QTest::newRow("beyond the day") << monday << 0 << 2000.0 << tuesday;
        // Moments are rounded to whole seconds: 0.004 minutes is 0.24 s and falls to 0, while
        // 1439.992 minutes is 86399.52 s and rises to 86400, the next midnight.
        QTest::newRow("0.24 s rounds down") << monday << 0 << 0.004 << monday;
        QTest::newRow("86399.52 s rounds up") << monday << 0 << 1439.992 << tuesday;
        QTest::newRow("half a second rounds away") << monday << 0 << 0.5 / 60 << monday.addSecs(1);
        // The day may be negative though the minute may not: day -1 at minute 60 is 01:00 on the
        // Sunday before.
        QTest::newRow("before day 0") << monday << -1 << 60.0 << monday.addDays(-1).addSecs(3600);
        QTest::newRow("negative minute") << monday << 0 << -30.0 << monday;
        QTest::newRow("not a number") << monday << 0 << nan << monday;
        QTest::newRow("minus infinity") << monday << 0 << -inf << monday;
        QTest::newRow("infinity") << monday << 0 << inf << tuesday;
        // The spring-forward Sunday, counted from the Monday before.
        const QDateTime march(QDate(2026, 3, 23), QTime(0, 0), berlin);
        // Minutes are clock readings, not time elapsed since midnight. Minute 150 reads 02:30,
        // which is skipped, so it meets minute 180 at 01:00 UTC.
        QTest::newRow("minute 150 in the gap") << march << 6 << 150.0 << utc(2026, 3, 29, 1, 0);
        QTest::newRow("minute 180 after the gap") << march << 6 << 180.0 << utc(2026, 3, 29, 1, 0);
        // Midnight after the change is two hours ahead, so 22:00 UTC, 23 hours after the day
        // began.
        QTest::newRow("end of the short day") << march << 6 << 1440.0 << utc(2026, 3, 29, 22, 0);
        const QDateTime october(QDate(2026, 10, 19), QTime(0, 0), berlin);
        QTest::newRow("minute 150 of the long day") << october << 6 << 150.0 << utc(2026, 10, 25, 0, 30);
        // 23:59 is one hour ahead again, so 22:59 UTC, though 24 hours and 59 minutes have passed
        // since the day began.
        QTest::newRow("minute 1439 of the long day") << october << 6 << 1439.0 << utc(2026, 10, 25, 22, 59);
    }
    void date()
    {
        QFETCH(QDateTime, first);
        QFETCH(int, day);
        QFETCH(double, minute);
        QFETCH(QDateTime, expected);
        QCOMPARE(canvasgeometry::date(first, day, minute, berlin).toUTC(), expected.toUTC());
    }

    void daysBetween()
    {
        const QDateTime march(QDate(2026, 3, 28), QTime(0, 0), berlin);
        // This week has 167 hours; dividing by 24 and dropping the fraction would give 6.
        QCOMPARE(canvasgeometry::daysBetween(march, march.addDays(7), berlin), 7);
        QCOMPARE(canvasgeometry::daysBetween(march.addDays(7), march, berlin), -7);
        // Over the short night: still one day, though only 23 hours.
        QCOMPARE(canvasgeometry::daysBetween(march.addDays(1), utc(2026, 3, 29, 22, 0), berlin), 1);
        // An invalid date counts as no days apart.
        QCOMPARE(canvasgeometry::daysBetween(QDateTime(), march, berlin), 0);
    }

    void integers()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Halves round away from zero on both sides.
        QCOMPARE(canvasgeometry::roundedDays(2.5), 3);
        QCOMPARE(canvasgeometry::roundedDays(-2.5), -3);
        QCOMPARE(canvasgeometry::roundedDays(nan), 0);
        QCOMPARE(canvasgeometry::floorInt(-0.5), -1);
        // Infinity gives 0, but a finite value too large for an int gives the largest int, as
        // 1e300 does below.
        QCOMPARE(canvasgeometry::floorInt(inf), 0);
        QCOMPARE(canvasgeometry::ceilInt(1e300), std::numeric_limits<int>::max());
    }

    void zoomClamps_data()
    {
        QTest::addColumn<double>("body");
        QTest::addColumn<double>("hour");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("clamped");
        // The smallest hour height lets 24 hours fill the body, 600 / 24 = 25, and the largest is
        // 160.
        QTest::newRow("600 points, too small") << 600.0 << 10.0 << 25.0 << 25.0;
        QTest::newRow("600 points, too large") << 600.0 << 500.0 << 25.0 << 160.0;
        QTest::newRow("600 points, inside") << 600.0 << 48.0 << 25.0 << 48.0;
        // 12 / 24 would be 0.5, but the minimum doesn't go below 1.
        QTest::newRow("12 points") << 12.0 << 0.5 << 1.0 << 1.0;
        // 4800 / 24 would be 200, above the largest height, so the minimum stops at 160 and leaves
        // one possible zoom.
        QTest::newRow("4800 points") << 4800.0 << 48.0 << 160.0 << 160.0;
        QTest::newRow("not a number") << 600.0 << std::numeric_limits<double>::quiet_NaN() << 25.0 << 25.0;
    }
    void zoomClamps()
    {
        QFETCH(double, body);
        QFETCH(double, hour);
        QFETCH(double, minimum);
        QFETCH(double, clamped);
        QCOMPARE(canvasgeometry::minHourHeight(body), minimum);
        QCOMPARE(canvasgeometry::clampHour(hour, body), clamped);
    }

    void clampScroll()
    {
        // The day is 24 * 48 = 1152 tall, so a body of 600 can scroll by at most 552. A body of
        // 1500 holds the whole day and stays at 0.
        QCOMPARE(canvasgeometry::clampScroll(700, 48, 600), 552.0);
        QCOMPARE(canvasgeometry::clampScroll(700, 48, 1500), 0.0);
        QCOMPARE(canvasgeometry::clampScroll(-20, 48, 600), 0.0);
        QCOMPARE(canvasgeometry::clampScroll(std::numeric_limits<double>::quiet_NaN(), 48, 600), 0.0);
    }

    void firstScroll_data()
    {
        QTest::addColumn<int>("now");
        QTest::addColumn<double>("expected");
        // Hour height 48, body 600: 08:00 twelve points down, or now a third of the way down.
        QTest::newRow("06:59") << 419 << 372.0;
        // 07:00 lies at 7 * 48 = 336, less a third of 600. Both 07:00 and 20:00 belong to the span
        // that follows the time of day; a minute outside it gives 8 * 48 - 12 = 372.
        QTest::newRow("07:00") << 420 << 336.0 - 200;
        QTest::newRow("20:00") << 1200 << 960.0 - 200;
        QTest::newRow("20:01") << 1201 << 372.0;
    }
    void firstScroll()
    {
        QFETCH(int, now);
        QFETCH(double, expected);
        QCOMPARE(canvasgeometry::firstScroll(std::nullopt, now, 48, 600), expected);
    }

    // The kept minute goes to the top edge, with no third of the body taken off: 600 minutes is 10
    // hours, and 10 * 48 = 480.
    void firstScrollRestores()
    {
        // A kept minute wins over the time of day, and is clamped.
        QCOMPARE(canvasgeometry::firstScroll(600.0, 300, 48, 600), 480.0);
        // 1430 minutes lies at 1144, past the furthest scroll of 552.
        QCOMPARE(canvasgeometry::firstScroll(1430.0, 600, 48, 600), 552.0);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestCanvasGeometry)
#include "tst_CanvasGeometry.moc"
