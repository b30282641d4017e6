/*
 * Checks the AdminAPI calls made around a session: logging in, signing up, verifying, the Google
 * sign-up steps and status, and ending a session. A test scripts the fake server's answer for a
 * method and path, runs the call, and compares the outcome as text: "value" for success, or an
 * error beginning with "api:", "decode:" or "net:". The tables name operations by string, which
 * signIn() turns into calls. Some tests also read or set ServerReach::shared(), a state common to
 * the whole process, to show that signing in leaves it alone. The fixture is reset before each
 * test and row, so scripted answers and recorded requests do not carry over.
 */
#include "EndpointSupport.h"
#include "TestMain.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using nettest::jsonText;
using Reply = FakeServer::Reply;

class TestSignIn : public QObject {
    Q_OBJECT

private:
    nettest::EndpointFixture m_fixture;

    QUrl at() const { return m_fixture.server.origin(); }
    FakeServer& server() { return m_fixture.server; }

    // An origin where nothing listens.
    static QUrl nowhere()
    {
        // With no port given, the system picks a free one. Once the socket is closed, a connection
        // to that port is refused, which gives a quick failure without leaving the machine.
        QTcpServer closed;
        if (!closed.listen(QHostAddress::LocalHost))
            return {};
        // Read before close(), after which the socket no longer has a port to report.
        const quint16 port = closed.serverPort();
        closed.close();
        return QUrl(u"http://127.0.0.1:%1"_s.arg(port));
    }

