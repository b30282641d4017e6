#include "TestMain.h"
#include "base/Clock.h"

#include <QTest>

using namespace std::chrono_literals;

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Due timers fire in due order (made order for ties) with now() at their
    // due time; timers made while firing fire in the same advance when due.
    void manualClockFiresInOrder()
    {
        const QDateTime start(QDate(2024, 5, 3), QTime(9, 0), Qt::UTC);
        ManualClock clock(start);
        QStringList fired;
        std::vector<std::unique_ptr<ClockTimer>> timers;
        timers.push_back(clock.schedule(3000ms, [&] { fired << QStringLiteral("c"); }));
        timers.push_back(clock.schedule(1000ms, [&] {
            fired << QStringLiteral("a@%1").arg(start.secsTo(clock.now()));
            timers.push_back(clock.schedule(500ms, [&] { fired << QStringLiteral("nested"); }));
        }));
        timers.push_back(clock.schedule(3000ms, [&] { fired << QStringLiteral("d"); }));
        auto cancelled = clock.schedule(2000ms, [&] { fired << QStringLiteral("cancelled"); });
        cancelled.reset();

        QCOMPARE(clock.nextDelay(), std::optional(1000ms));
        clock.advance(2999ms);
        QCOMPARE(fired, (QStringList { QStringLiteral("a@1"), QStringLiteral("nested") }));
        QCOMPARE(clock.now(), start.addMSecs(2999));
        clock.advance(1ms);
        QCOMPARE(fired.size(), 4);
        QCOMPARE(fired.mid(2), (QStringList { QStringLiteral("c"), QStringLiteral("d") }));
        QVERIFY(clock.pendingDelays().empty());
    }

    // The system clock's timers run on the event loop and can be cancelled.
    void systemClockTimer()
    {
        bool fired = false;
        bool cancelledFired = false;
        auto timer = Clock::system().schedule(0ms, [&] { fired = true; });
        auto cancelled = Clock::system().schedule(0ms, [&] { cancelledFired = true; });
        cancelled.reset();
        QTRY_VERIFY(fired);
        QVERIFY(!cancelledFired);
        QCOMPARE(Clock::system().now().timeSpec(), Qt::UTC);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestClock)
#include "tst_Clock.moc"
