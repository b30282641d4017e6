/*
 * Drives signing in, from a typed address to a saved connection. Operations such as `logIn()` read
 * the fields in `m_state`, do nothing when the address gives no origin, and start a static
 * coroutine that holds copies of its inputs, a guarded pointer to the controller and the id of the
 * current showing. A flow checks that its showing is still live before it writes state after a
 * wait. Flows that obtain a key end in `use()`, which keeps a strict order: hear the server, store
 * the key, remember the server, then choose it and tell the model.
 */
#include "app/signin/ConnectController.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/core/Tried.h"
#include "model/notifications/InviteInbox.h"
#include "net/AdminAPI.h"
#include "net/Connection.h"

#include <QStringList>

using namespace Qt::StringLiterals;

ConnectController::ConnectController(CalendarModel* model, bool inSheet, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_inSheet(inSheet)
{
    // `m_window` is read when the window opens, not here, so `setWindow()` may be called at any
    // time before a Google flow starts.
    m_startGoogle = [this](const QUrl& origin, const std::optional<QString>& invite, GoogleSignIn::Done done) {
        GoogleSignIn::start(origin, invite, m_window, std::move(done));
    };
    m_startCalendar = [this](const QUrl& origin, const QUrl& url, GoogleSignIn::Done done) {
        GoogleSignIn::connectCalendar(origin, url, m_window, std::move(done));
    };
    reset();
    // While nothing is showing the code is left in the inbox, and the next `show()` picks it up.
    QObject::connect(&InviteInbox::shared(), &InviteInbox::pendingCodeChanged, this, [this] {
        if (m_showing)
            takeInvite();
    });
}

// Defined here because the header only forward-declares `ClockTimer`, and `std::unique_ptr` needs
// the complete type to delete it.
ConnectController::~ConnectController() = default;

void ConnectController::setGoogleWindows(GoogleStarter signIn, CalendarStarter calendar)
{
    // Both starters are called without a test, so an empty function passed here would throw
    // `std::bad_function_call` when its flow runs.
    m_startGoogle = std::move(signIn);
    m_startCalendar = std::move(calendar);
}

std::optional<QUrl> ConnectController::origin() const
{
    // Parsed afresh from the text on each call, so the result follows every edit. A flow therefore
    // takes the origin once at its start and keeps that copy.
    return Connection::originFrom(m_state.address);
}

QString ConnectController::text(const QUrl& origin)
{
    // Any other scheme has to stay in the text, because `origin()` later reads the address back
    // from it.
    if (origin.scheme() == u"https"_s)
        return Connection::label(origin);
    return origin.toString();
}

QString ConnectController::keyNotStoredMessage()
{
    return u"The key couldn’t be stored, so the connection wasn’t saved. Check the system’s key store and try again."_s;
}

// ---- State ----

template <typename T> void ConnectController::set(T ConnectState::*field, const std::type_identity_t<T>& value)
{
    // Equal values are dropped, so a listener that writes the same value back from `changed` does
    // not start an endless round of signals.
    if (m_state.*field == value)
        return;
    m_state.*field = value;
    Q_EMIT changed();
}

void ConnectController::setText(Text field, const QString& value)
{
    set(field, value);
    // Origins are compared, not texts: an edit that still yields the checked origin keeps the
    // present answer and does not restart the wait. Outside a showing no check is started.
    if (field == &ConnectState::address && m_showing && origin() != m_checkedOrigin)
        restartGoogleCheck();
}

void ConnectController::beginCall()
{
    set(&ConnectState::checking, true);
    set(&ConnectState::error, std::nullopt);
}

void ConnectController::setSelfHosted(bool selfHosted)
{
    // Not done through `set()`, since this field has a second signal. The field is written before
    // either signal, so listeners to both read the new mode.
    if (m_state.selfHosted == selfHosted)
        return;
    m_state.selfHosted = selfHosted;
    Q_EMIT selfHostedChanged();
    Q_EMIT changed();
}

// Replaces the whole state at once, so listeners never see a mix of old and new fields. It leaves
// `m_showing` and the Google check alone; `show()` deals with those.
void ConnectController::reset()
{
    ConnectState fresh;
    const QUrl starting = Connection::startingServer();
    fresh.address = text(starting);
    // With the default server as the starting one this gives false; with any other starting server
    // the screen opens in self-hosted mode.
    fresh.selfHosted = starting != Connection::defaultServer();
    // Compared before `m_state` is overwritten, as the old mode is gone afterwards.
    const bool selfHosted = fresh.selfHosted != m_state.selfHosted;
    m_state = fresh;
    // Consent belongs to one showing: an unanswered doubt about an invitation's server is dropped
    // with the address it came with.
    m_unconfirmed.reset();
    if (selfHosted)
        Q_EMIT selfHostedChanged();
    Q_EMIT changed();
}

// ---- The showing ----

void ConnectController::show()
{
    // Ends a showing that is still open, so its Google check cannot write into the new one.
    close();
    reset();
    // Must be set before `takeInvite()`, whose `setText()` restarts the Google check for the
    // invitation's server only during a showing.
    m_showing = true;
    // A new id keeps old flows out even though `m_showing` is true again: a flow begun in showing
    // 3 finds 4 here, and `live(3)` is false.
    ++m_showingId;
    // Needed explicitly, because `reset()` writes the address without passing through `setText()`.
    restartGoogleCheck();
    takeInvite();
}

void ConnectController::close()
{
    if (!m_showing)
        return;
    m_showing = false;
    // Outdates a check whose request is already on its way; resetting the timer alone would stop
    // only one that is still waiting.
    ++m_googleRun;
    m_googleWait.reset();
    m_checkedOrigin.reset();
}

void ConnectController::restartGoogleCheck()
{
    // Recorded even when there is none, so further typing that still gives no origin compares
    // equal in `setText()` and does not come back here.
    const std::optional<QUrl> current = origin();
    m_checkedOrigin = current;
    // If run 4 is still waiting for its server when the origin changes, this makes the current run
    // 5, and the late answer of run 4 is discarded.
    const quint64 run = ++m_googleRun;
    m_googleWait.reset();
    set(&ConnectState::google, std::nullopt);
    // The old answer has been cleared by now, so an unreadable address shows no result from the
    // server before it.
    if (!current)
        return;
    QPointer<ConnectController> self(this);
    const QUrl at = *current;
    m_googleWait = Clock::shared().schedule(googleCheckDelay, [self, run, at] {
        if (self && self->m_googleRun == run)
            runGoogleCheck(self, run, at);
    });
}

QCoro::Task<void> ConnectController::runGoogleCheck(QPointer<ConnectController> self, quint64 run, QUrl origin)
{
    // The answer is optional itself: none leaves `google` unset, which `welcome()` treats like a
    // refusal.
    QCoro::Task<std::optional<bool>> checking = AdminAPI::googleSignIn(origin);
    const std::optional<bool> answer = co_await std::move(checking);
    // A run that a newer origin or the end of the showing replaced writes nothing.
    if (self && self->m_showing && self->m_googleRun == run)
        self->set(&ConnectState::google, answer);
}

// ---- Operations ----

void ConnectController::go(const ConnectStep& step)
{
    set(&ConnectState::step, step);
    set(&ConnectState::error, std::nullopt);
    // A code belongs to the step being left. The other fields survive, which lets `runSignUp()`
    // fill in the sign-in fields before it changes the step.
    setText(&ConnectState::emailCode, QString());
}

void ConnectController::toggleSelfHosted()
{
    // Leaving self-hosted mode puts the starting address back; entering it keeps the present text
    // for editing.
    if (m_state.selfHosted)
        setText(&ConnectState::address, text(Connection::startingServer()));
    setSelfHosted(!m_state.selfHosted);
}

void ConnectController::takeInvite()
{
    // Does nothing without a pending invitation, so both `show()` and the inbox signal can call it
    // freely.
    std::optional<InviteInbox::Invite> invite = InviteInbox::shared().take();
    if (!invite)
        return;
    if (invite->server) {
        if (const std::optional<QUrl> server = Connection::originFrom(invite->server->toString())) {
            // A server that only the link vouches for hears no password until the user agrees.
            const bool vouched = *server == Connection::defaultServer() || Connection::known().contains(*server);
            // Assigned in both cases, so a later invitation to a known server also clears the
            // doubt left by an earlier one. It comes before `setText()`, whose signal may already
            // reach listeners.
            m_unconfirmed = vouched ? std::nullopt : server;
            setText(&ConnectState::address, text(*server));
            setSelfHosted(*server != Connection::defaultServer());
        }
    }
    // An invitation without a usable server still gets here and goes with whatever address is in
    // the field.
    setText(&ConnectState::invite, invite->code);
    go(connectstep::SignUp {});
}

QCoro::Task<bool> ConnectController::mayTrust(QPointer<ConnectController> self, Showing showing, QUrl origin)
{
    // Also true when the controller is gone, so a yes does not prove that `self` can be used;
    // callers test it again before touching it.
    if (!self || !self->m_unconfirmed || *self->m_unconfirmed != origin)
        co_return true;
    // With nobody to ask, the answer is no, and the server stays unconfirmed.
    Questions* questions = self->m_questions;
    if (!questions)
        co_return false;
    const QString host = Connection::label(origin);
    const QString title = u"Use %1?"_s.arg(host);
    const QString message = u"The invitation leads to %1, a server you haven’t used before. "
                            "Your password and codes will be sent to it."_s.arg(host);
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Continue"_s, ModalButtonKind::primary, true));
    const std::optional<QString> body = message;
    QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, body, false, buttons);
    const std::optional<int> chosen = co_await std::move(asking);
    // The choice is recognised by its title, so the text compared below must stay the same as that
    // of the button above. Any other title, such as "Cancel", counts as a no.
    const QString answer = Questions::titleAt(buttons, chosen);
    // The question can stay open for long. A yes given after the showing ended must not release a
    // password.
    if (!self || !self->live(showing))
        co_return false;
    if (answer != u"Continue"_s)
        co_return false;
    // A newer invitation may have named another server while the question was open. That one stays
    // unconfirmed; only the server the user agreed to is cleared, and it is not asked about again.
    if (self->m_unconfirmed == origin)
        self->m_unconfirmed.reset();
    co_return true;
}

