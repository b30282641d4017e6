#pragma once

#include "records/AppNotification.h"
#include "shared/NotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class CalendarModel;

/// The application's side of desktop notifications while the notifier
/// helper is off: posts the feed's fresh items, and carries out what the
/// user does with a shown notification (a click opens it in the window, an
/// action button answers it on the server and for the account it was
/// posted for, or tells that it can't be answered now). Set up once, the
/// first time the window shows; it then stays the centre's listener, also
/// while the helper is on. Main thread only.
class DeviceNotifications : public QObject {
    Q_OBJECT

public:
    static DeviceNotifications& shared();

    /// Keeps `model` (on every call); the first call with a centre registers
    /// the categories with it, listens to its answers and asks once for
    /// permission, whose answer is not used.
    void start(CalendarModel* model);
    /// Brings the application's window to the front (the application installs it).
    void setRaiser(std::function<void()> raise) { m_raise = std::move(raise); }

    /// Whether the application shows notifications itself: the helper is off.
    bool showsHere() const;
    /// Hands one successful feed load of `account` over: posts what is
    /// fresh, withdraws what was read or answered, moves the account's mark.
    /// Nothing while the helper is on.
    QCoro::Task<void> feedRead(QList<AppNotification> items, Account account);
    /// Removes this profile's pending reminders: the helper posts them.
    QCoro::Task<void> notShownHere();
    /// The account shown is left (another account or server, or none): the
    /// feed notifications posted here for it are withdrawn, and so are those
    /// of a feed load still posting them.
    void accountLeft();

    /// What the user did with a shown notification: the centre's default
    /// action opens it, an action button answers it (one of a notification
    /// that names no account only brings the window up).
    QCoro::Task<void> answered(QString action, QVariantMap userInfo);

    /// The item the notification core posts for a feed notification.
    static TolvaNotify::Item item(const AppNotification& notification);
    /// The identifier of the notice of a failed answer to notification `id`.
    static QString failedIdentifier(const std::optional<QString>& id);

private:
    DeviceNotifications() = default;

    void keepShown(const QStringList& identifiers);
    /// A click: the window comes up and shows what was posted, when it was
    /// posted for the account signed in now (a reminder names none).
    QCoro::Task<void> opened(std::optional<QString> id, std::optional<QDateTime> start, QVariantMap userInfo);
    QCoro::Task<void> answer(
        TolvaNotify::ServerCall call, std::optional<QString> id, std::optional<QUrl> server, QVariantMap userInfo);
    QCoro::Task<void> postFailure(std::optional<QString> id);

    QPointer<CalendarModel> m_model;
    QPointer<NotificationCenter> m_center;
    std::function<void()> m_raise;
    /// The identifiers of the feed notifications that may be on screen for
    /// the account shown (every item of its lists posted here since it was
    /// shown), withdrawn when it is left; the newest `kFeedShownKept` of them.
    QStringList m_feedShown;
    static constexpr qsizetype kFeedShownKept = 500;
    /// Counts the accounts left: a load that posts across one withdraws what it posted.
    quint64 m_accountGeneration = 0;
};
