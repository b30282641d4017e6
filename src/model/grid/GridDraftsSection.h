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

#include <functional>
#include <optional>
#include <utility>

/// The new-event draft and drawing: what gestures on the grid may do, the
/// draft and its flags, drawing, moving and dropping drafts, making a draft
/// into an event, and quick entry.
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

    /// Makes `draftPreview` into an event: a creation handed to the maker,
    /// which asks about booking a resource named by its location.
    void makeDraft();
    /// Who makes a made draft, a drawn block or a dropped title into an event: the grid edits
    /// set it as they are built (`GridEditsSection::makeDrafted`), so the
    /// drafts call no section above them. `place`: the location whose
    /// resource the event books (none for a block).
    using Maker = std::function<void(GridEdit::Create create, std::optional<QString> place)>;
    void setMaker(Maker maker) { m_maker = std::move(maker); }
    /// Leaves a draft drawn while the editor of availability `structureId` was
    /// open: asks "Save new event?" and makes, drops or reselects it.
    void leaveEditorDraft(const Selection& left, const QString& structureId);

    // ===== Drawing, moving and dropping drafts (GridDraftsSection+Drawing.cpp) =====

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
    // Follows every assignment of the selection: the overlay's latch goes with
    // the selection, a draft's selection previews it on the workbench, and a
    // draft left behind is made or asked about.
    void selectionChanged();

    // The selection as last assigned: the old value `selectionChanged` sees.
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
    Maker m_maker;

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
