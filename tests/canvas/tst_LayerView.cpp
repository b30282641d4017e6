#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/LayerView.h"
#include "canvas/ShapeLayer.h"
#include "canvas/Transaction.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<Layer> box(const QRectF& frame, const QColor& fill)
{
    auto layer = Layer::make();
    layer->setFrame(frame);
    layer->setFillColor(fill);
    return layer;
}

bool near(QRgb pixel, const QColor& expected, int tolerance = 4)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return u"(%1, %2, %3)"_s.arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// Counts how often its contents are drawn.
class CountingLayer : public Layer {
public:
    static std::shared_ptr<CountingLayer> make() { return std::shared_ptr<CountingLayer>(new CountingLayer); }
    void draw(QPainter& painter) const override
    {
        if (!PaintCheck::fresh()) // not the paint check's paint from nothing
            ++draws;
        painter.fillRect(QRectF(2, 2, 6, 6), Qt::magenta);
    }
    mutable int draws = 0;
};

// Watches the paint events a widget takes, leaving out the paint check's
// paints from nothing: how many, and the region of the last one.
class LayerViewPaints : public QObject {
public:
    explicit LayerViewPaints(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !PaintCheck::fresh()) {
            ++count;
            last = static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
    QRegion last;
};

#define CHECK_PIXEL(image, x, y, colour)                                                                               \
    QVERIFY2(near((image).pixel(x, y), colour), qPrintable(describe((image).pixel(x, y))))

} // namespace

class TestLayerView : public QObject {
    Q_OBJECT

    // A shown view with one red box at (10, 10, 20, 20), painted once.
    struct Fixture {
        LayerView view;
        LayerViewPaints paints { view };
        std::shared_ptr<Layer> red = box(QRectF(10, 10, 20, 20), Qt::red);

