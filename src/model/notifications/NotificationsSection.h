#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/notifications/NotificationFeed.h"
#include "net/Connection.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

/// In-app notifications: the feed (`NotificationFeed`) and what ties a
/// notification to the rest of the model: the resource booking it is about,
/// opening it and answering it.
class NotificationsSection final : public NotificationFeed, private ModelSection {
public:
    explicit NotificationsSection(CalendarModel& core, WorkspacesSection& workspaces, PollsSection& polls);

    /// The poll of `connection` (`poll`), through the model's scope while
    /// the connection is the model's: a late answer of the last server
    /// changes nothing of the next one's feed. Another connection, or none,
    /// only empties the list.
    void pollConnection(const std::optional<Connection>& connection, ModelTask task);

    /// The resource booking a booking notification with a resource is about:
    /// the workspace store's copy, else the one fetched for the notification.
    std::optional<ResourceBooking> notifiedBooking(const AppNotification& notification) const;
    /// Fetches, one request at a time, the bookings of the listed open
    /// booking notifications that the workspace store doesn't hold; each
    /// showing of the list fetches them again, so a booking's state follows
    /// the server. A failed fetch keeps what was there. Never fails.
    QCoro::Task<void> loadNotifiedBookings();
    /// Opens a notification by id (a link, a desktop notification): reloads
    /// the feed when it doesn't list it, else goes to `start` when given.
    QCoro::Task<void> openNotification(QString id, std::optional<QDateTime> start);
    /// Marks it read, then shows the sharing panel, its poll or its day.
    void openNotification(const AppNotification& notification);
    /// Answers in a task of its own; declining a member's booking request asks first.
    void answerNotification(const AppNotification& notification, NotificationAnswer answer);
    /// What shows the sharing panel (the application installs it).
    void setSharingShower(std::function<void()> show) { m_showSharing = std::move(show); }
    /// A change of connection: a fetch of the old server's bookings ends
    /// with its scope and never comes back to clear its busy mark.
    void reset() { m_fetchingNotifiedBookings = false; }

protected:
    /// As a command of the account polled while it is the one shown, when
    /// the feed polls through its scope's client, which only reads.
    QCoro::Task<std::optional<Tried<void>>> sendWrite(Write write, OnFailure failure) override;

private:
    std::function<void()> m_showSharing;
    bool m_fetchingNotifiedBookings = false;

    // The sections below this one that it calls.
    WorkspacesSection& m_workspaces;
    PollsSection& m_polls;
};
