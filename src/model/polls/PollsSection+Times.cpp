// PollsSection: the edited poll, the commands on its selected times and its grid times.
#include "model/polls/PollsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/polls/PollListSection.h"
#include "model/reach/ReachSection.h"
#include "model/undo/UndoSection.h"

#include "base/IsoDate.h"

#include <QJsonArray>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Changes the times of the edited poll in one of two ways, chosen by the poll's id. A draft is
// edited as a copy: recordDraft keeps the state as it was, then setPollDraft puts the copy in
// place, so that order matters. A created poll is changed through the server: a coroutine sends
// the request by changedTimes, records the undo step once there is an answer, and puts the
// answered poll into the list. A refusal leaves both the history and the list untouched.
const QString kRemove = u"remove"_s;
const QString kEnable = u"enable"_s;

// Gives the name an undo step shows for an action; whatever is neither "remove" nor "enable" is
// named as disabling.
QString timesName(const QString& action)
{
    if (action == kRemove)
        return u"Remove Times"_s;
    return action == kEnable ? u"Enable Times"_s : u"Disable Times"_s;
}

/// Sends `body`, a change of a server poll's times, as a command begun in
/// `begun`: to its end on its own server, a refusal after a switch told to
/// its account when it is shown again. The poll as the server answers it,
/// none when refused; once the scope ended meanwhile, `ScopeEnded`: what
/// follows is the scope's own, and the state here the next account's.
QCoro::Task<std::optional<Poll>> changedTimes(ServerScope begun, QString pollId, QJsonObject body)
{
    const CommandScope command(begun);
    QCoro::Task<Tried<Poll>> sending
        = command.send([pollId, body](const AdminAPI& api) { return api.changePollTimes(pollId, body); });
    std::optional<Poll> changed = (co_await std::move(sending)).take();
    // Comes after the answer is taken, so the request is finished first. Leaving by ScopeEnded
    // also leaves the calling coroutine, so nothing after its co_await touches the next account's
    // state.
    command.check();
    co_return changed;
}

/// Sends one change of a server poll's times. Its undo step is recorded only
/// once the server has accepted the change: a refused change has nothing to undo.
QCoro::Task<void> sendPollTimes(
    ServerScope begun, QString pollId, QString action, QStringList ids, std::optional<UndoStep> step)
{
    // The action word is itself the key of the request: "remove" with the ids a and b sends
    // {"remove": ["a", "b"]}.
    const QJsonObject body { { action, QJsonArray::fromStringList(ids) } };
    QCoro::Task<std::optional<Poll>> sending = changedTimes(begun, pollId, body);
    const std::optional<Poll> changed = co_await std::move(sending);
    if (!changed)
        co_return;
    if (step)
        begun->undoHistory().record(*step);
    begun->polls().replacePoll(*changed);
    // The removed ids no longer name a time, so the selection is emptied. After enabling or
    // disabling it stays, and the same times can be switched back.
    if (action == kRemove)
        begun->editState().setSelectedOptions({});
}