        Fixture()
        {
            view.resize(200, 200);
            view.rootLayer()->addSublayer(red);
            view.show();
            QCoreApplication::processEvents();
        }
        void paint() { QCoreApplication::processEvents(); }
    };

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
    }

    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // Moving a box repaints its old and its new place, nothing else.
    void moveRepaintsOldAndNewBounds()
    {
        Fixture f;
        QVERIFY(f.paints.count > 0);
        const int painted = f.paints.count;
        f.red->setFrame(QRectF(100, 120, 20, 20));
        QCOMPARE(f.view.pendingRegion(), QRegion(10, 10, 20, 20) + QRegion(100, 120, 20, 20));
        f.paint();
        QCOMPARE(f.paints.count, painted + 1);
        const QRegion region = f.paints.last;
        QVERIFY(region.contains(QRect(10, 10, 20, 20)));
        QVERIFY(region.contains(QRect(100, 120, 20, 20)));
        QVERIFY(!region.contains(QPoint(60, 60)));
        QVERIFY(!region.contains(QPoint(150, 20)));
    }

    // A repaint draws only the layers that meet the marked area.
    void repaintSkipsUntouchedLayers()
    {
        Fixture f;
        auto far = CountingLayer::make();
        far->setFrame(QRectF(150, 150, 20, 20));
        f.view.rootLayer()->addSublayer(far);
        f.paint();
        const int drawn = far->draws;
        QVERIFY(drawn > 0);
        const int painted = f.paints.count;
        f.red->setFillColor(Qt::blue);
        f.paint();
        QCOMPARE(f.paints.count, painted + 1);
        QCOMPARE(far->draws, drawn);
        far->setNeedsDisplay();
        f.paint();
        QCOMPARE(far->draws, drawn + 1);
    }

    // A paint of the whole view that no change asked for (a dim or a
    // window picture drawn over it) copies the last picture; changed areas
    // are drawn again, each separately, and the picture is whole.
    void unchangedAreasAreCopied()
    {
        Fixture f;
        auto counted = CountingLayer::make();
        counted->setFrame(QRectF(150, 150, 20, 20));
        f.view.rootLayer()->addSublayer(counted);
        f.paint();
        const int drawn = counted->draws;
        QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        f.view.render(&picture);
        QCOMPARE(counted->draws, drawn);
        CHECK_PIXEL(picture, 20, 20, QColor(Qt::red));
        CHECK_PIXEL(picture, 155, 155, QColor(Qt::magenta));

        // Two changes far apart: the red box moves, the counted layer redraws.
        f.red->setFrame(QRectF(40, 100, 20, 20));
        counted->setNeedsDisplay();
        picture.fill(Qt::white);
        f.view.render(&picture);
        QCOMPARE(counted->draws, drawn + 1);
        QCOMPARE(picture.pixel(20, 20), picture.pixel(100, 20)); // the view's own background
        CHECK_PIXEL(picture, 50, 110, QColor(Qt::red));
        CHECK_PIXEL(picture, 155, 155, QColor(Qt::magenta));
        picture.fill(Qt::white);
        f.view.render(&picture);
        QCOMPARE(counted->draws, drawn + 1);
        CHECK_PIXEL(picture, 50, 110, QColor(Qt::red));
    }

    // Setting a shape's path or dashes to what they are marks nothing.
    void sameShapeMarksNothing()
    {
        Fixture f;
        auto lines = ShapeLayer::make();
        lines->setFrame(QRectF(0, 0, 200, 200));
        QPainterPath path;
        path.moveTo(0, 50.5);
        path.lineTo(200, 50.5);
        lines->setPath(path);
        lines->setStrokeColor(Qt::black);
        lines->setLineDashPattern({ 2, 2 }, 0);
        f.view.rootLayer()->addSublayer(lines);
        f.paint();
        QVERIFY(f.view.pendingRegion().isEmpty());
        QPainterPath same;
        same.moveTo(0, 50.5);
        same.lineTo(200, 50.5);
        lines->setPath(same);
        lines->setLineDashPattern({ 2, 2 }, 0);
        QVERIFY(f.view.pendingRegion().isEmpty());
        lines->setLineDashPattern({ 2, 2 }, 1);
        QVERIFY(!f.view.pendingRegion().isEmpty());
    }

    // Cached contents are drawn once and again only when asked or resized.
    void cachedContents()
    {
        auto root = box(QRectF(0, 0, 40, 40), Qt::white);
        auto counted = CountingLayer::make();
        counted->setFrame(QRectF(10, 10, 10, 10));
        counted->setCachesContents(true);
        root->addSublayer(counted);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        LayerRenderer::render(*root, image);
        LayerRenderer::render(*root, image);
        QCOMPARE(counted->draws, 1);
        CHECK_PIXEL(image, 15, 15, QColor(Qt::magenta));
        CHECK_PIXEL(image, 19, 19, QColor(Qt::white));
        counted->setNeedsDisplay();
        LayerRenderer::render(*root, image);
        QCOMPARE(counted->draws, 2);
        counted->setFrame(QRectF(20, 20, 12, 12));
        LayerRenderer::render(*root, image);
        QCOMPARE(counted->draws, 3);
        CHECK_PIXEL(image, 25, 25, QColor(Qt::magenta));
    }

    // A change deep in the tree marks root coordinates; a shadow widens what is marked.
    void nestedAndShadowBounds()
    {
        Fixture f;
        auto child = box(QRectF(5, 5, 4, 4), Qt::blue);
        f.red->addSublayer(child);
        f.paint();
        child->setFillColor(Qt::green);
        QCOMPARE(f.view.pendingRegion(), QRegion(15, 15, 4, 4));
        f.paint();

        f.red->setShadowRadius(2);
        f.red->setShadowOffset(QPointF(0, 3));
        f.red->setShadowOpacity(1);
        const QRect marked = f.view.pendingRegion().boundingRect();
        QVERIFY(marked.contains(QRect(10, 10, 20, 20)));
        QVERIFY(marked.bottom() >= 10 + 20 + 3 + 4);
        QVERIFY(marked.width() < 40);
        f.paint();

        f.red->setHidden(true);
        QCOMPARE(f.view.pendingRegion().boundingRect(), marked);
    }

    // While a box slides, each frame marks only where it was and where it is.
    void animationFramesMarkTheirSteps()
    {
        Fixture f;
        {
            Transaction transaction;
            transaction.setAnimation(Animation::linear(1));
            f.red->setFrame(QRectF(150, 10, 20, 20));
        }
        f.paint();
        FrameClock::shared().advance(0.5);
        f.paint();
        FrameClock::shared().advance(FrameClock::frameInterval);
        const QRect marked = f.view.pendingRegion().boundingRect();
        QVERIFY(!marked.isEmpty());
        QVERIFY2(marked.left() > 60 && marked.right() < 110 && marked.width() < 30,
            qPrintable(u"%1..%2"_s.arg(marked.left()).arg(marked.right())));
        f.paint();
        FrameClock::shared().advance(1);
        f.paint();
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        LayerRenderer::render(*f.view.rootLayer(), image);
        CHECK_PIXEL(image, 160, 20, QColor(Qt::red));
        CHECK_PIXEL(image, 80, 20, QColor(Qt::white));
    }

    // Many changes at once (a new week's boxes) mark exactly the union of
    // their areas, and the paint after them draws each box where it now is.
    void manyChangesMarkTheirUnion()
    {
        Fixture f;
        std::vector<std::shared_ptr<Layer>> boxes;
        for (int i = 0; i < 40; ++i) {
            boxes.push_back(box(QRectF(5 * (i % 8), 40 + 4 * (i / 8), 3, 3), Qt::blue));
            f.view.rootLayer()->addSublayer(boxes.back());
        }
        f.paint();
        QRegion expected;
        for (int i = 0; i < 40; ++i) {
            const QRectF to(100 + 7 * (i % 5), 100 + 9 * (i / 5), 5, 5);
            expected += boxes[i]->frame().toAlignedRect();
            expected += to.toAlignedRect();
            boxes[i]->setFrame(to);
            boxes[i]->setFillColor(Qt::green);
        }
        QCOMPARE(f.view.pendingRegion(), expected);
        f.paint();
        QVERIFY(f.paints.last.contains(expected.boundingRect().topLeft()));
        QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        f.view.render(&picture);
        CHECK_PIXEL(picture, 101, 101, QColor(Qt::green));
        QCOMPARE(picture.pixel(1, 41), picture.pixel(190, 10)); // the view's own background
    }

    // A view resized since its last paint is drawn whole by the next one:
    // its changes meanwhile mark all of it rather than their own areas, and
    // the paint after that draws only what changed again.
    void resizedViewIsDrawnWhole()
    {
        Fixture f;
        f.view.resize(220, 200);
        f.red->setFillColor(Qt::blue);
        QCOMPARE(f.view.pendingRegion(), QRegion(f.view.rect()));
        QImage picture(220, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        f.view.render(&picture);
        CHECK_PIXEL(picture, 20, 20, QColor(Qt::blue));
        QCOMPARE(picture.pixel(100, 100), picture.pixel(215, 5)); // the view's own background

        f.red->setFrame(QRectF(150, 150, 20, 20));
        QCOMPARE(f.view.pendingRegion(), QRegion(10, 10, 20, 20) + QRegion(150, 150, 20, 20));
        f.paint();
        picture.fill(Qt::white);
        f.view.render(&picture);
        CHECK_PIXEL(picture, 160, 160, QColor(Qt::blue));
        QCOMPARE(picture.pixel(20, 20), picture.pixel(215, 5));
    }

    // A view narrowed, changed and widened back to the size of its last paint
    // before it paints again (a panel in and out between two frames) draws
    // all of it: the part it lacked while narrow was never marked. The root
    // takes another colour meanwhile, as a new scheme gives it.
    void viewBackAtItsSizeIsDrawnWhole()
    {
        Fixture f;
        f.view.rootLayer()->setFillColor(Qt::white);
        f.paint();
        f.view.resize(120, 200);
        f.view.rootLayer()->setFillColor(Qt::darkGray);
        f.view.resize(200, 200);
        f.paint();
        QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::magenta);
        f.view.render(&picture);
        CHECK_PIXEL(picture, 60, 100, QColor(Qt::darkGray));
        CHECK_PIXEL(picture, 180, 100, QColor(Qt::darkGray));
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // A view resized since its last paint draws its tree straight into the
    // device it is painted on; rendered with its window through a painter (a
    // picture of the window taken under a modal), at its place in the window.
    void resizedViewRenderedWithItsWindow()
    {
        // Large enough to be painted in bands of rows.
        QWidget window;
        window.resize(900, 700);
        auto* view = new LayerView(&window);
        view->setGeometry(100, 40, 600, 500);
        view->rootLayer()->setFillColor(Qt::white);
        view->rootLayer()->addSublayer(box(QRectF(10, 10, 20, 20), Qt::red));
        view->rootLayer()->addSublayer(box(QRectF(300, 400, 20, 20), Qt::blue));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        view->resize(620, 500);
        QImage picture(900, 700, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        {
            QPainter painter(&picture);
            window.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        CHECK_PIXEL(picture, 115, 55, QColor(Qt::red));
        CHECK_PIXEL(picture, 405, 445, QColor(Qt::blue));
        CHECK_PIXEL(picture, 215, 95, QColor(Qt::white));
        CHECK_PIXEL(picture, 705, 845 - 400, QColor(Qt::white));
        CHECK_PIXEL(picture, 5, 5, QColor(Qt::black));
    }

    // A view resized since its last paint draws its tree straight into its
    // window, where it lies away from the window's corner: a subtree drawn
    // from its kept picture lands at its place, not as far again from it
    // (a canvas beside the sidebar drew its hour labels' picture into a day
    // column). What the window shows is what the tree painted from nothing shows.
    void keptPicturesPaintedStraightIntoTheWindow()
    {
        QWidget window;
        window.resize(400, 300);
        auto* view = new LayerView(&window);
        view->setGeometry(120, 30, 220, 200);
        view->rootLayer()->setFillColor(Qt::white);
        auto card = box(QRectF(10, 10, 40, 30), Qt::red);
        card->setCornerRadius(6);
        view->rootLayer()->addSublayer(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FrameClock::shared().advance(1); // the card rests: it is drawn from its picture
        view->update();
        QCoreApplication::processEvents();
        QVERIFY(!card->subtreePicture().image.isNull());
        view->resize(230, 200);
        view->repaint();
        QVERIFY(!card->subtreePicture().image.isNull());
        const QImage shown = window.backingStore()->paintDevice()->devType() == QInternal::Image
            ? *static_cast<QImage*>(window.backingStore()->paintDevice())
            : static_cast<QPixmap*>(window.backingStore()->paintDevice())->toImage();
        CHECK_PIXEL(shown, 120 + 30, 30 + 25, QColor(Qt::red));
        CHECK_PIXEL(shown, 240 + 30, 60 + 25, QColor(Qt::white));
        QCOMPARE(PaintCheck::checkWindow(&window), 0);
    }

    void renderIntoImage()
    {
        auto root = box(QRectF(0, 0, 100, 100), Qt::white);
        root->addSublayer(box(QRectF(10, 10, 30, 30), Qt::red));

        auto clip = box(QRectF(50, 10, 20, 20), Qt::black);
        clip->setMasksToBounds(true);
        clip->addSublayer(box(QRectF(0, 0, 40, 40), Qt::blue));
        root->addSublayer(clip);

        auto half = box(QRectF(10, 60, 20, 20), Qt::green);
        half->setOpacity(0.5);
        root->addSublayer(half);

        // Opacity multiplies down the tree: a quarter of black over white.
        auto outer = Layer::make();
        outer->setFrame(QRectF(40, 60, 20, 20));
        outer->setOpacity(0.5);
        auto inner = box(QRectF(0, 0, 20, 20), Qt::black);
        inner->setOpacity(0.5);
        outer->addSublayer(inner);
        root->addSublayer(outer);

        // An even-odd mask of two nested squares leaves a hole.
        auto ring = box(QRectF(70, 60, 30, 30), Qt::black);
        QPainterPath mask;
        mask.addRect(0, 0, 30, 30);
        mask.addRect(10, 10, 10, 10);
        ring->setMask(mask);
        root->addSublayer(ring);

        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        LayerRenderer::render(*root, image);
        CHECK_PIXEL(image, 25, 25, QColor(Qt::red));
        CHECK_PIXEL(image, 5, 5, QColor(Qt::white));
        CHECK_PIXEL(image, 65, 15, QColor(Qt::blue));
        CHECK_PIXEL(image, 80, 15, QColor(Qt::white)); // the blue box is clipped to its superlayer
        CHECK_PIXEL(image, 20, 70, QColor(127, 255, 127));
        CHECK_PIXEL(image, 50, 70, QColor(191, 191, 191));
        CHECK_PIXEL(image, 73, 63, QColor(Qt::black));
        CHECK_PIXEL(image, 85, 75, QColor(Qt::white));
    }

    // A rounded layer that clips to its bounds keeps every kind of sublayer
    // inside its curved outline, whether it reaches a corner, lies inside or
    // passes beyond a straight edge.
    void roundedClip_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<QPoint>("clipped");
        enum { Plain, Drawn, Nested, Bordered };
        QTest::newRow("plain fill over it all")
            << QRectF(0, 0, 40, 40) << int(Plain) << QPoint(30, 30) << QPoint(11, 11);
        QTest::newRow("plain bar down the left")
            << QRectF(0, 0, 4, 40) << int(Plain) << QPoint(11, 30) << QPoint(10, 48);
        QTest::newRow("plain bar in the bottom right")
            << QRectF(30, 30, 10, 10) << int(Plain) << QPoint(44, 44) << QPoint(49, 49);
        QTest::newRow("drawn over it all") << QRectF(0, 0, 40, 40) << int(Drawn) << QPoint(30, 30) << QPoint(48, 11);
        QTest::newRow("with a sublayer") << QRectF(0, 0, 40, 40) << int(Nested) << QPoint(30, 30) << QPoint(11, 48);
        QTest::newRow("bordered") << QRectF(0, 0, 40, 40) << int(Bordered) << QPoint(30, 30) << QPoint(48, 48);
        QTest::newRow("past the top edge") << QRectF(15, -8, 10, 56) << int(Plain) << QPoint(30, 30) << QPoint(30, 7);
        QTest::newRow("inside") << QRectF(6, 6, 28, 28) << int(Drawn) << QPoint(30, 30) << QPoint(13, 13);
    }

    void roundedClip()
    {
        QFETCH(QRectF, frame);
        QFETCH(int, kind);
        QFETCH(QPoint, shown);
        QFETCH(QPoint, clipped);
        auto root = box(QRectF(0, 0, 60, 60), Qt::white);
        auto rounded = Layer::make();
        rounded->setFrame(QRectF(10, 10, 40, 40));
        rounded->setCornerRadius(12);
        rounded->setMasksToBounds(true);
        root->addSublayer(rounded);
        std::shared_ptr<Layer> sub;
        if (kind == 1) {
            auto shape = ShapeLayer::make();
            QPainterPath all;
            all.addRect(QRectF(QPointF(0, 0), frame.size()));
            shape->setPath(all);
            shape->setPathFillColor(Qt::blue);
            sub = shape;
        } else {
            sub = box(QRectF(), kind == 2 ? Qt::black : Qt::blue);
        }
        sub->setFrame(frame);
        if (kind == 2)
            sub->addSublayer(box(QRectF(QPointF(0, 0), frame.size()), Qt::blue));
        if (kind == 3) {
            sub->setBorderWidth(2);
            sub->setBorderColor(Qt::blue);
        }
        rounded->addSublayer(sub);

        for (int pass = 0; pass < 2; ++pass) { // the second paint reuses what the first kept
            QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            LayerRenderer::render(*root, image);
            CHECK_PIXEL(image, shown.x(), shown.y(), QColor(Qt::blue));
            CHECK_PIXEL(image, clipped.x(), clipped.y(), QColor(Qt::white));
        }
    }

    void renderShapesBordersAndShadows()
    {
        auto root = box(QRectF(0, 0, 100, 100), Qt::white);
        auto shape = ShapeLayer::make();
        shape->setFrame(QRectF(0, 0, 40, 40));
        QPainterPath path;
        path.addEllipse(QRectF(0, 0, 40, 40));
        shape->setPath(path);
        shape->setPathFillColor(Qt::red);
        root->addSublayer(shape);

        auto framed = box(QRectF(50, 0, 40, 40), Qt::white);
        framed->setBorderWidth(4);
        framed->setBorderColor(Qt::blue);
        root->addSublayer(framed);

        auto lifted = box(QRectF(20, 60, 30, 20), Qt::white);
        lifted->setShadowColor(Qt::black);
        lifted->setShadowOpacity(1);
        lifted->setShadowRadius(3);
        lifted->setShadowOffset(QPointF(0, 4));
        root->addSublayer(lifted);

        // Only the top left corner is rounded; the border follows the outline.
        auto tab = box(QRectF(60, 50, 30, 30), Qt::black);
        tab->setCornerRadius(12);
        tab->setMaskedCorners(Layer::TopLeft);
        tab->setBorderWidth(2);
        tab->setBorderColor(Qt::blue);
        root->addSublayer(tab);

        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        LayerRenderer::render(*root, image);
        CHECK_PIXEL(image, 61, 51, QColor(Qt::white));
        CHECK_PIXEL(image, 75, 65, QColor(Qt::black));
        CHECK_PIXEL(image, 88, 51, QColor(Qt::blue));
        CHECK_PIXEL(image, 88, 78, QColor(Qt::blue));
        CHECK_PIXEL(image, 20, 20, QColor(Qt::red));
        CHECK_PIXEL(image, 2, 2, QColor(Qt::white)); // outside the circle
        CHECK_PIXEL(image, 51, 20, QColor(Qt::blue));
        CHECK_PIXEL(image, 70, 20, QColor(Qt::white));
        CHECK_PIXEL(image, 35, 70, QColor(Qt::white)); // the layer covers its own shadow
        QVERIFY(qGray(image.pixel(35, 82)) < 200); // the shadow shows below it
        CHECK_PIXEL(image, 35, 97, QColor(Qt::white));
    }
};

TOLVA_TEST_MAIN(TestLayerView)
#include "tst_LayerView.moc"
