/*
 * Sends real requests from AdminAPI to a FakeServer held by the test object and checks how the
 * call ended, what reached the server, and what the shared objects ServerReach, OfflineCache and
 * GoogleActivity hold afterwards. A test scripts an answer, runs the call through request() or
 * nettest::run(), which turn the event loop until the coroutine ends, and compares the failure()
 * text of the Outcome. The shared objects outlive a single test, so init() resets them first. Time
 * comes from a manual clock, and cache writes must be waited for before a kept copy is compared.
 */
#include "NetTestSupport.h"
#include "TestMain.h"

#include "base/Clock.h"
#include "fakeserver/FakeServer.h"
#include "net/AdminAPI.h"
#include "net/GoogleActivity.h"

#include "net/OffThread.h"
#include "net/OfflineCache.h"
#include "net/ScopeGate.h"
#include "net/ServerReach.h"
#include "shared/AppProfile.h"
#include "shared/PathSegment.h"
#include "shared/TolvaNotify.h"
#include <QTimeZone>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using nettest::Outcome;
using Reply = FakeServer::Reply;

namespace {

// A record read by the shared reader: one required date, one optional text.
struct Stamp {
    QDateTime at;
    std::optional<QString> note;

    // A missing or ill-formed "at" fails the read with a DecodeError, so {"note":"x"} is no Stamp,
    // while {"at":"2024-05-01T10:00:00Z"} reads without its note.
    static Stamp decode(const json::Value& value)
    {
        const json::Object object(value);
        return { object.required<QDateTime>("at"_L1), object.optional<QString>("note"_L1) };
    }
};

// A record with only optional fields.
struct Loose {
    std::optional<QString> id;

    // Even "{}" decodes, with the id unset; sendEmptyAnswer() relies on that to tell an empty
    // answer from a failed one.
    static Loose decode(const json::Value& value)
    {
        const json::Object object(value);
        return { object.optional<QString>("id"_L1) };
    }
};

} // namespace

// QtTest runs the private slots as tests. A slot with the suffix "_data" fills the table for the
// slot it is named after, which fetches the columns by name and type, so a column changed in one
// must change in the other too.
class TestAdminAPI : public QObject {
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes; initTestCase() points the XDG folders
    // into it.
    QTemporaryDir m_home;
    FakeServer m_server;
    // Stands still until a test advances it. init() doesn't set it back, so advances add up over
    // the run: compare with m_clock.now(), not with this starting date.
    ManualClock m_clock { QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC) };

    // Builds a new client for each call, with its values given by position. keepCopy() and the
    // cache checks take their account from here as well, so copies and lookups move together if
    // the key changes; headers() and sessionIgnoresCookieJar(), though, expect "k1" word for word.
    AdminAPI api(bool session = false) const { return AdminAPI { m_server.origin(), u"k1"_s, session, false, {} }; }
    OfflineCache& cache() const { return OfflineCache::of(m_server.origin()); }

    // Plants a copy straight in the cache, without a request. ServerReach hears nothing of it and
    // the server's request list stays empty, so a test can still count requests and check the
    // offline state from a clean start.
    void keepCopy(const QString& path, const QByteArray& bytes, const AdminAPI::Query& query = {})
    {
        cache().keep(api().account(), path, query, bytes);
        // A write may still be under way when keep() returns; after this wait the test begins with
        // the copy in place.
        cache().waitForWrites();
    }

    // Holds the test until the call ends, or until the ten seconds of pumpUntil() are over. A test
    // that must act while its request is in flight, such as timeOut(), uses nettest::start()
    // instead.
    Outcome<QByteArray> request(const QString& method, const QString& path, const AdminAPI::Query& query = {},
        std::optional<QByteArray> body = std::nullopt, bool admin = true, bool session = false)
    {
        return nettest::run(api(session).request(method, path, query, std::move(body), admin));
    }

    // Needs at least one recorded request, since constLast() may not be called on an empty list.
    // It returns a copy, which stays valid when the list changes.
    FakeServer::Request lastRequest() const { return m_server.requests().constLast(); }

