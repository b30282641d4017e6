/*
 * Checks the geometry in FocusShapes with plain numbers and no layers: whether a range meets a
 * selected block, the rects of a marquee and of a block's frame, a card's height and the path
 * around events. The rect tests use column 1, whose left edge is x = 100, and one unit of from or
 * to is one point of y. Expected values are written out as literals, so a change to the shared
 * metrics or stripes means working them out again.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/FocusShapes.h"
#include "grid/GridItem.h"
#include "grid/GridSnapshot.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// In the expected rects, 100 is the column width, 4 the margin at each side of a fraction, 11 the
// gap at the column's right edge and 1 the amount taken off a height.
const ColumnMetrics focusShapesMetrics { 100, 60, 4, 11, 1 };
// For lane 2 this gives an offset of 4 + 2 × 10 = 24 from the column's edge, and a stripe 6 wide.
const FocusShapes::Stripes stripes { 4, 10, 6 };

GridItem focusShapesBlock(double from, double to, bool selected = false)
{
    GridItem item;
    item.role = GridItem::Role::Structure;
    GridItem::Source::Structure structure;
    structure.id = u"s7"_s;
    item.source.value = structure;
    item.from = from;
    item.to = to;
    item.selected = selected;
    return item;
}

} // namespace

class TestFocusShapes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void blockSelected()
    {
        const QList<GridItem> blocks { focusShapesBlock(600, 660, true), focusShapesBlock(700, 760) };
        // The range is exactly the selected block, so the false first argument alone decides the
        // result.
        QVERIFY(!FocusShapes::blockSelected(false, blocks, 600, 660));
        // This range overlaps the selected block from 630 to 660 and merely touches the other one
        // at 700.
        QVERIFY(FocusShapes::blockSelected(true, blocks, 630, 700));
        QVERIFY(!FocusShapes::blockSelected(true, blocks, 660, 720)); // touches the selected one only
        QVERIFY(!FocusShapes::blockSelected(true, blocks, 700, 760));
    }

    void marqueeRect_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QRectF>("rect");
        // The left edge would be 100 + 4 = 104 but is held at 100 + 24 = 124. The right edge would
        // be 200 - 4 = 196 but is held at 200 - 11 = 189, which leaves 65.
        QTest::newRow("whole column") << 0.0 << 1.0 << 600.0 << 660.0 << QRectF(124, 600, 65, 59);
        // Neither limit applies here: the rect runs from 100 + 50 + 4 = 154 to 100 + 75 - 4 = 171.
        QTest::newRow("halves") << 0.5 << 0.75 << 600.0 << 660.0 << QRectF(154, 600, 17, 59);
        QTest::newRow("zero length") << 0.0 << 1.0 << 600.0 << 600.0 << QRectF(124, 600, 65, 8);
        // The right edge, 116, falls before the left edge, 194, so the width becomes the minimum
        // of 8 instead of going negative.
        QTest::newRow("inverted") << 0.9 << 0.2 << 600.0 << 660.0 << QRectF(194, 600, 8, 59);
    }

    void marqueeRect()
    {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QRectF, rect);
        QCOMPARE(FocusShapes::marqueeRect(focusShapesMetrics, 1, left, right, from, to, 24), rect);
    }

    void frame()
    {
        GridContainer container;
        container.from = 600;
        container.to = 720;
        container.left = 0.5;
        container.right = 1;
        GridStripe track;
        track.lane = 2;
        const GridItem item = focusShapesBlock(610, 650);
        // An overlapping container sets the sides, from 154 to 189, and 1 comes off the height of
        // 40.
        QCOMPARE(FocusShapes::frame(item, 1, 610, 650, { container }, { track }, focusShapesMetrics, 24, stripes),
            std::optional(QRectF(154, 610, 35, 39)));
        // No container overlaps: beside the track, a stripe wide, or to the gap when selected.
        container.from = 650;
        // The container now starts at 650, just where the item ends, and touching does not count
        // as overlap. The height stays at the full 40 in this case.
        QCOMPARE(FocusShapes::frame(item, 1, 610, 650, { container }, { track }, focusShapesMetrics, 24, stripes),
            std::optional(QRectF(124, 610, 6, 40)));
        QCOMPARE(FocusShapes::frame(
                     focusShapesBlock(610, 650, true), 1, 610, 650, {}, { track }, focusShapesMetrics, 24, stripes),
            std::optional(QRectF(124, 610, 65, 40)));
        QVERIFY(!FocusShapes::frame(item, 1, 610, 650, {}, {}, focusShapesMetrics, 24, stripes));
        GridItem event = item;
        event.source.value = GridItem::Source::Event {};
        // The track alone would give a structure a frame, so the empty result comes from the event
        // source.
        QVERIFY(!FocusShapes::frame(event, 1, 610, 650, { container }, { track }, focusShapesMetrics, 24, stripes));
    }

    void cardHeight()
    {
        GridItem card = focusShapesBlock(600, 660);
        QCOMPARE(FocusShapes::cardHeight(card, 600, 660, focusShapesMetrics), 60.0);
        card.tuckUnder = 659.6;
        // A tuckUnder only 0.4 before the end takes 1 off the height. At a distance of exactly
        // 0.5, as below, it no longer does.
        QCOMPARE(FocusShapes::cardHeight(card, 600, 660, focusShapesMetrics), 59.0);
        card.tuckUnder = 659.5;
        QCOMPARE(FocusShapes::cardHeight(card, 600, 660, focusShapesMetrics), 60.0);
        // An empty range still gets a height of 2.
        QCOMPARE(FocusShapes::cardHeight(card, 600, 600, focusShapesMetrics), 2.0);
    }

    void eventsPath()
    {
        QVERIFY(FocusShapes::eventsPath({}, QPointF()).isEmpty());
        const QPainterPath path = FocusShapes::eventsPath({ { QRectF(10, 10, 8, 40), 6 } }, QPointF(10, 0));
        // The given point becomes the path's origin, so x is 10 - 10 = 0. A bounding rect shows
        // extent and position, not the shape of the corners.
        QCOMPARE(path.boundingRect(), QRectF(0, 10, 8, 40));
    }
};

TOLVA_TEST_MAIN(TestFocusShapes)
#include "tst_FocusShapes.moc"
