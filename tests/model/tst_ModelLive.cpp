// The live stream of the model: which notices are read, what each topic
// reloads, the gathering of bursts, the stream's own life (connected state,
// resuming after a stop), and the desktop reminders it and the loads rebuild.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/LiveSection.h"
#include "model/NotificationsSection.h"
#include "model/RemindersSection.h"

#include "model/DeviceNotifications.h"
#include "model/RangePanelSection.h"
#include "platform/NotifierControl.h"
#include "shared/MemoryNotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// Without an origin the notice names no client, so it is not taken for the model's own change. The
// topics become a set, so naming one twice makes no difference.
LiveNotice noticeOf(const QStringList& topics, const std::optional<QString>& origin = std::nullopt)
{
    return LiveNotice { QSet<QString>(topics.cbegin(), topics.cend()), origin };
}

// An event of the coming days with a reminder 10 minutes before it.
QJsonObject reminderEvent(const QString& id, const QString& title, const QDateTime& start)
{
    // Times go out as UTC text in whole seconds, and the end is one hour after the start. For a
    // start six hours from now, the 10 in reminders means a reminder in five hours and fifty
    // minutes.
    return QJsonObject { { u"calendarId"_s, u"c1"_s }, { u"calendar"_s, u"Work"_s }, { u"title"_s, title },
        { u"start"_s, start.toUTC().toString(Qt::ISODate) },
        { u"end"_s, start.addSecs(3600).toUTC().toString(Qt::ISODate) }, { u"allDay"_s, false }, { u"eventId"_s, id },
        { u"reminders"_s, QJsonArray { 10 } } };
}

FakeServer::Reply eventsAnswer(const QJsonArray& events)
{
    return FakeServer::Reply::json(QJsonDocument(QJsonObject { { u"events"_s, events } }).toJson());
}

// Sorted, so comparisons do not depend on the order in which the center returns its requests.
QStringList modelLiveTitlesOf(const QList<NotificationRequest>& requests)
{
    QStringList titles;
    for (const NotificationRequest& request : requests)
        titles.append(request.title);
    titles.sort();
    return titles;
}

} // namespace

// Waiting work in the model comes due when a case advances m_env.clock, not through real time. The
// usual pattern is to send a notice or schedule a rebuild, advance the clock by the wait, then let
// the requests arrive and count them.
class TestModelLive : public ServerModelSuite {
    Q_OBJECT

private:
    // The suite owns the center, while NotificationCenter is given a bare pointer to it. That
    // pointer has to be cleared before this center is replaced or destroyed.
    std::unique_ptr<MemoryNotificationCenter> m_center;
    // Kept in the suite and not in loadedModel(), so setUpTest() can cancel the poll that the
    // previous case left running.
    ModelTask m_feedPoll;

    // Returns a model that has its connection and has finished its first load, together with an
    // empty request log, so what a case counts afterwards starts from zero.
    std::unique_ptr<CalendarModel> loadedModel()
    {
        // No year read after the load: its requests are not what a case watches.
        AppProfile::defaults().set(u"yearReadAt."_s + m_server.origin().toString(), m_env.clock->now());
        auto model = std::make_unique<CalendarModel>();
        model->setConnection(connectionTo(m_server));
        // The feed's poll, as the window runs it for the connection.
        model->notifications().poll(connectionTo(m_server).unscopedClient(), m_feedPoll);
        nettest::runVoid(model->load());
        // Requests set off by the load have to be over before the log is cleared, or a late one
        // would be counted as the case's own.
        settleRequests();
        m_server.clearRequests();
        return model;
    }
    int requestsTo(const QString& path) const { return int(m_server.requestsTo(FakeServer::adminPath(path)).size()); }
    // The events requests of the reminders: from today, 15 days ahead.
    int reminderReads() const
    {
        // The calendar view asks the same path, so the last day tells the reads apart: on 1 March
        // those of the reminders end on 16 March. The days are added to the local time, because
        // the UTC date can be a day off.
        const QString to = CalendarModel::dayKey(m_env.clock->now().toLocalTime().addDays(15));
        int reads = 0;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)))
            reads += request.query().value(u"to"_s) == to ? 1 : 0;
        return reads;
    }
    // The order protects two lifetimes. The old poll is cancelled before the base class sets up
    // the next case, and the current center is set to null before m_center is replaced, because
    // that assignment destroys the old center.
    void setUpTest() override
    {
        m_feedPoll.cancel();
        m_feedPoll = ModelTask();
        ServerModelSuite::setUpTest();
        NotificationCenter::setCurrent(nullptr);
        m_center = std::make_unique<MemoryNotificationCenter>();
        NotificationCenter::setCurrent(m_center.get());
    }

