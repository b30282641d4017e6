// CalendarModel: the account's links to Google, iCloud and Zoom.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/PreferencesSection.h"

#include "net/APIError.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Asks the server for the address that starts the Zoom link and opens it. A failure is kept until
// after the `try`, so that one check of the scope covers both outcomes: neither an error nor a
// page from a server the model has left reaches the user.
QCoro::Task<void> openZoomPage(ServerScope begun)
{
    std::optional<QUrl> address;
    std::exception_ptr failure;
    try {
        address = co_await begun.api().zoomConnect();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (begun.ended())
        co_return;
    if (failure) {
        begun->setError(CalendarModel::failureText(failure));
        co_return;
    }
    // The address comes from the server: only a web page goes to the browser.
    if (address && CalendarModel::openable(*address))
        begun->openAddress(*address);
}

} // namespace

// True only for a working Google link that lacks at least one of its three calendars. With the
// status unknown, not connected or in need of a reconnect the answer is false, since a missing
// calendar then says nothing.
bool CalendarModel::lacksOwnCalendars() const
{
    if (!calendars().google() || !calendars().google()->connected.value_or(false)
        || calendars().google()->needsReconnect.value_or(false))
        return false;
    return !calendars().google()->availabilityCalendar || !calendars().google()->manualCalendar
        || !calendars().google()->bookingsCalendar;
}

// Accepts `https` with any host, but `http` only for a loopback host. An address without a host,
// as in a `mailto` one, fails before its scheme is looked at.
bool CalendarModel::openable(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == u"https"_s || (scheme == u"http"_s && AdminAPI::isLoopback(address.host()));
}

void CalendarModel::openAddress(const QUrl& address)
{
    if (m_window)
        m_window->openAddress(address);
}

// Reads the status, then the calendar list, checking the scope after each await and before `self`
// is used. Failures other than `ScopeEnded` are swallowed, so a caller can't tell from the return
// whether the reads worked.
QCoro::Task<void> CalendarModel::reloadGoogle()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    std::optional<GoogleStatus> status;
    try {
        status = co_await api.googleStatus();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
    }
    if (begun.ended())
        co_return;
    // A failed read stores none here, replacing the earlier status; the calendar list below is
    // instead kept when its read fails.
    self->calendars().setGoogle(status);
    std::optional<QList<CalendarInfo>> calendars;
    try {
        calendars = co_await api.calendars();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
    }
    if (begun.ended())
        co_return;
    if (calendars)
        self->calendars().setCalendarInfos(*calendars);
    // Runs after both results are stored, and also when either read failed.
    self->preferences().dropUndodgeable();
}

QCoro::Task<void> CalendarModel::reloadICloud()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    std::optional<ICloudStatus> status;
    try {
        status = co_await begun.api().icloudStatus();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
    }
    // As with Google, a failed read stores none in place of the earlier status.
    if (!begun.ended())
        self->calendars().setICloud(status);
}

// Unlike the iCloud read, a failed one returns early and leaves the last known status in place.
QCoro::Task<void> CalendarModel::readZoom()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    AdminAPI::ZoomStatus status;
    try {
        status = co_await begun.api().zoomStatus();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        co_return;
    }
    if (!begun.ended())
        self->setVideoCallStatus(status);
}

// Errors are thrown to the caller rather than set on the model, a missing connection included. The
// status the server answers with is stored directly, so no second read is needed.
QCoro::Task<void> CalendarModel::connectICloud(QString username, QString password)
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    // The password goes into the request's body and nowhere else.
    const ICloudStatus status = co_await begun.api().connectICloud(username, password);
    if (!begun.ended())
        self->calendars().setICloud(status);
}

QCoro::Task<void> CalendarModel::disconnectICloud()
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const ICloudStatus status = co_await begun.api().disconnectICloud();
    if (!begun.ended())
        self->calendars().setICloud(status);
}

// The answer's status is stored first, then the Google state and the model are reloaded in turn.
// Each step starts only while the scope still holds.
QCoro::Task<void> CalendarModel::createOwnCalendars()
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const GoogleStatus status = co_await begun.api().createGoogleCalendars();
    if (begun.ended())
        co_return;
    self->calendars().setGoogle(status);
    co_await self->reloadGoogle();
    if (begun.ended())
        co_return;
    co_await self->reload();
}

void CalendarModel::connectZoom()
{
    // Without a connection this does nothing, whereas `connectICloud` throws: no caller is waiting
    // for a result here.
    if (!m_connection)
        return;
    // Nobody waits for the task; it guards itself against the model going.
    openZoomPage(scope());
}
