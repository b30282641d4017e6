#pragma once

#include "shared/SavedState.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/core/ServerScope.h"

/// What the commands of an account the model has left keep for it: what
/// lands in its state once it is shown again (a draft given back, an event
/// deleted in its own queue, a list read again from its server) and the
/// failures it is told then, each with its reason. Keyed by the account
/// (`SavedState::accountText`), so nothing of it reaches another; an account
/// is shown again once the first load of a later scope of it has ended
/// (`shown`), and only then does what was kept land, after the load, whose
/// lists it may change and whose end would clear an error told before it.
/// Held by the model for the rest of its life. Main thread only.
class ShownAgain {
public:
    /// What lands in the account's state, under the scope it is shown in.
    using Landing = std::function<void(const ServerScope&)>;

    /// Runs `landing` under `now` when it is the scope `account` is shown
    /// in (its first load ended), else keeps it until the account is.
    void land(const Account& account, Landing landing, const std::optional<ServerScope>& now);
    /// Tells `text` as the model's error under `now` when it is the scope
    /// `account` is shown in, else once the account is shown again (and
    /// also at once when `now` is its scope whose first load is under way).
    void tell(const Account& account, const QString& text, const std::optional<ServerScope>& now);
    /// The first load of `scope` has ended: what was kept for its account
    /// lands in it, in the order kept, then what failed is told, together.
    void shown(const ServerScope& scope);
    /// The account's things follow it to its new name (`accountNamed`).
    void renamed(const Account& before, const Account& after);

    /// How many landings and failures are kept for `account`.
    int kept(const Account& account) const;
    /// The failures kept for `account`, in the order they came.
    QStringList failures(const Account& account) const;

private:
    bool isShown(const Account& account, const std::optional<ServerScope>& now) const;

    struct Kept {
        QList<Landing> landings;
        QStringList failures;
    };
    QHash<QString, Kept> m_kept;
    /// The scope whose first load ended last.
    std::optional<ServerScope> m_shown;
};
