#pragma once

#include "model/core/CommandScope.h"
#include "model/core/ModelTask.h"
#include "net/AdminAPI.h"
#include "records/AppNotification.h"
#include "records/NotificationAnswer.h"
#include "records/ResourceBooking.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

/// The application's copy of the server's in-app notification list for the
/// current connection: polled by the window while it is open, read by the
/// bell and the list. Marks and deletions change the copy at once and send
/// their request in the background; a failed request reloads the list instead
/// of showing a text. Answers wait for the server and keep a failure's text
/// in `error`.
///
/// A load in flight may undo an optimistic change: its answer replaces the
/// whole list when it arrives, so a mark made meanwhile shows again only once
/// the next load lists it. Loads are not serialised; the last answer wins.
/// There is no paging: each load replaces the list and the count.
///
/// Main thread only.
class NotificationFeed : public QObject {
    Q_OBJECT

public:
    /// How long the poll waits between loads.
    static constexpr std::chrono::milliseconds pollPause { 60'000 };
    /// While the live stream is up, the poll loads on every this many ticks.
    static constexpr int liveEvery = 5;

    explicit NotificationFeed(QObject* parent = nullptr);
    ~NotificationFeed() override;

    /// Called after every change of a tracked value; the model marks its field here.
    std::function<void()> onChanged;

    // ---- Tracked values

    const QList<AppNotification>& items() const { return m_items; }
    /// The server's count, adjusted by local actions; never below 0 through them.
    qint64 unread() const { return m_unread; }
    /// False once the server answered the list with "not found"; until the
    /// next poll run nothing is loaded.
    bool available() const { return m_available; }
    /// Whether the list panel is open.
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    /// The notifications whose answer is in flight.
    const QSet<QString>& answering() const { return m_answering; }
    /// The text of the last failed answer.
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);
    std::optional<QDateTime> refreshedAt() const { return m_refreshedAt; }
    bool refreshing() const { return m_refreshing; }
    /// Resource bookings fetched for notifications, by booking id.
    const QHash<QString, ResourceBooking>& bookings() const { return m_bookings; }
    void setBooking(const ResourceBooking& booking);

    // ---- Plain values

    /// The client of the connection polled; every request goes through it.
    const std::optional<AdminAPI>& api() const { return m_api; }
    /// Whether the live stream is connected: the poll then loads less often.
    bool live() const { return m_live; }
    void setLive(bool live) { m_live = live; }

    // ---- Operations

    /// The poll of one connection: empties the list, then loads at once and
    /// after every pause (on every fifth tick while `live`), until `task` is
    /// cancelled. Without a client it only empties the list. The pause counts
    /// on the shared clock's time, so one that spans a suspend of the
    /// computer ends on waking.
    QCoro::Task<void> poll(std::optional<AdminAPI> api, ModelTask task);
    /// Reads the list. Never fails: a "not found" answer marks the feed not
    /// available; any other failure keeps what is shown. Throws `ScopeEnded`
    /// when the scope of the client it read through ended meanwhile.
    QCoro::Task<void> load(bool refresh = false);
    /// Takes a list answer: its notifications and count replace the copy's;
    /// its refresh time, when it has one, replaces the last.
    void take(const AdminAPI::NotificationList& list);
    /// A load that asks the server to rebuild the list first; one at a time.
    QCoro::Task<void> refresh();
    void markRead(const AppNotification& notification);
    void markUnread(const AppNotification& notification);
    void markAllRead();
    void remove(const AppNotification& notification);
    /// Sends the answer and, once the server took it, marks the notification
    /// acted on and reloads. False when there is no client, an answer for it
    /// is in flight, the answer has no server call, the server refused
    /// (then `error` holds why), or the account polled was left meanwhile
    /// (the answer still finished on its server, a refusal told in its account).
    QCoro::Task<bool> answer(AppNotification notification, NotificationAnswer answer);

protected:
    /// A change of the feed on the server (a mark, a deletion, an answer),
    /// made with the client it is handed.
    using Write = std::function<QCoro::Task<void>(const AdminAPI& api)>;
    /// Sends `write` for the account polled and says what came of it; none
    /// when it was not sent, or once that account is no longer the one
    /// polled: nothing of the answer is this feed's then. Here through the
    /// polled client; the model's feed sends it as a command of the account
    /// (`NotificationsSection`), finished on its server after a switch too,
    /// a refusal taken as `failure` says.
    virtual QCoro::Task<std::optional<Tried<void>>> sendWrite(Write write, OnFailure failure);

private:
    void changed();
    /// Runs `operation` in the background; a failure reloads the list.
    void send(Write operation);
    qsizetype indexOf(const QString& id) const;

    QList<AppNotification> m_items;
    qint64 m_unread = 0;
    bool m_available = true;
    bool m_shown = false;
    QSet<QString> m_answering;
    std::optional<QString> m_error;
    std::optional<QDateTime> m_refreshedAt;
    bool m_refreshing = false;
    QHash<QString, ResourceBooking> m_bookings;
    std::optional<AdminAPI> m_api;
    bool m_live = false;
};
