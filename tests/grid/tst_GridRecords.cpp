/*
 * These tests pin down the plain value types behind the grid picture: their defaults, how ranges
 * split, merge and compare, how minutes snap to a step, and how a picture is turned grey. Each
 * test builds its own values and shares nothing with the others, so they can run in any order.
 * Table-driven tests come in pairs, where a slot ending in _data fills rows and the slot with the
 * same base name runs once per row.
 */
#include "TestMain.h"
#include "base/TimeText.h"
#include "grid/GridSnapshot.h"
#include "records/PickedRange.h"
#include "ui/style/Theme.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test finds the tests through the private slots, so a new one must be declared there to run.
// Because the Q_OBJECT class lives in a .cpp file, the .moc include at the end is needed for its
// meta-object code.
class GridRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyPicture();
    void rangeReadsAndReplaces();
    void itemDefaults();
    void smallRecords();
    void gridRangePieces_data();
    void gridRangePieces();
    void gridRangeAdding_data();
    void gridRangeAdding();
    void pickedRangeAdding();
    void pickedRangeEqualityAndBounds();
    void snapMinutes_data();
    void snapMinutes();
    void greyedColours_data();
    void greyedColours();
    void greyedKeepsWhatIsNotAColour();
};

void GridRecordsTest::emptyPicture()
{
    const GridSnapshot shot;
    QCOMPARE(shot.dayCount, 7);
    // The extra parentheses keep the comma inside the braces from being read by the preprocessor
    // as another macro argument.
    QCOMPARE(shot.loaded, (DayRange { 0, 7 }));
    QCOMPARE(shot.hourHeight, 48.0);
    QCOMPARE(shot.othersAlpha, 1.0);
    QCOMPARE(shot.markMinutes, 60);
    QCOMPARE(shot.drawColor, Theme::structureDefault());
    // The default first day is today's local midnight, so the expected value is worked out from
    // the clock.
    QCOMPARE(shot.first, QDateTime::currentDateTime().date().startOfDay());
    QCOMPARE(shot.version, 0);
    QVERIFY(shot.events.isEmpty() && shot.blocks.isEmpty() && shot.marks.isEmpty() && shot.stripes.isEmpty());
    QVERIFY(shot.lanes.isEmpty() && shot.allDayDayLanes.isEmpty() && shot.emblems.isEmpty());
    QVERIFY(!shot.reveal && !shot.cursor && !shot.bookingPick && !shot.selectedKey && !shot.litStripes);
    QVERIFY(!shot.focus && !shot.raised && !shot.booking && !shot.canDraw && !shot.dark);
}

void GridRecordsTest::rangeReadsAndReplaces()
{
    GridSnapshot shot;
    // With no ranges listed, range() gives an empty optional, so callers must check before
    // dereferencing.
    QVERIFY(!shot.range());
    const GridRange a { 0, 540, 0, 600 };
    const GridRange b { 1, 60, 1, 120 };
    shot.ranges = { a, b };
    // Of several ranges, range() reads the last one in the list, here b.
    QCOMPARE(*shot.range(), b);
    shot.ranges = { a, b, a };
    // Setting a range replaces the whole list, not just its last entry: three ranges become one.
    // Passing nullopt empties it.
    shot.setRange(b);
    QCOMPARE(shot.ranges, QList<GridRange> { b });
    shot.setRange(std::nullopt);
    QVERIFY(shot.ranges.isEmpty());
}

void GridRecordsTest::itemDefaults()
{
    const GridItem item;
    QCOMPARE(item.left, 0.0);
    QCOMPARE(item.right, 1.0);
    QCOMPARE(item.leftPts, 0.0);
    QCOMPARE(item.rightPts, 0.0);
    QCOMPARE(item.z, 0);
    QCOMPARE(item.fillAlpha, 1.0);
    QCOMPARE(item.radius, 4.0);
    QCOMPARE(item.alpha, 1.0);
    QCOMPARE(item.inset, QSizeF(6, 3));
    QVERIFY(!item.bar && !item.border && !item.ref && !item.emblem && !item.unconfirmed && !item.radio
        && !item.tuckUnder && !item.cardStyle);
    QVERIFY(!item.editable && !item.copyable && !item.selected && !item.card && !item.stripEdit);

    const GridOutline outline;
    // The default offsets have opposite signs, positive on the left and negative on the right.
    // They are compared with the constant, so changing the inset does not break this check.
    QCOMPARE(outline.leftPts, GridOutline::marqueeInset);
    QCOMPARE(outline.rightPts, -GridOutline::marqueeInset);
    QCOMPARE(AllDayItem().timedMinutes, 60.0);
}

