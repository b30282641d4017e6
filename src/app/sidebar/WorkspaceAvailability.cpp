// WorkspaceAvailability: the workspaces' resource availability rows, their headings and their drag.
#include "app/sidebar/WorkspaceAvailability.h"
#include "model/calendars/CalendarsSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/sidebar/HeadingRow.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/Branched.h"
#include "ui/list/ListKit.h"
#include "ui/list/ListPrune.h"

using namespace Qt::StringLiterals;

namespace {

using AvailabilityField = CalendarModel::Field;

// What only changes the rows' and headings' looks.
constexpr CalendarModel::Changes availabilityLooks { AvailabilityField::ShownStructures,
    AvailabilityField::ActiveCalendar, AvailabilityField::ActiveStructure, AvailabilityField::Edit,
    AvailabilityField::OverlayHeld, AvailabilityField::ShiftHeld, AvailabilityField::OverlayLatched };
// The looks' fields but the picks: the active calendar heads, the rest lights or marks rows.
constexpr CalendarModel::Changes availabilityLooksBeyondPicks { AvailabilityField::ActiveCalendar,
    AvailabilityField::ActiveStructure, AvailabilityField::Edit, AvailabilityField::OverlayHeld,
    AvailabilityField::ShiftHeld, AvailabilityField::OverlayLatched };
// What changes which rows there are, what they stand for or their leaves.
constexpr CalendarModel::Changes availabilityRows { AvailabilityField::Workspaces, AvailabilityField::Overview,
    AvailabilityField::RawStructures, AvailabilityField::Order, AvailabilityField::Layers,
    AvailabilityField::HiddenStructures, AvailabilityField::CalendarInfos, AvailabilityField::Google,
    AvailabilityField::SeenCalendars, AvailabilityField::StyleVersion, AvailabilityField::TranslucentSidebar };

// This gap follows the last block too, so it is part of the view's total height and not only a
// space between blocks.
constexpr double availabilityBlockBottom = 7;

} // namespace

CalendarModel::Changes WorkspaceAvailability::observed()
{
    // The constructor's connection drops changes outside this union, and refresh() then splits it:
    // a field in availabilityRows rebuilds, any other only refreshes looks. A model field newly
    // read by the rows has to join one of the two sets or its changes go unnoticed.
    return availabilityLooks | availabilityRows;
}

QString WorkspaceAvailability::group(const QString& workspaceId)
{
    // Movers carry this string as their drag group and layoutRows() compares it with the running
    // drag's group, so both sides must build it here. Workspace "w1" gives "r:w1".
    return u"r:"_s + workspaceId;
}

WorkspaceAvailability::WorkspaceAvailability(CalendarModel& model, double rowHeight, double fontSize, bool editable,
    StructureRow::Open openStructure, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
    , m_editable(editable)
    , m_openStructure(std::move(openStructure))
{
    setAttribute(Qt::WA_NoSystemBackground);
    // The movers share m_drag, so a change in it lays out the whole view again, and the drag's
    // group tells which block it concerns.
    connect(&m_drag, &ListDragState::changed, this, &WorkspaceAvailability::layoutRows);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(observed()))
            refresh(changes);
    });
    // The full set touches availabilityRows, so this first call takes the rebuild path and creates
    // the headings and rows.
    refresh(observed());
}

WorkspaceAvailability::~WorkspaceAvailability() = default;

QList<ReorderItem> WorkspaceAvailability::items(const QString& workspaceId) const
{
    QList<ReorderItem> found;
    // An unknown workspace yields a default Block and so an empty list. The items carry the same
    // m_rowHeight by which layoutRows() steps, which keeps the drag offsets in line with the
    // slots.
    for (const QString& id : m_blocks.value(workspaceId).resources)
        found.append({ id, m_rowHeight });
    return found;
}

