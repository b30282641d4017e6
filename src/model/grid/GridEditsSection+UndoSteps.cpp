// GridEditsSection: the undo steps of events (move, change, delete and make
// again, all-day and timed, calendar).
#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/undo/UndoSection.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Times = GridEditsSection::Times;
using Aliases = UndoStep::Aliases;

/// How an event's step is made on the model while its command's scope
/// lasts: the gesture that makes `edit` there (its gates and questions, and
/// what it shows at once), giving the step's reverse.
using Replay = std::function<QCoro::Task<std::optional<UndoStep>>(CalendarModel& model, QueuedEdit edit)>;

/// An event's step: `edit`, its one request, of the event its reference
/// names now. Made through `replay` while the command's scope lasts; once
/// it ended (the rest of a combined step after a switch), the edit joins
/// that account's edits not yet sent, after those queued before the
/// switch, and goes to its server with them.
QCoro::Task<std::optional<UndoStep>> runEdit(CommandScope command, Aliases aliases, QueuedEdit edit, Replay replay)
{
    edit.ref = UndoSection::followed(aliases, edit.ref);
    CalendarModel* model = command.current() ? command.begun().model() : nullptr;
    if (!model) {
        EditQueueSection::queueFor(command, edit);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<UndoStep>> replaying = replay(*model, edit);
    co_return co_await std::move(replaying);
}

UndoStep eventStep(const QString& name, const QueuedEdit& edit, const Replay& replay)
{
    return UndoStep { name, [edit, replay](const CommandScope& command, const Aliases& aliases) {
                         return runEdit(command, aliases, edit, replay);
                     } };
}

/// The change `change` of the event `ref`, as it is queued.
QueuedEdit changeOf(const EventRef& ref, const EventChange& change)
{
    QueuedEdit edit;
    edit.ref = ref;
    edit.title = change.title;
    edit.start = change.start;
    edit.end = change.end;
    edit.props = change.props;
    return edit;
}

EventChange changeIn(const QueuedEdit& edit)
{
    return EventChange { edit.title, edit.start, edit.end, edit.props };
}

QCoro::Task<std::optional<UndoStep>> runMove(CalendarModel& model, QueuedEdit edit, Times from, QString name)
{
    QPointer<CalendarModel> guard(&model);
    const Times to { edit.start.value_or(QDateTime()), edit.end.value_or(QDateTime()) };
    const GridEdit move(GridEdit::Move { edit.ref, to.first, to.second });
    QCoro::Task<void> committing = model.gridEdits().commit(move, true, false);
    co_await std::move(committing);
    if (!guard)
        co_return std::nullopt;
    // The reverse comes back whatever the commit did.
    co_return guard->gridEdits().moveStep(edit.ref, to, from, name);
}

QCoro::Task<std::optional<UndoStep>> runChange(CalendarModel& model, QueuedEdit edit, QString name, EventChange inverse)
{
    QPointer<CalendarModel> guard(&model);
    QCoro::Task<bool> changing
        = model.gridEdits().changeEvent(edit.ref, edit.title, edit.start, edit.end, edit.props, false);
    const bool made = co_await std::move(changing);
    if (!guard || !made)
        co_return std::nullopt;
    co_return guard->gridEdits().changeStep(edit.ref, name, inverse, changeIn(edit));
}

QCoro::Task<std::optional<UndoStep>> runDelete(
    CalendarModel& model, QueuedEdit edit, EventSnapshot snapshot, QString name)
{
    QPointer<CalendarModel> guard(&model);
    if (!model.connection())
        co_return std::nullopt;
    const EventRef& r = edit.ref;
    if (const std::optional<Selection> selection = model.editState().selection()) {
        const auto* item = std::get_if<Selection::Event>(&selection->item);
        if (item && item->event.ref() == r)
            model.editState().setSelection(std::nullopt);
    }
    model.editQueue().applyLocally(r, true);
    model.editQueue().queueDelete(r);
    QCoro::Task<void> reloading = model.reloadAfterEdit(true);
    co_await std::move(reloading);
    if (!guard)
        co_return std::nullopt;
    co_return guard->gridEdits().createStep(snapshot, r, name);
}

QCoro::Task<std::optional<UndoStep>> runAllDay(CalendarModel& model, QueuedEdit edit, QDateTime first, QDateTime after)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef& r = edit.ref;
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event)
        co_return std::nullopt;
    UndoStep back;
    if (event->allDay) {
        const auto [was, wasAfter] = EventSnapshot::allDayDays(*event, model.calendar());
        back = model.gridEdits().allDayStep(r, was, wasAfter);
    } else {
        back = model.gridEdits().timedStep(r, event->start, event->end);
    }
    QCoro::Task<void> changing = model.gridEdits().setAllDay(r, first, after);
    co_await std::move(changing);
    if (!guard)
        co_return std::nullopt;
    co_return back;
}

QCoro::Task<std::optional<UndoStep>> runTimed(CalendarModel& model, QueuedEdit edit)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef& r = edit.ref;
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event || !edit.start || !edit.end)
        co_return std::nullopt;
    const auto [first, after] = EventSnapshot::allDayDays(*event, model.calendar());
    QCoro::Task<void> changing = model.gridEdits().setTimed(r, *edit.start, *edit.end);
    co_await std::move(changing);
    if (!guard)
        co_return std::nullopt;
    co_return guard->gridEdits().allDayStep(r, first, after);
}