/// A fresh option id: `prefix` and a new UUID in upper-case canonical form.
QString madeOptionId(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Stable, so times with the same start keep their order among themselves.
void sortByStart(QList<Poll::Option>& options)
{
    std::stable_sort(
        options.begin(), options.end(), [](const Poll::Option& a, const Poll::Option& b) { return a.start < b.start; });
}

QJsonObject movedTimeBody(const QString& id, const QDateTime& start, const QDateTime& end)
{
    const QJsonObject moved { { u"id"_s, id }, { u"start"_s, isoText(start) }, { u"end"_s, isoText(end) } };
    return QJsonObject { { u"move"_s, QJsonArray { moved } } };
}

/// Adds a time to a created poll; its "Add Time" step, which removes exactly
/// the time the server made, is recorded once the server has answered.
QCoro::Task<void> sendAddedTime(ServerScope begun, Poll poll, QDateTime start, std::optional<QDateTime> end)
{
    // A quick poll gets the start alone, even when an end was given; so does any poll when there
    // is no end. Otherwise the time goes out as an object with both.
    const QJsonValue added = end && !poll.isQuick()
        ? QJsonValue(QJsonObject { { u"start"_s, isoText(start) }, { u"end"_s, isoText(*end) } })
        : QJsonValue(isoText(start));
    const QJsonObject body { { u"add"_s, QJsonArray { added } } };
    QCoro::Task<std::optional<Poll>> sending = changedTimes(begun, poll.id, body);
    const std::optional<Poll> answered = co_await std::move(sending);
    if (!answered)
        co_return;
    // `poll` is the copy taken before sending, so an id in the answer that is not in this set is a
    // time the server has just made.
    QSet<QString> before;
    for (const Poll::Option& option : std::as_const(poll.options))
        before.insert(option.optionId);
    for (const Poll::Option& option : std::as_const(answered->options)) {
        if (before.contains(option.optionId))
            continue;
        begun->undoHistory().record(
            begun->polls().pollTimeRemoveStep(poll.id, option.optionId, option.start, option.end));
        // One request adds one time, so the first new id settles it and only one step is recorded.
        break;
    }
    begun->polls().replacePoll(*answered);
}

/// Moves a time of a created poll. Its step is recorded only once the server
/// has taken the move: a refused move has nothing to undo. The drop shown
/// meanwhile goes either way.
QCoro::Task<void> sendMovedTime(ServerScope begun, QString pollId, QString id, CalendarModel::Times from,
    CalendarModel::Times to, std::optional<QString> stepName, bool dropping, bool reloading)
{
    const QJsonObject body = movedTimeBody(id, to.first, to.second);
    QCoro::Task<std::optional<Poll>> sending = changedTimes(begun, pollId, body);
    const std::optional<Poll> answered = co_await std::move(sending);
    if (answered) {
        // The step leads back, so its target is `from` and its own way back is `to`. Without a
        // name there is no step.
        if (stepName)
            begun->undoHistory().record(begun->polls().pollTimeMoveStep(pollId, id, from, to, *stepName));
        begun->polls().replacePoll(*answered);
    }
    if (dropping) {
        // Read afresh after the wait, since other times may have been dropped meanwhile and only
        // this one's entry may go. The answered poll is already in place, so the time does not
        // show at its old place in between.
        QHash<QString, Span> dropped = begun->gridDrafts().dropped();
        dropped.remove(id);
        begun->gridDrafts().setDropped(dropped);
    }
    // Runs after a refusal too, because the caller has already moved the event on the screen ahead
    // of the answer.
    if (reloading) {
        QCoro::Task<void> rereading = begun->reload();
        co_await std::move(rereading);
    }
}

QCoro::Task<void> sendPopulate(ServerScope begun, Poll poll)
{
    // Kept from before the request, so the undo step can name just the times that filling added
    // and leave the earlier ones alone.
    QSet<QString> before;
    for (const Poll::Option& option : std::as_const(poll.options))
        before.insert(option.optionId);
    const QJsonObject body { { u"populate"_s, true } };
    QCoro::Task<std::optional<Poll>> sending = changedTimes(begun, poll.id, body);
    const std::optional<Poll> filled = co_await std::move(sending);
    if (!filled)
        co_return;
    QStringList added;
    for (const Poll::Option& option : std::as_const(filled->options))
        if (!before.contains(option.optionId))
            added.append(option.optionId);
    // Filling that made nothing new leaves no step, though the answered poll is still taken over
    // below.
    if (!added.isEmpty())
        begun->undoHistory().record(begun->polls().pollFillStep(poll.id, added));
    begun->polls().replacePoll(*filled);
}

} // namespace

// Looks up the poll the editor is on and returns a copy, so a change to it has to be written back.
// The draft is not in the poll list: its reserved id is answered from m_pollDraft. None when no
// poll is edited or the listed one is gone.
std::optional<Poll> PollsSection::editPoll() const
{
    const std::optional<EditState> edit = m_editState.edit();
    if (!edit || !edit->pollId)
        return std::nullopt;
    if (*edit->pollId == EditState::draftPoll())
        return m_pollDraft;
    for (const Poll& poll : m_pollList.list())
        if (poll.id == *edit->pollId)
            return poll;
    return std::nullopt;
}

// True only when at least one selected time is found in the poll and all those found are disabled.
// With A disabled and B enabled it is false; with A alone it is true. An unset flag counts as
// enabled.
bool PollsSection::selectionEnables() const
{
    const std::optional<Poll> poll = editPoll();
    if (!poll)
        return false;
    const QSet<QString> selectedOptions = m_editState.selectedOptions();
    bool any = false;
    for (const Poll::Option& option : poll->options) {
        if (!selectedOptions.contains(option.optionId))
            continue;
        any = true;
        if (!option.disabled.value_or(false))
            return false;
    }
    return any;
}