void WorkspaceAvailability::refresh(CalendarModel::Changes changes)
{
    if (!m_model)
        return;
    // One field from availabilityRows is enough to rebuild, even when looks changed along with it,
    // because rebuild() refreshes the looks of the rows as well.
    if (changes.intersects(availabilityRows))
        rebuild();
    else
        refreshLooks(changes);
    // Stored after the rows have been refreshed: until then refreshLooks() needs the old picks to
    // find the rows that lost theirs.
    m_picks = m_model->overlay().shownStructures();
}

void WorkspaceAvailability::refreshLooks(CalendarModel::Changes changes)
{
    for (const QString& id : std::as_const(m_order))
        if (HeadingRow* heading = m_blocks.value(id).heading)
            heading->refresh();
    // A change of the picks alone, with no overlay held, changes only the
    // rows picked before or now.
    const bool picksAlone = !changes.intersects(availabilityLooksBeyondPicks) && !m_model->overlay().overlayHeld()
        && !m_model->overlay().shiftHeld() && !m_model->overlay().overlayLatched();
    // An overlay held, shifted or latched can change the look of rows outside the picks, so then
    // no row may be skipped.
    if (!picksAlone) {
        for (StructureRow* row : std::as_const(m_rows))
            row->refreshPicks();
        return;
    }
    // The old and new picks are joined so that rows losing a pick are re-read as well. Going from
    // {a, b} to {b, c} touches a, b and c; with the new set alone, a would keep its old look. A
    // missing set counts as empty, and ids without a row here are passed over.
    QSet<QString> touched = m_picks.value_or(QSet<QString>());
    touched.unite(m_model->overlay().shownStructures().value_or(QSet<QString>()));
    for (const QString& id : std::as_const(touched))
        if (StructureRow* row = m_byStructure.value(id))
            row->refreshPicks();
}

QList<BranchLeaf> WorkspaceAvailability::leaves() const
{
    QList<BranchLeaf> found;
    found.reserve(m_leafLooks.size());
    // Walking the slots gives the leaves from top to bottom, which the hash of looks could not.
    // Headings have no entry in m_leafLooks and drop out.
    for (const Slot& slot : m_slots) {
        const auto look = m_leafLooks.constFind(slot.widget);
        if (look == m_leafLooks.cend() || !slot.widget)
            continue;
        // The middle comes from the widget's present geometry, not from the slot, so a leaf
        // follows its row during a drag or slide. A row drawn at y 21 with height 20 has its leaf
        // at 31.
        found.append({ slot.widget->y() + slot.widget->height() / 2.0, look->dashed, look->shown });
    }
    return found;
}

HeadingRow* WorkspaceAvailability::makeHeading(const QString& workspaceId, bool adds)
{
    // The accessory is handed over at construction and stays null where no resource may be added,
    // so a change of that right needs a new heading, which rebuild() makes.
    QWidget* accessory = nullptr;
    if (adds) {
        accessory = new ListAddButton(m_fontSize, u"New resource"_s, [this, workspaceId] {
            if (m_model)
                m_model->workspaces().setFlow(WorkspaceStore::Flow::newResource(workspaceId));
        });
    }
    auto* heading = new HeadingRow(*m_model, m_fontSize + 9, m_fontSize, true, accessory, this);
    heading->show();
    return heading;
}

