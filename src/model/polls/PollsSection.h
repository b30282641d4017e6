#pragma once

#include "base/RGB.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/grid/EditState.h"
#include "model/polls/NewPollQuestion.h"
#include "model/polls/PollDraftRuns.h"
#include "model/undo/UndoStep.h"
#include "records/AdminPage.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/Poll.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <QCoroTask>

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

class CommandScope;
class ServerScope;

/// Polls: the account's polls, the poll drafted on the calendar before it
/// exists on the server (its state, its slots and its creation), the commands
/// on a poll as a whole and on its times in the calendar pane, and the poll
/// the editor edits.
///
/// Each command that changes a poll passes the edits-off gate first; a
/// created poll's change reaches the model's state once the server answers,
/// a draft's at once.
class PollsSection final : private ModelSection {
public:
    explicit PollsSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
        ReachSection& reach, UndoSection& undoHistory, CalendarsSection& calendars, StructuresSection& structures,
        PollListSection& pollList, EditStateSection& editState, GridDraftsSection& gridDrafts);

    using Times = std::pair<QDateTime, QDateTime>;

    // ===== The polls (tracked as `Polls`), kept by `PollListSection` =====

    /// The account's polls, as the server last listed them.
    QList<Poll> list() const;
    void setPolls(const QList<Poll>& polls);
    /// Puts a poll into the list: replaces the one with its id, or appends it.
    void replacePoll(const Poll& poll);
    /// The structure's polls that are not booked.
    QList<Poll> of(const Structure& structure) const;

    // ===== Poll draft state (PollsSection+Draft.cpp) =====

    std::optional<Poll> pollDraft() const { return m_pollDraft; }
    /// Options that have started are disabled as the draft is stored.
    void setPollDraft(const std::optional<Poll>& draft);
    /// Which of the drafts in turn is drafted: raised whenever a draft comes
    /// where there was none. Every draft has the id `EditState::draftPoll()`; a view kept
    /// for one draft tells the next by this.
    quint64 pollDraftSerial() const { return m_pollDraftSerial; }
    std::optional<QUuid> pollDraftMark() const { return m_pollDraftMark; }
    void setPollDraftMark(const std::optional<QUuid>& mark) { m_pollDraftMark = mark; }
    bool pollDraftQuick() const { return m_pollDraftQuick; }
    void setPollDraftQuick(bool quick) { m_pollDraftQuick = quick; }
    QList<EventRef> pollDraftSources() const { return m_pollDraftSources; }
    void setPollDraftSources(const QList<EventRef>& sources) { m_pollDraftSources = sources; }
    QHash<QString, RGB> quickPollColors() const { return m_quickPollColors; }
    void setQuickPollColors(const QHash<QString, RGB>& colors);
    QVariantMap pollDraftChanges() const { return m_pollDraftChanges; }
    void setPollDraftChanges(const QVariantMap& changes) { m_pollDraftChanges = changes; }
    std::optional<Span> pollDraftWithin() const { return m_pollDraftWithin; }
    /// Stores the window without reloading the slots (see `setPollDraftWithin`).
    void storePollDraftWithin(const std::optional<Span>& within);
    QList<Span> pollDraftWindows() const { return m_pollDraftWindows; }
    void setPollDraftWindows(const QList<Span>& windows) { m_pollDraftWindows = windows; }
    QSet<QString> pollDraftOutside() const { return m_pollDraftOutside; }
    void setPollDraftOutside(const QSet<QString>& ids) { m_pollDraftOutside = ids; }
    bool pollDraftFromSlots() const { return m_pollDraftFromSlots; }
    void setPollDraftFromSlots(bool fromSlots) { m_pollDraftFromSlots = fromSlots; }
    std::optional<qint64> pollDraftAskedMinutes() const { return m_pollDraftAskedMinutes; }
    void setPollDraftAskedMinutes(std::optional<qint64> minutes) { m_pollDraftAskedMinutes = minutes; }

    // ===== Calendar pane: the edited poll and its selected times (PollsSection+Times.cpp) =====

    /// The poll draft when the editor edits it, else the first poll with the edited id.
    std::optional<Poll> editPoll() const;
    /// Whether the selected times are all switched off, so "Enable" applies.
    bool selectionEnables() const;
    /// "enable", "disable" or "remove" on the selected times of the edited poll.
    void changeSelected(const QString& action);
    /// Asks the server to add the template's times to the edited poll.
    void populatePoll();

    // ===== Poll commands: grid times, poll state, drafts and their creation =====
    // (PollsSection+Times.cpp, +State.cpp, +Draft.cpp, +Create.cpp; PollDraftRuns.h)

    /// Adds a time to the edited poll: to the draft at once, to a created poll
    /// on the server. Without `end` the poll's length decides.
    void addPollTime(const QDateTime& start, const std::optional<QDateTime>& end);
    /// Moves or resizes a time of the edited poll.
    void movePollTime(const QString& id, const QDateTime& start, const QDateTime& end);
    /// Moves the created poll's time behind a hold event; the caller has passed the edits gate.
    void moveHeldTime(const EventRef& ref, const QDateTime& start, const QDateTime& end);
    /// The quick polls not yet booked, in the model's order.
    QList<Poll> activeQuickPolls() const;
    /// Throws the poll draft away; its settings changes stay for the next start to clear.
    void cancelPollDraft();
    /// Ends the modes: the own booking, the poll draft and the edit target;
    /// tells whether anything ended (`NavigationSection::letGoOfPicks` calls it).
    bool leaveModes();
    /// Opens `poll` in the editor, once the settings drafts' prompt lets it.
    void openPollEditor(const Poll& poll);
    /// Closes (`open` false) or reopens a created poll, as an undoable step.
    void setPollOpen(const QString& id, bool open);
    /// `setPollOpen`, answering whether the poll was closed or reopened:
    /// false when the change was turned down (edits off, no connection) or
    /// the server refused it.
    QCoro::Task<bool> settingPollOpen(QString id, bool open);
    /// Deletes a created poll for good, under `begun` (the scope of the
    /// question the user answered); a failure is the model's error.
    void deletePoll(const ServerScope& begun, const QString& id);
    /// Opens the poll in the editor; opening a created poll throws an open draft away.
    void openPoll(const Poll& poll);
    /// Starts a new draft: a page poll when `page` and `of` are given, else a
    /// quick poll over `times` (or over `within`, else the picked ranges).
    void startPoll(const std::optional<QString>& title, const QList<Span>& times, const QList<EventRef>& from,
        const std::optional<AdminPage>& page, const std::optional<QString>& of, const std::optional<Length>& length,
        std::optional<int> minutes, const std::optional<QList<Span>>& within);
    /// Asks for the new poll's name and length, then starts a quick draft.
    void askPoll(const std::optional<QString>& title = std::nullopt, const QList<Span>& times = {},
        const QList<EventRef>& from = {}, std::optional<int> minutes = std::nullopt,
        std::function<void()> confirmed = {});
    /// "Poll <n>": the smallest n from 1 that no open poll's title uses.
    QString nextPollName() const;
    /// Makes the draft a poll of `page` of structure `structureId` and loads its slots.
    void populatePollDraft(const AdminPage& page, const QString& structureId,
        const std::optional<Length>& length = std::nullopt, const std::optional<QString>& title = std::nullopt);
    /// Whether populating would drop times of the draft's own (a quick draft's times).
    bool pollDraftHasOwnTimes() const;
    /// Reads the page's slots over the shown days into the draft. Only the
    /// newest load's answer is applied; a failure changes nothing.
    QCoro::Task<void> loadDraftSlots();
    /// Makes the draft's slot times from a slot answer: those outside the
    /// window are off and listed outside; hand-added times stay; sorted by start.
    void applyDraftSlots(const QList<Span>& slots);
    /// Sets the draft's window (none clears it) and reloads the slots.
    void setPollDraftWithin(const std::optional<Span>& within);
    /// Sets the window to the ranges' bounds (each range a window of its own
    /// when there are two or more) and reloads the slots.
    void setPollDraftWithinRanges(const QList<Span>& ranges);
    /// Changes the draft's settings by server key, as one undoable "Poll
    /// Change". False when not taken (edits off, no draft).
    bool changePollDraft(const QJsonObject& change);
    /// Creates the draft on the server and brings the new poll into line with
    /// it; a failure after the poll exists files it and a new run resumes there.
    /// The events a quick poll was made from are handed to `replaced` once the
    /// poll stands in for them (the grid edits delete them,
    /// `GridEditsSection::createPollDraft`).
    QCoro::Task<void> createPollDraft(std::function<void(QList<EventRef>)> replaced);
    /// The new-poll question the window installs.
    void setNewPollQuestion(NewPollQuestion* question) { m_newPollQuestion = question; }
    const PollDraftRuns& pollDraftRuns() const { return m_pollDraftRuns; }

    /// A change of connection: the draft goes (its page and source events are
    /// the old server's), with its runs, its session mark, its settings
    /// changes and its times outside the window.
    void reset();

    // ===== Undo steps of polls, and the saving of poll settings (PollsSection+UndoSteps.cpp) =====

    /// "Poll Change": saves `set` as the poll's settings.
    UndoStep pollStep(const QString& pollId, const QJsonObject& set, const QJsonObject& back);
    UndoStep pollTimeMoveStep(const QString& pollId, const QString& option, const Times& to, const Times& back,
        const QString& name = QStringLiteral("Move Time"));
    /// "Enable Times" or "Disable Times" (after `redo`): sends `key` with `ids`.
    UndoStep pollSwitchStep(const QString& pollId, const QString& key, const QStringList& ids, const QString& redo);
    /// "Add Time": removes the time the server made.
    UndoStep pollTimeRemoveStep(
        const QString& pollId, const QString& option, const QDateTime& start, const QDateTime& end);
    /// "Add Time": adds the time again; its reverse removes the option the server made.
    UndoStep pollTimeAddStep(const QString& pollId, const QDateTime& start, const QDateTime& end);
    /// "Fill Times": removes the times a fill made; its reverse fills again.
    UndoStep pollFillStep(const QString& pollId, const QStringList& ids);
    /// Puts the poll draft back, while the draft session (`mark`, `quick`) is the current one.
    UndoStep pollDraftStep(
        const Poll& poll, const QVariantMap& changes, bool quick, const QUuid& mark, const QString& name);
    /// The poll's current values of the settings keys, in the form the server takes.
    static QJsonObject pollValues(const Poll& poll, const QStringList& keys);
    /// Saves poll settings as `command`, answering whether the server took
    /// them; a refusal is told in the command's account. Once saved while the
    /// command's scope lasts, the poll shows them and their undo step is
    /// recorded; after a switch the account's next session reads its polls.
    static QCoro::Task<bool> savePollSettings(CommandScope command, Poll poll, QJsonObject changes);
    /// Records the step that puts the poll draft back as it is now.
    void recordDraft(const QString& name, const std::optional<QString>& merging = std::nullopt);

    // ===== Saving drafted poll settings (PollsSection+Settings.cpp) =====

    /// The command that saves `body` as the settings of the poll `pollId` and
    /// shows them at once; `refused` runs with the command when the server
    /// refuses them, after the poll shows what the server kept, also after a
    /// switch (to give back what was asked in the command's account). Nothing
    /// for a poll the model no longer has or an empty body.
    void savePollDraft(const QString& pollId, const QJsonObject& body,
        const std::function<void(const CommandScope& command)>& refused);
    /// The poll with the settings applied, as the server would store them.
    static Poll applyingPollSettings(const QJsonObject& settings, const Poll& poll);