QCoro::Task<bool> ConnectController::trusted(QPointer<ConnectController> self, Showing showing, QUrl origin)
{
    // For flows that called `beginCall()` first: without the reset below, a refusal would leave
    // the screen checking for ever. Flows that have not set `checking` use `mayTrust()` directly.
    QCoro::Task<bool> asking = mayTrust(self, showing, origin);
    if (co_await std::move(asking))
        co_return true;
    if (self && self->live(showing))
        self->set(&ConnectState::checking, false);
    co_return false;
}

bool ConnectController::carriesOn(const QPointer<ConnectController>& self, Showing showing, const QString& failure)
{
    // Nothing is written here, as the state may already belong to a newer showing.
    if (!self || !self->live(showing))
        return false;
    self->set(&ConnectState::checking, false);
    // Success is told by an empty message. Callers read the result and use `self` only after a
    // true return.
    if (failure.isEmpty())
        return true;
    self->set(&ConnectState::error, failure);
    return false;
}

void ConnectController::logIn()
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    // Missing input ends the attempt silently, before `checking` is set.
    if (m_state.login.isEmpty() || m_state.password.isEmpty())
        return;
    beginCall();
    // The password is passed on exactly as typed, while the login loses surrounding spaces. The
    // coroutine owns its copies, so later edits do not affect the attempt.
    runLogIn(this, m_showingId, *at, m_state.login.trimmed(), m_state.password);
}