private Q_SLOTS:
    // Runs after the last case, while m_center still exists, so the global pointer does not
    // outlive the center.
    void cleanupTestCase() { NotificationCenter::setCurrent(nullptr); }

    // ---- Which notices are read, and what each topic reloads ----

    void topicTable_data()
    {
        // Each path in asked needs at least one request; each path in notAsked must have none once
        // the requests have settled. own marks a notice that carries this client's own id.
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("feedOff");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("notAsked");

        const QStringList none;
        QTest::newRow("events of another client read the change feed")
            << QStringList { u"events"_s } << false << false << QStringList { u"sync"_s }
            << QStringList { u"week-events"_s, u"notifications"_s };
        // With the feed off the two paths swap: week-events is asked in place of sync.
        QTest::newRow("events while the feed is off reload the view")
            << QStringList { u"events"_s } << false << true << QStringList { u"week-events"_s }
            << QStringList { u"sync"_s };
        QTest::newRow("an own change of events reloads nothing")
            << QStringList { u"events"_s } << true << false << none
            << QStringList { u"sync"_s, u"week-events"_s, u"notifications"_s };
        QTest::newRow("an own change keeps only the notifications")
            << QStringList { u"events"_s, u"notifications"_s } << true << false << QStringList { u"notifications"_s }
            << QStringList { u"sync"_s, u"week-events"_s };
        // The row before shows an own notice losing its events topic. all is exempt from that: the
        // client's own id does not keep the full load from running.
        QTest::newRow("an own notice for all is taken whole")
            << QStringList { u"all"_s } << true << false << QStringList { u"notifications"_s, u"overview"_s }
            << QStringList { u"sync"_s };
        QTest::newRow("all runs a full load and nothing else")
            << QStringList { u"all"_s, u"events"_s } << false << false
            << QStringList { u"notifications"_s, u"overview"_s, u"week-events"_s } << QStringList { u"sync"_s };
        // events is named as well, yet sync is not asked, since the structures already bring a
        // reload of the view.
        QTest::newRow("structures refresh the structures and skip the view's own rows")
            << QStringList { u"structures"_s, u"events"_s } << false << false
            << QStringList { u"overview"_s, u"structures-order"_s, u"polls"_s, u"week-events"_s }
            << QStringList { u"sync"_s };
        QTest::newRow("polls are read, then the view")
            << QStringList { u"polls"_s } << false << false << QStringList { u"polls"_s, u"week-events"_s }
            << QStringList { u"overview"_s, u"sync"_s };
        QTest::newRow("listings reload the view, not the feed")
            << QStringList { u"listings"_s, u"events"_s } << false << false << QStringList { u"week-events"_s }
            << QStringList { u"sync"_s, u"polls"_s };
        QTest::newRow("settings read the display preferences and avoid-overlap")
            << QStringList { u"settings"_s } << false << false << QStringList { u"display-prefs"_s, u"avoid-overlap"_s }
            << QStringList { u"week-events"_s };
        QTest::newRow("workspaces reload the workspaces")
            << QStringList { u"workspaces"_s } << false << false << QStringList { u"workspaces"_s }
            << QStringList { u"week-events"_s };
        QTest::newRow("an unknown topic is only logged")
            << QStringList { u"weather"_s } << false << false << none
            << QStringList { u"week-events"_s, u"sync"_s, u"notifications"_s, u"overview"_s };
    }
    void topicTable()
    {
        QFETCH(QStringList, topics);
        QFETCH(bool, own);
        QFETCH(bool, feedOff);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, notAsked);
        auto model = loadedModel();
        if (feedOff)
            model->liveUpdates().switchFeedOff(m_env.clock->now());

        model->liveUpdates().heard(noticeOf(topics, own ? std::optional(TolvaNotify::clientId()) : std::nullopt));
        // Nothing is asked before the gathering ends.
        QCOMPARE(m_server.requests().size(), 0);
        m_env.clock->advance(LiveSection::liveGather);
        // Waits first for what must come, then lets the requests settle, and only then checks what
        // must not have come. Checked earlier, a request that seems absent might just be late.
        for (const QString& path : std::as_const(asked))
            QTRY_VERIFY2(requestsTo(path) > 0, qPrintable(path));
        settleRequests();
        for (const QString& path : std::as_const(notAsked))
            QVERIFY2(requestsTo(path) == 0, qPrintable(path));
        QVERIFY(!model->liveUpdates().liveWork());
        QVERIFY(model->liveUpdates().liveTopics().isEmpty());
    }

    // Notices within the gathering are read once, with every topic they named.
    void burstIsReadOnce()
    {
        auto model = loadedModel();
        // The notices arrive at 0, 100 and 300 ms, nothing has been asked by then, and the read
        // comes at 400 ms. That is only 100 ms after the last notice, so the gathering is counted
        // from the first one and later notices do not put it off.
        model->liveUpdates().heard(noticeOf({ u"polls"_s }));
        m_env.clock->advance(100ms);
        model->liveUpdates().heard(noticeOf({ u"notifications"_s }));
        m_env.clock->advance(200ms);
        model->liveUpdates().heard(noticeOf({ u"workspaces"_s, u"polls"_s }));
        QCOMPARE(m_server.requests().size(), 0);
        m_env.clock->advance(100ms);
        QTRY_COMPARE(requestsTo(u"workspaces"_s), 1);
        settleRequests();
        QCOMPARE(requestsTo(u"polls"_s), 1);
        QCOMPARE(requestsTo(u"notifications"_s), 1);
        // Of the topics named, polls is the one that reloads the view; it was named twice and
        // still does so once.
        QCOMPARE(requestsTo(u"week-events"_s), 1);
    }

    // A read that begins offline drops its topics, and no stream starts.
    void offlineDropsTheRead()
    {
        auto model = loadedModel();
        model->liveUpdates().heard(noticeOf({ u"polls"_s }));
        // The server is lost after the notice was taken but before its gathering ends, so it is
        // the read itself that finds the model offline.
        ServerReach::shared().unreachable();
        m_env.clock->advance(LiveSection::liveGather);
        settleRequests();
        QCOMPARE(m_server.requests().size(), 0);
        QVERIFY(model->liveUpdates().liveTopics().isEmpty());
    }

    // A booking notice makes the range panel forget which resources were free.
    void bookingsForgetFreeResources()
    {
        auto model = loadedModel();
        model->rangePanel().addFreeResources(u"range"_s, { u"r1"_s, u"r2"_s }, { u"r1"_s });
        model->liveUpdates().heard(noticeOf({ u"bookings"_s }));
        m_env.clock->advance(LiveSection::liveGather);
        QTRY_VERIFY(!model->rangePanel().freeResources(u"range"_s));
        QVERIFY(model->rangePanel().decidedResources(u"range"_s).isEmpty());
    }

    // ---- The stream ----

    // The stream reports itself connected on the server's hello, and a stop
    // that keeps it resumes from the last event; one that forgets does not.
    void streamResumesAfterAStop_data()
    {
        QTest::addColumn<bool>("forget");
        QTest::newRow("stop") << false;
        QTest::newRow("stop and forget") << true;
    }
    void streamResumesAfterAStop()
    {
        QFETCH(bool, forget);
        // Set up before loadedModel(), because the load already opens the stream.
        m_server.onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::stream());
        auto model = loadedModel();
        model->liveUpdates().startLive();
        QTRY_COMPARE(m_server.streams(), 1);
        QTRY_VERIFY(model->liveUpdates().liveConnected());
        QVERIFY(model->notifications().live());
        // The load started the stream before the log was cleared: a stop
        // and start shows its request.
        model->liveUpdates().stopLive(true);
        // Closes the server's side of the load's stream, so the count below covers the new stream
        // and not the old one.
        m_server.endStreams();
        model->liveUpdates().startLive();
        QTRY_COMPARE(m_server.streams(), 1);
        QTRY_VERIFY(model->liveUpdates().liveConnected());
        const FakeServer::Request first = m_server.requestsTo(FakeServer::adminPath(u"live"_s)).value(0);
        QCOMPARE(first.header("authorization"), QByteArray("Bearer k1"));
        QVERIFY(!first.hasHeader("x-ov-client"));
        QCOMPARE(first.header("accept"), QByteArray("text/event-stream"));

        // The 1 confirms that one stream got the notice. Its event id, 41, is what a resume has to
        // quote, and the foreign origin keeps the notice from being dropped as the model's own.
        QCOMPARE(m_server.notice({ u"polls"_s }, u"someone else"_s, u"41"_s), 1);
        // Seeing the topic proves that the client has read event 41. A stop before that could
        // leave it with no id to resume from.
        QTRY_VERIFY(model->liveUpdates().liveTopics().contains(u"polls"_s));

        model->liveUpdates().stopLive(forget);
        QVERIFY(!model->liveUpdates().liveConnected());
        QVERIFY(!model->notifications().live());
        // Removes the earlier live requests from the log, so value(0) below is the one made by
        // this restart.
        m_server.clearRequests();
        model->liveUpdates().startLive();
        QTRY_COMPARE(m_server.requestsTo(FakeServer::adminPath(u"live"_s)).size(), 1);
        const FakeServer::Request again = m_server.requestsTo(FakeServer::adminPath(u"live"_s)).value(0);
        QCOMPARE(again.hasHeader("last-event-id"), !forget);
        if (!forget)
            QCOMPARE(again.header("last-event-id"), QByteArray("41"));
        model->liveUpdates().stopLive(true);
        m_server.endStreams();
    }

    // Without a connection, or while offline, no stream is made.
    void noStreamOffline()
    {
        CalendarModel model;
        model.liveUpdates().startLive();
        QVERIFY(!model.liveUpdates().live());
        model.setConnection(connectionTo(m_server));
        // The connection is there now, so being offline has to be enough by itself to prevent the
        // stream.
        ServerReach::shared().unreachable();
        model.liveUpdates().startLive();
        QVERIFY(!model.liveUpdates().live());
    }

    // ---- Reminders ----

    // A newer scheduling of the reminders cancels the one before.
    void replacedRemindersWorkIsCancelled()
    {
        CalendarModel model;
        model.reminders().withdrawReminders();
        QVERIFY(model.reminders().remindersWork());
        // A copy of the task still reports on the same work after the model has replaced its own,
        // which is how the cancelling can be seen below.
        const ModelTask first = *model.reminders().remindersWork();
        QVERIFY(!first.isCancelled());
        model.reminders().withdrawReminders();
        QVERIFY(first.isCancelled());
        QVERIFY(!model.reminders().remindersWork()->isCancelled());
    }

    // Calls close together rebuild once, 5 s after the last, from the next
    // 15 days of events.
    void remindersWaitForTheLastCall()
    {
        auto loaded = loadedModel();
        CalendarModel& model = *loaded;
        // The calls come at 0, 1 and 2 s, so the rebuild is due at 7 s. At 6.9 s there must be no
        // read, and the last 100 ms bring exactly one. Counted from the first call it would have
        // come at 5 s.
        model.reminders().scheduleReminders();
        m_env.clock->advance(1s);
        model.reminders().scheduleReminders();
        m_env.clock->advance(1s);
        model.reminders().scheduleReminders();
        m_env.clock->advance(4900ms);
        // Runs whatever is already due, so a rebuild that came too early would show in the count.
        ModelEnvironment::settle();
        QCOMPARE(reminderReads(), 0);
        m_env.clock->advance(100ms);
        QTRY_COMPARE(reminderReads(), 1);
        const QMap<QString, QString> query
            = m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)).value(0).query();
        const QDateTime now = m_env.clock->now();
        QCOMPARE(query.value(u"from"_s), CalendarModel::dayKey(now));
        QCOMPARE(query.value(u"to"_s), CalendarModel::dayKey(now.toLocalTime().addDays(15)));
        settleRequests();
        QCOMPARE(reminderReads(), 1);
    }

    // While the helper is on, no events are asked for and the pending
    // reminders of this profile go.
    void helperOnRemovesReminders()
    {
        NotificationRequest pending;
        pending.identifier = TolvaNotify::reminderPrefix() + u"old"_s;
        pending.title = u"Old"_s;
        pending.trigger = m_env.clock->now().addDays(1);
        QVERIFY(nettest::run(m_center->add(pending)).value.value_or(false));
        // This autostart entry is what makes the helper count as on. It is written and closed
        // before on() is asked, because text still in the buffer would not be in the file yet.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s);
        QFile entry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart/"_s
            + AppProfile::appBundleId() + u".notifier.desktop"_s);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=true\n");
        entry.close();
        QVERIFY(NotifierControl::on());

        auto loaded = loadedModel();
        CalendarModel& model = *loaded;
        model.reminders().scheduleReminders();
        m_env.clock->advance(RemindersSection::remindersWait);
        QTRY_VERIFY(m_center->pending().isEmpty());
        settleRequests();
        QCOMPARE(reminderReads(), 0);
        // Takes the entry away again, so the helper does not count as on in the cases that follow.
        entry.remove();
    }

    // A rebuild whose events arrive after a newer rebuild applied its own
    // does not put the older list back.
    void newerRebuildWins()
    {
        const QDateTime soon = m_env.clock->now().addSecs(3600 * 6);
        int calls = 0;
        const QString reminderTo = CalendarModel::dayKey(m_env.clock->now().toLocalTime().addDays(15));
        // Reads of the view get no events and do not raise calls, so the numbers belong to the
        // reminders: their first read is answered with Answer 1, their second with Answer 2.
        m_server.onAdmin(u"GET"_s, u"week-events"_s, [&](const FakeServer::Request& request) {
            if (request.query().value(u"to"_s) != reminderTo)
                return eventsAnswer(QJsonArray());
            ++calls;
            return eventsAnswer(QJsonArray { reminderEvent(u"e%1"_s.arg(calls), u"Answer %1"_s.arg(calls), soon) });
        });
        auto loaded = loadedModel();
        CalendarModel& model = *loaded;
        // Set after the load, so it catches the first rebuild's read. Answer 1 stays at the server
        // while the second rebuild is answered and applied.
        m_server.holdNext(FakeServer::adminPath(u"week-events"_s));
        model.reminders().scheduleReminders();
        m_env.clock->advance(RemindersSection::remindersWait);
        QTRY_COMPARE(m_server.held(), 1);
        model.reminders().scheduleReminders();
        m_env.clock->advance(RemindersSection::remindersWait);
        QTRY_COMPARE(modelLiveTitlesOf(m_center->pending()), QStringList { u"Answer 2"_s });
        QCOMPARE(m_server.release(), 1);
        // Answer 1 now arrives late. Settling the requests and then the model gives it the chance
        // to be applied before the list is compared.
        settleRequests();
        ModelEnvironment::settle();
        QCOMPARE(modelLiveTitlesOf(m_center->pending()), QStringList { u"Answer 2"_s });
    }

    // The reminders of a server the user leaves go with it, and a rebuild on
    // its way when the user leaves schedules none of its events; a failed
    // read of the next server puts none back.
    void leavingAServerWithdrawsItsReminders_data()
    {
        QTest::addColumn<bool>("signsOut");
        QTest::addRow("another server") << false;
        QTest::addRow("sign-out") << true;
    }
    void leavingAServerWithdrawsItsReminders()
    {
        QFETCH(bool, signsOut);
        const QDateTime soon = m_env.clock->now().addSecs(3600 * 6);
        m_server.onAdmin(
            u"GET"_s, u"week-events"_s, eventsAnswer(QJsonArray { reminderEvent(u"e1"_s, u"First's"_s, soon) }));
        // The next server fails its requests, so the old reminders can go only through the leaving
        // itself, not by being replaced after a successful read.
        m_other.failAll(FakeServer::Reply::error(500, u"No."_s));
        auto loaded = loadedModel();
        CalendarModel& model = *loaded;
        model.reminders().scheduleReminders();
        m_env.clock->advance(RemindersSection::remindersWait);
        QTRY_COMPARE(modelLiveTitlesOf(m_center->pending()), QStringList { u"First's"_s });
        // A rebuild waits for its moment when the user leaves.
        model.reminders().scheduleReminders();
        model.setConnection(signsOut ? std::nullopt : std::optional(connectionTo(m_other)));
        QTRY_VERIFY(m_center->pending().isEmpty());
        // Goes well past the moment the waiting rebuild was due, so a reminder put back by it or
        // after a failed read would be found below.
        for (int i = 0; i < 3; ++i) {
            m_env.clock->advance(RemindersSection::remindersWait);
            settleRequests();
        }
        QVERIFY(m_center->pending().isEmpty());
        m_other.failAll(std::nullopt);
    }

    // A failed events request leaves the reminders scheduled before.
    void failedReadKeepsReminders()
    {
        NotificationRequest pending;
        pending.identifier = TolvaNotify::reminderPrefix() + u"kept"_s;
        pending.title = u"Kept"_s;
        pending.trigger = m_env.clock->now().addDays(1);
        // An empty result counts as failure too: without a reminder in the center the case would
        // have nothing to keep.
        QVERIFY(nettest::run(m_center->add(pending)).value.value_or(false));
        // Read through, the window's events would replace the kept reminder.
        const QDateTime soon = m_env.clock->now().addSecs(3600 * 6);
        m_server.onAdmin(
            u"GET"_s, u"week-events"_s, eventsAnswer(QJsonArray { reminderEvent(u"e1"_s, u"Read"_s, soon) }));
        auto loaded = loadedModel();
        CalendarModel& model = *loaded;
        // Set after the load, which reads week-events as well and would otherwise use up the
        // single failure.
        m_server.failNextTo(u"GET"_s, FakeServer::adminPath(u"week-events"_s), FakeServer::Reply::error(500, u"No."_s));
        model.reminders().scheduleReminders();
        m_env.clock->advance(RemindersSection::remindersWait);
        // Proves that the failing read was really made; an untouched list alone would also fit a
        // rebuild that never ran.
        QTRY_COMPARE(reminderReads(), 1);
        settleRequests();
        QCOMPARE(modelLiveTitlesOf(m_center->pending()), QStringList { u"Kept"_s });
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelLive)
#include "tst_ModelLive.moc"
