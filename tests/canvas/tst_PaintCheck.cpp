// The paint check itself: a frame that differs from the same state painted from
// nothing is found and named (the widget, the layer, the region), and sound
// frames (partial repaints, kept pictures, tiles, texts) are not.

#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/LayerView.h"
#include "canvas/TextLayer.h"
#include "canvas/Transaction.h"
#include "ui/style/FrameClock.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace paintchecktest {

// A widget that keeps a picture of its colour and draws from it; `setColour`
// drops the picture but asks for a paint only when `tells` (the fault: a
// change that is not repainted until something else is). Under the check's
// paint from nothing it draws its colour directly.
class KeptSwatch : public QWidget {
public:
    explicit KeptSwatch(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"swatch"_s);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setColour(const QColor& colour, bool tells)
    {
        m_colour = colour;
        m_picture = QImage();
        if (tells)
            update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (PaintCheck::fresh()) {
            painter.fillRect(rect(), m_colour);
            return;
        }
        if (m_picture.isNull()) {
            m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            m_picture.fill(m_colour);
        }
        painter.drawImage(0, 0, m_picture);
    }

private:
    QColor m_colour = Qt::red;
    QImage m_picture;
};

// A layer whose contents are kept (setCachesContents) and drawn from `colour`;
// `setColourUnmarked` changes it without asking for a redraw (the fault).
class BadgeLayer : public Layer {
public:
    static std::shared_ptr<BadgeLayer> make() { return std::shared_ptr<BadgeLayer>(new BadgeLayer); }
    void draw(QPainter& painter) const override { painter.fillRect(QRectF(2, 2, 16, 16), colour); }
    void setColourUnmarked(const QColor& c) { colour = c; }
    QColor colour = Qt::blue;

protected:
    BadgeLayer() { setCachesContents(true); }
};

std::shared_ptr<Layer> box(const QString& name, const QRectF& frame, const QColor& fill, double radius = 0)
{
    auto layer = Layer::make();
    layer->setName(name);
    layer->setFrame(frame);
    layer->setFillColor(fill);
    layer->setCornerRadius(radius);
    return layer;
}

} // namespace paintchecktest

using namespace paintchecktest;

class TestPaintCheck : public QObject {
    Q_OBJECT

    // A window of 300 × 200 with a plain child on the left and a swatch on the right.
    struct Window {
        QWidget top;
        QWidget* plain = new QWidget(&top);
        KeptSwatch* swatch = new KeptSwatch(&top);

        Window()
        {
            top.setObjectName(u"top"_s);
            top.resize(300, 200);
            plain->setGeometry(0, 0, 150, 200);
            plain->setAutoFillBackground(true);
            swatch->setGeometry(200, 50, 40, 30);
            top.show();
            if (!QTest::qWaitForWindowExposed(&top))
                qFatal("window not exposed");
            QCoreApplication::processEvents();
        }
    };

    // A shown layer view of 240 × 160: a rounded box with a text, a badge.
    struct View {
        LayerView view;
        std::shared_ptr<Layer> card = box(u"card"_s, QRectF(10, 10, 120, 40), QColor(40, 120, 200), 6);
        std::shared_ptr<TextLayer> title = TextLayer::make();
        std::shared_ptr<BadgeLayer> badge = BadgeLayer::make();

        View()
        {
            view.setObjectName(u"layers"_s);
            view.resize(240, 160);
            view.rootLayer()->setFillColor(Qt::white);
            title->setName(u"title"_s);
            title->setFrame(QRectF(6, 4, 100, 16));
            title->setString(u"Design review"_s);
            title->setForegroundColor(Qt::white);
            card->addSublayer(title);
            view.rootLayer()->addSublayer(card);
            badge->setName(u"badge"_s);
            badge->setFrame(QRectF(180, 100, 20, 20));
            view.rootLayer()->addSublayer(badge);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                qFatal("view not exposed");
            QCoreApplication::processEvents();
        }
        void paint()
        {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    };

private Q_SLOTS:
    void initTestCase() { painttest::keepFindings(); }
    void init()
    {
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
        static_cast<void>(PaintCheck::take());
    }
    void cleanupTestCase() { PaintCheck::setOn(false); }

