// GridEditsSection: grid edits and their commit: moves and resizes of one event,
// new events made from the grid, moves of several events at once, and the
// draft given back when a new event could not be made.
#include "model/core/FailureText.h"
#include "model/core/ShownAgain.h"
#include "model/grid/GridEditsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"
#include "model/undo/UndoSection.h"

#include "base/Perf.h"
#include "model/bookings/BookingsSection.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "net/APIError.h"
#include "shared/AppProfile.h"

#include <QPointer>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// What the user filled in for a new event, to come back as its draft.
DraftPreview draftOf(const GridEdit::Create& create)
{
    if (create.draft)
        return *create.draft;
    DraftPreview draft;
    draft.title = create.title;
    draft.start = create.start;
    draft.end = create.end;
    draft.calendarId = create.calendarId;
    draft.allDay = create.props.contains(u"allDay"_s);
    return draft;
}

} // namespace

// ---- One edit ----

QCoro::Task<void> GridEditsSection::commit(GridEdit edit, bool recording, bool asking)
{
    QCoro::Task<void> committing = commit(core().scope(), std::move(edit), recording, asking);
    co_await std::move(committing);
}

QCoro::Task<void> GridEditsSection::commit(ServerScope begun, GridEdit edit, bool recording, bool asking)
{
    // A gesture begun on a server or account the model has left since does
    // nothing on the one shown now.
    if (begun.ended() || begun != core().scope())
        co_return;
    if (m_reach.editsRefused()) {
        // Nothing is made, and nothing of a new event's draft is lost: it
        // comes back as it was typed, to be made once edits are on again.
        // (Given back the turn after: the selection that made it may still be
        // changing.)
        if (const GridEdit::Create* create = edit.asCreate(); create && create->draft) {
            core().nextTurn([this, begun, draft = *create->draft] {
                if (!begun.ended())
                    giveDraftBack(draft);
            });
        }
        co_return;
    }
    if (!core().connection())
        co_return;
    if (m_overlay.shownStructures())
        m_overlay.holdStructure();

    if (const GridEdit::Move* move = edit.asMove()) {
        QCoro::Task<MoveOutcome> moving = commitMove(begun, *move, recording, asking, std::nullopt);
        const MoveOutcome outcome = co_await std::move(moving);
        if (begun.ended() || outcome != MoveOutcome::Queued)
            co_return;
        QCoro::Task<void> reloading = core().reloadAfterEdit(true);
        co_await std::move(reloading);
        co_return;
    }

    // A command: the new event is made on the server it was drawn on, with
    // its key, whatever happens meanwhile.
    QCoro::Task<CreateResult> creating = commitCreate(*edit.asCreate(), CommandScope(begun));
    const CreateResult result = co_await std::move(creating);
    if (begun.ended() || result.outcome == CreateOutcome::NoCalendar || result.outcome == CreateOutcome::Gone)
        co_return;
    if (result.outcome == CreateOutcome::Made) {
        QCoro::Task<void> reloading = core().reloadAfterEdit(false);
        co_await std::move(reloading);
        co_return;
    }
    core().setLoadedRange(std::nullopt);
    QCoro::Task<void> loading = core().load();
    co_await std::move(loading);
    if (begun.ended())
        co_return;
    core().setLoadVersion(core().loadVersion() + 1);
    core().setError(result.failure);
}

