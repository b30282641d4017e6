// PollsSection: the undo steps of poll settings, poll times and the poll
// draft, and the saving of poll settings.
#include "model/polls/PollsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include "base/IsoDate.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Times = PollsSection::Times;

// Builds the undo steps for poll settings, poll times and the draft, and saves settings. A step is
// a name and a function holding copies of what it needs. For a created poll, running it sends the
// change, puts the answered poll into the model and hands back the step for the other direction,
// so undo and redo form one chain. A refused step, or one whose scope has ended, hands back none.
// Time changes go through changeTimes; the draft is put back in place without a request.
QJsonArray idList(const QStringList& ids)
{
    return QJsonArray::fromStringList(ids);
}

/// The ids of the options of the poll with this id in the model; none when it isn't there.
QSet<QString> optionIds(const CalendarModel& model, const QString& pollId)
{
    QSet<QString> ids;
    for (const Poll& poll : model.polls().list())
        if (poll.id == pollId) {
            for (const Poll::Option& option : poll.options)
                ids.insert(option.optionId);
            break;
        }
    return ids;
}

/// The request that changes a poll's times by `body`.
auto timesChange(const QString& pollId, const QJsonObject& body)
{
    // Captured by copy, because the returned function outlives the references passed in here.
    return [pollId, body](const AdminAPI& api) { return api.changePollTimes(pollId, body); };
}

/// The request that saves `set`, settings of a poll.
auto pollSave(const QString& pollId, const QJsonObject& set)
{
    return [pollId, set](const AdminAPI& api) { return api.savePoll(pollId, set); };
}

/// Sends one change of a poll's times as `command` and puts the answered
/// poll into the model while its scope lasts. None without a connection, or on
/// failure, which is told in the command's account; none too once the model
/// has moved to another server or account: the change is finished on its
/// own server.
QCoro::Task<std::optional<Poll>> changeTimes(CommandScope command, QString pollId, QJsonObject body)
{
    // Nothing is sent without a connection, and the step that asked gets none, just as after a
    // refusal.
    if (!command.connection())
        co_return std::nullopt;
    QCoro::Task<Tried<Poll>> changing = command.send(timesChange(pollId, body));
    std::optional<Poll> poll = (co_await std::move(changing)).take();
    // Checked after the wait and before begun() is used for the model: an answer that arrives
    // after a switch must not reach the polls shown now.
    if (!command.current() || !poll)
        co_return std::nullopt;
    command.begun()->polls().replacePoll(*poll);
    co_return poll;
}

QJsonObject removeBody(const QStringList& ids)
{
    return QJsonObject { { u"remove"_s, idList(ids) } };
}

QJsonObject addBody(const QDateTime& start, const QDateTime& end)
{
    const QJsonObject time { { u"start"_s, isoText(start) }, { u"end"_s, isoText(end) } };
    return QJsonObject { { u"add"_s, QJsonArray { time } } };
}

QJsonObject moveBody(const QString& option, const PollsSection::Times& to)
{
    const QJsonObject moved { { u"id"_s, option }, { u"start"_s, isoText(to.first) },
        { u"end"_s, isoText(to.second) } };
    return QJsonObject { { u"move"_s, QJsonArray { moved } } };
}

QJsonObject populateBody()
{
    return QJsonObject { { u"populate"_s, true } };
}

QCoro::Task<std::optional<UndoStep>> runPoll(CommandScope command, QString pollId, QJsonObject set, QJsonObject back)
{
    // Sends the settings in `set`. `back` is not sent: it only goes into the step returned, for
    // the opposite direction.
    if (!command.connection())
        co_return std::nullopt;
    // Finished on its own server; a refusal is told in its account, after a
    // switch when it is shown again.
    QCoro::Task<Tried<Poll>> saving = command.send(pollSave(pollId, set));
    const std::optional<Poll> saved = (co_await std::move(saving)).take();
    if (!command.current() || !saved)
        co_return std::nullopt;
    // From here on the scope is known to be the one the command began in, so the model may be
    // changed.
    const ServerScope& begun = command.begun();
    begun->polls().replacePoll(*saved);
    QCoro::Task<void> refreshing = begun.run(begun->refreshStructures());
    co_await std::move(refreshing);
    // The two sets trade places. If this run sent the title "Old" with "New" as the way back, the
    // returned step sends "New" and can return to "Old".
    co_return begun->polls().pollStep(pollId, back, set);
}

