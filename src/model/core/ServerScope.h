#pragma once

#include "model/core/ModelHosts.h"
#include "net/AdminAPI.h"
#include "net/Connection.h"
#include "net/ScopeGate.h"
#include "shared/SavedState.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class CalendarModel;

/// What a command may touch of one server: the connection it began on, the
/// client for that server, the model's questions, undo history and lists.
/// The model holds one scope per connection and ends it when the connection
/// changes (sign-out included) or the model goes; a command takes the
/// current one when it begins (`CalendarModel::scope()`) and uses only it.
/// A connection is a server and a key, so another account on the same
/// server (signing out and in as someone else) is another scope too; the
/// scope names its account (`account()`), under which what is saved of the
/// session on this machine is kept.
///
/// Once ended, nothing of the command reaches the next server: requests made
/// through `api()` are not sent, answers on their way and questions still up
/// (taken down) resume their awaits by throwing `ScopeEnded`, and `record`
/// keeps nothing. A command takes failures through the helpers of
/// `model/core/Tried.h`, which let `ScopeEnded` through, so the code after
/// such an await does not run. What a command awaits that is not the
/// server's (a reload of the model, a timer) goes through `run`, which throws
/// the same once the scope has ended meanwhile.
///
/// A plain handle: copies share one scope. Main thread only.
class ServerScope {
public:
    /// An ended scope of no server.
    ServerScope();

    /// The current scope of `model`; an ended one without a model.
    static ServerScope of(const CalendarModel* model);
    /// Opens the scope of `connection` (none while signed out) for `model`.
    /// For the model, which ends it again.
    static ServerScope open(CalendarModel* model, std::optional<Connection> connection);
    /// Ends the scope: its gate closes, questions up under it are taken down
    /// and the actions given to `whenEnded` run. Once only.
    void end() const;

    bool ended() const;
    /// Throws `ScopeEnded` once ended.
    void check() const;

    /// The connection the scope began on; none while signed out.
    const std::optional<Connection>& connection() const;
    /// Whose the scope's saved things are: the account of the connection's
    /// key on its server (`Account::of`), read afresh, so that it is the
    /// user's as soon as the server has named them. None while signed out.
    std::optional<Account> account() const;
    /// The model's current scope when it is a later one of this scope's
    /// account (the model left the account and came back to it); none
    /// otherwise. Where work begun here is answered after this scope ended,
    /// its account's session hears of it only through that scope.
    std::optional<ServerScope> again() const;
    /// True on the first call only: the server is asked whose the key is at
    /// most once per scope.
    bool firstAskForKey() const;
    /// The client of the scope's server; sends nothing once the scope ended.
    /// Callers check `connection()` first: without one the client has no
    /// server and every request fails.
    AdminAPI api() const;
    /// The model; null once the scope ended.
    CalendarModel* model() const;
    /// The model the scope was opened for, ended or not; null once it went.
    /// For a command that keeps what it changes for the scope's account
    /// (`CommandScope`), never to reach the model's current session.
    CalendarModel* owner() const;
    CalendarModel* operator->() const { return model(); }

    /// The model's questions, asked under this scope: the question is taken
    /// down when the scope ends, and an answer after the end throws
    /// `ScopeEnded`. Null when the model has none installed or the scope ended.
    Questions* questions() const;
    /// `target` asked under this scope, as `questions()` asks the model's
    /// (for a view that asks through the window's own questions). Null for
    /// no target or once the scope ended.
    Questions* questionsOn(Questions* target) const;
    /// Runs `action` when the scope ends (at once when it already has): a
    /// sheet or a view's question of this server closes with it.
    void whenEnded(std::function<void()> action) const;

    /// Awaits `task` (work of the model, a timer) and throws `ScopeEnded`
    /// when the scope ended meanwhile.
    template <typename T> QCoro::Task<T> run(QCoro::Task<T> task) const
    {
        const ServerScope scope = *this;
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            scope.check();
        } else {
            T value = co_await std::move(task);
            scope.check();
            co_return value;
        }
    }

    friend bool operator==(const ServerScope& a, const ServerScope& b) { return a.m_state == b.m_state; }

private:
    struct State;
    class ScopedQuestions;
    explicit ServerScope(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};