QCoro::Task<GridEditsSection::MoveOutcome> GridEditsSection::commitMove(
    ServerScope begun, GridEdit::Move move, bool recording, bool asking, std::optional<Times> from)
{
    // Only in the scope the gesture began in, whoever asks for the move.
    if (begun.ended() || begun != core().scope())
        co_return MoveOutcome::Dropped;
    const EventRef ref = move.ref;
    if (ref.calendarId.startsWith(u"hold:"_s)) {
        m_polls.moveHeldTime(ref, move.start, move.end);
        co_return MoveOutcome::Held;
    }
    if (const std::optional<PendingRepeat>& held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        // The held change is sent later as one change: the move shifts it.
        std::optional<Times> was = from;
        if (const std::optional<CalendarEvent> loaded = core().event(ref); loaded && !was)
            was = Times { loaded->start, loaded->end };
        if (!was)
            co_return MoveOutcome::Dropped;
        PendingRepeat shifted = *held;
        shifted.base.start = shifted.base.start.addSecs(was->first.secsTo(move.start));
        shifted.base.end = shifted.base.end.addSecs(was->second.secsTo(move.end));
        m_editQueue.setPendingRepeat(shifted);
        m_editQueue.layOutPending();
        m_editQueue.holdPending();
        co_return MoveOutcome::Held;
    }
    m_overlay.touchedStructureEvent(ref);

    std::optional<RepeatScope> scope;
    if (isRepeating(ref)) {
        QCoro::Task<std::optional<RepeatScope>> choosing = chooseScope();
        scope = co_await std::move(choosing);
        if (begun.ended())
            co_return MoveOutcome::Dropped;
        if (!scope) {
            core().setLoadVersion(core().loadVersion() + 1);
            m_workbench.preview(std::nullopt);
            co_return MoveOutcome::Dropped;
        }
    }
    if (asking) {
        QCoro::Task<bool> asked = m_bookings.askToMoveBooking(ref, move.start, move.end);
        const bool agreed = co_await std::move(asked);
        if (begun.ended())
            co_return MoveOutcome::Dropped;
        if (!agreed) {
            core().setLoadVersion(core().loadVersion() + 1);
            m_workbench.preview(std::nullopt);
            co_return MoveOutcome::Dropped;
        }
    }

    const std::optional<CalendarEvent> before = core().event(ref);
    // Where the event was before this move: the caller's span when it showed
    // the move already, else the loaded event's, else its listing's.
    std::optional<Times> old = from;
    if (!old && before)
        old = Times { before->start, before->end };
    const std::optional<Listings::Listing> listedBefore = old ? std::nullopt : core().listing(ref);
    if (listedBefore)
        old = Times { listedBefore->start, listedBefore->end };
    if (recording && !scope && old)
        m_undoHistory.record(moveStep(ref, { move.start, move.end }, *old, u"Move"_s));

    m_editQueue.applyLocally(
        ref, false,
        [&](CalendarEvent& event) {
            event.start = move.start;
            event.end = move.end;
        },
        [&](Listings::Listing& listed) {
            listed.start = move.start;
            listed.end = move.end;
        });
    if (before && old) {
        const qint64 startShift = old->first.secsTo(move.start);
        const qint64 endShift = old->second.secsTo(move.end);
        m_editQueue.applyToSeries(ref, scope, [&](CalendarEvent& other) {
            other.start = other.start.addSecs(startShift);
            other.end = other.end.addSecs(endShift);
        });
    }
    // A selected event stays selected, with its new times.
    if (const std::optional<Selection> selected = m_editState.selection()) {
        const auto* item = std::get_if<Selection::Event>(&selected->item);
        const std::optional<CalendarEvent> moved = core().event(ref);
        if (item && item->event.ref() == ref && moved)
            m_editState.setSelection(Selection { selected->key, Selection::Event { *moved }, selected->rect });
    }
    m_editQueue.queueChange(ref, std::nullopt, move.start, move.end, std::nullopt, {}, scope, false);
    co_return MoveOutcome::Queued;
}

