#pragma once

#include "base/Clock.h"
#include "shared/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>

#include <memory>
#include <optional>

/// The desktop's notifications through the freedesktop notification service
/// ("org.freedesktop.Notifications" on the session bus).
///
/// The service shows notifications only at once and keeps no list of
/// scheduled ones, so this centre keeps requests with a trigger itself, in a
/// file (they survive a restart), and shows each when its time comes. It
/// wakes at least once a minute, so a suspended machine or a changed clock
/// delays a reminder by a minute at most.
///
/// Known limits: categories, destructive and authentication options and
/// thread identifiers have no counterpart on the bus; actions of
/// notifications shown by an earlier run cannot be answered.
class FreedesktopNotificationCenter : public NotificationCenter {
    Q_OBJECT

public:
    /// `pendingFile` keeps the requests waiting for their trigger; `clock`
    /// says when a trigger has come (the application's clock unless given).
    FreedesktopNotificationCenter(const QDBusConnection& bus, const QString& pendingFile,
        Clock& clock = Clock::shared(), QObject* parent = nullptr);
    ~FreedesktopNotificationCenter() override;

    /// The file of this program's pending requests in the profile's support
    /// folder (each program keeps its own, as each has its own scheduled
    /// notifications). Use with QDBusConnection::sessionBus().
    static QString defaultPendingFile();

    void setCategories(const QList<NotificationCategory>& categories) override;
    QList<NotificationCategory> categories() const override { return m_categories; }

    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<bool> add(NotificationRequest request) override;
    QCoro::Task<QList<NotificationRequest>> pendingRequests() override;
    QCoro::Task<> removePending(QStringList identifiers) override;
    QCoro::Task<> removeDelivered(QStringList identifiers) override;

    /// Whether the service shows action buttons; none until it has been asked.
    std::optional<bool> showsActions() const;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<bool> fetchCapabilities();
    QCoro::Task<bool> deliver(NotificationRequest request);
    QStringList actionsFor(const NotificationRequest& request) const;
    void forgetShown(uint id);
    void load();
    /// Moves a damaged pending file out of the way, bytes kept, under a name
    /// of its own; false (and logged) when it couldn't be.
    bool setDamagedAside();
    void save();
    void arm();
    void fireDue();

    QDBusConnection m_bus;
    QString m_pendingFile;
    Clock& m_clock;
    QList<NotificationCategory> m_categories;
    std::optional<QStringList> m_capabilities;
    QList<NotificationRequest> m_pending;
    QHash<QString, uint> m_shownIds;
    QHash<uint, NotificationRequest> m_shown;
    std::unique_ptr<ClockTimer> m_timer;
    /// A damaged pending file that couldn't be moved aside: it stays in
    /// place, and nothing is written over it until it is moved.
    bool m_damagedInPlace = false;
};