QCoro::Task<void> ConnectController::runLogIn(
    QPointer<ConnectController> self, Showing showing, QUrl origin, QString login, QString password)
{
    QCoro::Task<bool> trusting = trusted(self, showing, origin);
    if (!co_await std::move(trusting))
        co_return;
    QCoro::Task<QString> call = AdminAPI::logIn(origin, login, password);
    // `tried` hands a failed call back as a value with its message, so the lines below can treat
    // both outcomes in order.
    QCoro::Task<Tried<QString>> attempt = tried(std::move(call));
    const Tried<QString> key = co_await std::move(attempt);
    if (!self || !self->live(showing))
        co_return;
    // An account whose address is not yet confirmed goes to the code step,
    // the server's message shown there.
    if (!key && key.failure().startsWith(u"Verify your email"_s))
        self->go(connectstep::Verify { login });
    // Must come after `go()`, which clears the error: in the other order the server's message
    // would vanish as the code step appears.
    if (!carriesOn(self, showing, key.failure()))
        co_return;
    self->use(Connection { origin, *key, true });
}

void ConnectController::connect()
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    if (m_state.key.isEmpty())
        return;
    // No `beginCall()` here, since `use()` makes it once the server may be used; a refusal then
    // has no `checking` to undo.
    runConnect(this, m_showingId, Connection { *at, m_state.key.trimmed(), false });
}

