#pragma once

// The sidebar list's decisions as plain functions of plain values: how the
// calendars are grouped, how a group's new order merges into the full order,
// where a block moves while another is dragged, whether a dropped
// availability lands in the other block, and what a click on an availability
// row asks of the model.

#include "model/calendars/CalendarEntry.h"
#include "ui/list/Reorder.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class SidebarRules {
public:
    SidebarRules() = delete;

    /// The calendars as the list shows them, each group in the model's order.
    struct Groups {
        QList<CalendarEntry> ordinary;
        QList<CalendarEntry> availability;
        QList<CalendarEntry> hidden;
    };
    /// Leaves out workspace and "hold:" calendars, then splits shown from hidden
    /// and ordinary from availability calendars.
    static Groups group(const QList<CalendarEntry>& entries, const QSet<QString>& workspaceCalendars,
        const QSet<QString>& sidebarHidden);

    /// `full` with the members of `group` re-sequenced in `group`'s order; every other id keeps its place.
    static QStringList merged(const QStringList& group, const QStringList& full);
    /// The full calendar order a reorder of shown calendars writes: the current
    /// order, then the listed ids it lacks, with the reordered group merged in.
    static QStringList calendarOrder(
        const QStringList& group, const QStringList& current, const QList<CalendarEntry>& entries);

    /// The vertical offset of block `id` while `drag` moves one of `blocks`.
    static double blockOffset(const QString& id, const QList<ReorderItem>& blocks, const std::optional<ListDrag>& drag);

    /// A whole number, halves away from zero.
    static long long roundHalfAway(double value);

    /// An availability dropped into the other block: whether it becomes manual and the new full order.
    struct ModeMove {
        bool manual = false;
        QStringList order;

        friend bool operator==(const ModeMove&, const ModeMove&) = default;
    };
    struct ModeDrop {
        QString structureId;
        QString from;
        /// The dragged row's middle in its block, below the block's heading.
        double at = 0;
        QList<ReorderItem> blocks;
        std::optional<QString> autoId;
        std::optional<QString> manualId;
        /// The ids of all structures in the server's order.
        QStringList structures;
        /// The ids of the structures already under the target calendar, in order.
        QStringList target;
        double subheadHeight = 23;
        double pitch = 34;
    };
    /// The move, or none when the drop is not in the other block.
    static std::optional<ModeMove> switchMode(const ModeDrop& drop);
    /// The target block of a drop from `from`: the other availability calendar.
    static std::optional<QString> otherBlock(
        const QString& from, const std::optional<QString>& autoId, const std::optional<QString>& manualId);

    /// The shown structures after `show(structures, adding)`: replaced, or with
    /// `adding` toggled; empty stays absent.
    static std::optional<QSet<QString>> shown(
        const std::optional<QSet<QString>>& current, const QStringList& ids, bool adding);

    /// What a click on an availability row reads.
    struct StructureClick {
        QString id;
        bool renaming = false;
        bool editingThis = false;
        bool editPresent = false;
        bool drafting = false;
        bool draftStructurePresent = false;
        bool resourcePresent = false;
        bool showsCombination = false;
        bool resourceStructure = false;
        bool selectionIsEvent = false;
        bool openPresent = false;
        bool overlayHeld = false;
        bool command = false;
        std::optional<QSet<QString>> shownStructures;
        std::optional<QString> activeStructure;
        /// The ids of the model's structures, in order.
        QStringList structures;
    };
    /// One call of the click. The two that answer stop the click when they answer true.
    struct Call {
        enum class Kind {
            flash,
            switchOverlay,
            setDraftStructure,
            setActiveStructure,
            setLastPickedStructure,
            moveSelectedToStructure,
            closeSelection,
            showResources,
            showAvailability,
            pressedSetup,
            letGoOfPicks,
            keepPicks,
            showStructures,
        };
        Kind kind;
        std::optional<QString> id;
        QStringList ids;
        bool adding = false;

        bool stopsWhenTrue() const { return kind == Kind::switchOverlay || kind == Kind::moveSelectedToStructure; }
        friend bool operator==(const Call&, const Call&) = default;
    };
    /// The calls of a click, in order.
    static QList<Call> structureClick(const StructureClick& click);
};
