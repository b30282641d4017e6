#pragma once

#include "base/Defaults.h"
#include "model/core/KeptForAccount.h"
#include "model/core/ServerScope.h"
#include "shared/SavedState.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// What the commands of an account the model has left keep for it: what
/// lands in its state once it is shown again (a list read again from its
/// server, a draft given back) and the failures it is told then, each with
/// its reason. Keyed by the account (`SavedState::accountText`), so nothing
/// of it reaches another; an account is shown again once the first load of a
/// later scope of it has ended (`shown`), and only then does what was kept
/// land, after the load, whose lists it may change and whose end would clear
/// an error told before it. The drafts and the failures are kept in the
/// account's kept state (`SavedState::Setting::ShownAgain`, `KeptForAccount`),
/// so they outlast a quit; the other landings live as long as the model.
/// Held by the model for the rest of its life. Main thread only.
class ShownAgain {
public:
    /// What lands in the account's state, under the scope it is shown in.
    using Landing = std::function<void(const ServerScope&)>;

    /// Kept in `defaults`, the profile's settings.
    explicit ShownAgain(Defaults defaults);

    /// Runs `landing` under `now` when it is the scope `account` is shown
    /// in (its first load ended), else keeps it until the account is.
    void land(const Account& account, Landing landing, const std::optional<ServerScope>& now);
    /// Keeps a refused creation's `draft` for `account`, also across a quit,
    /// until the account is shown again; false, keeping nothing, when `now`
    /// is the scope it is shown in: the caller gives it back at once. The
    /// draft is as its family writes it, and read back by it alone.
    bool keepDraft(const Account& account, const QJsonObject& draft, const std::optional<ServerScope>& now);
    /// Tells `text` as the model's error under `now` when it is the scope
    /// `account` is shown in, else once the account is shown again (and
    /// also at once when `now` is its scope whose first load is under way).
    void tell(const Account& account, const QString& text, const std::optional<ServerScope>& now);
    /// The first load of `scope` has ended: what was kept for its account
    /// lands in it, in the order kept, then what failed is told, together;
    /// answers the drafts kept for it, which the caller gives back.
    QList<QJsonObject> shown(const ServerScope& scope);
    /// The account's things follow it to its new name (`accountNamed`; its
    /// kept state has moved with `SavedState::move` already).
    void renamed(const Account& before, const Account& after);

    /// How many landings, drafts and failures are kept for `account`.
    int kept(const Account& account) const;
    /// The failures kept for `account`, in the order they came.
    QStringList failures(const Account& account) const;

private:
    bool isShown(const Account& account, const std::optional<ServerScope>& now) const;
    /// What the account's kept state holds; nothing when it holds no record that reads.
    KeptForAccount stored(const Account& account) const;
    void store(const Account& account, const KeptForAccount& kept);

    Defaults m_defaults;
    QHash<QString, QList<Landing>> m_landings;
    /// The scope whose first load ended last.
    std::optional<ServerScope> m_shown;
};
