// AccountsSection: the account's links to Google, iCloud and Zoom.
#include "model/accounts/AccountsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/ServerSteps.h"
#include "model/core/Tried.h"

#include "net/APIError.h"
#include "shared/SavedState.h"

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
    QCoro::Task<GoogleStatus> readingStatus = api.googleStatus();
    QCoro::Task<Tried<GoogleStatus>> status = tried(begun, std::move(readingStatus));
    self->calendars().setGoogle((co_await std::move(status)).take());
    QCoro::Task<QList<CalendarInfo>> readingCalendars = api.calendars();
    QCoro::Task<Tried<QList<CalendarInfo>>> listed = tried(begun, std::move(readingCalendars));
    const std::optional<QList<CalendarInfo>> calendars = (co_await std::move(listed)).take();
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
    const AdminAPI api = begun.api();
    QCoro::Task<ICloudStatus> reading = api.icloudStatus();
    QCoro::Task<Tried<ICloudStatus>> status = tried(begun, std::move(reading));
    self->calendars().setICloud((co_await std::move(status)).take());
}

QCoro::Task<void> AccountsSection::readZoom()
{
    if (!core().connection())
        co_return;
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    QCoro::Task<AdminAPI::ZoomStatus> reading = api.zoomStatus();
    QCoro::Task<Tried<AdminAPI::ZoomStatus>> trying = tried(begun, std::move(reading));
    if (const Tried<AdminAPI::ZoomStatus> status = co_await std::move(trying))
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
    QCoro::Task<void> readingGoogle = begun->accounts().reloadGoogle();
    co_await std::move(readingGoogle);
    if (begun.ended())
        co_return;
    QCoro::Task<void> reloading = begun->reload();
    co_await std::move(reloading);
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
    QCoro::Task<void> readingGoogle = begun->accounts().reloadGoogle();
    co_await std::move(readingGoogle);
    if (!begun.ended()) {
        QCoro::Task<void> reloading = begun->reload();
        co_await std::move(reloading);
    }
    co_return saved;
}

void AccountsSection::showLeftOut(const std::optional<LeftOut>& leftOut)
{
    store(m_leftOut, leftOut, ModelField::CalendarsLeftOut);
}

// Sets go out one after another and only the newest waiting one is sent
// next, so answers cannot land out of order; a refusal puts back the set the
// server last took, never an older one of this machine.
void AccountsSection::leaveOutCalendars(const QSet<QString>& off)
{
    const std::optional<Account> account = core().scope().account();
    if (!core().connection() || !account)
        return;
    const QString whose = SavedState::accountText(*account);
    // The account's sets begun before the model left it may still be on
    // their way: the newest waits behind them, in their run, so that no
    // older set of theirs lands after it.
    if (!m_leftOutRun)
        m_leftOutRun = m_leftOutRuns.value(whose).lock();
    const bool begin = !m_leftOutRun;
    if (begin) {
        m_leftOutRun = std::make_shared<LeftOutRun>();
        // What the server holds: the last set it took here, else what its
        // Google status says.
        if (m_leftOut) {
            m_leftOutRun->accepted = m_leftOut->off;
        } else if (const std::optional<GoogleStatus>& google = m_calendars.google()) {
            const QStringList disabled = google->disabledCalendars.value_or(QStringList());
            m_leftOutRun->accepted = QSet<QString>(disabled.begin(), disabled.end());
        }
        m_leftOutRuns.insert(whose, m_leftOutRun);
    }
    m_leftOutRun->waiting = off;
    m_leftOutRun->asked = off;
    showLeftOut(LeftOut { off, m_leftOut ? m_leftOut->refusal : std::nullopt });
    if (begin)
        sendLeftOut(core().command(), m_leftOutRun);
}

QCoro::Task<void> AccountsSection::sendLeftOut(CommandScope command, std::shared_ptr<LeftOutRun> run)
{
    QPointer<CalendarModel> alive(&core());
    // A set begun in a scope ends on its server, and so does the one waiting
    // behind it: its answers are heard after a switch too. What they change
    // here is the shown account's only while the run is its own.
    const auto shown = [&] { return alive && m_leftOutRun == run; };
    bool refused = false;
    while (run->waiting && !refused) {
        const QSet<QString> off = *std::exchange(run->waiting, std::nullopt);
        const QStringList ids(off.begin(), off.end());
        const auto leaveOut = [ids](const AdminAPI& api) { return api.setDisabledCalendars(ids); };
        QCoro::Task<Tried<void>> sending = command.send(leaveOut, { OnFailure::Handled, OnSwitch::GoOn });
        const Tried<void> sent = co_await std::move(sending);
        if (!alive)
            co_return;
        if (sent) {
            run->accepted = off;
            continue;
        }
        // Back to what the server holds; a newer set waiting goes with it.
        refused = true;
        run->waiting.reset();
        run->asked = run->accepted;
        if (shown())
            showLeftOut(LeftOut { run->accepted, sent.failure() });
        else
            command.tell(sent.cause());
    }
    // The run ends here: a set asked for from now on begins the next one,
    // also while the calendar is read again below.
    if (shown())
        m_leftOutRun.reset();
    run.reset();
    if (refused)
        co_return;
    // Google and the calendar are read again where the account is shown; a
    // later session of it reads them itself.
    const std::optional<ServerScope> again = command.shown();
    if (!again || again->ended())
        co_return;
    const ServerScope shownIn = *again;
    QCoro::Task<void> reading = shownIn->accounts().reloadGoogle();
    co_await std::move(reading);
    if (shownIn.ended())
        co_return;
    QCoro::Task<void> reloading = shownIn->reload();
    co_await std::move(reloading);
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

void AccountsSection::reset()
{
    // The sets on their way go on with the one waiting behind them: both are
    // the account's own and end on its server.
    m_leftOutRun.reset();
    std::optional<LeftOut> shown;
    // The next account's sets from before the model left it are still its
    // newest, and a set asked for now waits behind them.
    if (const std::optional<Account> account = core().scope().account()) {
        m_leftOutRun = m_leftOutRuns.value(SavedState::accountText(*account)).lock();
        if (m_leftOutRun)
            shown = LeftOut { m_leftOutRun->asked, std::nullopt };
    }
    showLeftOut(shown);
}

void AccountsSection::signOutEveryone(const ServerScope& begun)
{
    if (begun.ended())
        return;
    serverSteps::refreshedAfter(CommandScope(begun), [](AdminAPI api) { return api.signOutEveryone(); });
}
