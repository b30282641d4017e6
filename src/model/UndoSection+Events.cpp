// UndoSection: the undo steps of events (move, change, delete and make
// again, all-day and timed, calendar) and the earlier values of a change's
// properties.
#include "model/GridEditsSection.h"
#include "model/Tried.h"
#include "model/UndoSection.h"

#include "model/CalendarModel.h"
#include "model/EditQueueSection.h"
#include "model/ServerScope.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Times = UndoSection::Times;

// Moves the event to `to` and gives back the same step with the two time pairs swapped: a step
// from 11:00 to 9:00 returns one from 9:00 to 11:00. The parameters other than the model are taken
// by value, because the coroutine can outlive the step that started it.
QCoro::Task<std::optional<UndoStep>> runMove(CalendarModel& model, EventRef ref, Times from, Times to, QString name)
{
    // The model may be destroyed while the task is suspended, so after a co_await it is reached
    // only through the guard, never through the reference.
    QPointer<CalendarModel> guard(&model);
    // The step may have been recorded before the event was deleted and made again; `current`
    // follows the aliases that runCreate writes.
    const EventRef r = model.undoHistory().current(ref);
    const GridEdit edit(GridEdit::Move { r, to.first, to.second });
    co_await model.gridEdits().commit(edit, true, false);
    if (!guard)
        co_return std::nullopt;
    // The reverse comes back whatever the commit did.
    co_return guard->undoHistory().moveStep(r, to, from, name);
}

// Applies `apply` and returns a step in which `apply` and `inverse` have changed places, so undo
// and redo can alternate without reading the event again. Unlike runMove it gives back no step
// when the edit reports that it was not made.
QCoro::Task<std::optional<UndoStep>> runChange(
    CalendarModel& model, EventRef ref, QString name, EventChange apply, EventChange inverse)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const bool made
        = co_await model.gridEdits().changeEvent(r, apply.title, apply.start, apply.end, apply.props, false);
    if (!guard || !made)
        co_return std::nullopt;
    co_return guard->undoHistory().changeStep(r, name, inverse, apply);
}

// Deletes the event. The snapshot plays no part in the deletion; it is carried along so that the
// returned step can make the event again, and `r` goes with it as the reference the new event will
// replace.
QCoro::Task<std::optional<UndoStep>> runDelete(CalendarModel& model, EventRef ref, EventSnapshot snapshot, QString name)
{
    QPointer<CalendarModel> guard(&model);
    if (!model.connection())
        co_return std::nullopt;
    const EventRef r = model.undoHistory().current(ref);
    // Clears the selection only if it is this very event; a selection of another event or another
    // kind of item stays.
    if (const std::optional<Selection> selection = model.gridEdits().selection()) {
        const auto* item = std::get_if<Selection::Event>(&selection->item);
        if (item && item->event.ref() == r)
            model.gridEdits().setSelection(std::nullopt);
    }
    model.editQueue().applyLocally(r, true);
    model.editQueue().queueDelete(r);
    co_await model.reloadAfterEdit(true);
    if (!guard)
        co_return std::nullopt;
    co_return guard->undoHistory().createStep(snapshot, r, name);
}

