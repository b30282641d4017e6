// GridEditsSection: changing an event's fields and the switch between all-day
// and timed.
#include "model/grid/GridEditsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"
#include "model/undo/UndoSection.h"

#include "model/core/ServerScope.h"
#include "model/grid/EventSnapshot.h"

#include "records/EventColors.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The props keys a held repeat change takes in.
bool foldable(const QJsonObject& props)
{
    // One key outside this list keeps the whole change from folding. Empty props pass, since
    // all_of is true for no keys, so a change of title or times alone can fold.
    static const QStringList details { u"colorId"_s, u"free"_s, u"visibility"_s, u"location"_s, u"description"_s };
    const QStringList keys = props.keys();
    return std::all_of(keys.cbegin(), keys.cend(), [](const QString& key) { return details.contains(key); });
}

/// Merges `props` into `into`, the new value winning.
void mergeInto(QJsonObject& into, const QJsonObject& props)
{
    // The merge is shallow: a nested object is replaced whole, and keys missing from `props` keep
    // their earlier value.
    for (auto it = props.constBegin(); it != props.constEnd(); ++it)
        into.insert(it.key(), it.value());
}

/// The calendar a change moves the event to ("calendarTo"); none when it
/// names none or the event's own.
std::optional<QString> calendarMovedTo(const EventRef& ref, const QJsonObject& props)
{
    // A missing key reads as an undefined value, which is not a string, so it needs no test of its
    // own.
    const QJsonValue calendarTo = props.value(u"calendarTo"_s);
    if (!calendarTo.isString() || calendarTo.toString() == ref.calendarId)
        return std::nullopt;
    return calendarTo.toString();
}

} // namespace

std::optional<QString> GridEditsSection::colorFor(const QJsonValue& colorId, const QString& calendarId) const
{
    // A null or unknown colour id falls through to the calendar's background, so clearing an
    // event's colour shows it in its calendar's colour. The result is empty when the calendar
    // isn't listed either.
    if (colorId.isString())
        if (const std::optional<QString> hex = EventColors::hex(colorId.toString()))
            return hex;
    const QList<CalendarInfo> infos = m_calendars.calendarInfos();
    for (const CalendarInfo& info : infos)
        if (info.id == calendarId)
            return info.backgroundColor;
    return std::nullopt;
}

QCoro::Task<bool> GridEditsSection::changeEvent(EventRef ref, std::optional<QString> title,
    std::optional<QDateTime> start, std::optional<QDateTime> end, QJsonObject props, bool notify,
    std::optional<QJsonObject> undoProps)
{
    return changeEventGoingAhead(ref, title, start, end, props, notify, undoProps, {});
}

