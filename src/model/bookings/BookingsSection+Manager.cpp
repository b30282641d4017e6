// BookingsSection: the bookings manager's reads and writes of one booking,
// page or resource booking, each under the scope the manager read it in. A
// read ends with its scope; a write is a command: begun in the scope, it is
// finished on its server with its key after a switch too. Its outcome comes
// back to the manager while the scope lasts; after a switch a refusal is
// told to the booking's account.
#include "model/bookings/BookingsSection.h"

#include "model/core/CommandScope.h"
#include "model/core/Tried.h"

namespace {

/// The manager's write `make` as a command begun in `begun`.
template <typename Make> QCoro::Task<Tried<void>> managerWrite(ServerScope begun, Make make)
{
    const CommandScope command(std::move(begun));
    QCoro::Task<Tried<void>> sending = command.send(std::move(make), { OnFailure::Hand, OnSwitch::GoOn });
    co_return co_await std::move(sending);
}

/// A resource booking's change, its answered record let go: the manager
/// reads the booking again.
QCoro::Task<void> patched(AdminAPI api, QString bookingId, QString resourceId, QJsonObject change)
{
    QCoro::Task<ResourceBooking> call = api.patchResourceBooking(bookingId, resourceId, change);
    co_await std::move(call);
}

} // namespace

QCoro::Task<Tried<AdminAPI::BookingDetail>> BookingsSection::readPageBooking(ServerScope begun, QString bookingId)
{
    const AdminAPI api = begun.api();
    QCoro::Task<AdminAPI::BookingDetail> call = api.bookingDetail(bookingId);
    QCoro::Task<Tried<AdminAPI::BookingDetail>> attempt = tried(begun, std::move(call));
    co_return co_await std::move(attempt);
}

QCoro::Task<Tried<AdminAPI::ResourceBookingDetail>> BookingsSection::readResourceBooking(
    ServerScope begun, QString bookingId, QString resourceId)
{
    const AdminAPI api = begun.api();
    QCoro::Task<AdminAPI::ResourceBookingDetail> call = api.resourceBookingDetail(bookingId, resourceId);
    QCoro::Task<Tried<AdminAPI::ResourceBookingDetail>> attempt = tried(begun, std::move(call));
    co_return co_await std::move(attempt);
}

QCoro::Task<Tried<void>> BookingsSection::confirmPageBooking(ServerScope begun, QString bookingId)
{
    return managerWrite(std::move(begun), [bookingId](const AdminAPI& api) { return api.confirmBooking(bookingId); });
}

QCoro::Task<Tried<void>> BookingsSection::setPageNotes(ServerScope begun, QString bookingId, QString notes)
{
    return managerWrite(
        std::move(begun), [bookingId, notes](const AdminAPI& api) { return api.setHostNotes(bookingId, notes); });
}

QCoro::Task<Tried<void>> BookingsSection::movePageBooking(ServerScope begun, QString bookingId, QDateTime start)
{
    return managerWrite(
        std::move(begun), [bookingId, start](const AdminAPI& api) { return api.rescheduleBooking(bookingId, start); });
}

QCoro::Task<Tried<void>> BookingsSection::cancelPageBooking(
    ServerScope begun, QString bookingId, bool notify, QString reason)
{
    return managerWrite(std::move(begun),
        [bookingId, notify, reason](const AdminAPI& api) { return api.cancelBooking(bookingId, notify, reason); });
}

QCoro::Task<Tried<void>> BookingsSection::deletePageBooking(ServerScope begun, QString bookingId, bool notify)
{
    return managerWrite(
        std::move(begun), [bookingId, notify](const AdminAPI& api) { return api.deleteBooking(bookingId, notify); });
}

QCoro::Task<Tried<void>> BookingsSection::patchResourceBooking(
    ServerScope begun, QString bookingId, QString resourceId, QJsonObject change)
{
    return managerWrite(std::move(begun),
        [bookingId, resourceId, change](const AdminAPI& api) { return patched(api, bookingId, resourceId, change); });
}

QCoro::Task<Tried<void>> BookingsSection::cancelResourceBooking(
    ServerScope begun, QString bookingId, QString resourceId, bool notify, QString reason)
{
    return managerWrite(std::move(begun), [bookingId, resourceId, notify, reason](const AdminAPI& api) {
        return api.cancelResourceBooking(bookingId, resourceId, notify, reason);
    });
}