QCoro::Task<std::optional<UndoStep>> runTimeMove(
    CommandScope command, QString pollId, QString option, Times to, Times back, QString name)
{
    const QJsonObject body = moveBody(option, to);
    QCoro::Task<std::optional<Poll>> changing = changeTimes(command, pollId, body);
    const std::optional<Poll> poll = co_await std::move(changing);
    // Tested again although changeTimes has tested it, since this coroutine goes on only after a
    // wait of its own and needs the scope's polls next.
    if (!poll || !command.current())
        co_return std::nullopt;
    // Target and way back are exchanged, so running the result moves the time to where it was
    // before this run. The name stays the same in both directions.
    co_return command.begun()->polls().pollTimeMoveStep(pollId, option, back, to, name);
}

// Declared ahead because runSwitch and switchStep need each other: running a step makes the next
// one.
UndoStep switchStep(
    const QString& pollId, const QString& key, const QStringList& ids, const QString& redo, const QString& name);

QCoro::Task<std::optional<UndoStep>> runSwitch(
    CommandScope command, QString pollId, QString key, QStringList ids, QString redo, QString name)
{
    const QJsonObject body { { key, idList(ids) } };
    QCoro::Task<std::optional<Poll>> changing = changeTimes(command, pollId, body);
    const std::optional<Poll> poll = co_await std::move(changing);
    if (!poll || !command.current())
        co_return std::nullopt;
    // `key` and `redo` swap. A step that sent "disable" hands back one that sends "enable" for the
    // same ids, and so on.
    co_return switchStep(pollId, redo, ids, key, name);
}

UndoStep switchStep(
    const QString& pollId, const QString& key, const QStringList& ids, const QString& redo, const QString& name)
{
    // Captures by value: the step stays in the history long after the arguments are gone.
    return UndoStep { name, [=](const CommandScope& command, const UndoStep::Aliases&) {
                         return runSwitch(command, pollId, key, ids, redo, name);
                     } };
}

QCoro::Task<std::optional<UndoStep>> runTimeRemove(
    CommandScope command, QString pollId, QString option, QDateTime start, QDateTime end)
{
    const QJsonObject body = removeBody(QStringList { option });
    QCoro::Task<std::optional<Poll>> changing = changeTimes(command, pollId, body);
    const std::optional<Poll> poll = co_await std::move(changing);
    if (!poll || !command.current())
        co_return std::nullopt;
    // The old id is not passed on. Adding the time again makes a new option, and only its start
    // and end are needed for that.
    co_return command.begun()->polls().pollTimeAddStep(pollId, start, end);
}

QCoro::Task<std::optional<UndoStep>> runTimeAdd(CommandScope command, QString pollId, QDateTime start, QDateTime end)
{
    // The answer, set against the options the model knew, tells which are new;
    // after a switch only the request is left to finish.
    const QSet<QString> before = command.current() ? optionIds(*command.begun().model(), pollId) : QSet<QString>();
    // `before` has to be filled ahead of the request. changeTimes puts the answered poll into the
    // model, so ids read after it would include the new one and no option would look new.
    const QJsonObject body = addBody(start, end);
    QCoro::Task<std::optional<Poll>> changing = changeTimes(command, pollId, body);
    const std::optional<Poll> poll = co_await std::move(changing);
    if (!poll || !command.current())
        co_return std::nullopt;
    // The answer, not the model after the wait, tells which option is new.
    for (const Poll::Option& option : poll->options)
        if (!before.contains(option.optionId))
            co_return command.begun()->polls().pollTimeRemoveStep(pollId, option.optionId, option.start, option.end);
    // The answer held no id that was not known before, so there is no time the next step could
    // remove.
    co_return std::nullopt;
}

