// AccountsSection: the account's links to Google, iCloud and Zoom.
#include "model/accounts/AccountsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/ServerSteps.h"
#include "model/core/Tried.h"

#include "net/APIError.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> openZoomPage(CommandScope command)
{
    const auto connect = [](const AdminAPI& api) { return api.zoomConnect(); };
    QCoro::Task<Tried<std::optional<QUrl>>> asking = command.send(connect);
    const std::optional<QUrl> address = (co_await std::move(asking)).take().value_or(std::nullopt);
    // The page connects the account it was asked for: after a switch it
    // would open over another's.
    if (!command.current())
        co_return;
    // The address comes from the server: only a web page goes to the browser.
    if (address && CalendarModel::openable(*address))
        command.begun()->openAddress(*address);
}

} // namespace

AccountsSection::AccountsSection(CalendarModel& core, CalendarsSection& calendars)
    : ModelSection(core)
    , m_calendars(calendars)
{
}

void AccountsSection::setVideoCallStatus(const std::optional<AdminAPI::ZoomStatus>& status)
{
    store(m_videoCallStatus, status, ModelField::VideoCallStatus);
}

bool AccountsSection::lacksOwnCalendars() const
{
    const CalendarsSection& calendars = m_calendars;
    if (!calendars.google() || !calendars.google()->connected.value_or(false)
        || calendars.google()->needsReconnect.value_or(false))
        return false;
    return !calendars.google()->availabilityCalendar || !calendars.google()->manualCalendar
        || !calendars.google()->bookingsCalendar;
}

QCoro::Task<void> AccountsSection::reloadGoogle()
{
    if (!core().connection())
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    // A read that fails leaves none.
    self->calendars().setGoogle((co_await tried(begun, api.googleStatus())).take());
    const std::optional<QList<CalendarInfo>> calendars = (co_await tried(begun, api.calendars())).take();
    if (calendars)
        self->calendars().setCalendarInfos(*calendars);
    // What depends on the Google status follows each read of it, changed or
    // not: the avoid-overlap setting drops the calendars it made unavoidable.
    store(m_googleReads, m_googleReads + 1, ModelField::GoogleRead);
}

QCoro::Task<void> AccountsSection::reloadICloud()
{
    if (!core().connection())
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    self->calendars().setICloud((co_await tried(begun, begun.api().icloudStatus())).take());
}

QCoro::Task<void> AccountsSection::readZoom()
{
    if (!core().connection())
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    if (const Tried<AdminAPI::ZoomStatus> status = co_await tried(begun, begun.api().zoomStatus()))
        self->accounts().setVideoCallStatus(*status);
}

QCoro::Task<void> AccountsSection::connectICloud(QString username, QString password)
{
    if (!core().connection())
        throw APIError::unreachable();
    // The password goes into the request's body and nowhere else.
    const CommandScope command = core().command();
    const auto connect = [username, password](const AdminAPI& api) { return api.connectICloud(username, password); };
    QCoro::Task<Tried<ICloudStatus>> connecting = command.send(connect, { OnFailure::Hand, OnSwitch::Stop });
    const ICloudStatus status = (co_await std::move(connecting)).orThrow();
    command.begun()->calendars().setICloud(status);
}

QCoro::Task<void> AccountsSection::disconnectICloud()
{
    if (!core().connection())
        throw APIError::unreachable();
    const CommandScope command = core().command();
    const auto disconnect = [](const AdminAPI& api) { return api.disconnectICloud(); };
    QCoro::Task<Tried<ICloudStatus>> disconnecting = command.send(disconnect, { OnFailure::Hand, OnSwitch::Stop });
    const ICloudStatus status = (co_await std::move(disconnecting)).orThrow();
    command.begun()->calendars().setICloud(status);
}

QCoro::Task<void> AccountsSection::createOwnCalendars()
{
    if (!core().connection())
        throw APIError::unreachable();
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    const auto create = [](const AdminAPI& api) { return api.createGoogleCalendars(); };
    QCoro::Task<Tried<GoogleStatus>> creating = command.send(create, { OnFailure::Hand, OnSwitch::Stop });
    const GoogleStatus status = (co_await std::move(creating)).orThrow();
    begun->calendars().setGoogle(status);
    co_await begun->accounts().reloadGoogle();
    if (begun.ended())
        co_return;
    co_await begun->reload();
}

void AccountsSection::connectZoom()
{
    if (!core().connection())
        return;
    // Nobody waits for the task; it guards itself against the model going.
    openZoomPage(core().command());
}

// ---- The account's own settings ----

QCoro::Task<Tried<void>> AccountsSection::saveGoogleSettings(ServerScope begun, QJsonObject body)
{
    // A save is finished on its server; its refusal after a switch is told
    // to its account, while the sheet's await ends with its scope.
    const auto save = [body](const AdminAPI& api) { return api.saveGoogleSettings(body); };
    QCoro::Task<Tried<void>> saving = CommandScope(begun).send(save, { OnFailure::Hand, OnSwitch::Stop });
    Tried<void> saved = co_await std::move(saving);
    if (!saved)
        co_return saved;
    // What the server made of the settings, read while the scope lasts; the
    // save itself is done either way.
    co_await begun->accounts().reloadGoogle();
    if (!begun.ended())
        co_await begun->reload();
    co_return saved;
}

QCoro::Task<Tried<void>> AccountsSection::setDisabledCalendars(ServerScope begun, QStringList ids)
{
    const auto leaveOut = [ids](const AdminAPI& api) { return api.setDisabledCalendars(ids); };
    QCoro::Task<Tried<void>> saving = CommandScope(begun).send(leaveOut, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(saving);
}

QCoro::Task<bool> AccountsSection::saveBrand(ServerScope begun, QString name, QString email, QString phone)
{
    // Through the model's steps: its refresh on success, its error text on failure.
    // Named, not built inside the await: the compiler would destroy such a temporary twice.
    const serverSteps::ServerCall save
        = [name, email, phone](AdminAPI api) { return api.saveBrand(name, email, phone); };
    if (begun.ended())
        co_return false;
    QCoro::Task<bool> sending = serverSteps::refreshedAfter(CommandScope(begun), save);
    co_return co_await std::move(sending);
}

void AccountsSection::signOutEveryone(const ServerScope& begun)
{
    if (begun.ended())
        return;
    serverSteps::refreshedAfter(CommandScope(begun), [](AdminAPI api) { return api.signOutEveryone(); });
}
