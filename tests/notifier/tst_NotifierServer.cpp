/*
 * Checks how a NotifierServer is read from saved settings and keys, how it builds requests, and
 * how it judges answers. Slots with a matching _data function run once per row, and the columns
 * are fetched by name. The header and address tests look at a built request without sending it,
 * while the answer test goes through a FakeServer that is started once and shared. Its recorded
 * requests are cleared before each run, so a test that looks at the last request sees its own.
 */
#include "TestMain.h"
#include "notifier/NotifierServer.h"

#include "MemoryKeyStore.h"
#include "base/Defaults.h"
#include "fakeserver/FakeServer.h"
#include "net/NetTestSupport.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The type that `get` decodes into. `required` makes a body without "value" fail to decode, which
// the row "200 not decoding" relies on: {"other":1} is valid JSON with status 200 and still must
// not count as an answer.
struct Answer {
    QString value;
    static Answer decode(const json::Value& value) { return { json::Object(value).required<QString>("value"_L1) }; }
};

} // namespace

class TestNotifierServer : public QObject {
    Q_OBJECT

private:
    // Holds one settings file per row of `current`; the directory is removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    FakeServer m_server;

    // Takes the origin from the running fake server, so it is of use only after `initTestCase` has
    // started it. Without an argument the key is treated as an admin key.
    NotifierServer local(bool session = false) const { return { m_server.origin(), u"k3y"_s, session }; }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the test functions, so none of them runs against a
    // server that did not start.
    void initTestCase() { QVERIFY(m_server.start()); }
    void init() { m_server.clearRequests(); }

    // The saved connection is read exactly as the application stored it.
    void current_data()
    {
        // A QVariant rather than a string, so that a row can tell "nothing saved" (an invalid
        // variant) from a saved text.
        QTest::addColumn<QVariant>("serverURL");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("session");

        const QString slash = u"https://cal.example/"_s;
        QTest::newRow("session key, trailing slash on both")
            << QVariant(slash) << slash << u"session:abc"_s << true << u"abc"_s << true;
        QTest::newRow("admin key") << QVariant(slash) << slash << u"k3y"_s << true << u"k3y"_s << false;
        QTest::newRow("the prefix is case-sensitive")
            << QVariant(slash) << slash << u"Session:abc"_s << true << u"Session:abc"_s << false;
        // An empty key is not the same as no server: `found` stays true, and the prefix alone is
        // enough to set `session`.
        QTest::newRow("a bare session prefix is an empty session key")
            << QVariant(slash) << slash << u"session:"_s << true << QString() << true;
        QTest::newRow("the keys name the server without its slash")
            << QVariant(slash) << u"https://cal.example"_s << u"k3y"_s << false << QString() << false;
        QTest::newRow("no server saved") << QVariant() << slash << u"k3y"_s << false << QString() << false;
        // The key is stored under the very same text, so the refusal must come from the address
        // and not from a missing key.
        QTest::newRow("not an address") << QVariant(u"cal example"_s) << u"cal example"_s << u"k3y"_s << false
                                        << QString() << false;
    }
    void current()
    {
        QFETCH(QVariant, serverURL);
        QFETCH(QString, account);
        QFETCH(QString, stored);
        QFETCH(bool, found);
        QFETCH(QString, key);
        QFETCH(bool, session);

        // The file is named after the row, so each row starts with settings of its own. With a
        // shared file, "no server saved" would find the address an earlier row had written.
        Defaults settings = Defaults::atPath(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".conf"_s));
        if (serverURL.isValid())
            settings.set(u"serverURL"_s, serverURL);
        MemoryKeyStore keys;
        keys.keys.insert(account, stored);

