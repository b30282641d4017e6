#pragma once

#include "app/signin/ConnectState.h"
#include "app/signin/GoogleSignIn.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class CalendarModel;
class ClockTimer;
class Questions;
class QWidget;

/// The sign-in screen's state and flows, for the widgets to bind to. A
/// showing begins with `show()` (fresh state, the pending invitation, the
/// Google check) and ends with `close()`: a flow still running then saves,
/// switches and shows nothing. Every way in ends in `use()`, which proves the
/// connection with the server itself, saves it and hands it to the model.
class ConnectController : public QObject {
    Q_OBJECT

public:
    /// Opens a Google window; the real one by default, a double in tests.
    using GoogleStarter
        = std::function<void(const QUrl& origin, const std::optional<QString>& invite, GoogleSignIn::Done done)>;
    using CalendarStarter = std::function<void(const QUrl& origin, const QUrl& url, GoogleSignIn::Done done)>;

    /// How long the Google check waits after the last change of the origin.
    static constexpr std::chrono::milliseconds googleCheckDelay { 300 };

    ConnectController(CalendarModel* model, bool inSheet, QObject* parent = nullptr);
    ~ConnectController() override;

    const ConnectState& state() const { return m_state; }
    bool inSheet() const { return m_inSheet; }
    bool isShowing() const { return m_showing; }
    /// The origin of the address, none when it gives none.
    std::optional<QUrl> origin() const;

    /// Where questions are asked (the window's); without one, a server named
    /// by an invitation is never sent a password.
    void setQuestions(Questions* questions) { m_questions = questions; }
    /// The window the Google pages open over.
    void setWindow(QWidget* window) { m_window = window; }
    void setGoogleWindows(GoogleStarter signIn, CalendarStarter calendar);

    // --- Fields (the screen's own state) ---
    /// One of the texts the screen's fields edit.
    using Text = QString ConnectState::*;
    /// Sets a field's text, as typing does; a new address checks Google anew.
    void setText(Text field, const QString& value);

    /// The address text of an origin: its label for "https", else the whole URL.
    static QString text(const QUrl& origin);

    // --- The showing ---
    /// Starts a showing: initial state, the pending invitation, the Google check.
    void show();
    /// Ends the showing: its flows and the Google check change nothing more.
    void close();

    // --- Operations ---
    void takeInvite();
    void go(const ConnectStep& step);
    void toggleSelfHosted();
    void logIn();
    void connect();
    void signUp();
    /// "Send Again" on the verification step for `address`.
    void resend(const QString& address);
    void verify();
    void finishGoogleSignup();
    void signInWithGoogle(const std::optional<QString>& invite);
    void welcome(const Connection& connection);
    void connectCalendar(const Connection& connection);
    void use(const Connection& connection);
    /// The sheet's "Cancel": closes the sheet and saves nothing.
    void cancel();

    /// The message shown when the key store refused the key.
    static QString keyNotStoredMessage();

Q_SIGNALS:
    /// Any part of the state changed.
    void changed();
    /// Self-hosted mode changed (the card animates this one).
    void selfHostedChanged();

private:
    /// One showing's identity; flows compare theirs with the current one.
    using Showing = quint64;

    bool live(Showing showing) const { return m_showing && m_showingId == showing; }
    /// Sets one part of the state; a change is told once (`changed`).
    template <typename T> void set(T ConnectState::*field, const std::type_identity_t<T>& value);
    /// A step's server call begins: `checking`, and no error left.
    void beginCall();
    void setSelfHosted(bool selfHosted);
    void restartGoogleCheck();
    void reset();
    /// Whether a password, code or key may go to `origin`: asks once about a
    /// server that an invitation named and that is neither the default nor known.
    static QCoro::Task<bool> mayTrust(QPointer<ConnectController> self, Showing showing, QUrl origin);
    /// `mayTrust`, and the end of `checking` when the user said no.
    static QCoro::Task<bool> trusted(QPointer<ConnectController> self, Showing showing, QUrl origin);
    /// After a step's call: false once the showing ended, or when the call
    /// failed (`failure`, its message, is then the error; empty when it
    /// answered). `checking` ends either way while the showing lives.
    static bool carriesOn(const QPointer<ConnectController>& self, Showing showing, const QString& failure);

    static QCoro::Task<void> runLogIn(
        QPointer<ConnectController> self, Showing showing, QUrl origin, QString login, QString password);
    static QCoro::Task<void> runConnect(QPointer<ConnectController> self, Showing showing, Connection connection);
    static QCoro::Task<void> runSignUp(QPointer<ConnectController> self, Showing showing, QUrl origin, QString invite,
        QString username, QString email, QString password);
    static QCoro::Task<void> runResend(QPointer<ConnectController> self, Showing showing, QUrl origin, QString login);
    static QCoro::Task<void> runVerify(
        QPointer<ConnectController> self, Showing showing, QUrl origin, QString login, QString code);
    static QCoro::Task<void> runFinishGoogleSignup(
        QPointer<ConnectController> self, Showing showing, QUrl origin, QString token, QString username);
    static QCoro::Task<void> runGoogle(
        QPointer<ConnectController> self, Showing showing, QUrl origin, std::optional<QString> invite);
    static QCoro::Task<void> runGoogleSignup(
        QPointer<ConnectController> self, Showing showing, QUrl origin, QString token);
    static QCoro::Task<void> runConnectCalendar(
        QPointer<ConnectController> self, Showing showing, Connection connection);
    static QCoro::Task<void> runUse(QPointer<ConnectController> self, Showing showing, Connection connection);
    static QCoro::Task<void> runGoogleCheck(QPointer<ConnectController> self, quint64 run, QUrl origin);

    QPointer<CalendarModel> m_model;
    bool m_inSheet = false;
    ConnectState m_state;
    Questions* m_questions = nullptr;
    QPointer<QWidget> m_window;
    GoogleStarter m_startGoogle;
    CalendarStarter m_startCalendar;

    bool m_showing = false;
    Showing m_showingId = 0;
    /// The server an invitation named that the user hasn't yet agreed to send secrets to.
    std::optional<QUrl> m_unconfirmed;

    /// The Google check: the origin it runs for, its run number and its wait.
    std::optional<QUrl> m_checkedOrigin;
    quint64 m_googleRun = 0;
    std::unique_ptr<ClockTimer> m_googleWait;
};
