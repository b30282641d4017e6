#include "model/notifications/NotificationFeed.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/core/LaterTypes.h"
#include "model/core/Tried.h"
#include "model/notifications/DeviceNotifications.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// `FeedPause pause(delay, task); co_await std::move(pause);`: resumes
// `delay` later on the shared clock, or at once when `task` is cancelled,
// whichever comes first; always in an event-loop turn of its own.
class FeedPause {
public:
    FeedPause(std::chrono::milliseconds delay, ModelTask task)
        : m_delay(delay)
        , m_task(std::move(task))
        , m_state(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return m_task.isCancelled(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        const std::weak_ptr<State> weak = m_state;
        const auto wake = [weak] {
            if (const std::shared_ptr<State> state = weak.lock())
                state->wake();
        };
        m_state->timer = Clock::shared().schedule(m_delay, wake);
        m_task.whenCancelled(wake);
    }
    void await_resume() noexcept { }

private:
    struct State {
        std::coroutine_handle<> handle;
        std::unique_ptr<ClockTimer> timer;
        bool woken = false;

        void wake()
        {
            if (woken)
                return;
            woken = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle = handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    };

    std::chrono::milliseconds m_delay;
    ModelTask m_task;
    std::shared_ptr<State> m_state;
};

// The longest single wait of the poll's pause: the pause is measured on the
// clock's time, which runs on while the computer sleeps, so a pause that
// spans a suspend ends at most this long after waking.
constexpr std::chrono::milliseconds kFeedPauseStep { 10'000 };

/// The answer's request; whether it had one is known before it is sent.
QCoro::Task<void> sendAnswer(AdminAPI api, AppNotification notification, NotificationAnswer answer)
{
    QCoro::Task<bool> call = api.answer(notification, answer);
    co_await std::move(call);
}

bool isNotFound(const std::exception_ptr& failure)
{
    return thrownAs<APIError>(failure, [](const APIError& error) {
        return error.kind() == APIError::Kind::Server && error.status() == 404;
    }).value_or(false);
}

} // namespace

NotificationFeed::NotificationFeed(QObject* parent)
    : QObject(parent)
{
}

NotificationFeed::~NotificationFeed() = default;

void NotificationFeed::changed()
{
    if (onChanged)
        onChanged();
}

void NotificationFeed::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    changed();
}

void NotificationFeed::setError(const std::optional<QString>& error)
{
    if (error == m_error)
        return;
    m_error = error;
    changed();
}

void NotificationFeed::setBooking(const ResourceBooking& booking)
{
    const auto found = m_bookings.constFind(booking.id);
    if (found != m_bookings.constEnd() && *found == booking)
        return;
    m_bookings.insert(booking.id, booking);
    changed();
}

qsizetype NotificationFeed::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).id == id)
            return i;
    return -1;
}

QCoro::Task<void> NotificationFeed::poll(std::optional<AdminAPI> api, ModelTask task)
{
    // Bookings fetched through another server's client say nothing here.
    const bool otherServer = !api || !m_api || api->origin != m_api->origin || api->key != m_api->key;
    m_api = api;
    m_items.clear();
    m_unread = 0;
    m_refreshedAt.reset();
    m_available = true;
    // What was under way through the last client ended with its server's
    // scope and never comes back to say so.
    m_refreshing = false;
    m_answering.clear();
    m_error.reset();
    if (otherServer)
        m_bookings.clear();
    changed();
    if (!api)
        co_return;

    const QPointer<NotificationFeed> self = this;
    for (qint64 tick = 0;; ++tick) {
        if (task.isCancelled() || !self)
            co_return;
        if (!m_live || tick % liveEvery == 0) {
            QCoro::Task<void> loading = load(false);
            co_await std::move(loading);
        }
        if (task.isCancelled() || !self)
            co_return;
        const QDateTime due = Clock::shared().now().addMSecs(pollPause.count());
        for (;;) {
            const qint64 left = Clock::shared().now().msecsTo(due);
            if (left <= 0 || task.isCancelled())
                break;
            FeedPause pause(std::min(std::chrono::milliseconds(left), kFeedPauseStep), task);
            co_await std::move(pause);
        }
    }
}

QCoro::Task<void> NotificationFeed::load(bool refresh)
{
    if (!m_api || !m_available)
        co_return;
    const AdminAPI api = *m_api;
    const QPointer<NotificationFeed> self = this;
    // Only the server's own "not found" for the list means it has none; a
    // message that merely mentions 404 is any other failure.
    const auto failed = [&](const std::exception_ptr& failure) {
        if (self && isNotFound(failure) && m_available) {
            m_available = false;
            changed();
        }
    };
    QCoro::Task<Tried<AdminAPI::NotificationList>> reading
        = tried(api.notifications(std::nullopt, std::nullopt, false, refresh));
    const Tried<AdminAPI::NotificationList> list = co_await std::move(reading);
    if (!list) {
        failed(list.cause());
        co_return;
    }
    if (!self)
        co_return;
    take(*list);
    QCoro::Task<Tried<void>> posting
        = tried(DeviceNotifications::shared().feedRead(m_items, Account::of(api.origin, api.key)));
    if (const Tried<void> posted = co_await std::move(posting); !posted) {
        failed(posted.cause());
        co_return;
    }
    // Posting to the desktop waits on the notification centre: a scope
    // that ended meanwhile is told to the caller, which must not go on
    // to act on the next server or account.
    if (api.gate)
        api.gate->check();
}

