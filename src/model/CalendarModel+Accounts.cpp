// CalendarModel: the account's links to Google, iCloud and Zoom.
#include "model/CalendarModel.h"

#include "net/APIError.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> openZoomPage(QPointer<CalendarModel> model, Connection connection)
{
    std::optional<QUrl> address;
    std::exception_ptr failure;
    try {
        address = co_await connection.api().zoomConnect();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!model || model->connection() != connection)
        co_return;
    if (failure) {
        model->setError(CalendarModel::failureText(failure));
        co_return;
    }
    // The address comes from the server: only a web page goes to the browser.
    if (address && CalendarModel::openable(*address))
        model->openAddress(*address);
}

} // namespace

bool CalendarModel::lacksOwnCalendars() const
{
    if (!m_google || !m_google->connected.value_or(false) || m_google->needsReconnect.value_or(false))
        return false;
    return !m_google->availabilityCalendar || !m_google->manualCalendar || !m_google->bookingsCalendar;
}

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

QCoro::Task<void> CalendarModel::reloadGoogle()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const Connection connection = *m_connection;
    const AdminAPI api = connection.api();
    std::optional<GoogleStatus> status;
    try {
        status = co_await api.googleStatus();
    } catch (...) {
    }
    if (!self || !self->stillOn(connection))
        co_return;
    self->setGoogle(status);
    std::optional<QList<CalendarInfo>> calendars;
    try {
        calendars = co_await api.calendars();
    } catch (...) {
    }
    if (!self || !self->stillOn(connection))
        co_return;
    if (calendars)
        self->setCalendarInfos(*calendars);
    self->dropUndodgeable();
}

QCoro::Task<void> CalendarModel::reloadICloud()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const Connection connection = *m_connection;
    std::optional<ICloudStatus> status;
    try {
        status = co_await connection.api().icloudStatus();
    } catch (...) {
    }
    if (self && self->stillOn(connection))
        self->setICloud(status);
}

QCoro::Task<void> CalendarModel::readZoom()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const Connection connection = *m_connection;
    AdminAPI::ZoomStatus status;
    try {
        status = co_await connection.api().zoomStatus();
    } catch (...) {
        co_return;
    }
    if (self && self->stillOn(connection))
        self->setVideoCallStatus(status);
}

QCoro::Task<void> CalendarModel::connectICloud(QString username, QString password)
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const Connection connection = *m_connection;
    // The password goes into the request's body and nowhere else.
    const ICloudStatus status = co_await connection.api().connectICloud(username, password);
    if (self && self->stillOn(connection))
        self->setICloud(status);
}

QCoro::Task<void> CalendarModel::disconnectICloud()
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const Connection connection = *m_connection;
    const ICloudStatus status = co_await connection.api().disconnectICloud();
    if (self && self->stillOn(connection))
        self->setICloud(status);
}

QCoro::Task<void> CalendarModel::createOwnCalendars()
{
    if (!m_connection)
        throw APIError::unreachable();
    QPointer<CalendarModel> self(this);
    const Connection connection = *m_connection;
    const GoogleStatus status = co_await connection.api().createGoogleCalendars();
    if (!self || !self->stillOn(connection))
        co_return;
    self->setGoogle(status);
    co_await self->reloadGoogle();
    if (!self || !self->stillOn(connection))
        co_return;
    co_await self->reload();
}

void CalendarModel::connectZoom()
{
    if (!m_connection)
        return;
    // Nobody waits for the task; it guards itself against the model going.
    openZoomPage(this, *m_connection);
}