void WorkspaceAvailability::rebuild()
{
    QSet<QString> calendars;
    for (const CalendarInfo& info : m_model->calendars().calendarInfos())
        calendars.insert(info.id);
    const QSet<QString> hidden = m_model->preferences().hiddenStructures();
    QSet<QString> seenBlocks;
    QSet<QString> seenRows;
    // These three are filled afresh on each rebuild, while m_rows, m_blocks and m_movers persist
    // so that widgets survive by id. Entries no longer met are pruned at the end.
    m_order.clear();
    m_byStructure.clear();
    m_leafLooks.clear();
    for (const Workspace& workspace : m_model->workspaces().workspaces()) {
        const QString workspaceId = workspace.id;
        // A repeated workspace id is skipped; a second pass would list its block twice in m_order
        // and lay out the same widgets twice.
        if (seenBlocks.contains(workspaceId))
            continue;
        seenBlocks.insert(workspaceId);
        m_order.append(workspaceId);
        Block& block = m_blocks[workspaceId];
        const bool adds = m_editable && workspace.canEdit();
        if (!block.heading || block.adds != adds) {
            if (block.heading) {
                // The offsets are keyed by widget address, so the entry goes before the heading
                // does. Otherwise a later widget at the same address could inherit its animator.
                m_offsets.erase(block.heading);
                block.heading->hide();
                block.heading->deleteLater();
            }
            block.heading = makeHeading(workspaceId, adds);
            block.adds = adds;
        }
        block.resources.clear();
        QStringList ids;
        for (const Resource& resource : workspace.resources) {
            // The set spans the workspaces, not just this one: a resource has one row, placed in
            // the first workspace that lists it.
            if (seenRows.contains(resource.id))
                continue;
            seenRows.insert(resource.id);
            const Structure structure = m_model->workspaces().structure(resource);
            block.resources.append(resource.id);
            ids.append(structure.id);
            StructureRow* row = m_rows.value(resource.id);
            if (!row) {
                // The function stays empty only in a view that is not editable. An editable view
                // without a callback passes one that does nothing, so its rows still hold a
                // callable function.
                StructureRow::Open open;
                if (m_editable)
                    open = m_openStructure ? m_openStructure : StructureRow::Open([](const Structure&) {});
                row = new StructureRow(*m_model, structure, m_rowHeight, m_fontSize, open, this);
                m_rows.insert(resource.id, row);
                row->show();
            }
            row->setStructure(structure);
            row->setResource(resource);
            row->refresh();
            // refresh() repaints only when the look changed, so a new name or colour under an
            // unchanged look needs this update.
            row->update();
            // The leaf's position is left at 0 here because leaves() works it out from the row's
            // geometry at the time it is asked.
            const BranchLeaf leaf { 0, structure.mode == u"manual"_s, !hidden.contains(structure.id) };
            Branched::branchLeaf(row, leaf.dashed, leaf.shown);
            m_leafLooks.insert(row, leaf);
            m_byStructure.insert(structure.id, row);
            ListMover::Setup setup;
            setup.id = resource.id;
            setup.group = group(workspaceId);
            // The items are looked up when asked for, not captured as a list, so a mover sees the
            // block's order as of the latest rebuild.
            setup.items = [this, workspaceId] { return items(workspaceId); };
            setup.reorder = [this, workspaceId](const QStringList& order) {
                if (m_model)
                    m_model->workspaces().setResourceOrder(order, workspaceId);
            };
            // A kept row keeps its mover but gets the new setup, since its resource may now belong
            // to another workspace and so to another drag group.
            if (ListMover* mover = m_movers.value(resource.id)) {
                mover->setSetup(std::move(setup));
            } else {
                mover = new ListMover(row, &m_drag, std::move(setup));
                m_movers.insert(resource.id, mover);
                row->setMover(mover);
            }
        }
        const CalendarEntry entry = m_model->workspaces().workspaceEntry(
            workspace.availabilityCalendarId, u"Availability"_s, workspace, workspace.name);
        // The ids are those of the structures shown in this block, without the resources skipped
        // as repeats. The last argument tells whether the entry's calendar is among the model's
        // calendar infos.
        block.heading->setState(entry, ids, calendars.contains(entry.id));
        block.heading->update();
    }
    // Rows are hidden at once but deleted later, back in the event loop, so a row whose own event
    // led to this rebuild is not destroyed while still running.
    pruneUnseen(m_rows, seenRows, [&](const QString& key, auto& row) {
        m_movers.remove(key);
        m_offsets.erase(row);
        row->hide();
        row->deleteLater();
    });
    pruneUnseen(m_blocks, seenBlocks, [&](const QString&, auto& block) {
        m_offsets.erase(block.heading);
        block.heading->hide();
        block.heading->deleteLater();
    });
    // m_slots may still point at widgets retired above, so the slots must be rebuilt before
    // control returns to the event loop, where those widgets are deleted.
    layoutRows();
}