// Applies "remove", "enable" or "disable" to the selected times. A draft changes here at once; for
// a created poll the step that reverses the change is built first, from the times as they are now,
// and goes along with the request.
void PollsSection::changeSelected(const QString& action)
{
    const std::optional<Poll> poll = editPoll();
    const QSet<QString> selectedOptions = m_editState.selectedOptions();
    if (!poll || selectedOptions.isEmpty() || !core().connection())
        return;
    const ServerScope begun = core().scope();

    if (poll->id == EditState::draftPoll()) {
        // Must come before setPollDraft, as it records the draft that is in place at that moment.
        recordDraft(timesName(action));
        Poll draft = *poll;
        if (action == kRemove) {
            draft.options.removeIf(
                [&](const Poll::Option& option) { return selectedOptions.contains(option.optionId); });
            setPollDraft(draft);
            m_editState.setSelectedOptions({});
            return;
        }
        for (Poll::Option& option : draft.options) {
            // Enabling clears the flag to none instead of storing false; the readers here treat
            // both as enabled.
            if (selectedOptions.contains(option.optionId))
                option.disabled = action == kEnable ? std::nullopt : std::optional<bool>(true);
        }
        setPollDraft(draft);
        return;
    }

    const QStringList ids = selectedOptions.values();
    QList<Poll::Option> selected;
    for (const Poll::Option& option : poll->options)
        if (selectedOptions.contains(option.optionId))
            selected.append(option);

    std::optional<UndoStep> step;
    if (action == kRemove) {
        // A removed time comes back by being added again at its old start and end. The adds are
        // grouped, so a single undo restores all the times removed together.
        QList<UndoStep> adds;
        for (const Poll::Option& option : std::as_const(selected))
            adds.append(pollTimeAddStep(poll->id, option.start, option.end));
        if (!adds.isEmpty())
            step = m_undoHistory.group(adds, timesName(action));
    } else {
        // Only times whose state really changes go into the step. Enabling A (disabled) and B
        // (already enabled) sends both ids, but the step disables A alone, so undo leaves B as it
        // was. When none changes, the request goes out without a step.
        const bool enabling = action == kEnable;
        QStringList changing;
        for (const Poll::Option& option : std::as_const(selected))
            if (option.disabled.value_or(false) == enabling)
                changing.append(option.optionId);
        if (!changing.isEmpty())
            step = pollSwitchStep(poll->id, enabling ? u"disable"_s : kEnable, changing, action);
    }
    sendPollTimes(begun, poll->id, action, ids, step);
}

void PollsSection::populatePoll()
{
    if (m_reach.editsRefused())
        return;
    const std::optional<Poll> poll = editPoll();
    if (!poll || !core().connection())
        return;
    // The task is not awaited: a QCoro task starts at once and runs on by itself. That is why the
    // coroutines here take their arguments by value.
    sendPopulate(core().scope(), *poll);
}

// Adds a time to the edited poll. For a created poll the server decides the outcome; in a draft
// the end is worked out here from the kind of poll and the times it already has.
void PollsSection::addPollTime(const QDateTime& start, const std::optional<QDateTime>& end)
{
    if (m_reach.editsRefused())
        return;
    const std::optional<Poll> poll = editPoll();
    if (!poll || !core().connection())
        return;
    if (poll->id != EditState::draftPoll()) {
        // Nothing changes here before the server answers.
        sendAddedTime(core().scope(), *poll, start, end);
        return;
    }
    // A draft holds one time per start. This is checked before recordDraft, so a repeated start
    // leaves no empty step in the history.
    const auto sameStart = [&](const Poll::Option& option) { return option.start == start; };
    if (std::any_of(poll->options.cbegin(), poll->options.cend(), sameStart))
        return;
    recordDraft(u"Add Time"_s);
    Poll draft = *poll;
    Poll::Option added;
    added.start = start;
    // The first time of a quick draft sets the length for the whole poll. Given 10:00 to 10:45,
    // `length` and `customMinutes` both become 45; without an end, the present customMinutes are
    // used, or 60.
    if (m_pollDraftQuick && draft.options.isEmpty()) {
        added.optionId = u"q0"_s;
        added.end = end.value_or(start.addSecs(draft.customMinutes.value_or(60) * 60));
        const qint64 minutes = start.secsTo(added.end) / 60;
        draft.options = { added };
        draft.length = Length::ofMinutes(minutes);
        draft.customMinutes = minutes;
    } else if (m_pollDraftQuick) {
        // Every time of a quick poll has the length of its first.
        const Poll::Option& first = draft.options.constFirst();
        added.optionId = madeOptionId(u"q"_s);
        // An end passed in is ignored here. If the first time runs from 10:00 to 10:45, one added
        // at 14:00 ends at 14:45.
        added.end = start.addMSecs(first.start.msecsTo(first.end));
        draft.options.append(added);
    } else {
        // The length used when no end is given: customMinutes in "fixed" mode, else the poll's own
        // length if it has one in minutes, else 60. With a length of 30, a time added at 09:00
        // ends at 09:30.
        qint64 minutes = 60;
        if (draft.lengthMode == u"fixed"_s)
            minutes = draft.customMinutes.value_or(60);
        else if (draft.length && draft.length->minutes())
            minutes = *draft.length->minutes();
        added.optionId = madeOptionId(u"m"_s);
        added.end = end.value_or(start.addSecs(minutes * 60));
        draft.options.append(added);
        sortByStart(draft.options);
    }
    setPollDraft(draft);
}

