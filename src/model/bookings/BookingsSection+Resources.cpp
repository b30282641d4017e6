// BookingsSection: reading and changing the bookings of workspace resources.
// Nothing changes locally before the server answers; every write is a
// command, finished on its own server whatever the user does next, and
// followed by a reload of the resource's bookings and the store's layers
// while its scope lasts.
#include "model/bookings/BookingsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/core/ServerScope.h"

using namespace Qt::StringLiterals;

namespace {

// Cached bookings of a resource, or none.
QList<ResourceBooking> resourceBookingsCached(const WorkspaceStore& store, const QString& resourceId)
{
    return store.bookings().value(resourceId);
}

} // namespace

QCoro::Task<QList<ResourceBooking>> BookingsSection::loadBookings(QString resourceId)
{
    const std::optional<std::pair<QString, QString>> range = core().range();
    if (!core().connection() || !range)
        co_return resourceBookingsCached(m_workspaces, resourceId);
    const ServerScope begun = core().scope();
    const AdminAPI api = core().scope().api();
    QCoro::Task<QList<ResourceBooking>> call = api.resourceBookings(resourceId, range->first, range->second);
    QCoro::Task<Tried<QList<ResourceBooking>>> attempt = tried(begun, std::move(call));
    const Tried<QList<ResourceBooking>> loaded = co_await std::move(attempt);
    if (!loaded)
        co_return resourceBookingsCached(m_workspaces, resourceId);
    m_workspaces.setBookings(*loaded, resourceId);
    co_return *loaded;
}

QCoro::Task<std::optional<ResourceBooking>> BookingsSection::book(QString resourceId, QDateTime start, QDateTime end,
    std::optional<QString> who, std::optional<BookingState> state, std::optional<QString> notes)
{
    if (!core().connection())
        co_return std::nullopt;
    // Booked on its own server whatever the user does next; a refusal after
    // a switch is told when its account is shown again, and the caller's
    // await ends with the scope.
    const CommandScope command = core().command();
    QCoro::Task<Tried<ResourceBooking>> sending = command.send(
        [=](const AdminAPI& api) { return api.bookResource(resourceId, start, end, who, state, notes); });
    const std::optional<ResourceBooking> made = (co_await std::move(sending)).take();
    command.check();
    if (!made)
        co_return std::nullopt;
    const AdminAPI reader = command.begun().api();
    QCoro::Task<void> reloading = afterBooking(resourceId, reader);
    co_await std::move(reloading);
    co_return made;
}

void BookingsSection::changeBooking(
    const ResourceBooking& booking, const QString& resourceId, const QJsonObject& change)
{
    if (!core().connection())
        return;
    const auto run = [](BookingsSection* section, CommandScope command, QString id, QString resourceId,
                         QJsonObject change) -> QCoro::Task<void> {
        const std::function<QCoro::Task<void>(AdminAPI)> write = [&](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<ResourceBooking> patching = api.patchResourceBooking(id, resourceId, change);
            co_await std::move(patching);
        };
        QCoro::Task<void> writing = section->writeBooking(command, resourceId, write);
        co_await std::move(writing);
    };
    run(this, core().command(), booking.id, resourceId, change);
}

void BookingsSection::cancelBooking(const ResourceBooking& booking, const QString& resourceId)
{
    if (!core().connection())
        return;
    const auto run
        = [](BookingsSection* section, CommandScope command, QString id, QString resourceId) -> QCoro::Task<void> {
        const std::function<QCoro::Task<void>(AdminAPI)> write = [&](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> deleting = api.deleteResourceBooking(id, resourceId);
            co_await std::move(deleting);
        };
        QCoro::Task<void> writing = section->writeBooking(command, resourceId, write);
        co_await std::move(writing);
    };
    run(this, core().command(), booking.id, resourceId);
}

void BookingsSection::setState(BookingState state, const CalendarEvent& event)
{
    const std::optional<EventBooking> booking = m_workspaces.booking(event);
    if (!booking || !event.eventId || !core().connection())
        return;
    const auto run = [](BookingsSection* section, EventBooking booking, CalendarEvent event,
                         BookingState state) -> QCoro::Task<void> {
        const ServerScope begun = ServerScope::of(&section->core());
        QCoro::Task<bool> asking = section->askToRestate(booking, event, state);
        const bool goAhead = co_await std::move(asking);
        if (!goAhead || begun.ended())
            co_return;
        const QString eventId = *event.eventId;
        const QString resourceId = booking.resource.id;
        QJsonObject change;
        change.insert(u"state"_s, toString(state));
        const std::function<QCoro::Task<void>(AdminAPI)> write = [&](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<ResourceBooking> patching = api.patchResourceBooking(eventId, resourceId, change);
            co_await std::move(patching);
        };
        const CommandScope command(begun);
        QCoro::Task<void> writing = section->writeBooking(command, resourceId, write);
        co_await std::move(writing);
        if (begun.ended())
            co_return;
        QCoro::Task<void> refreshing = section->core().refreshStructures(true);
        co_await std::move(refreshing);
    };
    run(this, *booking, event, state);
}

QCoro::Task<void> BookingsSection::writeBooking(
    CommandScope command, QString resourceId, std::function<QCoro::Task<void>(AdminAPI)> write)
{
    // Sent on the command's own server with its own key whatever the user
    // does next; a refusal after a switch is told when its account is shown
    // again, and nothing of it reaches the next account's store.
    QCoro::Task<Tried<void>> sending = command.send([&write](const AdminAPI& api) { return write(api); });
    co_await std::move(sending);
    if (!command.current())
        co_return;
    // A refused write still reloads: the store shows the server's state again.
    const AdminAPI reader = command.begun().api();
    QCoro::Task<void> reloading = afterBooking(resourceId, reader);
    co_await std::move(reloading);
}

QCoro::Task<void> BookingsSection::afterBooking(QString resourceId, AdminAPI api)
{
    const ServerScope begun = core().scope();
    QCoro::Task<QList<ResourceBooking>> loading = loadBookings(resourceId);
    co_await std::move(loading);
    // The write's server is no longer the one shown: its layers would land
    // in another server's store.
    if (begun.ended())
        co_return;
    const std::optional<std::pair<QString, QString>> range = core().range();
    if (range) {
        QCoro::Task<void> layering = m_workspaces.loadLayers(api, *range);
        co_await std::move(layering);
    }
}
