// ImportSection: what the import sheets ask of the server: calendars, the
// reading and import of a file, an invitation's answer, subscriptions.
#include "model/ImportSection.h"

#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/Tried.h"

ImportSection::ImportSection(CalendarModel& core)
    : ModelSection(core)
{
}

// Answers from the model's loaded calendars when there are some and asks the server only when that
// list is empty.
QCoro::Task<QList<CalendarInfo>> ImportSection::calendars(ServerScope begun)
{
    CalendarModel* model = begun.model();
    // The scope can outlive its model, so the pointer is tested before use, and a missing model
    // ends the coroutine with ScopeEnded instead of an empty list.
    if (!model)
        throw ScopeEnded {};
    QList<CalendarInfo> all = model->calendars().calendarInfos();
    // Without a connection the empty list is returned as it is, and no request is made.
    if (!all.isEmpty() || !begun.connection())
        co_return all;
    const AdminAPI api = begun.api();
    QCoro::Task<QList<CalendarInfo>> call = api.calendars();
    Tried<QList<CalendarInfo>> read = co_await tried(begun, std::move(call));
    // When the read gives no value the caller gets an empty list, the same answer as for a server
    // without calendars.
    co_return std::move(read).take().value_or(QList<CalendarInfo>());
}

QCoro::Task<Tried<IcsPreview>> ImportSection::readFile(ServerScope begun, QString text)
{
    // The api object is a local of the coroutine, so it lives in the frame until the awaited call
    // is done. The text is a by-value parameter for the same reason: a reference could dangle
    // across the suspension.
    const AdminAPI api = begun.api();
    QCoro::Task<IcsPreview> call = api.readIcs(text);
    co_return co_await tried(begun, std::move(call));
}

// Sends the whole text again and uses nothing from readFile(), so the two calls do not depend on
// each other.
QCoro::Task<Tried<ImportResult>> ImportSection::importFile(ServerScope begun, QString text, QString calendarId)
{
    const AdminAPI api = begun.api();
    QCoro::Task<ImportResult> call = api.importIcs(text, calendarId);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<AdminAPI::InvitationAnswer>> ImportSection::answerInvitation(
    ServerScope begun, QString text, QString response, std::optional<QString> calendarId)
{
    const AdminAPI api = begun.api();
    // The calendar is optional and goes on as given; no default is chosen here.
    QCoro::Task<AdminAPI::InvitationAnswer> call = api.answerInvite(text, response, calendarId);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<QList<CalendarSubscription>>> ImportSection::subscriptions(ServerScope begun)
{
    // Unlike calendars(), this asks the server on every call and hands the Tried back unopened,
    // leaving the caller to deal with its outcome.
    const AdminAPI api = begun.api();
    QCoro::Task<QList<CalendarSubscription>> call = api.subscriptions();
    co_return co_await tried(begun, std::move(call));
}

// The result carries no subscription, and nothing here updates a list read earlier;
// subscriptions() has to be called again for a new one.
QCoro::Task<Tried<void>> ImportSection::subscribe(ServerScope begun, QString url, QString calendarId)
{
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = api.subscribe(url, calendarId);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<void>> ImportSection::moveSubscription(ServerScope begun, QString id, QString calendarId)
{
    // The connection comes from the scope passed in, not from the section's core(), as in the
    // other requests here.
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = api.moveSubscription(id, calendarId);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<void>> ImportSection::refreshSubscription(ServerScope begun, QString id)
{
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = api.refreshSubscription(id);
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<void>> ImportSection::unsubscribe(ServerScope begun, QString id)
{
    // Only the subscription's id is sent; the calendar it feeds is not named.
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = api.unsubscribe(id);
    co_return co_await tried(begun, std::move(call));
}