void GridRecordsTest::smallRecords()
{
    // The key is made from the first two values, the second with one decimal even when whole, so
    // 600 gives "600.0" and 547.5 stays "547.5".
    QCOMPARE((GridRun { 3, 600, 720, { 600, 630 }, 30 }).key(), u"run:3:600.0"_s);
    QCOMPARE((GridRun { 2, 547.5, 600, {}, 0 }).key(), u"run:2:547.5"_s);
    // Equality must take in the last member too: these pairs differ in nothing else.
    QVERIFY((GridReveal { 540, 600, 4 }) != (GridReveal { 540, 600, 5 }));
    QVERIFY((GridRange { 1, 0, 2, 0, false }) != (GridRange { 1, 0, 2, 0, true }));
}

void GridRecordsTest::gridRangePieces_data()
{
    QTest::addColumn<GridRange>("range");
    QTest::addColumn<QList<DayPiece>>("pieces");
    // The first piece runs from 600 to the day's end at 1440, the middle day is full, and the last
    // runs from 0 to 120. The fourth value counts the pieces from 0.
    QTest::newRow("three days") << GridRange { 1, 600, 3, 120 }
                                << QList<DayPiece> { { 1, 600, 1440, 0 }, { 2, 0, 1440, 1 }, { 3, 0, 120, 2 } };
    QTest::newRow("one day") << GridRange { 2, 540, 2, 630 } << QList<DayPiece> { { 2, 540, 630, 0 } };
    // An end day before the start day gives no pieces, but on a single day reversed minutes pass
    // through unswapped, so the piece may have its end before its start.
    QTest::newRow("backwards days") << GridRange { 3, 0, 2, 0 } << QList<DayPiece> {};
    QTest::newRow("backwards minutes kept") << GridRange { 2, 600, 2, 540 } << QList<DayPiece> { { 2, 600, 540, 0 } };
}

void GridRecordsTest::gridRangePieces()
{
    QFETCH(GridRange, range);
    QFETCH(QList<DayPiece>, pieces);
    QCOMPARE(range.pieces(), pieces);
    // Bounds count minutes from the start of day 0: 1 * 1440 + 600 = 2040 and 3 * 1440 + 120 =
    // 4440. This check does not depend on the row.
    const GridRange::Bounds bounds = GridRange { 1, 600, 3, 120 }.bounds();
    QCOMPARE(bounds.from, 2040.0);
    QCOMPARE(bounds.to, 4440.0);
}

void GridRecordsTest::gridRangeAdding_data()
{
    QTest::addColumn<GridRange>("range");
    QTest::addColumn<QList<GridRange>>("list");
    QTest::addColumn<QList<GridRange>>("result");
    // Sharing the edge at minute 600 is enough to merge 540-600 with 600-660. The joined range
    // goes to the end of the list, which keeps it the one that range() reads.
    QTest::newRow("touching merges, others kept first")
        << GridRange { 0, 600, 0, 660 } << QList<GridRange> { { 0, 540, 0, 600 }, { 1, 600, 1, 660 } }
        << QList<GridRange> { { 1, 600, 1, 660 }, { 0, 540, 0, 660 } };
    // The timed range lies within the whole days 1 to 2, yet both entries stay, because the
    // whole-day flags differ.
    QTest::newRow("timed never merges with whole days")
        << GridRange { 1, 540, 1, 600 } << QList<GridRange> { { 1, 0, 2, 0, true } }
        << QList<GridRange> { { 1, 0, 2, 0, true }, { 1, 540, 1, 600 } };
    // Whole-day ranges include their last day, so days 1-2 and day 3 are neighbours and join
    // although they share no day.
    QTest::newRow("whole days next to each other")
        << GridRange { 3, 0, 3, 0, true } << QList<GridRange> { { 1, 0, 2, 0, true } }
        << QList<GridRange> { { 1, 0, 3, 0, true } };
    QTest::newRow("inside a listed range") << GridRange { 0, 560, 0, 580 } << QList<GridRange> { { 0, 540, 0, 600 } }
                                           << QList<GridRange> { { 0, 540, 0, 600 } };
    QTest::newRow("empty list") << GridRange { 0, 1, 0, 2 } << QList<GridRange> {}
                                << QList<GridRange> { { 0, 1, 0, 2 } };
}