    // A change left unpainted is found at the next frame of its window, which
    // something else asked for, and named: the widget and the region.
    void unpaintedChangeIsNamed()
    {
        Window w;
        QVERIFY2(PaintCheck::take().isEmpty(), "a first frame is sound");
        w.swatch->setColour(Qt::green, false);
        w.plain->update();
        QCoreApplication::processEvents();
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().where.startsWith(u"QWidget#swatch in QWidget#top"_s), qPrintable(found.first().where));
        QCOMPARE(found.first().what, u"frame"_s);
        QCOMPARE(found.first().region, QRect(0, 0, 40, 30));
        QCOMPARE(found.first().pixels, 40 * 30);
    }

    // The same change painted is no finding, nor are frames that repaint a part.
    void paintedChangeIsSound()
    {
        Window w;
        w.swatch->setColour(Qt::green, true);
        QCoreApplication::processEvents();
        w.plain->update(QRect(10, 10, 20, 20));
        QCoreApplication::processEvents();
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // A layer whose kept contents are stale is found by the view's own paint
    // (whatever device it paints into) and named, with its region.
    void staleLayerIsNamed()
    {
        View v;
        QVERIFY2(PaintCheck::take().isEmpty(), qPrintable(PaintCheck::describe(PaintCheck::take())));
        v.badge->setColourUnmarked(Qt::magenta);
        v.card->setFillColor(QColor(200, 60, 40));
        v.paint();
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY(!found.isEmpty());
        const PaintCheck::Finding& first = found.first();
        QVERIFY2(first.where.startsWith(u"LayerView#layers"_s), qPrintable(first.where));
        QCOMPARE(first.parts, u"layers badge"_s);
        QCOMPARE(first.region, QRect(182, 102, 16, 16));
        // The view's grab is such a paint too.
        static_cast<void>(v.view.grab());
        QVERIFY(!PaintCheck::take().isEmpty());
    }

    // Moves, new texts, kept pictures, tiles and partial repaints frame after
    // frame: every frame equals the tree painted from nothing.
    void soundLayerFramesPass()
    {
        View v;
        for (int i = 0; i < 12; ++i) {
            {
                Transaction transaction;
                transaction.setDisableActions(true);
                v.card->setFrame(QRectF(10 + i * 3.25, 10 + i * 2, 120 - i, 40));
                if (i % 3 == 0)
                    v.title->setString(QString(u"Design review "_s + QString::number(i)));
            }
            FrameClock::shared().advance(0.3);
            v.paint();
        }
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // Layers moved by a posted event (a reply, a model change coming in)
    // while the check delivers what is posted: the view's merge of the areas
    // they report is posted then, after the frame the check draws at once.
    // That frame holds every area the move reported, not only the first.
    void postedChangeIsFramedWhole()
    {
        PaintCheck::setEveryFrame(false);
        const auto everyFrameAgain = qScopeGuard([] { PaintCheck::setEveryFrame(true); });
        View v;
        QCOMPARE(PaintCheck::checkWindows(), 0);
        QMetaObject::invokeMethod(
            &v.view,
            [&v] {
                Transaction transaction;
                transaction.setDisableActions(true);
                v.card->setFrame(QRectF(60, 90, 120, 40));
                v.badge->setFrame(QRectF(20, 130, 20, 20));
            },
            Qt::QueuedConnection);
        QCOMPARE(PaintCheck::checkWindows(), 0);
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QVERIFY2(found.isEmpty(), qPrintable(PaintCheck::describe(found)));
    }

    // A layer tree rendered into an image is held to the tree from nothing too.
    void staleTreeRenderIsNamed()
    {
        auto root = box(u"root"_s, QRectF(0, 0, 100, 80), Qt::white);
        auto badge = BadgeLayer::make();
        badge->setName(u"badge"_s);
        badge->setFrame(QRectF(40, 30, 20, 20));
        root->addSublayer(badge);
        QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
        LayerRenderer::render(*root, image);
        QVERIFY(PaintCheck::take().isEmpty());
        badge->setColourUnmarked(Qt::magenta);
        LayerRenderer::render(*root, image);
        const QList<PaintCheck::Finding> found = PaintCheck::take();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().where, u"layer tree root"_s);
        QCOMPARE(found.first().parts, u"layers badge"_s);
        QCOMPARE(found.first().region, QRect(42, 32, 16, 16));
    }
};

TOLVA_TEST_MAIN(TestPaintCheck)
#include "tst_PaintCheck.moc"