    // Not a coroutine itself: it hands on the task of the chosen call. Calls that yield a value
    // are wrapped in discard() to give one common type; signUp and resendVerification yield
    // nothing already. The credentials are fixed, since the tables vary just the server's answer.
    QCoro::Task<void> signIn(const QString& operation, const QUrl& origin)
    {
        if (operation == u"logIn"_s)
            return nettest::discard(AdminAPI::logIn(origin, u"ann"_s, u"pw"_s));
        if (operation == u"signUp"_s)
            return AdminAPI::signUp(origin, u"i"_s, u"ann"_s, u"a@x.org"_s, u"pw"_s);
        if (operation == u"verify"_s)
            return nettest::discard(AdminAPI::verify(origin, u"ann"_s, u"1"_s));
        if (operation == u"resendVerification"_s)
            return AdminAPI::resendVerification(origin, u"ann"_s);
        if (operation == u"finishGoogleSignup"_s)
            return nettest::discard(AdminAPI::finishGoogleSignup(origin, u"t"_s, u"ann"_s));
        // Reached by "googleSignup" and by any name not matched above, so a misspelt operation in
        // a row would run this call.
        return nettest::discard(AdminAPI::googleSignup(origin, u"t"_s));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { Clock::install(nullptr); }
    void init() { m_fixture.reset(); }

    // How each operation reads the status and body of its answer.
    void statuses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // "err:<message>" sends the error body
        QTest::addColumn<QString>("outcome"); // a prefix

        // A 404 means that the server offers no accounts, and the text depends on the call: logIn
        // points to the admin key, while signUp, verify, resendVerification and finishGoogleSignup
        // share the second sentence.
        const QString noSignIn = u"api:server:This server has no accounts to sign in to. Use the admin key."_s;
        const QString noSignUp = u"api:server:This server has no accounts to sign up for."_s;
        QTest::newRow("logIn 404") << u"logIn"_s << u"/auth/login"_s << 404 << QByteArray() << noSignIn;
        QTest::newRow("signUp 404") << u"signUp"_s << u"/auth/signup"_s << 404 << QByteArray() << noSignUp;
        // The fixed sentence wins over a message sent with the 404; "x" does not reach the user.
        QTest::newRow("verify 404") << u"verify"_s << u"/auth/verify"_s << 404 << QByteArray("err:x") << noSignUp;
        QTest::newRow("resend 404") << u"resendVerification"_s << u"/auth/resend"_s << 404 << QByteArray() << noSignUp;
        QTest::newRow("finish 404") << u"finishGoogleSignup"_s << u"/auth/google/signup"_s << 404 << QByteArray()
                                    << noSignUp;
        // For logIn, a body that parses but has no text token gives an "api:" error, and a body
        // that is not JSON gives a "decode:" error.
        QTest::newRow("logIn token a number")
            << u"logIn"_s << u"/auth/login"_s << 200 << jsonText("{'token':5}") << u"api:notOrvanta:"_s;
        QTest::newRow("logIn {}") << u"logIn"_s << u"/auth/login"_s << 200 << QByteArray("{}") << u"api:notOrvanta:"_s;
        QTest::newRow("logIn not json") << u"logIn"_s << u"/auth/login"_s << 200 << QByteArray("<html>")
                                        << u"decode:"_s;
        QTest::newRow("logIn tokenless list")
            << u"logIn"_s << u"/auth/login"_s << 200 << QByteArray("[1]") << u"api:notOrvanta:"_s;
        // verify makes no such distinction: unreadable text gets the same "api:" error as a
        // missing token.
        QTest::newRow("verify not json") << u"verify"_s << u"/auth/verify"_s << 200 << QByteArray("<html>")
                                         << u"api:notOrvanta:"_s;
        // signUp does not look at the body of a 200, so even HTML counts as success.
        QTest::newRow("signUp not json") << u"signUp"_s << u"/auth/signup"_s << 200 << QByteArray("<html>")
                                         << u"value"_s;
        // On a refusal the server's own message is passed on word for word; without a readable
        // one, the status number is put into a stock sentence.
        QTest::newRow("logIn refused with a message")
            << u"logIn"_s << u"/auth/login"_s << 401 << QByteArray("err:Verify your email to sign in.")
            << u"api:server:Verify your email to sign in."_s;
        QTest::newRow("logIn 401 bare") << u"logIn"_s << u"/auth/login"_s << 401 << QByteArray()
                                        << u"api:server:The server answered 401."_s;
        QTest::newRow("signUp 409") << u"signUp"_s << u"/auth/signup"_s << 409 << QByteArray("err:Name taken.")
                                    << u"api:server:Name taken."_s;
        // An answer without an email is a failure even at status 200, and it uses the stock
        // sentence with that number.
        QTest::newRow("googleSignup {}") << u"googleSignup"_s << u"/auth/google/signup"_s << 200 << QByteArray("{}")
                                         << u"api:server:The server answered 200."_s;
        // googleSignup has no special text for 404, unlike the calls above.
        QTest::newRow("googleSignup 404") << u"googleSignup"_s << u"/auth/google/signup"_s << 404 << QByteArray()
                                          << u"api:server:The server answered 404."_s;
        // The body must be exactly one JSON value: text after it, or a byte order mark before it,
        // makes the answer unreadable even though a good token is inside.
        QTest::newRow("logIn text after the token")
            << u"logIn"_s << u"/auth/login"_s << 200 << jsonText("{'token':'t'} x") << u"decode:"_s;
        QTest::newRow("logIn byte order mark")
            << u"logIn"_s << u"/auth/login"_s << 200 << QByteArray("\xef\xbb\xbf") + jsonText("{'token':'t'}")
            << u"decode:"_s;
        // Of two equal keys the last one counts, so the token is 5 and not "t". successes() has
        // the reverse order, where logging in works.
        QTest::newRow("logIn token twice, the last a number")
            << u"logIn"_s << u"/auth/login"_s << 200 << jsonText("{'token':'t','token':5}") << u"api:notOrvanta:"_s;
        QTest::newRow("logIn null") << u"logIn"_s << u"/auth/login"_s << 200 << QByteArray("null")
                                    << u"api:notOrvanta:"_s;
        QTest::newRow("verify text after the token")
            << u"verify"_s << u"/auth/verify"_s << 200 << jsonText("{'token':'t'}}") << u"api:notOrvanta:"_s;
        QTest::newRow("signUp text after the object")
            << u"signUp"_s << u"/auth/signup"_s << 200 << jsonText("{'ok':true} x") << u"value"_s;
        QTest::newRow("googleSignup text after the object") << u"googleSignup"_s << u"/auth/google/signup"_s << 200
                                                            << jsonText("{'email':'a@x.org'} x") << u"decode:"_s;
        QTest::newRow("googleSignup email twice, the last a number")
            << u"googleSignup"_s << u"/auth/google/signup"_s << 200 << jsonText("{'email':'a@x.org','email':1}")
            << u"api:server:The server answered 200."_s;
        // Error bodies are read as strictly: the trailing text makes this one unreadable, so "No."
        // is lost and the status sentence is used.
        QTest::newRow("logIn refused, error body with text after it")
            << u"logIn"_s << u"/auth/login"_s << 401 << jsonText("{'error':{'message':'No.'}} x")
            << u"api:server:The server answered 401."_s;
        QTest::newRow("googleSignup 400 message") << u"googleSignup"_s << u"/auth/google/signup"_s << 400
                                                  << QByteArray("err:Expired.") << u"api:server:Expired."_s;
    }