QCoro::Task<void> ConnectController::runConnect(
    QPointer<ConnectController> self, Showing showing, Connection connection)
{
    QCoro::Task<bool> asking = mayTrust(self, showing, connection.origin);
    if (!co_await std::move(asking))
        co_return;
    // The typed key is not proven yet; `use()` asks the server about it before anything is stored.
    if (self && self->live(showing))
        self->use(connection);
}

void ConnectController::signUp()
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    const QString email = m_state.email.trimmed();
    beginCall();
    runSignUp(this, m_showingId, *at, m_state.invite.trimmed(), m_state.username.trimmed(), email, m_state.newPassword);
}

QCoro::Task<void> ConnectController::runSignUp(QPointer<ConnectController> self, Showing showing, QUrl origin,
    QString invite, QString username, QString email, QString password)
{
    QCoro::Task<bool> trusting = trusted(self, showing, origin);
    if (!co_await std::move(trusting))
        co_return;
    QCoro::Task<void> call = AdminAPI::signUp(origin, invite, username, email, password);
    QCoro::Task<Tried<void>> attempt = tried(std::move(call));
    const Tried<void> made = co_await std::move(attempt);
    if (!carriesOn(self, showing, made.failure()))
        co_return;
    // Fills in the sign-in step too, so a user who goes back there need not type the new account's
    // details again.
    self->setText(&ConnectState::login, email);
    self->setText(&ConnectState::password, self->m_state.newPassword);
    self->go(connectstep::Verify { email });
}

void ConnectController::resend(const QString& address)
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    runResend(this, m_showingId, *at, address);
}

QCoro::Task<void> ConnectController::runResend(
    QPointer<ConnectController> self, Showing showing, QUrl origin, QString login)
{
    // Sending again runs beside the step without touching `checking`, so a refusal can simply
    // return.
    QCoro::Task<bool> asking = mayTrust(self, showing, origin);
    if (!co_await std::move(asking))
        co_return;
    QCoro::Task<void> call = AdminAPI::resendVerification(origin, login);
    QCoro::Task<Tried<void>> attempt = tried(std::move(call));
    const Tried<void> sent = co_await std::move(attempt);
    // Only a failure is shown; a message sent successfully changes nothing in the state.
    if (!sent && self && self->live(showing))
        self->set(&ConnectState::error, sent.failure());
}

void ConnectController::verify()
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    // The address comes from the step itself, so a call made on any other step does nothing.
    const auto* step = std::get_if<connectstep::Verify>(&m_state.step);
    if (!step)
        return;
    beginCall();
    // `step` points into `m_state.step`. `beginCall()` leaves that field alone, but replacing the
    // step before this line would leave the pointer dangling.
    runVerify(this, m_showingId, *at, step->address, m_state.emailCode.trimmed());
}

QCoro::Task<void> ConnectController::runVerify(
    QPointer<ConnectController> self, Showing showing, QUrl origin, QString login, QString code)
{
    QCoro::Task<bool> trusting = trusted(self, showing, origin);
    if (!co_await std::move(trusting))
        co_return;
    QCoro::Task<QString> call = AdminAPI::verify(origin, login, code);
    QCoro::Task<Tried<QString>> attempt = tried(std::move(call));
    const Tried<QString> key = co_await std::move(attempt);
    if (!carriesOn(self, showing, key.failure()))
        co_return;
    self->welcome(Connection { origin, *key, true });
}

