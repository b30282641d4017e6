#pragma once

#include "model/core/RunningCommands.h"
#include "model/core/ServerScope.h"
#include "model/core/ShownAgain.h"
#include "model/core/Tried.h"
#include "net/AdminAPI.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class CalendarModel;

/// How a command takes the failure of one of its requests (`CommandScope::send`).
enum class OnFailure {
    /// Told in the command's account: now while its scope lasts, else when
    /// the account is shown again. The command goes on with no answer.
    Tell,
    /// Handed back in the outcome while the scope lasts, for the command to
    /// show (a sheet beside its fields) or act on; after a switch told in the
    /// account as `Tell` is, since nothing of the scope is left to show it.
    Hand,
    /// Handed back and never told: the command answers every failure itself
    /// (the edit queue keeps a refused edit to send again).
    Handled,
};

/// What a request's await does when the command's scope ended while it was
/// out (`CommandScope::send`).
enum class OnSwitch {
    /// Goes on: the command finishes its other requests on its server and
    /// lands what it changes through `land`.
    GoOn,
    /// Ends with `ScopeEnded` once the request has finished (a refusal told
    /// first): what follows would only touch the scope's own state (a sheet,
    /// the store). Nothing is sent when the scope had ended before.
    Stop,
};

/// What a command does with one request (`CommandScope::send`).
struct Sending {
    OnFailure failure = OnFailure::Tell;
    OnSwitch onSwitch = OnSwitch::GoOn;
};

/// A command: work the user asked of one server and account, finished there
/// whatever the user does next (another server, another account of the same
/// one). It is begun when the user acts (`CalendarModel::command()`, or
/// `CommandScope(begun)` with the scope a view took then) and runs until the
/// last copy of it is gone, its coroutine ended: the quit waits for it
/// (`RunningCommands`).
///
/// Every request of it goes through `send`, which makes it with the
/// command's client (a client of its server and key whose requests go out,
/// and whose answers come back to the command only, after the scope ended
/// too), tells its failure in its account unless the command takes it, and
/// says what came of it. A scope's own client (`ServerScope::api()`) only
/// reads: the transport refuses a write through it.
///
/// What the command changes locally lands through it in its account only:
/// `shown()` is the scope its account is shown in now (the one it began in,
/// or a later one of the same account), none while another is shown;
/// `land` runs a change there now, or keeps it until the account is shown
/// again (`ShownAgain`), and `tell` does the same for a failure. Nothing of a
/// command's answers ever reaches another account.
///
/// A plain value: copies share the scope and the hold. Main thread only.
class CommandScope {
public:
    /// The command begun in `begun`, registered as running with its model.
    explicit CommandScope(ServerScope begun);

    /// The one way a command sends: `make` builds the request with the
    /// command's client (`make(api)` returns a `QCoro::Task<T>`, a single
    /// call or work of several calls on that client), which is awaited to
    /// its end on its own server. A failure is told or handed as `how` says;
    /// the outcome is the answer or the failure (`Tried::orThrow` throws it
    /// on for a caller that is handed it thrown).
    template <typename Make>
    auto send(Make make, Sending how = {}) const
        -> QCoro::Task<Tried<typename std::invoke_result_t<Make, const AdminAPI&>::value_type>>;

    /// The scope the command began in.
    const ServerScope& begun() const { return m_begun; }
    /// The connection it began on; none while signed out.
    const std::optional<Connection>& connection() const { return m_begun.connection(); }
    /// Whose the command is (`ServerScope::account()`).
    std::optional<Account> account() const { return m_begun.account(); }
    /// The client of the command's server and key, for work of several calls
    /// handed to `send`; its requests go out and its answers come back after
    /// the scope ended too, to the command only.
    AdminAPI api() const;

    /// The scope the command's account is shown in now: its own while it
    /// lasts, else a later one of the same account; none otherwise.
    std::optional<ServerScope> shown() const;
    /// Whether the command's own scope is still the model's.
    bool current() const { return !m_begun.ended(); }
    /// Throws `ScopeEnded` once the command's own scope ended: what follows
    /// touches only that scope's state.
    void check() const { m_begun.check(); }
    /// The model the command began in, while it lasts, whatever is shown:
    /// for what it keeps for its account. Null once the model went.
    CalendarModel* owner() const;

    /// Runs `landing` under the command's own scope while it lasts; after a
    /// switch under the scope its account is shown in again, once shown.
    void land(std::function<void(const ServerScope&)> landing) const;
    /// Tells `text` as the model's error in the command's account: now while
    /// its scope lasts, else when the account is shown again.
    void tell(const QString& text) const;
    /// `tell` of what `failure` says (`failureText`).
    void tell(const std::exception_ptr& failure) const;

private:
    ServerScope m_begun;
    QPointer<CalendarModel> m_owner;
    RunningCommands::Hold m_running;
};

template <typename Make>
auto CommandScope::send(Make make, Sending how) const
    -> QCoro::Task<Tried<typename std::invoke_result_t<Make, const AdminAPI&>::value_type>>
{
    using T = typename std::invoke_result_t<Make, const AdminAPI&>::value_type;
    // The frame's own copy keeps the command running until the send ends.
    const CommandScope self = *this;
    if (how.onSwitch == OnSwitch::Stop)
        self.check();
    const AdminAPI api = self.api();
    QCoro::Task<T> call = make(api);
    QCoro::Task<Tried<T>> attempt = tried(std::move(call));
    Tried<T> outcome = co_await std::move(attempt);
    const bool told = how.failure == OnFailure::Tell || (how.failure == OnFailure::Hand && !self.current());
    if (!outcome && told)
        self.tell(outcome.failure());
    if (how.onSwitch == OnSwitch::Stop)
        self.check();
    co_return outcome;
}
