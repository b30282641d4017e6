#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/BoxLayer.h"
#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/LayerTiles.h"
#include "canvas/OutlineLayer.h"
#include "canvas/StaggerLayer.h"
#include "canvas/Transaction.h"
#include "grid/GridItem.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include "CanvasTestItems.h"
#include "ImageDifference.h"
#include "TestArtefacts.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

GridItem eventItem(const QString& title = u"Design review"_s)
{
    return canvastest::eventItem(title);
}

// A small canvas: an event box, a rounded stripe with a border and a rounded
// group with a sublayer reaching past its corner, at a fraction of a point.
struct Scene {
    std::shared_ptr<Layer> root = Layer::make();
    std::shared_ptr<BoxLayer> box = BoxLayer::make();
    std::shared_ptr<StaggerLayer> stripe = StaggerLayer::make();
    std::shared_ptr<Layer> group = Layer::make();
    std::shared_ptr<Layer> inner = Layer::make();

    explicit Scene(QPointF offset)
    {
        root->setFrame(QRectF(0, 0, 200, 120));
        root->setFillColor(Qt::white);
        root->addSublayer(box);
        box->configure(eventItem(), QRectF(QPointF(10, 10) + offset, QSizeF(96, 44)), {});
        root->addSublayer(stripe);
        stripe->setFrame(QRectF(QPointF(120, 8) + offset, QSizeF(7, 90)));
        stripe->setCornerRadius(3);
        stripe->setFillColor(QColor(40, 160, 120));
        stripe->setBorderWidth(1);
        stripe->setBorderColor(QColor(10, 60, 40));
        root->addSublayer(group);
        group->setFrame(QRectF(QPointF(140, 60) + offset, QSizeF(50, 50)));
        group->setCornerRadius(10);
        group->setMasksToBounds(true);
        group->setFillColor(QColor(230, 120, 40, 200));
        group->addSublayer(inner);
        inner->setFrame(QRectF(-5, 20, 30, 40));
        inner->setCornerRadius(4);
        inner->setFillColor(QColor(20, 40, 200, 160));
    }
};

QImage render(const Layer& root, double ratio = 1)
{
    const QSizeF size = root.frame().size();
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    LayerRenderer::render(root, image);
    return image;
}

// Every layer painted directly, with paths as a picture is (tiles place
// edges to an eighth of a pixel).
QImage renderDirectly(const Layer& root, double ratio = 1)
{
    LayerRenderer::setKeepsPictures(false);
    LayerTiles::setEnabled(false);
    QImage image = render(root, ratio);
    LayerTiles::setEnabled(true);
    LayerRenderer::setKeepsPictures(true);
    return image;
}

bool kept(const Layer& layer)
{
    return !layer.subtreePicture().image.isNull();
}

// A layer class the renderer does not know: it may draw anything at any time.
class LayerRendererCountingLayer : public Layer {
public:
    static std::shared_ptr<LayerRendererCountingLayer> make()
    {
        return std::shared_ptr<LayerRendererCountingLayer>(new LayerRendererCountingLayer);
    }
    void draw(QPainter& painter) const override
    {
        if (!PaintCheck::fresh()) // not the paint check's paint from nothing
            ++draws;
        painter.fillRect(QRectF(2, 2, 6, 6), colour);
    }
    mutable int draws = 0;
    QColor colour = Qt::red;
};

// Hour and day lines kept as one mostly clear picture of the layer's contents.
class LayerRendererGridLayer : public Layer {
public:
    static std::shared_ptr<LayerRendererGridLayer> make()
    {
        return std::shared_ptr<LayerRendererGridLayer>(new LayerRendererGridLayer);
    }
    void draw(QPainter& painter) const override
    {
        painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
        for (double y = 0; y < frame().height(); y += 24)
            painter.drawLine(QPointF(10, y), QPointF(frame().width(), y));
        for (double x = 10; x < frame().width(); x += 33.3)
            painter.drawLine(QPointF(x, 0), QPointF(x, frame().height()));
        painter.fillRect(QRectF(40.5, 30.25, 50, 20), QColor(200, 60, 20));
    }
};

