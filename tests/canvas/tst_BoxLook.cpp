/*
 * Checks when two BoxLook values count as equal. One fixed item is turned into a look, then the
 * item, the frame or one argument of BoxLook::of is changed and the results are compared. Data
 * rows pair each item change with the expected answer, so equality is tested both ways: a missed
 * difference fails, and so does a needless one.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/BoxLook.h"
#include "grid/GridItem.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

GridItem slot()
{
    GridItem item;
    item.key = u"book:1"_s;
    item.role = GridItem::Role::Mark;
    item.title = u"09:30 – 10:00"_s;
    item.start = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    item.bar = RGB { 1, 0, 0 };
    item.card = true;
    return item;
}

// Pins all the arguments but item and frame, so looks built here can differ only through those
// two; appearanceAndSize() repeats the same values and varies one at a time.
BoxLook look(const GridItem& item, QRectF frame = QRectF(10, 20, 100, 30))
{
    return BoxLook::of(item, frame, false, 2, false, std::nullopt, false, false, EventTextSize::Standard);
}

using BoxLookChange = std::function<void(GridItem&)>;

} // namespace

// Lets the function type travel through the test's data columns; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(BoxLookChange)

class TestBoxLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    // Every field the configuration reads changes the look, the card flag and the shade under it included.
    void fieldsThatReconfigure_data()
    {
        QTest::addColumn<BoxLookChange>("change");
        QTest::addColumn<bool>("differs");
        // The control row: if two looks of an unchanged item differed, the rows expecting a
        // difference would pass without proving anything.
        QTest::newRow("nothing") << BoxLookChange([](GridItem&) {}) << false;
        QTest::newRow("card") << BoxLookChange([](GridItem& i) { i.card = false; }) << true;
        QTest::newRow("under") << BoxLookChange([](GridItem& i) { i.under = 1; }) << true;
        QTest::newRow("title") << BoxLookChange([](GridItem& i) { i.title = u"10:00 – 10:30"_s; }) << true;
        QTest::newRow("time only") << BoxLookChange([](GridItem& i) { i.timeOnly = true; }) << true;
        // Zero votes are still a set value, so the look must differ from that of slot(), which
        // sets none.
        QTest::newRow("votes") << BoxLookChange([](GridItem& i) { i.unconfirmed = GridItem::Votes { 0, 0 }; }) << true;
        QTest::newRow("inset by a hair") << BoxLookChange([](GridItem& i) { i.inset.rwidth() += 1e-9; }) << true;
        QTest::newRow("reference only") << BoxLookChange([](GridItem& i) { i.editable = true; }) << false;
    }

    void fieldsThatReconfigure()
    {
        QFETCH(BoxLookChange, change);
        QFETCH(bool, differs);
        GridItem item = slot();
        // Taken before the change, because the same item is then altered in place.
        const BoxLook before = look(item);
        change(item);
        QCOMPARE(look(item) != before, differs);
    }

    // Frames compare exactly; a look differing only in its frame is the same at the other frame.
    void frames()
    {
        const BoxLook a = look(slot());
        const BoxLook b = look(slot(), QRectF(10, 20, 100, 30.000000001));
        QVERIFY(a != b);
        QVERIFY(a.at(b.frame) == b);
        // The counter-case: moving a look to b's frame must not hide a different title.
        GridItem other = slot();
        other.title = u"x"_s;
        QVERIFY(look(other).at(b.frame) != b);
    }

    void appearanceAndSize()
    {
        const GridItem item = slot();
        const BoxLook base = look(item);
        QVERIFY(
            BoxLook::of(item, base.frame, true, 2, false, std::nullopt, false, false, EventTextSize::Standard) != base);
        QVERIFY(BoxLook::of(item, base.frame, false, 1, false, std::nullopt, false, false, EventTextSize::Standard)
            != base);
        QVERIFY(
            BoxLook::of(item, base.frame, false, 2, false, std::nullopt, false, false, EventTextSize::Large) != base);
    }
};

TOLVA_TEST_MAIN(TestBoxLook)
#include "tst_BoxLook.moc"
