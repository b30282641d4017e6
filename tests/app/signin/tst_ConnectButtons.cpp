// The button row of each step as a table: titles, enabled states, actions.

#include "TestMain.h"
#include "app/signin/ConnectButtons.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace connectstep;
using Button = ConnectButtons::Button;
using Kind = ConnectButtons::Kind;
using Action = ConnectButtons::Action;

Q_DECLARE_METATYPE(ConnectState)
Q_DECLARE_METATYPE(std::optional<QUrl>)

namespace {

const std::optional<QUrl> kOrigin = QUrl(u"https://cal.example"_s);

ConnectState stateAt(ConnectStep step)
{
    ConnectState state;
    state.step = std::move(step);
    state.google = true;
    return state;
}

ConnectState filledSignUp()
{
    ConnectState state = stateAt(SignUp {});
    state.invite = u"CODE"_s;
    state.username = u"ann"_s;
    state.email = u"ann@example.org"_s;
    state.newPassword = u"long password"_s;
    return state;
}

// The row as a short text: "G+" / "G-" for the Google button (enabled or
// not), else the title with "+" or "-", and "⏎" when Return presses it.
QString describe(const QList<Button>& row)
{
    QStringList parts;
    for (const Button& button : row) {
        QString part = button.kind == Kind::google ? u"G"_s : button.title;
        part += button.enabled ? u'+' : u'-';
        if (button.returnKey)
            part += u"⏎"_s;
        parts.append(part);
    }
    return parts.join(u" | "_s);
}

} // namespace

class TestConnectButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyAndBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("blank");
        QTest::newRow("nothing") << u""_s << true << true;
        QTest::newRow("spaces") << u"  "_s << false << true;
        QTest::newRow("tab") << u"\t"_s << false << true;
        QTest::newRow("no-break space") << u"\u00a0"_s << false << true;
        QTest::newRow("ideographic space") << u"\u3000"_s << false << true;
        QTest::newRow("line break") << u"\n"_s << false << false;
        QTest::newRow("carriage return") << u" \r "_s << false << false;
        QTest::newRow("text") << u" a "_s << false << false;
    }
    void emptyAndBlank()
    {
        QFETCH(QString, text);
        QFETCH(bool, empty);
        QFETCH(bool, blank);
        QCOMPARE(ConnectButtons::isEmpty(text), empty);
        QCOMPARE(ConnectButtons::isBlank(text), blank);
    }

    void rows_data()
    {
        QTest::addColumn<ConnectState>("state");
        QTest::addColumn<std::optional<QUrl>>("origin");
        QTest::addColumn<QString>("row");

        ConnectState signIn = stateAt(SignIn {});
        signIn.login = u"ann"_s;
        signIn.password = u"pw"_s;
        QTest::newRow("sign in") << signIn << kOrigin << u"G+ | Sign In+⏎"_s;
        ConnectState spaces = signIn;
        spaces.password = u"   "_s;
        QTest::newRow("sign in: a password of spaces counts") << spaces << kOrigin << u"G+ | Sign In+⏎"_s;
        ConnectState noPassword = signIn;
        noPassword.password.clear();
        QTest::newRow("sign in: no password") << noPassword << kOrigin << u"G+ | Sign In-⏎"_s;
        QTest::newRow("sign in: no origin") << signIn << std::optional<QUrl>() << u"G- | Sign In-⏎"_s;
        ConnectState unknown = signIn;
        unknown.google.reset();
        QTest::newRow("sign in: google unknown") << unknown << kOrigin << u"G- | Sign In+⏎"_s;
        ConnectState noGoogle = signIn;
        noGoogle.google = false;
        QTest::newRow("sign in: no google") << noGoogle << kOrigin << u"Sign In+⏎"_s;
        ConnectState busy = signIn;
        busy.checking = true;
        QTest::newRow("sign in: busy") << busy << kOrigin << u"G- | Signing In…-⏎"_s;

        ConnectState key = stateAt(Key {});
        QTest::newRow("key: empty") << key << kOrigin << u"Connect-⏎"_s;
        key.key = u" "_s;
        QTest::newRow("key: spaces") << key << kOrigin << u"Connect+⏎"_s;
        key.checking = true;
        QTest::newRow("key: busy") << key << kOrigin << u"Connecting…-⏎"_s;

        QTest::newRow("sign up") << filledSignUp() << kOrigin << u"G+ | Sign Up+⏎"_s;
        for (const auto& [name, blank] : { std::pair { "tab", u"\t"_s }, std::pair { "no-break", u"\u00a0"_s } }) {
            ConnectState state = filledSignUp();
            state.email = blank;
            QTest::addRow("sign up: e-mail %s", name) << state << kOrigin << u"G+ | Sign Up-⏎"_s;
        }
        ConnectState lineBreak = filledSignUp();
        lineBreak.username = u"\n"_s;
        QTest::newRow("sign up: a line break is not blank") << lineBreak << kOrigin << u"G+ | Sign Up+⏎"_s;
        ConnectState noInvite = stateAt(SignUp {});
        noInvite.invite = u"  "_s;
        QTest::newRow("sign up: google needs a code") << noInvite << kOrigin << u"G- | Sign Up-⏎"_s;
        ConnectState onlyInvite = stateAt(SignUp {});
        onlyInvite.invite = u"CODE"_s;
        QTest::newRow("sign up: only a code") << onlyInvite << kOrigin << u"G+ | Sign Up-⏎"_s;
        ConnectState creating = filledSignUp();
        creating.checking = true;
        QTest::newRow("sign up: busy") << creating << kOrigin << u"G- | Creating…-⏎"_s;
        QTest::newRow("sign up: no origin") << filledSignUp() << std::optional<QUrl>() << u"G- | Sign Up-⏎"_s;

        ConnectState verify = stateAt(Verify { u"a@b.c"_s });
        QTest::newRow("verify: no code") << verify << kOrigin << u"Verify-⏎"_s;
        verify.emailCode = u"123"_s;
        QTest::newRow("verify") << verify << kOrigin << u"Verify+⏎"_s;
        QTest::newRow("verify: no origin") << verify << std::optional<QUrl>() << u"Verify-⏎"_s;
        verify.checking = true;
        QTest::newRow("verify: busy") << verify << kOrigin << u"Verifying…-⏎"_s;

        ConnectState username = stateAt(Username { u"t"_s, u"a@b.c"_s });
        username.username = u"ann"_s;
        QTest::newRow("user name: the origin is not consulted") << username << std::optional<QUrl>() << u"Sign Up+⏎"_s;
        username.username = u"\u2003"_s;
        QTest::newRow("user name: blank") << username << kOrigin << u"Sign Up-⏎"_s;

        ConnectState calendar
            = stateAt(connectstep::Calendar { Connection { QUrl(u"https://cal.example"_s), u"k"_s, true } });
        QTest::newRow("calendar: no Return") << calendar << std::optional<QUrl>() << u"Connect Google Calendar+"_s;
        calendar.checking = true;
        QTest::newRow("calendar: busy keeps its title") << calendar << kOrigin << u"Connect Google Calendar-"_s;
    }
    void rows()
    {
        QFETCH(ConnectState, state);
        QFETCH(std::optional<QUrl>, origin);
        QFETCH(QString, row);
        QCOMPARE(describe(ConnectButtons::row(state, origin)), row);
    }

    void actionsAndHelp()
    {
        const QList<Button> signIn = ConnectButtons::row(stateAt(SignIn {}), kOrigin);
        QCOMPARE(signIn.first().action, Action::googleSignIn);
        QCOMPARE(signIn.first().help, u"Sign In with Google"_s);
        QCOMPARE(signIn.last().action, Action::logIn);
        const QList<Button> signUp = ConnectButtons::row(filledSignUp(), kOrigin);
        QCOMPARE(signUp.first().action, Action::googleSignUp);
        QCOMPARE(signUp.first().help, u"Sign Up with Google"_s);
        QCOMPARE(signUp.last().action, Action::signUp);
        QCOMPARE(ConnectButtons::row(stateAt(Key {}), kOrigin).first().action, Action::connect);
        QCOMPARE(ConnectButtons::row(stateAt(Username {}), kOrigin).first().action, Action::finishGoogleSignup);
        QCOMPARE(
            ConnectButtons::row(stateAt(connectstep::Calendar {}), kOrigin).first().action, Action::connectCalendar);
    }
};

TOLVA_TEST_MAIN(TestConnectButtons)
#include "tst_ConnectButtons.moc"
