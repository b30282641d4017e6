/*
 * Runs a Google sign-in, sign-up or calendar connection in a web view window and reports one
 * Result to a callback. open makes the new flow the current one and cancels the one before it;
 * openOver then checks the addresses, sets up the view and loads the start page. Each navigation
 * goes through decide, which lets it pass, ends the flow or asks for the session cookie. Every
 * ending goes through finish, which closes the window and deletes the object, so callers shouldn't
 * keep a plain pointer to it.
 */
#include "app/signin/GoogleSignIn.h"
#include "model/core/FailureText.h"

#include "app/web/WebViews.h"
#include "base/Clock.h"
#include "base/SlashText.h"
#include "model/core/CalendarModel.h"
#include "net/APIError.h"
#include "net/AdminAPI.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

QPointer<GoogleSignIn> GoogleSignIn::s_current;

namespace {

constexpr int kWidth = 520;
constexpr int kWindowHeight = 680;

// The value of the first query item called `name`; none when there is no such
// item or it has no value.
std::optional<QString> firstValue(const QUrlQuery& query, const QString& name)
{
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == name)
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

} // namespace

// ---- The window ----

/// The top-level window: closing it by hand cancels the flow.
class GoogleSignIn::Window : public QWidget {
public:
    explicit Window(GoogleSignIn* owner)
        : m_owner(owner)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The check keeps a close that comes after the result from reporting a cancel as well. The
        // first member of Failure marks a cancel, the second is the message.
        if (m_owner && !m_owner->m_finished)
            m_owner->finish(Failure { true, {} });
        event->accept();
    }

private:
    QPointer<GoogleSignIn> m_owner;
};

// ---- Policy ----

GoogleSignIn::Decision GoogleSignIn::decide(const QUrl& url, const QUrl& origin)
{
    if (url.isEmpty())
        return Allow {};
    if (url.host() != origin.host() || url.port() != origin.port())
        return Allow {};
    const QString path = url.path();
    if (path.startsWith(u"/auth"_s) || path.startsWith(u"/oauth"_s))
        return Allow {};

    const QUrlQuery query(url);
    const std::optional<QString> error = firstValue(query, u"oauth_error"_s);
    if (error)
        return Finish { Failure { false, *error } };
    if (path == u"/signup/google"_s) {
        if (const std::optional<QString> token = firstValue(query, u"token"_s))
            return Finish { SignUp { *token } };
    }
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == u"google"_s && value == u"connected"_s)
            return Finish { Connected {} };
    }
    return ReadCookie {};
}

bool GoogleSignIn::domainMatches(QString domain, const QString& host)
{
    if (host.isEmpty())
        return false;
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    if (domain.isEmpty())
        return false;
    // The dot before the host makes the suffix end at a label: "a.host" matches "host", but
    // "badhost" doesn't.
    return domain.compare(host, Qt::CaseInsensitive) == 0 || domain.endsWith(u'.' + host, Qt::CaseInsensitive);
}

std::optional<QString> GoogleSignIn::sessionKey(const QList<QNetworkCookie>& cookies, const QUrl& origin)
{
    const QString host = origin.host();
    for (const QNetworkCookie& cookie : cookies) {
        if (cookie.name() == "ov_admin" && domainMatches(cookie.domain(), host))
            return QString::fromUtf8(cookie.value());
    }
    return std::nullopt;
}

QString GoogleSignIn::noSessionMessage()
{
    return u"Google didn’t sign you in."_s;
}

// Trimming the end of the path turns "/" into nothing, so the result is "/auth/google" without a
// double slash. Fragment and query of the origin are dropped.
QUrl GoogleSignIn::startAddress(const QUrl& origin, const std::optional<QString>& invite)
{
    QUrl url = origin;
    const QString path = trimmedSlashes(origin.path(), SlashEnds::End);
    url.setPath(path + u"/auth/google"_s);
    url.setFragment({});
    if (invite) {
        QUrlQuery query;
        // Encoded beforehand because QUrlQuery leaves a "+" as it is, and servers commonly read
        // that as a space. An invite "a+b&c" becomes "a%2Bb%26c".
        query.addQueryItem(u"invite"_s, QString::fromUtf8(QUrl::toPercentEncoding(*invite)));
        url.setQuery(query);
    } else {
        url.setQuery(QString());
    }
    return url;
}

QString GoogleSignIn::userAgent()
{
    return u"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
           "Version/17.4 Safari/605.1.15"_s;
}

// ---- Opening ----

GoogleSignIn::GoogleSignIn(const QUrl& origin, const QUrl& start, const QString& title, Done done)
    : m_origin(origin)
    , m_start(start)
    , m_title(title)
    , m_done(std::move(done))
{
}

// Covers a flow destroyed before it finished; finish clears m_window, so the window isn't deleted
// twice.
GoogleSignIn::~GoogleSignIn()
{
    delete m_window.data();
}

GoogleSignIn* GoogleSignIn::current()
{
    return s_current.data();
}

GoogleSignIn* GoogleSignIn::start(const QUrl& origin, const std::optional<QString>& invite, QWidget* over, Done done)
{
    const QString title = invite ? u"Sign up with Google"_s : u"Sign in with Google"_s;
    return open(new GoogleSignIn(origin, startAddress(origin, invite), title, std::move(done)), over);
}

GoogleSignIn* GoogleSignIn::connectCalendar(const QUrl& origin, const QUrl& url, QWidget* over, Done done)
{
    return open(new GoogleSignIn(origin, url, u"Connect Google Calendar"_s, std::move(done)), over);
}

