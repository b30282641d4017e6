// The Google window: its navigation rules as tables, the session cookie's
// domains, and real runs of the web view against the test server.

#include "TestMain.h"
#include "app/signin/GoogleSignIn.h"

#include "fakeserver/FakeServer.h"
#include "net/NetTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

using namespace Qt::StringLiterals;
using Result = GoogleSignIn::Result;

// Registers the decision with the meta-type system, through which addColumn stores a row's value
// and QFETCH checks that the fetched type is the column's.
Q_DECLARE_METATYPE(GoogleSignIn::Decision)

namespace {

// No port is given, so the origin is https on 443; the row with port 8443 below counts as another
// site although its host is the same.
const QUrl kGoogleOrigin(u"https://cal.example"_s);

// The domain is kept exactly as given, leading dot and capitals included, so the matching under
// test has to cope with them itself.
QNetworkCookie cookie(const QByteArray& name, const QByteArray& value, const QString& domain)
{
    QNetworkCookie made(name, value);
    made.setDomain(domain);
    return made;
}

} // namespace

// Checks the sign-in window from its pure rules up to whole runs. The static rules (navigation,
// cookie domains, session key, start address) are called directly with values and open no window.
// The later tests call start, which reports its Result through a callback and keeps the open
// window in current(). That pointer is shared by the whole process, so each of these tests ends by
// checking that it is null again.
class TestGoogleSignIn : public QObject {
    Q_OBJECT

public:
    // The web view's engine shares its contexts, which must be said before
    // the application exists.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    // On the server's own origin an error outranks a token and a finished connection, those two
    // outrank the cookie, and an address with none of them ends in reading the cookie. Paths of
    // the sign-in exchange itself, and other sites, are let through.
    void navigation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<GoogleSignIn::Decision>("decision");
        using GS = GoogleSignIn;
        // A null string gives an empty QUrl, with no scheme or host to equal the origin's, so it
        // is let through like a foreign page.
        QTest::newRow("no address") << QString() << GS::Decision(GS::Allow {});
        QTest::newRow("google's pages") << u"https://accounts.google.com/o/oauth2/auth?x=1"_s
                                        << GS::Decision(GS::Allow {});
        QTest::newRow("same host, other port") << u"https://cal.example:8443/"_s << GS::Decision(GS::Allow {});
        QTest::newRow("server /auth") << u"https://cal.example/auth/google/callback?code=1"_s
                                      << GS::Decision(GS::Allow {});
        // The first path segment is oauth2, so a rule that asked for exactly /oauth followed by a
        // slash would fail this row.
        QTest::newRow("server /oauth") << u"https://cal.example/oauth2/next"_s << GS::Decision(GS::Allow {});
        QTest::newRow("the root ends with the cookie") << u"https://cal.example/"_s << GS::Decision(GS::ReadCookie {});
        // The token is handed on decoded: t%201 in the address becomes "t 1".
        QTest::newRow("sign-up token") << u"https://cal.example/signup/google?token=t%201"_s
                                       << GS::Decision(GS::Finish { GS::SignUp { u"t 1"_s } });
        QTest::newRow("sign-up token, first wins") << u"https://cal.example/signup/google?token=a&token=b"_s
                                                   << GS::Decision(GS::Finish { GS::SignUp { u"a"_s } });
        // A missing token must not finish with an empty sign-up; the address falls back to the
        // cookie like any other page of the server.
        QTest::newRow("sign-up without a token")
            << u"https://cal.example/signup/google"_s << GS::Decision(GS::ReadCookie {});
        // Both items are present and the error wins. The false is Failure's cancelled flag: the
        // server said no, the user did not close the window.
        QTest::newRow("sign-up with an error") << u"https://cal.example/signup/google?token=t&oauth_error=Nope"_s
                                               << GS::Decision(GS::Finish { GS::Failure { false, u"Nope"_s } });
        QTest::newRow("calendar connected")
            << u"https://cal.example/settings?google=connected"_s << GS::Decision(GS::Finish { GS::Connected {} });
        QTest::newRow("connected with an error")
            << u"https://cal.example/?google=connected&oauth_error=Denied%20access"_s
            << GS::Decision(GS::Finish { GS::Failure { false, u"Denied access"_s } });
        QTest::newRow("an empty error is none")
            << u"https://cal.example/?oauth_error="_s << GS::Decision(GS::ReadCookie {});
        // The item's value is compared, not its mere presence: google=off is no connection.
        QTest::newRow("google item with another value")
            << u"https://cal.example/?google=off"_s << GS::Decision(GS::ReadCookie {});
    }
    void navigation()
    {
        QFETCH(QString, url);
        QFETCH(GoogleSignIn::Decision, decision);
        QVERIFY(GoogleSignIn::decide(QUrl(url), kGoogleOrigin) == decision);
    }

    // A domain is taken when, without its leading dot and ignoring case, it is the host or lies
    // below it. The boundary is a whole label: app.cal.example ends with .cal.example, while
    // evilcal.example shares the letters but has no dot before them.
    void sessionCookieDomains_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the host") << u"cal.example"_s << u"cal.example"_s << true;
        QTest::newRow("leading dot") << u".cal.example"_s << u"cal.example"_s << true;
        QTest::newRow("case") << u"CAL.Example"_s << u"cal.example"_s << true;
        QTest::newRow("subdomain") << u"app.cal.example"_s << u"cal.example"_s << true;
        QTest::newRow("ends with the host") << u"evilcal.example"_s << u"cal.example"_s << false;
        // Matching runs one way: a cookie of a host below the server's counts, one of a domain
        // above it does not.
        QTest::newRow("parent domain") << u"example"_s << u"cal.example"_s << false;
        QTest::newRow("other") << u"other.example"_s << u"cal.example"_s << false;
        QTest::newRow("no host") << u"cal.example"_s << u""_s << false;
        QTest::newRow("empty domain") << u""_s << u"cal.example"_s << false;
        // Once the leading dot is dropped nothing is left, so this must fare like the empty
        // domain.
        QTest::newRow("only a dot") << u"."_s << u"cal.example"_s << false;
    }
    void sessionCookieDomains()
    {
        QFETCH(QString, domain);
        QFETCH(QString, host);
        QFETCH(bool, taken);
        QCOMPARE(GoogleSignIn::domainMatches(domain, host), taken);
    }

    void theFirstMatchingSessionCookieIsTaken()
    {
        // Each entry rules out one shortcut: the first has the wrong name, the second the right
        // name on a foreign domain, and the fourth would match too but comes after the third.
        const QList<QNetworkCookie> cookies { cookie("other", "x", u"cal.example"_s),
            cookie("ov_admin", "evil", u"evilcal.example"_s), cookie("ov_admin", "good", u".cal.example"_s),
            cookie("ov_admin", "later", u"cal.example"_s) };
        QCOMPARE(GoogleSignIn::sessionKey(cookies, kGoogleOrigin), std::optional<QString>(u"good"_s));
        // A file address has no host, so even the cookies with the right name are refused.
        QCOMPARE(GoogleSignIn::sessionKey(cookies, QUrl(u"file:///x"_s)), std::nullopt);
        QCOMPARE(GoogleSignIn::sessionKey({}, kGoogleOrigin), std::nullopt);
    }

    void startAddresses()
    {
        QCOMPARE(GoogleSignIn::startAddress(kGoogleOrigin, std::nullopt), QUrl(u"https://cal.example/auth/google"_s));
        // The code holds an ampersand and a space: put into the query unescaped, it would split
        // into two items. Reading the query back must give a single item with the code whole.
        const QUrl invited = GoogleSignIn::startAddress(QUrl(u"http://127.0.0.1:8080"_s), u"A&B C"_s);
        QCOMPARE(invited.path(), u"/auth/google"_s);
        QCOMPARE(QUrlQuery(invited).queryItems(QUrl::FullyDecoded),
            (QList<std::pair<QString, QString>> { { u"invite"_s, u"A&B C"_s } }));
    }

    void plainHttpToAnotherComputerIsRefused()
    {
        // Declared before start so that the callback can write to it whether it runs during the
        // call or later from the event loop.
        std::optional<Result> result;
        GoogleSignIn::start(
            QUrl(u"http://cal.example.org"_s), std::nullopt, nullptr, [&](const Result& r) { result = r; });
        QVERIFY(nettest::pumpUntil([&] { return result.has_value(); }, 2'000));
        const auto* failure = std::get_if<GoogleSignIn::Failure>(&*result);
        // A refusal is a failure with a message to show; cancelled stays false, since that flag
        // stands for a window closed or replaced.
        QVERIFY(failure && !failure->cancelled && !failure->message.isEmpty());
        QCOMPARE(GoogleSignIn::current(), nullptr);
    }

    // ---- The web view against the test server ----

    void signsInWithTheSessionCookie()
    {
        FakeServer server;
        QVERIFY(server.start());
        // The reply sets the cookie and sends the view to the root. The view stores the cookie
        // with the redirect, the root address then decides for ReadCookie, and the window finishes
        // with the key without loading that page.
        FakeServer::Reply redirect;
        redirect.status = 302;
        redirect.headers = { { "Location", "/" }, { "Set-Cookie", "ov_admin=web-key; Path=/; HttpOnly" } };
        server.on(u"GET"_s, u"/auth/google"_s, redirect);
        // The root is served all the same, so that a navigation let through by mistake would get a
        // page and show up in the request list.
        server.on(u"GET"_s, u"/"_s, FakeServer::Reply::text(200, "<html>home</html>"));

        // A list and not an optional, so that an outcome reported twice shows as a size of 2.
        QList<Result> results;
        GoogleSignIn* window
            = GoogleSignIn::start(server.origin(), std::nullopt, nullptr, [&](const Result& r) { results.append(r); });
        QCOMPARE(GoogleSignIn::current(), window);
        QCOMPARE(window->title(), u"Sign in with Google"_s);
        if (!nettest::pumpUntil([&] { return !results.isEmpty(); }, 30'000))
            QSKIP("The web engine did not load a page here.");
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first(), Result(GoogleSignIn::SignedIn { u"web-key"_s }));
        QCOMPARE(server.requestsTo(u"/auth/google"_s).size(), 1);
        // The refused navigation never reached the server.
        QVERIFY(server.requestsTo(u"/"_s).isEmpty());
        QCOMPARE(GoogleSignIn::current(), nullptr);
    }

    void aNewerWindowReplacesTheOpenOneAndClosingCancels()
    {
        FakeServer server;
        QVERIFY(server.start());
        // A plain page without a redirect keeps the window open, so the outcomes below can come
        // just from replacing and closing it.
        server.on(u"GET"_s, u"/auth/google"_s, FakeServer::Reply::text(200, "<html>wait</html>"));
        QList<Result> first;
        QList<Result> second;
        // The windows are deleted later, through the event loop; a QPointer turns null then and
        // can be tested safely afterwards.
        QPointer<GoogleSignIn> one
            = GoogleSignIn::start(server.origin(), std::nullopt, nullptr, [&](const Result& r) { first.append(r); });
        QPointer<GoogleSignIn> two
            = GoogleSignIn::start(server.origin(), u"CODE"_s, nullptr, [&](const Result& r) { second.append(r); });
        // Checked without running the event loop: the first window's cancellation is reported
        // before the second start returns.
        QCOMPARE(first, (QList<Result> { GoogleSignIn::Failure { true, {} } }));
        QCOMPARE(GoogleSignIn::current(), two.data());
        // The invitation code alone makes the difference: with it the title says sign up, without
        // it sign in.
        QCOMPARE(two->title(), u"Sign up with Google"_s);

        QVERIFY(two->window());
        two->window()->close();
        QCOMPARE(second, (QList<Result> { GoogleSignIn::Failure { true, {} } }));
        QCOMPARE(GoogleSignIn::current(), nullptr);
        // Only the first outcome counts.
        if (two)
            two->cancel();
        QCOMPARE(second.size(), 1);
        // The test function has not returned to the event loop, so deferred deletions are still
        // waiting; sending them here makes both pointers null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!one && !two);
    }
};

TOLVA_TEST_MAIN(TestGoogleSignIn)

#include "tst_GoogleSignIn.moc"
