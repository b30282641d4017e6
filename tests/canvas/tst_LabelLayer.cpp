/*
 * Checks how a label configures itself from a grid item and a box, in its two forms: plain text
 * laid over a block, and a filled chip. The item's labelAbove flag picks the form, while the size
 * of the box decides how much text is shown and whether the label is hidden. One layer can be
 * configured again and again, so several tests reuse a label to see that nothing stale stays
 * behind. The shared frame clock is manual and reset before each test.
 */
#include "CanvasTestItems.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/BoxLayer.h"
#include "canvas/LabelLayer.h"
#include "canvas/ShapeLayer.h"
#include "canvas/TextLayer.h"
#include "grid/GridItem.h"
#include "ui/icons/Icon.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both forms share the same title, time, colours and inset, so differences between them come from
// the flag. No emblem is set, and a test that needs one adds it.
GridItem blockItem(bool above)
{
    GridItem item;
    item.key = u"b1"_s;
    item.role = GridItem::Role::Structure;
    item.title = u"Office hours"_s;
    item.time = u"09:00 – 12:00"_s;
    item.start = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    item.fill = RGB { 0.2, 0.5, 0.3 };
    item.text = RGB { 1, 1, 1 };
    item.labelAbove = above;
    item.inset = QSizeF(6, 3);
    item.z = 2;
    return item;
}

} // namespace

class TestLabelLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
    }

    void overBlock_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("hidden");
        // The text is inset by the item's 6 and 3 plus 1 more on each side, so x = 10 + 7, y = 20
        // + 4 and the width is 100 - 14 = 86. The remaining height of 9.9 is too low to show,
        // while 10 in the next row is enough.
        QTest::newRow("13.9 high") << QRectF(10, 20, 100, 13.9) << QRectF(17, 24, 86, 9.9) << true;
        QTest::newRow("14 high") << QRectF(10, 20, 100, 14) << QRectF(17, 24, 86, 10) << false;
        QTest::newRow("tall: at most 30") << QRectF(10, 20, 100, 200) << QRectF(17, 24, 86, 30) << false;
        // Here 13 - 14 would give a width of -1, which is held at 0. Width alone does not hide
        // this form, as the height is still 30.
        QTest::newRow("narrow: width 0") << QRectF(10, 20, 13, 60) << QRectF(17, 24, 0, 30) << false;
    }

    void overBlock()
    {
        QFETCH(QRectF, box);
        QFETCH(QRectF, frame);
        QFETCH(bool, hidden);
        auto label = LabelLayer::make();
        label->configure(blockItem(true), box, 2);
        QCOMPARE(label->frame(), frame);
        QCOMPARE(label->isHidden(), hidden);
        QVERIFY(label->emblem().isHidden());
        QVERIFY(!label->fillColor().isValid());
        // The text's frame is relative to the label, so it starts at (0, 0) and not at the label's
        // own position.
        QCOMPARE(label->text().frame(), QRectF(QPointF(0, 0), frame.size()));
        QCOMPARE(label->text().dumpText(), u"Office hours\n09:00 – 12:00"_s);
        QVERIFY(label->text().keepsParagraphs());
        QCOMPARE(label->zPosition(), 2.0);
    }

    void chip_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hidden");
        // The time needs a box at least 90 wide. One point less leaves the title alone, unwrapped.
        QTest::newRow("89 wide: title alone") << QRectF(0, 0, 89, 60) << 1.0 << false << u"Office hours"_s << false;
        // From 90 wide the height decides: at 39 only the start time follows on the title's line,
        // and at 40 the whole range goes below it.
        QTest::newRow("90 wide, short: time after")
            << QRectF(0, 0, 90, 39) << 1.0 << true << u"Office hours  09:00"_s << false;
        QTest::newRow("90 wide, tall: time below")
            << QRectF(0, 0, 90, 40) << 1.0 << true << u"Office hours\n09:00 – 12:00"_s << false;
        // Even a slightly transparent item hides its chip. The text is still filled in, so text
        // and visibility are checked apart.
        QTest::newRow("alpha 0.99") << QRectF(0, 0, 120, 60) << 0.99 << true << u"Office hours\n09:00 – 12:00"_s
                                    << true;
        QTest::newRow("too low") << QRectF(0, 0, 120, 7.9) << 1.0 << true << u"Office hours  09:00"_s << true;
    }

    void chip()
    {
        QFETCH(QRectF, box);
        QFETCH(double, alpha);
        QFETCH(bool, wrapped);
        QFETCH(QString, text);
        QFETCH(bool, hidden);
        GridItem item = blockItem(false);
        item.alpha = alpha;
        auto label = LabelLayer::make();
        label->configure(item, box, 2);
        QCOMPARE(label->text().isWrapped(), wrapped);
        QCOMPARE(label->text().dumpText(), text);
        QCOMPARE(label->isHidden(), hidden);
        // Each box starts at (0, 0), so this is the chip's own offset inside the box.
        QCOMPARE(label->frame().topLeft(), QPointF(2, 1));
        // An unwrapped chip is a single line and stays low even though its box is 60 high.
        if (!wrapped)
            QVERIFY(label->frame().height() <= 20);
    }

    // A chip after an over-block label looks like a fresh chip.
    void chipAfterOverBlock()
    {
        GridItem item = blockItem(false);
        auto reused = LabelLayer::make();
        // The first configure leaves paragraphs kept, no fill and an over-block frame. The second
        // must replace all of these, as the layer is the same object.
        reused->configure(blockItem(true), QRectF(0, 0, 120, 60), 2);
        reused->configure(item, QRectF(0, 0, 120, 60), 2);
        auto fresh = LabelLayer::make();
        fresh->configure(item, QRectF(0, 0, 120, 60), 2);
        QCOMPARE(reused->frame(), fresh->frame());
        QCOMPARE(reused->text().frame(), fresh->text().frame());
        QCOMPARE(reused->text().isWrapped(), fresh->text().isWrapped());
        QCOMPARE(reused->text().keepsParagraphs(), fresh->text().keepsParagraphs());
        QCOMPARE(reused->fillColor(), fresh->fillColor());
    }

    void hoverTone()
    {
        GridItem item = blockItem(false);
        auto label = LabelLayer::make();
        label->configure(item, QRectF(0, 0, 120, 60), 2, true, false);
        // The tone is worked out from the item's fill with the same last flag that configure
        // received.
        QCOMPARE(label->fillColor(), toColor(BoxLayer::hoverTone(item.fill, false)));
        // Selection wins over hover: the layer is still configured as hovered, yet it shows the
        // plain fill.
        item.selected = true;
        label->configure(item, QRectF(0, 0, 120, 60), 2, true, false);
        QCOMPARE(label->fillColor(), toColor(item.fill));
    }

    // The icon: scaled into 12 points, rebuilt only for another icon, hidden on chips under 20 wide.
    void emblem()
    {
        GridItem item = blockItem(false);
        item.emblem = Icon::clock();
        auto label = LabelLayer::make();
        label->configure(item, QRectF(0, 0, 120, 60), 2);
        QVERIFY(!label->emblem().isHidden());
        QCOMPARE(label->emblem().frame(), QRectF(4, 4, 12, 12));
        // The path may pass 12 by 0.01 to allow for rounding when it is scaled.
        QVERIFY(label->emblem().path().boundingRect().right() <= 12.01);
        QCOMPARE(label->emblemIcon(), std::optional<Icon>(Icon::clock()));

        // The item still has its icon here, so only the narrow box can hide the emblem.
        label->configure(item, QRectF(0, 0, 18, 60), 2);
        QVERIFY(label->frame().width() < 20);
        QVERIFY(label->emblem().isHidden());

        // The box is wide again, so this time the emblem is hidden because the item has no icon.
        item.emblem.reset();
        label->configure(item, QRectF(0, 0, 120, 60), 2);
        QVERIFY(label->emblem().isHidden());
        // Hiding keeps the last icon on record along with its layer, so the same icon can come
        // back without a rebuild.
        QCOMPARE(label->emblemIcon(), std::optional<Icon>(Icon::clock()));
    }
};

TOLVA_TEST_MAIN(TestLabelLayer)
#include "tst_LabelLayer.moc"
