/*
 * Drives a NotifierDelegate against a local fake server, with a manual clock, an in-memory
 * notification center and settings files in a temporary directory. The fixture rebuilds these
 * before each test function and data row and hands them to a new delegate, which is then judged by
 * the requests the server logged, the timers pending on the clock, and the notifications and links
 * recorded. Clock time moves by explicit steps, while requests and replies need the real event
 * loop, so a test usually pairs a clock step with a wait or a QTRY macro.
 */
#include "TestMain.h"
#include "notifier/NotifierDelegate.h"

#include "base/Clock.h"
#include "base/Defaults.h"
#include "fakeserver/FakeServer.h"
#include "notifier/SleepWatch.h"
#include "shared/LiveStream.h"
#include "shared/MemoryNotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Full paths, as the server logs them. FakeServer::onAdmin takes the part after /api/v1/admin/
// instead, such as week-events.
const QString kFeed = u"/api/v1/admin/notifications"_s;
const QString kEvents = u"/api/v1/admin/week-events"_s;
const QString kLive = u"/api/v1/admin/live"_s;

// The booking id is derived from the item id, so n1 carries b-n1. createdAt decides whether an
// item counts as new against a saved mark.
QJsonObject feedItem(const QString& id, const QDateTime& createdAt)
{
    return { { u"id"_s, id }, { u"kind"_s, u"booking.requested"_s }, { u"title"_s, QString(u"Request "_s + id) },
        { u"resourceId"_s, u"r1"_s }, { u"bookingId"_s, QString(u"b-"_s + id) },
        { u"createdAt"_s, createdAt.toString(Qt::ISODateWithMs) } };
}

// An empty list still gives a well-formed reply with an empty notifications array, which is what
// init serves by default.
QByteArray feedBody(const QList<QJsonObject>& items)
{
    QJsonArray list;
    for (const QJsonObject& item : items)
        list.append(item);
    return QJsonDocument(QJsonObject { { u"notifications"_s, list } }).toJson(QJsonDocument::Compact);
}

} // namespace

