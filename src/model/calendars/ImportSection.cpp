// ImportSection: what the import sheets ask of the server: calendars, the
// reading and import of a file, an invitation's answer, subscriptions. A
// read ends with the sheet's scope; a write is a command: finished on its
// server with its key after a switch too, a refusal then told to its account
// when it is shown again, while the sheet's await ends with its scope (one
// that ended before the user acted begins nothing).
#include "model/calendars/ImportSection.h"
#include "model/core/CommandScope.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/core/Tried.h"

ImportSection::ImportSection(CalendarModel& core)
    : ModelSection(core)
{
}

QCoro::Task<QList<CalendarInfo>> ImportSection::calendars(ServerScope begun)
{
    CalendarModel* model = begun.model();
    if (!model)
        throw ScopeEnded {};
    QList<CalendarInfo> all = model->calendars().calendarInfos();
    if (!all.isEmpty() || !begun.connection())
        co_return all;
    const AdminAPI api = begun.api();
    QCoro::Task<QList<CalendarInfo>> call = api.calendars();
    QCoro::Task<Tried<QList<CalendarInfo>>> attempt = tried(begun, std::move(call));
    Tried<QList<CalendarInfo>> read = co_await std::move(attempt);
    co_return std::move(read).take().value_or(QList<CalendarInfo>());
}

QCoro::Task<Tried<IcsPreview>> ImportSection::readFile(ServerScope begun, QString text)
{
    const AdminAPI api = begun.api();
    QCoro::Task<IcsPreview> call = api.readIcs(text);
    QCoro::Task<Tried<IcsPreview>> attempt = tried(begun, std::move(call));
    co_return co_await std::move(attempt);
}

QCoro::Task<Tried<ImportResult>> ImportSection::importFile(ServerScope begun, QString text, QString calendarId)
{
    const auto write = [=](const AdminAPI& api) { return api.importIcs(text, calendarId); };
    QCoro::Task<Tried<ImportResult>> sending = CommandScope(begun).send(write, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}

QCoro::Task<Tried<void>> ImportSection::answerInvitation(
    ServerScope begun, QString text, QString response, std::optional<QString> calendarId, QString title)
{
    // Answered on its server whatever the user does next; only the calendar's
    // reading is the sheet's scope's.
    const CommandScope command(begun);
    const auto answer = [=](const AdminAPI& api) { return api.answerInvite(text, response, calendarId); };
    QCoro::Task<Tried<AdminAPI::InvitationAnswer>> sending = command.send(answer, { OnFailure::Hand, OnSwitch::GoOn });
    const Tried<AdminAPI::InvitationAnswer> answered = co_await std::move(sending);
    if (answered && answered->reply)
        MailProgram::hand(answered->reply->to, answered->reply->ics, title);
    command.check();
    if (!answered)
        co_return Tried<void>::failed(answered.failure(), answered.cause());
    QCoro::Task<void> refreshing = begun.run(begun->refresh());
    co_await std::move(refreshing);
    co_return Tried<void>::answered();
}

QCoro::Task<Tried<QList<CalendarSubscription>>> ImportSection::subscriptions(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<QList<CalendarSubscription>> call = api.subscriptions();
    QCoro::Task<Tried<QList<CalendarSubscription>>> attempt = tried(begun, std::move(call));
    co_return co_await std::move(attempt);
}

QCoro::Task<Tried<void>> ImportSection::subscribe(ServerScope begun, QString url, QString calendarId)
{
    const auto write = [=](const AdminAPI& api) { return api.subscribe(url, calendarId); };
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(write, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}

QCoro::Task<Tried<void>> ImportSection::moveSubscription(ServerScope begun, QString id, QString calendarId)
{
    const auto write = [=](const AdminAPI& api) { return api.moveSubscription(id, calendarId); };
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(write, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}

QCoro::Task<Tried<void>> ImportSection::refreshSubscription(ServerScope begun, QString id)
{
    const auto write = [=](const AdminAPI& api) { return api.refreshSubscription(id); };
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(write, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}

QCoro::Task<Tried<void>> ImportSection::unsubscribe(ServerScope begun, QString id)
{
    const auto write = [=](const AdminAPI& api) { return api.unsubscribe(id); };
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(write, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}