// The arguments are taken by value because the coroutine can wait on a question after the caller's
// own copies are gone. True means the change was folded or queued, not that the server accepted
// it. `goingAhead` runs once the change can no longer be refused, and is told whether a repeat
// scope was chosen; it does not run when the change is refused, dismissed or folded.
QCoro::Task<bool> GridEditsSection::changeEventGoingAhead(EventRef ref, std::optional<QString> title,
    std::optional<QDateTime> start, std::optional<QDateTime> end, QJsonObject props, bool notify,
    std::optional<QJsonObject> undoProps, std::function<void(bool scoped)> goingAhead)
{
    QPointer<CalendarModel> self(&core());
    if (m_reach.editsRefused())
        co_return false;
    // Without a server the change could never be queued: it is not shown either.
    if (!core().connection())
        co_return false;
    // Taken before the first wait, so that a switch made while the question is open can be noticed
    // afterwards.
    const ServerScope begun = ServerScope::of(self);
    m_overlay.touchedStructureEvent(ref);
    // This has to come before `goingAhead` and applyChange(), which overwrite the loaded event
    // that is handed over here.
    if (props.contains(u"allDay"_s))
        if (const std::optional<CalendarEvent> loaded = core().event(ref))
            m_editQueue.keepTimes(*loaded);
    const EventChange change { title, start, end, props };

    // A repeat change held for the event takes a change of its details;
    // any other change sends it first and begins again.
    if (const std::optional<PendingRepeat> held = m_editQueue.pendingRepeat(); held && held->covers(ref)) {
        // Folding skips `goingAhead`. setAllDay() and setTimed() don't lose theirs by it, as
        // "allDay" and "timed" are not foldable keys.
        if (foldIntoHeld(ref, *held, change))
            co_return true;
        // The second run starts from the top with the same arguments, and `goingAhead` is called
        // there, not here. It ends only if sendPending() leaves no held change that covers this
        // event; otherwise the call would repeat itself.
        m_editQueue.sendPending();
        QCoro::Task<bool> again = changeEventGoingAhead(ref, title, start, end, props, notify, undoProps, goingAhead);
        co_return co_await std::move(again);
    }

    // Which occurrences a change of a repeating event covers.
    std::optional<RepeatScope> scope;
    if (isRepeating(ref)) {
        QCoro::Task<std::optional<RepeatScope>> choosing = chooseScope();
        scope = co_await std::move(choosing);
        // An empty scope here is a dismissed question and stops the change. Past this block an
        // empty scope can therefore only mean an event that doesn't repeat, which is what the undo
        // steps below rely on.
        if (begun.ended() || !scope)
            co_return false;
    }
    if (goingAhead)
        goingAhead(scope.has_value());

    // A copy from after `goingAhead` but before applyChange(). The undo step needs the former
    // title and times, and the series shift is measured from them, so reading the event any later
    // would give the new values and a shift of zero.
    const std::optional<CalendarEvent> old = core().event(ref);
    const std::optional<QString> target = calendarMovedTo(ref, props);
    // The undo steps (none for a repeating event's change), then the local
    // copies: the event and its listing, its series, its calendar.
    if (!scope && old)
        recordChange(ref, *old, change, target, undoProps);
    // This goes before the calendar move, since it finds the event by `ref`, which still names the
    // old calendar.
    applyChange(ref, change);
    if (old)
        applyToSeries(ref, *old, change, scope);
    if (target && old)
        applyCalendarMove(ref, *old, *target);

    // The queue gets the original `ref` even when the event has moved on screen: the server still
    // has it in the old calendar, and the move itself travels in `props`.
    m_editQueue.queueChange(ref, title, start, end, std::nullopt, props, scope, notify);
    // The server makes the video call and sends the invitations without the queue's wait.
    // Nothing is written after this wait, so it needs no check of its own.
    if (props.contains(u"meet"_s) || props.contains(u"attendees"_s)) {
        // The outcome of sending is dropped, so the caller gets true even if it fails.
        QCoro::Task<bool> sending = m_editQueue.sendQueued();
        co_await std::move(sending);
    }
    co_return true;
}

bool GridEditsSection::foldIntoHeld(const EventRef& ref, const PendingRepeat& held, const EventChange& change)
{
    const std::optional<CalendarEvent> loaded = core().event(ref);
    // Both tests come before anything is written, so a false answer leaves the held change as it
    // was for the caller to send.
    if (!foldable(change.props) || !loaded)
        return false;
    PendingRepeat folded = held;
    if (change.title)
        folded.base.title = *change.title;
    // The base may be another occurrence than the one changed, so it is shifted rather than set.
    // With a base on Monday 09:00 and the event moved from Wednesday 09:00 to 09:30, the base goes
    // to Monday 09:30. The end shifts by its own difference, so a new length carries over too.
    if (change.start)
        folded.base.start = folded.base.start.addMSecs(loaded->start.msecsTo(*change.start));
    if (change.end)
        folded.base.end = folded.base.end.addMSecs(loaded->end.msecsTo(*change.end));
    if (change.props.contains(u"colorId"_s))
        folded.base.color = colorFor(change.props.value(u"colorId"_s), ref.calendarId);
    if (change.props.value(u"free"_s).isBool())
        folded.base.free = change.props.value(u"free"_s).toBool();
    // Location, description and visibility have no field set in the base above; they are carried
    // by the merged props alone.
    mergeInto(folded.props, change.props);
    // The two calls after this take no argument, so the folded change has to be stored first.
    m_editQueue.setPendingRepeat(folded);
    m_editQueue.layOutPending();
    m_editQueue.holdPending();
    return true;
}

