#pragma once

#include "app/web/WebView.h"

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ClockTimer;
class QWidget;

/// The server's Google pages (sign-in, sign-up, calendar connection) in a
/// small window of their own. The server does the whole exchange with Google;
/// the window starts it and recognises its end by the server address the
/// pages are finally sent to. At most one is open: a newer one replaces
/// `current()`, whose caller hears a cancellation.
class GoogleSignIn : public QObject {
    Q_OBJECT

public:
    /// Signed in, with the browser-session key the server set as "ov_admin".
    struct SignedIn {
        QString key;
        bool operator==(const SignedIn&) const = default;
    };
    /// A new account: the sign-up must be finished with this token.
    struct SignUp {
        QString token;
        bool operator==(const SignUp&) const = default;
    };
    /// The account's Google Calendar is connected.
    struct Connected {
        bool operator==(const Connected&) const = default;
    };
    /// The user closed the window (`cancelled`), or the flow failed with `message`.
    struct Failure {
        bool cancelled = false;
        QString message;
        bool operator==(const Failure&) const = default;
    };
    using Result = std::variant<SignedIn, SignUp, Connected, Failure>;
    using Done = std::function<void(const Result&)>;

    // --- The navigation policy, a pure function of the address ---

    /// The navigation goes ahead.
    struct Allow {
        bool operator==(const Allow&) const = default;
    };
    /// The navigation is refused and the flow ends with `result`.
    struct Finish {
        Result result;
        bool operator==(const Finish&) const = default;
    };
    /// The navigation is refused and the flow ends with the session cookie:
    /// signed in when "ov_admin" of the server is there, else a failure.
    struct ReadCookie {
        bool operator==(const ReadCookie&) const = default;
    };
    using Decision = std::variant<Allow, Finish, ReadCookie>;

    /// What to do with a navigation to `url` while talking to `origin`: pages
    /// of other hosts or ports, and the server's "/auth" and "/oauth" pages,
    /// are shown; any other server address ends the flow, with the error the
    /// server named in "oauth_error", a sign-up token on "/signup/google",
    /// "google=connected", or else the session cookie.
    static Decision decide(const QUrl& url, const QUrl& origin);
    /// The value of the first "ov_admin" cookie set for the origin's host
    /// itself or one of its subdomains (at a dot boundary; a leading dot
    /// dropped, case ignored). None for an origin without a host.
    static std::optional<QString> sessionKey(const QList<QNetworkCookie>& cookies, const QUrl& origin);
    /// Whether a cookie of `domain` belongs to `host`, by the rule above.
    static bool domainMatches(QString domain, const QString& host);
    /// The failure when the flow ended without a session.
    static QString noSessionMessage();

    // --- The window ---

    /// Signs in, or signs up with an invitation code: starts at
    /// "<origin>/auth/google" (with "invite" when a code is given).
    static GoogleSignIn* start(const QUrl& origin, const std::optional<QString>& invite, QWidget* over, Done done);
    /// Connects the account's Google Calendar, starting at the address the server gave.
    static GoogleSignIn* connectCalendar(const QUrl& origin, const QUrl& url, QWidget* over, Done done);
    /// The window that is open, if any.
    static GoogleSignIn* current();
    /// The first address of a sign-in or sign-up.
    static QUrl startAddress(const QUrl& origin, const std::optional<QString>& invite);
    /// The user agent the pages see.
    static QString userAgent();
    /// How long the window waits for a session cookie that arrives after the
    /// redirect that ends the flow.
    static constexpr std::chrono::milliseconds cookieWait { 2'000 };

    ~GoogleSignIn() override;

    QUrl origin() const { return m_origin; }
    QUrl startUrl() const { return m_start; }
    QString title() const { return m_title; }
    bool isFinished() const { return m_finished; }
    /// The window while it is open.
    QWidget* window() const;
    WebView* view() const;

    /// Ends the flow as the user closing the window would.
    void cancel();

private:
    class Window;

    GoogleSignIn(const QUrl& origin, const QUrl& start, const QString& title, Done done);
    static GoogleSignIn* open(GoogleSignIn* signIn, QWidget* over);
    void openOver(QWidget* over);
    /// The page's question for one navigation; false refuses it.
    bool navigate(const QUrl& url);
    void cookieAdded(const QNetworkCookie& cookie);
    void readSession();
    void finish(const Result& result);

    QUrl m_origin;
    QUrl m_start;
    QString m_title;
    Done m_done;
    QPointer<QWidget> m_window;
    QPointer<WebView> m_view;
    QList<QNetworkCookie> m_cookies;
    bool m_finished = false;
    /// Waiting for the session cookie after the flow ended on the server.
    bool m_awaitingCookie = false;
    std::unique_ptr<ClockTimer> m_cookieTimer;

    static QPointer<GoogleSignIn> s_current;
};

/// Opens the Google sign-in window for `origin` over `window`, ignoring its
/// outcome: what `WindowRequests::startGoogleSignIn` does.
void startGoogleSignInOver(QWidget* window, const QUrl& origin);
