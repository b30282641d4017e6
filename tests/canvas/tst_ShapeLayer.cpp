#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/ShapeLayer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A week's hour lines across `width` (every `step` points from `top`, at
// the centre of a point) and its day lines down `height`.
QPainterPath shapeGridLines(double width, double height, double top, double step, double left, double dayWidth)
{
    QPainterPath path;
    for (double y = top; y < height; y += step) {
        path.moveTo(0, y + 0.5);
        path.lineTo(width, y + 0.5);
    }
    for (double x = left; x < width; x += dayWidth) {
        path.moveTo(x + 0.5, top + 0.25);
        path.lineTo(x + 0.5, height);
    }
    return path;
}

// The layer drawn over a ground at `at` (points) and `ratio`, by the layer
// or by the painter's own stroke of its path.
QImage shapeDrawn(const ShapeLayer& layer, double ratio, QPointF at, const QPainterPath& path, bool stroked)
{
    QImage image(QSize(220, 160) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(245, 240, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(at);
    if (stroked)
        painter.strokePath(
            path, QPen(layer.strokeColor(), layer.lineWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    else
        layer.draw(painter);
    painter.end();
    return image;
}

} // namespace

class TestShapeLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    // Lines drawn by the layer come out as the painter strokes them, pixel
    // for pixel: on whole device pixels (filled as rectangles) and off them,
    // where lines cross or a line is slanted, at any density.
    void linesPaintAsStroked_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("lineWidth");
        QTest::addColumn<bool>("crossing");
        QTest::addColumn<bool>("slanted");
        QTest::newRow("on the pixels") << 1.0 << QPointF(3, 4) << 1.0 << false << false;
        QTest::newRow("twice as dense") << 2.0 << QPointF(3, 4) << 1.0 << false << false;
        QTest::newRow("twice as dense, at a half point") << 2.0 << QPointF(3.5, 4.5) << 1.0 << false << false;
        QTest::newRow("a fractional density") << 1.5 << QPointF(3, 4) << 1.0 << false << false;
        QTest::newRow("off the pixels") << 1.0 << QPointF(3.25, 4.4) << 1.0 << false << false;
        QTest::newRow("two points wide") << 1.0 << QPointF(3, 4) << 2.0 << false << false;
        QTest::newRow("crossing lines") << 1.0 << QPointF(3, 4) << 1.0 << true << false;
        QTest::newRow("crossing lines, twice as dense") << 2.0 << QPointF(3, 4) << 1.0 << true << false;
        QTest::newRow("a slanted line") << 1.0 << QPointF(3, 4) << 1.0 << false << true;
    }
    void linesPaintAsStroked()
    {
        QFETCH(double, ratio);
        QFETCH(QPointF, at);
        QFETCH(double, lineWidth);
        QFETCH(bool, crossing);
        QFETCH(bool, slanted);
        // Hour lines alone, or with day lines across them.
        QPainterPath path
            = crossing ? shapeGridLines(200, 150, 10, 21, 30, 40) : shapeGridLines(200, 150, 10, 21, 400, 40);
        if (slanted) {
            path.moveTo(20, 5.5);
            path.lineTo(180, 9.5);
        }
        for (const QColor& colour : { QColor::fromRgbF(0, 0, 0, 0.06f), QColor(20, 40, 200) }) {
            auto layer = ShapeLayer::make();
            layer->setFrame(QRectF(0, 0, 200, 150));
            layer->setPath(path);
            layer->setPathFillColor(QColor());
            layer->setStrokeColor(colour);
            layer->setLineWidth(lineWidth);
            const QImage drawn = shapeDrawn(*layer, ratio, at, path, false);
            QCOMPARE(drawn, shapeDrawn(*layer, ratio, at, path, true));
        }
    }
};

TOLVA_TEST_MAIN(TestShapeLayer)
#include "tst_ShapeLayer.moc"