void GridRecordsTest::gridRangeAdding()
{
    QFETCH(GridRange, range);
    QFETCH(QList<GridRange>, list);
    QFETCH(QList<GridRange>, result);
    QCOMPARE(GridRange::adding(range, list), result);
}

void GridRecordsTest::pickedRangeAdding()
{
    // UTC has no clock changes, so adding hours as seconds always lands on the expected hour.
    const QDateTime day(QDate(2024, 5, 6), QTime(0, 0), Qt::UTC);
    auto timed = [&](int fromHour, int toHour) {
        return PickedRange { day.addSecs(fromHour * 3600), day.addSecs(toHour * 3600), false };
    };
    const PickedRange a = timed(9, 10), b = timed(11, 12), c = timed(10, 11);
    QList<PickedRange> list = PickedRange::adding(a, {});
    QCOMPARE(list, QList<PickedRange> { a });
    list = PickedRange::adding(b, list);
    QCOMPARE(list, (QList<PickedRange> { a, b }));
    // The range 10-11 touches both listed ranges, so one call must join all three into 9-12
    // instead of stopping at the first match.
    list = PickedRange::adding(c, list);
    QCOMPARE(list, QList<PickedRange> { timed(9, 12) });

    // Here a whole-day range ends at the midnight after its last day. Monday's end equals
    // Tuesday's start, which is what lets them join.
    const PickedRange monday { day, day.addDays(1), true };
    const PickedRange tuesday { day.addDays(1), day.addDays(2), true };
    QCOMPARE(PickedRange::adding(tuesday, { monday }), (QList<PickedRange> { { day, day.addDays(2), true } }));
    // A whole-day range never takes in a timed one.
    QCOMPARE(PickedRange::adding(monday, { a }).size(), 2);
}

void GridRecordsTest::pickedRangeEqualityAndBounds()
{
    const QDateTime start(QDate(2024, 5, 6), QTime(10, 0), Qt::UTC);
    const PickedRange timed { start, start.addSecs(3600), false };
    const PickedRange whole { start, start.addSecs(3600), true };
    QVERIFY(timed != whole);
    // The set drops the repeated timed range but keeps the whole-day one, so hashing and equality
    // have to agree on the flag.
    QCOMPARE(QSet<PickedRange>({ timed, whole, timed }).size(), 2);

    // The spans are out of order and have a gap. The result still runs from the earliest start,
    // 08:00, to the latest end, 11:00; an empty list gives no value.
    const auto bounds = PickedRange::bounds(
        { Span { start, start.addSecs(3600) }, Span { start.addSecs(-7200), start.addSecs(-3600) } });
    QCOMPARE(bounds->start, start.addSecs(-7200));
    QCOMPARE(bounds->end, start.addSecs(3600));
    QVERIFY(!PickedRange::bounds({}));
}

void GridRecordsTest::snapMinutes_data()
{
    QTest::addColumn<double>("minutes");
    QTest::addColumn<bool>("fine");
    QTest::addColumn<double>("snapped");
    // The normal step is 15 minutes and the fine one 5. Halves round away from zero: 7.5 / 15 =
    // 0.5 goes up to 15, and -7.5 goes to -15.
    QTest::newRow("half up") << 7.5 << false << 15.0;
    QTest::newRow("half down, negative") << -7.5 << false << -15.0;
    QTest::newRow("below half") << 7.4 << false << 0.0;
    QTest::newRow("22.5") << 22.5 << false << 30.0;
    QTest::newRow("fine half") << 2.5 << true << 5.0;
    QTest::newRow("fine") << 12.4 << true << 10.0;
    // 1439 / 15 is about 95.9, which rounds to 96 steps, or 1440. The result can therefore be the
    // day's very end, and limiting it is left to the caller.
    QTest::newRow("not clamped") << 1439.0 << false << 1440.0;
}

void GridRecordsTest::snapMinutes()
{
    QFETCH(double, minutes);
    QFETCH(bool, fine);
    QFETCH(double, snapped);
    // The leading :: is needed because inside the class the plain name finds the test slot, which
    // takes no arguments.
    QCOMPARE(::snapMinutes(minutes, fine), snapped);
}