class TestNotifierDelegate : public QObject {
    Q_OBJECT

private:
    // The manual clock starts here in each test. The events served below start at 12:00 UTC the
    // same day, two hours ahead, so their reminders can still be scheduled.
    const QDateTime m_start = QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);
    QTemporaryDir m_dir;
    FakeServer m_server;
    // The delegate gets plain pointers to these, so they must outlive it. That holds because each
    // test keeps its delegate in a local variable, and init replaces these objects only between
    // tests.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<MemoryNotificationCenter> m_center;
    std::unique_ptr<Defaults> m_own;
    std::unique_ptr<Defaults> m_app;
    std::unique_ptr<SleepWatch> m_sleep;
    // The connection the delegate sees as saved; nullopt means none. The seam reads this member at
    // each call, so assigning it in mid-test takes effect at the next question, but does not by
    // itself tell the delegate that anything changed.
    std::optional<NotifierServer> m_saved;
    QList<QUrl> m_opened;
    // Numbers the settings files. The directory lasts for the whole run, so without a new number a
    // test would start with the marks and account names left by the one before.
    int m_run = 0;

    // Builds a delegate on the fixture's current objects without starting it. Anything a test
    // changes through m_saved, m_own or m_app may be set before or after this call, but the
    // watched paths are fixed here.
    std::unique_ptr<NotifierDelegate> make(const QStringList& watched = {})
    {
        NotifierDelegate::Seams seams;
        seams.server = [this] { return m_saved; };
        seams.center = m_center.get();
        seams.clock = m_clock.get();
        seams.defaults = m_own.get();
        seams.appDefaults = m_app.get();
        seams.watchedFiles = watched;
        // Links are recorded instead of opened, so tests can compare them and nothing is launched.
        seams.openLink = [this](const QUrl& link) { m_opened.append(link); };
        seams.sleep = m_sleep.get();
        return std::make_unique<NotifierDelegate>(seams);
    }

    // Counts requests since the last clearRequests, not since the delegate was made.
    qsizetype reads(const QString& path) const { return m_server.requestsTo(path).size(); }
    /// The mark of the saved connection's account, as the application names it.
    QString markKey() const
    {
        // Worked out anew on each call, because Account::remember on m_app changes the result:
        // once the key is known to be user 5's, the mark's key ends in #u:5.
        return SavedState::key(SavedState::Setting::NotifiedUpTo, Account::of(m_server.origin(), u"k3y"_s, *m_app));
    }

    // Lets the clock's due timers fire and what they started reach the server.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        // Timers fire at once on the manual clock, but the requests they start travel in real
        // time.
        QTest::qWait(50);
    }

    // Fires the reminders read asked for "now" once the feed read before it
    // has ended, until `count` reads have reached the server.
    bool eventsReadNow(qsizetype count)
    {
        // Meant to be polled with QTRY_VERIFY: a step of nothing fires whatever is due at the
        // present clock time, including a timer set since the previous try. The comparison is
        // exact, so a surplus read makes it fail too.
        m_clock->advance(0ms);
        return reads(kEvents) == count;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        ++m_run;
        m_clock = std::make_unique<ManualClock>(m_start);
        m_center = std::make_unique<MemoryNotificationCenter>();
        m_own = std::make_unique<Defaults>(Defaults::atPath(m_dir.filePath(u"own%1.conf"_s.arg(m_run))));
        m_app = std::make_unique<Defaults>(Defaults::atPath(m_dir.filePath(u"app%1.conf"_s.arg(m_run))));
        m_sleep = std::make_unique<SleepWatch>();
        m_saved = NotifierServer { m_server.origin(), u"k3y"_s, false };
        m_opened.clear();
        // The server is shared by the whole run, so its log has to be emptied or the counts would
        // include the previous test's requests.
        m_server.clearRequests();
        m_server.onAdmin(u"GET"_s, u"notifications"_s, FakeServer::Reply::json(feedBody({})));
        m_server.onAdmin(u"GET"_s, u"week-events"_s, FakeServer::Reply::json(R"({"events":[]})"_ba));
        // A live request left hanging keeps the stream running but not connected. The fallback
        // timer therefore applies unless a test reports a connection through connectedChanged.
        m_server.onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::hang());
    }

    // At start: the feed, then the coming fifteen days' events.
    void startReads()
    {
        const auto delegate = make();
        delegate->start();
        QTRY_COMPARE(reads(kFeed), 1);
        QCOMPARE(m_server.requestsTo(kFeed).first().query().value(u"limit"_s), u"20"_s);
        QTRY_VERIFY(eventsReadNow(1));
        const QMap<QString, QString> query = m_server.requestsTo(kEvents).first().query();
        // The range follows the manual clock, not the real date: 1 March plus fifteen days is 16
        // March.
        QCOMPARE(query.value(u"from"_s), u"2025-03-01"_s);
        QCOMPARE(query.value(u"to"_s), u"2025-03-16"_s);
        QCOMPARE(query.value(u"all"_s), u"1"_s);
        QTRY_VERIFY(reads(kLive) >= 1);
        QCOMPARE(m_server.requestsTo(kLive).first().header("authorization"), "Bearer k3y"_ba);
    }

    // Rows pair a notice's topics with the feed reads it causes at once and whether it puts off a
    // reminders read. Bookings touch reminders but not the feed, notifications the reverse, and
    // all does both.
    void notices_data()
    {
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<int>("feedReads");
        QTest::addColumn<bool>("reminders");

        QTest::newRow("notifications and events") << QStringList { u"notifications"_s, u"events"_s } << 1 << true;
        QTest::newRow("all") << QStringList { u"all"_s } << 1 << true;
        QTest::newRow("notifications") << QStringList { u"notifications"_s } << 1 << false;
        QTest::newRow("bookings") << QStringList { u"bookings"_s } << 0 << true;
        QTest::newRow("settings, polls, people")
            << QStringList { u"settings"_s, u"polls"_s, u"people"_s } << 0 << false;
    }
    void notices()
    {
        QFETCH(QStringList, topics);
        QFETCH(int, feedReads);
        QFETCH(bool, reminders);

        // The delegate is not started, so no fallback timer, stream or initial read mixes with
        // what the notice itself causes.
        const auto delegate = make();
        LiveNotice notice;
        notice.topics = QSet<QString>(topics.begin(), topics.end());
        // Returns when the notice's own handling has ended, which is why the feed count can be
        // compared at once.
        QCoro::waitFor(delegate->heard(notice));
        QCOMPARE(reads(kFeed), feedReads);
        // Reminders are read ten seconds after the notice's own reading.
        const std::vector<std::chrono::milliseconds> expected
            = reminders ? std::vector<std::chrono::milliseconds> { 10s } : std::vector<std::chrono::milliseconds> {};
        // The whole list is compared, so a stray timer fails the row as surely as a missing one.
        QCOMPARE(m_clock->pendingDelays(), expected);
        advance(10s);
        // Expecting 0 succeeds at the first try, so here it is the wait inside advance that gives
        // an unwanted read time to show up.
        QTRY_COMPARE(reads(kEvents), reminders ? 1 : 0);
    }

    // A burst of notices gives one reminders read, ten seconds after the last.
    void burstReadsOnce()
    {
        const auto delegate = make();
        const LiveNotice notice { { u"bookings"_s }, std::nullopt };
        // Notices arrive at 0, 3 and 6 s, each moving the read to ten seconds later, so it falls
        // due at 16 s. The steps after the loop reach 15 s, where nothing has been read, and then
        // 16 s.
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                advance(3s);
            QCoro::waitFor(delegate->heard(notice));
        }
        advance(9s);
        QCOMPARE(reads(kEvents), 0);
        advance(1s);
        QTRY_COMPARE(reads(kEvents), 1);
        // A further minute shows that the first two notices left no timers of their own behind.
        advance(60s);
        QCOMPARE(reads(kEvents), 1);
    }

    // A read still under way when a newer one is asked for writes nothing.
    void newerReadDropsRunning()
    {
        // The delay is in real time, which leaves room to ask for a newer read while this reply is
        // still on its way.
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(
                R"({"events":[{"calendarId":"c","eventId":"e1","title":"Standup","start":"2025-03-01T12:00:00Z","end":"2025-03-01T12:15:00Z","allDay":false,"reminders":[10]}]})"_ba)
                .after(300ms));
        const auto delegate = make();
        delegate->readEvents(0ms);
        advance(0ms);
        QTRY_COMPARE(reads(kEvents), 1);
        // Due a minute later on the manual clock, so it cannot itself read yet. Waiting 600 ms
        // outlasts the 300 ms reply, so an empty pending list means the old reply was dropped, not
        // that it is late.
        delegate->readEvents(60s);
        QTest::qWait(600);
        QVERIFY(m_center->pending().isEmpty());
        // The newer read gets the same events and does schedule a reminder, which shows that the
        // reply was usable and only its read was out of date.
        advance(60s);
        QTRY_VERIFY(!m_center->pending().isEmpty());
    }

    // Connecting reads the feed at once and puts the reminders read off by 2 s. Hearing that it is
    // connected a second time, or that the connection was lost, reads nothing more.
    void connectedTwiceReadsOnce()
    {
        const auto delegate = make();
        QCoro::waitFor(delegate->connectedChanged(true));
        QCOMPARE(reads(kFeed), 1);
        QCOMPARE(m_clock->pendingDelays(), (std::vector<std::chrono::milliseconds> { 2s }));
        QCoro::waitFor(delegate->connectedChanged(true));
        QCoro::waitFor(delegate->connectedChanged(false));
        QCOMPARE(reads(kFeed), 1);
        QVERIFY(!delegate->connected());
    }

    // Every 900 s, only while the stream is not connected.
    void fallbackTimer()
    {
        const auto delegate = make();
        delegate->start();
        // Waits out the reads made at start, so the counts that follow belong to the timer.
        QTRY_VERIFY(eventsReadNow(1));
        advance(NotifierDelegate::kFallbackEvery);
        // The feed count runs 1 at start, 2 from the timer and 3 on connecting. The next timer
        // period must leave it at 3, because the stream now stands in for the timer.
        QTRY_COMPARE(reads(kFeed), 2);
        QTRY_VERIFY(eventsReadNow(2));

        QCoro::waitFor(delegate->connectedChanged(true));
        QCOMPARE(reads(kFeed), 3);
        advance(NotifierDelegate::kFallbackEvery);
        // Gives a wrongly sent read time to arrive; without the wait an unchanged count would
        // prove little.
        QTest::qWait(100);
        QCOMPARE(reads(kFeed), 3);
    }

    void feedRefusedShowsNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("204") << 204;
        QTest::newRow("401") << 401;
    }
    void feedRefusedShowsNothing()
    {
        QFETCH(int, status);
        // A mark an hour old makes this an ordinary read. Without one it would count as a first
        // read, which shows nothing whatever the server replies, and the test could not fail.
        m_own->set(markKey(), m_start.addSecs(-3600));
        m_server.onAdmin(u"GET"_s, u"notifications"_s, FakeServer::Reply::empty(status));
        const auto delegate = make();
        QCoro::waitFor(delegate->readFeed());
        QCOMPARE(reads(kFeed), 1);
        QVERIFY(m_center->delivered().isEmpty());
    }

    // Taking over from the application, the later of the two marks counts:
    // what the application showed is not shown again.
    void takesTheLaterMark_data()
    {
        // Minutes before m_start, with -1 for no mark. The two items are 60 and 30 minutes old, so
        // a mark from 45 minutes ago lies between them and leaves only n2 to show, while one from
        // 5 minutes ago covers both.
        QTest::addColumn<int>("appMarkMinutesAgo");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("named"); // the application was told whose the key is

        QTest::newRow("no marks: the first read only marks") << -1 << QStringList() << false;
        QTest::newRow("the application showed the older item") << 45 << QStringList { u"ov.n2"_s } << false;
        QTest::newRow("the application showed both") << 5 << QStringList() << false;
        QTest::newRow("the user's account showed the older item") << 45 << QStringList { u"ov.n2"_s } << true;
        QTest::newRow("the user's account showed both") << 5 << QStringList() << true;
    }
    void takesTheLaterMark()
    {
        QFETCH(int, appMarkMinutesAgo);
        QFETCH(QStringList, shown);
        QFETCH(bool, named);
        // Has to come before the mark is written: naming the key's user changes the account in the
        // mark's key, and a mark stored under the earlier name would not be the one markKey gives.
        if (named)
            Account::remember(m_server.origin(), u"k3y"_s, 5, *m_app);
        QCOMPARE(markKey().endsWith(u"#u:5"_s), named);

        // Set in the application's settings alone. The delegate's own settings start empty, so the
        // mark can only have come from the application.
        if (appMarkMinutesAgo >= 0)
            m_app->set(markKey(), m_start.addSecs(-60 * appMarkMinutesAgo));
        m_server.onAdmin(u"GET"_s, u"notifications"_s,
            FakeServer::Reply::json(
                feedBody({ feedItem(u"n1"_s, m_start.addSecs(-3600)), feedItem(u"n2"_s, m_start.addSecs(-1800)) })));
        const auto delegate = make();
        QCoro::waitFor(delegate->readFeed());
        QStringList identifiers;
        for (const NotificationRequest& request : m_center->delivered())
            identifiers << request.identifier;
        QCOMPARE(identifiers, shown);
        // In each row, even the one that shows nothing, the read leaves a mark in the delegate's
        // own settings, so later reads no longer count as the first.
        QVERIFY(m_own->date(markKey()).has_value());
    }

    // Each row gives the button pressed, the notification's data, the status the server answers
    // with and whether a connection is saved, then the exact requests expected in order and
    // whether a failure notice appears.
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("notice");

        // "{server}" stands for the test server's origin, "{key}" for the
        // identity of the saved key.
        const QVariantMap request { { u"ovNotification"_s, u"n1"_s }, { u"kind"_s, u"booking.requested"_s },
            { u"resourceId"_s, u"r1"_s }, { u"bookingId"_s, u"b7"_s }, { u"server"_s, u"{server}"_s },
            { u"account"_s, u"{key}"_s } };
        QVariantMap elsewhere = request;
        elsewhere.insert(u"server"_s, u"https://other.example/"_s);
        QVariantMap unknown = request;
        unknown.insert(u"kind"_s, u"poll.voted"_s);

        // The order matters: the booking is answered first and the item marked read after that. In
        // the next row a 500 on the first request means the second is not sent, so the item stays
        // unread.
        QTest::newRow("approve, then marked read")
            << u"approve"_s << request << 200 << true
            << QStringList { u"PATCH /api/v1/admin/resources/r1/bookings/b7 {\"state\":\"confirmed\"}"_s,
                   u"POST /api/v1/admin/notifications/read {\"ids\":[\"n1\"]}"_s }
            << false;
        QTest::newRow("refused: the notice, nothing marked")
            << u"approve"_s << request << 500 << true
            << QStringList { u"PATCH /api/v1/admin/resources/r1/bookings/b7 {\"state\":\"confirmed\"}"_s } << true;
        // The resource and booking ids belong to the server that posted them, so the answer must
        // not go to the saved one.
        QTest::newRow("sent by another server: the notice, nothing sent")
            << u"decline"_s << elsewhere << 200 << true << QStringList() << true;
        QTest::newRow("a kind without answers") << u"approve"_s << unknown << 200 << true << QStringList() << false;
        // With nothing saved there is nowhere to send the answer, and this row expects neither a
        // request nor a notice.
        QTest::newRow("no saved connection") << u"approve"_s << request << 200 << false << QStringList() << false;

        // "{key}" stands for the identity of the saved key, which the
        // application names user 5's in rows that name an account "u:".
        const QStringList approved { u"PATCH /api/v1/admin/resources/r1/bookings/b7 {\"state\":\"confirmed\"}"_s,
            u"POST /api/v1/admin/notifications/read {\"ids\":[\"n1\"]}"_s };
        const auto postedFor = [&](const QString& account) {
            QVariantMap info = request;
            info.insert(u"account"_s, account);
            return info;
        };
        QTest::newRow("posted for the saved key")
            << u"approve"_s << postedFor(u"{key}"_s) << 200 << true << approved << false;
        // The notification carries the key's identity, while the application has since learned
        // that the key is user 5's. Both names mean the same account, so the answer still goes
        // out.
        QTest::newRow("posted for the key, its user named since")
            << u"approve"_s << postedFor(u"{key} u:5"_s) << 200 << true << approved << false;
        QTest::newRow("posted for the key's user")
            << u"approve"_s << postedFor(u"u:5"_s) << 200 << true << approved << false;
        // Posted for user 9 while the saved key is now user 5's. Sending would answer in the wrong
        // person's name.
        QTest::newRow("another account signed in since: the notice, nothing sent")
            << u"approve"_s << postedFor(u"u:9 u:5"_s) << 200 << true << QStringList() << true;
        QTest::newRow("another key, not named: the notice, nothing sent")
            << u"approve"_s << postedFor(Account::keyIdentity(u"old-k3y"_s)) << 200 << true << QStringList() << true;
        // One posted before notifications named their account could be any
        // account's of its server: its button only opens the application.
        QVariantMap unnamed = request;
        unnamed.remove(u"account"_s);
        QTest::newRow("naming no account: the application opens, nothing sent")
            << u"approve"_s << unnamed << 200 << true << QStringList() << false;
    }
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(QVariantMap, userInfo);
        QFETCH(int, status);
        QFETCH(bool, saved);
        QFETCH(QStringList, sent);
        QFETCH(bool, notice);

        if (userInfo.value(u"server"_s) == u"{server}"_s)
            userInfo.insert(u"server"_s, m_server.origin().toString());
        // "<posted account> [<user the application named the key's>]".
        if (userInfo.contains(u"account"_s)) {
            const QStringList account = userInfo.value(u"account"_s).toString().split(u' ');
            userInfo.insert(
                u"account"_s, account.first() == u"{key}"_s ? Account::keyIdentity(u"k3y"_s) : account.first());
            // "{key}" alone names no user and nothing is remembered. "{key} u:5" and "u:5" both
            // remember user 5, since mid(2) drops the "u:". "u:9 u:5" keeps u:9 in the
            // notification but remembers 5, which makes the two differ.
            if (account.size() > 1 || account.first().startsWith(u"u:"_s))
                Account::remember(m_server.origin(), u"k3y"_s, account.last().mid(2).toLongLong(), *m_app);
        }
        if (!saved)
            m_saved.reset();
        // The row's status applies to the answer itself, whichever method carries it; marking as
        // read succeeds in all rows, so a notice can be traced to the answer.
        m_server.onAdmin(u"PATCH"_s, u"resources/r1/bookings/b7"_s, FakeServer::Reply::json("{}", status));
        m_server.onAdmin(u"DELETE"_s, u"resources/r1/bookings/b7"_s, FakeServer::Reply::json("{}", status));
        m_server.onAdmin(u"POST"_s, u"notifications/read"_s, FakeServer::Reply::json("{}"));

        const auto delegate = make();
        QCoro::waitFor(delegate->answered(action, userInfo));

        QStringList requests;
        // The delegate was not started, so the log holds nothing but what the button caused.
        // Method, path and body are joined to compare content and order at once.
        for (const FakeServer::Request& request : m_server.requests())
            requests << request.method + u' ' + request.path + u' ' + QString::fromUtf8(request.body);
        QCOMPARE(requests, sent);
        for (const FakeServer::Request& request : m_server.requests())
            QVERIFY(request.hasHeader("x-ov-client"));
        QCOMPARE(m_center->delivered().size(), notice ? 1 : 0);
        if (notice) {
            const NotificationRequest& shown = m_center->delivered().first();
            QVERIFY(shown.identifier.startsWith(u"ov.failed."_s));
            QCOMPARE(shown.title, u"Couldn\u2019t send your answer"_s);
            QCOMPARE(shown.body, std::optional<QString>(u"Open Tolva to answer it there."_s));
        }
        // The link names the server only: the application brings its window up and shows nothing of it.
        if (userInfo.contains(u"account"_s))
            QVERIFY(m_opened.isEmpty());
        else
            QCOMPARE(m_opened,
                QList<QUrl> { QUrl(u"tolva://notification/n1?server="_s
                    + QString::fromLatin1(QUrl::toPercentEncoding(m_server.origin().toString()))) });
    }

    // A click opens the application at the item; nothing goes to the server.
    void clickOpens()
    {
        const auto delegate = make();
        delegate->start();
        QTRY_COMPARE(reads(kFeed), 1);
        // Drops the requests made at start, so what is found later was caused by the click.
        m_server.clearRequests();
        // The start has a fraction to show that the link carries whole seconds, cut and not
        // rounded: 86400.9 becomes 86400.
        const QVariantMap userInfo { { u"ovNotification"_s, u"n42"_s }, { u"start"_s, 86400.9 },
            { u"kind"_s, u"booking.requested"_s } };
        // The click comes through the center's signal here, where other tests call answered
        // directly, so this also covers the connection between the two.
        Q_EMIT m_center->answered(NotificationCenter::defaultAction, userInfo);
        QCOMPARE(m_opened, QList<QUrl> { QUrl(u"tolva://notification/n42?start=86400"_s) });
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo(u"/api/v1/admin/notifications/read"_s).isEmpty());
    }

    // A reminder names the account whose event it is, and a click opens its
    // day only while that account is the saved one: after another account of
    // the same server or another server is saved, and for a reminder from
    // before reminders named theirs, the click opens nothing.
    void reminderClickOnlyForItsAccount_data()
    {
        QTest::addColumn<QString>("since"); // "nothing", "same server", "other server", "from before"
        QTest::addColumn<bool>("opens");
        QTest::newRow("the same account") << u"nothing"_s << true;
        QTest::newRow("same server, other account") << u"same server"_s << false;
        QTest::newRow("other server") << u"other server"_s << false;
        QTest::newRow("a reminder from before") << u"from before"_s << false;
    }
    void reminderClickOnlyForItsAccount()
    {
        QFETCH(QString, since);
        QFETCH(bool, opens);
        m_server.onAdmin(u"GET"_s, u"week-events"_s,
            FakeServer::Reply::json(
                R"({"events":[{"calendarId":"c","eventId":"e1","title":"Standup","start":"2025-03-01T12:00:00Z","end":"2025-03-01T12:15:00Z","allDay":false,"reminders":[10]}]})"_ba));
        const auto delegate = make();
        delegate->readEvents(0ms);
        advance(0ms);
        QTRY_COMPARE(m_center->pending().size(), 1);
        // Taken from the reminder the delegate itself scheduled, so the click is tested with the
        // data it really writes.
        QVariantMap userInfo = m_center->pending().first().userInfo;
        QCOMPARE(userInfo.value(u"server"_s), QVariant(m_server.origin().toString()));
        QCOMPARE(userInfo.value(u"account"_s), QVariant(Account::of(m_server.origin(), u"k3y"_s, *m_app).id));
        // Only m_saved changes and the delegate is not told, so the account has to be checked when
        // the click arrives. The first case keeps the server and changes the key, the second does
        // the opposite.
        if (since == u"same server"_s)
            m_saved = NotifierServer { m_server.origin(), u"another-k3y"_s, false };
        else if (since == u"other server"_s)
            m_saved = NotifierServer { QUrl(u"https://other.example.org"_s), u"k3y"_s, false };
        else if (since == u"from before"_s) {
            userInfo.remove(u"server"_s);
            userInfo.remove(u"account"_s);
        }
        QCoro::waitFor(delegate->answered(NotificationCenter::defaultAction, userInfo));
        const QDateTime start = QDateTime::fromString(u"2025-03-01T12:00:00Z"_s, Qt::ISODate);
        // The day link names the server and account, which the application checks again.
        const QString whose = u"?server="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_server.origin().toString()))
            + u"&account="_s + QString::fromLatin1(QUrl::toPercentEncoding(userInfo.value(u"account"_s).toString()));
        // The day is given as the event's start in seconds since 1970, which for 12:00 UTC on 1
        // March 2025 is 1740830400, followed by the server and account.
        if (opens)
            QCOMPARE(
                m_opened, QList<QUrl> { QUrl(u"tolva://day/"_s + QString::number(start.toSecsSinceEpoch()) + whose) });
        else
            QVERIFY(m_opened.isEmpty());
    }

    // A stream begun without a saved connection starts once one is saved.
    void streamStartsWhenConnectionSaved()
    {
        m_saved.reset();
        const QString settings = m_dir.filePath(u"tolva%1.conf"_s.arg(m_run));
        const auto delegate = make({ settings });
        delegate->start();
        // Without a connection the stream ends by itself, and no live request has been sent.
        QTRY_VERIFY(delegate->stream()->ended());
        QCOMPARE(reads(kLive), 0);

        // Must be set before the file is written: the change to the file is what makes the
        // delegate look again, and it then asks the seam. The text in the file is not where this
        // test's connection comes from.
        m_saved = NotifierServer { m_server.origin(), u"k3y"_s, false };
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nserverURL=saved\n");
        file.close();
        QTRY_COMPARE(reads(kLive), 1);
        QVERIFY(!delegate->stream()->ended());
    }

    // The stream and the reads follow the saved connection: another key
    // saved while the stream runs (the same server, another account) takes
    // the stream and the reads there and the last one's reminders away; a
    // forgotten connection stops the stream.
    void followsTheSavedConnection()
    {
        const QString settings = m_dir.filePath(u"tolva%1.conf"_s.arg(m_run));
        const auto delegate = make({ settings });
        delegate->start();
        QTRY_COMPARE(reads(kLive), 1);
        QTRY_VERIFY(eventsReadNow(1));
        // Put in the center directly, since the server's default reply has no events. The prefix
        // marks it as a reminder, and the trigger a day ahead keeps it pending until it is
        // withdrawn.
        NotificationRequest reminder;
        reminder.identifier = TolvaNotify::reminderPrefix() + u"first"_s;
        reminder.title = u"First account's"_s;
        reminder.trigger = m_start.addDays(1);
        m_center->add(reminder);
        QTRY_COMPARE(m_center->pending().size(), 1);
        // The file is flushed and closed when the lambda returns and the QFile is destroyed.
        // m_saved has to be assigned before each call, as the write sets off the look at it.
        const auto save = [&](const QByteArray& text) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };

        // The server stays the same, so a check that compared servers alone would miss this
        // change.
        m_saved = NotifierServer { m_server.origin(), u"another-k3y"_s, false };
        save("[General]\nserverURL=another\n");
        QTRY_COMPARE(reads(kLive), 2);
        QCOMPARE(m_server.requestsTo(kLive).last().header("authorization"), "Bearer another-k3y"_ba);
        QTRY_VERIFY(m_center->pending().isEmpty());
        QTRY_COMPARE(reads(kFeed), 2);
        QCOMPARE(m_server.requestsTo(kFeed).last().header("authorization"), "Bearer another-k3y"_ba);

        m_saved.reset();
        save("[General]\n");
        QTRY_VERIFY(!delegate->stream()->running());
    }

    // Another connection saved takes the last one's feed notifications off
    // the screen, as it takes its reminders away: those shown already, and
    // those of a read still under way, which shows nothing. A read that
    // finds the other connection before the watch tells of it does the same.
    void anotherConnectionWithdrawsTheFeed_data()
    {
        QTest::addColumn<bool>("underWay");
        QTest::addColumn<bool>("foundByRead");
        QTest::newRow("shown already") << false << false;
        QTest::newRow("read under way") << true << false;
        QTest::newRow("found by the next read") << false << true;
    }
    void anotherConnectionWithdrawsTheFeed()
    {
        QFETCH(bool, underWay);
        QFETCH(bool, foundByRead);
        // Two hours back, so the item from ten minutes ago counts as new and is shown for the
        // first account.
        m_own->set(markKey(), m_start.addSecs(-7200));
        FakeServer::Reply feed = FakeServer::Reply::json(feedBody({ feedItem(u"n1"_s, m_start.addSecs(-600)) }));
        if (underWay)
            feed = feed.after(300ms);
        m_server.onAdmin(u"GET"_s, u"notifications"_s, feed);
        // Must survive the withdrawal. Its identifier starts with ov. just as the feed's do, so
        // taking away everything with that prefix would fail the test.
        NotificationRequest other;
        other.identifier = u"ov.elsewhere"_s;
        other.title = u"Not the helper's"_s;
        m_center->add(other);
        const auto delegate = make();
        delegate->start();
        QTRY_COMPARE(reads(kFeed), 1);
        // The two are n1 and the unrelated one. With a read under way n1 is not there yet, so the
        // connection changes before the delayed reply arrives.
        if (!underWay)
            QTRY_COMPARE(m_center->delivered().size(), 2);

        m_saved = NotifierServer { m_server.origin(), u"another-k3y"_s, false };
        // The first branch leaves the delegate to find the new connection during a read; the
        // second stands for the watch telling of it.
        if (foundByRead)
            delegate->readFeed();
        else
            delegate->connectionMayHaveChanged();
        QTRY_COMPARE(reads(kFeed), 2);
        // The next account's first read only sets its mark; the last one's
        // answer came before it.
        const QString nextMark = SavedState::key(
            SavedState::Setting::NotifiedUpTo, Account::of(m_server.origin(), u"another-k3y"_s, *m_app));
        QTRY_VERIFY(m_own->date(nextMark).has_value());
        // The second account's feed also holds n1, but its first read only marks. One notification
        // left therefore means that n1 was withdrawn or never shown for the first account, and not
        // shown for the second.
        QCOMPARE(m_center->delivered().size(), 1);
        QCOMPARE(m_center->delivered().first().identifier, u"ov.elsewhere"_s);
    }

    void sleepStopsTheStream()
    {
        const auto delegate = make();
        delegate->start();
        QTRY_COMPARE(reads(kLive), 1);
        // The signal is emitted by hand in place of a real sleep. The stream stops and starts
        // within the emit, so its state is checked at once; the new live request needs the event
        // loop and is waited for.
        Q_EMIT m_sleep->sleeping(true);
        QVERIFY(!delegate->stream()->running());
        Q_EMIT m_sleep->sleeping(false);
        QVERIFY(delegate->stream()->running());
        QTRY_COMPARE(reads(kLive), 2);
    }
};

// The moc include has to follow, because the class with Q_OBJECT is defined in a source file and
// not in a header.
TOLVA_TEST_GUILESS_MAIN(TestNotifierDelegate)
#include "tst_NotifierDelegate.moc"
