#include "model/LiveUpdates.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// A stream whose server never answers: it holds its loop without connecting.
std::unique_ptr<LiveStream> idleStream()
{
    return std::make_unique<LiveStream>([] { return std::optional<QNetworkRequest>(); }, [](const LiveNotice&) {});
}

} // namespace

class TestLiveUpdates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A stop leaves the stream not connected; only a forgetting stop drops it.
    void stopLive_data()
    {
        QTest::addColumn<bool>("forget");
        QTest::newRow("stop") << false;
        QTest::newRow("stop and forget") << true;
    }
    void stopLive()
    {
        QFETCH(bool, forget);
        LiveUpdates updates;
        updates.setLive(idleStream());
        updates.live()->start();
        updates.setLiveConnected(true);

        updates.stopLive(forget);

        QVERIFY(!updates.liveConnected());
        QCOMPARE(updates.live() == nullptr, forget);
        if (!forget)
            QVERIFY(!updates.live()->running());
    }

    // A connection change stops following the old server; when the feed was
    // last read and the reminders' scheduling stay.
    void resetStopsFollowingTheOldServer()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        LiveUpdates updates;
        updates.setLive(idleStream());
        updates.live()->start();
        updates.setLiveConnected(true);
        updates.setLiveTopics({ u"events"_s });
        ModelTask liveWork;
        ModelTask feedTask;
        ModelTask reachRetry;
        ModelTask reminders;
        updates.setLiveWork(liveWork);
        updates.setFeedTask(feedTask);
        updates.setReachRetry(reachRetry);
        updates.setRemindersWork(reminders);
        updates.setFeedCursor(12);
        updates.setFeedOffUntil(now.addSecs(300));
        updates.setFeedSyncedAt(now);

        updates.reset();

        QVERIFY(!updates.live());
        QVERIFY(!updates.liveConnected());
        QVERIFY(updates.liveTopics().isEmpty());
        QVERIFY(!updates.liveWork());
        QVERIFY(liveWork.isCancelled());
        QVERIFY(!updates.feedTask());
        QVERIFY(feedTask.isCancelled());
        QVERIFY(!updates.reachRetry());
        QVERIFY(reachRetry.isCancelled());
        QVERIFY(!updates.feedCursor());
        QVERIFY(!updates.feedOffUntil());
        QCOMPARE(updates.feedSyncedAt(), std::optional(now));
        QVERIFY(updates.remindersWork());
        QVERIFY(!reminders.isCancelled());
    }

    // A replaced scheduling of reminders is cancelled.
    void replacedRemindersWorkIsCancelled()
    {
        LiveUpdates updates;
        ModelTask first;
        updates.setRemindersWork(first);
        updates.setRemindersWork(first);
        QVERIFY(!first.isCancelled());
        updates.setRemindersWork(ModelTask());
        QVERIFY(first.isCancelled());
    }
};

QTEST_GUILESS_MAIN(TestLiveUpdates)
#include "tst_LiveUpdates.moc"
