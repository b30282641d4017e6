// SidebarRules: grouping, merged orders, block offsets, mode drops and the availability click.
#include "app/sidebar/SidebarRules.h"

#include <cmath>

using namespace Qt::StringLiterals;

// The tests run in order of precedence: a workspace or "hold:" calendar is dropped even if it is
// hidden, and a hidden availability calendar goes to `hidden`, not to `availability`.
SidebarRules::Groups SidebarRules::group(
    const QList<CalendarEntry>& entries, const QSet<QString>& workspaceCalendars, const QSet<QString>& sidebarHidden)
{
    Groups groups;
    for (const CalendarEntry& entry : entries) {
        if (workspaceCalendars.contains(entry.id) || entry.id.startsWith(u"hold:"_s))
            continue;
        if (sidebarHidden.contains(entry.id))
            groups.hidden.append(entry);
        else if (entry.availability)
            groups.availability.append(entry);
        else
            groups.ordinary.append(entry);
    }
    return groups;
}

// Walks `full` and overwrites each slot held by a member with the next id of `group`. With group
// C, A and full A, B, C the result is C, B, A. Each id of `group` should occur in `full`: an id
// without a slot would take another member's place and push the last one out.
QStringList SidebarRules::merged(const QStringList& group, const QStringList& full)
{
    const QSet<QString> members(group.begin(), group.end());
    QStringList result = full;
    qsizetype next = 0;
    for (QString& id : result) {
        if (!members.contains(id))
            continue;
        // Runs out early only when `full` holds more member slots than `group` has ids, for
        // instance through a repeated id; the remaining slots keep their ids.
        if (next >= group.size())
            break;
        id = group[next++];
    }
    return result;
}

// Appends the missing ids before merging, so that listed calendars not yet in the stored order
// have a slot. With current A, entries A, B, C and group C, A, the full list becomes A, B, C and
// the result C, B, A.
QStringList SidebarRules::calendarOrder(
    const QStringList& group, const QStringList& current, const QList<CalendarEntry>& entries)
{
    QStringList full = current;
    QSet<QString> known(current.begin(), current.end());
    for (const CalendarEntry& entry : entries) {
        if (!known.contains(entry.id)) {
            full.append(entry.id);
            known.insert(entry.id);
        }
    }
    return merged(group, full);
}

// Blocks move only for a drag of the "availability" group; during other drags, or none, they stay
// at offset 0.
double SidebarRules::blockOffset(
    const QString& id, const QList<ReorderItem>& blocks, const std::optional<ListDrag>& drag)
{
    if (!drag || drag->group != u"availability"_s)
        return 0;
    return Reorder::offset(id, blocks, drag->id, drag->dy);
}

long long SidebarRules::roundHalfAway(double value)
{
    return std::llround(value);
}

// Gives a target only when both calendars exist, differ, and `from` is one of them. switchMode
// relies on this when it reads manualId without a check of its own.
std::optional<QString> SidebarRules::otherBlock(
    const QString& from, const std::optional<QString>& autoId, const std::optional<QString>& manualId)
{
    if (!autoId || !manualId || *autoId == *manualId)
        return std::nullopt;
    if (from != *autoId && from != *manualId)
        return std::nullopt;
    return from == *autoId ? *manualId : *autoId;
}

// Stacks the block heights to find where the dragged row's middle lies, then turns that into a
// slot in the other block. Example with the default sizes: an auto block of 91 (two rows) stands
// over a manual block of 57 (one row). A row dragged from auto with `at` 110 has y = 0 + 23 + 110
// = 133, inside 91 to 148. The slot is (133 - 91 - 23) / 34 = 0.56, rounded to 1, so the row goes
// after the manual block's one row.
std::optional<SidebarRules::ModeMove> SidebarRules::switchMode(const ModeDrop& drop)
{
    const std::optional<QString> target = otherBlock(drop.from, drop.autoId, drop.manualId);
    if (!target)
        return std::nullopt;
    std::optional<double> fromTop;
    std::optional<std::pair<double, double>> targetSpan;
    double top = 0;
    for (const ReorderItem& block : drop.blocks) {
        if (block.id == drop.from && !fromTop)
            fromTop = top;
        if (block.id == *target && !targetSpan)
            targetSpan = { top, block.height };
        top += block.height;
    }
    if (!fromTop || !targetSpan)
        return std::nullopt;
    const double y = *fromTop + drop.subheadHeight + drop.at;
    // The span includes its top edge but not its bottom one, so a point on the border of two
    // blocks belongs to the lower.
    if (y < targetSpan->first || y >= targetSpan->first + targetSpan->second)
        return std::nullopt;
    const long long raw = roundHalfAway((y - targetSpan->first - drop.subheadHeight) / drop.pitch);
    // A drop on the target's heading can round below zero: at its very top, -23 / 34 gives -1,
    // which becomes slot 0. Below the last row the slot stops at the target's size.
    const qsizetype slot = qsizetype(std::clamp<long long>(raw, 0, drop.target.size()));
    QStringList order = drop.structures;
    // The dragged id is taken out first, so the positions looked up next already allow for its
    // absence.
    order.removeAll(drop.structureId);
    if (slot < drop.target.size() && order.contains(drop.target[slot])) {
        order.insert(order.indexOf(drop.target[slot]), drop.structureId);
    } else if (!drop.target.isEmpty() && order.contains(drop.target.last())) {
        order.insert(order.indexOf(drop.target.last()) + 1, drop.structureId);
    } else {
        // With no usable neighbour in the target, such as an empty block, the original order is
        // restored and only the mode changes.
        order = drop.structures;
    }
    return ModeMove { *target == *drop.manualId, order };
}