private:
    /// Files a poll made for the draft whose follow-up calls did not all
    /// succeed, so that the next run picks up where this one stopped.
    void fileHalfMade(const PollDraftRuns::Made& made);
    /// Files the created poll and, while the draft is still the one the run
    /// took (`mark`), forgets the draft, opens the poll and hands the draft's
    /// source events to `replaced`. False when the draft was not the run's.
    bool finishCreated(const Poll& working, const QUuid& mark, const std::function<void(QList<EventRef>)>& replaced);
    /// Clears what a new draft must not inherit.
    void clearForPollDraft();
    /// The draft's change effect: a time that has begun can no longer be offered.
    void pollDraftChanged();
    /// Stores `value`, marks `field` when it differs (always, for types
    /// without equality) and returns the old value.
    template <typename T> T store(T& member, const T& value, ModelField field);

    PollDraftRuns m_pollDraftRuns;
    NewPollQuestion* m_newPollQuestion = nullptr;
    std::optional<Poll> m_pollDraft;
    quint64 m_pollDraftSerial = 0;
    std::optional<QUuid> m_pollDraftMark;
    bool m_pollDraftQuick = false;
    QList<EventRef> m_pollDraftSources;
    QHash<QString, RGB> m_quickPollColors;
    QVariantMap m_pollDraftChanges;
    std::optional<Span> m_pollDraftWithin;
    QList<Span> m_pollDraftWindows;
    QSet<QString> m_pollDraftOutside;
    bool m_pollDraftFromSlots = false;
    std::optional<qint64> m_pollDraftAskedMinutes;

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    ReachSection& m_reach;
    UndoSection& m_undoHistory;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    PollListSection& m_pollList;
    EditStateSection& m_editState;
    GridDraftsSection& m_gridDrafts;
};

template <typename T> T PollsSection::store(T& member, const T& value, ModelField field)
{
    T old = std::exchange(member, value);
    if constexpr (std::equality_comparable<T>) {
        if (old == member)
            return old;
    }
    mark(field);
    return old;
}
