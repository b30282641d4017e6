#include "model/notifications/NotificationsSection.h"

#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/polls/PollsSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A booking notification that names its resource and booking: the booking
// can be looked up (a pending booking is a page booking, not a resource's).
bool namesResourceBooking(const AppNotification& notification)
{
    return notification.kind.startsWith(u"booking."_s) && notification.kind != u"booking.pending"_s
        && notification.resourceId && notification.bookingId;
}

std::optional<ResourceBooking> storeBooking(
    const QHash<QString, QList<ResourceBooking>>& bookings, const QString& resourceId, const QString& bookingId)
{
    const auto list = bookings.constFind(resourceId);
    if (list == bookings.constEnd())
        return std::nullopt;
    for (const ResourceBooking& booking : *list)
        if (booking.id == bookingId)
            return booking;
    return std::nullopt;
}

} // namespace

NotificationsSection::NotificationsSection(CalendarModel& core, WorkspacesSection& workspaces, PollsSection& polls)
    : ModelSection(core)
    , m_workspaces(workspaces)
    , m_polls(polls)
{
    onChanged = [this] { mark(ModelField::Notifications); };
}

void NotificationsSection::pollConnection(const std::optional<Connection>& connection, ModelTask task)
{
    std::optional<AdminAPI> api;
    if (connection && core().connection() == connection)
        api = core().scope().api();
    poll(api, std::move(task));
}

QCoro::Task<std::optional<Tried<void>>> NotificationsSection::sendWrite(Write write, OnFailure failure)
{
    // A client the feed was handed without a scope writes itself: the
    // feed's own to send with.
    if (!api() || !api()->gate) {
        QCoro::Task<std::optional<Tried<void>>> own = NotificationFeed::sendWrite(std::move(write), failure);
        co_return co_await std::move(own);
    }
    // The model's scope's client only reads. The feed polls the account
    // shown: a write of a feed another account has replaced since, before
    // its next poll, is nobody's to send.
    const CommandScope command = core().command();
    const std::optional<Connection>& shown = command.connection();
    if (!shown || shown->origin != api()->origin || shown->key != api()->key)
        co_return std::nullopt;
    QCoro::Task<Tried<void>> sending = command.send(std::move(write), { failure, OnSwitch::GoOn });
    Tried<void> sent = co_await std::move(sending);
    if (!command.current())
        co_return std::nullopt;
    co_return sent;
}

std::optional<ResourceBooking> NotificationsSection::notifiedBooking(const AppNotification& notification) const
{
    if (!namesResourceBooking(notification))
        return std::nullopt;
    if (std::optional<ResourceBooking> kept
        = storeBooking(m_workspaces.bookings(), *notification.resourceId, *notification.bookingId))
        return kept;
    const auto fetched = bookings().constFind(*notification.bookingId);
    if (fetched == bookings().constEnd())
        return std::nullopt;
    return *fetched;
}

QCoro::Task<void> NotificationsSection::loadNotifiedBookings()
{
    if (!core().connection() || m_fetchingNotifiedBookings)
        co_return;
    const AdminAPI api = core().scope().api();
    // The list as it stands now; the feed may reload while the walk waits.
    const QList<AppNotification> items = this->items();
    const QPointer<NotificationFeed> self = this;
    m_fetchingNotifiedBookings = true;
    for (const AppNotification& notification : items) {
        if (!namesResourceBooking(notification) || notification.actedAt)
            continue;
        if (storeBooking(m_workspaces.bookings(), *notification.resourceId, *notification.bookingId))
            continue;
        QCoro::Task<std::optional<AdminAPI::ResourceBookingDetail>> reading
            = orNone(api.resourceBookingDetail(*notification.bookingId, *notification.resourceId));
        const std::optional<AdminAPI::ResourceBookingDetail> detail = co_await std::move(reading);
        if (!self)
            co_return;
        if (!detail)
            continue;
        // A late answer of another server's booking is dropped.
        if (!core().connection() || core().scope().api().origin != api.origin)
            break;
        setBooking(detail->booking);
    }
    m_fetchingNotifiedBookings = false;
}

QCoro::Task<void> NotificationsSection::openNotification(QString id, std::optional<QDateTime> start)
{
    const auto listed = [this, &id]() -> std::optional<AppNotification> {
        for (const AppNotification& item : items())
            if (item.id == id)
                return item;
        return std::nullopt;
    };
    // The click acts in the account it came in on: with another server or
    // account signed in while the list loads, it moves nothing (the load
    // throws `ScopeEnded` through its scope).
    const ServerScope begun = core().scope();
    const QPointer<NotificationFeed> self = this;
    if (!listed()) {
        QCoro::Task<void> loading = begun.run(load(false));
        co_await std::move(loading);
        if (!self)
            co_return;
    }
    if (const std::optional<AppNotification> notification = listed()) {
        openNotification(*notification);
        co_return;
    }
    if (start)
        core().go(*start);
}

void NotificationsSection::openNotification(const AppNotification& notification)
{
    markRead(notification);
    if (notification.kind.startsWith(u"people."_s) || notification.kind.startsWith(u"group."_s)) {
        setShown(false);
        if (m_showSharing)
            m_showSharing();
        return;
    }
    if (notification.pollId) {
        for (const Poll& poll : m_polls.list()) {
            if (poll.id == *notification.pollId) {
                setShown(false);
                m_polls.openPollEditor(poll);
                return;
            }
        }
    }
    if (notification.start) {
        setShown(false);
        core().go(*notification.start);
    }
}

void NotificationsSection::answerNotification(const AppNotification& notification, NotificationAnswer answer)
{
    [](ServerScope begun, AppNotification notification, NotificationAnswer answer) -> QCoro::Task<void> {
        // Asked, answered and shown in the account the answer was given in.
        const QPointer<CalendarModel> model = begun.model();
        if (!model)
            co_return;
        if (notification.kind == u"booking.requested"_s && answer == NotificationAnswer::Decline
            && notification.memberId) {
            QString message = notification.title;
            if (notification.body)
                message += u", "_s + *notification.body;
            message += u". They’ll be notified."_s;
            const Ask ask { u"Decline this request?"_s, message, u"Decline request"_s };
            QCoro::Task<bool> asking = confirm(begun, ask);
            const bool goAhead = co_await std::move(asking);
            if (!goAhead || !model || begun.ended())
                co_return;
        }
        QCoro::Task<bool> answering = begun.run(model->notifications().answer(notification, answer));
        const bool taken = co_await std::move(answering);
        if (!taken || !model)
            co_return;
        QCoro::Task<void> reloading = begun.run(model->reload());
        co_await std::move(reloading);
    }(core().scope(), notification, answer);
}