void ConnectController::finishGoogleSignup()
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    // The token exists only in this step, put there by `runGoogleSignup()`, so leaving the step
    // gives up the pending account.
    const auto* step = std::get_if<connectstep::Username>(&m_state.step);
    if (!step)
        return;
    beginCall();
    runFinishGoogleSignup(this, m_showingId, *at, step->token, m_state.username.trimmed());
}

QCoro::Task<void> ConnectController::runFinishGoogleSignup(
    QPointer<ConnectController> self, Showing showing, QUrl origin, QString token, QString username)
{
    QCoro::Task<QString> call = AdminAPI::finishGoogleSignup(origin, token, username);
    QCoro::Task<Tried<QString>> attempt = tried(std::move(call));
    const Tried<QString> key = co_await std::move(attempt);
    if (!carriesOn(self, showing, key.failure()))
        co_return;
    self->welcome(Connection { origin, *key, true });
}

void ConnectController::signInWithGoogle(const std::optional<QString>& invite)
{
    const std::optional<QUrl> at = origin();
    if (!at)
        return;
    set(&ConnectState::error, std::nullopt);
    runGoogle(this, m_showingId, *at, invite);
}

QCoro::Task<void> ConnectController::runGoogle(
    QPointer<ConnectController> self, Showing showing, QUrl origin, std::optional<QString> invite)
{
    QCoro::Task<bool> asking = mayTrust(self, showing, origin);
    if (!co_await std::move(asking))
        co_return;
    // Checked again because `mayTrust()` answers yes without looking at the showing when there is
    // nothing to confirm.
    if (!self || !self->live(showing))
        co_return;
    // The window answers later, perhaps after the screen has closed, so the callback holds the
    // guarded pointer and tests the showing once more.
    self->m_startGoogle(origin, invite, [self, showing, origin](const GoogleSignIn::Result& result) {
        if (!self || !self->live(showing))
            return;
        if (const auto* signedIn = std::get_if<GoogleSignIn::SignedIn>(&result)) {
            self->use(Connection { origin, signedIn->key, true });
        } else if (const auto* signUp = std::get_if<GoogleSignIn::SignUp>(&result)) {
            // Google knows the user but there is no account yet: the server is asked for its
            // details, and the user name step follows.
            runGoogleSignup(self, showing, origin, signUp->token);
        } else if (const auto* failure = std::get_if<GoogleSignIn::Failure>(&result)) {
            // Closing the window is the user's own choice and leaves no error.
            if (!failure->cancelled)
                self->set(&ConnectState::error, failure->message);
        }
        // A connected calendar is no answer to a sign-in: ignored.
    });
}

QCoro::Task<void> ConnectController::runGoogleSignup(
    QPointer<ConnectController> self, Showing showing, QUrl origin, QString token)
{
    QCoro::Task<AdminAPI::GoogleSignup> call = AdminAPI::googleSignup(origin, token);
    QCoro::Task<Tried<AdminAPI::GoogleSignup>> attempt = tried(std::move(call));
    const Tried<AdminAPI::GoogleSignup> account = co_await std::move(attempt);
    if (!carriesOn(self, showing, account.failure()))
        co_return;
    // Prefills the server's suggested name, which the user can edit before `finishGoogleSignup()`
    // sends it.
    self->setText(&ConnectState::username, account->username);
    self->go(connectstep::Username { token, account->email });
}

void ConnectController::welcome(const Connection& connection)
{
    // Compared with a true value on purpose: testing the optional alone would also accept an
    // answer of false. Both false and no answer skip the calendar step.
    if (m_state.google == std::optional<bool>(true))
        go(connectstep::Calendar { connection });
    else
        use(connection);
}

void ConnectController::connectCalendar(const Connection& connection)
{
    beginCall();
    runConnectCalendar(this, m_showingId, connection);
}

