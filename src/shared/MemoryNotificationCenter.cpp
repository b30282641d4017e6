#include "shared/MemoryNotificationCenter.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcNotify, "com.tolva.notify", QtInfoMsg)

namespace {

QPointer<NotificationCenter>& installed()
{
    static QPointer<NotificationCenter> center;
    return center;
}

void removeIdentified(QList<NotificationRequest>& list, const QStringList& identifiers)
{
    list.removeIf([&](const NotificationRequest& request) { return identifiers.contains(request.identifier); });
}

void replaceOrAppend(QList<NotificationRequest>& list, const NotificationRequest& request)
{
    for (NotificationRequest& existing : list) {
        if (existing.identifier == request.identifier) {
            existing = request;
            return;
        }
    }
    list.append(request);
}

} // namespace

NotificationCenter& NotificationCenter::current()
{
    if (NotificationCenter* center = installed().data())
        return *center;
    static MemoryNotificationCenter quiet;
    static const bool told = [] {
        qCInfo(lcNotify) << "No notification centre installed; notifications are kept in memory";
        return true;
    }();
    Q_UNUSED(told);
    return quiet;
}

void NotificationCenter::setCurrent(NotificationCenter* center)
{
    installed() = center;
}

QCoro::Task<bool> MemoryNotificationCenter::requestAuthorization()
{
    co_return m_authorized;
}

QCoro::Task<bool> MemoryNotificationCenter::add(NotificationRequest request)
{
    m_calls.append(u"add "_s + request.identifier);
    if (m_refused.contains(request.identifier))
        co_return false;
    removeIdentified(request.trigger ? m_delivered : m_pending, {request.identifier});
    replaceOrAppend(request.trigger ? m_pending : m_delivered, request);
    co_return true;
}

QCoro::Task<QList<NotificationRequest>> MemoryNotificationCenter::pendingRequests()
{
    m_calls.append(u"list"_s);
    // QCoro 0.8 moves from a named member given to co_return: return a copy.
    co_return QList<NotificationRequest>(m_pending);
}

QCoro::Task<> MemoryNotificationCenter::removePending(QStringList identifiers)
{
    m_calls.append(u"removePending "_s + identifiers.join(u','));
    removeIdentified(m_pending, identifiers);
    co_return;
}

QCoro::Task<> MemoryNotificationCenter::removeDelivered(QStringList identifiers)
{
    m_calls.append(u"removeDelivered "_s + identifiers.join(u','));
    removeIdentified(m_delivered, identifiers);
    co_return;
}

void MemoryNotificationCenter::answer(const QString& identifier, const QString& action)
{
    for (const NotificationRequest& request : std::as_const(m_delivered)) {
        if (request.identifier == identifier) {
            Q_EMIT answered(action, request.userInfo);
            return;
        }
    }
}
