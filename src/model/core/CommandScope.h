#pragma once

#include "model/core/ServerScope.h"
#include "model/core/ShownAgain.h"
#include "net/AdminAPI.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class CalendarModel;

/// A command's hold on the connection it was given in: every step of it is
/// finished on that server with that account's key, whatever the user does
/// next (another server, another account of the same one). Its client
/// (`api()`) outlives the scope it began in, so a command of several calls
/// sends after a switch exactly what it sends without one, and none of it
/// reaches the next server; reads that only serve a view keep to
/// `ServerScope::api()` and end with their scope.
///
/// What the command changes locally lands through it in its account only:
/// `shown()` is the scope its account is shown in now (the one it began in,
/// or a later one of the same account), none while another is shown;
/// `land` runs a change there now, or keeps it until the account is shown
/// again (`ShownAgain`), and `tell` does the same for a failure, with its
/// reason. Nothing of a command's answers ever reaches another account.
///
/// A plain value: copies share the scope. Main thread only.
class CommandScope {
public:
    /// The command begun in `begun` (`CalendarModel::command()`).
    explicit CommandScope(ServerScope begun);

    /// The scope the command began in.
    const ServerScope& begun() const { return m_begun; }
    /// The connection it began on; none while signed out.
    const std::optional<Connection>& connection() const { return m_begun.connection(); }
    /// Whose the command is (`ServerScope::account()`).
    std::optional<Account> account() const { return m_begun.account(); }
    /// The client of the command's server and key; its requests go out and
    /// its answers come back after the scope ended too, to the command only.
    AdminAPI api() const;

    /// The scope the command's account is shown in now: its own while it
    /// lasts, else a later one of the same account; none otherwise.
    std::optional<ServerScope> shown() const;
    /// Whether the command's own scope is still the model's.
    bool current() const { return !m_begun.ended(); }
    /// The model the command began in, while it lasts, whatever is shown:
    /// for what it keeps for its account. Null once the model went.
    CalendarModel* owner() const;

    /// Runs `landing` under the command's own scope while it lasts; after a
    /// switch under the scope its account is shown in again, once shown.
    void land(ShownAgain::Landing landing) const;
    /// Tells `text` as the model's error in the command's account: now while
    /// its scope lasts, else when the account is shown again.
    void tell(const QString& text) const;
    /// `tell` of what `failure` says (`CalendarModel::failureText`).
    void tell(const std::exception_ptr& failure) const;

private:
    ServerScope m_begun;
    QPointer<CalendarModel> m_owner;
};
