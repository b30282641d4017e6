/*
 * Configures outline layers from a rectangle, a column height, colours and flags, then reads back
 * the paths, clip frames, masks and colours that result. The static path helpers are also tested
 * alone, by measuring the path they append to. Several tests configure the same layer twice, so
 * state left from the first call would show in the second. The last test goes one step further and
 * paints a tree into an image. Each test starts with a reset, manually driven clock.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/BoxLayer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/OutlineLayer.h"
#include "canvas/StaggerLayer.h"
#include "canvas/StaggerShapeLayer.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QImage>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const RGB blue { 0.2, 0.4, 0.9 };
const RGB orange { 1, 0.5, 0 };

// The dashes of a path: each moveTo starts one, as (start, end).
QList<QLineF> dashes(const QPainterPath& path)
{
    // Looks at neighbouring pairs of elements, so the lineTo that ends one dash followed by the
    // moveTo of the next is skipped. An empty path gives an empty list, since i + 1 < 0 fails at
    // once.
    QList<QLineF> out;
    for (int i = 0; i + 1 < path.elementCount(); ++i) {
        const auto a = path.elementAt(i);
        const auto b = path.elementAt(i + 1);
        if (a.isMoveTo() && b.isLineTo())
            out.append(QLineF(a.x, a.y, b.x, b.y));
    }
    return out;
}

bool outlineLayerNear(double a, double b)
{
    // Dash starts are thirds of a point in some rows, so they are compared with an absolute
    // tolerance. This also works for an expected value of 0, where a relative one would not.
    return std::abs(a - b) < 0.01;
}

} // namespace

class TestOutlineLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        // The clock is shared by the whole process, so it is made manual and reset before every
        // test and every data row.
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
    }

    // Edges of 10 points get one centred dash; under 10 none; 38 points three, evenly spaced.
    void edgeDashes_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<QList<double>>("starts");
        QTest::newRow("9.9") << 9.9 << QList<double> {};
        QTest::newRow("10") << 10.0 << QList<double> { 2 };
        // Three dashes of 6 take 18 of the 38 points. The other 20 are split into gaps of 20 / 3,
        // with half a gap (10 / 3) at each end, so the dashes start at about 3.33, 16 and 28.67,
        // and the last ends 3.33 before the edge's end.
        QTest::newRow("38") << 38.0
                            << QList<double> { 10.0 / 3, 10.0 / 3 + 6 + 20.0 / 3, 10.0 / 3 + 2 * (6 + 20.0 / 3) };
        QTest::newRow("0") << 0.0 << QList<double> {};
    }

    void edgeDashes()
    {
        QFETCH(double, length);
        QFETCH(QList<double>, starts);
        QPainterPath path;
        OutlineLayer::side(path, QPointF(0, 0), QPointF(length, 0));
        const QList<QLineF> got = dashes(path);
        // The sizes are compared first because a failed QCOMPARE returns from the test, which
        // keeps starts[i] in range in the loop below.
        QCOMPARE(got.size(), starts.size());
        for (int i = 0; i < got.size(); ++i) {
            QVERIFY2(outlineLayerNear(got[i].x1(), starts[i]), qPrintable(QString::number(got[i].x1())));
            QVERIFY(outlineLayerNear(got[i].length(), 6));
        }
    }

    void cornerSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("corner");
        QTest::addColumn<int>("topDashes");
        // The corners take their share of the top edge before it is dashed: 100 - 2 * 3 leaves 94
        // points and 7 dashes here. The 8-wide row has 8 - 2 * 4 = 0 points left and no dash, and
        // the roomy one 88 points and 6 dashes.
        QTest::newRow("4 tall") << 100.0 << 4.0 << 3.0 << 7;
        QTest::newRow("8 wide") << 8.0 << 100.0 << 4.0 << 0;
        QTest::newRow("roomy") << 100.0 << 100.0 << 6.0 << 6;
    }

    void cornerSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, corner);
        QFETCH(int, topDashes);
        auto layer = OutlineLayer::make();
        layer->configure(QRectF(10, 100, width, height), 1152, blue, 1, std::nullopt, std::nullopt, false);
        const auto& g = *layer->geometry();
        QCOMPARE(g.corner, corner);
        QCOMPARE(dashes(g.topPath).size(), topDashes);
        // The side dashes show only between the corners. For the 4-tall row 4 - 2 * 3 is negative,
        // so the clip must stop at a height of 0.
        QCOMPARE(layer->main().sideClip().frame().height(), std::max(0.0, height - 2 * corner));
    }

    // Side dashes sit on the column's grid whatever the top; moving vertically rebuilds no path.
    void sidesStayOnTheColumnGrid()
    {
        auto a = OutlineLayer::make();
        auto b = OutlineLayer::make();
        a->configure(QRectF(0, 100, 80, 200), 1152, blue, 1, std::nullopt, std::nullopt, false);
        b->configure(QRectF(0, 137, 80, 90), 1152, blue, 1, std::nullopt, std::nullopt, false);
        // Top and height differ, but the column height of 1152 is the same, and the side path
        // depends on that alone here.
        QCOMPARE(a->geometry()->sidePath, b->geometry()->sidePath);
        QCOMPARE(dashes(a->geometry()->sidePath).first().y1(), 4.0);

        const QPainterPath top = a->main().top().path();
        a->configure(QRectF(0, 160, 80, 200), 1152, blue, 1, std::nullopt, std::nullopt, false);
        QCOMPARE(a->main().top().path(), top);
        QCOMPARE(a->main().top().frame().top(), 160.0);
        // The shift undoes the top of 160 plus the corner of 6. The side path thereby stays in
        // column coordinates while the clip around it moves with the block.
        QCOMPARE(a->main().sides().frame().top(), -166.0);
    }

    void split_data()
    {
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("split");
        QTest::addColumn<bool>("overhangShown");
        QTest::addColumn<QRectF>("mainClip");
        // The main clip's width is the split held between 0 and the width of 80: 120 becomes 80
        // and -5 becomes 0. The overhang shows only while some width is left for it, so a split of
        // exactly 80 already hides it.
        QTest::newRow("inside") << 1.0 << 30.0 << true << QRectF(0, 0, 30, 1152);
        QTest::newRow("at the width") << 1.0 << 80.0 << false << QRectF(0, 0, 80, 1152);
        QTest::newRow("beyond") << 1.0 << 120.0 << false << QRectF(0, 0, 80, 1152);
        QTest::newRow("zero") << 1.0 << 0.0 << true << QRectF(0, 0, 0, 1152);
        QTest::newRow("negative") << 1.0 << -5.0 << true << QRectF(0, 0, 0, 1152);
    }

    void split()
    {
        QFETCH(double, alpha);
        QFETCH(double, split);
        QFETCH(bool, overhangShown);
        QFETCH(QRectF, mainClip);
        auto layer = OutlineLayer::make();
        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, alpha, orange, split, false);
        QCOMPARE(!layer->overhangClip().isHidden(), overhangShown);
        QCOMPARE(layer->mainClip().frame(), mainClip);
        if (overhangShown) {
            QCOMPARE(layer->overhangClip().frame(), QRectF(mainClip.width(), 0, 80 - mainClip.width(), 1152));
            // The overhang's stroke is moved back by as much as its clip is moved right, so both
            // strokes share one origin and the dashes run on across the split. With a split of 30
            // the clip starts at 30 and the stroke at -30.
            QCOMPARE(layer->overhangStroke().frame().left(), -mainClip.width());
            QCOMPARE(layer->overhangStroke().top().strokeColor(), toColor(orange));
        }
    }

    void noDashesAtAlphaZero()
    {
        auto layer = OutlineLayer::make();
        // An alpha of 0 hides both dashed parts, even with an overhang colour and a split inside
        // the width. The fill has its own strength, the trailing 0.1, and must stay visible.
        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, 0, orange, 30, false, false, false, false, 0.1);
        QVERIFY(layer->mainClip().isHidden());
        QVERIFY(layer->overhangClip().isHidden());
        QVERIFY(layer->fill().fillColor().alpha() > 0);

        // The same layer is configured again without that strength, so the fill colour of the
        // first call must not survive.
        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, 0, std::nullopt, std::nullopt, false);
        QCOMPARE(layer->fill().fillColor().alpha(), 0);
        QCOMPARE(layer->strip().fillColor().alpha(), 0);
        QVERIFY(layer->strip().superlayer() == &layer->fill());
    }

    // A filled block: a rounded rectangle inside its frame, or flaring r points above without the top-left corner.
    void filledShape()
    {
        auto layer = OutlineLayer::make();
        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, 1, std::nullopt, std::nullopt, true);
        QCOMPARE(layer->fill().frame(), QRectF(0, 100, 80, 200));
        QCOMPARE(layer->fill().mask().boundingRect(), QRectF(0, 0, 80, 200));
        QVERIFY(layer->mainClip().isHidden());

        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, 1, std::nullopt, std::nullopt, true, false, false, false,
            0, Layer::BottomLeft | Layer::BottomRight);
        // The frame grows upwards by the radius of 6, from 100 to 94, while the bottom stays at
        // 300. The mask is in the fill's own coordinates, so the body now begins at y = 6 and the
        // flare lies in the rows above it.
        QCOMPARE(layer->fill().frame(), QRectF(0, 94, 80, 206));
        const QPainterPath mask = layer->fill().mask();
        QCOMPARE(mask.boundingRect(), QRectF(0, 0, 80, 206));
        // The flare: outside the body's top corners, inside the column edge above them.
        QVERIFY(mask.contains(QPointF(0.5, 4)));
        // This point is about 5.4 from (6, 0) and the one before about 6.8, so the two lie on
        // either side of a hollow curve of radius 6 around that spot.
        QVERIFY(!mask.contains(QPointF(3, 4.5)));
        QVERIFY(mask.contains(QPointF(40, 8)));
    }

    void tangentArc()
    {
        QPainterPath path;
        // The path comes down the left edge towards the corner at (0, 0). A radius of 4 touches
        // the edges at (0, 4) and (4, 0), so the path ends at the second point.
        path.moveTo(0, 10);
        OutlineLayer::addTangentArc(path, QPointF(0, 0), QPointF(10, 0), 4);
        QCOMPARE(path.currentPosition(), QPointF(4, 0));
        // The arc passes the corner at the radius' distance from its centre (4, 4).
        const QPointF mid = path.pointAtPercent(0.8);
        // The straight part is 6 long and the quarter circle about 6.28, so 80 % of the way is
        // about 9.8 and falls on the arc. The tolerance leaves room for the curve being a Bézier
        // approximation.
        QVERIFY(std::abs(std::hypot(mid.x() - 4, mid.y() - 4) - 4) < 0.05);
    }

    // Lit in light: the block halfway to white, the strip 40 % of the way.
    void litColours()
    {
        auto layer = OutlineLayer::make();
        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, 1, std::nullopt, std::nullopt, true, false, true, false);
        // The first argument of mixed is the share of the colour that is kept: 0.72 leaves 72 %
        // blue over the surface, and 0.6 further down moves 40 % towards white.
        const RGB base = blue.mixed(0.72, Theme::surface(false));
        QCOMPARE(layer->fill().fillColor(), toColor(base.mixed(0.5, RGB::white())));
        QCOMPARE(layer->strip().fillColor(), toColor(blue.mixed(0.6, RGB::white())));
        layer->configure(QRectF(0, 100, 80, 200), 1152, blue, 1, std::nullopt, std::nullopt, true, true);
        QCOMPARE(layer->fill().fillColor(), toColor(blue));
    }

    void rendersBothKinds()
    {
        for (bool filled : { false, true }) {
            auto root = Layer::make();
            root->setFrame(QRectF(0, 0, 120, 300));
            auto layer = OutlineLayer::make();
            root->addSublayer(layer);
            // The split of 50 puts half of the 100-wide block under the second colour, so both
            // kinds are rendered with an overhang set.
            layer->configure(QRectF(10, 20, 100, 200), 300, blue, 1, orange, 50, filled, false, false, false, 0.1);
            QImage image(120, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            LayerRenderer::render(*root, image);
            bool drawn = false;
            // Column 11 lies just inside the block's left edge at x = 10, and the rows are those
            // of its frame, 20 to 219. One pixel that is no longer white is enough.
            for (int y = 20; y < 220 && !drawn; ++y)
                drawn = image.pixel(11, y) != qRgb(255, 255, 255);
            QVERIFY(drawn);
        }
    }
};

TOLVA_TEST_MAIN(TestOutlineLayer)
#include "tst_OutlineLayer.moc"
