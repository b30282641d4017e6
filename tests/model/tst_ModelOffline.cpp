// Working from kept answers: the launch that shows them, the watch for the
// server while it is away, and the year read ahead; then what "tolva" links
// do to the model.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"

#include "model/InviteInbox.h"

#include <QFile>

namespace {

QString admin(const QString& path)
{
    return FakeServer::adminPath(path);
}

/// The messages written while it lives.
class NoteCapture {
public:
    NoteCapture()
    {
        s_lines.clear();
        m_old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); });
    }
    ~NoteCapture() { qInstallMessageHandler(m_old); }
    static QStringList lines() { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_old = nullptr;
};

} // namespace

class TestModelOffline : public ServerModelSuite {
    Q_OBJECT

private:
    int requestsTo(const QString& path) const { return int(m_server.requestsTo(admin(path)).size()); }
    // Loads once while the server answers, so that its answers are kept.
    void keepAnswers()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        QVERIFY(!model.events().isEmpty());
        QTest::qWait(100);
        OfflineCache::of(m_server.origin()).waitForWrites();
        m_server.clearRequests();
    }
    QString yearFrom() const { return CalendarModel::dayKey(m_env.clock->now().toLocalTime().addMonths(-6)); }
    QList<FakeServer::Request> yearReads() const
    {
        QList<FakeServer::Request> reads;
        for (const FakeServer::Request& request : m_server.requestsTo(admin(u"week-events"_s)))
            if (request.query().value(u"from"_s) == yearFrom())
                reads.append(request);
        return reads;
    }
    QString yearKey() const { return u"yearReadAt."_s + m_server.origin().toString(); }