void GridRecordsTest::greyedColours_data()
{
    QTest::addColumn<RGB>("colour");
    QTest::addColumn<double>("grey");
    // The pure colours show each channel's weight alone: 0.299 red, 0.587 green and 0.114 blue.
    QTest::newRow("red") << RGB { 1, 0, 0 } << 0.299;
    QTest::newRow("green") << RGB { 0, 1, 0 } << 0.587;
    QTest::newRow("blue") << RGB { 0, 0, 1 } << 0.114;
    // The three products added in this order miss 1 by one step.
    QTest::newRow("white") << RGB { 1, 1, 1 } << 0.9999999999999999;
    // 0.2 * 0.299 + 0.4 * 0.587 + 0.6 * 0.114 = 0.0598 + 0.2348 + 0.0684 = 0.363, written with the
    // trailing digits that double arithmetic leaves.
    QTest::newRow("mixed") << RGB { 0.2, 0.4, 0.6 } << 0.36300000000000004;
}

void GridRecordsTest::greyedColours()
{
    QFETCH(RGB, colour);
    QFETCH(double, grey);
    GridSnapshot shot;
    GridItem item;
    item.fill = colour;
    item.text = colour;
    item.bar = colour;
    shot.events.append(item);
    GridStripe stripe;
    stripe.color = colour;
    shot.stripes.append(stripe);
    GridOutline outline;
    outline.color = colour;
    // The overhang carries a colour beside two position values; greying must change the first and
    // leave 0.75 and -3 alone.
    outline.overhang = GridOutline::Overhang { colour, 0.75, -3 };
    shot.outlines.append(outline);
    // greyed() changes the snapshot in place, so the checks below read the same object.
    shot.greyed();
    const RGB expected { grey, grey, grey };
    QCOMPARE(shot.events[0].fill, expected);
    QCOMPARE(shot.events[0].text, expected);
    QCOMPARE(*shot.events[0].bar, expected);
    // An optional colour that was unset stays unset instead of turning into a grey border.
    QVERIFY(!shot.events[0].border);
    QCOMPARE(shot.stripes[0].color, expected);
    QCOMPARE(shot.outlines[0].overhang->color, expected);
    QCOMPARE(shot.outlines[0].overhang->eventRight, 0.75);
    QCOMPARE(shot.outlines[0].overhang->eventRightPts, -3.0);
}

void GridRecordsTest::greyedKeepsWhatIsNotAColour()
{
    GridSnapshot shot;
    GridItem card;
    card.fill = RGB { 1, 0, 0 };
    card.fillAlpha = 0.7;
    card.card = true;
    card.cardStyle
        = CardStyle { RGB { 1, 0, 0 }, 1, RGB { 0, 1, 0 }, 0.3, true, RGB { 0, 0, 1 }, 1, RGB { 1, 1, 0 }, 0.5 };
    shot.marks.append(card);
    GridOutline plain;
    plain.color = RGB { 0, 1, 0 };
    shot.outlines.append(plain);
    shot.drawColor = RGB { 1, 0, 0 };
    shot.othersAlpha = 0.3;
    // The style is copied before greying so there is something to compare with afterwards. It
    // holds colours of its own, and those are kept as they are.
    const CardStyle style = *card.cardStyle;
    shot.greyed();
    QCOMPARE(*shot.marks[0].cardStyle, style);
    QCOMPARE(shot.marks[0].fillAlpha, 0.7);
    // The card's own fill does turn grey, red giving 0.299 in each channel, while its alpha stays
    // at 0.7.
    QCOMPARE(shot.marks[0].fill, (RGB { 0.299, 0.299, 0.299 }));
    QVERIFY(!shot.outlines[0].overhang);
    // The draw colour belongs to the snapshot itself, not to an item in its lists, and greying
    // leaves it red.
    QCOMPARE(shot.drawColor, (RGB { 1, 0, 0 }));
    QCOMPARE(shot.othersAlpha, 0.3);

    GridSnapshot empty;
    empty.greyed();
    QVERIFY(empty.events.isEmpty() && empty.outlines.isEmpty());
}

TOLVA_TEST_GUILESS_MAIN(GridRecordsTest)
#include "tst_GridRecords.moc"
