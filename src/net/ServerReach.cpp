#include "net/ServerReach.h"

#include "base/Clock.h"
#include "shared/AppProfile.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<ServerReach>& reachInstance()
{
    static std::unique_ptr<ServerReach> reach;
    return reach;
}

} // namespace

ServerReach& ServerReach::shared()
{
    std::unique_ptr<ServerReach>& reach = reachInstance();
    if (!reach)
        reach.reset(new ServerReach);
    return *reach;
}

void ServerReach::resetForTesting()
{
    reachInstance().reset();
}

QString ServerReach::syncedAtKey(const Account& account)
{
    return SavedState::claim(SavedState::Setting::SyncedAt, account, AppProfile::defaults());
}

void ServerReach::use(const QUrl& origin, const QString& key)
{
    const QString text = origin.toString();
    if (m_origin == text && m_key == key)
        return;
    // Whether the lapse and the reach describe the account now used: the
    // same server, and the same account (its user, or the same key).
    const bool sameAccount = m_origin == text && Account::of(origin, m_key).id == Account::of(origin, key).id;
    if (m_origin != text) {
        m_origin = text;
        Q_EMIT originChanged();
    }
    m_key = key;
    if (!sameAccount) {
        m_offline = false;
        Q_EMIT offlineChanged();
        m_googleLapse = std::nullopt;
        Q_EMIT googleLapseChanged();
    }
    m_syncedAt = AppProfile::defaults().date(syncedAtKey(Account::of(origin, key)));
    Q_EMIT syncedAtChanged();
}

void ServerReach::answered()
{
    m_offline = false;
    Q_EMIT offlineChanged();
    m_syncedAt = Clock::shared().now();
    Q_EMIT syncedAtChanged();
    // Under the account as it is now: the server may have named the key's
    // user since the state was pointed here.
    if (m_origin)
        AppProfile::defaults().set(syncedAtKey(Account::of(QUrl(*m_origin), m_key)), *m_syncedAt);
}

void ServerReach::unreachable()
{
    m_offline = true;
    Q_EMIT offlineChanged();
}

void ServerReach::google(const std::optional<GoogleLapse>& lapse)
{
    if (lapse == m_googleLapse)
        return;
    m_googleLapse = lapse;
    Q_EMIT googleLapseChanged();
}
