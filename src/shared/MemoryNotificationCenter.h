#pragma once

#include "shared/NotificationCenter.h"

#include <QSet>

/// A notification centre that only remembers: requests without a trigger
/// count as shown, the others as pending. For tests and for programs running
/// without a desktop.
class MemoryNotificationCenter : public NotificationCenter {
    Q_OBJECT

public:
    using NotificationCenter::NotificationCenter;

    void setCategories(const QList<NotificationCategory>& categories) override { m_categories = categories; }
    QList<NotificationCategory> categories() const override { return m_categories; }

    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<bool> add(NotificationRequest request) override;
    QCoro::Task<QList<NotificationRequest>> pendingRequests() override;
    QCoro::Task<> removePending(QStringList identifiers) override;
    QCoro::Task<> removeDelivered(QStringList identifiers) override;

    /// Each call made, in order: "add <id>", "list", "removePending <ids>",
    /// "removeDelivered <ids>" (ids joined by ",").
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    const QList<NotificationRequest>& delivered() const { return m_delivered; }
    const QList<NotificationRequest>& pending() const { return m_pending; }

    /// Requests with these identifiers are refused by `add`.
    void refuse(const QSet<QString>& identifiers) { m_refused = identifiers; }
    void setAuthorized(bool authorized) { m_authorized = authorized; }

    /// Acts as if the user chose `action` on the shown notification `identifier`.
    void answer(const QString& identifier, const QString& action);

private:
    QList<NotificationCategory> m_categories;
    QList<NotificationRequest> m_delivered;
    QList<NotificationRequest> m_pending;
    QStringList m_calls;
    QSet<QString> m_refused;
    bool m_authorized = true;
};
