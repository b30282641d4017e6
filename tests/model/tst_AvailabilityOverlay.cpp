/*
 * Tests the overlay's state on its own: each test builds a fresh AvailabilityOverlay, sets keys,
 * picks or tasks on it and reads back what follows from them. Held and latched flags open the eye,
 * the shown and hovered sets decide which structures it covers, and pick mode is the open eye with
 * no structures. Turn numbers and ModelTask holds guard the delayed steps, and one test checks
 * what reset() drops and what it keeps.
 */
#include "TestMain.h"
#include "model/overlay/AvailabilityOverlay.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Builds a new set on each call, so a repeated setter call with the same ids is compared by
// content, not by instance.
QSet<QString> availabilityOverlaySetOf(std::initializer_list<QString> ids)
{
    return QSet<QString>(ids);
}

} // namespace

class TestAvailabilityOverlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A setter tells whether the value really changed, so the model marks only real changes.
    void settersTellRealChanges()
    {
        AvailabilityOverlay overlay;
        QVERIFY(overlay.setOverlayHeld(true));
        QVERIFY(!overlay.setOverlayHeld(true));
        // False is the starting value, so setting it reports no change.
        QVERIFY(!overlay.setCommandHeld(false));
        QVERIFY(overlay.setShiftHeld(true));
        QVERIFY(overlay.setOverlayLatched(true));
        QVERIFY(overlay.setHoverStructures(availabilityOverlaySetOf({ u"A"_s })));
        QVERIFY(!overlay.setHoverStructures(availabilityOverlaySetOf({ u"A"_s })));
        QVERIFY(overlay.setShownStructures(availabilityOverlaySetOf({ u"A"_s })));
        QVERIFY(!overlay.setShownStructures(availabilityOverlaySetOf({ u"A"_s })));
    }

    // An empty pick is no pick.
    void emptyPickIsNone()
    {
        AvailabilityOverlay overlay;
        // Nothing was picked, so an empty set changes nothing; further down it does, because it
        // takes away the pick of A.
        QVERIFY(!overlay.setShownStructures(QSet<QString>()));
        QVERIFY(!overlay.shownStructures());
        overlay.setShownStructures(availabilityOverlaySetOf({ u"A"_s }));
        QVERIFY(overlay.setShownStructures(QSet<QString>()));
        QVERIFY(!overlay.shownStructures());
    }

    // What opens the eye, and which structures the overlay then shows.
    void eyeAndStructures_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("pickMode");
        QTest::addColumn<QStringList>("structures"); // empty: none
        QTest::newRow("nothing") << u"none"_s << false << false << QStringList {};
        QTest::newRow("command alone") << u"command"_s << false << false << QStringList {};
        QTest::newRow("eye") << u"eye"_s << true << true << QStringList {};
        QTest::newRow("shift") << u"shift"_s << true << true << QStringList {};
        QTest::newRow("latched") << u"latched"_s << true << true << QStringList {};
        QTest::newRow("picked") << u"picked"_s << true << false << QStringList { u"A"_s };
        // The hovered B stands in for the picked A; the two sets are not merged.
        QTest::newRow("hover over a pick") << u"hover"_s << true << false << QStringList { u"B"_s };
    }
    void eyeAndStructures()
    {
        QFETCH(QString, way);
        QFETCH(bool, open);
        QFETCH(bool, pickMode);
        QFETCH(QStringList, structures);
        AvailabilityOverlay overlay;
        if (way == u"command"_s)
            overlay.setCommandHeld(true);
        else if (way == u"eye"_s)
            overlay.setOverlayHeld(true);
        else if (way == u"shift"_s)
            overlay.setShiftHeld(true);
        else if (way == u"latched"_s)
            overlay.setOverlayLatched(true);
        else if (way == u"picked"_s || way == u"hover"_s)
            overlay.setShownStructures(availabilityOverlaySetOf({ u"A"_s }));
        // Runs on top of the chain above, so the hover row has A picked and B hovered.
        if (way == u"hover"_s)
            overlay.setHoverStructures(availabilityOverlaySetOf({ u"B"_s }));
        QCOMPARE(overlay.eyeOpen(), open);
        QCOMPARE(overlay.pickModeOn(), pickMode);
        // No structures is nullopt, which does not equal an optional holding an empty set.
        const std::optional<QSet<QString>> expected = structures.isEmpty()
            ? std::nullopt
            : std::optional(QSet<QString>(structures.cbegin(), structures.cend()));
        QCOMPARE(overlay.overlayStructures(), expected);
    }

    // The overlay's own pick gives back the pick it replaced, once.
    void overlayPickRoundTrip()
    {
        AvailabilityOverlay overlay;
        // S is the pick being replaced, kept for the return; giving it back also ends the
        // overlay's pick, so a second call has nothing to return.
        overlay.takeOverlayPick(u"S"_s);
        QVERIFY(overlay.overlayPick());
        QCOMPARE(overlay.giveBackOverlayPick(), std::optional(u"S"_s));
        QVERIFY(!overlay.overlayPick());
        QCOMPARE(overlay.giveBackOverlayPick(), std::nullopt);
    }

    // Holds are renewed at most every 0.5 s.
    void renewHolds_data()
    {
        // The gap must be longer than 500 ms: exactly 500 is refused, 501 passes.
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("at once") << 0 << false;
        QTest::newRow("0.4 s") << 400 << false;
        QTest::newRow("0.5 s") << 500 << false;
        QTest::newRow("0.501 s") << 501 << true;
    }
    void renewHolds()
    {
        QFETCH(int, afterMs);
        QFETCH(bool, renewed);
        // Fixed times are passed in, so the test waits for no clock.
        const QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc());
        AvailabilityOverlay overlay;
        QVERIFY(overlay.renewHolds(start)); // the first is always due
        QCOMPARE(overlay.renewHolds(start.addMSecs(afterMs)), renewed);
    }

    // A connection change forgets the server's structure picks; the keys,
    // the week, the calendar picks and their hold stay.
    void resetForgetsStructurePicks()
    {
        AvailabilityOverlay overlay;
        overlay.setOverlayLatched(true);
        overlay.setShownStructures(availabilityOverlaySetOf({ u"A"_s }));
        overlay.setHoverStructures(availabilityOverlaySetOf({ u"B"_s }));
        overlay.setBeforeOverlayWeek(OverlayWeekReturn { 3, false, QDateTime(), std::nullopt });
        overlay.setPreviousCalendar(u"work"_s);
        overlay.setCalendarBefore(u"home"_s);
        // The test keeps its own handles: cancelling inside the overlay shows on them, which is
        // how the checks below tell a dropped hold from a kept one.
        ModelTask structureRevert;
        ModelTask calendarRevert;
        overlay.setStructureRevert(structureRevert);
        overlay.setCalendarRevert(calendarRevert);
        // The turn is drawn before reset(), so a true answer afterwards would let a stale clear
        // act on the new state.
        const quint64 turn = overlay.nextHoverTurn();

        overlay.reset();

        QVERIFY(!overlay.shownStructures());
        QVERIFY(!overlay.hoverStructures());
        QVERIFY(structureRevert.isCancelled());
        QVERIFY(!overlay.isHoverTurn(turn)); // a hover clear on its way no longer acts
        QVERIFY(overlay.overlayLatched());
        QCOMPARE(overlay.beforeOverlayWeek()->dayCount, 3);
        QCOMPARE(overlay.previousCalendar(), std::optional(u"work"_s));
        QCOMPARE(overlay.calendarBefore(), std::optional(u"home"_s));
        QVERIFY(!calendarRevert.isCancelled());
    }

    // Only the newest hover turn acts; a replaced hold is cancelled.
    void turnsAndHolds()
    {
        AvailabilityOverlay overlay;
        const quint64 first = overlay.nextHoverTurn();
        QVERIFY(overlay.isHoverTurn(first));
        const quint64 second = overlay.nextHoverTurn();
        QVERIFY(!overlay.isHoverTurn(first));
        QVERIFY(overlay.isHoverTurn(second));

        ModelTask hold;
        overlay.setStructureRevert(hold);
        // Setting the same hold again must not cancel it, though it replaces itself; cancelling
        // what was there without comparing would fail here.
        overlay.setStructureRevert(hold);
        QVERIFY(!hold.isCancelled());
        // A default-constructed task takes the hold's place, which cancels it.
        overlay.setStructureRevert(ModelTask());
        QVERIFY(hold.isCancelled());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestAvailabilityOverlay)
#include "tst_AvailabilityOverlay.moc"
