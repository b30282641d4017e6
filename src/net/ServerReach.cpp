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

QString ServerReach::syncedAtKey(const QString& origin)
{
    return u"syncedAt."_s + origin;
}

void ServerReach::use(const QUrl& origin)
{
    const QString text = origin.toString();
    if (m_origin == text)
        return;
    m_origin = text;
    Q_EMIT originChanged();
    m_offline = false;
    Q_EMIT offlineChanged();
    m_googleLapse = std::nullopt;
    Q_EMIT googleLapseChanged();
    m_syncedAt = AppProfile::defaults().date(syncedAtKey(text));
    Q_EMIT syncedAtChanged();
}

void ServerReach::answered()
{
    m_offline = false;
    Q_EMIT offlineChanged();
    m_syncedAt = Clock::shared().now();
    Q_EMIT syncedAtChanged();
    if (m_origin)
        AppProfile::defaults().set(syncedAtKey(*m_origin), *m_syncedAt);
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
