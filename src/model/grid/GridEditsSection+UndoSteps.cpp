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

QCoro::Task<std::optional<UndoStep>> runMove(CalendarModel& model, EventRef ref, Times from, Times to, QString name)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const GridEdit edit(GridEdit::Move { r, to.first, to.second });
    co_await model.gridEdits().commit(edit, true, false);
    if (!guard)
        co_return std::nullopt;
    // The reverse comes back whatever the commit did.
    co_return guard->gridEdits().moveStep(r, to, from, name);
}

QCoro::Task<std::optional<UndoStep>> runChange(
    CalendarModel& model, EventRef ref, QString name, EventChange apply, EventChange inverse)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const bool made
        = co_await model.gridEdits().changeEvent(r, apply.title, apply.start, apply.end, apply.props, false);
    if (!guard || !made)
        co_return std::nullopt;
    co_return guard->gridEdits().changeStep(r, name, inverse, apply);
}

QCoro::Task<std::optional<UndoStep>> runDelete(CalendarModel& model, EventRef ref, EventSnapshot snapshot, QString name)
{
    QPointer<CalendarModel> guard(&model);
    if (!model.connection())
        co_return std::nullopt;
    const EventRef r = model.undoHistory().current(ref);
    if (const std::optional<Selection> selection = model.editState().selection()) {
        const auto* item = std::get_if<Selection::Event>(&selection->item);
        if (item && item->event.ref() == r)
            model.editState().setSelection(std::nullopt);
    }
    model.editQueue().applyLocally(r, true);
    model.editQueue().queueDelete(r);
    co_await model.reloadAfterEdit(true);
    if (!guard)
        co_return std::nullopt;
    co_return guard->gridEdits().createStep(snapshot, r, name);
}

QCoro::Task<std::optional<UndoStep>> runCreate(
    CalendarModel& model, EventSnapshot snapshot, EventRef replacing, QString name)
{
    QPointer<CalendarModel> guard(&model);
    const ServerScope begun = ServerScope::of(&model);
    if (!begun.connection())
        co_return std::nullopt;
    const QJsonValue color = snapshot.props.value(u"colorId"_s);
    const QUuid placeholder
        = model.editQueue().showMade(snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end,
            color.isString() ? std::optional(color.toString()) : std::nullopt, snapshot.props.contains(u"allDay"_s));
    // Queued edits, such as the deletion this reverses, reach the server first.
    co_await model.editQueue().sendQueued();
    // Made again on the server it was deleted from, with its key, even when
    // the model has moved to another meanwhile; nothing of it shows there.
    if (!guard)
        co_return std::nullopt;
    const CommandScope command(begun);
    const AdminAPI maker = command.api();
    QCoro::Task<Tried<std::optional<EventRef>>> adding = tried(maker.addEvent(
        snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end, snapshot.recurrence, snapshot.props));
    Tried<std::optional<EventRef>> added = co_await std::move(adding);
    if (!command.current()) {
        // The history it would join went with its scope; a refusal is told
        // when its account is shown again, with the reason.
        if (!added)
            command.tell(added.failure());
        co_return std::nullopt;
    }
    if (!added) {
        begun->setError(added.failure());
        co_return std::nullopt;
    }
    const std::optional<EventRef> made = *added;
    guard->editQueue().madeAs(placeholder, made, snapshot.recurrence && !snapshot.recurrence->isEmpty());
    co_await guard->reloadAfterEdit(true);
    if (begun.ended() || !made)
        co_return std::nullopt;
    QHash<EventRef, EventRef> alias = guard->undoHistory().refAlias();
    alias.insert(replacing, *made);
    guard->undoHistory().setRefAlias(alias);
    co_return guard->gridEdits().deleteStep(*made, snapshot, name);
}

QCoro::Task<std::optional<UndoStep>> runAllDay(CalendarModel& model, EventRef ref, QDateTime first, QDateTime after)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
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
    co_await model.gridEdits().setAllDay(r, first, after);
    if (!guard)
        co_return std::nullopt;
    co_return back;
}

QCoro::Task<std::optional<UndoStep>> runTimed(CalendarModel& model, EventRef ref, QDateTime start, QDateTime end)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event)
        co_return std::nullopt;
    const auto [first, after] = EventSnapshot::allDayDays(*event, model.calendar());
    co_await model.gridEdits().setTimed(r, start, end);
    if (!guard)
        co_return std::nullopt;
    co_return guard->gridEdits().allDayStep(r, first, after);
}