// Makes a deleted event again from its snapshot. The new event has its own reference, so an alias
// from the old one is stored. For example, event A is moved, then deleted; undoing the deletion
// makes B and stores A to B, and the older move step, which still names A, then works on B.
QCoro::Task<std::optional<UndoStep>> runCreate(
    CalendarModel& model, EventSnapshot snapshot, EventRef replacing, QString name)
{
    QPointer<CalendarModel> guard(&model);
    // Taken before the first co_await, so the connection and client stay those the step began
    // with.
    const ServerScope begun = ServerScope::of(&model);
    if (!begun.connection())
        co_return std::nullopt;
    const AdminAPI api = begun.api();
    const QJsonValue color = snapshot.props.value(u"colorId"_s);
    // Shows the event before the server has answered; the returned id lets `madeAs` match it to
    // the real one later. The color is passed only if it is a string, and all-day is decided by
    // the presence of the key, not by its value.
    const QUuid placeholder
        = model.editQueue().showMade(snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end,
            color.isString() ? std::optional(color.toString()) : std::nullopt, snapshot.props.contains(u"allDay"_s));
    // Queued edits, such as the deletion this reverses, reach the server first.
    co_await model.editQueue().sendQueued();
    // Made again on the server it was deleted from, even when the model has
    // moved to another meanwhile; nothing of it shows there.
    if (!guard)
        co_return std::nullopt;
    // Two levels of optional: the outer is empty when the call gave no result, the inner when it
    // gave a result without a reference to the new event.
    const std::optional<std::optional<EventRef>> added = co_await reported(begun,
        api.addEvent(
            snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end, snapshot.recurrence, snapshot.props));
    if (!added)
        co_return std::nullopt;
    const std::optional<EventRef> made = *added;
    guard->editQueue().madeAs(placeholder, made, snapshot.recurrence && !snapshot.recurrence->isEmpty());
    co_await guard->reloadAfterEdit(true);
    // Without a reference there is nothing a delete step could name. Once the scope has ended no
    // alias may be written either, since `reset` has to leave the map free of the old server's
    // events.
    if (begun.ended() || !made)
        co_return std::nullopt;
    // Copied after the last co_await, so that aliases stored by steps running at the same time are
    // not overwritten by an older copy.
    QHash<EventRef, EventRef> alias = guard->undoHistory().refAlias();
    alias.insert(replacing, *made);
    guard->undoHistory().setRefAlias(alias);
    co_return guard->undoHistory().deleteStep(*made, snapshot, name);
}

// Makes the event all-day over the given days, or moves it to them if it already is.
QCoro::Task<std::optional<UndoStep>> runAllDay(CalendarModel& model, EventRef ref, QDateTime first, QDateTime after)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event)
        co_return std::nullopt;
    // The reverse is built before the edit, while the event still has its earlier times: one timed
    // 9:00 to 10:00 gives a timed step with those times, an all-day one gives its earlier days.
    UndoStep back;
    if (event->allDay) {
        const auto [was, wasAfter] = EventSnapshot::allDayDays(*event, model.calendar());
        back = model.undoHistory().allDayStep(r, was, wasAfter);
    } else {
        back = model.undoHistory().timedStep(r, event->start, event->end);
    }
    co_await model.gridEdits().setAllDay(r, first, after);
    if (!guard)
        co_return std::nullopt;
    co_return back;
}

// Gives the event clock times; the reverse makes it all-day again.
QCoro::Task<std::optional<UndoStep>> runTimed(CalendarModel& model, EventRef ref, QDateTime start, QDateTime end)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event)
        co_return std::nullopt;
    // Worked out before the co_await because it needs the model's calendar, and the model may be
    // gone afterwards.
    const auto [first, after] = EventSnapshot::allDayDays(*event, model.calendar());
    co_await model.gridEdits().setTimed(r, start, end);
    if (!guard)
        co_return std::nullopt;
    co_return guard->undoHistory().allDayStep(r, first, after);
}

// Moves the event to another calendar by way of the `calendarTo` property.
QCoro::Task<std::optional<UndoStep>> runCalendar(CalendarModel& model, EventRef ref, QString calendarId)
{
    QPointer<CalendarModel> guard(&model);
    const EventRef r = model.undoHistory().current(ref);
    const QJsonObject props { { u"calendarTo"_s, calendarId } };
    const bool made = co_await model.gridEdits().changeEvent(r, std::nullopt, std::nullopt, std::nullopt, props, false);
    if (!guard || !made)
        co_return std::nullopt;
    // The event is now named by its new calendar and its unchanged id. Moving e1 from work to home
    // returns a step for (home, e1) that leads to work; the way back comes from `r`, the place the
    // event was really in.
    co_return guard->undoHistory().calendarStep(EventRef { calendarId, r.eventId }, r.calendarId);
}

} // namespace

UndoStep UndoSection::moveStep(const EventRef& ref, const Times& from, const Times& to, const QString& name)
{
    // The lambda copies its values and is no coroutine itself: it hands them to runMove, whose
    // frame holds its own copies. The step can therefore be destroyed while its task runs. The
    // other steps below are built the same way.
    return UndoStep { name, [=](CalendarModel& model) { return runMove(model, ref, from, to, name); } };
}

UndoStep UndoSection::changeStep(
    const EventRef& ref, const QString& name, const EventChange& apply, const EventChange& inverse)
{
    return UndoStep { name, [=](CalendarModel& model) { return runChange(model, ref, name, apply, inverse); } };
}

