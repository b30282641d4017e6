// CalendarModel: renaming and deleting events.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"

#include "model/ServerScope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> renameNow(QPointer<CalendarModel> model, EventRef ref, QString title)
{
    const ServerScope begun = ServerScope::of(model);
    std::optional<RepeatScope> scope;
    if (model->isRepeating(ref)) {
        scope = co_await model->chooseScope();
        if (begun.ended() || !scope)
            co_return;
    }
    if (!scope) {
        if (const std::optional<CalendarEvent> loaded = model->event(ref)) {
            EventChange back;
            back.title = loaded->title;
            EventChange forward;
            forward.title = title;
            model->record(model->changeStep(ref, u"Rename"_s, back, forward));
        }
    }
    // Only this occurrence changes here; the others follow with the next read.
    model->applyLocally(
        ref, false, [&](CalendarEvent& event) { event.title = title; },
        [&](Listings::Listing& listing) { listing.title = title; });
    model->queueChange(ref, title, std::nullopt, std::nullopt, std::nullopt, {}, scope, false);
}

} // namespace

void CalendarModel::rename(const EventRef& ref, const QString& title)
{
    // Events of availability calendars take their titles from their structure.
    // Edits off does not stop a rename: it waits in the queue like any change.
    if (calendars().isAvailabilityCalendar(ref.calendarId))
        return;
    renameNow(this, ref, title);
}

void CalendarModel::deleteEvent(const EventRef& ref)
{
    if (editsRefused())
        return;
    touchedStructureEvent(ref);
    deleteNow(ref);
}

void CalendarModel::deleteEvents(const QList<EventRef>& refs)
{
    if (editsRefused())
        return;
    if (refs.size() < 2) {
        if (!refs.isEmpty())
            deleteEvent(refs.first());
        return;
    }
    for (const EventRef& ref : refs)
        touchedStructureEvent(ref);
    const QPointer<CalendarModel> self(this);
    const std::function<QCoro::Task<void>()> body = [self, refs] { return self->deleteInTurn(refs); };
    asOneStep(u"Delete "_s + QString::number(refs.size()) + u" Events"_s, body);
}

QCoro::Task<void> CalendarModel::deleteNow(EventRef ref)
{
    const ServerScope begun = scope();
    if (const std::optional<PendingRepeat> held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        sendPending();
        // An occurrence shown for the held change exists only on this screen.
        if (held->isStandIn(ref.eventId))
            co_return;
    }
    std::optional<RepeatScope> scope;
    if (isRepeating(ref)) {
        scope = co_await chooseScope(true);
        if (begun.ended() || !scope)
            co_return;
    }
    const bool agreed = co_await askToRemove(ref);
    if (begun.ended() || !agreed)
        co_return;

    setSelection(std::nullopt);
    const std::optional<CalendarEvent> loaded = event(ref);
    const std::optional<Listings::Listing> listed = loaded ? std::nullopt : listing(ref);
    applyLocally(ref, true);
    // Queued before the detail is read: should the model move to another
    // server meanwhile, the deletion stays in this server's outbox.
    queueDelete(ref, scope);

    if (scope)
        co_return; // a repeating event's deletion is not undone
    if (loaded && m_connection) {
        const AdminAPI api = m_scope.api();
        std::optional<EventDetail> detail;
        try {
            detail = co_await api.eventDetail(ref);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            // The snapshot is made from the loaded event alone.
        }
        if (begun.ended())
            co_return;
        record(createStep(EventSnapshot(*loaded, detail, calendar()), ref, u"Delete"_s));
    } else if (!loaded && listed) {
        record(createStep(EventSnapshot(ref.calendarId, listed->title, listed->start, listed->end), ref, u"Delete"_s));
    }
}

QCoro::Task<void> CalendarModel::deleteInTurn(QList<EventRef> refs)
{
    const ServerScope begun = scope();
    for (const EventRef& ref : refs) {
        co_await deleteNow(ref);
        // The rest were picked on a server the model has left.
        if (begun.ended())
            co_return;
    }
}