void GridEditsSection::recordChange(const EventRef& ref, const CalendarEvent& old, const EventChange& change,
    const std::optional<QString>& target, const std::optional<QJsonObject>& undoProps)
{
    // A target exists only if "calendarTo" is present, so a size of one means the move is the
    // whole change. The step names the event where it will be and the calendar to return to: for a
    // move from A to B, the event in B and calendar A.
    if (change.props.size() == 1 && target)
        m_undoHistory.record(calendarStep(EventRef { *target, ref.eventId }, ref.calendarId));
    // Former values of props can't be worked out here, so without `undoProps` no further step is
    // made. setAllDay() and setTimed() depend on this: they record their own step, and a second
    // one here would double it.
    if (!change.props.isEmpty() && !undoProps)
        return;
    // Only fields the change touches are filled in, so undoing leaves the others as they are by
    // then.
    EventChange back;
    back.props = undoProps.value_or(QJsonObject {});
    if (change.title)
        back.title = old.title;
    if (change.start)
        back.start = old.start;
    if (change.end)
        back.end = old.end;
    const QString name = change.title && change.props.isEmpty() ? u"Rename"_s : u"Change"_s;
    m_undoHistory.record(changeStep(ref, name, back, change));
}

void GridEditsSection::applyChange(const EventRef& ref, const EventChange& change)
{
    const QJsonObject& props = change.props;
    m_editQueue.applyLocally(
        ref, false,
        [&](CalendarEvent& event) {
            if (change.title)
                event.title = *change.title;
            if (change.start)
                event.start = *change.start;
            if (change.end)
                event.end = *change.end;
            // Presence is tested rather than type, because a null colour id is a change too: back
            // to the calendar's colour.
            if (props.contains(u"colorId"_s))
                event.color = colorFor(props.value(u"colorId"_s), ref.calendarId);
            if (props.value(u"free"_s).isBool())
                event.free = props.value(u"free"_s).toBool();
            if (props.value(u"response"_s).isString())
                event.response = props.value(u"response"_s).toString();
            // Without "allDay" this is an empty object and both tests fail. Only the day fields
            // are set here; setAllDay() has already written the matching start and end.
            const QJsonObject days = props.value(u"allDay"_s).toObject();
            if (days.value(u"startDate"_s).isString() && days.value(u"endDate"_s).isString()) {
                event.allDay = true;
                event.startDate = days.value(u"startDate"_s).toString();
                event.endDate = days.value(u"endDate"_s).toString();
            }
            // The key's presence is enough; its value is not read. The days are cleared along with
            // the flag so that no all-day dates remain on a timed event.
            if (props.contains(u"timed"_s)) {
                event.allDay = false;
                event.startDate.reset();
                event.endDate.reset();
            }
        },
        [&](Listings::Listing& listing) {
            if (change.title)
                listing.title = *change.title;
            if (change.start)
                listing.start = *change.start;
            if (change.end)
                listing.end = *change.end;
        });
}

void GridEditsSection::applyToSeries(
    const EventRef& ref, const CalendarEvent& old, const EventChange& change, const std::optional<RepeatScope>& scope)
{
    const QJsonObject& props = change.props;
    // Occurrences lie on different days, so they get the difference, not the new time. Moving
    // 10:00–11:00 to 10:30–12:00 gives shifts of 30 and 60 minutes, and another day's 10:00–11:00
    // becomes 10:30–12:00 as well. A time that isn't changed shifts by zero.
    const qint64 startShift = change.start ? old.start.msecsTo(*change.start) : 0;
    const qint64 endShift = change.end ? old.end.msecsTo(*change.end) : 0;
    m_editQueue.applyToSeries(ref, scope, [&](CalendarEvent& other) {
        if (change.title)
            other.title = *change.title;
        other.start = other.start.addMSecs(startShift);
        other.end = other.end.addMSecs(endShift);
        if (props.contains(u"colorId"_s))
            other.color = colorFor(props.value(u"colorId"_s), ref.calendarId);
        if (props.value(u"free"_s).isBool())
            other.free = props.value(u"free"_s).toBool();
    });
}

