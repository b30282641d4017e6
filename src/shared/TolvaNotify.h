#pragma once

#include "base/Clock.h"
#include "base/Json.h"
#include "shared/NotificationCenter.h"
#include "shared/SavedState.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

class Defaults;

/// Notification items, categories, answers, reminders and the client
/// identifier, shared by the application and the notifier.
///
/// Sections and the files that implement them:
/// - client identifier: TolvaNotify.cpp
/// - categories and answers: TolvaNotifyAnswers.cpp
/// - decoding of items and reminder events: TolvaNotifyDecoding.cpp
/// - items and posting: TolvaNotifyItems.cpp
/// - event reminders: TolvaNotifyReminders.cpp
namespace TolvaNotify {

// ---- Client identifier

/// The identifier that names this installation (per program and profile) to
/// the server. Made once per process: the text stored under "ovClientId" in
/// the profile's settings, or a new random UUID stored there.
QString clientId();

/// The same rule on a given settings domain, without caching.
QString clientId(Defaults& defaults);

// ---- Categories and answers

inline const QString approveCategory = QStringLiteral("OV_APPROVE");
inline const QString confirmCategory = QStringLiteral("OV_CONFIRM");
inline const QString rsvpCategory = QStringLiteral("OV_RSVP");
inline const QString reminderCategory = QStringLiteral("OV_REMINDER");

/// The category of a feed item's kind, or none for kinds without actions.
std::optional<QString> category(const QString& kind);

/// The four categories with their actions, in the order shown.
QList<NotificationCategory> categories();

/// Sets the centre's categories to exactly the four.
void registerCategories(NotificationCenter& center = NotificationCenter::current());

/// Asks for permission to notify; false when refused or when asking fails.
QCoro::Task<bool> authorize(NotificationCenter& center = NotificationCenter::current());

/// One call to the admin API: the path is relative to its root, with every
/// identifier percent-encoded as one path segment.
struct ServerCall {
    QString method;
    QString path;
    QJsonObject body;

    friend bool operator==(const ServerCall&, const ServerCall&) = default;
};

/// The call that carries out `answer` (an action identifier) to a notification
/// of `kind`, or none when the pair has no call or a needed id is missing or empty.
std::optional<ServerCall> answerCall(const QString& kind, const QString& answer,
    const std::optional<QString>& resourceId, const std::optional<QString>& bookingId,
    const std::optional<QString>& calendarId, const std::optional<QString>& eventId, bool series);

/// The same from a shown notification's payload.
std::optional<ServerCall> answerCall(const QString& action, const QVariantMap& userInfo);

// ---- Decoding

/// The notification answers' date rule: an ISO 8601 text with a fraction
/// (zone optional, UTC when absent) or without one (zone required).
std::optional<QDateTime> readDate(QStringView text);

/// An instant read by that rule; fails with "Not an ISO date: <text>".
struct Date {
    QDateTime value;
    static Date decode(const json::Value& value);
};

// ---- Items and posting

/// One entry of the server's notification list.
struct Item {
    QString id;
    QString kind;
    QString title;
    std::optional<QString> body;
    std::optional<QString> resourceId;
    std::optional<QString> bookingId;
    std::optional<QString> pollId;
    std::optional<QString> calendarId;
    std::optional<QString> eventId;
    std::optional<QString> recurringEventId;
    std::optional<QDateTime> start;
    QDateTime createdAt;
    std::optional<QDateTime> readAt;
    std::optional<QDateTime> actedAt;

    /// Throws json::DecodeError naming the key path.
    static Item decode(const json::Value& value);

    friend bool operator==(const Item&, const Item&) = default;
};

/// The notification list answer: {"notifications": [...]}.
struct ItemList {
    QList<Item> notifications;

    static ItemList decode(const json::Value& value);