QCoro::Task<std::optional<UndoStep>> runCalendar(CalendarModel& model, QueuedEdit edit)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef& r = edit.ref;
    const QString calendarId = edit.props.value(u"calendarTo"_s).toString();
    QCoro::Task<bool> changing
        = model.gridEdits().changeEvent(r, std::nullopt, std::nullopt, std::nullopt, edit.props, false);
    const bool made = co_await std::move(changing);
    if (!guard || !made)
        co_return std::nullopt;
    co_return guard->gridEdits().calendarStep(EventRef { calendarId, r.eventId }, r.calendarId);
}

/// A deleted event made again on the server it was deleted from, with its
/// key, whatever is shown meanwhile; its one request is the same now or
/// after a switch, and a refusal is told in its account (when it is shown
/// again, after a switch). While its scope lasts it shows at once, after
/// the edits queued before it (the deletion it reverses among them), and
/// the old reference becomes an alias of the new one.
QCoro::Task<std::optional<UndoStep>> runCreate(
    CommandScope command, EventSnapshot snapshot, EventRef replacing, QString name)
{
    if (!command.connection())
        co_return std::nullopt;
    QPointer<CalendarModel> model = command.current() ? command.begun().model() : nullptr;
    std::optional<QUuid> placeholder;
    if (model) {
        const QJsonValue color = snapshot.props.value(u"colorId"_s);
        placeholder = model->editQueue().showMade(snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end,
            color.isString() ? std::optional(color.toString()) : std::nullopt, snapshot.props.contains(u"allDay"_s));
        QCoro::Task<bool> sendingQueued = model->editQueue().sendQueued();
        co_await std::move(sendingQueued);
    }
    const auto adding = [snapshot](const AdminAPI& api) {
        return api.addEvent(
            snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end, snapshot.recurrence, snapshot.props);
    };
    QCoro::Task<Tried<std::optional<EventRef>>> sending = command.send(adding);
    const Tried<std::optional<EventRef>> added = co_await std::move(sending);
    if (!added)
        co_return std::nullopt;
    if (!model || !command.current()) {
        // The history it would join went with its scope; an account shown
        // again meanwhile reads its events again.
        if (const std::optional<ServerScope> shown = command.shown())
            (*shown)->reloadAfterEdit(true);
        co_return std::nullopt;
    }
    const std::optional<EventRef> made = *added;
    model->editQueue().madeAs(*placeholder, made, snapshot.recurrence && !snapshot.recurrence->isEmpty());
    QCoro::Task<void> reloading = model->reloadAfterEdit(true);
    co_await std::move(reloading);
    if (!model || !command.current() || !made)
        co_return std::nullopt;
    QHash<EventRef, EventRef> alias = model->undoHistory().refAlias();
    alias.insert(replacing, *made);
    model->undoHistory().setRefAlias(alias);
    co_return model->gridEdits().deleteStep(*made, snapshot, name);
}

} // namespace

UndoStep GridEditsSection::moveStep(const EventRef& ref, const Times& from, const Times& to, const QString& name)
{
    return eventStep(name, changeOf(ref, EventChange { {}, to.first, to.second, {} }),
        [from, name](CalendarModel& model, QueuedEdit edit) { return runMove(model, std::move(edit), from, name); });
}

UndoStep GridEditsSection::changeStep(
    const EventRef& ref, const QString& name, const EventChange& apply, const EventChange& inverse)
{
    return eventStep(name, changeOf(ref, apply), [name, inverse](CalendarModel& model, QueuedEdit edit) {
        return runChange(model, std::move(edit), name, inverse);
    });
}

UndoStep GridEditsSection::deleteStep(const EventRef& ref, const EventSnapshot& snapshot, const QString& name)
{
    return eventStep(
        name, QueuedEdit::deletion(ref, std::nullopt), [snapshot, name](CalendarModel& model, QueuedEdit edit) {
            return runDelete(model, std::move(edit), snapshot, name);
        });
}

UndoStep GridEditsSection::createStep(const EventSnapshot& snapshot, const EventRef& replacing, const QString& name)
{
    return UndoStep { name, [snapshot, replacing, name](const CommandScope& command, const Aliases&) {
                         return runCreate(command, snapshot, replacing, name);
                     } };
}

UndoStep GridEditsSection::allDayStep(const EventRef& ref, const QDateTime& first, const QDateTime& after)
{
    const QJsonObject days { { u"startDate"_s, CalendarModel::dayKey(first) },
        { u"endDate"_s, CalendarModel::dayKey(after) } };
    return eventStep(u"All-Day"_s, changeOf(ref, EventChange { {}, {}, {}, QJsonObject { { u"allDay"_s, days } } }),
        [first, after](
            CalendarModel& model, QueuedEdit edit) { return runAllDay(model, std::move(edit), first, after); });
}

UndoStep GridEditsSection::timedStep(const EventRef& ref, const QDateTime& start, const QDateTime& end)
{
    return eventStep(u"All-Day"_s, changeOf(ref, EventChange { {}, start, end, QJsonObject { { u"timed"_s, true } } }),
        [](CalendarModel& model, QueuedEdit edit) { return runTimed(model, std::move(edit)); });
}

UndoStep GridEditsSection::calendarStep(const EventRef& ref, const QString& calendarId)
{
    return eventStep(u"Calendar Change"_s,
        changeOf(ref, EventChange { {}, {}, {}, QJsonObject { { u"calendarTo"_s, calendarId } } }),
        [](CalendarModel& model, QueuedEdit edit) { return runCalendar(model, std::move(edit)); });
}
