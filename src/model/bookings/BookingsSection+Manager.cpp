// BookingsSection: the bookings manager's reads and writes of one booking,
// page or resource booking, each under the scope the manager read it in. A
// read ends with its scope; a write is a command: begun in the scope, it is
// finished on its server with its key after a switch too, and its outcome
// comes back to the caller, which tells it to its account.
#include "model/bookings/BookingsSection.h"

#include "model/core/CommandScope.h"
#include "model/core/Tried.h"

QCoro::Task<Tried<AdminAPI::BookingDetail>> BookingsSection::readPageBooking(ServerScope begun, QString bookingId)
{
    const AdminAPI api = begun.api();
    QCoro::Task<AdminAPI::BookingDetail> call = api.bookingDetail(bookingId);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<AdminAPI::ResourceBookingDetail>> BookingsSection::readResourceBooking(
    ServerScope begun, QString bookingId, QString resourceId)
{
    const AdminAPI api = begun.api();
    QCoro::Task<AdminAPI::ResourceBookingDetail> call = api.resourceBookingDetail(bookingId, resourceId);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<void>> BookingsSection::confirmPageBooking(ServerScope begun, QString bookingId)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<void> call = api.confirmBooking(bookingId);
    co_return co_await tried(std::move(call));
}

QCoro::Task<Tried<void>> BookingsSection::setPageNotes(ServerScope begun, QString bookingId, QString notes)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<void> call = api.setHostNotes(bookingId, notes);
    co_return co_await tried(std::move(call));
}

QCoro::Task<Tried<void>> BookingsSection::movePageBooking(ServerScope begun, QString bookingId, QDateTime start)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<void> call = api.rescheduleBooking(bookingId, start);
    co_return co_await tried(std::move(call));
}

QCoro::Task<Tried<void>> BookingsSection::cancelPageBooking(
    ServerScope begun, QString bookingId, bool notify, QString reason)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<void> call = api.cancelBooking(bookingId, notify, reason);
    co_return co_await tried(std::move(call));
}

QCoro::Task<Tried<void>> BookingsSection::deletePageBooking(ServerScope begun, QString bookingId, bool notify)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<void> call = api.deleteBooking(bookingId, notify);
    co_return co_await tried(std::move(call));
}

QCoro::Task<Tried<void>> BookingsSection::patchResourceBooking(
    ServerScope begun, QString bookingId, QString resourceId, QJsonObject change)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<ResourceBooking> call = api.patchResourceBooking(bookingId, resourceId, change);
    const Tried<ResourceBooking> outcome = co_await tried(std::move(call));
    co_return outcome ? Tried<void>::answered() : Tried<void>::failed(outcome.failure());
}

QCoro::Task<Tried<void>> BookingsSection::cancelResourceBooking(
    ServerScope begun, QString bookingId, QString resourceId, bool notify, QString reason)
{
    const AdminAPI api = CommandScope(begun).api();
    QCoro::Task<void> call = api.cancelResourceBooking(bookingId, resourceId, notify, reason);
    co_return co_await tried(std::move(call));
}
