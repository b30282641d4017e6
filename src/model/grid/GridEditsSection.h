#pragma once

#include "base/RGB.h"
#include "model/core/LaterTypes.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ServerScope.h"
#include "model/grid/DraftPreview.h"
#include "model/grid/EditState.h"
#include "model/grid/EventCopy.h"
#include "model/grid/EventSnapshot.h"
#include "model/grid/GridEdit.h"
#include "model/grid/Selection.h"
#include "model/undo/UndoStep.h"
#include "phrase/RepeatRule.h"
#include "records/AdminPage.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/Listings.h"
#include "records/PickedRange.h"
#include "records/Poll.h"
#include "records/RepeatScope.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

class CommandScope;
struct PendingRepeat;

/// Grid edits and event changes: the changes of existing events and the
/// commit of grid edits, the repeat scope, the event card's reported moves,
/// deleting the selection and the event clipboard's commands. What the editor
/// edits and the selection are `EditStateSection`'s, the picked items and
/// ranges `PickedRangesSection`'s, the edit cursor and the clipboard's copies
/// `EditCursorSection`'s, the new-event draft, drawing, quick entry and the
/// edit rights `GridDraftsSection`'s; what becomes of the draft the selection
/// leaves (made or asked about), blocks drawn and titles dropped, this
/// section's, which makes them into events.
///
/// The section holds a failed creation's draft waiting to come back.
class GridEditsSection final : private ModelSection {
public:
    explicit GridEditsSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
        ReachSection& reach, UndoSection& undoHistory, CalendarsSection& calendars, StructuresSection& structures,
        EditQueueSection& editQueue, EditStateSection& editState, WorkbenchSection& workbench, OverlaySection& overlay,
        WorkspacesSection& workspaces, GridDraftsSection& gridDrafts, PollsSection& polls, BookingsSection& bookings);

    using Times = std::pair<QDateTime, QDateTime>;
    using Field = ModelField;

    // ===== Grid edits and event changes =====
    // (GridEditsSection+Commit.cpp, +Deletion.cpp, +EventChanges.cpp, +RepeatChange.cpp, +SelectedMoves.cpp)
    // Every change of an existing event passes the gates in its own order:
    // edits off, the held repeat change, the repeat scope, the booking
    // questions; then it changes the local copies, records its undo step and
    // queues the change.

    /// Applies a grid edit: a move goes through the edit queue, a creation
    /// straight to the server behind a placeholder. `recording`: a move
    /// records its undo step; `asking`: a move of a resource booking asks first.
    QCoro::Task<void> commit(GridEdit edit, bool recording = true, bool asking = true);
    /// `commit` in the scope the gesture began in (the press's): nothing is
    /// done once the model has left it, and nothing goes to another.
    QCoro::Task<void> commit(ServerScope begun, GridEdit edit, bool recording = true, bool asking = true);
    /// Moves several events at once: every booking question first, one undo
    /// step for the group, ordinary moves side by side, repeating ones in turn.
    QCoro::Task<void> commitGroup(QList<GridEdit::Move> moves);
    /// `commitGroup` in the scope the gesture began in.
    QCoro::Task<void> commitGroup(ServerScope begun, QList<GridEdit::Move> moves);
    /// Retitles an event (not one of an availability calendar); returns at once.
    void rename(const EventRef& ref, const QString& title);
    /// Deletes one event after its questions; returns at once.
    void deleteEvent(const EventRef& ref);
    /// Deletes the events one after another as one undo step; returns at once.
    void deleteEvents(const QList<EventRef>& refs);
    /// `deleteEvents` of the events that something made from them takes the
    /// place of (a booking, a quick poll): each after its questions, and an
    /// occurrence of a series whose question a switch takes down (or that
    /// comes after the switch) goes all the same, alone, for the account the
    /// user acted in: what was made stands in for that occurrence only.
    void replaceEvents(const QList<EventRef>& refs);
    /// Holds a change of the event's repeat rule (none: stop repeating);
    /// true when held.
    QCoro::Task<bool> setRepeat(EventRef ref, std::optional<RepeatRule> rule, QStringList kept);
    /// Makes a timed copy of the event at its own times; returns at once.
    void duplicate(const CalendarEvent& event);
    /// Moves the selected events of writable calendars into `calendarId`
    /// after a confirmation; true when the click is taken as such a move.
    bool moveSelectedToCalendar(const QString& calendarId);
    /// Moves the selected availability block into a structure; true when the
    /// click is taken as such a move.
    bool moveSelectedToStructure(const QString& structureId);
    /// The one way an existing event's fields change; true when queued or
    /// folded into the held repeat change.
    QCoro::Task<bool> changeEvent(EventRef ref, std::optional<QString> title = std::nullopt,
        std::optional<QDateTime> start = std::nullopt, std::optional<QDateTime> end = std::nullopt,
        QJsonObject props = {}, bool notify = false, std::optional<QJsonObject> undoProps = std::nullopt);
    /// Makes the event all-day from day `first` up to day `after`.
    QCoro::Task<void> setAllDay(EventRef ref, QDateTime first, QDateTime after);
    /// Makes the event a timed one from `start` to `end`.
    QCoro::Task<void> setTimed(EventRef ref, QDateTime start, QDateTime end);
    /// The first and the day after the last day of an all-day event in the
    /// model's calendar; at least one day.
    std::pair<QDateTime, QDateTime> allDayDays(const CalendarEvent& event) const;

    // ===== The repeat scope (GridEditsSection+RepeatScope.cpp) =====

    /// Whether a loaded event with this identity is an occurrence of a series.
    bool isRepeating(const EventRef& ref) const;
    /// Asks which occurrences a change covers; none when cancelled or when the
    /// question goes away unanswered.
    QCoro::Task<std::optional<RepeatScope>> chooseScope(bool deleting = false, bool repeatChange = false);

    // ===== Event card: reported moves and held poll times (GridEditsSection+CardSaves.cpp) =====

    /// `commit` of a move that answers whether it went ahead or was taken
    /// into the held repeat change (false when edits are off, there is no
    /// connection, a question was declined, or the connection changed on the
    /// way). `from`: the span the event had before its caller showed the new
    /// one, which the undo step returns to and the series and a held repeat
    /// change shift from (else the loaded event's span).
    QCoro::Task<bool> commitMoveReporting(
        GridEdit::Move move, bool recording = true, bool asking = true, std::optional<Times> from = std::nullopt);
    /// `commitMoveReporting` in the scope the change began in: false once the
    /// model has left it.
    QCoro::Task<bool> commitMoveReporting(ServerScope begun, GridEdit::Move move, bool recording = true,
        bool asking = true, std::optional<Times> from = std::nullopt);
    /// The poll and option that a hold event stands for: a hold in the
    /// calendar "hold:<poll id>" whose event id is one of that poll's options.
    std::optional<std::pair<Poll, Poll::Option>> heldTime(const CalendarEvent& event) const;
    /// Settles the poll on the option on the server; a failure shows as the error.
    void pickWinner(const Poll& poll, const QString& optionId);

    // ===== Deleting the selection (GridEditsSection+Deletion.cpp) =====

    /// Discards a lone draft, else deletes the selected events.
    void deleteSelection();

    // ===== Event clipboard (GridEditsSection+Clipboard.cpp) =====

    /// The copy of one selected item; none for a draft, an item without a
    /// server event or one in a calendar that cannot be written.
    std::optional<EventCopy> copyOf(const Selection& selection) const;
    /// Copies the copyable selected items into the clipboard; false when none was.
    bool copySelection();
    /// Starts pasting the clipboard at the cursor, the last cursor or the pointer;
    /// false only when the clipboard is empty.
    bool paste();
    /// Starts making the copyable selected items again where they stand.
    void duplicateSelection();
    /// Makes one event per copy on the server, in order, and records one step.
    QCoro::Task<void> make(QList<EventCopy> copies, QString name = QStringLiteral("Paste"));

    // ===== Drawing rights (GridEditsSection+DrawRights.cpp) =====
    // Pure reads that the grid's picture asks for: no allocation.

    /// Whether drawing on empty grid time is allowed now.
    bool canDraw() const;
    /// Whether a click on empty grid time picks a time range.
    bool clickPicksTime() const;
    /// The drawing permission the grid picture carries beside `canDraw`.
    bool canDrawUnheld() const;

    // ===== Made events and events replaced (GridEditsSection+Made.cpp) =====

    /// Makes a made draft, a drawn block or a dropped title into an event:
    /// books the resource `place` names, after its question, then commits the creation.
    void makeDrafted(GridEdit::Create create, const std::optional<QString>& place);
    /// Makes a new event for the account of `command`, whose scope ended
    /// before it was sent (a question the switch took down): on its server
    /// all the same, in `create.calendarId`; a refusal keeps what was filled
    /// in for the account, and why, until it is shown again.
    static QCoro::Task<void> makeForItsAccount(CommandScope command, GridEdit::Create create);

    // ===== The draft the selection leaves, blocks and dropped titles (GridEditsSection+Drafts.cpp) =====

    /// Makes `draftPreview` into an event (`GridDraftsSection::takeDraft`),
    /// asking about booking a resource named by its location.
    void makeDraft();
    /// Leaves a draft drawn while the editor of availability `structureId` was
    /// open: asks "Save new event?" and makes, drops or reselects it.
    void leaveEditorDraft(const Selection& left, const QString& structureId);
    /// The user drew a span on empty timed grid: an availability block at once
    /// while an availability with a calendar is picked, else a draft
    /// (`GridDraftsSection::drawDraft`).
    void draw(const QDateTime& start, const QDateTime& end, const QRectF& rect);
    /// A title dragged in from outside was dropped on the grid: created at once
    /// in the default calendar.
    void drop(const QString& title, const QDateTime& start, const QDateTime& end, bool allDay = false);
    /// Creates the drafted poll (`PollsSection::createPollDraft`); the events
    /// a quick poll was made from are deleted once it stands in for them.
    QCoro::Task<void> createPollDraft();
    /// Books the own booking made from an event (`BookingsSection::confirmEventBooking`);
    /// the booking takes the event's place: the event is deleted after its questions.
    QCoro::Task<bool> confirmEventBooking(QString name, QString email, QString phone, QString notes, QString location);

    // ===== Event undo steps (GridEditsSection+UndoSteps.cpp) =====

    /// Moves the event, now at `from`, to `to`.
    UndoStep moveStep(const EventRef& ref, const Times& from, const Times& to, const QString& name);
    /// Applies `apply`; nothing comes back when the change is refused.
    UndoStep changeStep(const EventRef& ref, const QString& name, const EventChange& apply, const EventChange& inverse);
    /// Deletes the event; its reverse makes it again from `snapshot`.
    UndoStep deleteStep(const EventRef& ref, const EventSnapshot& snapshot, const QString& name);
    /// Makes the event again on the server; the old reference becomes an alias of the new one.
    UndoStep createStep(const EventSnapshot& snapshot, const EventRef& replacing, const QString& name);
    /// "All-Day": makes the event all-day from day `first` up to day `after`.
    UndoStep allDayStep(const EventRef& ref, const QDateTime& first, const QDateTime& after);
    /// "All-Day": makes an all-day event timed.
    UndoStep timedStep(const EventRef& ref, const QDateTime& start, const QDateTime& end);
    /// "Calendar Change": moves the event to another calendar.
    UndoStep calendarStep(const EventRef& ref, const QString& calendarId);

    /// A change of connection: a failed creation's draft waiting to come back
    /// stays with the server it was drawn for.
    void reset();
    /// Gives a failed creation's draft back: selected at its times now, or,
    /// while another draft is selected, once that one is left. A creation of
    /// an account since left gives it back when the account is shown again.
    void giveDraftBack(const DraftPreview& draft);

