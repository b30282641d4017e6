// Working from kept answers: the launch that shows them, the watch for the
// server while it is away, and the year read ahead; then what "tolva" links
// do to the model.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/LinksSection.h"
#include "model/LiveSection.h"
#include "model/ReachSection.h"

#include "base/Perf.h"
#include "fakeserver/PeopleServer.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/InviteInbox.h"
#include "model/YearAhead.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

/// The messages written while it lives, the timing log's turned on.
class NoteCapture {
public:
    NoteCapture()
    {
        s_lines.clear();
        Perf::enable();
        m_old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); });
    }
    ~NoteCapture()
    {
        qInstallMessageHandler(m_old);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList lines() { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_old = nullptr;
};

} // namespace

class TestModelOffline : public ServerModelSuite {
    Q_OBJECT

private:
    int requestsTo(const QString& path) const { return int(m_server.requestsTo(FakeServer::adminPath(path)).size()); }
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
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)))
            if (request.query().value(u"from"_s) == yearFrom())
                reads.append(request);
        return reads;
    }
    QString yearKey() const
    {
        return SavedState::key(SavedState::Setting::YearReadAt, Account::of(m_server.origin(), u"k1"_s));
    }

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
        QVERIFY(model.reach().offline());
        QVERIFY(model.reach().reachRetry());
    }

    // Nothing kept: nothing is shown and nothing is written.
    void firstLaunchShowsNothing()
    {
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        NoteCapture notes;
        nettest::runVoid(model.reach().showKept(*model.range()));
        QVERIFY(model.events().isEmpty());
        QVERIFY(!model.overview());
        for (const QString& line : notes.lines())
            QVERIFY2(!line.startsWith(u"launch: "_s), qPrintable(line));
    }

    // A start with a saved server reads the kept events of its load window
    // while the window is built; a kept copy written after that read began
    // is the one shown.
    void startReadsTheKeptEventsAhead()
    {
        keepAnswers();
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        QVERIFY(connectionTo(m_server).save());
        {
            CalendarModel model;
            QVERIFY(model.connection());
            model.reach().settleKeptAhead();
            nettest::runVoid(model.reach().showKept(*model.range()));
            QVERIFY(!model.events().isEmpty());
        }
        CalendarModel model;
        const std::pair<QString, QString> window = *model.range();
        const QDateTime start = m_env.clock->now();
        const QJsonObject event { { u"calendarId"_s, u"c1"_s }, { u"calendar"_s, u"Work"_s },
            { u"title"_s, u"Kept later"_s }, { u"start"_s, start.toUTC().toString(Qt::ISODate) },
            { u"end"_s, start.addSecs(3600).toUTC().toString(Qt::ISODate) }, { u"allDay"_s, false },
            { u"eventId"_s, u"later"_s } };
        OfflineCache& cache = OfflineCache::of(m_server.origin());
        cache.keep(Account::of(m_server.origin(), u"k1"_s).id, u"week-events"_s,
            { { u"from"_s, window.first }, { u"to"_s, window.second }, { u"all"_s, u"1"_s } },
            QJsonDocument(QJsonObject { { u"events"_s, QJsonArray { event } } }).toJson());
        cache.waitForWrites();
        nettest::runVoid(model.reach().showKept(window));
        QCOMPARE(model.events().size(), qsizetype(1));
        QCOMPARE(model.events().first().title, u"Kept later"_s);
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
        const std::optional<ModelTask> watch = model.reach().reachRetry();
        QVERIFY(watch);
        const int generation = model.generation();
        m_server.clearRequests();
        for (int turn = 1; turn <= 2; ++turn) {
            m_env.clock->advance(ReachSection::watchEvery);
            QTRY_COMPARE(requestsTo(u"overview"_s), turn);
            QTest::qWait(50);
            QCOMPARE(model.generation(), generation);
            QVERIFY(model.reach().reachRetry() == watch);
        }
        // A second call while it runs adds none.
        model.reach().watchForServer();
        QVERIFY(model.reach().reachRetry() == watch);
    }

    // The server answers again: the watch ends, a full load runs.
    void watchReloadsWhenTheServerAnswers()
    {
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        QVERIFY(model.reach().reachRetry());
        m_server.failAll(std::nullopt);
        m_env.clock->advance(ReachSection::watchEvery);
        QTRY_VERIFY(!model.events().isEmpty());
        QVERIFY(!model.reach().offline());
        QVERIFY(!model.reach().reachRetry());
    }

    // A change of connection during the watch's sleep ends it without a probe.
    void connectionChangeEndsTheWatch()
    {
        m_server.failAll(FakeServer::Reply::error(503, u"Down."_s));
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.load());
        QVERIFY(model.reach().reachRetry());
        model.setConnection(connectionTo(m_other));
        QVERIFY(!model.reach().reachRetry());
        m_server.clearRequests();
        m_env.clock->advance(ReachSection::watchEvery);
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
            // With the load's window, the start reads every day of the year once.
            const QString to = CalendarModel::dayKey(m_env.clock->now().toLocalTime().addMonths(6));
            QList<std::pair<QString, QString>> read;
            for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"week-events"_s)))
                read.append({ request.query().value(u"from"_s), request.query().value(u"to"_s) });
            std::sort(read.begin(), read.end());
            QCOMPARE(read.size(), 3);
            QCOMPARE(read.first().first, yearFrom());
            for (qsizetype i = 1; i < read.size(); ++i)
                QCOMPARE(read[i].first, read[i - 1].second);
            QCOMPARE(read.last().second, to);
        } else {
            QTest::qWait(50);
            QCOMPARE(yearReads().size(), 0);
        }
    }

    // The year read leaves out the days of the load's window, whose answers are kept already.
    void yearAheadPieces_data()
    {
        QTest::addColumn<QString>("loaded"); // "from to"
        QTest::addColumn<QStringList>("pieces"); // "from to" each
        QTest::newRow("window inside") << u"2026-09-14 2027-03-19"_s
                                       << QStringList { u"2026-06-19 2026-09-14"_s, u"2027-03-19 2027-06-19"_s };
        QTest::newRow("window over the start")
            << u"2026-03-01 2026-09-01"_s << QStringList { u"2026-09-01 2027-06-19"_s };
        QTest::newRow("window over the end")
            << u"2027-03-01 2027-09-01"_s << QStringList { u"2026-06-19 2027-03-01"_s };
        QTest::newRow("window over the year") << u"2026-01-01 2028-01-01"_s << QStringList {};
        QTest::newRow("window elsewhere") << u"2030-01-01 2030-07-01"_s << QStringList { u"2026-06-19 2027-06-19"_s };
        QTest::newRow("window ends where the year starts")
            << u"2026-01-01 2026-06-19"_s << QStringList { u"2026-06-19 2027-06-19"_s };
        QTest::newRow("empty window") << u"2026-12-01 2026-12-01"_s << QStringList { u"2026-06-19 2027-06-19"_s };
    }
    void yearAheadPieces()
    {
        QFETCH(QString, loaded);
        QFETCH(QStringList, pieces);
        const QStringList window = loaded.split(u' ');
        QStringList got;
        for (const auto& [from, to] : YearAhead::pieces({ u"2026-06-19"_s, u"2027-06-19"_s }, { window[0], window[1] }))
            got.append(from + u' ' + to);
        QCOMPARE(got, pieces);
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

    // A year read that ends after the server named the key's user writes its
    // mark as that user's, where the next start reads it; a mark written as
    // the key's after the naming (as a read did before) counts too.
    void yearReadMarkIsTheAccountsAtItsEnd()
    {
        const QUrl origin = m_server.origin();
        const Account byKey { origin, Account::keyIdentity(u"k1"_s) };
        const Account user { origin, u"u:42"_s };
        Account::forget(origin, u"k1"_s, AppProfile::defaults());
        for (const Account& account : { byKey, user })
            AppProfile::defaults().remove(SavedState::key(SavedState::Setting::YearReadAt, account));
        QFile fixture(FakeServer::fixturesFolder() + u"/week-events.json"_s);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray events = fixture.readAll();
        const QString from = yearFrom();
        // The server names the user while the year is read.
        m_server.onAdmin(u"GET"_s, u"week-events"_s, [events, from, origin](const FakeServer::Request& request) {
            if (request.query().value(u"from"_s) == from)
                Account::remember(origin, u"k1"_s, 42, AppProfile::defaults());
            return FakeServer::Reply::json(events);
        });
        {
            CalendarModel model;
            model.setConnection(connectionTo(m_server));
            nettest::runVoid(model.load());
            QTRY_VERIFY(AppProfile::defaults().date(SavedState::key(SavedState::Setting::YearReadAt, user)));
            QVERIFY(!AppProfile::defaults().contains(SavedState::key(SavedState::Setting::YearReadAt, byKey)));
        }

        AppProfile::defaults().remove(SavedState::key(SavedState::Setting::YearReadAt, user));
        AppProfile::defaults().set(SavedState::key(SavedState::Setting::YearReadAt, byKey), m_env.clock->now());
        m_server.clearRequests();
        {
            CalendarModel model;
            model.setConnection(connectionTo(m_server));
            nettest::runVoid(model.load());
            QTest::qWait(50);
            QCOMPARE(yearReads().size(), 0);
        }
        Account::forget(origin, u"k1"_s, AppProfile::defaults());
    }

    // The year read leaves out the days the landed load read, also when the
    // load window has moved on while that load was away.
    void yearReadSkipsTheLoadsOwnWindow()
    {
        AppProfile::defaults().remove(yearKey());
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const std::pair<QString, QString> window = *model.range();
        const QString events = FakeServer::adminPath(u"week-events"_s);
        m_server.clearRequests();
        m_server.holdNext(events);
        const auto call = nettest::startVoid(model.load());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(events) == 1; }));
        // The view goes four months on before the answer lands: the window follows it.
        model.setAnchor(model.anchor().addDays(120));
        const std::pair<QString, QString> moved = *model.range();
        QVERIFY(moved != window);
        m_server.release(events);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QTRY_VERIFY(AppProfile::defaults().date(yearKey()));
        const QString to = CalendarModel::dayKey(m_env.clock->now().toLocalTime().addMonths(6));
        const QList<YearAhead::Days> expected = YearAhead::pieces({ yearFrom(), to }, window);
        QVERIFY(expected != YearAhead::pieces({ yearFrom(), to }, moved));
        QList<YearAhead::Days> read;
        for (const FakeServer::Request& request : m_server.requestsTo(events)) {
            const YearAhead::Days days { request.query().value(u"from"_s), request.query().value(u"to"_s) };
            if (days != window)
                read.append(days);
        }
        std::sort(read.begin(), read.end());
        QCOMPARE(read, expected);
    }

    // ---- Links ----

    // A day link moves the view to the day that holds the moment.
    void dayLinkMovesTheView()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QDateTime target = ModelEnvironment::local(2027, 2, 10, 12);
        nettest::runVoid(model.links().open(QUrl(u"tolva://day/%1"_s.arg(target.toSecsSinceEpoch()))));
        const QList<QDateTime> days = model.days();
        QVERIFY(std::any_of(days.cbegin(), days.cend(),
            [&](const QDateTime& day) { return day.toLocalTime().date() == target.toLocalTime().date(); }));
        const QDateTime anchor = model.anchor();
        nettest::runVoid(model.links().open(QUrl(u"tolva://day/soon"_s)));
        QCOMPARE(model.anchor(), anchor);
    }

    // A join or group link from a page or mail sends its code nowhere and
    // moves to no other server before the user agreed: the first question
    // names the server and the code, and a dismissal ends it there.
    void joinLinksAskFirst_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("server"); // "none", "same" or "other"
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("moved");
        // The requests that carried the code: "<here|there> <method> <path>".
        QTest::addColumn<QStringList>("carried");
        const QStringList none;
        QTest::newRow("join, no server named") << u"join"_s << u"none"_s << QStringList { u"Join"_s } << false
                                               << QStringList { u"here POST workspaces/join"_s };
        QTest::newRow("join, this server, dismissed")
            << u"join"_s << u"same"_s << QStringList { QString() } << false << none;
        QTest::newRow("join, another saved server") << u"join"_s << u"other"_s << QStringList { u"Join"_s } << true
                                                    << QStringList { u"there POST workspaces/join"_s };
        QTest::newRow("join, another saved server, dismissed")
            << u"join"_s << u"other"_s << QStringList { QString() } << false << none;
        QTest::newRow("group, this server")
            << u"group"_s << u"same"_s << QStringList { u"Continue"_s, u"Join"_s } << false
            << QStringList { u"here GET groups/invites/c0de-7"_s, u"here POST groups/join"_s };
        QTest::newRow("group, no server named, dismissed")
            << u"group"_s << u"none"_s << QStringList { QString() } << false << none;
        QTest::newRow("group, another saved server")
            << u"group"_s << u"other"_s << QStringList { u"Continue"_s, u"Join"_s } << true
            << QStringList { u"there GET groups/invites/c0de-7"_s, u"there POST groups/join"_s };
        QTest::newRow("group, another saved server, dismissed")
            << u"group"_s << u"other"_s << QStringList { QString() } << false << none;
        QTest::newRow("group, another saved server, the group declined")
            << u"group"_s << u"other"_s << QStringList { u"Continue"_s, u"Cancel"_s } << false
            << QStringList { u"there GET groups/invites/c0de-7"_s };
    }
    void joinLinksAskFirst()
    {
        QFETCH(QString, form);
        QFETCH(QString, server);
        QFETCH(QStringList, answers);
        QFETCH(bool, moved);
        QFETCH(QStringList, carried);
        const QString code = u"c0de-7"_s;
        WorkspaceServer workspacesHere(m_server);
        WorkspaceServer workspacesThere(m_other);
        PeopleServer peopleHere(m_server);
        PeopleServer peopleThere(m_other);
        workspacesHere.addWorkspace(
            { { u"id"_s, u"w1"_s }, { u"name"_s, u"HQ"_s }, { u"resources"_s, QJsonArray {} } });
        workspacesThere.addWorkspace(
            { { u"id"_s, u"w9"_s }, { u"name"_s, u"Annex"_s }, { u"resources"_s, QJsonArray {} } });
        for (WorkspaceServer* workspaces : { &workspacesHere, &workspacesThere }) {
            const QString workspace = workspaces == &workspacesHere ? u"w1"_s : u"w9"_s;
            const QString url = u"https://x/"_s + code;
            workspaces->addInvite(
                { { u"id"_s, code }, { u"workspaceId"_s, workspace }, { u"role"_s, u"visitor"_s }, { u"url"_s, url } });
        }
        for (PeopleServer* people : { &peopleHere, &peopleThere }) {
            people->setMe(1, u"me"_s, u"Me"_s);
            people->addGroup({ { u"id"_s, u"g5"_s }, { u"name"_s, u"Choir"_s }, { u"shares"_s, u"work"_s },
                { u"members"_s, QJsonArray {} } });
            people->addInvite(code, u"g5"_s);
        }
        QVERIFY(connectionTo(m_server).save());
        QVERIFY(connectionTo(m_other).save());
        const FakeServer& target = server == u"other"_s ? m_other : m_server;

        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const auto codeRequests = [&] {
            QStringList found;
            for (const auto& [name, from] : { std::pair(u"here"_s, &m_server), std::pair(u"there"_s, &m_other) })
                for (const FakeServer::Request& request : from->requests())
                    if (request.path.contains(code) || request.body.contains(code.toUtf8()))
                        found.append(name + u' ' + request.method + u' '
                            + request.path.mid(FakeServer::adminPath(QString()).size()));
            return found;
        };
        ScriptedQuestions questions;
        questions.answers = answers;
        QStringList atFirstQuestion;
        std::optional<QUrl> originAtFirstQuestion;
        questions.whenAsked = [&](const ScriptedQuestions::Asked&) {
            if (questions.asked.size() > 1)
                return;
            atFirstQuestion = codeRequests();
            originAtFirstQuestion = model.connection()->origin;
        };
        model.setQuestions(&questions);

        QUrl link(u"tolva://%1/%2"_s.arg(form, code));
        if (server != u"none"_s) {
            QUrlQuery query;
            query.addQueryItem(u"server"_s, target.origin().toString());
            link.setQuery(query);
        }
        QCOMPARE(nettest::runVoid(model.links().open(link)).failure(), u"value"_s);

        QVERIFY(!questions.asked.isEmpty());
        QCOMPARE(atFirstQuestion, QStringList());
        QCOMPARE(originAtFirstQuestion, std::optional(m_server.origin()));
        const QString label = Connection::label(target.origin());
        const ScriptedQuestions::Asked first = questions.asked.first();
        QCOMPARE(first.title, (form == u"join"_s ? u"Join a workspace on %1?"_s : u"Join a group on %1?"_s).arg(label));
        QVERIFY2(first.message.contains(u"“%1”"_s.arg(code)), qPrintable(first.message));
        QVERIFY2(first.message.contains(label), qPrintable(first.message));
        if (form == u"group"_s && answers.size() > 1) {
            QCOMPARE(questions.asked.size(), 2);
            QCOMPARE(questions.asked.at(1).title, u"Join group “Choir”?"_s);
        }
        QCOMPARE(codeRequests(), carried);
        QCOMPARE(model.connection()->origin, moved ? m_other.origin() : m_server.origin());
    }

    // The same group link twice while the first runs joins once.
    void sameJoinRunsOnce()
    {
        CalendarModel model;
        ScriptedQuestions questions;
        // On to the invitation, which is held; the group's own question is dismissed.
        questions.fallback = u"Continue"_s;
        model.setQuestions(&questions);
        model.setConnection(connectionTo(m_server));
        m_server.holdNext(FakeServer::adminPath(u"groups/invites/g1"_s));
        auto first = nettest::startVoid(model.links().open(QUrl(u"tolva://group/g1"_s)));
        QTRY_COMPARE(m_server.held(), 1);
        nettest::runVoid(model.links().open(QUrl(u"tolva://group/g1"_s)));
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
        QCOMPARE(requestsTo(u"groups/invites/g1"_s), 1);
        // Once it ended, the link works again.
        nettest::runVoid(model.links().open(QUrl(u"tolva://group/g1"_s)));
        QCOMPARE(requestsTo(u"groups/invites/g1"_s), 2);
    }

    // An invitation while connected opens the connection screens with the code waiting.
    void inviteLinkWaitsInTheInbox()
    {
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        nettest::runVoid(model.links().open(QUrl(u"tolva://invite/WELCOME7?server=localhost:1"_s)));
        QVERIFY(model.connectShown());
        const std::optional<InviteInbox::Invite> invite = InviteInbox::shared().take();
        QVERIFY(invite);
        QCOMPARE(invite->code, u"WELCOME7"_s);
        QCOMPARE(invite->server, std::optional(QUrl(u"http://localhost:1"_s)));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelOffline)
#include "tst_ModelOffline.moc"
