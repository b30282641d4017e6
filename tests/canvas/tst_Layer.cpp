/*
 * Checks how a layer's model values, its presentation values and its running animations relate,
 * and how a tree of layers is ordered, dumped and painted. A typical test builds its own layers,
 * changes them inside or outside a Transaction, moves the shared FrameClock by hand and compares
 * what presentation() shows with the model. The clock, the reduced motion override and the
 * animation switch are process-wide, so init() puts them in a known state before each test. Braces
 * around a Transaction matter: leaving the scope ends it, and the checks after the scope rely on
 * that.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "canvas/ShapeLayer.h"
#include "canvas/Transaction.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QImage>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The name is how a test finds the layer again in a dump or through find(). A z of 0 puts layers
// in one group, where the order of adding decides.
std::shared_ptr<Layer> named(const QString& name, double z = 0)
{
    auto layer = Layer::make();
    layer->setName(name);
    layer->setZPosition(z);
    return layer;
}

// Lists the direct sublayers in the order the dump holds them and does not descend, so a layer
// moved below a sibling drops out of the list.
QStringList order(const LayerDump& dump)
{
    QStringList names;
    for (const LayerDump& sub : dump.sublayers)
        names << sub.name;
    return names;
}

// A layer whose opacity always takes its own curve inside a transaction.
class SlowFadeLayer : public Layer {
public:
    // Hides the inherited make(), so the caller gets an object with the action() override below.
    static std::shared_ptr<SlowFadeLayer> make() { return std::shared_ptr<SlowFadeLayer>(new SlowFadeLayer); }
    std::optional<Animation> action(LayerKey key) const override
    {
        // Outside a transaction, or with actions disabled, opacity follows the base class rule
        // like the other keys. The two seconds differ clearly from the default quarter second, so
        // a test can tell which curve was used.
        if (key == LayerKey::Opacity && Transaction::isOpen() && !Transaction::actionsDisabled())
            return Animation::linear(2);
        return Layer::action(key);
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot ending in _data supplies the rows for the slot of the same name, and init() and cleanup()
// run around each row.
class TestLayer : public QObject {
    Q_OBJECT

    FrameClock& clock() { return FrameClock::shared(); }

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    // With the manual clock, time moves in these tests by advance(), which makes the values at a
    // given moment exact enough to compare. The override is set to false rather than left empty,
    // so a reduced motion setting of the machine cannot turn the animations into jumps.
    void init()
    {
        clock().setManual(true);
        clock().reset();
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
    }

    // Runs after a failed test too, so the override that reducedMotionJumps() switches on does not
    // outlive it.
    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // With no transaction open there is nothing to animate with: the presentation equals the model
    // without the clock moving.
    void outsideTransactionAppliesAtOnce()
    {
        auto layer = Layer::make();
        layer->setOpacity(0.25);
        layer->setFrame(QRectF(1, 2, 3, 4));
        QVERIFY(layer->animationKeys().empty());
        QCOMPARE(layer->presentation().opacity, 0.25);
        QCOMPARE(layer->presentation().frame, QRectF(1, 2, 3, 4));
    }

    // The shown sublayers: none hidden, by z and then as added, and up to date
    // after each change that could alter them.
    void shownSublayersFollowTheTree()
    {
        auto root = Layer::make();
        std::vector<std::shared_ptr<Layer>> subs;
        for (const QString& name : { u"a"_s, u"b"_s, u"c"_s, u"d"_s }) {
            subs.push_back(Layer::make());
            subs.back()->setName(name);
            root->addSublayer(subs.back());
        }
        // Asks the root again at each call, so a list that was not brought up to date after a
        // change shows up in the next comparison.
        const auto names = [&] {
            QStringList list;
            for (const Layer* layer : root->shownSublayers())
                list << layer->name();
            return list.join(u',');
        };
        QCOMPARE(names(), u"a,b,c,d"_s);
        subs[1]->setHidden(true);
        QCOMPARE(names(), u"a,c,d"_s);
        subs[0]->setZPosition(2);
        subs[3]->setZPosition(1);
        // c still has z 0, d has 1 and a has 2. b is hidden and stays out.
        QCOMPARE(names(), u"c,d,a"_s);
        subs[1]->setHidden(false);
        // Hiding b did not cost it its place: it has z 0 like c and was added earlier, so it comes
        // back in front of it.
        QCOMPARE(names(), u"b,c,d,a"_s);
        subs[2]->removeFromSuperlayer();
        QCOMPARE(names(), u"b,d,a"_s);
        auto e = Layer::make();
        e->setName(u"e"_s);
        root->addSublayer(e);
        // e is added last but has z 0, so it follows b and still comes before d at 1 and a at 2.
        QCOMPARE(names(), u"b,e,d,a"_s);
        root->removeAllSublayers();
        QCOMPARE(names(), QString());
    }

    // Half way through a linear second every animatable key shows its middle value.
    void midwayPresentation()
    {
        auto layer = Layer::make();
        layer->setFrame(QRectF(0, 0, 10, 10));
        layer->setFillColor(QColor(0, 0, 0));
        layer->setBorderColor(QColor(0, 0, 200));
        {
            Transaction transaction;
            // A linear curve makes half the time half the way, which the expected values below
            // depend on.
            transaction.setAnimation(Animation::linear(1));
            layer->setFrame(QRectF(100, 40, 30, 10));
            layer->setOpacity(0);
            layer->setFillColor(QColor(200, 100, 0));
            layer->setCornerRadius(8);
            layer->setBorderColor(QColor(0, 200, 0));
        }
        QCOMPARE(layer->frame(), QRectF(100, 40, 30, 10)); // the model moves at once
        // No time has passed yet, so the presentation still shows the start values although the
        // model has moved.
        QCOMPARE(layer->presentation().frame, QRectF(0, 0, 10, 10));
        // Half of one second: x from 0 to 100 shows 50, y from 0 to 40 shows 20, width from 10 to
        // 30 shows 20, and the border goes from blue 200 to green 200 through 100 of each. The
        // tolerances leave room for rounding.
        clock().advance(0.5);
        const Layer::Presentation p = layer->presentation();
        QVERIFY2(std::abs(p.frame.x() - 50) < 2, qPrintable(QString::number(p.frame.x())));
        QVERIFY(std::abs(p.frame.y() - 20) < 1);
        QVERIFY(std::abs(p.frame.width() - 20) < 1);
        QVERIFY(std::abs(p.opacity - 0.5) < 0.02);
        QVERIFY(std::abs(p.cornerRadius - 4) < 0.2);
        QVERIFY(std::abs(p.fillColor.red() - 100) <= 3);
        QVERIFY(std::abs(p.fillColor.green() - 50) <= 3);
        QVERIFY(std::abs(p.borderColor.green() - 100) <= 3);
        QVERIFY(std::abs(p.borderColor.blue() - 100) <= 3);
        // 1.1 seconds in total, past the end of the curve. The values must now equal the model
        // exactly, with no tolerance.
        clock().advance(0.6);
        QVERIFY(layer->animationKeys().empty());
        QCOMPARE(layer->presentation().frame, QRectF(100, 40, 30, 10));
        QCOMPARE(layer->presentation().opacity, 0.0);
    }

    void outermostAnimatesForAQuarterSecond()
    {
        auto layer = Layer::make();
        {
            Transaction transaction;
            layer->setOpacity(0);
        }
        clock().advance(0.2);
        QVERIFY(layer->hasAnimation(LayerKey::Opacity));
        QVERIFY(layer->presentation().opacity > 0);
        // 0.2 seconds were still inside the default quarter second; 0.27 are past it.
        clock().advance(0.07);
        QVERIFY(!layer->hasAnimation(LayerKey::Opacity));
        QCOMPARE(layer->presentation().opacity, 0.0);
    }

    // What an inner transaction leaves unset comes from the enclosing one.
    void nestedInheritance_data()
    {
        // Optional columns keep "not set" apart from an explicit false, which is the difference
        // the rows test.
        QTest::addColumn<std::optional<bool>>("outerDisable");
        QTest::addColumn<std::optional<bool>>("innerDisable");
        QTest::addColumn<std::optional<double>>("outerDuration");
        QTest::addColumn<std::optional<double>>("innerDuration");
        QTest::addColumn<double>("expected"); // seconds the change animates; 0: it jumps
        const std::optional<bool> unset;
        const std::optional<double> noDuration;
        QTest::newRow("defaults") << unset << unset << noDuration << noDuration << 0.25;
        QTest::newRow("outer duration inherited") << unset << unset << std::optional(1.0) << noDuration << 1.0;
        QTest::newRow("inner duration wins") << unset << unset << std::optional(1.0) << std::optional(0.5) << 0.5;
        QTest::newRow("outer disable inherited") << std::optional(true) << unset << noDuration << noDuration << 0.0;
        // An explicit false in the inner transaction overrides the outer true, and the outer
        // duration of one second still comes through.
        QTest::newRow("inner enables again")
            << std::optional(true) << std::optional(false) << std::optional(1.0) << noDuration << 1.0;
        // The inherited duration has no effect once actions are disabled.
        QTest::newRow("inner disables") << unset << std::optional(true) << std::optional(1.0) << noDuration << 0.0;
    }

    void nestedInheritance()
    {
        QFETCH(std::optional<bool>, outerDisable);
        QFETCH(std::optional<bool>, innerDisable);
        QFETCH(std::optional<double>, outerDuration);
        QFETCH(std::optional<double>, innerDuration);
        QFETCH(double, expected);
        auto layer = Layer::make();
        {
            Transaction outer;
            // The setters are called just for values the row gives, since setting a default here
            // would hide whether inheritance works.
            if (outerDisable)
                outer.setDisableActions(*outerDisable);
            if (outerDuration)
                outer.setDuration(*outerDuration);
            // Declared in the same scope as the outer one, so it is destroyed first and the
            // transactions end from the inside out.
            Transaction inner;
            if (innerDisable)
                inner.setDisableActions(*innerDisable);
            if (innerDuration)
                inner.setDuration(*innerDuration);
            layer->setOpacity(0);
        }
        if (expected == 0) {
            // A jump must be visible without advancing the clock.
            QVERIFY(!layer->hasAnimation(LayerKey::Opacity));
            QCOMPARE(layer->presentation().opacity, 0.0);
            return;
        }
        // Brackets the end of the animation: for 0.25 it is checked at 0.20, still running, and at
        // 0.27, finished.
        clock().advance(expected - 0.05);
        QVERIFY(layer->hasAnimation(LayerKey::Opacity));
        clock().advance(0.07);
        QVERIFY(!layer->hasAnimation(LayerKey::Opacity));
    }

    // A completion runs once, after its transaction ended and its animations
    // (those of nested transactions included) finished.
    void completions()
    {
        auto layer = Layer::make();
        // The completions capture the counters by reference and may run long after the
        // transaction's scope, so the counters live outside it.
        int outerDone = 0;
        int innerDone = 0;
        {
            Transaction outer;
            outer.setDuration(0.5);
            outer.setCompletion([&] { ++outerDone; });
            layer->setOpacity(0);
            {
                Transaction inner;
                inner.setDuration(0.2);
                inner.setCompletion([&] { ++innerDone; });
                layer->setCornerRadius(4);
            }
            // The animations already run while the outer transaction is open: this uses up 0.1 of
            // the inner 0.2 seconds.
            clock().advance(0.1);
            QCOMPARE(innerDone, 0);
        }
        QCOMPARE(outerDone, 0);
        // At 0.25 seconds the inner animation of 0.2 is over and the outer one of 0.5 is not.
        clock().advance(0.15);
        QCOMPARE(innerDone, 1);
        QCOMPARE(outerDone, 0);
        // At 0.55 seconds the outer animation has ended as well.
        clock().advance(0.3);
        QCOMPARE(outerDone, 1);
        // More time must not run either completion again.
        clock().advance(1);
        QCOMPARE(innerDone, 1);
        QCOMPARE(outerDone, 1);
    }

    void completionWithoutAnimationsRunsAtCommit()
    {
        auto layer = Layer::make();
        // Declared before the transaction and therefore destroyed after it, so the completion's
        // reference stays valid as long as the transaction exists.
        int done = 0;
        Transaction transaction;
        transaction.setDisableActions(true);
        transaction.setCompletion([&] { ++done; });
        layer->setOpacity(0);
        QCOMPARE(done, 0);
        transaction.commit();
        QCOMPARE(done, 1);
        // A second commit must do nothing: the completion has been used up.
        transaction.commit();
        QCOMPARE(done, 1);
    }

    // A replaced or removed animation counts as ended; so does one whose layer goes away.
    void completionOfEndedAnimations()
    {
        auto layer = Layer::make();
        int first = 0;
        {
            Transaction transaction;
            transaction.setDuration(1);
            transaction.setCompletion([&] { ++first; });
            layer->setOpacity(0);
        }
        {
            Transaction transaction;
            transaction.setDuration(1);
            layer->setOpacity(1);
        }
        // The clock has not moved, so the first animation cannot have run out; being replaced by
        // the second change of the same key ended it.
        QCOMPARE(first, 1);

        int second = 0;
        {
            Transaction transaction;
            transaction.setCompletion([&] { ++second; });
            layer->setCornerRadius(5);
        }
        // Drops the test's reference while the corner radius animation is still running. The
        // completion must run as the layer goes away.
        layer.reset();
        QCOMPARE(second, 1);
        clock().advance(2);
        QCOMPARE(second, 1);
    }

    // A new change starts from what is on screen, not from the old model value.
    void retargetStartsFromPresentation()
    {
        auto layer = Layer::make();
        Transaction outer;
        outer.setAnimation(Animation::linear(1));
        // The transaction stays open for the whole test, so both changes use its linear second.
        layer->setOpacity(0);
        clock().advance(0.5);
        layer->setOpacity(1);
        // The first animation had reached 0.5 when the target changed. Starting from the model
        // value, by then 0, would show 0 here.
        QVERIFY(std::abs(layer->presentation().opacity - 0.5) < 0.02);
        clock().advance(0.5);
        // Half of the new second covers half of the way from 0.5 to 1, which gives 0.75.
        QVERIFY(std::abs(layer->presentation().opacity - 0.75) < 0.02);
    }

    // A layer animates again after the clock was reset under a running animation.
    void animatesAfterClockReset()
    {
        auto layer = Layer::make();
        {
            Transaction transaction;
            layer->setOpacity(0);
        }
        // Leaves the layer with an animation begun before the reset. The next change must still
        // start one that the clock drives to its end.
        clock().reset();
        {
            Transaction transaction;
            layer->setOpacity(0.5);
        }
        // Past the default quarter second, so neither the old nor the new animation may be left.
        clock().advance(0.3);
        QVERIFY(layer->animationKeys().empty());
        QCOMPARE(layer->presentation().opacity, 0.5);
    }

    void nullAndOverriddenActions()
    {
        auto layer = SlowFadeLayer::make();
        // A null action means that this key does not animate, which is different from having no
        // action set.
        layer->setAction(LayerKey::Frame, nullptr);
        {
            Transaction transaction;
            layer->setFrame(QRectF(5, 5, 5, 5));
            layer->setOpacity(0);
            layer->setCornerRadius(3);
        }
        QVERIFY(!layer->hasAnimation(LayerKey::Frame));
        QCOMPARE(layer->presentation().frame, QRectF(5, 5, 5, 5));
        // One second is half of the two second opacity curve, so 1 to 0 shows 0.5, while the
        // corner radius with its default quarter second is done.
        clock().advance(1);
        QVERIFY(!layer->hasAnimation(LayerKey::CornerRadius));
        QVERIFY(std::abs(layer->presentation().opacity - 0.5) < 0.02);
        // Removes the null entry, so the frame takes the default action again and animates below.
        layer->clearAction(LayerKey::Frame);
        {
            Transaction transaction;
            layer->setFrame(QRectF(0, 0, 5, 5));
        }
        QVERIFY(layer->hasAnimation(LayerKey::Frame));
    }

    // An explicit animation plays over the model value and leaves it as it was.
    void explicitAnimation()
    {
        auto layer = Layer::make();
        layer->setOpacity(0.3);
        // Added with no transaction open: an explicit animation does not need one. It starts at
        // 0.0 at once, whatever the model holds.
        layer->addAnimation(LayerKey::Opacity, { 0.0, 1.0, Animation::linear(1) });
        QCOMPARE(layer->presentation().opacity, 0.0);
        clock().advance(0.5);
        QVERIFY(std::abs(layer->presentation().opacity - 0.5) < 0.02);
        QCOMPARE(layer->opacity(), 0.3);
        layer->setOpacity(0.4); // outside a transaction: the model changes, the animation plays on
        QVERIFY(layer->hasAnimation(LayerKey::Opacity));
        // After 1.1 seconds the animation is gone and the model shows again: 0.4, not the
        // animation's end value of 1.0.
        clock().advance(0.6);
        QCOMPARE(layer->presentation().opacity, 0.4);

        // Gives a start value and leaves the end value empty. The key list checked next also shows
        // that the finished opacity animation was taken out.
        layer->addAnimation(LayerKey::FillColor, { QColor(Qt::red), std::nullopt, Animation::linear(1) });
        QCOMPARE(layer->animationKeys(), std::vector<LayerKey> { LayerKey::FillColor });
        layer->removeAnimation(LayerKey::FillColor);
        QVERIFY(layer->animationKeys().empty());
        // The fill colour was never set on the model, so removing the animation brings back an
        // invalid QColor.
        QCOMPARE(layer->presentation().fillColor, QColor());
    }

    void reducedMotionJumps()
    {
        Motion::setReducedOverride(true);
        auto layer = Layer::make();
        int done = 0;
        {
            Transaction transaction;
            transaction.setDuration(1);
            transaction.setCompletion([&] { ++done; });
            layer->setOpacity(0);
            // Explicit animations are dropped under reduced motion too, not just those a change
            // would start.
            layer->addAnimation(LayerKey::Frame, { QRectF(0, 0, 9, 9), std::nullopt, Animation::linear(1) });
        }
        QVERIFY(layer->animationKeys().empty());
        QCOMPARE(layer->presentation().opacity, 0.0);
        // With nothing left to wait for, the completion runs when the transaction ends, without
        // the clock moving.
        QCOMPARE(done, 1);
    }

    // Sublayers paint by z; equal z keeps the order they were added in.
    void zOrderAgainstAddOrder()
    {
        auto root = named(u"root"_s);
        auto a = named(u"a"_s);
        auto b = named(u"b"_s);
        auto c = named(u"c"_s, -1);
        auto d = named(u"d"_s, 1);
        for (const auto& layer : { a, b, c, d })
            root->addSublayer(layer);
        QCOMPARE(order(root->dump()), (QStringList { u"c"_s, u"a"_s, u"b"_s, u"d"_s }));
        // a joins d at z 1 and goes in front of it, having been added earlier.
        a->setZPosition(1);
        QCOMPARE(order(root->dump()), (QStringList { u"c"_s, u"b"_s, u"a"_s, u"d"_s }));
        // Adding again moves a layer to the end of its z group.
        root->addSublayer(b);
        // The order of adding is now a, c, d, b. At z 0 that gives c before b, and at z 1 a before
        // d; without adding b again, b would come before c.
        c->setZPosition(0);
        QCOMPARE(order(root->dump()), (QStringList { u"c"_s, u"b"_s, u"a"_s, u"d"_s }));
        c->removeFromSuperlayer();
        QCOMPARE(c->superlayer(), nullptr);
        QCOMPARE(order(root->dump()), (QStringList { u"b"_s, u"a"_s, u"d"_s }));
        // c now lies two levels below the root, so finding it shows that find() searches the whole
        // tree and not just direct sublayers.
        d->addSublayer(c);
        QCOMPARE(root->find(u"c"_s), c);
    }

    void dumpCarriesLooks()
    {
        auto root = named(u"root"_s);
        auto shape = ShapeLayer::make();
        shape->setName(u"shape"_s);
        shape->setFrame(QRectF(1, 2, 3, 4));
        shape->setFillColor(QColor(10, 20, 30));
        shape->setBorderColor(Qt::red);
        shape->setOpacity(0.5);
        QPainterPath mask;
        mask.addRect(0, 0, 2, 2);
        shape->setMask(mask);
        root->addSublayer(shape);
        // Kept in a variable because the entry found below points into it.
        const LayerDump dump = root->dump();
        const LayerDump* entry = dump.find(u"shape"_s);
        // Ends the test here if the name is missing, before the pointer is used.
        QVERIFY(entry);
        QCOMPARE(entry->frame, QRectF(1, 2, 3, 4));
        QCOMPARE(entry->fillColor, QColor(10, 20, 30));
        QCOMPARE(entry->borderColor, QColor(Qt::red));
        QCOMPARE(entry->opacity, 0.5);
        QVERIFY(entry->masked);
        // The mask belongs to the shape's own entry and does not mark the superlayer.
        QVERIFY(!dump.masked);
    }

    void patternFill()
    {
        auto root = named(u"root"_s);
        root->setFrame(QRectF(0, 0, 40, 40));
        auto box = named(u"box"_s);
        // Covers the whole image, so the white ground and the black stripes decide the colour of
        // its 1600 pixels.
        box->setFrame(QRectF(0, 0, 40, 40));
        box->setFillColor(Qt::white);
        box->setFillPattern(LayerPattern { Qt::black, 8, 3 });
        root->addSublayer(box);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        LayerRenderer::render(*root, image);
        int dark = 0;
        int light = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int grey = qGray(image.pixel(x, y));
                // Each comparison adds 0 or 1. Greys from 60 to 200, such as blended stripe edges,
                // count as neither, so the result does not hang on how edges are smoothed.
                dark += grey < 60;
                light += grey > 200;
            }
        }
        // The limits are well below the full 1600 pixels: they ask that both colours cover a real
        // share, not for an exact stripe layout.
        QVERIFY2(dark > 200 && light > 400, qPrintable(u"%1 dark, %2 light"_s.arg(dark).arg(light)));
        QVERIFY(box->dump().patterned);
        // The stripes stay inside the outline: nothing beyond the frame.
        QCOMPARE(box->paintedBounds(), QRectF(0, 0, 40, 40));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for the slots to be found.
TOLVA_TEST_MAIN(TestLayer)
#include "tst_Layer.moc"
