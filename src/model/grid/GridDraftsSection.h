#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/grid/DraftPreview.h"
#include "model/grid/DraftReading.h"
#include "model/grid/GridEdit.h"
#include "model/grid/GridReveal.h"
#include "model/grid/Selection.h"
#include "phrase/RepeatRule.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "records/Listings.h"
#include "records/Span.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

/// The new-event draft and drawing: what gestures on the grid may do, the
/// draft and its flags, drawing and moving drafts, taking a draft to be made
/// into an event (the grid edits make it), and quick entry.
///
/// The section holds the new-event draft and its flags and the grid's
/// requests (`reveal`, `dropped`). Each is a tracked field of `ModelChanges`,
/// marked when it changes; the draft's editor, fallback title and typed text
/// notify no view.
class GridDraftsSection final : private ModelSection {
public:
    explicit GridDraftsSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
        ReachSection& reach, CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
        WorkbenchSection& workbench, OverlaySection& overlay);

    using Field = ModelField;

    /// Whether the selection is a new-event draft.
    bool drafting() const;

    // ===== Draft state (GridDraftsSection.cpp) =====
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

    // ===== The selection's effects above the edit state (GridDraftsSection+Selection.cpp) =====
    // The grid edits follow every assignment of the selection: they run these
    // in turn around making or asking about the draft it left.

    /// The selection moved to another item, leaving `leftDraft` when it was a draft.
    struct SelectionMove {
        std::optional<Selection> leftDraft;
    };
    /// The selection was assigned: the overlay's latch goes with the
    /// selection, and a draft's selection previews it on the workbench.
    /// Answers the move when the selection names another item now.
    std::optional<SelectionMove> followSelection();
    /// Ties a draft selected while an availability's editor is open to that
    /// editor, read from the selection as it is now.
    void tieDraftToEditor();
    /// Ends the selection: an ordinary draft is thrown away unmade, an
    /// editor's draft is asked about.
    void closeSelection();

    // ===== Edit rights (GridDraftsSection+EditRights.cpp) =====
    // Pure reads that the grid's picture asks for every item: no allocation
    // beyond what a result owns. Whether drawing is allowed is the grid
    // edits' (`GridEditsSection::canDraw`): it depends on the edited poll.

    /// Whether the event may be moved or resized on the grid; all-day events
    /// only when asked for the all-day lane.
    bool editable(const CalendarEvent& event, bool allDay = false) const;
    /// Whether the blocks of a structure's (or layer's) availability may be moved on the grid.
    bool editable(const QString& structureId) const;

    // ===== The new-event draft (GridDraftsSection+Drafts.cpp) =====

    /// A draft taken to be made into an event: the creation, and the location
    /// whose resource the event books.
    struct MadeDraft {
        GridEdit::Create create;
        QString place;
    };
    /// Takes `draftPreview` to be made into an event (the grid edits'
    /// `makeDraft` makes it): the draft and its flags are cleared; none when
    /// there is no draft, or it has no title and is dropped.
    std::optional<MadeDraft> takeDraft();

    // ===== Drawing and moving drafts (GridDraftsSection+Drawing.cpp) =====

    /// A span drawn on empty timed grid becomes a draft (the grid edits' `draw`
    /// makes a block at once instead while an availability with a calendar is picked).
    void drawDraft(const QDateTime& start, const QDateTime& end, const QRectF& rect);
    /// The user drew across the days of the all-day row, `through` the last one
    /// (none for a single day).
    void drawAllDay(const QDateTime& first, const std::optional<QDateTime>& through, const QRectF& rect);
    /// The user dragged the selected draft to other times.
    void moveDraft(const QDateTime& start, const QDateTime& end);

    // ===== Quick entry (GridDraftsSection+NewEvent.cpp) =====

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

private:
    // The selection as last assigned: the old value `followSelection` sees.
    std::optional<Selection> m_selection;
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

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    ReachSection& m_reach;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
    WorkbenchSection& m_workbench;
    OverlaySection& m_overlay;
};