UndoStep UndoSection::deleteStep(const EventRef& ref, const EventSnapshot& snapshot, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runDelete(model, ref, snapshot, name); } };
}

UndoStep UndoSection::createStep(const EventSnapshot& snapshot, const EventRef& replacing, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runCreate(model, snapshot, replacing, name); } };
}

UndoStep UndoSection::allDayStep(const EventRef& ref, const QDateTime& first, const QDateTime& after)
{
    // Carries the same title as timedStep, so undo and redo read alike whichever way the switch
    // goes.
    return UndoStep { u"All-Day"_s, [=](CalendarModel& model) { return runAllDay(model, ref, first, after); } };
}

UndoStep UndoSection::timedStep(const EventRef& ref, const QDateTime& start, const QDateTime& end)
{
    return UndoStep { u"All-Day"_s, [=](CalendarModel& model) { return runTimed(model, ref, start, end); } };
}

UndoStep UndoSection::calendarStep(const EventRef& ref, const QString& calendarId)
{
    return UndoStep { u"Calendar Change"_s, [=](CalendarModel& model) { return runCalendar(model, ref, calendarId); } };
}

// Uses only the keys of `props`, not their values, and looks each up in `detail`, which must date
// from before the change. One unknown key voids the whole result, as a partial undo would restore
// only some properties. Empty `props` gives an empty object, not none.
std::optional<QJsonObject> UndoSection::undoProps(const QJsonObject& props, const std::optional<EventDetail>& detail)
{
    if (!detail)
        return std::nullopt;
    QJsonObject earlier;
    for (auto it = props.constBegin(); it != props.constEnd(); ++it) {
        const QString& key = it.key();
        if (key == u"colorId"_s) {
            // A missing color is written as null instead of being left out, so the reverse still
            // names the key.
            earlier.insert(key, detail->colorId ? QJsonValue(*detail->colorId) : QJsonValue(QJsonValue::Null));
        } else if (key == u"free"_s) {
            earlier.insert(key, detail->free);
        } else if (key == u"visibility"_s) {
            // `confidential` goes back as `private`; other values pass unchanged.
            earlier.insert(key, detail->visibility == u"confidential"_s ? u"private"_s : detail->visibility);
        } else if (key == u"location"_s) {
            earlier.insert(key, detail->location);
        } else if (key == u"resource"_s) {
            earlier.insert(key, QJsonValue(QJsonValue::Null));
        } else if (key == u"description"_s) {
            earlier.insert(key, detail->description);
        } else if (key == u"reminders"_s) {
            // Null stands for the default reminders, and an array for the event's own. An event
            // with neither defaults nor overrides gives an empty array, which keeps the two cases
            // apart.
            if (detail->reminders.useDefault) {
                earlier.insert(key, QJsonValue(QJsonValue::Null));
            } else {
                QJsonArray list;
                for (const EventDetail::Reminder& reminder : detail->reminders.overrides)
                    list.append(QJsonObject { { u"method"_s, reminder.method }, { u"minutes"_s, reminder.minutes } });
                earlier.insert(key, list);
            }
        } else if (key == u"response"_s) {
            // Stays `needsAction` if no attendee is marked as self or that attendee has no
            // response; the first one marked as self decides.
            QString response = u"needsAction"_s;
            for (const EventDetail::Attendee& attendee : detail->attendees) {
                if (attendee.isSelf.value_or(false)) {
                    response = attendee.response.value_or(response);
                    break;
                }
            }
            earlier.insert(key, response);
        } else if (key == u"meet"_s) {
            // Only whether a meeting exists is kept, not its details; `zoom` works the same way.
            earlier.insert(key, detail->meet.has_value());
        } else if (key == u"zoom"_s) {
            earlier.insert(key, detail->zoom.has_value());
        } else if (key == u"attendees"_s) {
            QJsonArray list;
            for (const EventDetail::Attendee& attendee : detail->attendees) {
                // Only the address and, when true, the optional mark are kept; the attendees'
                // responses are not.
                QJsonObject entry { { u"email"_s, attendee.email } };
                if (attendee.optional.value_or(false))
                    entry.insert(u"optional"_s, true);
                list.append(entry);
            }
            earlier.insert(key, list);
        } else {
            // A key this cannot read back: no undo for the change.
            return std::nullopt;
        }
    }
    return earlier;
}
