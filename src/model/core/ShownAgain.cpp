// ShownAgain: what the commands of an account left keep for it until it is shown again.
#include "model/core/ShownAgain.h"

#include "model/core/CalendarModel.h"

using namespace Qt::StringLiterals;

// Work that commands leave for an account either takes effect at once, when that account is on
// show, or is parked: callbacks in memory under the account's text, drafts and failure texts in
// the settings as one record per account. The end of a scope's first load marks that scope as the
// one on show and replays what was parked, landings before errors. The other entry points compare
// the scope they are given with that mark to choose between the two ways.
ShownAgain::ShownAgain(Defaults defaults)
    : m_defaults(std::move(defaults))
{
}

bool ShownAgain::isShown(const Account& account, const std::optional<ServerScope>& now) const
{
    // Scopes compare by shared state, so after leaving an account and coming back the old mark no
    // longer matches, and things are parked until the new scope's first load ends.
    return now && m_shown && *now == *m_shown && !now->ended() && now->account() == account;
}

KeptForAccount ShownAgain::stored(const Account& account) const
{
    const QVariant saved = m_defaults.value(SavedState::key(SavedState::Setting::ShownAgain, account));
    if (!saved.isValid())
        return {};
    // A record that cannot be parsed counts as empty, so the next store replaces it.
    return KeptForAccount::fromJson(saved.toByteArray()).value_or(KeptForAccount {});
}

void ShownAgain::store(const Account& account, const KeptForAccount& kept)
{
    const QString key = SavedState::key(SavedState::Setting::ShownAgain, account);
    if (kept.isEmpty())
        m_defaults.remove(key);
    else
        m_defaults.set(key, kept.toJson());
}

void ShownAgain::land(const Account& account, Landing landing, const std::optional<ServerScope>& now)
{
    // Calling an empty std::function would throw, now or later during the replay.
    if (!landing)
        return;
    if (isShown(account, now)) {
        landing(*now);
        return;
    }
    m_landings[SavedState::accountText(account)].append(std::move(landing));
}

bool ShownAgain::keepDraft(const Account& account, const QJsonObject& draft, const std::optional<ServerScope>& now)
{
    if (isShown(account, now))
        return false;
    KeptForAccount kept = stored(account);
    kept.drafts.append(draft);
    store(account, kept);
    return true;
}

void ShownAgain::tell(const Account& account, const QString& text, const std::optional<ServerScope>& now)
{
    if (isShown(account, now)) {
        (*now)->setError(text);
        return;
    }
    // Shown already, its first load still to end: told now, and again at that
    // end, which would clear it.
    if (now && !now->ended() && now->account() == account)
        (*now)->setError(text);
    KeptForAccount kept = stored(account);
    kept.failures.append(text);
    store(account, kept);
}

QList<QJsonObject> ShownAgain::shown(const ServerScope& scope)
{
    // Marked before the landings run, so one that lands or tells something more under this scope
    // has it done at once instead of parked.
    m_shown = scope;
    const std::optional<Account> account = scope.account();
    if (!account)
        return {};
    const QString whose = SavedState::accountText(*account);
    // Taken out of the hash first, so a landing that parks another cannot change the list being
    // walked.
    const QList<Landing> landings = m_landings.take(whose);
    for (qsizetype i = 0; i < landings.size(); ++i) {
        // With three landings and the scope ended by the first, i is 1 here: the last two go back,
        // ahead of those parked meanwhile.
        if (scope.ended()) {
            // Left again while landing: what is left waits for the next time.
            m_landings[whose] = landings.mid(i) + m_landings.value(whose);
            return {};
        }
        landings.at(i)(scope);
    }
    const QString key = SavedState::key(SavedState::Setting::ShownAgain, *account);
    // If the last landing ended the scope, the stored record stays untouched for the next showing.
    if (scope.ended() || !m_defaults.contains(key))
        return {};
    // A record that does not read costs only itself: it goes too.
    const KeptForAccount kept = stored(*account);
    // From here the drafts exist only in the returned list.
    m_defaults.remove(key);
    if (!kept.failures.isEmpty())
        scope->setError(kept.failures.join(u"\n\n"_s));
    return kept.drafts;
}

void ShownAgain::renamed(const Account& before, const Account& after)
{
    // Landings already parked under the new name stay ahead of the moved ones.
    const QList<Landing> moved = m_landings.take(SavedState::accountText(before));
    if (!moved.isEmpty())
        m_landings[SavedState::accountText(after)].append(moved);
}

int ShownAgain::kept(const Account& account) const
{
    const KeptForAccount saved = stored(account);
    return int(m_landings.value(SavedState::accountText(account)).size() + saved.drafts.size() + saved.failures.size());
}

QStringList ShownAgain::failures(const Account& account) const
{
    return stored(account).failures;
}
