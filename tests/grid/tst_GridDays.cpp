/*
 * Checks how a time range is cut into one piece per day and how an all-day event's date texts
 * become a range. The tables give times as day offsets and wall clock from the fixed week, and
 * each expected piece reads day, start minute, end minute and distance from the range's first day.
 */
#include "GridTestSupport.h"
#include "TestMain.h"

#include "grid/AllDayRange.h"
#include "grid/GridDays.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gridtest;

class GridDaysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pieces_data();
    void pieces();
    void minutesAndDays();
    void longRangeReachesEveryLaidOutDay();
    void allDayRange_data();
    void allDayRange();
};

namespace {

// The end of the day range is not included, so the window runs from `at(0)` up to `at(7)`.
GridDays week7()
{
    return GridDays(at(0), calendar(), DayRange { 0, 7 });
}

} // namespace

void GridDaysTest::pieces_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QList<DayPiece>>("pieces");
    // 22:00 is minute 22 × 60 = 1320, and the first day's piece runs to 1440; the rest starts at 0
    // on the next day with index 1.
    QTest::newRow("over midnight") << at(1, 22) << at(2, 2)
                                   << QList<DayPiece> { { 1, 1320, 1440, 0 }, { 2, 0, 120, 1 } };
    // An end at midnight leaves no empty piece on day 3.
    QTest::newRow("ends at midnight") << at(2, 22) << at(3) << QList<DayPiece> { { 2, 1320, 1440, 0 } };
    QTest::newRow("zero length") << at(2, 9) << at(2, 9) << QList<DayPiece> {};
    QTest::newRow("backwards") << at(2, 10) << at(2, 9) << QList<DayPiece> {};
    QTest::newRow("before the window") << at(-3, 9) << at(-3, 10) << QList<DayPiece> {};
    QTest::newRow("after the window") << at(7, 9) << at(8, 10) << QList<DayPiece> {};
    // The piece on day -1 is kept although it lies before the window, because the range reaches
    // into it; the range wholly before it, above, gives none.
    QTest::newRow("starts before, ends inside")
        << at(-1, 23) << at(0, 1) << QList<DayPiece> { { -1, 1380, 1440, 0 }, { 0, 0, 60, 1 } };
    // Sunday 31 March: 02:00 becomes 03:00, the day has 23 hours; minutes follow the clock.
    QTest::newRow("clock change") << at(6, 1) << at(6, 4) << QList<DayPiece> { { 6, 60, 240, 0 } };
    QTest::newRow("clock change day whole")
        << at(5, 23) << at(7, 0) << QList<DayPiece> { { 5, 1380, 1440, 0 }, { 6, 0, 1440, 1 } };
}

void GridDaysTest::pieces()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QList<DayPiece>, pieces);
    QCOMPARE(week7().pieces(start, end), pieces);
}

void GridDaysTest::minutesAndDays()
{
    const GridDays days = week7();
    QCOMPARE(days.minutes(at(2, 10, 15).addSecs(30)), 615.5);
    // Milliseconds are dropped: 30.999 seconds count as 30, which is half a minute.
    QCOMPARE(days.minutes(at(2, 10, 15).addMSecs(30'999)), 615.5);
    QCOMPARE(days.dayIndex(at(3, 23, 59)), 3);
    QCOMPARE(days.dayIndex(at(-40, 12)), -40);
    QCOMPARE(days.dayIndex(at(90, 0)), 90);
    // 3 × 60 + 30 = 210 by the clock, though only 150 minutes have passed since midnight.
    QCOMPARE(days.minutes(at(6, 3, 30)), 210.0);
    QCOMPARE(days.dayStart(7), at(7));
    QCOMPARE(days.window()->first, at(0));
    QCOMPARE(days.window()->second, at(7));
}

void GridDaysTest::longRangeReachesEveryLaidOutDay()
{
    // A range that began 70 days before the laid-out days still shows on each of them, and its pieces are
    // named by their distance from its first day, so they keep their keys when the window moves.
    const GridDays days = week7();
    const QList<DayPiece> pieces = days.pieces(at(-70, 9), at(3, 12));
    QList<DayPiece> laidOut;
    for (const DayPiece& piece : pieces)
        if (piece.day >= 0)
            laidOut.append(piece);
    QCOMPARE(laidOut.size(), 4);
    QCOMPARE(laidOut.first(), (DayPiece { 0, 0, 1440, 70 }));
    QCOMPARE(laidOut.last(), (DayPiece { 3, 0, 720, 73 }));
    // Besides the four pieces of days 0 to 3, exactly `pieceCap` pieces lie before the window,
    // starting with the range's own first day.
    QCOMPARE(pieces.size(), GridDays::pieceCap + 4);
    QCOMPARE(pieces.first(), (DayPiece { -70, 540, 1440, 0 }));

    // With the anchor a day later, the last piece falls on day 2 of the new window, yet its index
    // stays 73.
    const GridDays later(at(1), calendar(), DayRange { 0, 7 });
    const QList<DayPiece> moved = later.pieces(at(-70, 9), at(3, 12));
    QCOMPARE(moved.last().index, 73);
}

void GridDaysTest::allDayRange_data()
{
    QTest::addColumn<std::optional<QString>>("startDate");
    QTest::addColumn<std::optional<QString>>("endDate");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    const std::optional<QString> none;
    QTest::newRow("one day") << std::optional(u"2024-03-27"_s) << std::optional(u"2024-03-28"_s) << at(2) << at(3);
    QTest::newRow("end on the start day")
        << std::optional(u"2024-03-27"_s) << std::optional(u"2024-03-27"_s) << at(2) << at(3);
    // A start text with a time is not taken as a date, so the start comes from the event's own
    // start, day 1; the end text still counts, and 29 March is day 4.
    QTest::newRow("time part falls back")
        << std::optional(u"2024-03-27T00:00"_s) << std::optional(u"2024-03-29"_s) << at(1) << at(4);
    QTest::newRow("empty parts dropped") << std::optional(u"2024--03-27"_s) << none << at(2) << at(3);
    QTest::newRow("no texts") << none << none << at(1) << at(3);
}

void GridDaysTest::allDayRange()
{
    QFETCH(std::optional<QString>, startDate);
    QFETCH(std::optional<QString>, endDate);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    // These times differ from the dates in the texts, so a row shows which of the two a result
    // came from.
    CalendarEvent event = gridtest::makeEvent(u"c"_s, u"e"_s, at(1, 10), at(3, 10));
    event.allDay = true;
    event.startDate = startDate;
    event.endDate = endDate;
    // The leading `::` is needed: inside this class the plain name would find the test method
    // itself.
    const auto [from, to] = ::allDayRange(event, calendar());
    QCOMPARE(from, start);
    QCOMPARE(to, end);
}

TOLVA_TEST_GUILESS_MAIN(GridDaysTest)
#include "tst_GridDays.moc"
