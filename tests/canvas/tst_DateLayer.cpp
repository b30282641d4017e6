/*
 * Checks how a date header places its weekday, number and pill, and when a repeated configure call
 * redoes that work. Each test takes a layer that already has a frame, configures it, then reads
 * back child frames, display flags or the key. The placed width follows the frame as it stands
 * when configure is called, so a new frame needs another configure. The frame clock is shared by
 * the whole process, so it is made manual and reset before each test.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/DateLayer.h"
#include "canvas/TextLayer.h"
#include "ui/style/FrameClock.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// This is local time, so keys made from it are compared with each other and not with a literal.
const QDateTime dateLayerMonday(QDate(2026, 3, 2), QTime(0, 0));

std::shared_ptr<DateLayer> header(double width = 120)
{
    auto layer = DateLayer::make();
    layer->setFrame(QRectF(0, 0, width, 33));
    return layer;
}

} // namespace

class TestDateLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
    }

    void firstConfigurePlacesEvenAtWidthZero()
    {
        auto layer = header(0);
        // The value -1 stands for "not placed yet". A start value of 0 could not be told from a
        // layer already placed at width 0.
        QCOMPARE(layer->placedWidth(), -1.0);
        layer->configure(dateLayerMonday, false, false, false, 2, false);
        QCOMPARE(layer->placedWidth(), 0.0);
        QVERIFY(!layer->weekday().dumpText().isEmpty());
    }

    void sameArgumentsChangeNothing()
    {
        auto layer = header();
        layer->configure(dateLayerMonday, false, false, false, 2, false);
        // Drawing clears the display flags, so a flag found set further down can only come from
        // the second configure.
        layer->weekday().displayIfNeeded();
        layer->number().displayIfNeeded();
        const QRectF weekday = layer->weekday().frame();
        layer->configure(dateLayerMonday, false, false, false, 2, false);
        QVERIFY(!layer->weekday().needsDisplay());
        QVERIFY(!layer->number().needsDisplay());
        QCOMPARE(layer->weekday().frame(), weekday);
    }

    void widthOnlyReplaces()
    {
        auto layer = header();
        layer->configure(dateLayerMonday, false, false, false, 2, false);
        const QString key = layer->key();
        const double before = layer->weekday().frame().left();
        layer->setFrame(QRectF(0, 0, 160, 33));
        layer->configure(dateLayerMonday, false, false, false, 2, false);
        QCOMPARE(layer->key(), key);
        QCOMPARE(layer->placedWidth(), 160.0);
        // The group is centred, so 40 more points of width move it by half of that: 160 / 2 - 120
        // / 2 = 20.
        QCOMPARE(layer->weekday().frame().left(), before + 20);
    }

    void darkRebuilds()
    {
        auto layer = header();
        layer->configure(dateLayerMonday, false, false, false, 2, false);
        layer->weekday().displayIfNeeded();
        layer->configure(dateLayerMonday, false, false, true, 2, false);
        QVERIFY(layer->weekday().needsDisplay());
        QCOMPARE(layer->placedWidth(), 120.0);
    }

    void keysTellFractionsApart()
    {
        QVERIFY(DateLayer::keyOf(dateLayerMonday, false, false, false, 2, false)
            != DateLayer::keyOf(dateLayerMonday.addMSecs(250), false, false, false, 2, false));
        // The epoch in UTC gives 0 in every time zone. The other fields follow in argument order.
        QCOMPARE(DateLayer::keyOf(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), true, false, true, 2, false),
            u"0|true|false|true|2|false"_s);
    }

    // Today: a 20-point pill in the current-time colour, the number 5.5 inside it, the weekday 1 before it.
    void todayPill()
    {
        auto layer = header();
        layer->configure(dateLayerMonday, true, false, false, 2, false);
        const QRectF pill = layer->pill().frame();
        QVERIFY(layer->pill().fillColor().isValid());
        QCOMPARE(pill.height(), 20.0);
        // The centre lies 4 below the middle of the header, at 16.5 + 4 = 20.5, so the 20-point
        // pill starts at 10.5.
        QCOMPARE(pill.top(), 33.0 / 2 + 4 - 10);
        QCOMPARE(layer->number().frame().left(), pill.left() + 5.5);
        const double groupLeft = layer->weekday().frame().left();
        const double groupRight = pill.right();
        // The group runs from the weekday's left edge to the pill's right edge and is centred on
        // 60, half the default width.
        QVERIFY(std::abs((groupLeft + groupRight) / 2 - 60) < 0.01);

        // The next day: no pill, a 4-point gap.
        layer->configure(dateLayerMonday, false, true, false, 2, false);
        QVERIFY(!layer->pill().fillColor().isValid());
        // Without a fill the pill's frame still marks where the number starts, now without the 5.5
        // inset.
        QCOMPARE(layer->number().frame().left(), layer->pill().frame().left());
    }

    void narrowWeekday()
    {
        auto wide = header();
        wide->configure(dateLayerMonday, false, false, false, 2, false);
        auto narrow = header(60);
        narrow->configure(dateLayerMonday, false, false, false, 2, true);
        // Only the lengths are compared, so the test does not fix the wording of either form.
        QVERIFY(narrow->weekday().dumpText().size() < wide->weekday().dumpText().size());
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
TOLVA_TEST_MAIN(TestDateLayer)
#include "tst_DateLayer.moc"