// With `adding`, the ids toggle as one set: from A, B, adding B leaves A, but adding B, C gives A,
// B, C because C was not yet shown. An empty result becomes nullopt, so callers never receive an
// empty set.
std::optional<QSet<QString>> SidebarRules::shown(
    const std::optional<QSet<QString>>& current, const QStringList& ids, bool adding)
{
    const QSet<QString> given(ids.begin(), ids.end());
    QSet<QString> result;
    if (!adding || !current) {
        result = given;
    } else {
        result = *current;
        if (current->contains(given))
            result.subtract(given);
        else
            result.unite(given);
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

// Turns a snapshot of the click into a list of calls without touching the model. Later calls are
// listed as if the two stopping calls answer false; StructureRow::perform cuts the list short when
// one answers true.
QList<SidebarRules::Call> SidebarRules::structureClick(const StructureClick& c)
{
    using Kind = Call::Kind;
    QList<Call> calls;
    if (c.renaming)
        return calls;
    calls.append({ Kind::flash, std::nullopt, {}, false });
    if (!c.editingThis)
        calls.append({ Kind::switchOverlay, c.id, {}, false });
    // While drafting, the click at most gives the draft to this structure; picks and the editor
    // are left alone.
    if (c.drafting) {
        if (c.draftStructurePresent) {
            calls.append({ Kind::setDraftStructure, c.id, {}, false });
            calls.append({ Kind::setActiveStructure, c.id, {}, false });
        }
        return calls;
    }
    if (!c.editPresent)
        calls.append({ Kind::moveSelectedToStructure, c.id, {}, false });
    if (c.resourcePresent || (c.showsCombination && !c.resourceStructure)) {
        if (c.selectionIsEvent)
            calls.append({ Kind::closeSelection, std::nullopt, {}, false });
        if (c.resourcePresent)
            calls.append({ Kind::showResources, std::nullopt, { c.id }, c.command });
        else
            calls.append({ Kind::showAvailability, c.id, {}, false });
        return calls;
    }
    if (c.openPresent) {
        if (c.overlayHeld) {
            calls.append({ Kind::setActiveStructure, c.id, {}, false });
            calls.append({ Kind::setLastPickedStructure, c.id, {}, false });
            return calls;
        }
        if (c.editPresent && !c.editingThis) {
            calls.append({ Kind::pressedSetup, c.id, {}, false });
            return calls;
        }
        // A plain click on a row that can be opened ends here, doing no more if that row is
        // already being edited. A command click goes on to the picks below.
        if (!c.command) {
            if (!c.editingThis)
                calls.append({ Kind::pressedSetup, c.id, {}, false });
            return calls;
        }
    }
    if (c.selectionIsEvent)
        calls.append({ Kind::closeSelection, std::nullopt, {}, false });
    const bool cmd = c.command;
    // A plain click on the only picked row lets go of the picks instead of picking it again.
    if (!cmd && c.shownStructures && *c.shownStructures == QSet<QString> { c.id }) {
        calls.append({ Kind::letGoOfPicks, std::nullopt, {}, false });
        return calls;
    }
    // With A and B picked and A active, a plain click on B makes B active and keeps both picks. A
    // further click on B skips this branch and narrows the picks to B.
    if (!cmd && c.shownStructures && c.shownStructures->size() > 1 && c.shownStructures->contains(c.id)
        && c.activeStructure != c.id) {
        calls.append({ Kind::setActiveStructure, c.id, {}, false });
        calls.append({ Kind::setLastPickedStructure, c.id, {}, false });
        calls.append({ Kind::keepPicks, std::nullopt, {}, false });
        return calls;
    }
    QStringList ids { c.id };
    // The first command click also takes in the active structure: with A active and nothing
    // picked, a command click on B shows both.
    if (cmd && !c.shownStructures && c.activeStructure && *c.activeStructure != c.id)
        ids.append(*c.activeStructure);
    calls.append({ Kind::showStructures, std::nullopt, ids, cmd });
    // The calls have not run yet, so the picks they will leave are worked out here with the same
    // rule.
    const std::optional<QSet<QString>> after = shown(c.shownStructures, ids, cmd);
    if (!cmd) {
        calls.append({ Kind::setActiveStructure, c.id, {}, false });
        calls.append({ Kind::setLastPickedStructure, c.id, {}, false });
        return calls;
    }
    if (after && after->contains(c.id)) {
        if (!c.activeStructure) {
            calls.append({ Kind::setActiveStructure, c.id, {}, false });
            calls.append({ Kind::setLastPickedStructure, c.id, {}, false });
        }
        return calls;
    }
    // The click took out the active row, so the first remaining pick in the model's order becomes
    // active. With none left, `first` stays empty and the active structure is cleared.
    if (c.activeStructure == c.id) {
        std::optional<QString> first;
        for (const QString& id : c.structures) {
            if (after && after->contains(id)) {
                first = id;
                break;
            }
        }
        calls.append({ Kind::setActiveStructure, first, {}, false });
    }
    return calls;
}
