#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/BoxLayer.h"
#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/LayerTiles.h"
#include "grid/GridItem.h"
#include "ui/style/Animation.h"
#include "ui/style/FrameClock.h"

#include "CanvasTestItems.h"
#include "ImageDifference.h"
#include "TestArtefacts.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// A rounded box with a border and a bar along its left edge, as an event's.
LayerTiles::Body eventBody(QSizeF size, double radius = 6)
{
    LayerTiles::Body body;
    body.size = size;
    body.radius = std::min({ radius, size.width() / 2, size.height() / 2 });
    body.corners = Layer::AllCorners;
    body.fill = QColor(205, 225, 250);
    body.borderWidth = 1;
    body.border = QColor(60, 90, 160);
    LayerTiles::Part& bar = body.parts[body.partCount++];
    bar.frame = QRectF(0, 0, 4, size.height());
    bar.radius = std::min(radius, 2.0);
    bar.corners = Layer::TopLeft | Layer::BottomLeft;
    bar.colour = QColor(30, 90, 220);
    return body;
}

QImage canvas(QSize size, double ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(250, 250, 245));
    return image;
}

// The body painted at `at` by path fills, or from tiles.
QImage paint(const LayerTiles::Body& body, QPointF at, double ratio, double opacity, bool tiles)
{
    QImage image = canvas(QSize(int(body.size.width()) + 20, int(body.size.height()) + 20), ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(at);
    painter.setOpacity(opacity);
    if (tiles) {
        if (!LayerTiles::paint(painter, body))
            return {};
    } else {
        LayerTiles::draw(painter, body);
    }
    return image;
}

// A device that draws nothing and notes the images drawn on it by identity
// (their cacheKey): what a paint of tiles drew from. Its painter transforms
// as an image's of the same density does.
class ImageNotes : public QPaintDevice {
public:
    ImageNotes(QSize size, double ratio)
        : m_size(size)
        , m_ratio(ratio)
        , m_engine(&m_keys)
    {
    }
    const QSet<qint64>& keys() const { return m_keys; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return int(m_size.width() * m_ratio);
        case PdmHeight:
            return int(m_size.height() * m_ratio);
        case PdmWidthMM:
        case PdmHeightMM:
            return 100;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return int(m_ratio);
        case PdmDevicePixelRatioScaled:
            return int(m_ratio * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QSet<qint64>* keys)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_keys(keys)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawImage(const QRectF&, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
        {
            m_keys->insert(image.cacheKey());
        }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawRects(const QRectF*, int) override { }
        void drawLines(const QLineF*, int) override { }
        void drawEllipse(const QRectF&) override { }
        void drawTextItem(const QPointF&, const QTextItem&) override { }
        Type type() const override { return QPaintEngine::User; }

    private:
        QSet<qint64>* m_keys;
    };

    QSize m_size;
    double m_ratio;
    QSet<qint64> m_keys;
    mutable Engine m_engine;
};

// The tiles a paint of `body` at `at` draws from, each once, by identity:
// a tile drawn anew is an image never seen before. Empty when refused.
QSet<qint64> tilesDrawn(const LayerTiles::Body& body, QPointF at, double ratio = 1, double opacity = 1)
{
    ImageNotes notes(QSize(int(body.size.width()) + 20, int(body.size.height()) + 20), ratio);
    {
        QPainter painter(&notes);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(at);
        painter.setOpacity(opacity);
        if (!LayerTiles::paint(painter, body))
            return {};
    }
    return notes.keys();
}

// Edges placed to an eighth of a pixel move by at most a sixteenth each way:
// a straight edge's pixel changes by at most 16 of 255, a rounded corner's,
// moved both ways at once, by up to 1.42 times that.
constexpr int placementTolerance = 24;

} // namespace

class TestLayerTiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        LayerTiles::clear();
        LayerTiles::setEnabled(true);
    }

    // Composed from tiles, at any position within a pixel and any density, a
    // body looks as when it is painted with path fills: whole (narrow) or cut in
    // left, middle and right tiles.
    void tilesMatchPathFills_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("opacity");
        QTest::newRow("wide, whole points") << QSizeF(96, 44) << QPointF(10, 10) << 1.0 << 1.0;
        QTest::newRow("wide, fractions") << QSizeF(96.3, 44.6) << QPointF(10.37, 9.81) << 1.0 << 1.0;
        QTest::newRow("wide, twice as dense") << QSizeF(71.45, 60.2) << QPointF(5.3, 7.45) << 2.0 << 1.0;
        QTest::newRow("wide, a fractional density") << QSizeF(150.7, 30.1) << QPointF(3.7, 4.1) << 1.5 << 1.0;
        QTest::newRow("wide, faded") << QSizeF(80.2, 40) << QPointF(6.5, 6.25) << 1.0 << 0.45;
        QTest::newRow("longer than a middle tile") << QSizeF(240.6, 22) << QPointF(2.2, 3.9) << 1.0 << 1.0;
        QTest::newRow("narrow") << QSizeF(4.6, 40) << QPointF(10.2, 10.6) << 1.0 << 1.0;
        QTest::newRow("narrow, twice as dense") << QSizeF(9.3, 70.5) << QPointF(7.71, 3.3) << 2.0 << 1.0;
        QTest::newRow("just wide enough for a middle") << QSizeF(15, 40) << QPointF(10.5, 10) << 1.0 << 1.0;
    }
    void tilesMatchPathFills()
    {
        QFETCH(QSizeF, size);
        QFETCH(QPointF, at);
        QFETCH(double, ratio);
        QFETCH(double, opacity);
        const LayerTiles::Body body = eventBody(size);
        const QImage direct = paint(body, at, ratio, opacity, false);
        const QImage tiles = paint(body, at, ratio, opacity, true);
        QVERIFY(!tiles.isNull());
        Artefacts::keep(
            tiles, u"layertiles-%1.png"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'-'));
        QVERIFY2(imagetest::largestDifference(direct, tiles) <= placementTolerance,
            qPrintable(QString::number(imagetest::largestDifference(direct, tiles))));
        // Painted again at once: the same tiles, nothing drawn anew.
        const QSet<qint64> drawn = tilesDrawn(body, at, ratio, opacity);
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(paint(body, at, ratio, opacity, true), tiles);
        QCOMPARE(tilesDrawn(body, at, ratio, opacity), drawn);
    }

    // Bodies that only widen or move sideways by whole pixels reuse their end
    // tiles: a window slide draws a few tiles, not one per box and frame.
    void slidingBodiesReuseTiles()
    {
        const LayerTiles::Body first = eventBody(QSizeF(60, 44));
        const QSet<qint64> made = tilesDrawn(first, QPointF(4.25, 5.5));
        QCOMPARE(made.size(), 3); // left, middle, right
        for (int step = 1; step <= 12; ++step) {
            const LayerTiles::Body wider = eventBody(QSizeF(60 + step, 44));
            const QSet<qint64> drawn = tilesDrawn(wider, QPointF(4.25 + step, 5.5));
            QVERIFY(!drawn.isEmpty());
            QVERIFY2(made.contains(drawn), qPrintable(QString::number(step)));
        }
        // Another position within a pixel moves both ends within theirs: two new tiles.
        const QSet<qint64> moved = tilesDrawn(first, QPointF(4.5, 5.5));
        QCOMPARE((moved - made).size(), 2);
    }

    // A tall body's rows between its corners are drawn once and repeated:
    // pixel for pixel what drawing every row gives, at any height, position
    // within a pixel, density and opacity, with or without a border, with
    // parts along the whole height or only part of it, and corners rounded on
    // one end only.
    void repeatedRowsMatchDrawnRows_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("variant");
        QTest::newRow("an hour") << QSizeF(96.3, 44.6) << QPointF(10.37, 9.81) << 1.0 << 1.0 << 0;
        QTest::newRow("a morning") << QSizeF(71.45, 300.7) << QPointF(5.3, 7.45) << 1.0 << 1.0 << 0;
        QTest::newRow("twice as dense") << QSizeF(71.45, 260.2) << QPointF(5.3, 7.45) << 2.0 << 1.0 << 0;
        QTest::newRow("a fractional density") << QSizeF(150.7, 210.1) << QPointF(3.7, 4.1) << 1.5 << 1.0 << 0;
        QTest::newRow("another fraction") << QSizeF(88.2, 190.45) << QPointF(2.13, 6.62) << 1.25 << 1.0 << 0;
        QTest::newRow("faded") << QSizeF(80.2, 140) << QPointF(6.5, 6.25) << 1.0 << 0.45 << 0;
        QTest::newRow("narrow") << QSizeF(9.3, 170.5) << QPointF(7.71, 3.3) << 2.0 << 1.0 << 0;
        QTest::newRow("without a border") << QSizeF(96.3, 120.6) << QPointF(10.37, 9.81) << 1.0 << 1.0 << 1;
        QTest::newRow("a part along the top") << QSizeF(96.3, 150.6) << QPointF(1.37, 2.81) << 1.0 << 1.0 << 2;
        QTest::newRow("a part along the bottom") << QSizeF(96.3, 150.6) << QPointF(1.37, 2.81) << 2.0 << 1.0 << 3;
        QTest::newRow("rounded on top only") << QSizeF(96.3, 150.6) << QPointF(1.37, 2.81) << 1.0 << 1.0 << 4;
        QTest::newRow("a large radius") << QSizeF(60.3, 100.6) << QPointF(1.37, 2.81) << 1.5 << 1.0 << 5;
    }
    void repeatedRowsMatchDrawnRows()
    {
        QFETCH(QSizeF, size);
        QFETCH(QPointF, at);
        QFETCH(double, ratio);
        QFETCH(double, opacity);
        QFETCH(int, variant);
        LayerTiles::Body body = eventBody(size, variant == 5 ? 24 : 6);
        if (variant == 1)
            body.borderWidth = 0;
        if (variant == 2 || variant == 3) {
            LayerTiles::Part& band = body.parts[body.partCount++];
            band.frame = variant == 2 ? QRectF(6, 3.3, size.width() - 12, 20.4)
                                      : QRectF(6, size.height() - 30.7, size.width() - 12, 24.1);
            band.radius = 3;
            band.corners = Layer::AllCorners;
            band.colour = QColor(250, 200, 40, 180);
        }
        if (variant == 4)
            body.corners = Layer::TopLeft | Layer::TopRight;
        const QImage repeated = paint(body, at, ratio, opacity, true);
        QVERIFY(!repeated.isNull());
        QVERIFY(LayerTiles::bytesKept() > 0);
        LayerTiles::clear();
        LayerTiles::setRowsRepeated(false);
        const QImage drawn = paint(body, at, ratio, opacity, true);
        LayerTiles::setRowsRepeated(true);
        QVERIFY(!drawn.isNull());
        QCOMPARE(repeated, drawn);
    }

    // Tiles stay within their budget however many bodies come, the least
    // recently used going first: the body painted last keeps its tiles.
    void tilesStayWithinABudget()
    {
        constexpr qsizetype budget = qsizetype(16) << 20;
        QSet<qint64> first;
        QSet<qint64> last;
        for (int i = 0; i < 1200; ++i) {
            // Tall bodies of distinct heights: three new tiles each (some 16 kB together).
            const QSet<qint64> drawn = tilesDrawn(eventBody(QSizeF(120, 40 + i * 0.125)), QPointF(3, 4));
            QVERIFY(!drawn.isEmpty());
            QVERIFY(LayerTiles::bytesKept() <= budget);
            (i == 0 ? first : last) = drawn;
        }
        QVERIFY(LayerTiles::bytesKept() > budget / 2);
        QCOMPARE(tilesDrawn(eventBody(QSizeF(120, 40 + 1199 * 0.125)), QPointF(3, 4)), last);
        // The first is gone, and is drawn again.
        const QSet<qint64> again = tilesDrawn(eventBody(QSizeF(120, 40)), QPointF(3, 4));
        QVERIFY(!again.isEmpty());
        QVERIFY(!again.intersects(first));
    }

    // A tile not drawn for a while goes when the next is made, whatever room
    // the budget has left: what a long session no longer shows is let go.
    void unusedTilesGo()
    {
        LayerTiles::clear();
        const auto restore = qScopeGuard([] { LayerTiles::setUnusedAge(std::chrono::minutes(2)); });
        LayerTiles::setUnusedAge(std::chrono::milliseconds(1500));
        const LayerTiles::Body shown = eventBody(QSizeF(120, 40));
        const LayerTiles::Body gone = eventBody(QSizeF(120, 60));
        const QSet<qint64> goneTiles = tilesDrawn(gone, QPointF(3, 4));
        const QSet<qint64> shownTiles = tilesDrawn(shown, QPointF(3, 4));
        QVERIFY(!goneTiles.isEmpty());
        QVERIFY(!shownTiles.isEmpty());
        const qsizetype both = LayerTiles::bytesKept();
        QTest::qWait(1000);
        // Drawn again in time: kept.
        QCOMPARE(tilesDrawn(shown, QPointF(3, 4)), shownTiles);
        QTest::qWait(1000);
        // A new tile lets those not drawn for 2 s go, and keeps those drawn 1 s ago.
        QVERIFY(!tilesDrawn(eventBody(QSizeF(120, 80)), QPointF(3, 4)).isEmpty());
        QVERIFY(LayerTiles::bytesKept() < both + both / 2);
        QCOMPARE(tilesDrawn(shown, QPointF(3, 4)), shownTiles);
        const QSet<qint64> goneAgain = tilesDrawn(gone, QPointF(3, 4));
        QVERIFY(!goneAgain.isEmpty());
        QVERIFY(!goneAgain.intersects(goneTiles));
    }

    // Painters the tiles do not suit are refused, painting nothing.
    void refusesUnsuitedPainters_data()
    {
        QTest::addColumn<int>("setup");
        QTest::newRow("rotated") << 0;
        QTest::newRow("scaled") << 1;
        QTest::newRow("other composition") << 2;
        QTest::newRow("under a pixel high") << 3;
        QTest::newRow("taller than a screen") << 4;
    }
    void refusesUnsuitedPainters()
    {
        QFETCH(int, setup);
        LayerTiles::Body body = eventBody(QSizeF(50, 30));
        QImage image = canvas(QSize(80, 60), 1);
        const QImage before = image;
        QPainter painter(&image);
        painter.translate(10, 10);
        if (setup == 0)
            painter.rotate(10);
        else if (setup == 1)
            painter.scale(1.2, 1.2);
        else if (setup == 2)
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        else if (setup == 3)
            body.size.setHeight(0.1);
        else
            body.size.setHeight(5000);
        QVERIFY(!LayerTiles::paint(painter, body));
        painter.end();
        QCOMPARE(image, before);
        QCOMPARE(LayerTiles::bytesKept(), qsizetype(0)); // none made
    }

    // A kept picture is drawn with paths (it is kept already), and so is a
    // body whose opacity or looks animate: each frame would make new tiles.
    void picturesAndAnimationsMakeNoTiles()
    {
        FrameClock::shared().setManual(true);
        auto root = Layer::make();
        root->setFrame(QRectF(0, 0, 200, 100));
        root->setFillColor(Qt::white);
        auto body = Layer::make();
        root->addSublayer(body);
        body->setFrame(QRectF(10.3, 10.6, 80, 40));
        body->setCornerRadius(6);
        body->setFillColor(QColor(205, 225, 250));
        body->setBorderWidth(1);
        body->setBorderColor(QColor(60, 90, 160));
        QImage image = canvas(QSize(200, 100), 1);

        // What the tiles keep tells whether any were made.
        LayerRenderer::render(*root, image);
        QVERIFY(!body->subtreePicture().image.isNull());
        QCOMPARE(LayerTiles::bytesKept(), qsizetype(0));

        LayerRenderer::setKeepsPictures(false);
        // The superlayer fading.
        root->addAnimation(LayerKey::Opacity, LayerAnimation { 0.2, 1.0, Animation::linear(1) });
        LayerRenderer::render(*root, image);
        QCOMPARE(LayerTiles::bytesKept(), qsizetype(0));
        root->removeAllAnimations();
        // The body changing colour.
        body->addAnimation(LayerKey::FillColor, LayerAnimation { QColor(Qt::red), std::nullopt, Animation::linear(1) });
        LayerRenderer::render(*root, image);
        QCOMPARE(LayerTiles::bytesKept(), qsizetype(0));
        body->removeAllAnimations();
        // At rest, painted directly: tiles.
        LayerRenderer::render(*root, image);
        LayerRenderer::setKeepsPictures(true);
        QVERIFY(LayerTiles::bytesKept() > 0);
    }

    // A week of boxes painted by the renderer looks the same with tiles as
    // without: fill, bar, border and texts in their order.
    void boxesLookTheSame_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void boxesLookTheSame()
    {
        QFETCH(double, ratio);
        auto root = Layer::make();
        root->setFrame(QRectF(0, 0, 360, 200));
        root->setFillColor(Qt::white);
        for (int i = 0; i < 6; ++i) {
            GridItem item = canvastest::eventItem(u"Review %1"_s.arg(i));
            item.key = u"e%1"_s.arg(i);
            item.border = RGB { 0.3, 0.5, 0.8 };
            auto box = BoxLayer::make();
            root->addSublayer(box);
            const double width = i < 3 ? 4.6 + i * 0.7 : 70.3 + i * 9.1;
            box->configure(item, QRectF(8.3 + i * 58.7, 10.6 + i * 7.2, width, 44.5 + i * 13), {});
        }
        LayerRenderer::setKeepsPictures(false);
        LayerTiles::setEnabled(false);
        QImage direct = canvas(QSize(360, 200), ratio);
        LayerRenderer::render(*root, direct);
        LayerTiles::setEnabled(true);
        QImage tiles = canvas(QSize(360, 200), ratio);
        LayerRenderer::render(*root, tiles);
        LayerRenderer::setKeepsPictures(true);
        QVERIFY(LayerTiles::bytesKept() > 0);
        Artefacts::keep(tiles, u"layertiles-boxes-%1.png"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
        QVERIFY2(imagetest::largestDifference(direct, tiles) <= placementTolerance,
            qPrintable(QString::number(imagetest::largestDifference(direct, tiles))));
    }
};

TOLVA_TEST_MAIN(TestLayerTiles)
#include "tst_LayerTiles.moc"
