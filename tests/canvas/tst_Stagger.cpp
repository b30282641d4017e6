/*
 * Changes one property of a layer inside a transaction and asks whether an animation was attached
 * for its key. The data rows run the same changes on both stagger layer types, with and without
 * reduced motion, and a further test covers a null action and a plain layer. The clock, the
 * animation switch and the reduced-motion override are shared by the process, so they are set
 * around every test.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/Layer.h"
#include "canvas/Stagger.h"
#include "canvas/StaggerLayer.h"
#include "canvas/StaggerShapeLayer.h"
#include "canvas/Transaction.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using StaggerChange = std::function<void(Layer&)>;
// The change and the key travel through typed test data columns, which need their types known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(StaggerChange)
Q_DECLARE_METATYPE(LayerKey)

class TestStagger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        // With a manual clock that no test here advances, an attached animation cannot run out
        // before it is asked for.
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
        Animator::setAnimationsEnabled(true);
    }

    // This runs after each data row, even a failed one, so a forced setting does not reach the
    // next.
    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // Under reduced motion only moves and reshapes jump; fades and colours still animate.
    void reducedMotion_data()
    {
        QTest::addColumn<bool>("shape");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<LayerKey>("key");
        QTest::addColumn<StaggerChange>("change");
        QTest::addColumn<bool>("animates");
        // Each change takes a plain Layer reference, so one function serves both layer types.
        const StaggerChange frame = [](Layer& l) { l.setFrame(QRectF(10, 10, 20, 20)); };
        const StaggerChange radius = [](Layer& l) { l.setCornerRadius(6); };
        const StaggerChange opacity = [](Layer& l) { l.setOpacity(0.2); };
        const StaggerChange fill = [](Layer& l) { l.setFillColor(Qt::red); };
        for (bool shape : { false, true }) {
            const QString kind = shape ? u"shape "_s : u"plain "_s;
            // Frame and radius are the two keys expected to jump. The unreduced rows below show
            // that a frame does animate otherwise, so its missing animation comes from the
            // setting.
            QTest::addRow("%s frame, reduced", qPrintable(kind)) << shape << true << LayerKey::Frame << frame << false;
            QTest::addRow("%s radius, reduced", qPrintable(kind))
                << shape << true << LayerKey::CornerRadius << radius << false;
            QTest::addRow("%s opacity, reduced", qPrintable(kind))
                << shape << true << LayerKey::Opacity << opacity << true;
            QTest::addRow("%s fill, reduced", qPrintable(kind)) << shape << true << LayerKey::FillColor << fill << true;
            QTest::addRow("%s frame", qPrintable(kind)) << shape << false << LayerKey::Frame << frame << true;
            QTest::addRow("%s opacity", qPrintable(kind)) << shape << false << LayerKey::Opacity << opacity << true;
        }
    }

    void reducedMotion()
    {
        QFETCH(bool, shape);
        QFETCH(bool, reduced);
        QFETCH(LayerKey, key);
        QFETCH(StaggerChange, change);
        QFETCH(bool, animates);
        // The override is set before the change, because the change is what may start an
        // animation.
        Motion::setReducedOverride(reduced);
        std::shared_ptr<Layer> layer;
        if (shape)
            layer = StaggerShapeLayer::make();
        else
            layer = StaggerLayer::make();
        {
            Transaction transaction;
            change(*layer);
        }
        QCOMPARE(layer->hasAnimation(key), animates);
    }

    // A null action in the layer's table stays null; a plain layer animates nothing under reduced motion.
    void nullActionsAndPlainLayers()
    {
        // Reduced motion is switched off here, so a missing animation can only be due to the null
        // action: the rows above expect opacity to animate on this type.
        Motion::setReducedOverride(false);
        auto stagger = StaggerLayer::make();
        stagger->setAction(LayerKey::Opacity, nullptr);
        auto plain = Layer::make();
        {
            Transaction transaction;
            stagger->setOpacity(0.5);
            QVERIFY(!stagger->hasAnimation(LayerKey::Opacity));
        }
        // Stagger layers still fade under this setting, so this half tells the plain layer apart
        // from them.
        Motion::setReducedOverride(true);
        {
            Transaction transaction;
            plain->setOpacity(0.5);
            QVERIFY(!plain->hasAnimation(LayerKey::Opacity));
        }
    }
};

TOLVA_TEST_MAIN(TestStagger)
#include "tst_Stagger.moc"