// Declared ahead for the same mutual need: runFill returns a refill step, whose run returns a fill
// step with new ids.
UndoStep refillStep(const QString& pollId);

QCoro::Task<std::optional<UndoStep>> runFill(CommandScope command, QString pollId, QStringList ids)
{
    const QJsonObject body = removeBody(ids);
    QCoro::Task<std::optional<Poll>> changing = changeTimes(command, pollId, body);
    const std::optional<Poll> poll = co_await std::move(changing);
    if (!poll || !command.current())
        co_return std::nullopt;
    // Only the removed ids leave the selection; other times stay selected. It is read after the
    // wait, so a selection made meanwhile is kept.
    QSet<QString> selected = command.begun()->editState().selectedOptions();
    for (const QString& id : ids)
        selected.remove(id);
    command.begun()->editState().setSelectedOptions(selected);
    co_return refillStep(pollId);
}

QCoro::Task<std::optional<UndoStep>> runRefill(CommandScope command, QString pollId)
{
    // The answer, set against the options the model knew, tells which are new;
    // after a switch only the request is left to finish.
    const QSet<QString> before = command.current() ? optionIds(*command.begun().model(), pollId) : QSet<QString>();
    const QJsonObject body = populateBody();
    QCoro::Task<std::optional<Poll>> changing = changeTimes(command, pollId, body);
    const std::optional<Poll> poll = co_await std::move(changing);
    if (!poll || !command.current())
        co_return std::nullopt;
    // Filling again makes its own set of options, so the ids are collected anew for the next undo;
    // those of the earlier fill were removed.
    QStringList made;
    for (const Poll::Option& option : poll->options)
        if (!before.contains(option.optionId))
            made.append(option.optionId);
    co_return command.begun()->polls().pollFillStep(pollId, made);
}

UndoStep refillStep(const QString& pollId)
{
    return UndoStep { u"Fill Times"_s,
        [=](const CommandScope& command, const UndoStep::Aliases&) { return runRefill(command, pollId); } };
}

QCoro::Task<std::optional<UndoStep>> runDraft(
    CommandScope command, Poll poll, QVariantMap changes, bool quick, QUuid mark, QString name)
{
    // The draft is this scope's alone: nothing is left of it after a switch.
    if (!command.current())
        co_return std::nullopt;
    // No wait follows in this coroutine, so the draft cannot change between the checks and the
    // moment it is replaced.
    CalendarModel& model = *command.begun().model();
    const std::optional<Poll> current = model.polls().pollDraft();
    // Only the draft session the step was recorded in takes it back.
    if (!current || model.polls().pollDraftMark() != mark || model.polls().pollDraftQuick() != quick)
        co_return std::nullopt;
    // Read before the draft is replaced, like `current`: together they are the state the returned
    // step leads back to.
    const QVariantMap currentChanges = model.polls().pollDraftChanges();
    model.polls().setPollDraft(poll);
    model.polls().setPollDraftChanges(changes);
    // The restored draft may lack times that are selected now. With A and B selected and only A in
    // the restored draft, A alone stays selected.
    QSet<QString> kept;
    const QSet<QString> selected = model.editState().selectedOptions();
    for (const Poll::Option& option : poll.options)
        if (selected.contains(option.optionId))
            kept.insert(option.optionId);
    model.editState().setSelectedOptions(kept);
    // Carries the same mark and the same quick flag, so the reverse step passes the check above as
    // long as this draft session lasts.
    co_return model.polls().pollDraftStep(*current, currentChanges, quick, mark, name);
}

} // namespace