void WorkspaceAvailability::layoutRows()
{
    m_slots.clear();
    const std::optional<ListDrag>& drag = m_drag.drag();
    const double subheading = m_fontSize + 9;
    double y = 0;
    for (const QString& workspaceId : std::as_const(m_order)) {
        const Block& block = m_blocks[workspaceId];
        const QString rowsGroup = group(workspaceId);
        const bool dragged = drag && drag->group == rowsGroup;
        // Headings are never animated. With a font size of 12 and rows of 20, the first heading is
        // at 0, its two rows at 21 and 41, and the next block at 61 + 7 = 68.
        m_slots.append({ block.heading, y, subheading, 0, false });
        y += subheading;
        const QList<ReorderItem> rows = items(workspaceId);
        const QList<double> offsets
            = dragged ? Reorder::offsets(rows, drag->id, drag->dy) : QList<double>(rows.size(), 0.0);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The lifted row is the one row not animated, so it keeps up with the pointer while
            // its neighbours slide.
            const bool lifted = dragged && drag->id == rows[i].id;
            m_slots.append({ m_rows.value(rows[i].id), y, m_rowHeight, offsets[i], !lifted });
            y += m_rowHeight;
        }
        y += availabilityBlockBottom;
        // The block of the dragged row is drawn above the other blocks, the row above its block.
        if (dragged) {
            block.heading->raise();
            for (const ReorderItem& row : rows)
                m_rows.value(row.id)->raise();
        }
    }
    // Raised once more after the loop, so the dragged row ends above its siblings in the block,
    // which were raised in list order.
    if (drag)
        if (StructureRow* lifted = m_rows.value(drag->id))
            lifted->raise();
    for (const Slot& slot : std::as_const(m_slots)) {
        if (!slot.widget)
            continue;
        // Each widget keeps its animator across layouts, so a slide under way continues from its
        // present value. A new animator starts at the slot's offset and has nothing to animate.
        std::unique_ptr<Animator>& animator = m_offsets[slot.widget];
        if (!animator)
            animator = std::make_unique<Animator>(slot.offset);
        // Headings, the lifted row and rows at rest jump; the others slide if their target
        // changed. When a drag ends the lifted row counts as animated again, so it glides from its
        // last offset to 0.
        if (!slot.animated || (!drag && slot.offset == 0 && !animator->isRunning() && animator->value() == 0))
            animator->jumpTo(slot.offset);
        else if (animator->target() != slot.offset)
            animator->animateTo(slot.offset, Animation::easeOut(ListMover::slideSeconds), [this] { place(); });
    }
    // The absolute difference makes this true for shrinking as well as growing; differences of
    // half a pixel or less are ignored.
    const bool grown = std::abs(y - m_height) > 0.5;
    if (grown) {
        m_height = y;
        setMinimumHeight(int(std::ceil(m_height)));
        updateGeometry();
    }
    place();
    // Sent after place(), so a listener finds the rows already at their new positions.
    if (grown)
        Q_EMIT heightChanged();
}

void WorkspaceAvailability::place()
{
    const int w = width();
    for (const Slot& slot : std::as_const(m_slots)) {
        if (!slot.widget)
            continue;
        const auto found = m_offsets.find(slot.widget);
        // While an animator runs, its value is used and not the slot's offset, which is the goal
        // of the slide. The animator calls place() as it moves.
        const double offset = found != m_offsets.end() ? found->second->value() : slot.offset;
        slot.widget->setGeometry(0, int(std::round(slot.y + offset)), w, int(std::round(slot.height)));
    }
    Q_EMIT leavesChanged();
}

QSize WorkspaceAvailability::sizeHint() const
{
    return { 240, int(std::ceil(m_height)) };
}

void WorkspaceAvailability::resizeEvent(QResizeEvent*)
{
    // Only the width of the rows follows the view. Their slots do not depend on it, so no new
    // layout is needed.
    place();
}
