#pragma once

#include "base/RGB.h"
#include "model/DraftPreview.h"
#include "model/DraftReading.h"
#include "model/EditState.h"
#include "model/EventCopy.h"
#include "model/GridEdit.h"
#include "model/GridPick.h"
#include "model/GridReveal.h"
#include "model/LaterTypes.h"
#include "model/ModelSection.h"
#include "model/Selection.h"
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

/// Events and grid edits: what gestures on the grid may do and the event a
/// listing names, the new-event draft, drawing, moving and dropping drafts and
/// picking ranges, the changes of existing events and the commit of grid
/// edits, quick entry and the repeat scope, the event card's reported moves,
/// deleting the selection and the event clipboard's commands. What the editor
/// edits and the selection are `EditStateSection`'s, the picked items and
/// ranges `PickedRangesSection`'s, the edit cursor and the clipboard's copies
/// `EditCursorSection`'s.
///
/// The section holds the state these commands work on: the new-event draft
/// and its flags, the grid's requests, the edit cursor and the picked ranges
/// and items. Each is a tracked field of `ModelChanges`, marked when it
/// changes; the picked ranges run a change effect after every assignment. It
/// also holds the clipboard and a failed creation's draft waiting to come
/// back.
class GridEditsSection final : private ModelSection {
public:
    explicit GridEditsSection(CalendarModel& core);

    using Times = std::pair<QDateTime, QDateTime>;
    using Field = ModelField;

    /// Whether the selection is a new-event draft.
    bool drafting() const;

    // ===== Grid draft and range state (GridEditsSection+Draft.cpp) =====
    // The new-event draft and grid requests.

    std::optional<DraftPreview> draftPreview() const { return m_draftPreview; }
    void setDraftPreview(const std::optional<DraftPreview>& preview);
    bool draftStartsAllDay() const { return m_draftStartsAllDay; }
    void setDraftStartsAllDay(bool allDay);
    bool draftUnplaced() const { return m_draftUnplaced; }
    void setDraftUnplaced(bool unplaced);
    std::optional<DraftMove> draftMove() const { return m_draftMove; }
    void setDraftMove(const std::optional<DraftMove>& move);
    std::optional<QString> draftInEditor() const { return m_draftInEditor; }
    void setDraftInEditor(const std::optional<QString>& id) { m_draftInEditor = id; }
    std::optional<QString> draftFallbackTitle() const { return m_draftFallbackTitle; }
    void setDraftFallbackTitle(const std::optional<QString>& title) { m_draftFallbackTitle = title; }
    std::optional<QString> draftTyped() const { return m_draftTyped; }
    void setDraftTyped(const std::optional<QString>& text) { m_draftTyped = text; }
    /// The typed text when there is some; always clears it.
    std::optional<QString> takeDraftTyped();
    QStringList placeNames() const { return m_placeNames; }
    QHash<QString, QString> peopleByName() const { return m_peopleByName; }
    std::optional<GridReveal> reveal() const { return m_reveal; }
    void setReveal(const std::optional<GridReveal>& reveal);
    QHash<QString, Span> dropped() const { return m_dropped; }
    void setDropped(const QHash<QString, Span>& dropped);

    // ===== Drawing and edit rights (GridEditsSection+EditRights.cpp) =====
    // Pure reads that the grid's picture asks for every item: no allocation
    // beyond what a result owns.

    /// Whether drawing on empty grid time is allowed now.
    bool canDraw() const;
    /// Whether a click on empty grid time picks a time range.
    bool clickPicksTime() const;
    /// The drawing permission the grid picture carries beside `canDraw`.
    bool canDrawUnheld() const;
    /// The server event a listing of an availability layer stands for.
    std::optional<EventRef> ref(const Listings::Listing& listing) const;
    /// Whether the event may be moved or resized on the grid; all-day events
    /// only when asked for the all-day lane.
    bool editable(const CalendarEvent& event, bool allDay = false) const;
    /// Whether the blocks of a structure's (or layer's) availability may be moved on the grid.
    bool editable(const QString& structureId) const;

    // ===== The new-event draft (GridEditsSection+Drafts.cpp) =====

    /// Makes `draftPreview` into an event: a creation through `commit`, after
    /// the question about booking a resource named by its location.
    void makeDraft();
    /// Leaves a draft drawn while the editor of availability `structureId` was
    /// open: asks "Save new event?" and makes, drops or reselects it.
    void leaveEditorDraft(const Selection& left, const QString& structureId);

    // ===== Drawing, moving and dropping drafts (GridEditsSection+Drawing.cpp) =====