GoogleSignIn* GoogleSignIn::open(GoogleSignIn* signIn, QWidget* over)
{
    // The earlier flow's callback runs right here, with a cancel, before the new window opens.
    if (GoogleSignIn* previous = s_current.data(); previous && previous != signIn)
        previous->finish(Failure { true, {} });
    s_current = signIn;
    signIn->openOver(over);
    return signIn;
}

void GoogleSignIn::openOver(QWidget* over)
{
    // No session key travels in clear to another computer, and no page of
    // the flow starts anywhere but on a safe address.
    try {
        AdminAPI::requireSafeTarget(m_origin);
        AdminAPI::requireSafeTarget(m_start);
    } catch (const std::exception&) {
        const QString message = failureText(std::current_exception());
        // Reported on the next turn of the event loop, so the caller has the object back from
        // start or connectCalendar before its callback runs. The message is taken inside the catch
        // block, where the current exception still exists.
        QTimer::singleShot(0, this, [this, message] { finish(Failure { false, message }); });
        return;
    }

    // Off the record: no cookies or storage shared with anything, none kept.
    QPointer<GoogleSignIn> self(this);
    WebView::Options options;
    options.userAgent = userAgent();
    options.navigation = [self](const QUrl& url) { return self ? self->navigate(url) : false; };
    options.cookieAdded = [self](const QNetworkCookie& cookie) {
        if (self)
            self->cookieAdded(cookie);
    };
    // A page that asks for a new window is loaded in the same view, where navigate keeps watching
    // it.
    options.newWindow = [self](const QUrl& url) {
        if (self && self->m_view)
            self->m_view->load(url);
    };
    options.loadFailed = [self](const QString& message) {
        if (self && !self->m_finished)
            self->finish(Failure { false, message });
    };

    auto* window = new Window(this);
    WebView* view = WebViews::create(options, window);
    if (!view) {
        delete window;
        const QString message = WebViews::failure();
        QTimer::singleShot(0, this, [this, message] { finish(Failure { false, message }); });
        return;
    }
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
        | Qt::CustomizeWindowHint);
    window->setWindowTitle(m_title);
    window->resize(kWidth, kWindowHeight);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    m_window = window;
    m_view = view;

    window->winId(); // makes the native window, so it can have a transient parent
    QWidget* parentWindow = over ? over->window() : nullptr;
    if (parentWindow && parentWindow->windowHandle() && window->windowHandle()) {
        // Centres the window on its parent: a parent centred at (960, 540) puts the corner at (960
        // - 260, 540 - 340) = (700, 200).
        window->windowHandle()->setTransientParent(parentWindow->windowHandle());
        const QRect frame = parentWindow->frameGeometry();
        window->move(frame.center().x() - kWidth / 2, frame.center().y() - kWindowHeight / 2);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        window->move(available.center() - QPoint(kWidth / 2, kWindowHeight / 2));
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Loaded last, when m_window and m_view are set, because the callbacks use them.
    view->load(m_start);
}

QWidget* GoogleSignIn::window() const
{
    return m_window.data();
}

WebView* GoogleSignIn::view() const
{
    return m_view.data();
}

void GoogleSignIn::cancel()
{
    finish(Failure { true, {} });
}

// ---- Watching the pages ----

bool GoogleSignIn::navigate(const QUrl& url)
{
    if (m_finished)
        return false;
    const Decision decision = decide(url, m_origin);
    if (std::holds_alternative<Allow>(decision))
        return true;
    if (const auto* finish = std::get_if<Finish>(&decision)) {
        const Result result = finish->result;
        // Not from inside the page's own callback.
        QTimer::singleShot(0, this, [this, result] { this->finish(result); });
        return false;
    }
    QTimer::singleShot(0, this, &GoogleSignIn::readSession);
    return false;
}

// Cookies are collected from the start, but one ends the flow only after readSession has begun to
// wait. Earlier ones were checked there, so only the new one is looked at.
void GoogleSignIn::cookieAdded(const QNetworkCookie& cookie)
{
    m_cookies.append(cookie);
    if (m_awaitingCookie && sessionKey({ cookie }, m_origin))
        finish(SignedIn { *sessionKey({ cookie }, m_origin) });
}

void GoogleSignIn::readSession()
{
    if (m_finished || m_awaitingCookie)
        return;
    if (const std::optional<QString> key = sessionKey(m_cookies, m_origin)) {
        finish(SignedIn { *key });
        return;
    }
    // The cookie may land after the redirect that carried it: ask the store
    // for everything and wait a little.
    m_awaitingCookie = true;
    if (m_view)
        m_view->loadAllCookies();
    QPointer<GoogleSignIn> self(this);
    m_cookieTimer = Clock::shared().schedule(cookieWait, [self] {
        if (self)
            self->finish(Failure { false, noSessionMessage() });
    });
}

// Only the first call counts; several endings may be queued at once, such as a redirect and a
// closed window.
void GoogleSignIn::finish(const Result& result)
{
    if (m_finished)
        return;
    // Set before the callback runs, so that a cancel or close from inside it returns at once.
    m_finished = true;
    m_cookieTimer.reset();
    const Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(result);
    if (m_window) {
        QWidget* window = m_window.data();
        m_window = nullptr;
        window->hide();
        // Deferred because this may be running inside the window's closeEvent or a callback of its
        // web view.
        window->deleteLater();
    }
    // The callback may have started another flow, which is then the current one and must stay so.
    if (s_current == this)
        s_current = nullptr;
    deleteLater();
}

// Starts without an invite, hence as a sign-in and not a sign-up, and ignores the result.
void startGoogleSignInOver(QWidget* window, const QUrl& origin)
{
    GoogleSignIn::start(origin, std::nullopt, window, [](const GoogleSignIn::Result&) {});
}
