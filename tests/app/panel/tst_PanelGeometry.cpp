// The inspector panel's placement, throw and spring rules, as pure functions.
#include "TestMain.h"
#include "app/panel/PanelGeometry.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace inspector;

Q_DECLARE_METATYPE(inspector::Dock)

namespace {

/// A 1200 × 800 window whose calendar area runs from x 300 to 1000 and y 20
/// to 740 (y up), with the sidebar's edge at 278; the window is its screen.
Frame windowFrame(bool narrow = false)
{
    Frame f;
    f.window = QRectF(0, 0, 1200, 800);
    f.screen = f.window;
    f.calendar = QRectF(300, 20, 700, 720);
    f.leftEdge = 278;
    f.narrow = narrow;
    return f;
}

const QSizeF cardSize(358, 300);

} // namespace

class TestInspectorGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedDocks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Dock>("expected");
        const Dock fallback { Side::Outside, Row::Top };
        QTest::newRow("right-bottom") << u"right-bottom"_s << Dock { Side::Right, Row::Bottom };
        QTest::newRow("side alone") << u"left"_s << fallback;
        QTest::newRow("empty") << QString() << fallback;
        QTest::newRow("swapped") << u"middle-left"_s << fallback;
        QTest::newRow("unknown side") << u"up-top"_s << fallback;
        QTest::newRow("trailing dash") << u"outside-top-"_s << Dock { Side::Outside, Row::Top };
        QTest::newRow("three segments") << u"left-middle-bottom"_s << Dock { Side::Left, Row::Bottom };
    }
    void storedDocks()
    {
        QFETCH(QString, stored);
        QFETCH(Dock, expected);
        const Dock fallback { Side::Outside, Row::Top };
        QCOMPARE(Dock::parse(stored.isNull() ? std::nullopt : std::optional<QString>(stored), fallback), expected);
        QCOMPARE(Dock::parse(std::nullopt, Dock { Side::Left, Row::Middle }), (Dock { Side::Left, Row::Middle }));
        QCOMPARE(expected.stored(), rawValue(expected.side) + u'-' + rawValue(expected.row));
    }

    void candidatesInOrder()
    {
        const QList<Dock> outsideMiddle { { Side::Outside, Row::Middle }, { Side::Left, Row::Middle },
            { Side::Left, Row::Top }, { Side::Left, Row::Bottom }, { Side::Outside, Row::Top },
            { Side::Outside, Row::Bottom } };
        QCOMPARE(dockCandidates({ Side::Outside, Row::Middle }), outsideMiddle);
        const QList<Dock> leftTop { { Side::Left, Row::Top }, { Side::Right, Row::Top }, { Side::Right, Row::Middle },
            { Side::Right, Row::Bottom }, { Side::Left, Row::Middle }, { Side::Left, Row::Bottom } };
        QCOMPARE(dockCandidates({ Side::Left, Row::Top }), leftTop);
    }

    void outsideDocksInsideTheWindow()
    {
        // With the window as the screen, "outside" comes back within its right edge.
        const QRectF outside = docked(cardSize, { Side::Outside, Row::Top }, windowFrame());
        QCOMPARE(outside, QRectF(1200 - 8 - 358, 740 - 8 - 300, 358, 300));
        QVERIFY(windowFrame().window.contains(outside));
        // Without a screen it stands beyond the window's edge.
        Frame unclamped = windowFrame();
        unclamped.screen.reset();
        QCOMPARE(docked(cardSize, { Side::Outside, Row::Bottom }, unclamped).topLeft(), QPointF(1210, 28));
        // The left side starts at the sidebar's edge, without the margin.
        QCOMPARE(docked(cardSize, { Side::Left, Row::Middle }, windowFrame()).topLeft(), QPointF(278, 380 - 150));
        // A tall card is cut to the area, but never below 80 points.
        QCOMPARE(docked(QSizeF(358, 2000), { Side::Right, Row::Top }, windowFrame()).height(), 704.0);
        Frame tiny = windowFrame();
        tiny.calendar = QRectF(300, 20, 700, 40);
        QCOMPARE(docked(QSizeF(358, 2000), { Side::Right, Row::Top }, tiny).height(), 80.0);
    }

    void clearDocks()
    {
        const Frame f = windowFrame();
        const Dock current { Side::Outside, Row::Top };
        // Clear of the dock already: it stays.
        QCOMPARE(dockClear(QRectF(300, 30, 100, 40), cardSize, current, f), current);
        // Under the current dock: the other side, same row first.
        const QRectF underTop(900, 600, 60, 40);
        QCOMPARE(dockClear(underTop, cardSize, current, f), (Dock { Side::Left, Row::Top }));
        // A point-sized target keeps the dock even when covered.
        QCOMPARE(dockClear(QRectF(900, 600, 1, 1), cardSize, current, f), current);
        QCOMPARE(dockClear(std::nullopt, cardSize, current, f), current);
        // Covered everywhere: the current dock.
        QCOMPARE(dockClear(QRectF(0, 0, 1200, 800), cardSize, current, f), current);
    }

    void besideTheRange()
    {
        const Frame f = windowFrame();
        // Room on the right: 8 points right of the range, top level with its top.
        QCOMPARE(besideRange(QRectF(400, 300, 100, 200), cardSize, f), QRectF(508, 200, 358, 300));
        // No room on the right: on the left.
        QCOMPARE(besideRange(QRectF(800, 300, 100, 200), cardSize, f).left(), 800 - 8 - 358.0);
        // Kept inside the area at the bottom.
        QCOMPARE(besideRange(QRectF(400, 30, 100, 60), cardSize, f).top(), 28.0);
    }

    void besideTheWindow()
    {
        // The window is the overlay's whole screen: never room beside it.
        QVERIFY(!besideWindow(cardSize, windowFrame(true)));
        Frame wide = windowFrame(true);
        wide.screen = QRectF(0, 0, 1800, 1000);
        QCOMPARE(besideWindow(cardSize, wide)->left(), 1208.0);
        wide.screen = QRectF(-600, 0, 1700 + 100, 1000);
        QCOMPARE(besideWindow(cardSize, wide)->left(), -8 - 358.0);
        // The regular width class never stands beside the window.
        wide.narrow = false;
        QVERIFY(!besideWindow(cardSize, wide));
    }

    void todayMovesToTheMiddle()
    {
        // Seven columns of 100 points from x 300; the editor covers 278...550.
        const QRectF calendar(300, 20, 700, 720);
        const QRectF editor(278, 200, 272, 300);
        QCOMPARE(todayShift(1, 7, editor, calendar), std::optional<int>(-2));
        QCOMPARE(todayShift(0, 7, editor, calendar), std::optional<int>(-3));
        // Today in a clear column, or the middle column covered: nothing moves.
        QCOMPARE(todayShift(5, 7, editor, calendar), std::nullopt);
        QCOMPARE(todayShift(1, 7, QRectF(278, 200, 500, 300), calendar), std::nullopt);
    }

    void throws_data()
    {
        QTest::addColumn<QRectF>("card");
        QTest::addColumn<QPointF>("velocity");
        QTest::addColumn<Dock>("expected");
        // Calendar area: x 300...1000, y 20...740 (thirds at 260 and 500).
        QTest::newRow("slow, left and low")
            << QRectF(320, 40, 358, 100) << QPointF() << Dock { Side::Left, Row::Bottom };
        QTest::newRow("slow, right and middle")
            << QRectF(600, 300, 358, 100) << QPointF() << Dock { Side::Right, Row::Middle };
        // The centre 400 left of the right edge, flicked right at 2000 points a second: 500 further.
        QTest::newRow("flick right") << QRectF(1000 - 400 - 179, 600, 358, 100) << QPointF(2000, 0)
                                     << Dock { Side::Outside, Row::Top };
        QTest::newRow("flick down") << QRectF(400, 600, 358, 100) << QPointF(0, -2000)
                                    << Dock { Side::Left, Row::Bottom };
    }
    void throws()
    {
        QFETCH(QRectF, card);
        QFETCH(QPointF, velocity);
        QFETCH(Dock, expected);
        const QRectF calendar = windowFrame().calendar;
        const QPointF centre = projectedCentre(card, velocity);
        QCOMPARE((Dock { throwSide(centre.x(), calendar, card.width()), throwRow(centre.y(), calendar) }), expected);
    }

    void velocityFromRecentSamples()
    {
        QList<Sample> samples;
        addSample(samples, { 0.00, QPointF(0, 0) });
        addSample(samples, { 0.05, QPointF(50, 0) });
        addSample(samples, { 0.10, QPointF(100, 0) });
        QCOMPARE(throwVelocity(samples), QPointF(1000, 0));
        // Older than 0.1 s before the newest: dropped as it comes.
        addSample(samples, { 0.16, QPointF(100, 0) });
        QCOMPARE(samples.size(), 2);
        QCOMPARE(throwVelocity(samples), QPointF(0, 0));
        // A span of 5 ms or less gives no velocity.
        const QList<Sample> quick { { 1.0, QPointF(0, 0) }, { 1.004, QPointF(40, 0) } };
        QCOMPARE(throwVelocity(quick), QPointF());
        QCOMPARE(throwVelocity({}), QPointF());
    }

    void springComesToRest()
    {
        SpringState state { QPointF(0, 0), QPointF(0, 0) };
        const QPointF target(300, -120);
        int ticks = 0;
        while (!springRests(state, target) && ticks < 1000) {
            state = springStep(state, target, springTick);
            ++ticks;
        }
        QVERIFY(springRests(state, target));
        // About 0.9 of critical damping: settles well within two seconds, overshooting little.
        QVERIFY2(ticks < 240, qPrintable(QString::number(ticks)));
        // A stalled frame moves no further than a 1/30 s step.
        const SpringState start { QPointF(0, 0), QPointF(0, 0) };
        QCOMPARE(springStep(start, target, 1.0).p, springStep(start, target, 1.0 / 30).p);
    }

    void swipes_data()
    {
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("drags");
        QTest::newRow("vertical over a list") << QPointF(0, 6) << true << false;
        QTest::newRow("equal deltas count as vertical") << QPointF(4, -4) << true << false;
        QTest::newRow("mostly horizontal over a list") << QPointF(5, 4) << true << true;
        QTest::newRow("vertical over nothing that scrolls") << QPointF(0, 6) << false << true;
    }
    void swipes()
    {
        QFETCH(QPointF, delta);
        QFETCH(bool, scrolls);
        QFETCH(bool, drags);
        QCOMPARE(swipeDrags(delta, scrolls), drags);
    }

    void backspaceTakesOneCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"ab"_s << u"a"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("combining accent") << u"ne\u0301"_s << u"n"_s;
        QTest::newRow("skin tone") << u"a\U0001F44D\U0001F3FD"_s << u"a"_s;
        QTest::newRow("flag") << u"x\U0001F1E9\U0001F1EA"_s << u"x"_s;
    }
    void backspaceTakesOneCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(droppingLastCharacter(text), expected);
    }

    void flippingIsItsOwnInverse()
    {
        const QRectF down(10, 20, 100, 50);
        QCOMPARE(flipped(down, 800), QRectF(10, 730, 100, 50));
        QCOMPARE(flipped(flipped(down, 800), 800), down);
    }
};

TOLVA_TEST_MAIN(TestInspectorGeometry)
#include "tst_PanelGeometry.moc"