void NotificationFeed::take(const AdminAPI::NotificationList& list)
{
    m_items = list.notifications;
    m_unread = list.unread;
    if (list.refreshedAt)
        m_refreshedAt = list.refreshedAt;
    changed();
}

QCoro::Task<void> NotificationFeed::refresh()
{
    if (m_refreshing)
        co_return;
    m_refreshing = true;
    changed();
    const QPointer<NotificationFeed> self = this;
    QCoro::Task<void> loading = load(true);
    co_await std::move(loading);
    if (!self)
        co_return;
    m_refreshing = false;
    changed();
}

void NotificationFeed::markRead(const AppNotification& notification)
{
    if (!notification.unread())
        return;
    const qsizetype at = indexOf(notification.id);
    if (at < 0)
        return;
    m_items[at].readAt = Clock::shared().now();
    m_unread = std::max<qint64>(0, m_unread - 1);
    changed();
    const QString id = notification.id;
    send([id](const AdminAPI& api) { return api.markNotificationRead(id); });
}

void NotificationFeed::markUnread(const AppNotification& notification)
{
    if (notification.unread())
        return;
    const qsizetype at = indexOf(notification.id);
    if (at < 0)
        return;
    m_items[at].readAt.reset();
    m_unread += 1;
    changed();
    const QString id = notification.id;
    send([id](const AdminAPI& api) { return api.markNotificationUnread(id); });
}

void NotificationFeed::markAllRead()
{
    if (m_unread <= 0)
        return;
    for (AppNotification& item : m_items)
        if (!item.readAt)
            item.readAt = Clock::shared().now();
    m_unread = 0;
    changed();
    send([](const AdminAPI& api) { return api.markNotificationsRead(std::nullopt); });
}

void NotificationFeed::remove(const AppNotification& notification)
{
    if (notification.unread())
        m_unread = std::max<qint64>(0, m_unread - 1);
    m_items.removeIf([&](const AppNotification& item) { return item.id == notification.id; });
    changed();
    const QString id = notification.id;
    send([id](const AdminAPI& api) { return api.deleteNotification(id); });
}

void NotificationFeed::send(Write operation)
{
    if (!m_api)
        return;
    [](QPointer<NotificationFeed> self, Write operation) -> QCoro::Task<void> {
        QCoro::Task<std::optional<Tried<void>>> attempt = self->sendWrite(std::move(operation), OnFailure::Handled);
        const std::optional<Tried<void>> done = co_await std::move(attempt);
        // The server's list replaces the local change it refused.
        if (done && !*done && self) {
            QCoro::Task<void> loading = self->load(false);
            co_await std::move(loading);
        }
    }(this, std::move(operation));
}

QCoro::Task<std::optional<Tried<void>>> NotificationFeed::sendWrite(Write write, OnFailure)
{
    if (!m_api)
        co_return std::nullopt;
    const AdminAPI api = *m_api;
    QCoro::Task<Tried<void>> attempt = tried(write(api));
    co_return co_await std::move(attempt);
}

QCoro::Task<bool> NotificationFeed::answer(AppNotification notification, NotificationAnswer answer)
{
    if (!m_api)
        co_return false;
    if (m_answering.contains(notification.id))
        co_return false;
    // An answer with no server call is not taken: nothing is marked.
    if (!AdminAPI::answerable(notification, answer))
        co_return false;
    const QPointer<NotificationFeed> self = this;
    const QString id = notification.id;
    m_answering.insert(id);
    changed();

    // A refusal is shown here while the account is polled, else told in it.
    QCoro::Task<std::optional<Tried<void>>> answering = sendWrite(
        [notification, answer](const AdminAPI& api) { return sendAnswer(api, notification, answer); }, OnFailure::Hand);
    const std::optional<Tried<void>> answered = co_await std::move(answering);
    if (!self)
        co_return false;
    if (!answered) {
        m_answering.remove(id);
        changed();
        co_return false;
    }
    if (!*answered) {
        m_error = answered->failure();
        m_answering.remove(id);
        changed();
        co_return false;
    }

    const qsizetype at = indexOf(id);
    if (at >= 0) {
        if (m_items.at(at).unread())
            m_unread = std::max<qint64>(0, m_unread - 1);
        const QDateTime now = Clock::shared().now();
        m_items[at].actedAt = now;
        m_items[at].outcome = notificationAnswer::outcome(answer);
        if (!m_items.at(at).readAt)
            m_items[at].readAt = now;
        changed();
    }
    QCoro::Task<void> loading = load(false);
    co_await std::move(loading);
    if (!self)
        co_return true;
    m_answering.remove(id);
    changed();
    co_return true;
}