QCoro::Task<GridEditsSection::CreateResult> GridEditsSection::commitCreate(
    GridEdit::Create create, CommandScope command)
{
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = command.begun();
    WorkbenchHolder::LiveDrag drawn;
    drawn.kind = WorkbenchHolder::LiveDrag::Kind::Draw;
    drawn.start = create.start;
    drawn.end = create.end;
    m_workbench.preview(drawn);

    const DraftPreview draft = draftOf(create);
    const std::optional<Structure> structure = m_editState.editStructure();
    const bool availabilityRoad = structure && m_editState.edit() && m_editState.edit()->view == EditView::Structure;

    std::optional<QUuid> placeholder;
    std::optional<std::pair<QString, QString>> listed; // calendar, title of the placeholder listing
    // The steps up to the made event; a failure of any of them is handled below.
    const auto make = [&]() -> QCoro::Task<CreateResult> {
        QString calendarId;
        QString title = create.title;
        std::optional<QString> colorId;
        bool allDay = false;
        if (availabilityRoad) {
            const std::optional<QString> calendar = m_calendars.availabilityCalendar(*structure);
            if (!calendar)
                throw APIError::server(u"Choose an availability calendar in Settings first."_s);
            calendarId = *calendar;
            if (title.isEmpty())
                title = structure->eventName;
        } else {
            const std::optional<QString> calendar
                = create.calendarId ? create.calendarId : m_calendars.defaultCalendar();
            if (!calendar) {
                // Nowhere to make it: the drawn span goes, the draft comes back.
                m_workbench.preview(std::nullopt);
                giveDraftBack(draft);
                co_return CreateResult { CreateOutcome::NoCalendar, std::nullopt };
            }
            calendarId = *calendar;
            const QJsonValue color = create.props.value(u"colorId"_s);
            if (color.isString())
                colorId = color.toString();
            allDay = create.props.contains(u"allDay"_s);
        }
        placeholder = m_editQueue.showMade(calendarId, title, create.start, create.end, colorId, allDay);
        m_editQueue.showListing(calendarId, title, create.start, create.end);
        listed = std::pair(calendarId, title);

        QCoro::Task<bool> sendingQueued = m_editQueue.sendQueued();
        co_await std::move(sendingQueued);
        // Asked for on the server it was drawn on, with its key, even when
        // the model has moved to another meanwhile: the event is made there,
        // and only there, and nothing of it shows on the next one. Its
        // failure is handled below, with what the user filled in.
        if (!self)
            co_return CreateResult {};
        const auto adding = [&](const AdminAPI& maker) {
            return maker.addEvent(calendarId, title, create.start, create.end, create.recurrence, create.props, false);
        };
        QCoro::Task<Tried<std::optional<EventRef>>> sending = command.send(adding, { OnFailure::Handled });
        const std::optional<EventRef> made = (co_await std::move(sending)).orThrow();
        if (begun.ended())
            co_return CreateResult {};
        m_editQueue.madeAs(*placeholder, made, create.recurrence && !create.recurrence->isEmpty());
        if (made)
            m_undoHistory.record(deleteStep(*made,
                EventSnapshot(calendarId, title, create.start, create.end, create.recurrence, create.props),
                u"New Event"_s));
        co_return CreateResult { CreateOutcome::Made, std::nullopt };
    };
    QCoro::Task<Tried<CreateResult>> making = tried(make());
    Tried<CreateResult> outcome = co_await std::move(making);
    if (outcome)
        co_return std::move(*outcome);
    const QString text = failureText(outcome.cause());
    if (begun.ended()) {
        keepForItsAccount(command, draft, text);
        co_return CreateResult {};
    }
    AppProfile::standardDefaults().set(u"OVLastEditError"_s, text);
    // The event was not made: its placeholder and the drawn span go at
    // once, and what the user filled in comes back as a draft.
    if (placeholder) {
        m_editQueue.dropMade(*placeholder);
        QList<CalendarEvent> events = core().events();
        if (events.removeIf([&](const CalendarEvent& event) { return event.id == *placeholder; }) > 0)
            core().setEvents(events);
    }
    if (listed) {
        QList<StructureLayer> layers = core().layers();
        bool removed = false;
        for (StructureLayer& layer : layers)
            removed = layer.listings.removeIf([&](const Listings::Listing& item) {
                return !item.eventId && item.calendarId == listed->first && item.title == listed->second
                    && item.start == create.start && item.end == create.end;
            }) > 0
                || removed;
        if (removed)
            core().setLayers(layers);
    }
    m_workbench.preview(std::nullopt);
    giveDraftBack(draft);
    co_return CreateResult { CreateOutcome::Failed, text };
}

// ---- A creation for an account since left ----

void GridEditsSection::keepForItsAccount(const CommandScope& command, const DraftPreview& draft, const QString& text)
{
    // Nothing of it may show on the server now connected: what the user
    // filled in comes back when its own account is shown again, and so does
    // why it was not made.
    if (!text.isEmpty())
        Perf::note(u"a new event for a server since left wasn't made: "_s + text);
    CalendarModel* owner = command.owner();
    if (const std::optional<Account> whose = command.account(); owner && whose)
        if (!owner->shownAgain().keepDraft(*whose, draftpreview::toJson(draft), command.shown()))
            owner->gridEdits().giveDraftBack(draft);
    command.tell(text);
}

