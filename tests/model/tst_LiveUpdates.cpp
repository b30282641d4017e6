#include "TestMain.h"
#include "model/LiveUpdates.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

/// A stream whose server never answers: it holds its loop without connecting.
std::unique_ptr<LiveStream> idleStream()
{
    return std::make_unique<LiveStream>([] { return std::optional<QNetworkRequest>(); }, [](const LiveNotice&) {});
}

CalendarEvent feedEvent(const QString& calendarId, const std::optional<QString>& eventId, const QString& title)
{
    CalendarEvent event;
    event.calendarId = calendarId;
    event.eventId = eventId;
    event.title = title;
    return event;
}

QStringList titles(const QList<CalendarEvent>& events)
{
    QStringList list;
    for (const CalendarEvent& event : events)
        list.append(event.title);
    return list;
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
    // last read stays.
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
        updates.setLiveWork(liveWork);
        updates.setFeedTask(feedTask);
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
        QVERIFY(!updates.feedCursor());
        QVERIFY(!updates.feedOffUntil());
        QCOMPARE(updates.feedSyncedAt(), std::optional(now));
    }

    // The loop stands back while the live stream is connected and a pass
    // began less than 300 s ago; an end of the switch-off equal to now no
    // longer stops a pass.
    void feedDeadlines_data()
    {
        QTest::addColumn<bool>("liveConnected");
        QTest::addColumn<int>("secondsSince");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("live, 299 s") << true << 299 << true;
        QTest::newRow("live, 300 s") << true << 300 << false;
        QTest::newRow("not live, 10 s") << false << 10 << false;
    }
    void feedDeadlines()
    {
        QFETCH(bool, liveConnected);
        QFETCH(int, secondsSince);
        QFETCH(bool, skipped);
        const QDateTime pass(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
        LiveUpdates updates;
        updates.setLiveConnected(liveConnected);
        QVERIFY(!updates.feedTurnSkipped(pass));
        updates.setFeedSyncedAt(pass);
        QCOMPARE(updates.feedTurnSkipped(pass.addSecs(secondsSince)), skipped);

        updates.switchFeedOff(pass);
        QVERIFY(updates.feedOff(pass.addSecs(299)));
        QVERIFY(!updates.feedOff(pass.addSecs(300)));
    }

    // A feed answer replaces events by calendar and event id, drops the gone
    // ones, appends the answered ones after the rest and never touches an
    // event without an id.
    void splice()
    {
        const QList<CalendarEvent> held { feedEvent(u"c1"_s, u"e1"_s, u"One"_s),
            feedEvent(u"c1"_s, std::nullopt, u"Local"_s), feedEvent(u"c2"_s, u"e1"_s, u"Other calendar"_s),
            feedEvent(u"c1"_s, u"e2"_s, u"Two"_s), feedEvent(u"c1"_s, u"e3"_s, u"Three"_s) };
        AdminAPI::ChangeFeed answer;
        answer.events = { feedEvent(u"c1"_s, u"e2"_s, u"Two again"_s), feedEvent(u"c1"_s, u"e4"_s, u"Four"_s) };
        answer.gone = { EventRef { u"c1"_s, u"e3"_s }, EventRef { u"c9"_s, u"e9"_s } };
        QCOMPARE(titles(LiveUpdates::splice(held, answer)),
            (QStringList { u"One"_s, u"Local"_s, u"Other calendar"_s, u"Two again"_s, u"Four"_s }));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestLiveUpdates)
#include "tst_LiveUpdates.moc"