        const std::optional<NotifierServer> server = NotifierServer::read(settings, keys);
        QCOMPARE(server.has_value(), found);
        // Without a server there is nothing to compare, and reading through the empty optional
        // would be undefined.
        if (!found)
            return;
        QCOMPARE(server->origin, QUrl(serverURL.toString()));
        // Compares the text as well as the QUrl, because the trailing slash has to survive: the
        // same text names the account in the key store.
        QCOMPARE(server->origin.toString(), serverURL.toString());
        QCOMPARE(server->key, key);
        QCOMPARE(server->session, session);
    }

    void requestHeaders_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("body");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // A read carries neither x-ov-client nor Origin; the write rows below expect x-ov-client
        // with both kinds of key, but Origin only with a session key.
        QTest::newRow("read with a session key")
            << u"GET"_s << true << false << QStringList { u"Cookie"_s, u"Accept"_s }
            << QStringList { u"Origin"_s, u"x-ov-client"_s, u"Content-Type"_s, u"Authorization"_s };
        QTest::newRow("write with an admin key")
            << u"POST"_s << false << true
            << QStringList { u"Authorization"_s, u"Accept"_s, u"x-ov-client"_s, u"Content-Type"_s }
            << QStringList { u"Origin"_s, u"Cookie"_s };
        QTest::newRow("write with a session key")
            << u"PATCH"_s << true << true
            << QStringList { u"Cookie"_s, u"Origin"_s, u"Accept"_s, u"x-ov-client"_s, u"Content-Type"_s }
            << QStringList { u"Authorization"_s };
    }
    void requestHeaders()
    {
        QFETCH(QString, method);
        QFETCH(bool, session);
        QFETCH(bool, body);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);

        const NotifierServer server { QUrl(u"https://cal.example/"_s), u"k3y"_s, session };
        // An empty object is still a body: it is sent as "{}" and brings a Content-Type, while
        // nullopt gives a request with no body at all.
        const std::optional<QJsonObject> payload = body ? std::optional<QJsonObject>(QJsonObject()) : std::nullopt;
        const NotifierServer::Request request = server.request(method, u"notifications/read"_s, {}, payload);
        for (const QString& name : present)
            QVERIFY2(request.request.hasRawHeader(name.toLatin1()), qPrintable(name));
        for (const QString& name : absent)
            QVERIFY2(!request.request.hasRawHeader(name.toLatin1()), qPrintable(name));
        QCOMPARE(request.method, method.toLatin1());
        QCOMPARE(request.body.has_value(), body);
        if (body)
            QCOMPARE(*request.body, "{}"_ba);
        if (session) {
            QCOMPARE(request.request.rawHeader("Cookie"), "ov_admin=k3y"_ba);
            if (method != u"GET"_s)
                QCOMPARE(request.request.rawHeader("Origin"), "https://cal.example"_ba);
        } else {
            QCOMPARE(request.request.rawHeader("Authorization"), "Bearer k3y"_ba);
        }
    }

    void requestAddress_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("path");
        // A flat list of names and values in turn, since it is easier to write in a row than a
        // map.
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("timeout");

        // The pairs are given as to, from, all and expected as all, from, to. The QMap they are
        // put in orders them by name, so the address does not depend on the order of insertion.
        QTest::newRow("query sorted by name")
            << u"https://cal.example/"_s << u"week-events"_s
            << QStringList { u"to"_s, u"2025-03-16"_s, u"from"_s, u"2025-03-01"_s, u"all"_s, u"1"_s }
            << u"https://cal.example/api/v1/admin/week-events?all=1&from=2025-03-01&to=2025-03-16"_s << 30'000;
        QTest::newRow("several segments") << u"https://cal.example"_s << u"notifications/read"_s << QStringList()
                                          << u"https://cal.example/api/v1/admin/notifications/read"_s << 30'000;
        // "/tolva/" stays in front of "api/v1/admin". This row also expects a longer transfer
        // timeout for the path "live", 120'000 ms against 30'000 ms in the other rows.
        QTest::newRow("the origin's own path is kept") << u"https://cal.example/tolva/"_s << u"live"_s << QStringList()
                                                       << u"https://cal.example/tolva/api/v1/admin/live"_s << 120'000;
        // The caller passes the path already escaped. If %2F were decoded, "r/1" would become two
        // segments and name another resource.
        QTest::newRow("escaped segments stay escaped")
            << u"https://cal.example/"_s << u"resources/r%2F1/bookings/b7"_s << QStringList()
            << u"https://cal.example/api/v1/admin/resources/r%2F1/bookings/b7"_s << 30'000;
    }
    void requestAddress()
    {
        QFETCH(QString, origin);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QString, address);
        QFETCH(int, timeout);

        QMap<QString, QString> items;
        // Steps over whole pairs: six strings give i = 0, 2 and 4. An empty list gives no round,
        // and a name without a value would be left out.
        for (qsizetype i = 0; i + 1 < query.size(); i += 2)
            items.insert(query[i], query[i + 1]);
        const NotifierServer server { QUrl(origin), u"k"_s, false };
        const NotifierServer::Request request = server.request(u"GET"_s, path, items);
        QCOMPARE(request.request.url().toString(QUrl::FullyEncoded), address);
        QCOMPARE(request.request.transferTimeout(), timeout);
    }

    // `get` wants exactly 200 and a body that decodes; `send` any 2xx.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The value read, "none" for a success without a value, or "fails" for an error.
        QTest::addColumn<QString>("got");
        QTest::addColumn<bool>("sent");

        QTest::newRow("200") << 200 << R"({"value":"v"})"_ba << u"v"_s << true;
        // JSON null is a good answer without a value: the outer optional is set and the inner one
        // is empty.
        QTest::newRow("200 null") << 200 << "null"_ba << u"none"_s << true;
        QTest::newRow("200 not decoding") << 200 << R"({"other":1})"_ba << u"fails"_s << true;
        // The status where both calls differ: `send` accepts a 204, while `get` fails because it
        // wants exactly 200.
        QTest::newRow("204") << 204 << QByteArray() << u"fails"_s << true;
        QTest::newRow("401") << 401 << R"({"error":{"message":"no"}})"_ba << u"fails"_s << false;
        QTest::newRow("500") << 500 << QByteArray() << u"fails"_s << false;
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, got);
        QFETCH(bool, sent);

        const FakeServer::Reply reply
            = body.isEmpty() ? FakeServer::Reply::empty(status) : FakeServer::Reply::json(body, status);
        // The same path is answered for both methods, as the test reads from it first and then
        // writes to it.
        m_server.onAdmin(u"GET"_s, u"thing"_s, reply);
        m_server.onAdmin(u"POST"_s, u"thing"_s, reply);

        const NotifierServer server = local();
        const nettest::Outcome<std::optional<Answer>> read = nettest::run(server.get<Answer>(u"thing"_s));
        QString result = u"fails"_s;
        if (read.value)
            result = *read.value ? (*read.value)->value : u"none"_s;
        QCOMPARE(result, got);

        const nettest::Outcome<std::monostate> write
            = nettest::runVoid(server.send(u"POST"_s, u"thing"_s, QJsonObject()));
        const bool wrote = write.value.has_value();
        QCOMPARE(wrote, sent);
        // Holds the GET as well as the POST, both sent to this path. The POST was sent second, so
        // it is the last entry.
        const QList<FakeServer::Request> posts = m_server.requestsTo(u"/api/v1/admin/thing"_s);
        QCOMPARE(posts.last().method, u"POST"_s);
        QCOMPARE(posts.last().body, "{}"_ba);
    }

    void unreachable()
    {
        // Nothing is expected to listen on this loopback port, so both calls must end in an error
        // without an HTTP status to judge.
        const NotifierServer server { QUrl(u"http://127.0.0.1:1/"_s), u"k"_s, false };
        QVERIFY(nettest::run(server.get<Answer>(u"thing"_s)).error);
        QVERIFY(nettest::runVoid(server.send(u"POST"_s, u"thing"_s, QJsonObject())).error);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestNotifierServer)
#include "tst_NotifierServer.moc"
