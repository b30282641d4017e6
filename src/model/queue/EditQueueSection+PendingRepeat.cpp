// EditQueueSection: the held change of an event's repeat rule: its shown copies,
// its hold and its sending.
#include "model/queue/EditQueueSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/undo/UndoSection.h"

#include "model/queue/Occurrences.h"

#include <QPointer>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

UndoStep repeatStep(const EventRef& ref, const QString& title, const QDateTime& start, const QDateTime& end,
    const QStringList& lines, const RepeatBack& back);

/// The step's one edit, of the event `ref` names now: queued on the model
/// while the command's scope lasts; once it ended (the rest of a combined
/// step after a switch), it joins that account's edits not yet sent.
QCoro::Task<std::optional<UndoStep>> runRepeat(CommandScope command, UndoStep::Aliases aliases, EventRef ref,
    QString title, QDateTime start, QDateTime end, QStringList lines, RepeatBack back)
{
    QueuedEdit edit;
    edit.ref = UndoSection::followed(aliases, ref);
    edit.title = title;
    edit.start = start;
    edit.end = end;
    edit.recurrence = lines;
    QPointer<CalendarModel> model = command.current() ? command.begun().model() : nullptr;
    if (!model) {
        EditQueueSection::queueFor(command, edit);
        co_return std::nullopt;
    }
    if (!model->connection())
        co_return std::nullopt;
    model->editQueue().queueChange(edit.ref, edit.title, edit.start, edit.end, edit.recurrence);
    QCoro::Task<void> reloading = model->reloadAfterEdit(true);
    co_await std::move(reloading);
    if (!model)
        co_return std::nullopt;
    co_return repeatStep(ref, back.title, back.start, back.end, back.lines, RepeatBack { title, start, end, lines });
}

/// "Repeat": gives the event this title, these times and these repeat lines (none: no repetition).
UndoStep repeatStep(const EventRef& ref, const QString& title, const QDateTime& start, const QDateTime& end,
    const QStringList& lines, const RepeatBack& back)
{
    return UndoStep { u"Repeat"_s, [=](const CommandScope& command, const UndoStep::Aliases& aliases) {
                         return runRepeat(command, aliases, ref, title, start, end, lines, back);
                     } };
}

} // namespace

void EditQueueSection::layOutPending()
{
    if (!pendingRepeat())
        return;
    const PendingRepeat p = *pendingRepeat();
    const QString key = p.seriesKey();

    QList<CalendarEvent> events = core().events();
    events.removeIf([&](const CalendarEvent& event) {
        if (event.calendarId != p.ref.calendarId)
            return false;
        const bool standIn = p.isStandIn(event.eventId);
        const bool belongs = event.recurringEventId == key || event.eventId == p.ref.eventId || standIn;
        return belongs && (standIn || event.start >= p.anchor);
    });

    const qint64 shift = p.original.start.msecsTo(p.base.start);
    const QDateTime first = p.scope == RepeatScope::Following ? p.base.start : p.anchor.addMSecs(shift);
    const qint64 length = p.base.start.msecsTo(p.base.end);
    const Calendar cal = core().calendar();
    const std::optional<QDateTime> laidOutEnd = cal.addDays(core().anchor(), core().loadedDays().upper);
    const QDateTime end = laidOutEnd ? std::max(*laidOutEnd, p.base.end) : p.base.end;
    const QList<QDateTime> starts = p.rule ? Occurrences::of(*p.rule, first, end, cal) : QList { p.base.start };

    for (qsizetype i = 0; i < starts.size(); ++i) {
        CalendarEvent copy;
        copy.calendarId = p.base.calendarId;
        copy.calendar = p.base.calendar;
        copy.color = p.base.color;
        copy.title = p.base.title;
        copy.start = starts.at(i);
        copy.end = copy.start.addMSecs(length);
        copy.availability = p.base.availability;
        copy.free = p.base.free;
        copy.response = p.base.response;
        const bool own = std::llabs(copy.start.msecsTo(p.base.start)) < 1000;
        copy.eventId = own ? p.ref.eventId : p.standInPrefix() + QString::number(i);
        if (p.rule)
            copy.recurringEventId = key;
        events.append(copy);
    }
    core().setEvents(events);
}

void EditQueueSection::holdPending()
{
    const ModelTask hold;
    setPendingTask(hold);
    after(repeatHold, [this, hold] {
        if (!hold.isCancelled())
            sendPending();
    });
}

void EditQueueSection::sendPending()
{
    const std::optional<PendingRepeat> held = takePendingRepeat();
    if (!held || !core().connection())
        return; // without a server there is nowhere to send it
    const PendingRepeat& p = *held;
    QStringList lines;
    if (p.rule)
        lines = QStringList { p.rule->line(core().calendar()) } + p.kept;
    const bool moved = p.base.start != p.original.start || p.base.end != p.original.end;

    QueuedEdit edit;
    edit.ref = p.ref;
    if (p.base.title != p.original.title)
        edit.title = p.base.title;
    if (moved) {
        edit.start = p.base.start;
        edit.end = p.base.end;
    }
    edit.recurrence = lines;
    edit.props = p.props;
    edit.scope = p.scope;

    // A single event made to repeat, with nothing else folded in, can be undone.
    if (!p.scope && !p.series && p.props.isEmpty() && !lines.isEmpty())
        m_undoHistory.record(repeatStep(p.ref, p.original.title, p.original.start, p.original.end, {},
            RepeatBack { p.base.title, p.base.start, p.base.end, lines }));
    queueChange(edit.ref, edit.title, edit.start, edit.end, edit.recurrence, edit.props, edit.scope, false);
    // The new rule's occurrences beyond the laid-out days come only with a
    // full load of the window.
    core().setLoadedRange(std::nullopt);
}