private:
    // Follows every assignment of the selection: the drafts' effects, then
    // the draft the selection left is made or asked about.
    void selectionChanged();
    /// How the move part of a commit ended: queued, taken into a held change
    /// (of a repeating event, or a poll's held time), or dropped.
    enum class MoveOutcome { Queued, Held, Dropped };
    /// The move of `commit`, in `begun` only: dropped when that is no longer
    /// the model's scope, or ends while a question is up.
    QCoro::Task<MoveOutcome> commitMove(
        ServerScope begun, GridEdit::Move move, bool recording, bool asking, std::optional<Times> from);
    /// How the creation part of a commit ended.
    enum class CreateOutcome { Made, Failed, NoCalendar, Gone };
    struct CreateResult {
        CreateOutcome outcome = CreateOutcome::Gone;
        /// The message of a failed creation.
        std::optional<QString> failure;
    };
    /// The creation of `commit`, as a command: the event is made on its
    /// server whatever follows.
    QCoro::Task<CreateResult> commitCreate(GridEdit::Create create, CommandScope command);
    /// A creation of `command` refused after its scope ended: `draft` comes
    /// back when the account is shown again (at once when it is shown now),
    /// and `text`, why, is told then.
    static void keepForItsAccount(const CommandScope& command, const DraftPreview& draft, const QString& text);
    /// Whether a deletion is the user's own (`deleteEvents`) or makes way for
    /// what was made from the events (`replaceEvents`).
    enum class Deletion { Asked, Replaced };
    void deleting(const QList<EventRef>& refs, Deletion how);
    QCoro::Task<void> deleteNow(EventRef ref, Deletion how);
    QCoro::Task<void> deleteInTurn(QList<EventRef> refs, Deletion how);
    /// `changeEvent`, calling `goingAhead` once every gate is passed, before
    /// anything is recorded or changed (told whether a scope was chosen).
    QCoro::Task<bool> changeEventGoingAhead(EventRef ref, std::optional<QString> title, std::optional<QDateTime> start,
        std::optional<QDateTime> end, QJsonObject props, bool notify, std::optional<QJsonObject> undoProps,
        std::function<void(bool scoped)> goingAhead);
    // The steps of a change that goes ahead (GridEditsSection+EventChanges.cpp).
    /// Folds a change of the event's details into the repeat change held for
    /// it; false when it takes other keys or the event is not loaded.
    bool foldIntoHeld(const EventRef& ref, const PendingRepeat& held, const EventChange& change);
    /// Records the change's undo steps: a calendar change when the change
    /// only moves the event to `target`, and the change itself when it holds
    /// no props or is told how to undo them.
    void recordChange(const EventRef& ref, const CalendarEvent& old, const EventChange& change,
        const std::optional<QString>& target, const std::optional<QJsonObject>& undoProps);
    /// Shows the change on the event and its listing.
    void applyChange(const EventRef& ref, const EventChange& change);
    /// Shows the change on the scope's other loaded occurrences of the series.
    void applyToSeries(const EventRef& ref, const CalendarEvent& old, const EventChange& change,
        const std::optional<RepeatScope>& scope);
    /// Shows the event in the calendar `target`, with its colour unless it has one of its own.
    void applyCalendarMove(const EventRef& ref, const CalendarEvent& old, const QString& target);
    /// The colour an event takes for a "colorId" value.
    std::optional<QString> colorFor(const QJsonValue& colorId, const QString& calendarId) const;

    std::optional<DraftPreview> m_draftToGiveBack;
    QMetaObject::Connection m_draftBackWatch;

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    ReachSection& m_reach;
    UndoSection& m_undoHistory;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditQueueSection& m_editQueue;
    EditStateSection& m_editState;
    WorkbenchSection& m_workbench;
    OverlaySection& m_overlay;
    WorkspacesSection& m_workspaces;
    GridDraftsSection& m_gridDrafts;
    PollsSection& m_polls;
    BookingsSection& m_bookings;
};