private Q_SLOTS:
    // ---- Launch from kept answers ----

    // An offline launch shows the kept events at once and says how many.
    void launchShowsWhatWasKept()
    {
        keepAnswers();
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        NoteCapture notes;
        nettest::runVoid(model.load());
        QVERIFY(!model.events().isEmpty());
        QVERIFY(!model.layers().isEmpty());
        QVERIFY(model.overview());
        QVERIFY(notes.lines().contains(u"launch: %1 events shown from what was kept"_s.arg(model.events().size())));
        // The load ended offline, so the watch runs.
        QVERIFY(model.offline());
        QVERIFY(model.liveUpdates().reachRetry());
    }

    // Nothing kept: nothing is shown and nothing is written.
    void firstLaunchShowsNothing()
    {
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        NoteCapture notes;
        nettest::runVoid(model.showKept(*model.range()));
        QVERIFY(model.events().isEmpty());
        QVERIFY(!model.overview());
        for (const QString& line : notes.lines())
            QVERIFY2(!line.startsWith(u"launch: "_s), qPrintable(line));
    }

    // ---- The watch ----

    // While the server stays down, the watch's probe is not answered from
    // the kept overview: no load from kept copies every 15 s, one watch on.
    void watchAsksTheServerItself()
    {
        keepAnswers();
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        const std::optional<ModelTask> watch = model.liveUpdates().reachRetry();
        QVERIFY(watch);
        const int generation = model.generation();
        m_server.clearRequests();
        for (int turn = 1; turn <= 2; ++turn) {
            m_env.clock->advance(CalendarModel::watchEvery);
            QTRY_COMPARE(requestsTo(u"overview"_s), turn);
            QTest::qWait(50);
            QCOMPARE(model.generation(), generation);
            QVERIFY(model.liveUpdates().reachRetry() == watch);
        }
        // A second call while it runs adds none.
        model.watchForServer();
        QVERIFY(model.liveUpdates().reachRetry() == watch);
    }

    // The server answers again: the watch ends, a full load runs.
    void watchReloadsWhenTheServerAnswers()
    {
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        QVERIFY(model.liveUpdates().reachRetry());
        m_server.failAll(std::nullopt);
        m_env.clock->advance(CalendarModel::watchEvery);
        QTRY_VERIFY(!model.events().isEmpty());
        QVERIFY(!model.offline());
        QVERIFY(!model.liveUpdates().reachRetry());
    }

    // A change of connection during the watch's sleep ends it without a probe.
    void connectionChangeEndsTheWatch()
    {
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        QVERIFY(model.liveUpdates().reachRetry());
        model.setConnection(connectionTo(m_other));
        QVERIFY(!model.liveUpdates().reachRetry());
        m_server.clearRequests();
        m_env.clock->advance(CalendarModel::watchEvery);
        QTest::qWait(50);
        QCOMPARE(requestsTo(u"overview"_s), 0);
    }

    // ---- The year read ----

    // At most one year read per 20 hours per server.
    void yearReadSpacing_data()
    {
        QTest::addColumn<int>("markHoursAgo"); // -1: no mark
        QTest::addColumn<bool>("reads");
        QTest::newRow("no mark") << -1 << true;
        QTest::newRow("19 hours") << 19 << false;
        QTest::newRow("20 hours") << 20 << true;
    }
    void yearReadSpacing()
    {
        QFETCH(int, markHoursAgo);
        QFETCH(bool, reads);
        if (markHoursAgo >= 0)
            AppProfile::defaults().set(yearKey(), m_env.clock->now().addSecs(-3600 * markHoursAgo));
        else
            AppProfile::defaults().remove(yearKey());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        if (reads) {
            QTRY_COMPARE(yearReads().size(), 1);
            QTRY_COMPARE(AppProfile::defaults().date(yearKey()), std::optional(m_env.clock->now()));
            const QString to = CalendarModel::dayKey(m_env.clock->now().toLocalTime().addMonths(6));
            QCOMPARE(yearReads().value(0).query().value(u"to"_s), to);
        } else {
            QTest::qWait(50);
            QCOMPARE(yearReads().size(), 0);
        }
    }

    // A year read the server stops answering is not made up from kept
    // copies: no mark, so the next online load reads again.
    void yearReadCutOffWritesNoMark()
    {
        keepAnswers();
        AppProfile::defaults().remove(yearKey());
        QFile fixture(FakeServer::fixturesFolder() + u"/week-events.json"_s);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray events = fixture.readAll();
        const QString from = yearFrom();
        m_server.onAdmin(u"GET"_s, u"week-events"_s, [events, from](const FakeServer::Request& request) {
            return request.query().value(u"from"_s) == from ? FakeServer::Reply::error(503, u"Down."_s)
                                                            : FakeServer::Reply::json(events);
        });
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        QTRY_COMPARE(yearReads().size(), 1);
        QTest::qWait(50);
        QVERIFY(!AppProfile::defaults().date(yearKey()));
    }

    // ---- Links ----

    // A day link moves the view to the day that holds the moment.
    void dayLinkMovesTheView()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QDateTime target = ModelEnvironment::local(2027, 2, 10, 12);
        nettest::runVoid(model.open(QUrl(u"tolva://day/%1"_s.arg(target.toSecsSinceEpoch()))));
        const QList<QDateTime> days = model.days();
        QVERIFY(std::any_of(days.cbegin(), days.cend(),
            [&](const QDateTime& day) { return day.toLocalTime().date() == target.toLocalTime().date(); }));
        const QDateTime anchor = model.anchor();
        nettest::runVoid(model.open(QUrl(u"tolva://day/soon"_s)));
        QCOMPARE(model.anchor(), anchor);
    }

    // The same group link twice while the first runs joins once.
    void sameJoinRunsOnce()
    {
        CalendarModel model;
        ScriptedQuestions questions;
        questions.fallback = u"Cancel"_s;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        m_server.holdNext(admin(u"groups/invites/g1"_s));
        auto first = nettest::startVoid(model.open(QUrl(u"tolva://group/g1"_s)));
        QTRY_COMPARE(m_server.held(), 1);
        nettest::runVoid(model.open(QUrl(u"tolva://group/g1"_s)));
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
        QCOMPARE(requestsTo(u"groups/invites/g1"_s), 1);
        // Once it ended, the link works again.
        nettest::runVoid(model.open(QUrl(u"tolva://group/g1"_s)));
        QCOMPARE(requestsTo(u"groups/invites/g1"_s), 2);
    }

    // An invitation while connected opens the connection screens with the code waiting.
    void inviteLinkWaitsInTheInbox()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.open(QUrl(u"tolva://invite/WELCOME7?server=localhost:1"_s)));
        QVERIFY(model.connectShown());
        const std::optional<InviteInbox::Invite> invite = InviteInbox::shared().take();
        QVERIFY(invite);
        QCOMPARE(invite->code, u"WELCOME7"_s);
        QCOMPARE(invite->server, std::optional(QUrl(u"http://localhost:1"_s)));
    }
};

QTEST_GUILESS_MAIN(TestModelOffline)
#include "tst_ModelOffline.moc"
