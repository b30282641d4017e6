// GridEditsSection: renaming and deleting events, and deleting the selection.
#include "model/grid/GridEditsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"
#include "model/undo/UndoSection.h"

#include "model/bookings/BookingsSection.h"
#include "model/core/ServerScope.h"

#include <QPointer>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> renameNow(QPointer<CalendarModel> model, EventRef ref, QString title)
{
    const ServerScope begun = ServerScope::of(model);
    std::optional<RepeatScope> scope;
    if (model->gridEdits().isRepeating(ref)) {
        scope = co_await model->gridEdits().chooseScope();
        if (begun.ended() || !scope)
            co_return;
    }
    if (!scope) {
        if (const std::optional<CalendarEvent> loaded = model->event(ref)) {
            EventChange back;
            back.title = loaded->title;
            EventChange forward;
            forward.title = title;
            model->undoHistory().record(model->gridEdits().changeStep(ref, u"Rename"_s, back, forward));
        }
    }
    // Only this occurrence changes here; the others follow with the next read.
    model->editQueue().applyLocally(
        ref, false, [&](CalendarEvent& event) { event.title = title; },
        [&](Listings::Listing& listing) { listing.title = title; });
    model->editQueue().queueChange(ref, title, std::nullopt, std::nullopt, std::nullopt, {}, scope, false);
}

/// Deletes `ref`, an event a booking or a poll took the place of, for the
/// account of `command`, whose scope a switch ended before the deletion's
/// questions were answered: this occurrence alone when it repeats.
QCoro::Task<void> deleteReplaced(CommandScope command, EventRef ref, bool repeating)
{
    const std::optional<RepeatScope> scope = repeating ? std::optional(RepeatScope::This) : std::nullopt;
    QCoro::Task<Tried<void>> deleting
        = command.send([ref, scope](const AdminAPI& api) { return api.deleteEvent(ref, scope); });
    co_await std::move(deleting);
}

} // namespace

void GridEditsSection::rename(const EventRef& ref, const QString& title)
{
    // Events of availability calendars take their titles from their structure.
    // Edits off does not stop a rename: it waits in the queue like any change.
    if (m_calendars.isAvailabilityCalendar(ref.calendarId))
        return;
    renameNow(&core(), ref, title);
}

void GridEditsSection::deleteEvent(const EventRef& ref, bool replaced)
{
    if (m_reach.editsRefused())
        return;
    m_overlay.touchedStructureEvent(ref);
    deleteNow(ref, replaced);
}

void GridEditsSection::deleteEvents(const QList<EventRef>& refs, bool replaced)
{
    if (m_reach.editsRefused())
        return;
    if (refs.size() < 2) {
        if (!refs.isEmpty())
            deleteEvent(refs.first(), replaced);
        return;
    }
    for (const EventRef& ref : refs)
        m_overlay.touchedStructureEvent(ref);
    const std::function<QCoro::Task<void>()> body = [this, refs, replaced] { return deleteInTurn(refs, replaced); };
    m_undoHistory.asOneStep(u"Delete "_s + QString::number(refs.size()) + u" Events"_s, body);
}

QCoro::Task<void> GridEditsSection::deleteNow(EventRef ref, bool replaced)
{
    const ServerScope begun = core().scope();
    if (const std::optional<PendingRepeat> held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        m_editQueue.sendPending();
        // An occurrence shown for the held change exists only on this screen.
        if (held->isStandIn(ref.eventId))
            co_return;
    }
    // A question a switch takes down answers nothing; an event another
    // record replaced still goes then.
    const bool repeating = isRepeating(ref);
    std::optional<RepeatScope> scope;
    if (repeating) {
        QCoro::Task<std::optional<std::optional<RepeatScope>>> choosing = unlessEnded(chooseScope(true));
        scope = (co_await std::move(choosing)).value_or(std::nullopt);
        if (begun.ended() && replaced) {
            QCoro::Task<void> deleting = deleteReplaced(CommandScope(begun), ref, repeating);
            co_await std::move(deleting);
        }
        if (begun.ended() || !scope)
            co_return;
    }
    QCoro::Task<std::optional<bool>> asking = unlessEnded(m_bookings.askToRemove(ref));
    const bool agreed = (co_await std::move(asking)).value_or(false);
    if (begun.ended() && replaced) {
        QCoro::Task<void> deleting = deleteReplaced(CommandScope(begun), ref, repeating);
        co_await std::move(deleting);
    }
    if (begun.ended() || !agreed)
        co_return;

    m_editState.setSelection(std::nullopt);
    const std::optional<CalendarEvent> loaded = core().event(ref);
    const std::optional<Listings::Listing> listed = loaded ? std::nullopt : core().listing(ref);
    m_editQueue.applyLocally(ref, true);
    // Queued before the detail is read: should the model move to another
    // server meanwhile, the deletion stays in this server's outbox.
    m_editQueue.queueDelete(ref, scope);

    if (scope)
        co_return; // a repeating event's deletion is not undone
    if (loaded && core().connection()) {
        const AdminAPI api = core().scope().api();
        // Without the detail the snapshot is made from the loaded event alone.
        const std::optional<EventDetail> detail = (co_await tried(begun, api.eventDetail(ref))).take();
        m_undoHistory.record(createStep(EventSnapshot(*loaded, detail, core().calendar()), ref, u"Delete"_s));
    } else if (!loaded && listed) {
        m_undoHistory.record(
            createStep(EventSnapshot(ref.calendarId, listed->title, listed->start, listed->end), ref, u"Delete"_s));
    }
}

QCoro::Task<void> GridEditsSection::deleteInTurn(QList<EventRef> refs, bool replaced)
{
    const CommandScope command = core().command();
    // Those deleted without a question, as the account showed them when the
    // user deleted them: should the model move to another server or account
    // meanwhile, they are still deleted for this one; one that would ask is
    // left as it is (nothing can ask after the switch), unless another
    // record took its place: then this occurrence alone goes.
    QSet<EventRef> plain;
    QSet<EventRef> repeating;
    const std::optional<PendingRepeat>& held = m_editQueue.pendingRepeat();
    for (const EventRef& ref : refs) {
        if (isRepeating(ref))
            repeating.insert(ref);
        else if (m_bookings.removesWithoutAsking(ref) && !(held && held->covers(ref)))
            plain.insert(ref);
    }
    for (qsizetype i = 0; i < refs.size(); ++i) {
        if (!command.current()) {
            for (qsizetype rest = i; rest < refs.size(); ++rest) {
                if (replaced) {
                    QCoro::Task<void> deleting = deleteReplaced(command, refs[rest], repeating.contains(refs[rest]));
                    co_await std::move(deleting);
                } else if (plain.contains(refs[rest])) {
                    EditQueueSection::queueFor(command, QueuedEdit::deletion(refs[rest], std::nullopt));
                }
            }
            co_return;
        }
        QCoro::Task<bool> deleting = unlessEnded(deleteNow(refs[i], replaced));
        co_await std::move(deleting);
    }
}

void GridEditsSection::deleteSelection()
{
    // A lone draft is only local: it closes even while edits are off.
    if (const std::optional<Selection> selected = m_editState.selection();
        selected && selected->isDraft() && m_pickedRanges.picked().isEmpty()) {
        m_gridDrafts.setDraftPreview(std::nullopt);
        m_editState.setSelection(std::nullopt);
        return;
    }
    if (m_reach.editsRefused())
        return;
    deleteEvents(m_editState.selectedRefs());
}
