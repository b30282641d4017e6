#pragma once

#include "base/RGB.h"
#include "model/core/LaterTypes.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/grid/EditState.h"
#include "model/grid/GridPick.h"
#include "model/grid/Selection.h"
#include "records/AdminPage.h"
#include "records/EventRef.h"
#include "records/Length.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

/// The edit state: what the editor column edits and what hangs off it, the
/// selection with its references, the multiple selection and the edit target.
///
/// The section holds the edit target and what hangs off it (the last edited
/// structure, the mark toolbar, the selected poll options, the active
/// structure, the own booking, the edit length) and the selection. Each is a
/// tracked field of `ModelChanges`, marked when it changes; the edit target
/// and the selection run a change effect after every assignment. It also
/// holds the keys of the multiple selection.
class EditStateSection final : private ModelSection {
public:
    explicit EditStateSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
        StructuresSection& structures);

    using Field = ModelField;

    // ===== Edit state (EditStateSection.cpp) =====
    // What the editor column edits and the state that hangs off it.

    std::optional<EditState> edit() const { return m_edit; }
    /// Assigns the edit target directly (its change effect runs); commands go through `setEdit`.
    void assignEdit(const std::optional<EditState>& edit);
    std::optional<QString> lastStructureId() const { return m_lastStructureId; }
    void setLastStructureId(const std::optional<QString>& id);
    /// Reads the last edited structure from the defaults at start-up; no change effect runs.
    void restoreLastStructure();
    std::optional<QRectF> markToolbar() const { return m_markToolbar; }
    void setMarkToolbar(const std::optional<QRectF>& rect);
    void placeMarkToolbar(const std::optional<QRectF>& rect);
    QSet<QString> selectedOptions() const { return m_selectedOptions; }
    void setSelectedOptions(const QSet<QString>& options);
    std::optional<QString> activeStructure() const { return m_activeStructure; }
    void setActiveStructure(const std::optional<QString>& id);
    std::optional<OwnBooking> ownBooking() const { return m_ownBooking; }
    void setOwnBooking(const std::optional<OwnBooking>& booking);
    std::optional<Length> editLength() const { return m_editLength; }
    void setEditLength(const std::optional<Length>& length);
    RGB editColor() const;

    // ===== Calendar pane: the edited page (EditStateSection.cpp) =====

    /// The live booking page of the edited structure that the editor names.
    std::optional<AdminPage> editPage() const;

    // ===== The selection (EditStateSection+Selection.cpp) =====

    std::optional<Selection> selection() const { return m_selection; }
    /// Selecting clears the picked items (when none is selected), the cursor
    /// and the picked ranges; the sections above follow every assignment.
    void setSelection(const std::optional<Selection>& selection);
    /// Clears the selection and the picked range and puts the cursor on the
    /// nearest half hour of the date's day (23:30 at the latest).
    void placeCursor(const QDateTime& date);

    // ===== Calendar pane: selection references (EditStateSection+Selecting.cpp) =====

    /// Selects the clicked item alone (its key up to the first "#"); none
    /// clears the selection. The draft's own box changes nothing; a mark clears
    /// the picks and keeps the selection.
    void select(const std::optional<GridPick>& item, const QRectF& rect);
    /// The one selected event when it may be edited.
    std::optional<EventRef> selectionRef() const;
    /// Every selected event that may be changed, in the order of `allSelected`.
    QList<EventRef> selectedRefs() const;

    // ===== Edit target (EditStateSection+EditTarget.cpp) =====
    // What the editor column edits changes only through these, so unsaved
    // settings are asked about first.

    /// Sets the edit target, once an unsaved settings draft of the open editor is answered for.
    void setEdit(const std::optional<EditState>& edit);
    /// The structure the editor names; none when closed or when no structure has that id.
    std::optional<Structure> editStructure() const;
    /// Closes the editor, or opens the last edited structure (else the first one) in it.
    void toggleEdit();

    // ===== Leaving an editor: the unsaved-changes prompt (EditStateSection+EditTarget.cpp) =====
    // Every way out of an editor (here, in the workspaces, the polls and the
    // sections above) goes through `leaveEditor`; the settings drafts hand
    // down their draft's key and answer the prompt (`confirmLeave`, `stayInEditor`).

    /// The editor key of the unsaved settings draft; none without one. The
    /// settings drafts hand it down with every draft they store.
    void setUnsavedDraftKey(const std::optional<QString>& key) { m_unsavedDraftKey = key; }
    /// Runs `action` now, or once the user has answered the question about an
    /// unsaved settings draft. `key` is the editor key of the destination.
    /// Answers whether `action` ran now.
    bool leaveEditor(const std::optional<QString>& key, std::function<void()> action);
    /// Whether the unsaved-changes prompt is up.
    bool leaving() const { return m_leaving; }
    /// Whether a way out waits for the prompt's answer.
    bool hasLeavingAction() const { return bool(m_leavingAction); }
    /// Takes the prompt down and answers the way out it was asked for (none
    /// once taken): the settings drafts run it after saving or discarding.
    std::function<void()> endLeaving();

    // ===== Multiple selection (EditStateSection+MultiSelect.cpp) =====

    /// Whether an item with this selection key is selected; a hashed lookup.
    bool isSelected(const QString& key) const { return m_selectedKeys.contains(key); }
    /// The picked items in order, then the primary selection.
    QList<Selection> allSelected() const;
    /// A grid item's selection key: its key up to the first "#".
    static QString selectionKey(const QString& itemKey);
    /// Adds a grid item to the selection, or takes it out. `item` is what the
    /// grid item shows; none for a mark, which is not selectable.
    void toggleSelect(const QString& itemKey, const std::optional<Selection::Item>& item, const QRectF& rect);

private:
    /// Renews the keys `isSelected` reads from `selection` and the picked
    /// items, whenever either is stored.
    void keepSelectedKeys();

    // Change effects (the edit target's sees the old value)
    void editChanged(const std::optional<EditState>& old);
    void selectionChanged();
    // Follows every assignment of the picked ranges: they, the cursor and the
    // selection exclude one another.
    void rangesPicked();

    std::optional<EditState> m_edit;
    std::optional<QString> m_lastStructureId;
    std::optional<QRectF> m_markToolbar;
    QSet<QString> m_selectedOptions;
    std::optional<QString> m_activeStructure;
    std::optional<OwnBooking> m_ownBooking;
    std::optional<Length> m_editLength;
    std::optional<Selection> m_selection;
    // The keys of `selection` and the picked items, kept with them for `isSelected`.
    QSet<QString> m_selectedKeys;
    std::optional<QString> m_unsavedDraftKey;
    std::function<void()> m_leavingAction;
    bool m_leaving = false;

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    StructuresSection& m_structures;
};