// Renders `root` with the painter clipped to `clip` first (as a view paints a changed area).
QImage renderClipped(const Layer& root, double ratio, const QRect& clip)
{
    const QSizeF size = root.frame().size();
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(clip);
    LayerRenderer::render(root, painter, QRectF(clip));
    return image;
}

// A busy week-like area, large enough to be painted in bands: a ground, a
// scrolled and clipped body holding kept grid lines, boxes with titles all
// over it (many across the rows where bands meet, at fractions of a point),
// bordered stripes and a rounded group with a sublayer past its corner.
struct BandedWeek {
    std::shared_ptr<Layer> root = Layer::make();
    std::vector<std::shared_ptr<BoxLayer>> boxes;

    explicit BandedWeek(bool foreign = false)
    {
        root->setFrame(QRectF(0, 0, 720, 540));
        root->setFillColor(QColor(250, 250, 246));
        auto body = Layer::make();
        body->setFrame(QRectF(0, 30, 720, 510));
        body->setMasksToBounds(true);
        root->addSublayer(body);
        auto content = Layer::make();
        content->setFrame(QRectF(0, -37, 720, 700));
        body->addSublayer(content);
        auto grid = LayerRendererGridLayer::make();
        grid->setFrame(QRectF(0, 0, 720, 700));
        grid->setCachesContents(true);
        content->addSublayer(grid);
        for (int i = 0; i < 60; ++i) {
            auto box = BoxLayer::make();
            content->addSublayer(box);
            const QRectF frame(8 + (i % 7) * 101.3, 20 + (i * 37) % 640 + (i % 3) * 0.35, 88, 26 + (i % 4) * 9);
            box->configure(eventItem(u"Review %1 of the quarter"_s.arg(i)), frame, {});
            boxes.push_back(box);
        }
        for (int s = 0; s < 6; ++s) {
            auto stripe = StaggerLayer::make();
            stripe->setFrame(QRectF(60 + s * 111.5, 90 + s * 40.2, 7, 150));
            stripe->setCornerRadius(3);
            stripe->setFillColor(QColor(40, 160, 120));
            stripe->setBorderWidth(1);
            stripe->setBorderColor(QColor(10, 60, 40));
            content->addSublayer(stripe);
        }
        auto group = Layer::make();
        group->setFrame(QRectF(600.5, 150, 80, 90));
        group->setCornerRadius(10);
        group->setMasksToBounds(true);
        group->setFillColor(QColor(230, 120, 40, 200));
        root->addSublayer(group);
        auto inner = Layer::make();
        inner->setFrame(QRectF(-5, 30, 40, 50));
        inner->setCornerRadius(4);
        inner->setFillColor(QColor(20, 40, 200, 160));
        group->addSublayer(inner);
        if (foreign) {
            auto unknown = LayerRendererCountingLayer::make();
            unknown->setFrame(QRectF(300, 260, 10, 10));
            root->addSublayer(unknown);
        }
    }
};

// Frames the renderer answered as painted in bands, over bandedPaint's calls.
int framesInBands = 0;

// `root` painted whole, or within `clip`, in up to `bands` bands (1: on one thread).
QImage bandedPaint(const Layer& root, double ratio, int bands, const QRect& clip = {})
{
    LayerRenderer::setBands(bands, 0);
    const QSizeF size = root.frame().size();
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    bool banded = false;
    if (clip.isNull()) {
        banded = LayerRenderer::render(root, image);
    } else {
        QPainter painter(&image);
        painter.setClipRect(clip);
        banded = LayerRenderer::render(root, painter, QRectF(clip));
    }
    framesInBands += banded ? 1 : 0;
    LayerRenderer::setBands(0, 250'000);
    return image;
}
} // namespace