    friend bool operator==(const ItemList&, const ItemList&) = default;
};

/// The payload of an item's notification of `account`, read back by
/// `answerCall` and `postedFor`: it names the account's server ("server")
/// and the account itself ("account").
QVariantMap userInfo(const Item& item, const Account& account);

/// The notification of one item of `account`, shown at once.
NotificationRequest request(const Item& item, const Account& account);

/// Whether a shown notification's payload is of `account` (signed in with
/// `key`), so that an answer to it may be sent with that key: the same
/// server, and the same account or the key's own identity (what the account
/// was called before the server named its user). A payload that names no
/// account, posted before notifications named theirs, is no account's: it
/// can't be told apart from another account's of its server.
bool postedFor(const QVariantMap& userInfo, const Account& account, const QString& key);
/// Whether a shown notification's payload names its account (as a text):
/// one that names none is only a way to the window.
bool namesAccount(const QVariantMap& userInfo);

/// The setting that holds how far the items of `account` were shown
/// (`SavedState::key`), once a mark of its server from before accounts is
/// moved there (`SavedState::claim`).
QString shownKey(const Account& account, Defaults& defaults);

/// Marks everything up to now as already shown for `account`.
void markShown(const Account& account, Defaults& defaults, Clock& clock = Clock::shared());
void markShown(const Account& account);

/// Shows the items of a freshly read list of `account` that are new since
/// the last call (at most the 8 newest, none older than 24 hours), withdraws
/// those since read or answered, and moves the account's mark. The
/// notifications name the account and its server. Returns how many the centre
/// accepted. Never fails.
QCoro::Task<int> show(
    QList<Item> items, Account account, Defaults& defaults, NotificationCenter& center, Clock& clock = Clock::shared());
QCoro::Task<int> show(QList<Item> items, Account account);

// ---- Event reminders

/// What reminders need of an event.
struct ReminderEvent {
    QString calendarId;
    std::optional<QString> eventId;
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    /// Minutes before `start`.
    std::optional<QList<qint64>> reminders;
    std::optional<QString> response;

    static ReminderEvent decode(const json::Value& value);

    friend bool operator==(const ReminderEvent&, const ReminderEvent&) = default;
};

/// At most this many reminders of one profile are pending at a time.
inline constexpr int reminderLimit = 48;

/// The start of every reminder identifier of this launch profile.
QString reminderPrefix();
/// The same for a given profile (none: the default profile).
QString reminderPrefix(const std::optional<QString>& profile);

/// The identifier of one reminder of `event`.
QString reminderIdentifier(const QString& prefix, const ReminderEvent& event, qint64 minutes);

/// Makes the centre's pending reminders of this profile those wanted now:
/// the 48 soonest within 14 days, declined events left out. Pending ones
/// whose content changed are replaced. Returns how many are wanted. Never fails.
/// The reminders of an `account`'s events name it and its server in their
/// payload ("server", "account"), as feed notifications do, so that a click
/// on one is checked with `postedFor`.
QCoro::Task<int> scheduleReminders(QList<ReminderEvent> events, QDateTime now, NotificationCenter& center,
    QString prefix, std::optional<Account> account);
QCoro::Task<int> scheduleReminders(
    QList<ReminderEvent> events, QDateTime now, NotificationCenter& center, Account account);
QCoro::Task<int> scheduleReminders(QList<ReminderEvent> events, QDateTime now, NotificationCenter& center);
QCoro::Task<int> scheduleReminders(
    QList<ReminderEvent> events, QDateTime now, NotificationCenter& center, QString prefix);

/// The text of a reminder `minutes` before the event, in the user's locale
/// and time zone, worded relative to when it fires.
QString reminderBody(const ReminderEvent& event, qint64 minutes);

/// Removes this profile's pending reminders; shown ones stay.
QCoro::Task<> clearReminders(NotificationCenter& center = NotificationCenter::current());
QCoro::Task<> clearReminders(NotificationCenter& center, QString prefix);

} // namespace TolvaNotify