// `set` is what running the step sends and `back` is what its reverse will send. To undo a change,
// the old values therefore go in as `set`.
UndoStep PollsSection::pollStep(const QString& pollId, const QJsonObject& set, const QJsonObject& back)
{
    return UndoStep { u"Poll Change"_s,
        [=](const CommandScope& command, const UndoStep::Aliases&) { return runPoll(command, pollId, set, back); } };
}

// Running the step moves the option to `to`; `back` is only kept for the reverse. When recording a
// move just made, pass the old times as `to`.
UndoStep PollsSection::pollTimeMoveStep(
    const QString& pollId, const QString& option, const Times& to, const Times& back, const QString& name)
{
    return UndoStep { name, [=](const CommandScope& command, const UndoStep::Aliases&) {
                         return runTimeMove(command, pollId, option, to, back, name);
                     } };
}

// `key` is the action sent on running and `redo` the one its reverse sends. The name follows
// `redo`, the action being undone: key "disable" with redo "enable" is shown as "Enable Times".
UndoStep PollsSection::pollSwitchStep(
    const QString& pollId, const QString& key, const QStringList& ids, const QString& redo)
{
    return switchStep(pollId, key, ids, redo, redo == u"enable"_s ? u"Enable Times"_s : u"Disable Times"_s);
}

// Undoes an added time by removing it, hence the name. The start and end are not sent; they let
// the reverse step add the time again.
UndoStep PollsSection::pollTimeRemoveStep(
    const QString& pollId, const QString& option, const QDateTime& start, const QDateTime& end)
{
    return UndoStep { u"Add Time"_s, [=](const CommandScope& command, const UndoStep::Aliases&) {
                         return runTimeRemove(command, pollId, option, start, end);
                     } };
}

// Adds a time with these bounds. It takes no option id, since runTimeAdd finds the new one in the
// answer.
UndoStep PollsSection::pollTimeAddStep(const QString& pollId, const QDateTime& start, const QDateTime& end)
{
    return UndoStep { u"Add Time"_s, [=](const CommandScope& command, const UndoStep::Aliases&) {
                         return runTimeAdd(command, pollId, start, end);
                     } };
}

// Takes a fill back by removing exactly the ids it made, so times that were there earlier are left
// in place.
UndoStep PollsSection::pollFillStep(const QString& pollId, const QStringList& ids)
{
    return UndoStep { u"Fill Times"_s,
        [=](const CommandScope& command, const UndoStep::Aliases&) { return runFill(command, pollId, ids); } };
}

// Holds the whole draft and its changes as they were, not a difference. `mark` and `quick` say
// which draft session may take the step back; in any other one runDraft does nothing.
UndoStep PollsSection::pollDraftStep(
    const Poll& poll, const QVariantMap& changes, bool quick, const QUuid& mark, const QString& name)
{
    return UndoStep { name, [=](const CommandScope& command, const UndoStep::Aliases&) {
                         return runDraft(command, poll, changes, quick, mark, name);
                     } };
}

