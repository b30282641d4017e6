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
        QCoro::Task<std::optional<RepeatScope>> choosing = model->gridEdits().chooseScope();
        scope = co_await std::move(choosing);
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

} // namespace

void GridEditsSection::rename(const EventRef& ref, const QString& title)
{
    // Events of availability calendars take their titles from their structure.
    // Edits off does not stop a rename: it waits in the queue like any change.
    if (m_calendars.isAvailabilityCalendar(ref.calendarId))
        return;
    renameNow(&core(), ref, title);
}

void GridEditsSection::deleteEvent(const EventRef& ref)
{
    deleteEvents({ ref });
}

void GridEditsSection::deleteEvents(const QList<EventRef>& refs)
{
    deleting(refs, Deletion::Asked);
}

void GridEditsSection::replaceEvents(const QList<EventRef>& refs)
{
    deleting(refs, Deletion::Replaced);
}

void GridEditsSection::deleting(const QList<EventRef>& refs, Deletion how)
{
    if (m_reach.editsRefused() || refs.isEmpty())
        return;
    for (const EventRef& ref : refs)
        m_overlay.touchedStructureEvent(ref);
    if (refs.size() == 1) {
        deleteNow(refs.first(), how);
        return;
    }
    const std::function<QCoro::Task<void>()> body = [this, refs, how] { return deleteInTurn(refs, how); };
    m_undoHistory.asOneStep(u"Delete "_s + QString::number(refs.size()) + u" Events"_s, body);
}

QCoro::Task<void> GridEditsSection::deleteNow(EventRef ref, Deletion how)
{
    const ServerScope begun = core().scope();
    if (const std::optional<PendingRepeat> held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        m_editQueue.sendPending();
        // An occurrence shown for the held change exists only on this screen.
        if (held->isStandIn(ref.eventId))
            co_return;
    }
    std::optional<RepeatScope> scope;
    if (isRepeating(ref)) {
        QCoro::Task<std::optional<std::optional<RepeatScope>>> choosing = unlessEnded(chooseScope(true));
        scope = (co_await std::move(choosing)).value_or(std::nullopt);
        if (begun.ended()) {
            // The switch took the question down. What was made in the
            // event's place stands in for this occurrence alone: it goes
            // all the same, for the account the user acted in.
            if (how == Deletion::Replaced)
                EditQueueSection::queueFor(CommandScope(begun), QueuedEdit::deletion(ref, RepeatScope::This));
            co_return;
        }
        if (!scope)
            co_return;
    }
    QCoro::Task<bool> asked = m_bookings.askToRemove(ref);
    const bool agreed = co_await std::move(asked);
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
        QCoro::Task<Tried<EventDetail>> reading = tried(begun, api.eventDetail(ref));
        const std::optional<EventDetail> detail = (co_await std::move(reading)).take();
        m_undoHistory.record(createStep(EventSnapshot(*loaded, detail, core().calendar()), ref, u"Delete"_s));
    } else if (!loaded && listed) {
        m_undoHistory.record(
            createStep(EventSnapshot(ref.calendarId, listed->title, listed->start, listed->end), ref, u"Delete"_s));
    }
}

QCoro::Task<void> GridEditsSection::deleteInTurn(QList<EventRef> refs, Deletion how)
{
    const CommandScope command = core().command();
    // What is deleted without a question, as the account showed the events
    // when the user deleted them: should the model move to another server
    // or account meanwhile, they are still deleted for this one. One that
    // would ask is left as it is (nothing can ask after the switch), but for
    // an occurrence of a series that something made takes the place of,
    // which goes alone, as it would were its question taken down.
    QHash<EventRef, std::optional<RepeatScope>> unasked;
    const std::optional<PendingRepeat>& held = m_editQueue.pendingRepeat();
    for (const EventRef& ref : refs) {
        if ((held && held->covers(ref)) || !m_bookings.removesWithoutAsking(ref))
            continue;
        if (!isRepeating(ref))
            unasked.insert(ref, std::nullopt);
        else if (how == Deletion::Replaced)
            unasked.insert(ref, RepeatScope::This);
    }
    for (qsizetype i = 0; i < refs.size(); ++i) {
        if (!command.current()) {
            for (qsizetype rest = i; rest < refs.size(); ++rest)
                if (const auto found = unasked.constFind(refs[rest]); found != unasked.cend())
                    EditQueueSection::queueFor(command, QueuedEdit::deletion(refs[rest], *found));
            co_return;
        }
        QCoro::Task<bool> deleting = unlessEnded(deleteNow(refs[i], how));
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