// Moves or resizes one time. For a created poll the new place is shown as a drop until the server
// has answered; in a draft the option itself is rewritten.
void PollsSection::movePollTime(const QString& id, const QDateTime& start, const QDateTime& end)
{
    if (m_reach.editsRefused())
        return;
    const std::optional<Poll> poll = editPoll();
    if (!poll || !core().connection())
        return;
    if (poll->id != EditState::draftPoll()) {
        // The name stays empty when the poll has no option with this id, and sendMovedTime then
        // records no step.
        std::optional<QString> name;
        CalendarModel::Times from;
        for (const Poll::Option& option : poll->options)
            if (option.optionId == id) {
                // The same length at another start is a move, any other length a resize:
                // 10:00-10:30 to 11:00-11:30 moves, to 10:00-11:00 resizes.
                const bool resize = option.start.msecsTo(option.end) != start.msecsTo(end);
                name = resize ? u"Resize Time"_s : u"Move Time"_s;
                from = { option.start, option.end };
                break;
            }
        // Shown at the new place at once, so the mark does not jump back meanwhile.
        QHash<QString, Span> dropped = m_gridDrafts.dropped();
        dropped.insert(id, Span { start, end });
        m_gridDrafts.setDropped(dropped);
        sendMovedTime(core().scope(), poll->id, id, from, { start, end }, name, true, false);
        return;
    }
    Poll draft = *poll;
    const auto found = std::find_if(
        draft.options.begin(), draft.options.end(), [&](const Poll::Option& option) { return option.optionId == id; });
    if (found == draft.options.end())
        return;
    // A copy, since `found` is overwritten below while the old start and length are still needed.
    // The id changes on the first move only: "d3" that began at second 3600 becomes "d3@3600" and
    // keeps that through later moves, because it then contains an "@".
    const Poll::Option old = *found;
    const qint64 oldLength = old.start.msecsTo(old.end);
    // Times of a quick poll keep their length unless its mode is "free". A 30-minute one dragged
    // to 10:00-11:00 therefore counts as a move and ends at 10:30.
    const bool resize = start.msecsTo(end) != oldLength && (!draft.isQuick() || draft.lengthMode == u"free"_s);
    recordDraft(resize ? u"Resize Time"_s : u"Move Time"_s);
    // A slot time remembers where it first was, so creating the poll can find it again.
    if (id.startsWith(u'd') && !id.contains(u'@'))
        found->optionId = id + u'@' + QString::number(old.start.toSecsSinceEpoch());
    found->start = start;
    found->end = resize ? end : start.addMSecs(oldLength);
    setPollDraft(draft);
}

// Moves a poll time through the event that stands for it on the grid. The poll id is the calendar
// id without its first five characters, and the event id is the option's id.
void PollsSection::moveHeldTime(const EventRef& ref, const QDateTime& start, const QDateTime& end)
{
    const QString pollId = ref.calendarId.mid(5);
    if (!core().connection())
        return;
    std::optional<CalendarModel::Times> from;
    for (const Poll& poll : m_pollList.list()) {
        if (poll.id != pollId)
            continue;
        for (const Poll::Option& option : poll.options)
            if (option.optionId == ref.eventId) {
                from = CalendarModel::Times { option.start, option.end };
                break;
            }
        break;
    }
    // Without the old times there would be no way back to record, so an option that is not in the
    // list is not moved at all.
    if (!from)
        return;
    // The hold event stays where it was dropped until the reload.
    QList<CalendarEvent> events = core().events();
    // Works on a copy of the events. It is handed back only when the event is found, and the loop
    // ends right there.
    for (CalendarEvent& event : events)
        if (event.calendarId == ref.calendarId && event.eventId == ref.eventId) {
            event.start = start;
            event.end = end;
            core().setEvents(events);
            break;
        }
    // No drop to clear, as the event itself was moved, but a reload afterwards whether or not the
    // server took the move.
    sendMovedTime(core().scope(), pollId, ref.eventId, *from, { start, end }, u"Move Time"_s, false, true);
}