class TestLayerRenderer : public QObject {
    Q_OBJECT

    FrameClock& clock() { return FrameClock::shared(); }

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        clock().setManual(true);
        clock().reset();
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
        LayerRenderer::setKeepsPictures(true);
    }

    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // Painted from kept pictures, at any position within a device pixel and at
    // any density, the canvas looks as when every layer is painted directly.
    void picturesMatchDirectPainting_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("ratio");
        QTest::newRow("whole points") << QPointF(0, 0) << 1.0;
        QTest::newRow("fractions") << QPointF(0.25, 0.6) << 1.0;
        QTest::newRow("twice as dense") << QPointF(0.3, 0.45) << 2.0;
        QTest::newRow("a fractional density") << QPointF(0.7, 0.1) << 1.5;
    }
    void picturesMatchDirectPainting()
    {
        QFETCH(QPointF, offset);
        QFETCH(double, ratio);
        const Scene scene(offset);
        const QImage direct = renderDirectly(*scene.root, ratio);
        const QImage first = render(*scene.root, ratio);
        QVERIFY(kept(*scene.box));
        QVERIFY(kept(*scene.stripe));
        QVERIFY(kept(*scene.group));
        QVERIFY(!kept(*scene.root)); // the root is too large to keep
        const QImage again = render(*scene.root, ratio);
        Artefacts::keep(
            again, u"layerrenderer-kept-%1.png"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'-'));
        QVERIFY2(imagetest::largestDifference(direct, first) <= 2,
            qPrintable(QString::number(imagetest::largestDifference(direct, first))));
        QCOMPARE(again, first);
    }

    // A kept contents picture drawn straight into the image (only where it is
    // not clear) looks as the painter draws it, within every kind of clip;
    // under a curved clip or a translucent superlayer the painter draws it.
    void contentsDrawnStraightMatchThePainter_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<QRectF>("holder");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("opacity");
        // Too large to be kept as a subtree picture, as a week's body is.
        const QRect all(0, 0, 600, 400);
        const QRectF holder(12, 15, 560, 330);
        QTest::newRow("plain") << 1.0 << all << holder << 0.0 << 1.0;
        QTest::newRow("twice as dense") << 2.0 << all << holder << 0.0 << 1.0;
        QTest::newRow("a fractional density") << 1.5 << all << holder << 0.0 << 1.0;
        QTest::newRow("a changed area") << 1.0 << QRect(30, 20, 61, 47) << holder << 0.0 << 1.0;
        QTest::newRow("a changed area, twice as dense") << 2.0 << QRect(30, 20, 61, 47) << holder << 0.0 << 1.0;
        QTest::newRow("a holder at a fraction") << 1.0 << all << QRectF(12.5, 15.25, 560, 330) << 0.0 << 1.0;
        QTest::newRow("a rounded holder") << 1.0 << all << holder << 12.0 << 1.0;
        QTest::newRow("a translucent holder") << 1.0 << all << holder << 0.0 << 0.5;
    }
    void contentsDrawnStraightMatchThePainter()
    {
        QFETCH(double, ratio);
        QFETCH(QRect, clip);
        QFETCH(QRectF, holder);
        QFETCH(double, radius);
        QFETCH(double, opacity);
        auto root = Layer::make();
        root->setFrame(QRectF(0, 0, 600, 400));
        root->setFillColor(QColor(250, 250, 245));
        auto clipping = Layer::make();
        clipping->setFrame(holder);
        clipping->setMasksToBounds(true);
        clipping->setCornerRadius(radius);
        clipping->setOpacity(opacity);
        root->addSublayer(clipping);
        auto content = Layer::make();
        content->setFrame(QRectF(-3, -40, 600, 480)); // scrolled
        clipping->addSublayer(content);
        auto grid = LayerRendererGridLayer::make();
        grid->setFrame(QRectF(0, 0, 600, 480));
        grid->setCachesContents(true);
        content->addSublayer(grid);

        const QImage straight = renderClipped(*root, ratio, clip);
        LayerRenderer::setKeepsPictures(false);
        const QImage painted = renderClipped(*root, ratio, clip);
        LayerRenderer::setKeepsPictures(true);
        QCOMPARE(straight, painted);
        QCOMPARE(renderClipped(*root, ratio, clip), straight);
    }

    // Painted in bands on more than one thread, a busy area comes out as on
    // one, pixel for pixel: its first paint (every picture made by the pass
    // before the bands), a paint of it unchanged and one after a change,
    // whole or within a changed area, at any density. While its boxes are resized frame after
    // frame they are drawn directly (tiles, text pictures): such frames are
    // painted on one thread, and still as before.
    void bandsPaintAsOneThread_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QRect>("clip");
        QTest::newRow("two bands") << 1.0 << 2 << QRect();
        QTest::newRow("four bands") << 1.0 << 4 << QRect();
        QTest::newRow("twice as dense") << 2.0 << 3 << QRect();
        QTest::newRow("a changed area") << 1.0 << 3 << QRect(40, 70, 500, 400);
        QTest::newRow("a changed area, twice as dense") << 2.0 << 2 << QRect(41, 70, 500, 400);
    }
    void bandsPaintAsOneThread()
    {
        QFETCH(double, ratio);
        QFETCH(int, bands);
        QFETCH(QRect, clip);
        BandedWeek one;
        BandedWeek banded;
        const int before = framesInBands;
        QCOMPARE(bandedPaint(*banded.root, ratio, bands, clip), bandedPaint(*one.root, ratio, 1, clip));
        QVERIFY(kept(*banded.boxes[10]));
        const QImage unchanged = bandedPaint(*one.root, ratio, 1, clip);
        QCOMPARE(bandedPaint(*banded.root, ratio, bands, clip), unchanged);
        // A change anywhere in the tree is drawn (what the bands drew from is noted again).
        for (BandedWeek* week : { &one, &banded })
            week->boxes[7]->setHidden(true);
        const QImage hidden = bandedPaint(*one.root, ratio, 1, clip);
        QVERIFY(hidden != unchanged);
        QCOMPARE(bandedPaint(*banded.root, ratio, bands, clip), hidden);
        for (int frame = 1; frame <= 4; ++frame) {
            clock().advance(1.0 / 60);
            for (BandedWeek* week : { &one, &banded }) {
                for (std::size_t i = 0; i < week->boxes.size(); ++i) {
                    const QRectF was = week->boxes[i]->frame();
                    week->boxes[i]->follow(QRectF(was.topLeft(), was.size() + QSizeF(2.5 * frame, i % 2)));
                }
            }
            const QImage bandedFrame = bandedPaint(*banded.root, ratio, bands, clip);
            QCOMPARE(bandedFrame, bandedPaint(*one.root, ratio, 1, clip));
        }
        QVERIFY(!kept(*banded.boxes[10])); // drawn directly while it changes
        QCOMPARE(framesInBands - before, 3);
    }

    // The bands draw the notes as the preparing pass writes them, each only
    // what is written whole, in order: frame after frame of a busy area comes
    // out as on one thread, pixel for pixel, with pictures made again in the
    // pass, frames given up at their last layer after the bands have drawn
    // into them (painted again on one thread), and a ground that is not opaque
    // (the bands then wait for the whole pass).
    void bandsDrawNotesAsTheyCome_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("two bands") << 2 << 1.0 << QColor(250, 250, 246);
        QTest::newRow("four bands, twice as dense") << 4 << 2.0 << QColor(250, 250, 246);
        QTest::newRow("a translucent ground") << 3 << 1.0 << QColor(250, 250, 246, 120);
    }
    void bandsDrawNotesAsTheyCome()
    {
        QFETCH(int, bands);
        QFETCH(double, ratio);
        QFETCH(QColor, ground);
        BandedWeek one(true);
        BandedWeek banded(true);
        for (BandedWeek* week : { &one, &banded })
            week->root->setFillColor(ground);
        const int before = framesInBands;
        constexpr int frames = 30;
        int givenUp = 0;
        for (int frame = 0; frame < frames; ++frame) {
            clock().advance(1);
            // The layer the bands cannot draw comes last, every third frame.
            const bool giveUp = frame % 3 == 1;
            givenUp += giveUp ? 1 : 0;
            for (BandedWeek* week : { &one, &banded }) {
                week->root->sublayers().back()->setHidden(!giveUp);
                for (std::size_t i = std::size_t(frame % 5); i < week->boxes.size(); i += 5)
                    week->boxes[i]->setFillColor(QColor::fromHsv(int(frame * 37 + i * 11) % 360, 90, 240));
            }
            const QImage expected = bandedPaint(*one.root, ratio, 1);
            QCOMPARE(bandedPaint(*banded.root, ratio, bands), expected);
        }
        QCOMPARE(framesInBands - before, frames - givenUp);
    }

    // A tree holding a layer class the renderer does not know (it may keep
    // anything as it draws) is painted on one thread, and as before.
    void foreignLayersPaintOnOneThread()
    {
        BandedWeek one(true);
        BandedWeek banded(true);
        const int before = framesInBands;
        QCOMPARE(bandedPaint(*banded.root, 1, 3), bandedPaint(*one.root, 1, 1));
        QCOMPARE(bandedPaint(*banded.root, 1, 3), bandedPaint(*one.root, 1, 1));
        QCOMPARE(framesInBands, before);
    }

    // A picture covers what its subtree draws, not the bare frames holding it:
    // an outline's column is as tall as the day, its outline two hours.
    void pictureCoversWhatIsDrawn_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::newRow("dashed") << false;
        QTest::newRow("filled") << true;
    }
    void pictureCoversWhatIsDrawn()
    {
        QFETCH(bool, filled);
        auto root = Layer::make();
        root->setFrame(QRectF(0, 0, 120, 600));
        root->setFillColor(Qt::white);
        auto column = Layer::make();
        column->setFrame(QRectF(20.4, 0, 60, 576));
        root->addSublayer(column);
        auto outline = OutlineLayer::make();
        column->addSublayer(outline);
        outline->configure(QRectF(0, 240.5, 60, 96), 576, RGB { 0.5, 0.3, 0.8 }, 1, std::nullopt, std::nullopt, filled);
        const QImage direct = renderDirectly(*root);
        const QImage image = render(*root);
        QVERIFY(kept(*column));
        QVERIFY2(column->subtreePicture().image.height() < 110,
            qPrintable(QString::number(column->subtreePicture().image.height())));
        QVERIFY2(imagetest::largestDifference(image, direct) <= 2,
            qPrintable(QString::number(imagetest::largestDifference(image, direct))));
        QCOMPARE(render(*root), image);
    }

    // Whatever changes deep in a kept subtree, or the way it lies on the
    // device, the next paint shows it.
    void changesRedrawThePicture_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("fill colour") << 0;
        QTest::newRow("text of a part") << 1;
        QTest::newRow("colour of a sublayer") << 2;
        QTest::newRow("hidden part") << 3;
        QTest::newRow("opacity") << 4;
        QTest::newRow("scrolled by a fraction") << 5;
        QTest::newRow("resized") << 6;
        QTest::newRow("added sublayer") << 7;
    }
    void changesRedrawThePicture()
    {
        QFETCH(int, change);
        Scene scene(QPointF(0.5, 0));
        const QImage before = render(*scene.root);
        render(*scene.root);
        QVERIFY(kept(*scene.box));
        switch (change) {
        case 0:
            scene.box->setFillColor(QColor(250, 200, 0));
            break;
        case 1:
            scene.box->configure(eventItem(u"Budget"_s), scene.box->frame(), {});
            break;
        case 2:
            scene.box->bar().setFillColor(QColor(0, 200, 0));
            break;
        case 3:
            scene.box->title().setHidden(true);
            break;
        case 4:
            scene.box->setOpacity(0.4);
            break;
        case 5:
            scene.root->setFrame(scene.root->frame().translated(0.25, 0.5)); // everything scrolls
            break;
        case 6:
            scene.box->follow(scene.box->frame().adjusted(0, 0, 10, 12));
            break;
        case 7: {
            auto mark = Layer::make();
            mark->setFrame(QRectF(60, 20, 10, 10));
            mark->setFillColor(QColor(200, 0, 0));
            scene.box->addSublayer(mark);
            break;
        }
        default:
            QFAIL("no such change");
        }
        clock().advance(1);
        const QImage after = render(*scene.root);
        // A change after a rest is kept at once; a move by a fraction of a pixel
        // (as in a scroll) is drawn directly until the box rests.
        QCOMPARE(kept(*scene.box), change != 5);
        const QImage direct = renderDirectly(*scene.root);
        QVERIFY(imagetest::largestDifference(after, before) > 20);
        QVERIFY2(imagetest::largestDifference(after, direct) <= 2,
            qPrintable(QString::number(imagetest::largestDifference(after, direct))));
        clock().advance(1);
        const QImage rested = render(*scene.root);
        QVERIFY(kept(*scene.box));
        QVERIFY2(imagetest::largestDifference(rested, direct) <= 2,
            qPrintable(QString::number(imagetest::largestDifference(rested, direct))));
    }

    // A stripe whose size animates is drawn directly while it changes, keeping
    // no picture per frame, and is kept again once it rests.
    void animatingLayerDrawsDirectly()
    {
        Scene scene(QPointF(0, 0));
        render(*scene.root);
        render(*scene.root);
        QVERIFY(kept(*scene.box));
        {
            Transaction transaction;
            transaction.setAnimation(Animation::linear(1));
            scene.stripe->setFrame(QRectF(120, 8, 30, 100));
        }
        for (int frame = 0; frame < 5; ++frame) {
            clock().advance(0.1);
            const QImage image = render(*scene.root);
            if (frame > 0)
                QVERIFY(!kept(*scene.stripe));
            QVERIFY(kept(*scene.box)); // what does not change stays kept
            QVERIFY(imagetest::largestDifference(image, renderDirectly(*scene.root)) <= 2);
        }
        clock().advance(1);
        QVERIFY(!scene.stripe->hasAnimation(LayerKey::Frame));
        render(*scene.root);
        QVERIFY(kept(*scene.stripe));
        QVERIFY(imagetest::largestDifference(render(*scene.root), renderDirectly(*scene.root)) <= 2);
    }

    // A box resized frame after frame (a live resize), each frame painted
    // twice, makes no picture per frame; once it rests it is kept again.
    void liveResizeDrawsDirectly()
    {
        Scene scene(QPointF(0, 0));
        render(*scene.root);
        QVERIFY(kept(*scene.box));
        for (int frame = 1; frame <= 8; ++frame) {
            clock().advance(1.0 / 60);
            scene.box->follow(QRectF(10, 10, 96 + 3 * frame, 44));
            render(*scene.root);
            const QImage second = render(*scene.root);
            if (frame > 1)
                QVERIFY(!kept(*scene.box));
            QVERIFY(imagetest::largestDifference(second, renderDirectly(*scene.root)) <= 2);
        }
        clock().advance(0.5);
        render(*scene.root);
        QVERIFY(kept(*scene.box));
    }

    // A superlayer's opacity applies to each drawing, not to the subtree as one
    // picture: a half transparent group keeps none and looks as painted directly.
    void translucentSuperlayerKeepsNoPicture()
    {
        Scene scene(QPointF(0, 0));
        auto fade = Layer::make();
        fade->setFrame(scene.root->frame());
        fade->setOpacity(0.5);
        scene.root->addSublayer(fade);
        scene.box->removeFromSuperlayer();
        fade->addSublayer(scene.box);
        const QImage image = render(*scene.root);
        render(*scene.root);
        QVERIFY(!kept(*scene.box));
        QVERIFY(imagetest::largestDifference(render(*scene.root), renderDirectly(*scene.root)) <= 2);
    }

    void picturesAreLetGoOf()
    {
        Scene scene(QPointF(0, 0));
        render(*scene.root);
        QVERIFY(kept(*scene.box));
        QVERIFY(kept(*scene.stripe));
        scene.box->removeFromSuperlayer();
        QVERIFY(!kept(*scene.box));
        scene.stripe->setHidden(true);
        QVERIFY(!kept(*scene.stripe));

        // Pictures kept deeper down go with their container, also when
        // the container kept them before it joined this tree.
        Scene other(QPointF(0, 0));
        render(*other.root);
        QVERIFY(kept(*other.group));
        auto holder = Layer::make();
        holder->setFrame(QRectF(0, 0, 200, 120));
        scene.root->addSublayer(holder);
        holder->addSublayer(other.root);
        QVERIFY(kept(*other.group));
        holder->removeFromSuperlayer();
        QVERIFY(!kept(*other.group));
        QVERIFY(!kept(*other.box));

        // Large layers are painted part by part, never kept whole.
        auto large = Layer::make();
        large->setFrame(QRectF(0, 0, 1000, 800));
        large->setCornerRadius(8);
        large->setFillColor(Qt::gray);
        render(*large);
        QVERIFY(!kept(*large));
    }

    // Pictures together stay within a budget: the oldest are let go of first.
    void picturesStayWithinABudget()
    {
        std::vector<std::shared_ptr<Layer>> roots;
        std::vector<std::shared_ptr<Layer>> cards;
        for (int i = 0; i < 120; ++i) {
            auto root = Layer::make();
            root->setFrame(QRectF(0, 0, 400, 400));
            auto card = Layer::make();
            card->setFrame(QRectF(0, 0, 400, 400));
            card->setCornerRadius(12);
            card->setFillColor(QColor(20, 2 * i, 100));
            root->addSublayer(card);
            render(*root);
            QVERIFY(kept(*card));
            roots.push_back(root);
            cards.push_back(card);
        }
        qsizetype bytes = 0;
        for (const auto& card : cards)
            bytes += card->subtreePicture().image.sizeInBytes();
        QVERIFY2(bytes <= qsizetype(48) << 20, qPrintable(QString::number(bytes)));
        QVERIFY(bytes >= qsizetype(40) << 20);
        QVERIFY(!kept(*cards.front()));
        QVERIFY(kept(*cards.back()));
        // One let go of is made again when painted, and looks the same.
        clock().advance(1);
        const QImage again = render(*roots.front());
        QVERIFY(kept(*cards.front()));
        QCOMPARE(again.pixel(200, 200), QColor(20, 0, 100).rgba());
    }

    // A layer of a class the renderer does not know may draw something new at
    // any time: it and the subtrees holding it are drawn every time.
    void unknownLayersAreDrawnEachTime()
    {
        Scene scene(QPointF(0, 0));
        auto counting = LayerRendererCountingLayer::make();
        counting->setFrame(QRectF(4, 4, 10, 10));
        scene.group->addSublayer(counting);
        render(*scene.root);
        render(*scene.root);
        QCOMPARE(counting->draws, 2);
        QVERIFY(!kept(*scene.group));
        counting->colour = Qt::green;
        const QImage image = render(*scene.root);
        QCOMPARE(image.pixel(140 + 4 + 5, 60 + 4 + 5), QColor(Qt::green).rgba());
    }
};

TOLVA_TEST_MAIN(TestLayerRenderer)
#include "tst_LayerRenderer.moc"
