#pragma once

#include "base/Json.h"
#include "records/NotificationAnswer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// One notification of the server's in-app list. Read from the list answer
/// only; the feed changes `readAt`, `actedAt` and `outcome` of its own copies
/// once the server took a change.
struct AppNotification {
    QString id;
    /// Dotted, compared exactly: "booking.requested", "event.invited", …
    QString kind;
    QString title;
    std::optional<QString> body;
    std::optional<QString> workspaceId;
    std::optional<QString> resourceId;
    std::optional<QString> bookingId;
    std::optional<QString> memberId;
    std::optional<QString> pollId;
    std::optional<QString> calendarId;
    std::optional<QString> eventId;
    /// Present when the event is one of a series.
    std::optional<QString> recurringEventId;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    QDateTime createdAt;
    std::optional<QDateTime> readAt;
    std::optional<QDateTime> actedAt;
    /// The outcome word of what was done ("approved", …).
    std::optional<QString> outcome;

    /// Throws json::DecodeError naming the first key that fails.
    static AppNotification decode(const json::Value& value);

    bool unread() const { return !readAt; }
    /// What the notification offers now: nothing once acted on; otherwise by
    /// kind, when the ids its server call needs are there (and not empty).
    QList<NotificationAnswer> answers() const;
    /// "Approved", "Going", … for the known words; any other word with a
    /// capital first letter; none without an outcome.
    std::optional<QString> outcomeText() const;
    /// The name of the notification's icon in the named icon set.
    QString iconName() const;
    /// The age as a short text at `now`: "now", "5m", "3h", "2d", then the
    /// day and month in the user's locale and time zone.
    QString ago(const QDateTime& now) const;

    friend bool operator==(const AppNotification&, const AppNotification&) = default;
};

size_t qHash(const AppNotification& notification, size_t seed = 0) noexcept;