    /// The user drew a span on empty timed grid: a draft, or an availability
    /// block at once while an availability with a calendar is picked.
    void draw(const QDateTime& start, const QDateTime& end, const QRectF& rect);
    /// The user drew across the days of the all-day row, `through` the last one
    /// (none for a single day).
    void drawAllDay(const QDateTime& first, const std::optional<QDateTime>& through, const QRectF& rect);
    /// The user dragged the selected draft to other times.
    void moveDraft(const QDateTime& start, const QDateTime& end);
    /// A title dragged in from outside was dropped on the grid: created at once
    /// in the default calendar.
    void drop(const QString& title, const QDateTime& start, const QDateTime& end, bool allDay = false);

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
    /// Moves several events at once: every booking question first, one undo
    /// step for the group, ordinary moves side by side, repeating ones in turn.
    QCoro::Task<void> commitGroup(QList<GridEdit::Move> moves);
    /// Retitles an event (not one of an availability calendar); returns at once.
    void rename(const EventRef& ref, const QString& title);
    /// Deletes one event after its questions; returns at once.
    void deleteEvent(const EventRef& ref);
    /// Deletes the events one after another as one undo step; returns at once.
    void deleteEvents(const QList<EventRef>& refs);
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

    // ===== Quick entry and the repeat scope (GridEditsSection+NewEvent.cpp, GridEditsSection+RepeatScope.cpp) =====

    /// Opens a new-event draft at a span chosen by rule (a picked range, the
    /// cursor, the selected item, else the next whole hour), its card beside
    /// `rect` (screen coordinates). While edits are off only says why.
    void newEvent(const QRectF& rect);
    /// The place the place search finds for `query`, as one line; none when
    /// the search fails or finds nothing.
    QCoro::Task<std::optional<QString>> lookUpPlace(QString query);
    /// Reads the draft's typed title into `reading`, `location` and `rule`;
    /// the new times when the phrase's settings changed.
    std::optional<DraftReading::Times> readDraftTitle(
        const QString& text, DraftReading& reading, QString& location, std::optional<RepeatRule>& rule);
    /// The draft's times changed (by a reading, by hand or by a drag).
    void draftTimesChanged(const DraftReading::Times& times, DraftReading& reading);
    /// Shows the draft's day and asks the grid to reveal its minutes.
    void followDraft(const QDateTime& start, const QDateTime& end, bool allDay);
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

    /// A change of connection: a failed creation's draft waiting to come back
    /// stays with the server it was drawn for.
    void reset();

private:
    // Change effects (each sees the old value)

    /// How the move part of a commit ended: queued, taken into a held change
    /// (of a repeating event, or a poll's held time), or dropped.
    enum class MoveOutcome { Queued, Held, Dropped };
    QCoro::Task<MoveOutcome> commitMove(GridEdit::Move move, bool recording, bool asking, std::optional<Times> from);
    /// How the creation part of a commit ended.
    enum class CreateOutcome { Made, Failed, NoCalendar, Gone };
    struct CreateResult {
        CreateOutcome outcome = CreateOutcome::Gone;
        /// The message of a failed creation.
        std::optional<QString> failure;
    };
    QCoro::Task<CreateResult> commitCreate(GridEdit::Create create, AdminAPI api);
    QCoro::Task<void> deleteNow(EventRef ref);
    QCoro::Task<void> deleteInTurn(QList<EventRef> refs);
    /// `changeEvent`, calling `goingAhead` once every gate is passed, before
    /// anything is recorded or changed (told whether a scope was chosen).
    QCoro::Task<bool> changeEventGoingAhead(EventRef ref, std::optional<QString> title, std::optional<QDateTime> start,
        std::optional<QDateTime> end, QJsonObject props, bool notify, std::optional<QJsonObject> undoProps,
        std::function<void(bool scoped)> goingAhead);
    /// Gives a failed creation's draft back: selected at its times now, or,
    /// while another draft is selected, once that one is left.
    void giveDraftBack(const DraftPreview& draft);
    /// The colour an event takes for a "colorId" value.
    std::optional<QString> colorFor(const QJsonValue& colorId, const QString& calendarId) const;

    // ---- Grid draft and ranges ----
    std::optional<DraftPreview> m_draftPreview;
    bool m_draftStartsAllDay = false;
    bool m_draftUnplaced = false;
    std::optional<DraftMove> m_draftMove;
    std::optional<QString> m_draftInEditor;
    std::optional<QString> m_draftFallbackTitle;
    std::optional<QString> m_draftTyped;
    QStringList m_placeNames;
    QHash<QString, QString> m_peopleByName;
    std::optional<GridReveal> m_reveal;
    QHash<QString, Span> m_dropped;

    std::optional<DraftPreview> m_draftToGiveBack;
    QMetaObject::Connection m_draftBackWatch;
};
