#pragma once

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

/// A button of a notification.
struct NotificationAction {
    QString identifier;
    QString title;
    bool destructive = false;
    /// Runs only on an unlocked device.
    bool authenticationRequired = true;
    /// Brings the program to the front.
    bool foreground = false;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

/// A kind of notification with the actions it offers, in the order shown.
struct NotificationCategory {
    QString identifier;
    QList<NotificationAction> actions;

    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

/// One notification to show, now or at a given wall-clock time.
struct NotificationRequest {
    QString identifier;
    QString title;
    std::optional<QString> body;
    bool defaultSound = true;
    std::optional<QString> categoryIdentifier;
    /// Groups related notifications where the desktop can.
    std::optional<QString> threadIdentifier;
    /// Texts, numbers and flags only, so that a pending request can be kept on disk.
    QVariantMap userInfo;
    /// When to show it: a date and time of the user's calendar (local time,
    /// read again in the zone current when it falls due); none: at once.
    std::optional<QDateTime> trigger;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

/// What the shared notification code needs of the desktop's notification
/// service. Operations never throw: a refused request is reported by `add`.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The action identifier given when the notification itself is clicked.
    static inline const QString defaultAction = QStringLiteral("default");

    /// Replaces the known categories by `categories`.
    virtual void setCategories(const QList<NotificationCategory>& categories) = 0;
    virtual QList<NotificationCategory> categories() const = 0;

    /// Whether notifications may be shown; false when the service refuses or fails.
    virtual QCoro::Task<bool> requestAuthorization() = 0;

    /// Shows `request` now, or keeps it pending until its trigger. A request
    /// with the identifier of a pending or shown one replaces it. False when
    /// the service refused it.
    virtual QCoro::Task<bool> add(NotificationRequest request) = 0;

    /// The requests waiting for their trigger.
    virtual QCoro::Task<QList<NotificationRequest>> pendingRequests() = 0;
    virtual QCoro::Task<> removePending(QStringList identifiers) = 0;
    /// Withdraws shown notifications.
    virtual QCoro::Task<> removeDelivered(QStringList identifiers) = 0;

    /// The centre the program installed, or a quiet in-memory one when none is.
    static NotificationCenter& current();
    /// Installs the program's centre; null goes back to the quiet one. The
    /// caller keeps ownership.
    static void setCurrent(NotificationCenter* center);

Q_SIGNALS:
    /// The user chose `action` on a shown notification with this payload.
    void answered(const QString& action, const QVariantMap& userInfo);
};