QCoro::Task<std::optional<UndoStep>> runCalendar(CalendarModel& model, EventRef ref, QString calendarId)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const QJsonObject props { { u"calendarTo"_s, calendarId } };
    const bool made = co_await model.gridEdits().changeEvent(r, std::nullopt, std::nullopt, std::nullopt, props, false);
    if (!guard || !made)
        co_return std::nullopt;
    co_return guard->gridEdits().calendarStep(EventRef { calendarId, r.eventId }, r.calendarId);
}

// ---- Finished for the account a combined step began in ----

/// An event's step finished for the account of `command`, whose scope has
/// ended (`UndoStep::onItsServer`): `edit` of the event that `ref` now names
/// joins that account's edits not yet sent, after those queued before the
/// switch, and goes to its server with them.
using EditOf = std::function<QueuedEdit(const EventRef&)>;

QCoro::Task<void> editOnItsServer(CommandScope command, UndoStep::Aliases aliases, EventRef ref, EditOf edit)
{
    EditQueueSection::queueFor(command, edit(UndoSection::followed(aliases, ref)));
    co_return;
}

std::function<QCoro::Task<void>(const CommandScope&, const UndoStep::Aliases&)> queuedOnItsServer(
    const EventRef& ref, EditOf edit)
{
    return [ref, edit](const CommandScope& command, const UndoStep::Aliases& aliases) {
        return editOnItsServer(command, aliases, ref, edit);
    };
}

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

/// A deleted event made again on the server of `command`, whose scope has
/// ended, with its key; a refusal is told when its account is shown again,
/// and an account shown again meanwhile reads its events again.
QCoro::Task<void> createOnItsServer(CommandScope command, EventSnapshot snapshot)
{
    const AdminAPI maker = command.api();
    QCoro::Task<Tried<std::optional<EventRef>>> adding = tried(command,
        maker.addEvent(
            snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end, snapshot.recurrence, snapshot.props));
    const Tried<std::optional<EventRef>> added = co_await std::move(adding);
    if (!added)
        co_return;
    if (const std::optional<ServerScope> shown = command.shown())
        (*shown)->reloadAfterEdit(true);
}

} // namespace

UndoStep GridEditsSection::moveStep(const EventRef& ref, const Times& from, const Times& to, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runMove(model, ref, from, to, name); },
        queuedOnItsServer(ref, [to](const EventRef& now) {
            return changeOf(now, EventChange { {}, to.first, to.second, {} });
        }) };
}

UndoStep GridEditsSection::changeStep(
    const EventRef& ref, const QString& name, const EventChange& apply, const EventChange& inverse)
{
    return UndoStep { name, [=](CalendarModel& model) { return runChange(model, ref, name, apply, inverse); },
        queuedOnItsServer(ref, [apply](const EventRef& now) { return changeOf(now, apply); }) };
}

UndoStep GridEditsSection::deleteStep(const EventRef& ref, const EventSnapshot& snapshot, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runDelete(model, ref, snapshot, name); },
        queuedOnItsServer(ref, [](const EventRef& now) { return QueuedEdit::deletion(now, std::nullopt); }) };
}

UndoStep GridEditsSection::createStep(const EventSnapshot& snapshot, const EventRef& replacing, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runCreate(model, snapshot, replacing, name); },
        [snapshot](
            const CommandScope& command, const UndoStep::Aliases&) { return createOnItsServer(command, snapshot); } };
}

UndoStep GridEditsSection::allDayStep(const EventRef& ref, const QDateTime& first, const QDateTime& after)
{
    const QJsonObject days { { u"startDate"_s, CalendarModel::dayKey(first) },
        { u"endDate"_s, CalendarModel::dayKey(after) } };
    return UndoStep { u"All-Day"_s, [=](CalendarModel& model) { return runAllDay(model, ref, first, after); },
        queuedOnItsServer(ref, [days](const EventRef& now) {
            return changeOf(now, EventChange { {}, {}, {}, QJsonObject { { u"allDay"_s, days } } });
        }) };
}

UndoStep GridEditsSection::timedStep(const EventRef& ref, const QDateTime& start, const QDateTime& end)
{
    return UndoStep { u"All-Day"_s, [=](CalendarModel& model) { return runTimed(model, ref, start, end); },
        queuedOnItsServer(ref, [start, end](const EventRef& now) {
            return changeOf(now, EventChange { {}, start, end, QJsonObject { { u"timed"_s, true } } });
        }) };
}

UndoStep GridEditsSection::calendarStep(const EventRef& ref, const QString& calendarId)
{
    return UndoStep { u"Calendar Change"_s, [=](CalendarModel& model) { return runCalendar(model, ref, calendarId); },
        queuedOnItsServer(ref, [calendarId](const EventRef& now) {
            return changeOf(now, EventChange { {}, {}, {}, QJsonObject { { u"calendarTo"_s, calendarId } } });
        }) };
}