QCoro::Task<void> ConnectController::runConnectCalendar(
    QPointer<ConnectController> self, Showing showing, Connection connection)
{
    const AdminAPI api = connection.unscopedClient();
    QCoro::Task<QUrl> call = api.googleConnectURL();
    QCoro::Task<Tried<QUrl>> attempt = tried(std::move(call));
    const Tried<QUrl> url = co_await std::move(attempt);
    if (!carriesOn(self, showing, url.failure()))
        co_return;
    // The connection travels in the callback, since it is not stored anywhere until `use()` has
    // run.
    self->m_startCalendar(connection.origin, *url, [self, showing, connection](const GoogleSignIn::Result& result) {
        if (!self || !self->live(showing))
            return;
        if (const auto* failure = std::get_if<GoogleSignIn::Failure>(&result)) {
            // Cancelled or failed, the flow stays on the calendar step, where the user can try
            // again.
            if (!failure->cancelled)
                self->set(&ConnectState::error, failure->message);
            return;
        }
        self->use(connection);
    });
}

void ConnectController::use(const Connection& connection)
{
    beginCall();
    runUse(this, m_showingId, connection);
}

QCoro::Task<void> ConnectController::runUse(QPointer<ConnectController> self, Showing showing, Connection connection)
{
    // The check must hear the server: a kept answer would let a new or
    // mistyped key through while the server is away.
    AdminAPI api = connection.unscopedClient();
    api.serverOnly = true;
    // The overview's content is not used; a reply at all shows that the server accepts this key.
    QCoro::Task<Overview> call = api.overview();
    QCoro::Task<Tried<Overview>> attempt = tried(std::move(call));
    const Tried<Overview> heard = co_await std::move(attempt);
    // Once the showing has ended (Cancel, or the screen went away) nothing is
    // saved or switched.
    if (!carriesOn(self, showing, heard.failure()))
        co_return;
    // The key first: a current server without its key would sign the user
    // out at the next launch. It is stored without running anything else
    // inside this turn; a change of server asked for meanwhile wins, and the
    // stored key then waits among the known servers.
    QPointer<CalendarModel> model = self->m_model;
    // Taken before the waits below, so a server change asked for while the key is being stored can
    // be told from this one.
    const quint64 asked = model ? model->askServerChange() : 0;
    // `carriesOn()` has just ended `checking`, but reading and writing the key store takes further
    // turns.
    self->set(&ConnectState::checking, true);
    // What the store held for the server comes back if the sign-in is given
    // up while its key is stored.
    const QUrl origin = connection.origin;
    QCoro::Task<std::optional<QString>> reading = Connection::storedKey(origin);
    // Has to be read before `storeKey()` overwrites it, or there would be nothing to put back.
    const std::optional<QString> before = co_await std::move(reading);
    if (!self || !self->live(showing))
        co_return;
    QCoro::Task<bool> storing = Connection::storeKey(connection);
    const bool stored = co_await std::move(storing);
    // Worked out once, right after the wait; no further wait comes between this and its uses on
    // the path that continues.
    const bool givenUp = !self || !self->live(showing);
    // A showing that ended keeps its state as it was left.
    if (!givenUp)
        self->set(&ConnectState::checking, false);
    // Tested before `givenUp`: when the store refused the key, there is nothing to restore.
    if (!stored) {
        if (!givenUp)
            self->set(&ConnectState::error, keyNotStoredMessage());
        co_return;
    }
    if (givenUp) {
        // Cancelled, or the screen went: the sign-in leaves nothing behind,
        // neither the key nor the server among the known ones.
        QCoro::Task<bool> restoring = Connection::restoreKey(origin, before);
        co_await std::move(restoring);
        co_return;
    }
    connection.remember();
    // Another change won. The server has been remembered with its key, but it does not become the
    // current one. Without a model there is no rival to check for.
    if (model && !model->serverChangeAsked(asked))
        co_return;
    connection.choose();
    if (model) {
        model->setConnectShown(false);
        model->setConnection(connection);
    }
}

void ConnectController::cancel()
{
    // Ends the showing first, so flows are already cut off when the model's listeners react to the
    // sheet closing.
    close();
    if (m_model)
        m_model->setConnectShown(false);
}