// Writes a poll's present values for `keys` in the form a save takes, so that they can be sent to
// undo a change. An unset setting is written as its default: with no allowMaybe stored the value
// is false, with no holdBusy it is true. Keys not listed here are left out.
QJsonObject PollsSection::pollValues(const Poll& poll, const QStringList& keys)
{
    // Stands for "none" where there is no default to fall back on: the page, the deadline and the
    // times to avoid.
    const QJsonValue null(QJsonValue::Null);
    QJsonObject values;
    for (const QString& key : keys) {
        if (key == u"title"_s)
            values.insert(key, poll.title);
        else if (key == u"description"_s)
            values.insert(key, poll.description.value_or(QString()));
        else if (key == u"page"_s)
            values.insert(key, poll.page ? QJsonValue(*poll.page) : null);
        else if (key == u"lengthMode"_s)
            values.insert(key, poll.lengthMode.value_or(u"page"_s));
        else if (key == u"customMinutes"_s)
            values.insert(key, poll.customMinutes.value_or(60));
        else if (key == u"holdMode"_s)
            values.insert(key, poll.holdMode.value_or(u"none"_s));
        else if (key == u"holdMaybe"_s)
            values.insert(key, poll.holdMaybe.value_or(false));
        else if (key == u"holdBusy"_s)
            values.insert(key, poll.holdBusy.value_or(true));
        else if (key == u"allowMaybe"_s)
            values.insert(key, poll.allowMaybe.value_or(false));
        else if (key == u"allowNo"_s)
            values.insert(key, poll.allowNo.value_or(false));
        else if (key == u"deadline"_s)
            values.insert(key, poll.deadline ? QJsonValue(isoText(*poll.deadline)) : null);
        else if (key == u"avoid"_s)
            values.insert(key,
                poll.avoid ? QJsonValue(QJsonObject { { u"minutesBefore"_s, poll.avoid->minutesBefore },
                    { u"minutesAfter"_s, poll.avoid->minutesAfter } })
                           : null);
    }
    return values;
}

// Saves settings and records the step that restores them. False means there was no connection or
// the save failed, and savePoll then puts the old poll back; true means the server has taken the
// change, even if the account was switched meanwhile.
QCoro::Task<bool> PollsSection::savePollSettings(CommandScope command, Poll poll, QJsonObject changes)
{
    if (!command.connection())
        co_return false;
    // `poll` has to be the poll as it was before the change. Values read from one that already
    // shows the new settings would make an undo that changes nothing.
    const QJsonObject previous = pollValues(poll, changes.keys());
    QStringList keys = changes.keys();
    std::sort(keys.begin(), keys.end());
    // The key names the poll and the settings changed, in sorted order: title and deadline of poll
    // p1 give "poll:p1:deadline,title". Saves of the same settings of one poll thus share a key,
    // while other settings get another.
    const QString merging = u"poll:"_s + poll.id + u':' + keys.join(u',');
    // Saved on the server it began on, whatever is shown meanwhile; no step
    // is left to undo a change that never happened.
    QCoro::Task<Tried<Poll>> saving = command.send(pollSave(poll.id, changes));
    const std::optional<Poll> saved = (co_await std::move(saving)).take();
    if (!saved)
        co_return false;
    // Nothing of the answer reaches the next account.
    if (!command.current())
        co_return true;
    const ServerScope& begun = command.begun();
    // The old values are what the step sends, and the new ones are its way back. It is recorded
    // only here, after the server's answer and the scope check.
    begun->undoHistory().record(begun->polls().pollStep(poll.id, previous, changes), merging);
    begun->polls().replacePoll(*saved);
    // Awaited, so the caller hears of the success only after the structures have been refreshed.
    QCoro::Task<void> refreshing = begun->refreshStructures();
    co_await std::move(refreshing);
    co_return true;
}

// Records the draft as it stands, so it must be called before the draft is changed. Without a
// draft it does nothing.
void PollsSection::recordDraft(const QString& name, const std::optional<QString>& merging)
{
    const std::optional<Poll> draft = pollDraft();
    if (!draft)
        return;
    // The first step of a draft session makes the mark and later ones reuse it. It is stored back
    // at once because runDraft compares the step's mark with the stored one, and a step with any
    // other mark would never apply.
    const QUuid mark = pollDraftMark().value_or(QUuid::createUuid());
    setPollDraftMark(mark);
    // The prefix keeps these keys apart from those of saved polls: merging "title" gives
    // "draft:title", never a key starting with "poll:". Without `merging` the step has no key.
    const std::optional<QString> key = merging ? std::optional(u"draft:"_s + *merging) : std::nullopt;
    m_undoHistory.record(pollDraftStep(*draft, pollDraftChanges(), pollDraftQuick(), mark, name), key);
}