private Q_SLOTS:
    // The XDG variables are set before the profile is reset, so that folders derived from them lie
    // in the temporary home; init() deletes folders with all they hold. The server starts before
    // any api() call because the client takes its origin. If a check fails here, QtTest runs none
    // of the tests.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        QVERIFY(m_server.start());
        Clock::install(&m_clock);
    }

    // The installed clock is a pointer to m_clock, a member that goes with this object, so it is
    // taken out first.
    void cleanupTestCase() { Clock::install(nullptr); }

    // QtTest calls this before each test and also before each row of a table. Rows of one table
    // use the same paths under the same account, so without the reset a copy or an offline state
    // from one row would decide the next.
    void init()
    {
        ServerReach::resetForTesting();
        GoogleActivity::resetForTesting();
        OfflineCache::resetForTesting();
        QDir(AppProfile::supportFolder()).removeRecursively();
        QDir(AppProfile::cacheFolder()).removeRecursively();
        m_server.clearRequests();
        // Ends a failure set for all requests by an earlier test, such as Reply::hang() in
        // timeOut(), which would otherwise swallow the requests of the next one.
        m_server.failAll(std::nullopt);
        // Only "overview" and "calendars" are put back here, because tests replace their answers.
        // A test that needs another path registers it itself.
        m_server.onAdmin(u"GET"_s, u"overview"_s, Reply::json(R"({"timezone":"UTC","sites":[]})"));
        m_server.onAdmin(u"GET"_s, u"calendars"_s, Reply::json(R"({"calendars":[]})"));
    }

    // Each status of an answer maps to its outcome; gateway statuses fall
    // back to the kept copy of a cacheable request.
    void statusTable_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // "err:<message>" sends the error body
        QTest::addColumn<bool>("keptCopy");
        QTest::addColumn<QString>("outcome"); // "value" or a failure text
        // Compared only when the call gives a value; in the rows that fail, the empty array just
        // fills the column.
        QTest::addColumn<QByteArray>("bytes");
        // Expected state of ServerReach after the request. It is true for a gateway status even
        // where the kept copy lets the call succeed: the caller gets data, yet the server counts
        // as away.
        QTest::addColumn<bool>("offline");
        // Whether ServerReach has a time of last answer. Only the 2xx rows expect one; neither an
        // error from the server nor a kept copy sets it.
        QTest::addColumn<bool>("answered");

        const QByteArray html = "<html>oops</html>";
        const QByteArray ok = R"({"ok":true})";
        QTest::newRow("200") << "GET"
                             << "calendars" << 200 << ok << false << "value" << ok << false << true;
        QTest::newRow("200 POST") << "POST"
                                  << "polls" << 200 << ok << false << "value" << ok << false << true;
        QTest::newRow("204 empty") << "GET"
                                   << "calendars" << 204 << QByteArray() << false << "value" << QByteArray() << false
                                   << true;
        QTest::newRow("401") << "GET"
                             << "calendars" << 401 << QByteArray("err:no") << false
                             << "api:unauthorized:" << QByteArray() << false << false;
        // On the overview a 404 means that the address is no Orvanta server, whatever the body. On
        // other paths, as the next rows show, it is an ordinary server error.
        QTest::newRow("404 overview") << "GET"
                                      << "overview" << 404 << html << false << "api:notOrvanta:" << QByteArray()
                                      << false << false;
        QTest::newRow("404 other, error body") << "GET"
                                               << "calendars" << 404 << QByteArray("err:No such thing.") << false
                                               << "api:server:No such thing." << QByteArray() << false << false;
        // With no error text to pass on, the message is made from the status number, here 404. The
        // HTML of the "500 html" row isn't shown to the user either.
        QTest::newRow("404 other, no body") << "GET"
                                            << "calendars" << 404 << QByteArray() << false
                                            << "api:server:The server answered 404." << QByteArray() << false << false;
        QTest::newRow("500 error body") << "GET"
                                        << "calendars" << 500 << QByteArray("err:Database down.") << false
                                        << "api:server:Database down." << QByteArray() << false << false;
        QTest::newRow("500 html") << "GET"
                                  << "calendars" << 500 << html << false << "api:server:The server answered 500."
                                  << QByteArray() << false << false;
        // Qt reports 400 with a protocol error code; the server still answered.
        QTest::newRow("400 error body") << "POST"
                                        << "polls" << 400 << QByteArray("err:Pick a time.") << false
                                        << "api:server:Pick a time." << QByteArray() << false << false;
        QTest::newRow("400 no body") << "GET"
                                     << "calendars" << 400 << QByteArray() << false
                                     << "api:server:The server answered 400." << QByteArray() << false << false;
        QTest::newRow("409 error body") << "POST"
                                        << "polls" << 409 << QByteArray("err:Taken.") << false << "api:server:Taken."
                                        << QByteArray() << false << false;
        // Four statuses with two rows each give eight rows: with a copy the call succeeds with its
        // bytes, without one it fails as unreachable.
        for (int gateway : { 502, 503, 504, 530 }) {
            const QByteArray name = QByteArray::number(gateway);
            QTest::newRow(QByteArray(name + " kept").constData())
                << "GET"
                << "calendars" << gateway << html << true << "value" << QByteArray("kept") << true << false;
            // The text "ignored" must not turn up in the failure, whose message part is empty: a
            // gateway's words aren't the server's.
            QTest::newRow(QByteArray(name + " nothing kept").constData())
                << "GET"
                << "calendars" << gateway << QByteArray("err:ignored") << false << "api:unreachable:" << QByteArray()
                << true << false;
        }
        // The copy lies under the very path that is posted to, so this row shows that it is the
        // method which rules out the fallback, not a missing copy.
        QTest::newRow("503 POST with a copy of its path")
            << "POST"
            << "calendars" << 503 << html << true << "api:unreachable:" << QByteArray() << true << false;
    }

    void statusTable()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, keptCopy);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, offline);
        QFETCH(bool, answered);

        // Planted before the request, since the client looks for the copy while handling the
        // failed answer.
        if (keptCopy)
            keepCopy(path, "kept");
        // The start of the body picks the kind of reply. "err:Taken." with 409 becomes
        // Reply::error(409, "Taken."), as mid(4) drops the four characters of "err:";
        // "<html>oops</html>" goes out as text; anything else, an empty body included, goes out as
        // JSON.
        const Reply reply = body.startsWith("err:") ? Reply::error(status, QString::fromUtf8(body.mid(4)))
            : body.startsWith("<")                  ? Reply::text(status, body)
                                                    : Reply::json(body, status);
        // A 204 has no body by definition, so its row takes the empty reply in place of the one
        // built above.
        m_server.onAdmin(method, path, status == 204 ? Reply::empty(204) : reply);

        // GET goes without a body and the other methods send "{}", as an ordinary write does.
        const Outcome<QByteArray> result
            = request(method, path, {}, method == u"GET"_s ? std::nullopt : std::optional<QByteArray>("{}"));
        QCOMPARE(result.failure(), outcome);
        // The value is set only when nothing was thrown, so it may be read only without an error.
        if (!result.error)
            QCOMPARE(*result.value, bytes);
        // One request for each row: an error status isn't tried again, and the kept copy is used
        // after the server was asked, not instead of asking it.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(ServerReach::shared().offline(), offline);
        QCOMPARE(ServerReach::shared().syncedAt().has_value(), answered);
    }

    // A 2xx answer to a cacheable GET is kept byte for byte once it reads;
    // one cut off, garbled or empty is returned as it came but leaves the
    // kept copy alone, so offline reading still has the last good answer.
    void answersAreKept_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("kept");
        QTest::newRow("whole") << Reply::json(R"({"calendars":[{"id":"c1"}]})") << true;
        // Ends in the middle of a string, so it is no whole JSON document. The call still
        // succeeds, because request() hands out the bytes; reading them as JSON only decides
        // whether they are kept.
        QTest::newRow("cut off") << Reply::json("{\"calendars\":[{\"id\":\"c") << false;
        // The bytes FF and FE can't occur in UTF-8. The second escape ends at "}" only because
        // that is no hex digit; a digit or a letter from a to f there would be taken into it.
        QTest::newRow("garbled") << Reply::json("{\"calendars\":\xff\xfe}") << false;
        QTest::newRow("html") << Reply::text(200, "<html>proxy</html>") << false;
        QTest::newRow("empty") << Reply::empty(204) << false;
    }

    void answersAreKept()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, kept);
        // A copy belongs to its account, path and query together. The same query must go into the
        // planted copy, the request and the lookup, or the check would look at another entry.
        const AdminAPI::Query query { { u"b"_s, u"2"_s } };
        const QByteArray good = R"({"calendars":[]})";
        // An older good answer is in place first, so the test can tell "left alone" from "deleted"
        // as well as from "overwritten".
        keepCopy(u"calendars"_s, good, query);
        m_server.onAdmin(u"GET"_s, u"calendars"_s, reply);
        const Outcome<QByteArray> result = request(u"GET"_s, u"calendars"_s, query);
        QCOMPARE(result.failure(), u"value"_s);
        QCOMPARE(*result.value, reply.body);
        cache().waitForWrites();
        // For "whole" the new body has replaced the old one; for the other four rows the lookup
        // must still give {"calendars":[]}.
        QCOMPARE(
            cache().kept(api().account(), u"calendars"_s, query), std::optional<QByteArray>(kept ? reply.body : good));
    }

    // The overview with its raw structures is kept as a typed read is: a
    // 200 that is no overview fails and the good copy still loads offline.
    void overviewKeptOnceDecoded_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("another object") << QByteArray(R"({"error":"maintenance"})");
        QTest::newRow("a list") << QByteArray("[]");
        // Valid JSON with both expected keys. Only decoding "sites", an object where a list
        // belongs, shows that this isn't an overview.
        QTest::newRow("sites of the wrong shape") << QByteArray(R"({"timezone":"UTC","sites":{"id":"s1"}})");
    }
    void overviewKeptOnceDecoded()
    {
        QFETCH(QByteArray, answer);
        // The two raw literals are joined into one JSON text with a single site, "s1". The cache
        // is later compared with exactly these bytes, so it must stay as the server sends it.
        const QByteArray good = R"({"timezone":"UTC","sites":[{"id":"s1","status":"live","name":"A",)"
                                R"("eventName":"A","pages":[]}]})";
        m_server.onAdmin(u"GET"_s, u"overview"_s, Reply::json(good));
        // The first read must succeed, as it is what puts the good copy in the cache.
        QCOMPARE(nettest::run(api().overviewWithRaw()).failure(), u"value"_s);
        cache().waitForWrites();
        // Registering the same method and path again replaces the earlier answer.
        m_server.onAdmin(u"GET"_s, u"overview"_s, Reply::json(answer));
        QVERIFY(nettest::run(api().overviewWithRaw()).failure().startsWith(u"decode:"_s));
        cache().waitForWrites();
        QCOMPARE(cache().kept(api().account(), u"overview"_s, {}), std::optional<QByteArray>(good));
        // 503 is one of the gateway statuses, so this read falls back to the kept copy.
        m_server.onAdmin(u"GET"_s, u"overview"_s, Reply::empty(503));
        const auto offline = nettest::run(api().overviewWithRaw());
        QCOMPARE(offline.failure(), u"value"_s);
        // The raw structures are found again under the id of their site, so they are rebuilt from
        // the copy and not merely remembered from the first read.
        QCOMPARE(offline.value->raw.keys(), QStringList { u"s1"_s });
    }

    // The workbench's snapshot is kept as the overview is: only an answer
    // that is a snapshot (the JSON object the script is handed) replaces the
    // copy; any other JSON fails the read and the good copy reads offline.
    void workbenchSnapshotKeptOnceDecoded_data()
    {
        // The first four rows are valid JSON but no object, the last is no whole JSON. A check of
        // syntax alone would let the four replace the good copy.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("a number") << QByteArray("5");
        QTest::newRow("a text") << QByteArray(R"("maintenance")");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("cut off") << QByteArray(R"({"listings":[)");
    }
    void workbenchSnapshotKeptOnceDecoded()
    {
        QFETCH(QByteArray, answer);
        // The query that workbenchSnapshot("a", "b") sends: from=a and to=b. The copy is looked up
        // under it below, so the two must agree.
        const AdminAPI::Query query { { u"from"_s, u"a"_s }, { u"to"_s, u"b"_s } };
        const QByteArray good = R"({"listings":[],"busy":[{"id":"e1"}]})";
        m_server.onAdmin(u"GET"_s, u"structures/workbench"_s, Reply::json(good));
        const auto first = nettest::run(api().workbenchSnapshot(u"a"_s, u"b"_s));
        QCOMPARE(first.failure(), u"value"_s);
        // The snapshot comes back as the bytes that were sent, not as JSON written anew.
        QCOMPARE(*first.value, good);
        cache().waitForWrites();
        m_server.onAdmin(u"GET"_s, u"structures/workbench"_s, Reply::json(answer));
        QVERIFY(nettest::run(api().workbenchSnapshot(u"a"_s, u"b"_s)).failure().startsWith(u"decode:"_s));
        cache().waitForWrites();
        QCOMPARE(cache().kept(api().account(), u"structures/workbench"_s, query), std::optional<QByteArray>(good));
        m_server.onAdmin(u"GET"_s, u"structures/workbench"_s, Reply::empty(503));
        const auto offline = nettest::run(api().workbenchSnapshot(u"a"_s, u"b"_s));
        QCOMPARE(offline.failure(), u"value"_s);
        QCOMPARE(*offline.value, good);
    }

    // A typed read keeps its answer only once it decodes as the record: a
    // well-formed answer of another shape fails the call and leaves the
    // last good copy for offline reading.
    void typedAnswerKeptOnceDecoded()
    {
        const QByteArray good = R"({"at":"2024-05-01T10:00:00Z"})";
        m_server.onAdmin(u"GET"_s, u"stamp"_s, Reply::json(good));
        QCOMPARE(nettest::run(api().get<Stamp>(u"stamp"_s)).failure(), u"value"_s);
        cache().waitForWrites();
        QCOMPARE(cache().kept(api().account(), u"stamp"_s, {}), std::optional<QByteArray>(good));

        // Well-formed JSON with a number where the date belongs: a check of syntax would keep it.
        // The failure names the key, hence "decode:at:".
        m_server.onAdmin(u"GET"_s, u"stamp"_s, Reply::json(R"({"at":5})"));
        QVERIFY(nettest::run(api().get<Stamp>(u"stamp"_s)).failure().startsWith(u"decode:at:"_s));
        // Cut off inside the date, so the text doesn't parse at all. No key is to blame, and only
        // the "decode:" start of the failure is compared.
        m_server.onAdmin(u"GET"_s, u"stamp"_s, Reply::json("{\"at\":\"2024-05-01T1"));
        QVERIFY(nettest::run(api().get<Stamp>(u"stamp"_s)).failure().startsWith(u"decode:"_s));
        cache().waitForWrites();
        QCOMPARE(cache().kept(api().account(), u"stamp"_s, {}), std::optional<QByteArray>(good));

        // While the server is away the last good answer still reads.
        m_server.onAdmin(u"GET"_s, u"stamp"_s, Reply::empty(503));
        // The copy goes through the same decoding as a fresh answer and gives the date again,
        // 10:00 UTC.
        const auto offline = nettest::run(api().get<Stamp>(u"stamp"_s));
        QCOMPARE(offline.failure(), u"value"_s);
        QCOMPARE(offline.value->at, QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc()));
    }

    // "sync", "google/health", scripts, other methods and the public space
    // are never kept nor answered from a copy.
    void notCacheable_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("cacheable");
        QTest::newRow("calendars") << "GET"
                                   << "calendars" << true << true;
        QTest::newRow("nested path") << "GET"
                                     << "structures/a/listings" << true << true;
        QTest::newRow("sync") << "GET"
                              << "sync" << true << false;
        QTest::newRow("google/health") << "GET"
                                       << "google/health" << true << false;
        QTest::newRow("script") << "GET"
                                << "workbench.js" << true << false;
        // The same path as the first row, but outside the admin space. kept() is asked by the
        // short path, which doesn't tell the two spaces apart, so a public answer that was kept
        // would be found here and fail the row.
        QTest::newRow("public space") << "GET"
                                      << "calendars" << false << false;
        QTest::newRow("POST") << "POST"
                              << "calendars" << true << false;
    }

    void notCacheable()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, admin);
        QFETCH(bool, cacheable);

        // Built in full because the rows differ in their space: "calendars" becomes
        // /api/v1/admin/calendars or /api/v1/calendars.
        const QString full = (admin ? u"/api/v1/admin/"_s : u"/api/v1/"_s) + path;
        m_server.on(method, full, Reply::json(R"({"fresh":true})"));
        QCOMPARE(request(method, path, {}, std::nullopt, admin).failure(), u"value"_s);
        cache().waitForWrites();
        // The request above succeeded in each row; what differs is whether it left a copy.
        QCOMPARE(cache().kept(api().account(), path, {}).has_value(), cacheable);

        // While the server is down, only a cacheable request reads the copy.
        keepCopy(path, "old");
        // The copy now exists for the uncacheable rows too. Their failure therefore shows that the
        // client doesn't use it, not that there was nothing to use.
        m_server.on(method, full, Reply::empty(503));
        const Outcome<QByteArray> down = request(method, path, {}, std::nullopt, admin);
        QCOMPARE(down.failure(), cacheable ? u"value"_s : u"api:unreachable:"_s);
        // Holds for each row: a 503 marks the server as away whether or not a copy could stand in.
        QVERIFY(ServerReach::shared().offline());
    }

    // Session keys travel as the "ov_admin" cookie, with "Origin" on writes;
    // admin keys as a bearer token. Only writes name the client.
    void headers_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("method");
        // Two kinds of key and five methods make ten rows.
        for (bool session : { false, true }) {
            for (const char* method : { "GET", "POST", "PATCH", "PUT", "DELETE" }) {
                const QByteArray name = QByteArray(session ? "session " : "admin key ") + QByteArray(method);
                QTest::newRow(name.constData()) << session << QString::fromLatin1(method);
            }
        }
    }

    void headers()
    {
        QFETCH(bool, session);
        QFETCH(QString, method);
        m_server.onAdmin(method, u"polls"_s, Reply::json("{}"));

        // GET alone counts as a read here. The expectations for Origin, x-ov-client, Content-Type
        // and the body all hang on this flag.
        const bool write = method != u"GET"_s;
        const std::optional<QByteArray> body = write ? std::optional<QByteArray>("{}") : std::nullopt;
        QCOMPARE(request(method, u"polls"_s, {}, body, true, session).failure(), u"value"_s);

        const FakeServer::Request sent = lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        // The two ways to sign in exclude each other: each branch also checks that the other's
        // header is absent, so a key isn't sent twice.
        if (session) {
            QCOMPARE(sent.header("Cookie"), QByteArray("ov_admin=k1"));
            QVERIFY(!sent.hasHeader("Authorization"));
            // A session read has no Origin header, a session write has one equal to the server's
            // own origin.
            QCOMPARE(sent.hasHeader("Origin"), write);
            if (write)
                QCOMPARE(sent.header("Origin"), m_server.origin().toString().toUtf8());
        } else {
            QCOMPARE(sent.header("Authorization"), QByteArray("Bearer k1"));
            QVERIFY(!sent.hasHeader("Cookie"));
            QVERIFY(!sent.hasHeader("Origin"));
        }
        // Sent with either kind of key. The value is this process's TolvaNotify::clientId().
        QCOMPARE(sent.hasHeader("x-ov-client"), write);
        if (write)
            QCOMPARE(sent.header("x-ov-client"), TolvaNotify::clientId().toUtf8());
        QCOMPARE(sent.hasHeader("Content-Type"), write);
        QCOMPARE(sent.body, write ? QByteArray("{}") : QByteArray());
    }

    // A session request neither sends stored cookies nor stores the server's.
    void sessionIgnoresCookieJar()
    {
        // The answer carries a cookie for every path of the server. If it were stored, the second
        // request would send "tracker=1" along with "ov_admin=k1".
        Reply withCookie = Reply::json("{}");
        withCookie.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("tracker=1; Path=/")));
        m_server.onAdmin(u"GET"_s, u"polls"_s, withCookie);
        QCOMPARE(request(u"GET"_s, u"polls"_s, {}, std::nullopt, true, true).failure(), u"value"_s);
        // The second request is the one that counts, as the first was sent before any cookie had
        // arrived.
        QCOMPARE(request(u"GET"_s, u"polls"_s, {}, std::nullopt, true, true).failure(), u"value"_s);
        QCOMPARE(lastRequest().header("Cookie"), QByteArray("ov_admin=k1"));
    }

    // The query is sorted by key and escaped; an empty one adds no "?".
    void query_data()
    {
        QTest::addColumn<AdminAPI::Query>("query");
        QTest::addColumn<QString>("raw");
        QTest::newRow("empty") << AdminAPI::Query {} << QString();
        QTest::newRow("sorted") << AdminAPI::Query { { u"to"_s, u"b"_s }, { u"from"_s, u"a"_s } } << u"from=a&to=b"_s;
        // Capital letters come first by code point: B is 0x42, a is 0x61, b is 0x62. An order that
        // ignores case would start with "a".
        QTest::newRow("code points") << AdminAPI::Query { { u"b"_s, u"1"_s }, { u"B"_s, u"2"_s }, { u"a"_s, u"3"_s } }
                                     << u"B=2&a=3&b=1"_s;
        // "&" and "=" would split the value into further items if left bare, and a bare "+" is
        // read as a space by many servers, so the three become %26, %3D and %2B. The space goes as
        // %20.
        QTest::newRow("escaped") << AdminAPI::Query { { u"q"_s, u"a&b=c d+e"_s } } << u"q=a%26b%3Dc%20d%2Be"_s;
        QTest::newRow("name escaped") << AdminAPI::Query { { u"a&b"_s, u"1"_s } } << u"a%26b=1"_s;
        // ":" may stand in a query as it is, so dates stay readable.
        QTest::newRow("dates and slashes")
            << AdminAPI::Query { { u"from"_s, u"2024-05-01T08:00:00Z"_s } } << u"from=2024-05-01T08:00:00Z"_s;
        // Escaped byte by byte in UTF-8: é is the two bytes C3 A9.
        QTest::newRow("non-ASCII") << AdminAPI::Query { { u"q"_s, u"é"_s } } << u"q=%C3%A9"_s;
    }

    void query()
    {
        QFETCH(AdminAPI::Query, query);
        QFETCH(QString, raw);
        QCOMPARE(request(u"GET"_s, u"calendars"_s, query).failure(), u"value"_s);
        const FakeServer::Request sent = lastRequest();
        // An address that ends in a bare "?" has an empty query text too, so the text alone
        // couldn't show that the "?" is left out.
        QCOMPARE(sent.hasQuery, !query.isEmpty());
        QCOMPARE(sent.rawQuery, raw);
        // Decoded on the server's side, the query is the one that went in, so the escaping loses
        // nothing.
        QCOMPARE(sent.query(), query);
    }

    // One "/" between origin, API root and path; path characters escaped.
    void url_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "https://h"
                               << "overview" << true << "https://h/api/v1/admin/overview";
        QTest::newRow("trailing slash") << "https://h/"
                                        << "overview" << true << "https://h/api/v1/admin/overview";
        QTest::newRow("port") << "http://localhost:3000"
                              << "calendar-events/detail" << true
                              << "http://localhost:3000/api/v1/admin/calendar-events/detail";
        QTest::newRow("public") << "https://h"
                                << "auth/status" << false << "https://h/api/v1/auth/status";
        // The "/" stays a separator, while "?", "#" and the lone "%" become %3F, %23 and %25. Left
        // bare, "?" would begin a query and "#" a fragment.
        QTest::newRow("escaped") << "https://h"
                                 << "polls/a b?c#d%" << true << "https://h/api/v1/admin/polls/a%20b%3Fc%23d%25";
        // segment() has already escaped the identifier, and url() must not do so again: "%2F"
        // stays "%2F" instead of turning into "%252F". Together with the row above this means that
        // a "%" which begins an escape is kept and a lone one is escaped.
        QTest::newRow("segment") << "https://h" << QString(u"polls/"_s + AdminAPI::segment(u"a/b c?%é"_s) + u"/votes"_s)
                                 << true << "https://h/api/v1/admin/polls/a%2Fb%20c%3F%25%C3%A9/votes";
    }

    void url()
    {
        QFETCH(QString, origin);
        QFETCH(QString, path);
        QFETCH(bool, admin);
        QFETCH(QString, url);
        // url() is called without a client and nothing is sent, so made-up hosts will do. The
        // fully encoded form is compared because other forms of a QUrl may show escapes as plain
        // characters.
        QCOMPARE(AdminAPI::url(QUrl(origin), path, {}, admin).toString(QUrl::FullyEncoded), url);
    }

    // An identifier arrives as one segment of the path it was put in: "/"
    // and "%" escaped. "." and ".." can't be sent as a segment at all (Qt
    // resolves them, escaped or not): the call fails and sends nothing.
    void segmentArrives_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sent"); // the segment as it reaches the server; empty: refused
        // "/" becomes %2F and "%" becomes %25, so the text "%2F" travels as %252F. Decoding it
        // once gives back the identifier, not another slash.
        QTest::newRow("slash and percent") << u"x/y%2F"_s << u"x%2Fy%252F"_s;
        QTest::newRow("dot") << u"."_s << QString();
        QTest::newRow("dot dot") << u".."_s << QString();
        // Only one or two dots alone have a meaning in a path; three dots, or dots among other
        // characters, are plain names.
        QTest::newRow("three dots") << u"..."_s << u"..."_s;
        QTest::newRow("dots inside") << u"a..b"_s << u"a..b"_s;
        QTest::newRow("dot dot slash") << u"../x"_s << u"..%2Fx"_s;
        // Here the percent signs belong to the identifier itself. Escaped to %25 they stay text
        // and no longer read as dots.
        QTest::newRow("escaped dot dot") << u"%2E%2E"_s << u"%252E%252E"_s;
        QTest::newRow("query and fragment") << u"?a#b"_s << u"%3Fa%23b"_s;
        QTest::newRow("non-ASCII") << u"é"_s << u"%C3%A9"_s;
    }

    void segmentArrives()
    {
        QFETCH(QString, id);
        QFETCH(QString, sent);
        // The first route is the right one. The other two are where a resolved address would land:
        // "structures/../restore" is "restore", and "structures/./restore" is
        // "structures/restore". With those answering as well, a dot that slipped through would end
        // as a success and be caught, instead of hiding behind a 404.
        m_server.onAdmin(u"POST"_s, u"structures/{id}/restore"_s, Reply::json("{}"));
        m_server.onAdmin(u"POST"_s, u"restore"_s, Reply::json("{}"));
        m_server.onAdmin(u"POST"_s, u"structures/restore"_s, Reply::json("{}"));
        const auto outcome = nettest::runVoid(api().restoreStructure(id));
        if (sent.isEmpty()) {
            // Refused by pathSegment() itself, which gives no segment; the call turns that into a
            // message that quotes the identifier.
            QCOMPARE(pathSegment(id), std::nullopt);
            QCOMPARE(outcome.failure(),
                u"api:server:The server sent “%1” as a name, which can’t stand in an address."_s.arg(id));
            QVERIFY(m_server.requests().isEmpty());
            return;
        }
        QCOMPARE(pathSegment(id), std::optional<QString>(sent));
        QCOMPARE(AdminAPI::segment(id), sent);
        QCOMPARE(outcome.failure(), u"value"_s);
        QCOMPARE(m_server.requests().size(), 1);
        // The raw path is compared, since after decoding "x%2Fy" and "x/y" would look the same.
        QCOMPARE(lastRequest().rawPath, u"/api/v1/admin/structures/"_s + sent + u"/restore"_s);
    }

    // A path with a dot segment, escaped or not, is refused before sending:
    // Qt would resolve it and reach another resource.
    void dotSegmentPathsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << u"structures/../restore"_s;
        QTest::newRow("dot") << u"structures/./restore"_s;
        QTest::newRow("escaped") << u"bookings/%2E%2E/cancel"_s;
        // Half escaped and with a lower-case hex digit: a search for "..", or for "%2E" alone,
        // would miss it.
        QTest::newRow("lower-case escape") << u"bookings/%2e./cancel"_s;
        QTest::newRow("last") << u"polls/.."_s;
    }

    void dotSegmentPathsRefused()
    {
        QFETCH(QString, path);
        // url() reports the refusal as an invalid QUrl, which request() turns into the badURL
        // failure below.
        QVERIFY(!AdminAPI::url(m_server.origin(), path, {}, true).isValid());
        QCOMPARE(request(u"POST"_s, path, {}, "{}").failure(), u"net:badURL"_s);
        QVERIFY(m_server.requests().isEmpty());
        // A bad address says nothing about the server, so it must not switch the client to
        // offline.
        QVERIFY(!ServerReach::shared().offline());
    }

    // The escaped path arrives whole at the server.
    void pathArrives()
    {
        // The "?" belongs to the path. It travels as %3F and comes out of decoding as "?" again,
        // so the server sees no query.
        m_server.onAdmin(u"GET"_s, u"polls/a b?c"_s, Reply::json("{}"));
        QCOMPARE(request(u"GET"_s, u"polls/a b?c"_s).failure(), u"value"_s);
        QCOMPARE(lastRequest().path, u"/api/v1/admin/polls/a b?c"_s);
        QVERIFY(!lastRequest().hasQuery);
    }

    // A kept-only client answers admin GETs from the copy and sends nothing.
    void keptOnly()
    {
        keepCopy(u"calendars"_s, "copy", { { u"x"_s, u"1"_s } });
        // kept() gives a client of its own and leaves others as they were; it has the same
        // account, or it wouldn't find the copy planted above.
        const AdminAPI kept = api().kept();
        QVERIFY(kept.keptOnly);
        // Set to offline beforehand so that the checks at the end mean something: neither the read
        // from the copy nor the failures may change the state.
        ServerReach::shared().unreachable();

        const auto read = nettest::run(kept.request(u"GET"_s, u"calendars"_s, { { u"x"_s, u"1"_s } }));
        QCOMPARE(read.failure(), u"value"_s);
        QCOMPARE(*read.value, QByteArray("copy"));
        // Same path but no query, and so another entry: a copy serves only the query it was kept
        // for.
        QCOMPARE(nettest::run(kept.request(u"GET"_s, u"calendars"_s)).failure(), u"net:notConnectedToInternet"_s);
        // The next two calls have the right path and query and still get nothing, one for being a
        // write, the other for asking the public space.
        QCOMPARE(nettest::run(kept.request(u"POST"_s, u"calendars"_s, { { u"x"_s, u"1"_s } }, "{}")).failure(),
            u"net:notConnectedToInternet"_s);
        QCOMPARE(
            nettest::run(kept.request(u"GET"_s, u"calendars"_s, { { u"x"_s, u"1"_s } }, std::nullopt, false)).failure(),
            u"net:notConnectedToInternet"_s);
        QVERIFY(m_server.requests().isEmpty());
        // Nothing told the reachability state.
        QVERIFY(ServerReach::shared().offline());
        QVERIFY(!ServerReach::shared().syncedAt());
        // The failure of a kept-only client counts as "can't be reached", like a lost connection.
        QVERIFY(AdminAPI::unreachable(nettest::run(kept.request(u"GET"_s, u"overview"_s)).error));
    }

    // While Google is out of step, admin writes to calendar data are refused
    // before sending; reads and the public space pass.
    void googleLapseGate()
    {
        // The lapse holds until init() resets ServerReach before the next test.
        ServerReach::shared().google(GoogleLapse { u"Out of step"_s, std::nullopt });
        QCOMPARE(request(u"POST"_s, u"calendar-events"_s, {}, "{}").failure(), u"api:googleLapsed:"_s);
        QCOMPARE(request(u"DELETE"_s, u"structures/s1"_s, {}, "{}").failure(), u"api:googleLapsed:"_s);
        QVERIFY(m_server.requests().isEmpty());

        m_server.onAdmin(u"GET"_s, u"calendar-events"_s, Reply::json("{}"));
        m_server.on(u"POST"_s, u"/api/v1/calendar-events"_s, Reply::json("{}"));
        m_server.onAdmin(u"POST"_s, u"google/settings"_s, Reply::json("{}"));
        QCOMPARE(request(u"GET"_s, u"calendar-events"_s).failure(), u"value"_s);
        // The same path and method as the first refused call, only outside the admin space.
        QCOMPARE(request(u"POST"_s, u"calendar-events"_s, {}, "{}", false).failure(), u"value"_s);
        // An admin write that passes: "google/settings" isn't held back by the lapse, unlike
        // "calendar-events" and "structures/s1".
        QCOMPARE(request(u"POST"_s, u"google/settings"_s, {}, "{}").failure(), u"value"_s);
        // Exactly the three calls that passed; the two refused ones left no trace on the server.
        QCOMPARE(m_server.requests().size(), 3);
    }

    // A request left 60 s without data times out: that counts as
    // unreachable, and a cacheable one falls back to its copy.
    void timeOut_data()
    {
        QTest::addColumn<bool>("keptCopy");
        QTest::newRow("nothing kept") << false;
        QTest::newRow("kept") << true;
    }

    void timeOut()
    {
        QFETCH(bool, keptCopy);
        if (keptCopy)
            keepCopy(u"calendars"_s, "old");
        m_server.failAll(Reply::hang());
        // Started, not run to its end, because the clock has to be moved while the request hangs.
        auto call = nettest::start(api().request(u"GET"_s, u"calendars"_s));
        // The clock may move only once the server holds the request; time advanced before the wait
        // had begun wouldn't count towards it.
        QVERIFY(nettest::pumpUntil([&] { return m_server.hanging() == 1; }));
        // One millisecond short of the limit. The events are then processed, so that a time-out
        // set too early would show, and the next millisecond must end the call.
        m_clock.advance(AdminAPI::kIdleTimeout - 1ms);
        QCoreApplication::processEvents();
        QVERIFY(!call->outcome->done);
        m_clock.advance(1ms);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));

        QCOMPARE(call->outcome->failure(), keptCopy ? u"value"_s : u"net:timedOut"_s);
        if (keptCopy)
            QCOMPARE(*call->outcome->value, QByteArray("old"));
        else
            QVERIFY(AdminAPI::unreachable(call->outcome->error));
        // True for both rows: a copy saves the call, not the server's standing.
        QVERIFY(ServerReach::shared().offline());
        // "calendars" lights the Google indicator, so a request that times out must take its count
        // back.
        QCOMPARE(GoogleActivity::shared().count(), 0);
    }

    // The holder of a cancel handle stops the requests of the copies that
    // carry it: those under way abort, later ones fail unsent, even with an
    // answer kept for offline reading; other copies go on.
    void cancelHandle()
    {
        // With a copy at hand, a cancelled request that wrongly fell back to it would end as
        // "value" instead of "cancelled".
        keepCopy(u"calendars"_s, "old");
        m_server.failAll(Reply::hang());
        const auto handle = AdminAPI::Cancel::make();
        auto first = nettest::start(api().cancelledBy(handle).request(u"GET"_s, u"calendars"_s));
        auto second = nettest::start(api().cancelledBy(handle).request(u"GET"_s, u"polls"_s));
        const auto other = AdminAPI::Cancel::make();
        auto free = nettest::start(api().cancelledBy(other).request(u"GET"_s, u"polls"_s));
        // All three must be under way before the cancel, or it would meet a request not yet sent,
        // which is the other case, tested further down.
        QVERIFY(nettest::pumpUntil([&] { return m_server.hanging() == 3; }));
        handle->cancel();
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done && second->outcome->done; }));
        QCOMPARE(first->outcome->failure(), u"net:cancelled"_s);
        QCOMPARE(second->outcome->failure(), u"net:cancelled"_s);
        QVERIFY(!free->outcome->done);
        QVERIFY(!ServerReach::shared().offline());

        // The server answers again from here on, so the later call can fail only because its
        // handle was already cancelled.
        m_server.failAll(std::nullopt);
        const int sent = int(m_server.requests().size());
        const auto later = nettest::run(api().cancelledBy(handle).request(u"GET"_s, u"calendars"_s));
        QCOMPARE(later.failure(), u"net:cancelled"_s);
        // The count is unchanged: a client whose handle is spent fails before it sends.
        QCOMPARE(int(m_server.requests().size()), sent);
        // Ends the third request too and waits until the server holds none. The next tests wait
        // for hanging() to be exactly 1, which a leftover request would upset.
        other->cancel();
        QVERIFY(nettest::pumpUntil([&] { return free->outcome->done && m_server.hanging() == 0; }));
    }

    // A cancelled request is not a sign of an unreachable server.
    void cancelIsNotUnreachable()
    {
        keepCopy(u"calendars"_s, "old");
        m_server.failAll(Reply::hang());
        auto call = nettest::start(api().request(u"GET"_s, u"calendars"_s));
        QVERIFY(nettest::pumpUntil([&] { return m_server.hanging() == 1; }));
        // A QNetworkReply is a child of the manager that made it, so the request can be reached
        // without the client's help. Replies that have finished but aren't deleted yet may be
        // among them, hence the check of isRunning().
        const QList<QNetworkReply*> replies = AdminAPI::network().findChildren<QNetworkReply*>();
        for (QNetworkReply* reply : replies) {
            if (reply->isRunning())
                reply->abort();
        }
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QCOMPARE(call->outcome->failure(), u"net:cancelled"_s);
        QVERIFY(!AdminAPI::unreachable(call->outcome->error));
        QVERIFY(!ServerReach::shared().offline());
        QCOMPARE(GoogleActivity::shared().count(), 0);
    }

    // Connections that fail on the way count as unreachable.
    void connectionFailures()
    {
        m_server.failAll(Reply::drop());
        const Outcome<QByteArray> dropped = request(u"GET"_s, u"overview"_s);
        QCOMPARE(dropped.failure(), u"net:networkConnectionLost"_s);
        QVERIFY(ServerReach::shared().offline());

        // The dropped request has already set the offline state. Without this reset the check at
        // the end would pass whatever the refused connection did.
        ServerReach::resetForTesting();
        // Listening and closing again yields a port number that was free a moment ago and that
        // nothing listens on, so the connection is refused at once.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const AdminAPI nowhere { QUrl(u"http://127.0.0.1:%1"_s.arg(port)), u"k"_s };
        const auto refused = nettest::run(nowhere.request(u"GET"_s, u"overview"_s));
        QCOMPARE(refused.failure(), u"net:cannotConnectToHost"_s);
        QVERIFY(ServerReach::shared().offline());
    }

    // A connection that drops after the server has read a write fails the
    // call: the server may have acted on it, so it is never sent again.
    void writeDroppedAfterSending_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("hasBody");
        QTest::addColumn<bool>("reset"); // reset, else closed in good order
        // Two ways to lose the connection and five kinds of write make ten rows. POST appears with
        // and without a body, as a request with nothing to send again is a case of its own.
        for (const bool reset : { true, false }) {
            const char* how = reset ? "reset" : "closed";
            QTest::addRow("POST, %s", how) << u"POST"_s << true << reset;
            QTest::addRow("POST without body, %s", how) << u"POST"_s << false << reset;
            QTest::addRow("PATCH, %s", how) << u"PATCH"_s << true << reset;
            QTest::addRow("PUT, %s", how) << u"PUT"_s << true << reset;
            QTest::addRow("DELETE, %s", how) << u"DELETE"_s << false << reset;
        }
    }

    void writeDroppedAfterSending()
    {
        QFETCH(QString, method);
        QFETCH(bool, hasBody);
        QFETCH(bool, reset);
        // A kept-alive connection first: Qt sends again on those too.
        QCOMPARE(request(u"GET"_s, u"overview"_s).failure(), u"value"_s);
        // Takes the warm-up request out of the list, so that the count below is that of the write
        // alone.
        m_server.clearRequests();

        // Meant for the write only; the last call of the test must get a normal answer.
        m_server.failNext(reset ? Reply::drop() : Reply::close());
        const std::optional<QByteArray> body = hasBody ? std::optional<QByteArray>("{\"title\":\"x\"}") : std::nullopt;
        const Outcome<QByteArray> outcome = request(method, u"calendar-events/ev1"_s, {}, body);
        QCOMPARE(outcome.failure(), u"net:networkConnectionLost"_s);
        QVERIFY(AdminAPI::unreachable(outcome.error));
        QVERIFY(ServerReach::shared().offline());
        // Whatever Qt would have sent again is on the wire by now.
        QTest::qWait(100);
        // One request on the wire means it wasn't repeated, though the connection had been in use
        // before.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(lastRequest().method, method);
        if (hasBody)
            QCOMPARE(lastRequest().body, *body);
        else
            QVERIFY(lastRequest().body.isEmpty());
        // Content-Type goes with a body only: the writes without one must not announce any.
        QCOMPARE(lastRequest().hasHeader("content-type"), hasBody);

        // The next call is a fresh exchange on a new connection.
        QCOMPARE(request(method, u"nothing/here"_s, {}, body).failure(), u"api:server:Not found."_s);
        QCOMPARE(m_server.requests().size(), 2);
    }

    // A scope's own client only reads: a write through it (every method but
    // GET, save the reads the server takes by POST) fails at once and sends
    // nothing, so every write is a command's. The command's client, which
    // outlives its scope, and a client of no scope (the sign-in screens')
    // write.
    void writesOnlyThroughACommandsClient_data()
    {
        // "scope" has a gate, "command" is that same client after outlivingScope(), and "none" has
        // no gate at all.
        QTest::addColumn<QString>("client"); // "scope", "command" or "none"
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("sent");
        QTest::newRow("POST, a scope's") << u"scope"_s << u"POST"_s << u"groups/g1/invites"_s << true << false;
        QTest::newRow("PUT, a scope's") << u"scope"_s << u"PUT"_s << u"people/sharing"_s << true << false;
        QTest::newRow("PATCH, a scope's") << u"scope"_s << u"PATCH"_s << u"people/7"_s << true << false;
        QTest::newRow("DELETE, a scope's") << u"scope"_s << u"DELETE"_s << u"people/7"_s << true << false;
        // The same path is let through two rows further down. The exception for reads by POST
        // covers the admin space only.
        QTest::newRow("POST outside the admin space, a scope's")
            << u"scope"_s << u"POST"_s << u"calendar-import/read"_s << false << false;
        QTest::newRow("GET, a scope's") << u"scope"_s << u"GET"_s << u"people"_s << true << true;
        QTest::newRow("a calendar file's preview by POST, a scope's")
            << u"scope"_s << u"POST"_s << u"calendar-import/read"_s << true << true;
        QTest::newRow("the kept reads forgotten by POST, a scope's")
            << u"scope"_s << u"POST"_s << u"cache/invalidate"_s << true << true;
        QTest::newRow("POST, the command's") << u"command"_s << u"POST"_s << u"groups/g1/invites"_s << true << true;
        QTest::newRow("DELETE, the command's") << u"command"_s << u"DELETE"_s << u"people/7"_s << true << true;
        QTest::newRow("POST, no scope's") << u"none"_s << u"POST"_s << u"groups/g1/invites"_s << true << true;
        QTest::newRow("PATCH, no scope's") << u"none"_s << u"PATCH"_s << u"people/7"_s << true << true;
    }
    void writesOnlyThroughACommandsClient()
    {
        QFETCH(QString, client);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, admin);
        QFETCH(bool, sent);
        const QString served = admin ? FakeServer::adminPath(path) : u"/api/v1/"_s + path;
        m_server.on(method, served, Reply::json("{}"));
        AdminAPI used = api();
        const std::shared_ptr<ScopeGate> gate = ScopeGate::make();
        // The gate alone makes this a scope's client; the rest is what api() gives to the other
        // tests.
        if (client != u"none"_s)
            used.gate = gate;
        // outlivingScope() returns a client that may write although its origin was a gated one.
        if (client == u"command"_s)
            used = used.outlivingScope();
        // Must be announced before the call. QtTest then swallows the message and also fails the
        // test if it doesn't come, so this checks the log line too.
        if (!sent)
            QTest::ignoreMessage(QtCriticalMsg,
                qPrintable(u"refused \"%1\" \"%2\" through a client that only reads"_s.arg(method, path)));

        const Outcome<QByteArray> outcome = nettest::run(used.request(method, path, {}, "{}", admin));
        if (sent) {
            QCOMPARE(outcome.failure(), u"value"_s);
            QCOMPARE(m_server.requests().size(), 1);
            QCOMPARE(lastRequest().method, method);
            QCOMPARE(lastRequest().path, served);
        } else {
            // The failure carries the method and path for whoever reads it, for example
            // "api:outsideCommand:POST groups/g1/invites".
            QCOMPARE(outcome.failure(), u"api:outsideCommand:"_s + method + u' ' + path);
            QVERIFY(m_server.requests().isEmpty());
            // Not a server's failure: nothing says the server is out of reach.
            QVERIFY(!AdminAPI::unreachable(outcome.error));
            QVERIFY(!ServerReach::shared().offline());
        }
    }

    // Keys never go out over plain http to another machine.
    void plainHttpOnlyForLoopback()
    {
        const AdminAPI remote { QUrl(u"http://example.com"_s), u"secret"_s };
        const auto refused = nettest::run(remote.request(u"GET"_s, u"overview"_s));
        QCOMPARE(refused.failure(), u"net:secureConnectionRequired"_s);
        QVERIFY(!AdminAPI::unreachable(refused.error));
        QVERIFY(!ServerReach::shared().offline());

        QVERIFY(AdminAPI::isLoopback(u"localhost"_s));
        QVERIFY(AdminAPI::isLoopback(u"127.0.0.1"_s));
        QVERIFY(AdminAPI::isLoopback(u"127.8.9.10"_s));
        QVERIFY(AdminAPI::isLoopback(u"::1"_s));
        // Begins with "localhost" but may be any machine, so the name has to match as a whole.
        QVERIFY(!AdminAPI::isLoopback(u"localhost.example.net"_s));
        QVERIFY(!AdminAPI::isLoopback(u"128.0.0.1"_s));

        // Plain http to this machine is let through and gets a real answer, which shows that the
        // rule above isn't a ban on http as such.
        const AdminAPI local { QUrl(u"http://localhost:%1"_s.arg(m_server.port())), u"k"_s };
        QCOMPARE(nettest::run(local.request(u"GET"_s, u"overview"_s)).failure(), u"value"_s);
    }

    // Requests that touch Google light the indicator while in flight and
    // until 600 ms after the last one ends, also when the send fails.
    void googleActivity()
    {
        // A count can't be negative, so a handler that never ran would show as -1 in the
        // comparison below.
        int countDuring = -1;
        // Runs while the client still waits for its answer, the one moment when the count can be
        // seen at 1. It refers to a local of this test and so must not outlive it; init() gives
        // "calendars" a plain answer again before the next one.
        m_server.onAdmin(u"GET"_s, u"calendars"_s, [&](const FakeServer::Request&) {
            countDuring = GoogleActivity::shared().count();
            return Reply::json("{}");
        });
        QCOMPARE(request(u"GET"_s, u"calendars"_s).failure(), u"value"_s);
        QCOMPARE(countDuring, 1);
        // No request is left, yet the indicator stays on until the settling time has passed on the
        // manual clock.
        QCOMPARE(GoogleActivity::shared().count(), 0);
        QVERIFY(GoogleActivity::shared().active());
        m_clock.advance(GoogleActivity::kSettle);
        QVERIFY(!GoogleActivity::shared().active());

        countDuring = -1;
        // The overview doesn't touch Google, so the indicator, dark after the advance above, stays
        // dark.
        QCOMPARE(request(u"GET"_s, u"overview"_s).failure(), u"value"_s);
        QVERIFY(!GoogleActivity::shared().active());

        m_server.failAll(Reply::drop());
        QCOMPARE(request(u"POST"_s, u"calendars"_s, {}, "{}").failure(), u"net:networkConnectionLost"_s);
        QCOMPARE(GoogleActivity::shared().count(), 0);
        QVERIFY(GoogleActivity::shared().active());
    }

    // Every 2xx answer rewrites the server's last answer time.
    void answeredIsRemembered()
    {
        // Tells ServerReach whose answers to remember; the date is stored under a key made from
        // this account.
        ServerReach::shared().use(m_server.origin(), u"k1"_s);
        QVERIFY(ServerReach::shared().origin());
        const Account account = Account::of(m_server.origin(), u"k1"_s);
        // A 404 is an answer, but not a 2xx, so no date may be stored for it.
        QCOMPARE(request(u"POST"_s, u"nothing/here"_s, {}, "{}").failure(), u"api:server:Not found."_s);
        QVERIFY(!AppProfile::defaults().date(ServerReach::syncedAtKey(account)));
        QCOMPARE(request(u"GET"_s, u"overview"_s).failure(), u"value"_s);
        // The clock stands still, so the stored date can be compared exactly instead of within a
        // margin.
        QCOMPARE(
            AppProfile::defaults().date(ServerReach::syncedAtKey(account)), std::optional<QDateTime>(m_clock.now()));
    }

    // Dates read with and without fractions; other forms fail by name.
    void getDecodes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QDateTime>("at");
        const QDateTime at(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
        QTest::newRow("fraction") << QByteArray(R"({"at":"2024-05-01T10:00:00.123Z"})") << "value" << at.addMSecs(123);
        QTest::newRow("whole seconds") << QByteArray(R"({"at":"2024-05-01T10:00:00Z"})") << "value" << at;
        // Two hours ahead of UTC, so 12:00 there is 10:00 UTC: the same instant as the row above.
        QTest::newRow("offset") << QByteArray(R"({"at":"2024-05-01T12:00:00+02:00"})") << "value" << at;
        // A day without a time is refused instead of being read as midnight; the message names the
        // key and quotes the text.
        QTest::newRow("bare day") << QByteArray(R"({"at":"2024-05-01"})") << "decode:at:Not an ISO date: 2024-05-01"
                                  << QDateTime();
        // A plain "decode" asks only for that kind of failure, since the rest of its text isn't
        // what these rows are about.
        QTest::newRow("empty answer") << QByteArray() << "decode" << QDateTime();
        QTest::newRow("missing key") << QByteArray(R"({"note":"x"})") << "decode" << QDateTime();
    }

    void getDecodes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        QFETCH(QDateTime, at);
        // An empty reply stands for an answer without a body. get() must fail on it, while send()
        // reads it as "{}", as sendEmptyAnswer() shows.
        m_server.onAdmin(u"GET"_s, u"stamp"_s, answer.isEmpty() ? Reply::empty(200) : Reply::json(answer));
        const Outcome<Stamp> result = nettest::run(api().get<Stamp>(u"stamp"_s));
        if (outcome == u"decode"_s)
            QVERIFY(result.failure().startsWith(u"decode:"_s));
        else
            QCOMPARE(result.failure(), outcome);
        if (result.value)
            QCOMPARE(result.value->at, at);
    }

    // A number where a date belongs fails as a type mismatch.
    void dateTypeMismatch()
    {
        m_server.onAdmin(u"GET"_s, u"stamp"_s, Reply::json(R"({"at":5})"));
        const Outcome<Stamp> result = nettest::run(api().get<Stamp>(u"stamp"_s));
        QVERIFY(result.error);
        try {
            // The text from failure() doesn't include the kind, so the exception itself is thrown
            // again and looked at.
            std::rethrow_exception(result.error);
        } catch (const json::DecodeError& error) {
            QVERIFY(error.kind() == json::DecodeError::Kind::TypeMismatch);
        }
    }

    // Every send carries a JSON body, "{}" when empty, also for DELETE.
    void sendBodies()
    {
        m_server.onAdmin(u"DELETE"_s, u"polls/p1"_s, Reply::empty(204));
        QCOMPARE(nettest::runVoid(api().send(u"DELETE"_s, u"polls/p1"_s)).failure(), u"value"_s);
        QCOMPARE(lastRequest().body, QByteArray("{}"));
        QCOMPARE(lastRequest().header("Content-Type"), QByteArray("application/json"));

        m_server.onAdmin(u"POST"_s, u"polls"_s, Reply::json(R"({"id":"p2"})"));
        // One value has slashes, one is a number and one is null, to see that each arrives, the
        // null included, and isn't dropped from the body.
        const QJsonObject body { { u"url"_s, u"https://a/b"_s }, { u"n"_s, 2 }, { u"none"_s, QJsonValue::Null } };
        const Outcome<Loose> made = nettest::run(api().send<Loose>(u"POST"_s, u"polls"_s, body));
        QCOMPARE(made.failure(), u"value"_s);
        QCOMPARE(made.value->id, std::optional<QString>(u"p2"_s));
        // "/" is sent as "\/", which JSON allows and which means the same. QJsonDocument doesn't
        // write it so by itself, hence the look at the raw bytes.
        QVERIFY(lastRequest().body.contains(R"("https:\/\/a\/b")"));
        QCOMPARE(QJsonDocument::fromJson(lastRequest().body).object(), body);
    }

    // A typed send reads an empty answer as "{}"; a required key then fails.
    void sendEmptyAnswer()
    {
        m_server.onAdmin(u"PATCH"_s, u"polls/p1"_s, Reply::empty(200));
        const Outcome<Loose> loose = nettest::run(api().send<Loose>(u"PATCH"_s, u"polls/p1"_s));
        QCOMPARE(loose.failure(), u"value"_s);
        QVERIFY(!loose.value->id);
        const Outcome<Stamp> strict = nettest::run(api().send<Stamp>(u"PATCH"_s, u"polls/p1"_s));
        // Takes the text before the first colon, which is the kind of failure without its path and
        // description.
        QCOMPARE(strict.failure().section(u':', 0, 0), u"decode"_s);
    }

    // A server failure to a send is the transport's error, not a decoding one.
    void sendServerError()
    {
        m_server.onAdmin(u"POST"_s, u"polls"_s, Reply::error(422, u"Pick a time."_s));
        // Loose has only optional fields, so a send that decoded the error body first could pass
        // it off as a record without an id.
        QCOMPARE(nettest::run(api().send<Loose>(u"POST"_s, u"polls"_s)).failure(), u"api:server:Pick a time."_s);
    }

    // The one rule of what means "can't be reached".
    void unreachableRule()
    {
        using C = NetworkError::Code;
        // The nine codes of a server or network out of reach. SecureConnectionFailed is among
        // them; SecureConnectionRequired, in the next list, isn't, since there the client itself
        // refused to send over plain http.
        for (C code : { C::NotConnectedToInternet, C::NetworkConnectionLost, C::CannotConnectToHost, C::CannotFindHost,
                 C::TimedOut, C::DNSLookupFailed, C::DataNotAllowed, C::InternationalRoamingOff,
                 C::SecureConnectionFailed })
            QVERIFY2(AdminAPI::unreachable(NetworkError(code)), qPrintable(toString(code)));
        // A cancelled call, a bad address or an odd answer doesn't tell that the server is away,
        // so none of these may lead to a kept copy or the offline state.
        for (C code : { C::Cancelled, C::BadURL, C::SecureConnectionRequired, C::BadServerResponse, C::Unknown })
            QVERIFY2(!AdminAPI::unreachable(NetworkError(code)), qPrintable(toString(code)));
        QVERIFY(AdminAPI::unreachable(APIError::unreachable()));
        QVERIFY(!AdminAPI::unreachable(APIError::server(u"x"_s)));
        QVERIFY(!AdminAPI::unreachable(APIError::unauthorized()));
        QVERIFY(!AdminAPI::unreachable(APIError::notOrvanta()));
        QVERIFY(!AdminAPI::unreachable(APIError::googleLapsed()));
        QVERIFY(!AdminAPI::unreachable(json::DecodeError(json::DecodeError::Kind::KeyNotFound, {}, u"x"_s)));
        // A null pointer stands for "no error", as in an Outcome that succeeded, and must not
        // count as unreachable.
        QVERIFY(!AdminAPI::unreachable(std::exception_ptr()));
    }

    // The failures' texts, word for word.
    void errorTexts()
    {
        // The server's own words are shown unchanged; the other kinds have a fixed text.
        QCOMPARE(APIError::server(u"As sent."_s).errorDescription(), u"As sent."_s);
        QCOMPARE(
            APIError::unauthorized().errorDescription(), u"The server didn’t accept the sign-in. Sign in again."_s);
        QCOMPARE(APIError::notOrvanta().errorDescription(), u"That address isn’t an Orvanta server."_s);
        QCOMPARE(APIError::unreachable().errorDescription(), u"The server can’t be reached."_s);
        QCOMPARE(APIError::googleLapsed().errorDescription(),
            u"Out of step with Google: changes are off until it’s re-synced."_s);
        // The method and path given to outsideCommand() end up in the brackets at the end.
        QCOMPARE(APIError::outsideCommand(u"POST groups/g1/invites"_s).errorDescription(),
            u"This change wasn’t sent: a change to the server goes through a command’s client, and a view’s client "
            u"only reads (POST groups/g1/invites)."_s);
    }

    // Work off the UI thread (the answers' decoding, the kept copies' reads)
    // runs on a few threads that last the session, however many answers come
    // at once or one after another: the allocator keeps what a thread used in
    // an arena of that thread's own, so a thread for each core, made again
    // after each pause, spread a long session's decoded events over ever more
    // arenas.
    void offThreadWorkStaysOnItsFewThreads()
    {
        // The jobs add to the set from several threads at once, so each insertion takes this lock.
        QMutex mutex;
        QSet<QThread*> threads;
        const auto burst = [&] {
            std::vector<QFuture<int>> runs;
            // More jobs than threads in any case: a count of 3, for example, would give 16 jobs,
            // so that threads have to be used again.
            for (int i = 0; i < 4 * offThreadCount + 4; ++i)
                runs.push_back(offThread<int>([&mutex, &threads, i] {
                    // Keeps each job busy long enough for the jobs to overlap. If they ended at
                    // once, a few threads could do them all and the limit wouldn't be put to the
                    // test.
                    QThread::msleep(10);
                    const QMutexLocker lock(&mutex);
                    threads.insert(QThread::currentThread());
                    return i;
                }));
            // The jobs refer to the mutex and the set of this function, so all of them must have
            // ended before it goes on. After that the set can be read without the lock.
            for (QFuture<int>& run : runs)
                run.waitForFinished();
        };
        burst();
        // None of the work ran on the thread that started it, which in the app would be the UI
        // thread.
        QVERIFY(!threads.contains(QThread::currentThread()));
        QCOMPARE_LE(threads.size(), offThreadCount);
        const QSet<QThread*> first = threads;
        // An idle pause between the bursts, in which threads that don't last would have time to
        // end.
        QTest::qWait(50);
        burst();
        // The set only grows, so being equal to the first one means that the second burst ran on
        // no new thread.
        QCOMPARE(threads, first);
    }
};

// Makes the main() of this test program. The class with Q_OBJECT stands in a source file, not a
// header, so its moc file has to be included below it.
TOLVA_TEST_GUILESS_MAIN(TestAdminAPI)
#include "tst_AdminAPI.moc"