    void statuses()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        // googleSignup and finishGoogleSignup share one path and differ in method: reading the
        // pending account is a GET, finishing it a POST.
        const QString method = operation == u"googleSignup"_s ? u"GET"_s : u"POST"_s;
        // The body column has three forms: "err:" plus a message, where mid(4) cuts the prefix
        // off; empty, for no body; or raw bytes. Raw bytes go out labelled as JSON even when they
        // are HTML, so the content type cannot give them away.
        server().on(method, path,
            body.startsWith("err:") ? Reply::error(status, QString::fromUtf8(body.mid(4)))
                : body.isEmpty()    ? Reply::empty(status)
                                    : Reply::text(status, body, "application/json"));
        const auto result = nettest::runVoid(signIn(operation, at()));
        // Just the start is compared, because many rows give the error's kind and not its details.
        // The full text is printed on failure.
        QVERIFY2(result.failure().startsWith(outcome), qPrintable(result.failure()));
        // Whatever the status was, a sign-in answer does not count as a sync with the server.
        QVERIFY(!ServerReach::shared().syncedAt());
    }

    // Successful answers give the session key or the account to be made.
    void successes()
    {
        // Nothing is scripted yet, so these first calls get the fake server's own built-in
        // answers.
        QCOMPARE(*nettest::run(AdminAPI::logIn(at(), u"ann"_s, u"pw"_s)).value, u"session-token-1"_s);
        QCOMPARE(*nettest::run(AdminAPI::verify(at(), u"ann"_s, u"1"_s)).value, u"session-token-1"_s);
        QCOMPARE(*nettest::run(AdminAPI::finishGoogleSignup(at(), u"t"_s, u"ann"_s)).value, u"session-token-1"_s);
        const auto full = nettest::run(AdminAPI::googleSignup(at(), u"t"_s));
        QCOMPARE(full.value->email, u"new@example.org"_s);
        QCOMPARE(full.value->name, u"New Person"_s);
        QCOMPARE(full.value->username, u"newperson"_s);

        server().on(u"POST"_s, u"/auth/login"_s, Reply::json(jsonText("{'token':5,'token':'second'}")));
        QCOMPARE(*nettest::run(AdminAPI::logIn(at(), u"ann"_s, u"pw"_s)).value, u"second"_s);

        // Only the email is required: a name of the wrong type reads as absent, and a missing
        // username reads as empty text.
        server().on(u"GET"_s, u"/auth/google/signup"_s, Reply::json(jsonText("{'email':'a@x.org','name':3}")));
        const auto least = nettest::run(AdminAPI::googleSignup(at(), u"t"_s));
        QCOMPARE(least.value->email, u"a@x.org"_s);
        QVERIFY(!least.value->name);
        QCOMPARE(least.value->username, u""_s);
    }

    // Whether Google sign-in is offered: any status is read; anything else is
    // "don't know".
    void googleSignIn()
    {
        // Two layers of optional: the outer one says whether the call succeeded, the inner one is
        // yes, no or unknown.
        QCOMPARE(*nettest::run(AdminAPI::googleSignIn(at())).value, std::optional<bool>(true));
        // A readable body counts even with status 500.
        server().on(u"GET"_s, u"/auth/status"_s, Reply::json(jsonText("{'googleSignIn':true}"), 500));
        QCOMPARE(*nettest::run(AdminAPI::googleSignIn(at())).value, std::optional<bool>(true));
        // A string is not taken for a boolean, so "yes" gives unknown and not true.
        server().on(u"GET"_s, u"/auth/status"_s, Reply::json(jsonText("{'googleSignIn':'yes'}")));
        QVERIFY(!nettest::run(AdminAPI::googleSignIn(at())).value->has_value());
        // Read strictly: the last of two keys, and nothing after the object.
        server().on(u"GET"_s, u"/auth/status"_s, Reply::json(jsonText("{'googleSignIn':false,'googleSignIn':true}")));
        QCOMPARE(*nettest::run(AdminAPI::googleSignIn(at())).value, std::optional<bool>(true));
        server().on(u"GET"_s, u"/auth/status"_s, Reply::json(jsonText("{'googleSignIn':true} x")));
        QVERIFY(!nettest::run(AdminAPI::googleSignIn(at())).value->has_value());
        server().on(u"GET"_s, u"/auth/status"_s, Reply::json("[true]"));
        QVERIFY(!nettest::run(AdminAPI::googleSignIn(at())).value->has_value());
        // Failing to connect is not an error for this call: it succeeds with an empty inner value.
        const auto away = nettest::run(AdminAPI::googleSignIn(nowhere()));
        QCOMPARE(away.failure(), u"value"_s);
        QVERIFY(!away.value->has_value());
    }

    // Failures on the way reach the caller as they are and leave the
    // reachability state alone.
    void unreachable()
    {
        const auto result = nettest::run(AdminAPI::logIn(nowhere(), u"ann"_s, u"pw"_s));
        QCOMPARE(result.failure(), u"net:cannotConnectToHost"_s);
        QVERIFY(!ServerReach::shared().offline());
        // Sets the state by hand to test the other direction: the failed sign-in above did not set
        // it to offline, and the one below must not clear it.
        ServerReach::shared().unreachable();
        nettest::run(AdminAPI::logIn(nowhere(), u"ann"_s, u"pw"_s));
        QVERIFY(ServerReach::shared().offline());

        // Passwords never travel in the clear to another computer.
        const auto plain = nettest::run(AdminAPI::logIn(QUrl(u"http://example.org"_s), u"ann"_s, u"pw"_s));
        // The refusal depends on the host: nowhere() is plain http as well, but on the loopback
        // address, and gets as far as trying to connect.
        QCOMPARE(plain.failure(), u"net:secureConnectionRequired"_s);
    }

    // A sign-in whose connection drops after the server read it fails; it is
    // never sent a second time (a second sign-up or code check could fail, or
    // act twice, where the first one worked).
    void droppedAfterSending_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("reset");
        // Each of the four operations gets a row for a reset connection and one for a closed
        // connection, eight in all.
        for (const bool reset : { true, false }) {
            const char* how = reset ? "reset" : "closed";
            QTest::addRow("logIn, %s", how) << u"logIn"_s << u"/auth/login"_s << reset;
            QTest::addRow("signUp, %s", how) << u"signUp"_s << u"/auth/signup"_s << reset;
            QTest::addRow("verify, %s", how) << u"verify"_s << u"/auth/verify"_s << reset;
            QTest::addRow("finishGoogleSignup, %s", how)
                << u"finishGoogleSignup"_s << u"/auth/google/signup"_s << reset;
        }
    }

    void droppedAfterSending()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(bool, reset);
        // Start from a kept-alive connection, on which Qt would send again.
        QCOMPARE(nettest::run(AdminAPI::googleSignIn(at())).failure(), u"value"_s);
        // Forgets the status request that opened the connection, so the count at the end covers
        // the sign-in alone.
        server().clearRequests();

        // Set after the opening request, which would otherwise use up the failure meant for the
        // sign-in.
        server().failNext(reset ? Reply::drop() : Reply::close());
        const auto result = nettest::runVoid(signIn(operation, at()));
        QCOMPARE(result.failure(), u"net:networkConnectionLost"_s);
        // A repeated request could arrive after the error was already reported, so the server is
        // given time before counting.
        QTest::qWait(100);
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(server().requests().constFirst().path, path);
    }

    // Ending a session is sent once too, and signing out goes on.
    void endSessionDropped()
    {
        server().failNext(Reply::close());
        const AdminAPI session { at(), u"sess1"_s, true, false };
        // The dropped connection is swallowed: ending a session reports success to its caller
        // either way.
        QCOMPARE(nettest::runVoid(session.endSession()).failure(), u"value"_s);
        QTest::qWait(100);
        QCOMPARE(server().requestsTo(u"/auth/logout"_s).size(), 1);
    }

    // Ending a session sends the key as the cookie and never fails.
    void endSession()
    {
        // The trailing slash is deliberate input: the request must still go to /auth/logout
        // without a doubled slash, and the Origin header must carry the origin without it.
        AdminAPI session { QUrl(at().toString() + u"/"_s), u"sess1"_s, true, false };
        QCOMPARE(nettest::runVoid(session.endSession()).failure(), u"value"_s);
        const FakeServer::Request request = server().requests().constLast();
        QCOMPARE(request.path, u"/auth/logout"_s);
        QCOMPARE(request.header("cookie"), QByteArray("ov_admin=sess1"));
        QCOMPARE(request.header("origin"), at().toString().toUtf8());

        // Even with no server to reach, the call ends as a success, so signing out locally is not
        // held up by an error.
        session.origin = nowhere();
        QCOMPARE(nettest::runVoid(session.endSession()).failure(), u"value"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestSignIn)
#include "tst_SignIn.moc"
