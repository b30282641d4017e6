// ShownAgain: what the commands of an account left keep for it until it is shown again.
#include "model/core/ShownAgain.h"

#include "model/core/CalendarModel.h"
#include "shared/SavedState.h"

using namespace Qt::StringLiterals;

bool ShownAgain::isShown(const Account& account, const std::optional<ServerScope>& now) const
{
    return now && m_shown && *now == *m_shown && !now->ended() && now->account() == account;
}

void ShownAgain::land(const Account& account, Landing landing, const std::optional<ServerScope>& now)
{
    if (!landing)
        return;
    if (isShown(account, now)) {
        landing(*now);
        return;
    }
    m_kept[SavedState::accountText(account)].landings.append(std::move(landing));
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
    m_kept[SavedState::accountText(account)].failures.append(text);
}

void ShownAgain::shown(const ServerScope& scope)
{
    m_shown = scope;
    const std::optional<Account> account = scope.account();
    if (!account)
        return;
    const auto found = m_kept.find(SavedState::accountText(*account));
    if (found == m_kept.end())
        return;
    const Kept kept = std::move(found.value());
    m_kept.erase(found);
    for (qsizetype i = 0; i < kept.landings.size(); ++i) {
        if (scope.ended()) {
            // Left again while landing: what is left waits for the next time.
            Kept& rest = m_kept[SavedState::accountText(*account)];
            rest.landings = kept.landings.mid(i) + rest.landings;
            rest.failures = kept.failures + rest.failures;
            return;
        }
        kept.landings.at(i)(scope);
    }
    if (scope.ended()) {
        Kept& rest = m_kept[SavedState::accountText(*account)];
        rest.failures = kept.failures + rest.failures;
        return;
    }
    if (!kept.failures.isEmpty())
        scope->setError(kept.failures.join(u"\n\n"_s));
}

void ShownAgain::renamed(const Account& before, const Account& after)
{
    const auto found = m_kept.find(SavedState::accountText(before));
    if (found == m_kept.end())
        return;
    Kept moved = std::move(found.value());
    m_kept.erase(found);
    Kept& into = m_kept[SavedState::accountText(after)];
    into.landings.append(moved.landings);
    into.failures.append(moved.failures);
}

int ShownAgain::kept(const Account& account) const
{
    const auto found = m_kept.constFind(SavedState::accountText(account));
    return found == m_kept.cend() ? 0 : int(found->landings.size() + found->failures.size());
}

QStringList ShownAgain::failures(const Account& account) const
{
    return m_kept.value(SavedState::accountText(account)).failures;
}