QCoro::Task<void> GridEditsSection::makeForItsAccount(CommandScope command, GridEdit::Create create)
{
    const DraftPreview draft = draftOf(create);
    // Nowhere to make it: the draft comes back, as it does in view.
    if (!create.calendarId) {
        keepForItsAccount(command, draft, QString());
        co_return;
    }
    const auto adding = [create](const AdminAPI& maker) {
        return maker.addEvent(
            *create.calendarId, create.title, create.start, create.end, create.recurrence, create.props, false);
    };
    QCoro::Task<Tried<std::optional<EventRef>>> sending = command.send(adding, { OnFailure::Handled });
    const Tried<std::optional<EventRef>> made = co_await std::move(sending);
    if (!made) {
        keepForItsAccount(command, draft, made.failure());
        co_return;
    }
    // An account shown again meanwhile reads its events again.
    if (const std::optional<ServerScope> shown = command.shown())
        (*shown)->reloadAfterEdit(false);
}

// ---- The draft of a failed creation ----

void GridEditsSection::giveDraftBack(const DraftPreview& draft)
{
    const auto restore = [this](const DraftPreview& back) {
        // The card shown for the draft starts from its title as typed, as
        // it does from a title typed before it existed.
        m_gridDrafts.setDraftTyped(back.title.isEmpty() ? std::nullopt : std::optional(back.title));
        m_gridDrafts.setDraftPreview(back);
        m_editState.setSelection(Selection::draft(back.start, back.end, QRectF()));
    };
    const std::optional<Selection> selected = m_editState.selection();
    if (!selected || !selected->isDraft()) {
        restore(draft);
        return;
    }
    // Another draft is being filled in: this one comes back once that one is left.
    m_draftToGiveBack = draft;
    QObject::disconnect(m_draftBackWatch);
    const QString otherKey = selected->key;
    m_draftBackWatch = core().observe(&core(), Field::Selection, [this, otherKey, restore] {
        if (const std::optional<Selection> now = m_editState.selection(); now && now->key == otherKey)
            return;
        QObject::disconnect(m_draftBackWatch);
        if (const std::optional<DraftPreview> back = std::exchange(m_draftToGiveBack, std::nullopt))
            restore(*back);
    });
}

// ---- Several events at once ----

QCoro::Task<void> GridEditsSection::commitGroup(QList<GridEdit::Move> moves)
{
    QCoro::Task<void> committing = commitGroup(core().scope(), std::move(moves));
    co_await std::move(committing);
}

QCoro::Task<void> GridEditsSection::commitGroup(ServerScope begun, QList<GridEdit::Move> moves)
{
    if (begun.ended() || begun != core().scope())
        co_return;
    if (m_reach.editsRefused())
        co_return;
    QList<GridEdit::Move> working = moves;
    for (const GridEdit::Move& move : moves) {
        if (!m_bookings.linkedBooking(move.ref))
            continue;
        QCoro::Task<bool> asked = m_bookings.askToMoveBooking(move.ref, move.start, move.end);
        const bool agreed = co_await std::move(asked);
        if (begun.ended())
            co_return;
        if (!agreed)
            working.removeIf([&](const GridEdit::Move& other) { return other.ref == move.ref; });
    }
    if (working.isEmpty()) {
        core().setLoadVersion(core().loadVersion() + 1);
        m_workbench.preview(std::nullopt);
        co_return;
    }

    QList<UndoStep> steps;
    QList<GridEdit::Move> ordinary;
    QList<GridEdit::Move> repeating;
    for (const GridEdit::Move& move : working) {
        if (isRepeating(move.ref)) {
            repeating.append(move);
            continue;
        }
        ordinary.append(move);
        if (const std::optional<CalendarEvent> loaded = core().event(move.ref))
            steps.append(moveStep(move.ref, { move.start, move.end }, { loaded->start, loaded->end }, u"Move"_s));
    }
    if (steps.size() == 1)
        m_undoHistory.record(steps.first());
    else if (steps.size() > 1)
        m_undoHistory.record(m_undoHistory.together(steps, u"Move "_s + QString::number(steps.size()) + u" Events"_s));

    std::vector<QCoro::Task<void>> started;
    for (const GridEdit::Move& move : ordinary)
        started.push_back(commit(begun, GridEdit { move }, false, false));
    for (const GridEdit::Move& move : repeating) {
        // Named, not built inside the await: the compiler would destroy such a temporary twice.
        const GridEdit edit { move };
        QCoro::Task<void> committing = commit(begun, edit, true, false);
        co_await std::move(committing);
        if (begun.ended())
            break; // the moves begun already end on their own
    }
    for (QCoro::Task<void>& task : started)
        co_await std::move(task);
}
