/*
 * Checks the geometry OutlineFrames computes for outlines and containers in a day column, where an
 * overhang splits a frame, and which corners stay round. Except for split, each check is a table:
 * QTest runs the slot ending in _data first, then the slot of the same name once per row. All
 * checks but corners share one set of metrics, so changing it shifts their expected numbers.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/Layer.h"
#include "canvas/OutlineFrames.h"
#include "grid/GridSnapshot.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// With these values day 1 covers x 100 to 200 and one unit of from or to is one unit of y, so an
// expected top equals its from.
const ColumnMetrics metrics { 100, 60, 4, 11, 1 };

GridOutline outline(double from, double to, double left = 0, double right = 1)
{
    GridOutline o;
    o.key = u"o"_s;
    o.day = 1;
    o.from = from;
    o.to = to;
    o.left = left;
    o.right = right;
    o.structureId = u"s7"_s;
    return o;
}

} // namespace

// Lets QTest carry the type in data columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(GridOutline)

class TestOutlineFrames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void outlineFrame_data()
    {
        QTest::addColumn<GridOutline>("outline");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<QRectF>("frame");
        GridOutline shortMarquee = outline(600, 605);
        shortMarquee.marquee = true;
        // The span from 600 to 605 is only 5 tall, so the minimum of 8 applies.
        QTest::newRow("short marquee: 8 tall") << shortMarquee << false << QRectF(100, 600, 100, 8);
        QTest::newRow("marquee in focus") << shortMarquee << true << QRectF(1, 2, 30, 40);
        GridOutline filled = outline(600, 660);
        filled.filled = true;
        // A right of exactly 1 ends 11 short of the column: 200 - 11 - 101 = 88. Any smaller right
        // ends 1 short, so 0.999 gives 199.9 - 1 - 101 = 97.9.
        QTest::newRow("filled to the right end") << filled << false << QRectF(101, 600, 88, 60);
        GridOutline almost = filled;
        almost.right = 0.999;
        QTest::newRow("filled, right 0.999") << almost << false << QRectF(101, 600, 97.9, 60);
        GridOutline pts = outline(600, 660, 0, 0.5);
        pts.leftPts = 3;
        pts.rightPts = -2;
        // The points shift the edges after the fractions: 100 + 3 = 103 and 150 - 2 = 148, so 45
        // wide. Focus is passed here too, yet only a marquee takes its frame from it.
        QTest::newRow("plain with points") << pts << true << QRectF(103, 600, 45, 59);
    }

    void outlineFrame()
    {
        QFETCH(GridOutline, outline);
        QFETCH(bool, focus);
        QFETCH(QRectF, frame);
        const auto got
            = OutlineFrames::outline(outline, metrics, focus ? std::optional(QRectF(1, 2, 30, 40)) : std::nullopt);
        QCOMPARE(got.left(), frame.left());
        QCOMPARE(got.top(), frame.top());
        QVERIFY(std::abs(got.width() - frame.width()) < 1e-9);
        QCOMPARE(got.height(), frame.height());
    }

    // Containers span their overlapping marquees, wider or narrower; touching ones do not count.
    void containerFrame_data()
    {
        QTest::addColumn<QList<GridOutline>>("marquees");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::newRow("no marquees") << QList<GridOutline> {} << 104.0 << 189.0;
        // The first marquee covers x 100 to 150 and the second 140 to 200; their union replaces
        // the container's own 104 to 189.
        QTest::newRow("wider") << QList<GridOutline> { outline(500, 620, 0, 0.5), outline(640, 700, 0.4, 1) } << 100.0
                               << 200.0;
        QTest::newRow("narrower") << QList<GridOutline> { outline(590, 700, 0.2, 0.6) } << 120.0 << 160.0;
        QTest::newRow("only touching") << QList<GridOutline> { outline(500, 600, 0, 1), outline(720, 800, 0, 1) }
                                       << 104.0 << 189.0;
    }

    void containerFrame()
    {
        QFETCH(QList<GridOutline>, marquees);
        QFETCH(double, left);
        QFETCH(double, right);
        GridContainer c;
        c.day = 1;
        c.from = 600;
        c.to = 720;
        const QRectF frame = OutlineFrames::container(c, metrics, marquees);
        QCOMPARE(frame.left(), left);
        QCOMPARE(frame.right(), right);
        QCOMPARE(frame.top(), 600.0);
        QCOMPARE(frame.height(), 119.0);
        // A given focus frame wins over both the container's times and the marquees.
        QCOMPARE(OutlineFrames::container(c, metrics, marquees, QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
    }

    void split()
    {
        GridOutline o = outline(600, 660);
        const QRectF frame = OutlineFrames::outline(o, metrics);
        QVERIFY(!OutlineFrames::split(o, metrics, frame));
        o.overhang = GridOutline::Overhang { RGB {}, 0.5, 3 };
        // Half of the 100 wide column plus 3 points, counted from the frame's left edge and not
        // from x 0, which would give 153.
        QCOMPARE(*OutlineFrames::split(o, metrics, frame), 53.0);
    }

    void corners_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("hasBlock");
        QTest::addColumn<int>("corners");
        const int top = Layer::TopLeft | Layer::TopRight;
        const int bottom = Layer::BottomLeft | Layer::BottomRight;
        QTest::newRow("no block") << 620.0 << 640.0 << false << (top | bottom);
        // An edge counts as the block's own while it is less than 1 away, so 0.5 keeps the top
        // corners round and 1 squares them.
        QTest::newRow("0.5 after the block's start") << 600.5 << 660.0 << true << (top | bottom);
        QTest::newRow("1 after the block's start") << 601.0 << 660.0 << true << bottom;
        QTest::newRow("ends 1 early") << 600.0 << 659.0 << true << top;
        QTest::newRow("inside") << 610.0 << 650.0 << true << 0;
    }

    void corners()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, hasBlock);
        QFETCH(int, corners);
        const auto block = hasBlock ? std::optional(std::pair(600.0, 660.0)) : std::nullopt;
        QCOMPARE(OutlineFrames::corners(from, to, block), corners);
    }
};

TOLVA_TEST_MAIN(TestOutlineFrames)
#include "tst_OutlineFrames.moc"
