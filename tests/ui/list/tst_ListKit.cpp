// The list kit: drag arithmetic, branch paths, press flash and fade.
#include "TestMain.h"
#include "base/RGB.h"
#include "ui/list/Branched.h"
#include "ui/list/ListKit.h"
#include "ui/list/ListMover.h"
#include "ui/list/Reorder.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QList<ReorderItem> threeRows()
{
    return { { u"a"_s, 34 }, { u"b"_s, 34 }, { u"c"_s, 34 } };
}

} // namespace

class ListKitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
    }

    // Rows slide out of the dragged row's way once its edge passes their middle.
    void offsets_data()
    {
        QTest::addColumn<QString>("dragging");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QList<double>>("expected");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("a down 40: b slides up")
            << u"a"_s << 40.0 << QList<double> { 40, -34, 0 } << QStringList { u"b"_s, u"a"_s, u"c"_s };
        QTest::newRow("a down 17: b's middle meets a's bottom, nothing moves")
            << u"a"_s << 17.0 << QList<double> { 17, 0, 0 } << QStringList { u"a"_s, u"b"_s, u"c"_s };
        QTest::newRow("c up 40: b slides down")
            << u"c"_s << -40.0 << QList<double> { 0, 34, -40 } << QStringList { u"a"_s, u"c"_s, u"b"_s };
        QTest::newRow("a far down: last place")
            << u"a"_s << 500.0 << QList<double> { 500, -34, -34 } << QStringList { u"b"_s, u"c"_s, u"a"_s };
        QTest::newRow("unknown dragged id")
            << u"x"_s << 40.0 << QList<double> { 0, 0, 0 } << QStringList { u"a"_s, u"b"_s, u"c"_s };
    }
    void offsets()
    {
        QFETCH(QString, dragging);
        QFETCH(double, dy);
        QFETCH(QList<double>, expected);
        QFETCH(QStringList, order);
        const QList<ReorderItem> items = threeRows();
        for (qsizetype i = 0; i < items.size(); ++i)
            QCOMPARE(Reorder::offset(items[i].id, items, dragging, dy), expected[i]);
        QCOMPARE(Reorder::offsets(items, dragging, dy), expected);
        QCOMPARE(Reorder::order(items, dragging, dy), order);
    }

    // The dragged row's middle, and where a drop counts as outside the group.
    void middles()
    {
        const QList<ReorderItem> items = threeRows();
        QCOMPARE(Reorder::middle(u"a"_s, items, 0), std::optional<double>(17));
        QCOMPARE(Reorder::middle(u"a"_s, items, -17), std::optional<double>(0));
        QCOMPARE(Reorder::middle(u"c"_s, items, 17), std::optional<double>(102));
        QCOMPARE(Reorder::middle(u"x"_s, items, 0), std::nullopt);
        QVERIFY(!ListMover::outside(0, 102));
        QVERIFY(!ListMover::outside(102, 102));
        QVERIFY(ListMover::outside(-0.5, 102));
        QVERIFY(ListMover::outside(102.5, 102));
    }

    // A drop outside the group goes to `beyond` first; when it takes the drop nothing is reordered.
    void dropBeyond()
    {
        QWidget row;
        ListDragState state;
        QStringList reordered;
        int offered = 0;
        bool take = true;
        ListMover mover(&row, &state,
            { u"c"_s, u"g"_s, [] { return threeRows(); }, false,
                [&](double) {
                    ++offered;
                    return take;
                },
                [&](const QStringList& order) { reordered = order; } });
        mover.moved(60);
        QVERIFY(mover.lifted());
        mover.ended();
        QCOMPARE(offered, 1);
        QVERIFY(reordered.isEmpty());
        QVERIFY(!state.drag());
        // Declined: the row goes to its group's first place.
        take = false;
        ListMover first(&row, &state,
            { u"c"_s, u"g"_s, [] { return threeRows(); }, false, [&](double) { return take; },
                [&](const QStringList& order) { reordered = order; } });
        first.moved(-120);
        first.ended();
        QCOMPARE(reordered, (QStringList { u"c"_s, u"a"_s, u"b"_s }));
    }

    // A press that travels less than 4 points stays a click and starts no drag.
    void shortPressStartsNoDrag()
    {
        QWidget row;
        row.resize(100, 34);
        ListDragState state;
        ListMover mover(&row, &state, { u"a"_s, u"g"_s, [] { return threeRows(); }, false, {}, {} });
        QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent move(
            QEvent::MouseMove, QPointF(10, 13), row.mapToGlobal(QPointF(10, 13)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&row, &move);
        QVERIFY(!state.drag());
        QMouseEvent further(
            QEvent::MouseMove, QPointF(10, 20), row.mapToGlobal(QPointF(10, 20)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&row, &further);
        QVERIFY(state.drag());
        QCOMPARE(state.drag()->dy, 10.0);
    }

    // The tree: the trunk runs to each leaf's elbow; leaves are drawn by position, not report order.
    void branchPaths()
    {
        const QList<BranchPath> one = Branched::paths({ { 30, false, true } });
        QCOMPARE(one.size(), 1);
        const QPainterPath& path = one.first().path;
        QCOMPARE(path.elementAt(0).x, 13.5);
        QCOMPARE(path.elementAt(0).y, 0.0);
        QCOMPARE(path.elementAt(1).x, 13.5);
        QCOMPARE(path.elementAt(1).y, 22.0);
        QCOMPARE(path.currentPosition(), QPointF(21, 30));
        // An arc of radius 8 passes through the point at 45 degrees of its circle.
        QVERIFY(path.boundingRect().contains(QPointF(13.5 + 8 - 8 / std::sqrt(2.0) + 0.01, 30 - 8 / std::sqrt(2.0))));

        // Out of order, 6 apart: the second elbow has radius 6 and no vertical part.
        const QList<BranchPath> two = Branched::paths({ { 36, true, false }, { 30, false, true } });
        QCOMPARE(two.size(), 2);
        QVERIFY(!two[0].dashed);
        QVERIFY(two[1].dashed);
        QVERIFY(!two[1].shown);
        QCOMPARE(two[1].path.elementAt(0).y, 30.0);
        // Radius 6 straight from the last leaf: the curve spans the whole 6 points down and across.
        QCOMPARE(two[1].path.controlPointRect().topLeft(), QPointF(13.5, 30));
        QVERIFY(two[1].path.elementAt(1).isCurveTo());
        QCOMPARE(two[1].path.currentPosition(), QPointF(21, 36));
        QVERIFY(Branched::paths({}).isEmpty());
    }

    // Leaves registered on rows are found below the container, hidden ones left out.
    void leavesFromRows()
    {
        QWidget container;
        container.resize(200, 200);
        auto* block = new QWidget(&container);
        block->setGeometry(0, 40, 200, 100);
        auto* row = new QWidget(block);
        row->setGeometry(21, 10, 179, 34);
        auto* gone = new QWidget(block);
        gone->setGeometry(21, 44, 179, 34);
        gone->hide();
        Branched::branchLeaf(row, true, false);
        Branched::branchLeaf(gone, false, true);
        const QList<BranchLeaf> leaves = Branched::leaves(&container);
        QCOMPARE(leaves.size(), 1);
        QCOMPARE(leaves.first().y, 67.0);
        QVERIFY(leaves.first().dashed);
        QVERIFY(!leaves.first().shown);
    }

    // The flash: on at once, off 0.1 s later; two clicks give two resets.
    void pressFlash()
    {
        QObject owner;
        QList<bool> flags;
        Press::click(&owner, [&](bool on) { flags.append(on); });
        QCOMPARE(flags, QList<bool> { true });
        FrameClock::shared().advance(0.05);
        Press::click(&owner, [&](bool on) { flags.append(on); });
        FrameClock::shared().advance(0.06);
        QCOMPARE(flags, (QList<bool> { true, true, false }));
        FrameClock::shared().advance(0.1);
        QCOMPARE(flags, (QList<bool> { true, true, false, false }));
    }

    // Pressed scales, and reduced motion keeps the size.
    void pressScales()
    {
        Motion::setReducedOverride(false);
        QCOMPARE(PressSpring::pressedScale(true), 0.985);
        QCOMPARE(PressSpring::pressedScale(false), 0.82);
        Motion::setReducedOverride(true);
        QCOMPARE(PressSpring::pressedScale(true), 1.0);
        QCOMPARE(PressSpring::pressedScale(false), 1.0);
        Motion::setReducedOverride(std::nullopt);
    }

    // A name that reaches into the last 14 points fades there, even when it just fits.
    void fade()
    {
        QVERIFY(!FadeTruncated::fades(80, 100));
        QVERIFY(FadeTruncated::fades(90, 100));
        QVERIFY(FadeTruncated::fades(120, 100));
        QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            FadeTruncated::paint(painter, QRectF(0, 0, 100, 20), QString(40, u'W'), ListName::font(14), Qt::black);
        }
        int leadAlpha = 0;
        int tailAlpha = 0;
        for (int y = 0; y < 20; ++y) {
            leadAlpha = std::max(leadAlpha, qAlpha(image.pixel(5, y)));
            tailAlpha = std::max(tailAlpha, qAlpha(image.pixel(99, y)));
        }
        QVERIFY(leadAlpha > 200);
        QVERIFY(tailAlpha < 30);
    }

    // A box is copied from a picture kept for its look; the copy matches a box
    // drawn afresh (a turned painter draws afresh) wherever it lands within a
    // pixel, on a plain and a doubled device, and looks that differ only in
    // colour, state or place never share a picture.
    void checkboxKept_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("dashed");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("on, whole pixel") << true << false << 1.0 << QPointF(4, 3);
        QTest::newRow("on, between pixels") << true << false << 1.0 << QPointF(4.5, 3.25);
        QTest::newRow("off") << false << false << 1.0 << QPointF(4.3, 3.7);
        QTest::newRow("on, doubled device") << true << false << 2.0 << QPointF(4.25, 3);
        QTest::newRow("off, doubled device") << false << false << 2.0 << QPointF(4, 3.5);
    }
    void checkboxKept()
    {
        QFETCH(bool, on);
        QFETCH(bool, dashed);
        QFETCH(double, ratio);
        QFETCH(QPointF, at);
        const auto picture = [&](const RGB& rgb, bool turned) {
            QImage image(QSize(60, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            if (turned)
                painter.rotate(1e-9);
            for (int i = 0; i < 3; ++i)
                ListCheckbox::paint(painter, QRectF(at + QPointF(i * 19, 0), QSizeF(14, 14)), on, rgb, dashed);
            return image;
        };
        const RGB blue { 0.2, 0.4, 0.9 };
        const RGB red { 0.9, 0.2, 0.1 };
        for (const RGB& rgb : { blue, red, blue }) {
            const QImage kept = picture(rgb, false);
            const QImage fresh = picture(rgb, true);
            int worst = 0;
            for (int y = 0; y < kept.height(); ++y)
                for (int x = 0; x < kept.width(); ++x) {
                    const QRgb a = kept.pixel(x, y);
                    const QRgb b = fresh.pixel(x, y);
                    worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)) });
                }
            // Blending the picture rounds once more at the soft edges: a level or two at most.
            QVERIFY2(worst <= 2, qPrintable(u"differs by %1"_s.arg(worst)));
            // The box is drawn: its colour shows where the fill or the outline is.
            const QColor corner = kept.pixelColor(QPoint(int((at.x() + 10) * ratio), int((at.y() + 11) * ratio)));
            const QColor centre = kept.pixelColor(QPoint(int((at.x() + 7) * ratio), int((at.y() + 7) * ratio)));
            const QColor edge = kept.pixelColor(QPoint(int((at.x() + 7) * ratio), int((at.y() + 0.75) * ratio)));
            if (on)
                QVERIFY2(std::abs(corner.redF() - rgb.r) < 0.02 && std::abs(corner.blueF() - rgb.b) < 0.02,
                    qPrintable(corner.name()));
            else
                QVERIFY2(centre == Qt::white && (dashed || edge != Qt::white),
                    qPrintable(centre.name() + u' ' + edge.name()));
        }
    }

    // The "+" button answers in a square 4 points larger on every side and draws at size − 2.
    void addButton()
    {
        int clicks = 0;
        ListAddButton button(16, u"New availability"_s, [&] { ++clicks; });
        QCOMPARE(button.size(), QSize(24, 24));
        QCOMPARE(button.glyphSize(), 14.0);
        QCOMPARE(button.toolTip(), u"New availability"_s);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicks, 1);
    }
};

TOLVA_TEST_MAIN(ListKitTest)
#include "tst_ListKit.moc"
