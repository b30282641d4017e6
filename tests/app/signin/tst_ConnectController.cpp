// The sign-in screen's flows against the test server: what is sent, what the
// screen shows, and when a connection is proven, saved and taken.

#include "SignInTestSupport.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QLoggingCategory>

using namespace connectstep;

namespace {

const QString kLogin = u"/auth/login"_s;
const QString kSignUp = u"/auth/signup"_s;
const QString kVerify = u"/auth/verify"_s;
const QString kResend = u"/auth/resend"_s;
const QString kStatus = u"/auth/status"_s;
const QString kGoogleSignup = u"/auth/google/signup"_s;
const QString kOverview = u"/api/v1/admin/overview"_s;
const QString kConnectCalendar = u"/api/v1/admin/google/connect"_s;

/// What the fake Google windows were asked and how they answer.
struct FakeGoogle {
    QList<std::pair<QUrl, std::optional<QString>>> signIns;
    QList<QUrl> calendars;
    GoogleSignIn::Done pending;

    void install(ConnectController& controller)
    {
        controller.setGoogleWindows(
            [this](const QUrl& origin, const std::optional<QString>& invite, GoogleSignIn::Done done) {
                signIns.append({ origin, invite });
                pending = std::move(done);
            },
            [this](const QUrl&, const QUrl& url, GoogleSignIn::Done done) {
                calendars.append(url);
                pending = std::move(done);
            });
    }
    void answer(const GoogleSignIn::Result& result)
    {
        const GoogleSignIn::Done done = std::move(pending);
        pending = nullptr;
        if (done)
            done(result);
    }
};

} // namespace

class TestConnectController : public SignInSuite {
    Q_OBJECT

private:
    Connection sessionAt(const FakeServer& server, const QString& key) const
    {
        return Connection { server.origin(), key, true };
    }
    bool connectedTo(const Connection& connection) const
    {
        return m_model->connection() == std::optional<Connection>(connection);
    }

private Q_SLOTS:
    // ---- The origin rule ----

    void flowsWithoutAnOriginDoNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("flow");
        const QStringList flows { u"logIn"_s, u"connect"_s, u"signUp"_s, u"resend"_s, u"verify"_s, u"google"_s,
            u"finishGoogleSignup"_s };
        for (const QString& address : { u""_s, u"   "_s, u"http://"_s, u"https://:443"_s }) {
            for (const QString& flow : flows)
                QTest::addRow("%s in \"%s\"", qPrintable(flow), qPrintable(address)) << address << flow;
        }
    }
    void flowsWithoutAnOriginDoNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, flow);
        FakeGoogle google;
        google.install(*m_controller);
        m_controller->show();
        m_controller->setText(&ConnectState::address, address);
        QCOMPARE(m_controller->origin(), std::nullopt);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->setText(&ConnectState::key, u"key"_s);
        m_controller->setText(&ConnectState::emailCode, u"123"_s);
        if (flow == u"verify"_s)
            m_controller->go(Verify { u"ann@example.org"_s });
        if (flow == u"finishGoogleSignup"_s)
            m_controller->go(Username { u"t"_s, u"ann@example.org"_s });
        const ConnectState before = m_controller->state();

        if (flow == u"logIn"_s)
            m_controller->logIn();
        else if (flow == u"connect"_s)
            m_controller->connect();
        else if (flow == u"signUp"_s)
            m_controller->signUp();
        else if (flow == u"resend"_s)
            m_controller->resend(u"ann@example.org"_s);
        else if (flow == u"verify"_s)
            m_controller->verify();
        else if (flow == u"google"_s)
            m_controller->signInWithGoogle(std::nullopt);
        else
            m_controller->finishGoogleSignup();
        settle(50);

        QCOMPARE(m_controller->state(), before);
        QVERIFY(google.signIns.isEmpty());
        QVERIFY(m_server.requests().isEmpty());
    }

    // ---- Signing in ----

    void signInTrimsTheLoginButSendsThePasswordAsTyped()
    {
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u" ann@example.org \n"_s);
        m_controller->setText(&ConnectState::password, u" pass word\t"_s);
        m_controller->logIn();
        QVERIFY(m_controller->state().checking);
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));

        const QJsonObject body = bodyOf(m_server, kLogin);
        QCOMPARE(body.value(u"login"_s).toString(), u"ann@example.org"_s);
        QCOMPARE(body.value(u"password"_s).toString(), u" pass word\t"_s);
        QCOMPARE(body.value(u"app"_s).toBool(), true);
        // The session key is proven with the overview, saved, then taken.
        const Connection expected = sessionAt(m_server, u"session-token-1"_s);
        QCOMPARE(m_server.requestsTo(kOverview).size(), 1);
        QCOMPARE(m_server.requestsTo(kOverview).first().header("cookie"), QByteArray("ov_admin=session-token-1"));
        QVERIFY(connectedTo(expected));
        QCOMPARE(Connection::load(m_server.origin()), std::optional<Connection>(expected));
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::optional<QString>(m_server.origin().toString()));
        QVERIFY(!m_model->connectShown());
        QVERIFY(!m_controller->state().checking);
    }

    void emptyLoginOrPasswordDoesNothing_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sends");
        QTest::newRow("no password") << u"ann"_s << u""_s << false;
        QTest::newRow("no login") << u""_s << u"pw"_s << false;
        QTest::newRow("spaces are a password") << u"ann"_s << u"  "_s << true;
    }
    void emptyLoginOrPasswordDoesNothing()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, sends);
        showAt(m_server);
        m_controller->setText(&ConnectState::login, login);
        m_controller->setText(&ConnectState::password, password);
        m_controller->logIn();
        QCOMPARE(m_controller->state().checking, sends);
        settle();
        QCOMPARE(m_server.requestsTo(kLogin).size(), sends ? 1 : 0);
    }

    void verifyYourEmailMovesToTheCodeStep()
    {
        m_server.on(u"POST"_s, kLogin, FakeServer::Reply::error(403, u"Verify your email before signing in."_s));
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u"  ann@example.org"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->logIn();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        QCOMPARE(m_controller->state().step, ConnectStep(Verify { u"ann@example.org"_s }));
        QCOMPARE(m_controller->state().error, std::optional<QString>(u"Verify your email before signing in."_s));

        // "Send Again" asks for a new code for that login and leaves the screen as it was.
        m_controller->resend(u"ann@example.org"_s);
        QVERIFY(waitFor([&] { return m_server.requestsTo(kResend).size() == 1; }));
        settle();
        QCOMPARE(bodyOf(m_server, kResend).value(u"login"_s).toString(), u"ann@example.org"_s);
        QCOMPARE(m_controller->state().error, std::optional<QString>(u"Verify your email before signing in."_s));
        QVERIFY(!m_model->connection());
    }

    // A refusal that says nothing still shows as a failure.
    void otherRefusalsStayOnTheStep_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error");
        QTest::addRow("told") << u"Wrong password."_s << u"Wrong password."_s;
        QTest::addRow("blank") << QString() << u"The request failed."_s;
    }
    void otherRefusalsStayOnTheStep()
    {
        QFETCH(QString, message);
        QFETCH(QString, error);
        m_server.on(u"POST"_s, kLogin, FakeServer::Reply::error(401, message));
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->logIn();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        QCOMPARE(m_controller->state().step, ConnectStep(SignIn {}));
        QCOMPARE(m_controller->state().error, std::optional<QString>(error));
        QVERIFY(m_server.requestsTo(kOverview).isEmpty());
    }

    // ---- Signing up and verifying ----

    void signUpThenVerifyKeepsTheFields()
    {
        showAt(m_server);
        m_controller->go(SignUp {});
        m_controller->setText(&ConnectState::invite, u" CODE-1 "_s);
        m_controller->setText(&ConnectState::username, u" ann "_s);
        m_controller->setText(&ConnectState::email, u" ann@example.org\n"_s);
        m_controller->setText(&ConnectState::newPassword, u" long enough password "_s);
        m_controller->signUp();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));

        const QJsonObject body = bodyOf(m_server, kSignUp);
        QCOMPARE(body.value(u"invite"_s).toString(), u"CODE-1"_s);
        QCOMPARE(body.value(u"username"_s).toString(), u"ann"_s);
        QCOMPARE(body.value(u"email"_s).toString(), u"ann@example.org"_s);
        QCOMPARE(body.value(u"password"_s).toString(), u" long enough password "_s);
        QCOMPARE(m_controller->state().step, ConnectStep(Verify { u"ann@example.org"_s }));
        QCOMPARE(m_controller->state().login, u"ann@example.org"_s);
        QCOMPARE(m_controller->state().password, u" long enough password "_s);

        m_controller->setText(&ConnectState::emailCode, u" 123456 "_s);
        m_controller->verify();
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
        const QJsonObject verify = bodyOf(m_server, kVerify);
        QCOMPARE(verify.value(u"login"_s).toString(), u"ann@example.org"_s);
        QCOMPARE(verify.value(u"code"_s).toString(), u"123456"_s);
        QVERIFY(connectedTo(sessionAt(m_server, u"session-token-1"_s)));

        // Back on the sign-in step the fields are filled.
        m_controller->go(SignIn {});
        QCOMPARE(m_controller->state().emailCode, QString());
        QCOMPARE(m_controller->state().login, u"ann@example.org"_s);
    }

    void welcomeOffersTheCalendarOnlyWhenGoogleIsOffered_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("calendarStep");
        QTest::newRow("google true") << QByteArray(R"({"googleSignIn":true})") << true;
        QTest::newRow("google false") << QByteArray(R"({"googleSignIn":false})") << false;
        QTest::newRow("google unknown") << QByteArray(R"({"other":1})") << false;
    }
    void welcomeOffersTheCalendarOnlyWhenGoogleIsOffered()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, calendarStep);
        m_server.on(u"GET"_s, kStatus, FakeServer::Reply::json(status));
        showAt(m_server);
        m_env.clock->advance(ConnectController::googleCheckDelay);
        QVERIFY(waitFor([&] { return m_server.requestsTo(kStatus).size() == 1; }));
        settle();

        m_controller->go(Verify { u"ann@example.org"_s });
        m_controller->setText(&ConnectState::emailCode, u"1"_s);
        m_controller->verify();
        // The check of `use` keeps the screen busy until it has answered.
        QVERIFY(waitFor([&] { return !m_server.requestsTo(kVerify).isEmpty(); }));
        const Connection connection = sessionAt(m_server, u"session-token-1"_s);
        if (calendarStep) {
            QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
            QCOMPARE(m_controller->state().step, ConnectStep(connectstep::Calendar { connection }));
            QVERIFY(!m_model->connection());
            QVERIFY(m_server.requestsTo(kOverview).isEmpty());
        } else {
            QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
            QVERIFY(connectedTo(connection));
        }
    }

    // ---- Admin key and the connection check ----

    void adminKeyIsCheckedThenSaved()
    {
        // The key is stored before the model switches or the sheet closes.
        m_model->setConnectShown(true);
        bool switchedBeforeSaving = true;
        m_keys->onWrite = [&] { switchedBeforeSaving = m_model->connection().has_value() || !m_model->connectShown(); };
        showAt(m_server);
        m_controller->go(Key {});
        m_controller->setText(&ConnectState::key, u"  k1 \n"_s);
        m_controller->connect();
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
        const Connection expected { m_server.origin(), u"k1"_s, false };
        QVERIFY(connectedTo(expected));
        QCOMPARE(m_server.requestsTo(kOverview).first().header("authorization"), QByteArray("Bearer k1"));
        QCOMPARE(Connection::load(m_server.origin()), std::optional<Connection>(expected));
        QVERIFY(!switchedBeforeSaving);
        QVERIFY(!m_model->connectShown());
    }

    void aFailedCheckChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused key") << 401 << u"The server didn’t accept the sign-in. Sign in again."_s;
        QTest::newRow("not a server") << 404 << u"That address isn’t an Orvanta server."_s;
    }
    void aFailedCheckChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        const Connection before { m_other.origin(), u"old"_s, false };
        m_model->setConnection(before);
        m_server.onAdmin(u"GET"_s, u"overview"_s, FakeServer::Reply::error(status, u"no"_s));
        showAt(m_server);
        m_controller->go(Key {});
        m_controller->setText(&ConnectState::key, u"bad"_s);
        m_controller->connect();
        QVERIFY(waitFor([&] { return !m_server.requestsTo(kOverview).isEmpty() && !m_controller->state().checking; }));
        QCOMPARE(m_controller->state().error, std::optional<QString>(message));
        QCOMPARE(m_controller->state().step, ConnectStep(Key {}));
        QCOMPARE(m_model->connection(), std::optional<Connection>(before));
        QVERIFY(m_keys->keys.isEmpty());
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::nullopt);
    }

    void anUnreachableServerFailsTheCheckEvenWithAKeptOverview()
    {
        // An earlier connection left the server's overview on disk.
        const Connection earlier { m_server.origin(), u"k1"_s, false };
        QCOMPARE(nettest::run(earlier.unscopedClient().overview()).failure(), u"value"_s);
        OfflineCache::of(m_server.origin()).waitForWrites();
        QVERIFY(nettest::run(earlier.unscopedClient().kept().overview()).value.has_value());

        m_server.failAll(FakeServer::Reply::drop());
        showAt(m_server);
        m_controller->go(Key {});
        m_controller->setText(&ConnectState::key, u"mistyped"_s);
        m_controller->connect();
        QVERIFY(waitFor([&] { return m_controller->state().error.has_value(); }));
        QVERIFY(!m_controller->state().checking);
        QVERIFY(!m_model->connection());
        QVERIFY(m_keys->keys.isEmpty());
    }

    void aKeyTheStoreRefusesIsNotTaken()
    {
        m_keys->refuse = true;
        showAt(m_server);
        m_controller->go(Key {});
        m_controller->setText(&ConnectState::key, u"k1"_s);
        m_controller->connect();
        QVERIFY(waitFor([&] { return m_controller->state().error.has_value(); }));
        QCOMPARE(m_controller->state().error, std::optional<QString>(ConnectController::keyNotStoredMessage()));
        QVERIFY(!m_controller->state().checking);
        QVERIFY(!m_model->connection());
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::nullopt);
        QVERIFY(m_env.settings().value(u"servers"_s).toStringList().isEmpty());
    }

    // A switch asked for while the new key is being stored wins: the key is
    // kept for its own server, which joins the known ones, and the model goes
    // where the switch asked, not to the server just signed in to.
    void aSwitchWhileTheKeyIsStoredWins()
    {
        const Connection other { m_other.origin(), u"ko"_s, false };
        QVERIFY(other.save());
        bool switched = false;
        m_keys->onWrite = [&] {
            if (!std::exchange(switched, true))
                m_model->useServer(m_other.origin());
        };
        showAt(m_server);
        m_controller->go(Key {});
        m_controller->setText(&ConnectState::key, u"k1"_s);
        m_controller->connect();
        QVERIFY(waitFor([&] { return switched && !m_controller->state().checking; }));
        QVERIFY(connectedTo(other));
        QCOMPARE(m_keys->keys.value(m_server.origin().toString()), u"k1"_s);
        QCOMPARE(m_keys->keys.value(m_other.origin().toString()), u"ko"_s);
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::optional(m_other.origin().toString()));
        QVERIFY(Connection::known().contains(m_server.origin()));
        QVERIFY(!m_controller->state().error);
    }

    // A sign-in given up while its key is being stored (Cancel, or the
    // screen went away) leaves nothing behind: the store holds for the
    // server what it held before, the server is not among the known ones
    // unless it was, and the model stays where it was.
    void givenUpWhileTheKeyIsStoredLeavesNothing_data()
    {
        QTest::addColumn<bool>("keyBefore");
        QTest::addColumn<bool>("screenGoes");
        QTest::newRow("cancelled, new server") << false << false;
        QTest::newRow("cancelled, saved server") << true << false;
        QTest::newRow("screen gone, new server") << false << true;
    }
    void givenUpWhileTheKeyIsStoredLeavesNothing()
    {
        QFETCH(bool, keyBefore);
        QFETCH(bool, screenGoes);
        const Connection before { m_server.origin(), u"old"_s, false };
        if (keyBefore) {
            QVERIFY(before.save());
            m_model->setConnection(before);
        }
        const QString account = m_server.origin().toString();
        const QStringList knownBefore = m_env.settings().value(u"servers"_s).toStringList();
        const std::optional<QString> currentBefore = m_env.settings().string(u"serverURL"_s);
        m_model->setConnectShown(true);
        bool gaveUp = false;
        m_keys->onWrite = [&] {
            if (std::exchange(gaveUp, true))
                return;
            if (screenGoes)
                m_controller.reset();
            else
                m_controller->cancel();
        };
        showAt(m_server);
        m_controller->go(Key {});
        m_controller->setText(&ConnectState::key, u"k1"_s);
        m_controller->connect();
        QVERIFY(waitFor([&] { return gaveUp; }));
        QVERIFY(waitFor([&] { return m_keys->keys.value(account) != u"k1"_s; }));
        settle();
        QCOMPARE(m_keys->keys.contains(account), keyBefore);
        if (keyBefore)
            QCOMPARE(m_keys->keys.value(account), u"old"_s);
        QCOMPARE(m_env.settings().value(u"servers"_s).toStringList(), knownBefore);
        QCOMPARE(m_env.settings().string(u"serverURL"_s), currentBefore);
        QCOMPARE(Connection::known().contains(m_server.origin()), keyBefore);
        QCOMPARE(m_model->connection(), keyBefore ? std::optional(before) : std::nullopt);
        if (!screenGoes)
            QVERIFY(!m_model->connectShown());
    }

    // ---- Flows belong to their showing ----

    void cancelWhileTheCheckIsOutstandingTakesNothing()
    {
        m_server.onAdmin(u"GET"_s, u"overview"_s,
            FakeServer::Reply::json(QByteArray(R"({"structures":[]})")).after(std::chrono::milliseconds(300)));
        auto sheet = std::make_unique<ConnectController>(m_model.get(), true);
        m_model->setConnectShown(true);
        sheet->show();
        sheet->setText(&ConnectState::address, m_server.origin().toString());
        sheet->use(Connection { m_server.origin(), u"k1"_s, false });
        QVERIFY(waitFor([&] { return m_server.requestsTo(kOverview).size() == 1; }));
        sheet->cancel();
        QVERIFY(!m_model->connectShown());
        settle(600);
        QVERIFY(!m_model->connection());
        QVERIFY(m_keys->keys.isEmpty());
        QCOMPARE(m_env.settings().string(u"serverURL"_s), std::nullopt);
    }

    void aLateAnswerDoesNotReachTheNextShowing()
    {
        m_server.on(u"POST"_s, kLogin,
            FakeServer::Reply::error(403, u"Verify your email first."_s).after(std::chrono::milliseconds(300)));
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->logIn();
        QVERIFY(waitFor([&] { return m_server.requestsTo(kLogin).size() == 1; }));
        m_controller->close();
        m_controller->show();
        settle(600);
        QCOMPARE(m_controller->state().step, ConnectStep(SignIn {}));
        QCOMPARE(m_controller->state().error, std::nullopt);
        QVERIFY(!m_controller->state().checking);
    }

    void aStepChangeWithinAShowingCancelsNothing()
    {
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->logIn();
        m_controller->go(SignUp {});
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
    }

    void eachShowingStartsAfresh()
    {
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->go(Key {});
        m_controller->close();
        m_controller->show();
        QCOMPARE(m_controller->state().step, ConnectStep(SignIn {}));
        QCOMPARE(m_controller->state().login, QString());
        QCOMPARE(m_controller->state().address, u"orvanta.example"_s);
        QVERIFY(!m_controller->state().selfHosted);
    }

    // ---- Invitations ----

    void takeInvite_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("selfHosted");
        QTest::addColumn<bool>("asks");
        QTest::newRow("default server") << u"https://orvanta.example"_s << u"orvanta.example"_s << false << false;
        QTest::newRow("known server") << u"https://known.example"_s << u"known.example"_s << true << false;
        QTest::newRow("unknown server") << u"https://new.example:8443"_s << u"new.example:8443"_s << true << true;
        QTest::newRow("no server") << QString() << u"orvanta.example"_s << false << false;
    }
    void takeInvite()
    {
        QFETCH(QString, server);
        QFETCH(QString, address);
        QFETCH(bool, selfHosted);
        QFETCH(bool, asks);
        Connection { QUrl(u"https://known.example"_s), u"k"_s, false }.save();
        m_env.settings().remove(u"serverURL"_s);
        m_controller->show();
        QUrl link(u"tolva://invite/CODE-9"_s);
        if (!server.isEmpty())
            link.setQuery(u"server="_s + server);
        QVERIFY(InviteInbox::open(*m_model, link));
        QVERIFY(!m_model->connectShown());

        QVERIFY(!InviteInbox::shared().pending());
        QCOMPARE(m_controller->state().address, address);
        QCOMPARE(m_controller->state().selfHosted, selfHosted);
        QCOMPARE(m_controller->state().invite, u"CODE-9"_s);
        QCOMPARE(m_controller->state().step, ConnectStep(SignUp {}));

        // Sending a password there asks first when only the link vouches for the server.
        m_questions.answer = u"Cancel"_s;
        m_controller->go(SignIn {});
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->setText(&ConnectState::address, address);
        m_controller->logIn();
        settle(20);
        QCOMPARE(m_questions.asked.size(), asks ? 1 : 0);
        if (asks) {
            QVERIFY(m_questions.asked.first().contains(address));
            QVERIFY(!m_controller->state().checking);
        }
    }

    void anInvitationPendingBeforeTheShowingIsTakenWhenShown()
    {
        const Connection current { m_other.origin(), u"k"_s, false };
        m_model->setConnection(current);
        QVERIFY(InviteInbox::open(*m_model, QUrl(u"tolva://invite/ABC"_s)));
        QVERIFY(m_model->connectShown());
        QVERIFY(!InviteInbox::open(*m_model, QUrl(u"tolva://invite/"_s)));
        QVERIFY(!InviteInbox::open(*m_model, QUrl(u"tolva://other/ABC"_s)));
        ConnectController sheet(m_model.get(), true);
        QCOMPARE(sheet.state().invite, QString());
        sheet.show();
        QCOMPARE(sheet.state().invite, u"ABC"_s);
        QCOMPARE(sheet.state().step, ConnectStep(SignUp {}));
    }

    void anUnknownInvitationServerIsAskedOnceBeforeAnyPassword()
    {
        m_controller->show();
        QUrl link(u"tolva://invite/CODE"_s);
        link.setQuery(u"server="_s + m_server.origin().toString());
        InviteInbox::open(*m_model, link);
        m_controller->setText(&ConnectState::username, u"ann"_s);
        m_controller->setText(&ConnectState::email, u"ann@example.org"_s);
        m_controller->setText(&ConnectState::newPassword, u"secret-password"_s);

        m_questions.answer = u"Cancel"_s;
        m_controller->signUp();
        settle();
        QCOMPARE(m_questions.asked.size(), 1);
        QVERIFY(m_server.requests().isEmpty() || m_server.requestsTo(kSignUp).isEmpty());
        QVERIFY(!m_controller->state().checking);

        m_questions.answer = u"Continue"_s;
        m_controller->signUp();
        QVERIFY(waitFor([&] { return m_server.requestsTo(kSignUp).size() == 1; }));
        QCOMPARE(m_questions.asked.size(), 2);
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        m_controller->setText(&ConnectState::emailCode, u"1"_s);
        m_controller->verify();
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
        QCOMPARE(m_questions.asked.size(), 2);
    }

    void selfHostedModeToggles()
    {
        m_controller->show();
        m_controller->toggleSelfHosted();
        QVERIFY(m_controller->state().selfHosted);
        m_controller->setText(&ConnectState::address, u"my.server"_s);
        m_controller->toggleSelfHosted();
        QVERIFY(!m_controller->state().selfHosted);
        QCOMPARE(m_controller->state().address, u"orvanta.example"_s);
        m_controller->toggleSelfHosted();
        QCOMPARE(m_controller->state().address, u"orvanta.example"_s);
    }

    // ---- Safety ----

    void noSecretGoesOverPlainHttpToAnotherComputer()
    {
        m_controller->show();
        m_controller->setText(&ConnectState::address, u"http://calendar.example.org"_s);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, u"pw"_s);
        m_controller->logIn();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        QVERIFY(m_controller->state().error.has_value());
        QVERIFY(!m_model->connection());
    }

    void noSecretReachesTheLog()
    {
        static QStringList captured;
        captured.clear();
        // Our own categories at every level; the test server's own request log stays out.
        QLoggingCategory::setFilterRules(u"*.debug=true\nqt.*=false"_s);
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { captured.append(message); });
        const QString password = u"pw-7d1c2b"_s;

        m_server.on(u"POST"_s, kLogin, FakeServer::Reply::error(403, u"Verify your email first."_s));
        showAt(m_server);
        m_controller->setText(&ConnectState::login, u"ann"_s);
        m_controller->setText(&ConnectState::password, password);
        m_controller->logIn();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        m_server.on(u"POST"_s, kLogin, FakeServer::Reply::json(QByteArray(R"({"token":"tok-55e0"})")));
        m_server.failNext(FakeServer::Reply::drop());
        m_controller->go(SignIn {});
        m_controller->logIn();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        m_controller->logIn();
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));

        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(u"*.debug=false"_s);
        for (const QString& line : std::as_const(captured)) {
            QVERIFY2(!line.contains(password), qPrintable(line));
            QVERIFY2(!line.contains(u"tok-55e0"_s), qPrintable(line));
        }
    }

    // ---- Google ----

    void googleSignInOutcomes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("error");
        QTest::newRow("signed in") << 0 << true << QString();
        QTest::newRow("connected is ignored") << 1 << false << QString();
        QTest::newRow("closed") << 2 << false << QString();
        QTest::newRow("failed") << 3 << false << u"Google said no."_s;
    }
    void googleSignInOutcomes()
    {
        QFETCH(int, kind);
        QFETCH(bool, connects);
        QFETCH(QString, error);
        FakeGoogle google;
        google.install(*m_controller);
        showAt(m_server);
        m_controller->signInWithGoogle(std::nullopt);
        QVERIFY(waitFor([&] { return google.signIns.size() == 1; }));
        QCOMPARE(google.signIns.first().first, m_server.origin());
        QCOMPARE(google.signIns.first().second, std::nullopt);
        QVERIFY(!m_controller->state().checking);
        const GoogleSignIn::Result results[] = { GoogleSignIn::SignedIn { u"g-key"_s }, GoogleSignIn::Connected {},
            GoogleSignIn::Failure { true, {} }, GoogleSignIn::Failure { false, u"Google said no."_s } };
        google.answer(results[kind]);
        settle();
        QVERIFY(waitFor([&] { return !m_controller->state().checking; }));
        QCOMPARE(m_model->connection().has_value(), connects);
        if (connects)
            QVERIFY(connectedTo(sessionAt(m_server, u"g-key"_s)));
        QCOMPARE(m_controller->state().error.value_or(QString()), error);
        QCOMPARE(m_controller->state().step, ConnectStep(SignIn {}));
    }

    void googleSignUpAsksForAUserName()
    {
        FakeGoogle google;
        google.install(*m_controller);
        showAt(m_server);
        m_controller->go(SignUp {});
        m_controller->signInWithGoogle(u"CODE"_s);
        QVERIFY(waitFor([&] { return google.signIns.size() == 1; }));
        QCOMPARE(google.signIns.first().second, std::optional<QString>(u"CODE"_s));
        google.answer(GoogleSignIn::SignUp { u"tok-1"_s });
        QVERIFY(waitFor([&] { return std::holds_alternative<Username>(m_controller->state().step); }));
        QCOMPARE(m_server.requestsTo(kGoogleSignup).first().query().value(u"token"_s), u"tok-1"_s);
        QCOMPARE(m_controller->state().step, ConnectStep(Username { u"tok-1"_s, u"new@example.org"_s }));
        QCOMPARE(m_controller->state().username, u"newperson"_s);

        m_controller->setText(&ConnectState::username, u" chosen "_s);
        m_controller->finishGoogleSignup();
        QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
        const QList<FakeServer::Request> posts = m_server.requestsTo(kGoogleSignup);
        const QJsonObject body = QJsonDocument::fromJson(posts.last().body).object();
        QCOMPARE(body.value(u"token"_s).toString(), u"tok-1"_s);
        QCOMPARE(body.value(u"username"_s).toString(), u"chosen"_s);
    }

    void theCalendarStepConnectsOrStays_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("connected") << false;
        QTest::newRow("window closed") << true;
    }
    void theCalendarStepConnectsOrStays()
    {
        QFETCH(bool, closed);
        FakeGoogle google;
        google.install(*m_controller);
        showAt(m_server);
        const Connection connection = sessionAt(m_server, u"new-key"_s);
        m_controller->go(connectstep::Calendar { connection });
        m_controller->connectCalendar(connection);
        QVERIFY(waitFor([&] { return google.calendars.size() == 1; }));
        QCOMPARE(google.calendars.first(), QUrl(u"https://accounts.example/connect"_s));
        QCOMPARE(m_server.requestsTo(kConnectCalendar).first().header("cookie"), QByteArray("ov_admin=new-key"));
        if (closed) {
            google.answer(GoogleSignIn::Failure { true, {} });
            settle();
            QCOMPARE(m_controller->state().step, ConnectStep(connectstep::Calendar { connection }));
            QVERIFY(!m_model->connection());
        } else {
            google.answer(GoogleSignIn::Connected {});
            QVERIFY(waitFor([&] { return m_model->connection().has_value(); }));
            QVERIFY(connectedTo(connection));
        }
    }

    // ---- The Google check ----

    void theGoogleCheckWaitsForTheLastChange()
    {
        showAt(m_server);
        QCOMPARE(m_controller->state().google, std::nullopt);
        m_env.clock->advance(std::chrono::milliseconds(200));
        m_controller->setText(&ConnectState::address, m_other.origin().toString());
        m_env.clock->advance(std::chrono::milliseconds(299));
        settle(50);
        QVERIFY(m_server.requestsTo(kStatus).isEmpty());
        QVERIFY(m_other.requestsTo(kStatus).isEmpty());
        m_env.clock->advance(std::chrono::milliseconds(1));
        QVERIFY(waitFor([&] { return m_controller->state().google.has_value(); }));
        QCOMPARE(m_controller->state().google, std::optional<bool>(true));
        QVERIFY(m_server.requestsTo(kStatus).isEmpty());

        // A change of the origin forgets the answer at once; no origin asks nothing.
        m_controller->setText(&ConnectState::address, QString());
        QCOMPARE(m_controller->state().google, std::nullopt);
        m_env.clock->advance(std::chrono::seconds(1));
        settle(50);
        QCOMPARE(m_other.requestsTo(kStatus).size(), 1);
    }

    void aSupersededCheckWritesNothing()
    {
        m_server.on(u"GET"_s, kStatus,
            FakeServer::Reply::json(QByteArray(R"({"googleSignIn":true})")).after(std::chrono::milliseconds(300)));
        m_other.on(u"GET"_s, kStatus, FakeServer::Reply::hang());
        showAt(m_server);
        m_env.clock->advance(ConnectController::googleCheckDelay);
        QVERIFY(waitFor([&] { return m_server.requestsTo(kStatus).size() == 1; }));
        m_controller->setText(&ConnectState::address, m_other.origin().toString());
        m_env.clock->advance(ConnectController::googleCheckDelay);
        settle(600);
        QCOMPARE(m_controller->state().google, std::nullopt);
    }
};

TOLVA_TEST_MAIN(TestConnectController)
#include "tst_ConnectController.moc"