void GridEditsSection::applyCalendarMove(const EventRef& ref, const CalendarEvent& old, const QString& target)
{
    // infoOf() returns pointers into this list, so it has to stay alive and unmodified while
    // `from` and `to` are used.
    const QList<CalendarInfo> infos = m_calendars.calendarInfos();
    const auto infoOf = [&infos](const QString& id) -> const CalendarInfo* {
        for (const CalendarInfo& info : infos)
            if (info.id == id)
                return &info;
        return nullptr;
    };
    const CalendarInfo* from = infoOf(ref.calendarId);
    const CalendarInfo* to = infoOf(target);
    // A colour equal to the old calendar's counts as inherited and is swapped for the new
    // calendar's; a differing one stays with the event. If the old calendar isn't listed, whatever
    // colour the event has counts as its own.
    const bool ownColor = old.color && old.color != (from ? from->backgroundColor : std::nullopt);
    m_editQueue.applyLocally(ref, false, [&](CalendarEvent& event) {
        event.calendarId = target;
        if (to)
            event.calendar = to->summary;
        if (!ownColor)
            event.color = to ? to->backgroundColor : std::nullopt;
    });
    // The selection that shows the event follows it into its new calendar.
    if (const std::optional<Selection> selected = m_editState.selection()) {
        const auto* item = std::get_if<Selection::Event>(&selected->item);
        // Looked up under the new calendar, because the event no longer answers to `ref` after the
        // step above.
        const std::optional<CalendarEvent> moved = core().event(EventRef { target, ref.eventId });
        if (item && item->event.ref() == ref && moved) {
            // The key contains the calendar, so the old one would no longer match. An all-day
            // event "e7" moved to "work" gets "d:work:e7".
            const QString key = moved->allDay ? u"d:"_s + target + u':' + ref.eventId : CalendarModel::eventKey(*moved);
            m_editState.setSelection(Selection { key, Selection::Event { *moved }, selected->rect });
        }
    }
}

std::pair<QDateTime, QDateTime> GridEditsSection::allDayDays(const CalendarEvent& event) const
{
    return EventSnapshot::allDayDays(event, core().calendar());
}

QCoro::Task<void> GridEditsSection::setAllDay(EventRef ref, QDateTime first, QDateTime after)
{
    const QJsonObject days { { u"startDate"_s, CalendarModel::dayKey(first) },
        { u"endDate"_s, CalendarModel::dayKey(after) } };
    const QJsonObject props { { u"allDay"_s, days } };
    // Recorded and shown only once the change goes ahead (edits on, a scope
    // chosen), so a refused change leaves neither a step nor a stray copy.
    const std::function<void(bool)> goingAhead = [this, ref, first, after, days](bool scoped) {
        const std::optional<CalendarEvent> loaded = core().event(ref);
        if (loaded && !scoped) {
            // The step restores the form the event had: a timed event gets back its start and end,
            // an all-day one its former days. It must be recorded before the local change below
            // overwrites them.
            if (loaded->allDay) {
                const auto present = allDayDays(*loaded);
                m_undoHistory.record(allDayStep(ref, present.first, present.second));
            } else {
                m_undoHistory.record(timedStep(ref, loaded->start, loaded->end));
            }
        }
        // Start and end are written here because the change itself is passed without them: it
        // sends the days alone, and applyToSeries() then shifts no other occurrence.
        m_editQueue.applyLocally(ref, false, [&](CalendarEvent& event) {
            event.allDay = true;
            event.startDate = days.value(u"startDate"_s).toString();
            event.endDate = days.value(u"endDate"_s).toString();
            event.start = first;
            event.end = after;
        });
    };
    QCoro::Task<bool> changing
        = changeEventGoingAhead(ref, std::nullopt, std::nullopt, std::nullopt, props, false, std::nullopt, goingAhead);
    co_await std::move(changing);
}

QCoro::Task<void> GridEditsSection::setTimed(EventRef ref, QDateTime start, QDateTime end)
{
    const QJsonObject props { { u"timed"_s, true } };
    const std::function<void(bool)> goingAhead = [this, ref](bool scoped) {
        const std::optional<CalendarEvent> loaded = core().event(ref);
        if (loaded && loaded->allDay && !scoped) {
            const auto present = allDayDays(*loaded);
            m_undoHistory.record(allDayStep(ref, present.first, present.second));
        }
        // Start and end are left alone: changeEventGoingAhead() reads the event after this
        // callback and measures the series' shift from them, then applyChange() sets the new ones.
        m_editQueue.applyLocally(ref, false, [](CalendarEvent& event) {
            event.allDay = false;
            event.startDate.reset();
            event.endDate.reset();
        });
    };
    QCoro::Task<bool> changing
        = changeEventGoingAhead(ref, std::nullopt, start, end, props, false, std::nullopt, goingAhead);
    co_await std::move(changing);
}
