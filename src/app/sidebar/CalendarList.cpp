// CalendarList: the sidebar's sections, their rows kept by id, the drag and the rename.
#include "app/sidebar/CalendarList.h"
#include "model/calendars/CalendarsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/sidebar/CalendarMenu.h"
#include "app/sidebar/CalendarRow.h"
#include "app/sidebar/RenameField.h"
#include "app/sidebar/WorkspaceAvailability.h"
#include "app/sidebar/WorkspaceSections.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/Branched.h"
#include "ui/list/ListHeadings.h"
#include "ui/list/ListKit.h"
#include "ui/list/ListPrune.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

using Field = CalendarModel::Field;

/// Calls `action` on a left click released inside `target`.
class ClickFilter : public QObject {
public:
    // The filter is a child of the widget it watches, so it lives exactly as long as that widget
    // and callers need not keep the pointer.
    ClickFilter(QWidget* target, std::function<void()> action)
        : QObject(target)
        , m_action(std::move(action))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both casts below rest on this test and on the constructor: a release event is a
        // QMouseEvent, and the filter is installed on a QWidget alone.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()) && m_action)
            m_action();
        // The event is not swallowed, so the watched widget still handles the release itself after
        // the action has run.
        return false;
    }

private:
    std::function<void()> m_action;
};

// Order and duplicates drop out, so a block's list of ids can be compared with the overlay's set
// of shown ids: b, a equals a, b.
QSet<QString> idSet(const QStringList& ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

} // namespace

// What the list reads besides the picks: ticking a calendar or picking one
// (the picks) changes no row's place, so it updates only the calendar rows
// and the block headings; anything here reads everything again.
constexpr CalendarModel::Changes readBeyondPicks { Field::CalendarInfos, Field::Google, Field::SeenCalendars,
    Field::CalendarOrder, Field::SidebarHidden, Field::HiddenFolded, Field::ActiveStructure, Field::ShownStructures,
    Field::HoverStructures, Field::Overview, Field::Order, Field::HiddenStructures, Field::Edit, Field::Workspaces,
    Field::OverlayHeld, Field::ShiftHeld, Field::OverlayLatched, Field::Polls, Field::StyleVersion, Field::Layers,
    Field::PeekStructure, Field::TranslucentSidebar };
// A change made up solely of these fields takes the short path in `refresh`. A field the list
// reads must be in one of the two sets, or its changes are filtered out before they reach
// `refresh`.
constexpr CalendarModel::Changes picks { Field::HiddenCalendars, Field::ActiveCalendar };

CalendarModel::Changes CalendarList::observed()
{
    return readBeyondPicks | picks;
}

// The two workspace views are built from the member `m_openStructure`, since the parameter has
// been moved from by then. That member, `m_rowHeight` and `m_fontSize` therefore have to be
// declared ahead of the child widgets, because members are initialised in declaration order.
CalendarList::CalendarList(
    CalendarModel& model, double rowHeight, double fontSize, StructureRow::Open openStructure, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
    , m_openStructure(std::move(openStructure))
    , m_calendarsHeading(new SectionHeading(u"Calendars"_s, std::nullopt, fontSize - 2, 4, this))
    , m_availabilityHeading(new SectionHeading(u"Availability"_s, std::nullopt, fontSize - 2, 9, this))
    , m_foldHeader(new HiddenFoldHeader(
          fontSize,
          [this] {
              // This writes only the preference. The header's own flag follows when
              // `refreshHidden` reads the preference back, so the two have a single source.
              if (m_model)
                  m_model->preferences().setHiddenFolded(!m_model->preferences().hiddenFolded());
          },
          this))
    , m_workspaceAvailability(
          new WorkspaceAvailability(model, rowHeight, fontSize, bool(m_openStructure), m_openStructure, this))
    , m_workspaceSections(new WorkspaceSections(model, rowHeight, fontSize, bool(m_openStructure), this))
{
    // The list has no ground of its own: it is drawn over the sidebar's,
    // which may be translucent. Rendered alone it leaves what lies under it
    // as it is instead of filling its whole height with the window colour,
    // a write of every pixel of a long list before any row is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    new ClickFilter(m_availabilityHeading, [this] {
        if (m_model)
            m_model->navigation().pressEye();
    });
    // A drag changes no rows, only their offsets, so each step lays out again without reading the
    // model.
    connect(&m_drag, &ListDragState::changed, this, &CalendarList::dragChanged);
    // The workspace views read the model themselves; the list places them
    // and draws the resource rows' branches in the Availability tree.
    connect(m_workspaceAvailability, &WorkspaceAvailability::heightChanged, this, &CalendarList::layoutSlots);
    // The leaves are read while painting and do not affect any widget's place, so a repaint is
    // enough here, where a change of height needs a layout.
    connect(m_workspaceAvailability, &WorkspaceAvailability::leavesChanged, this, [this] { update(); });
    connect(m_workspaceSections, &WorkspaceSections::heightChanged, this, &CalendarList::layoutSlots);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(observed()))
            refresh(changes);
    });
    // The first fill comes last because it lays out and shows or hides the child widgets created
    // above.
    refresh();
}

CalendarList::~CalendarList() = default;

// Gives the two availability calendars the short names used for headings and hidden rows. The
// result is a copy meant for display; menus are handed the unchanged entry. If both ids were
// equal, the auto name would win.
CalendarEntry CalendarList::shortName(const CalendarEntry& entry) const
{
    CalendarEntry named = entry;
    const CalendarsSection::AvailabilityIds ids
        = m_model ? m_model->calendars().availabilityIds() : CalendarsSection::AvailabilityIds {};
    if (ids.autoId == entry.id)
        named.name = u"Divided"_s;
    else if (ids.manualId == entry.id)
        named.name = u"Whole"_s;
    return named;
}

// ---- Model state into rows ----

void CalendarList::refresh()
{
    // Passing every observed field always leads to the full path below.
    refresh(observed());
}

// Brings the rows in line with the model by one of two paths. A change of `ActiveCalendar` alone
// only restyles existing rows from the kept groups; `ActiveCalendar` together with
// `ActiveStructure` touches the wider set and so regroups, adds and removes rows, and lays out
// again.
void CalendarList::refresh(CalendarModel::Changes changes)
{
    if (!m_model)
        return;
    if (!changes.intersects(readBeyondPicks)) {
        // The groups, the rows and their places are as they were.
        refreshCalendars(m_groups, false);
        // The block is looked up with `find`, so this path never creates one; a block without a
        // heading would break `refreshHeading`.
        for (const CalendarEntry& entry : m_groups.availability)
            if (const auto block = m_blocks.find(entry.id); block != m_blocks.end())
                refreshHeading(entry, *block);
        refreshHidden(m_groups);
        return;
    }
    // The groups are replaced before anything else runs, because the layout, `blocks` and the drag
    // callbacks all read `m_groups` and not the argument passed to the refresh methods.
    m_groups = SidebarRules::group(m_model->calendars().calendarEntries(),
        m_model->workspaces().bookingsCalendarIds() + m_model->workspaces().availabilityCalendarIds(),
        m_model->preferences().sidebarHidden());
    refreshCalendars(m_groups, true);
    refreshBlocks(m_groups);
    refreshHidden(m_groups);
    // Layout has to follow the three refreshes: it looks rows up by id, and it tests the
    // visibility that `refreshBlocks` and `refreshHidden` have just set on the headings.
    layoutSlots();
    update();
}

// The callbacks capture the id by value and ask the model at click time, so they stay valid when
// the entry changes. A row in the hidden section gets a toggle but no `select`.
CalendarRow* CalendarList::makeRow(const QString& id, bool hidden)
{
    auto* row = new CalendarRow(m_rowHeight, m_fontSize, this);
    row->toggle = [this, id] {
        if (m_model)
            m_model->calendars().toggleCalendar(id);
    };
    if (!hidden)
        row->select = [this, id](const QMouseEvent*) { selectCalendar(id); };
    // A child widget added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    row->show();
    return row;
}

// Reuses rows by id, creates the lacking ones and drops the rest. With `fresh` false the entries
// are the ones kept from the last full refresh, so the menus and write rights of existing rows are
// left as they are.
void CalendarList::refreshCalendars(const SidebarRules::Groups& groups, bool fresh)
{
    QSet<QString> seen;
    const QSet<QString> hiddenOnCanvas = m_model->preferences().hiddenCalendars();
    const std::optional<QString> chosen = m_model->calendars().defaultCalendar();
    // While a structure is active, no ordinary calendar row is drawn as chosen, even if its
    // calendar is the default one.
    const bool noStructure = !m_model->editState().activeStructure();
    for (const CalendarEntry& entry : groups.ordinary) {
        seen.insert(entry.id);
        CalendarRow* row = m_rows.value(entry.id);
        const bool made = !row;
        if (!row) {
            row = makeRow(entry.id, false);
            m_rows.insert(entry.id, row);
            ListMover::Setup setup;
            setup.id = entry.id;
            setup.group = u"mine"_s;
            // The items are built when the mover asks for them, not captured here, so a drag works
            // with the rows and order of the latest refresh.
            setup.items = [this] {
                QList<ReorderItem> items;
                for (const CalendarEntry& shown : m_groups.ordinary)
                    items.append({ shown.id, pitch() });
                return items;
            };
            setup.reorder = [this](const QStringList& order) { reorderCalendars(order); };
            row->setMover(moverFor(row, setup));
        }
        const QString id = entry.id;
        // The entries and their write rights change only with the calendars' details.
        if (fresh || made)
            row->contextMenu = [this, entry](QPoint at) {
                if (m_model)
                    CalendarMenu::popup(this, at, *m_model, entry, false, [this, entry] { startRename(entry); });
            };
        // On the short path the row's present value is handed back to it, which spares a model
        // lookup for each row on every tick or pick.
        const bool writable = fresh || made ? m_model->calendars().writable(id) : row->selectable();
        row->setState(entry, !hiddenOnCanvas.contains(id), noStructure && chosen == id, writable);
    }
    // Movers and offsets are keyed by the widget's address, so their entries go before the row
    // does; a later widget at the same address must not find them. Deletion waits for the event
    // loop, as the refresh may have been started from the row's own click.
    pruneUnseen(m_rows, seen, [&](const QString&, auto& row) {
        m_movers.remove(row);
        m_offsets.erase(row);
        row->deleteLater();
    });
}

// Builds one heading for each availability calendar and one row for each structure under it.
// Structure rows are kept in one map across all blocks, so a structure that moves to the other
// block keeps its widget.
void CalendarList::refreshBlocks(const SidebarRules::Groups& groups)
{
    const CalendarsSection::AvailabilityIds ids = m_model->calendars().availabilityIds();
    QSet<QString> seenBlocks;
    QSet<QString> seenStructures;
    m_branched = false;
    for (const CalendarEntry& entry : groups.availability) {
        const QString id = entry.id;
        seenBlocks.insert(id);
        // The subscript creates an empty block for a new id; its null heading is what triggers the
        // creation of the widgets further down.
        Block& block = m_blocks[id];
        const QList<Structure> structures = m_model->structures().structuresUnder(id);
        block.structures.clear();
        for (const Structure& structure : structures)
            block.structures.append(structure.id);
        // One structure in any block is enough to turn the tree on, which indents the whole
        // section.
        m_branched = m_branched || !structures.isEmpty();
        if (!block.heading) {
            QWidget* accessory = nullptr;
            if (ids.autoId == id || ids.manualId == id) {
                // If one calendar serves as both, the button asks for a structure that is not
                // manual: with both ids equal to x, the second test fails and `manual` is false.
                const bool manual = ids.manualId == id && ids.autoId != id;
                accessory = new ListAddButton(m_fontSize, u"New availability"_s, [this, manual] {
                    if (!m_model)
                        return;
                    // The inner callback takes its own copy of `open` instead of `this`, so it
                    // does not depend on the list when the answer comes.
                    StructureRow::Open open = m_openStructure;
                    m_model->structureCommands().askNewStructure(manual, [open](const Structure& made) {
                        if (open)
                            open(made);
                    });
                });
            }
            block.heading = new ListSubheading(
                shortName(entry).name, subheadHeight(), m_fontSize, accessory,
                [this, id](const QMouseEvent* event) { selectBlock(id, commandClick(event)); }, this);
            // The structures are looked up by id at hover time. A reference to `block` could
            // dangle once the map changes, and a copied list would go stale.
            block.heading->hoverChanged = [this, id](bool inside) {
                if (!m_model)
                    return;
                if (inside)
                    m_model->overlay().hoverSidebar(m_blocks.value(id).structures, true);
                else
                    m_model->overlay().hoverSidebar(std::nullopt, true);
            };
            ListMover::Setup setup;
            setup.id = id;
            setup.group = u"availability"_s;
            setup.handleOnly = true;
            setup.items = [this] { return blocks(); };
            setup.reorder = [this](const QStringList& order) { reorderCalendars(order); };
            moverFor(block.heading, setup);
            block.heading->show();
        }
        // Set on each full refresh, unlike the callbacks above, because it captures the entry
        // itself. The empty last argument means a block gets no rename action.
        block.heading->contextMenu = [this, entry](QPoint at) {
            if (m_model)
                CalendarMenu::popup(this, at, *m_model, entry, false, {});
        };
        refreshHeading(entry, block);
        for (const Structure& structure : structures) {
            seenStructures.insert(structure.id);
            StructureRow* row = m_structureRows.value(structure.id);
            if (!row) {
                row = new StructureRow(*m_model, structure, m_rowHeight, m_fontSize, m_openStructure, this);
                m_structureRows.insert(structure.id, row);
                row->show();
            }
            row->setStructure(structure);
            ListMover::Setup setup;
            setup.id = structure.id;
            // The group name ties a drag to one block. `layoutSlots` builds the same string to
            // decide which rows make way, so the prefix has to match in both places.
            setup.group = u"s:"_s + id;
            setup.items = [this, id] {
                QList<ReorderItem> items;
                const QStringList members = m_blocks.value(id).structures;
                for (const QString& member : members)
                    items.append({ member, pitch() });
                return items;
            };
            setup.beyond = [this, structure, id](double middle) { return switchMode(structure, id, middle); };
            setup.reorder = [this](const QStringList& order) {
                if (!m_model)
                    return;
                // A drag yields only the order of its own block, while the command takes the order
                // of all structures. The full list is gathered so that the two can be merged.
                QStringList all;
                for (const Structure& each : m_model->structures().list())
                    all.append(each.id);
                m_model->structureCommands().setOrderCommand(SidebarRules::merged(order, all));
            };
            // An existing mover is given a new setup since its callbacks capture the structure and
            // its block, both of which may have changed. Calendar rows need no such step, as their
            // setup depends on the id alone.
            if (ListMover* mover = m_movers.value(row))
                mover->setSetup(setup);
            else
                row->setMover(moverFor(row, setup));
            Branched::branchLeaf(
                row, structure.mode == u"manual"_s, !m_model->preferences().hiddenStructures().contains(structure.id));
            row->refresh();
        }
    }
    // The row is hidden at once because the deferred deletion would otherwise leave it on screen,
    // and in the search for branch leaves, until the event loop runs.
    pruneUnseen(m_structureRows, seenStructures, [&](const QString&, auto& row) {
        m_movers.remove(row);
        m_offsets.erase(row);
        row->hide();
        row->deleteLater();
    });
    pruneUnseen(m_blocks, seenBlocks, [&](const QString&, auto& block) {
        m_movers.remove(block.heading);
        m_offsets.erase(block.heading);
        block.heading->deleteLater();
    });
    // A workspace's heading in the section offers its first resource.
    m_availabilityHeading->setVisible(!groups.availability.isEmpty() || !m_model->workspaces().workspaces().isEmpty());
}

// Restyles one heading on either refresh path; it requires a block whose heading already exists
// and whose list of structures is current.
void CalendarList::refreshHeading(const CalendarEntry& entry, Block& block)
{
    const QString& id = entry.id;
    const std::optional<QSet<QString>> shown = m_model->overlay().shownStructures();
    block.heading->setText(shortName(entry).name);
    // The heading counts as picked only when exactly its own structures are shown. For a block of
    // a and b, the shown set {b, a} picks it, while {a} or {a, b, c} does not. An empty block is
    // ruled out, or it would match an empty shown set.
    const bool picked = m_model->calendars().activeCalendar() == id && shown && !block.structures.isEmpty()
        && *shown == idSet(block.structures);
    // The second case marks the default calendar's heading while no structure is active, which is
    // also how an empty block can appear selected.
    block.heading->setSelected(
        picked || (!m_model->editState().activeStructure() && m_model->calendars().defaultCalendar() == id));
    block.heading->setSelectable(m_model->calendars().writable(id));
}

// Folding is not merely hiding: with the section folded `seen` stays empty, so the prune at the
// end deletes all of its rows, and unfolding makes them anew.
void CalendarList::refreshHidden(const SidebarRules::Groups& groups)
{
    const bool folded = m_model->preferences().hiddenFolded();
    m_foldHeader->setVisible(!groups.hidden.isEmpty());
    m_foldHeader->setFolded(folded);
    const QSet<QString> hiddenOnCanvas = m_model->preferences().hiddenCalendars();
    QSet<QString> seen;
    if (!folded) {
        for (const CalendarEntry& entry : groups.hidden) {
            seen.insert(entry.id);
            CalendarRow* row = m_hiddenRows.value(entry.id);
            if (!row) {
                row = makeRow(entry.id, true);
                m_hiddenRows.insert(entry.id, row);
            }
            const bool availability = entry.availability;
            // The short name goes to the row only; the menu below still works on the full entry.
            const CalendarEntry shownEntry = availability ? shortName(entry) : entry;
            row->contextMenu = [this, entry, availability](QPoint at) {
                if (!m_model)
                    return;
                // An empty function is passed on for availability calendars, so renaming is
                // offered for ordinary ones alone.
                std::function<void()> rename;
                if (!availability)
                    rename = [this, entry] { startRename(entry); };
                CalendarMenu::popup(this, at, *m_model, entry, true, rename);
            };
            // An availability calendar has no shown or hidden state of its own here, hence the
            // empty optional. Rows in this section are never chosen or selectable.
            row->setState(shownEntry, availability ? std::nullopt : std::optional(!hiddenOnCanvas.contains(entry.id)),
                false, false);
        }
    }
    pruneUnseen(m_hiddenRows, seen, [&](const QString&, auto& row) {
        m_offsets.erase(row);
        row->deleteLater();
    });
}

// All movers share `m_drag`, so the list has one drag at a time and the layout needs to look in
// one place. The entry made here must be removed when the row is pruned.
ListMover* CalendarList::moverFor(QWidget* row, ListMover::Setup setup)
{
    auto* mover = new ListMover(row, &m_drag, std::move(setup));
    m_movers.insert(row, mover);
    return mover;
}

// Gives null for an id that has no block.
ListSubheading* CalendarList::subheading(const QString& id) const
{
    return m_blocks.value(id).heading;
}

QList<ReorderItem> CalendarList::blocks() const
{
    QList<ReorderItem> items;
    // The height must equal what `layoutSlots` advances for the block, or the drag would measure
    // against wrong places. With a heading of 24, a pitch of 20 and three structures it is 24 + 60
    // + 7 = 91.
    for (const CalendarEntry& entry : m_groups.availability)
        items.append({ entry.id, subheadHeight() + m_blocks.value(entry.id).structures.size() * pitch() + 7 });
    return items;
}

// ---- Actions ----

void CalendarList::selectCalendar(const QString& id)
{
    if (!m_model)
        return;
    // While an event is being drafted, a click moves the draft to the calendar and leaves the
    // picks alone. If the draft belongs to a structure, the click does nothing.
    if (m_model->gridDrafts().drafting()) {
        if (!m_model->structures().draftStructure())
            m_model->calendars().setDraftCalendar(id);
        return;
    }
    // If the selected events were moved to this calendar, the click is spent and the pick stays as
    // it was.
    if (m_model->gridEdits().moveSelectedToCalendar(id))
        return;
    // A click on the calendar already chosen lets it go and returns to the one picked before. The
    // test mirrors the one `refreshCalendars` uses to draw a row as chosen.
    if (!m_model->editState().activeStructure() && m_model->calendars().defaultCalendar() == id) {
        m_model->overlay().pickPreviousCalendar();
        m_model->overlay().setShownStructures(std::nullopt);
        return;
    }
    // Picking a calendar also clears the active structure; if one remained, the row would not be
    // drawn as chosen.
    m_model->calendars().setActiveCalendar(id);
    m_model->editState().setActiveStructure(std::nullopt);
    m_model->overlay().setShownStructures(std::nullopt);
}

void CalendarList::selectBlock(const QString& id, bool command)
{
    if (!m_model)
        return;
    if (m_model->editState().selection())
        m_model->gridDrafts().closeSelection();
    const QStringList ids = m_blocks.value(id).structures;
    const std::optional<QSet<QString>> shown = m_model->overlay().shownStructures();
    // A plain click on a block that is already picked releases it. Both the calendar and the exact
    // set of structures must match, so a partly shown block is picked whole instead.
    if (!command && m_model->calendars().activeCalendar() == id && shown && *shown == idSet(ids)) {
        m_model->navigation().letGoOfPicks();
        return;
    }
    if (command) {
        m_model->overlay().showStructures(ids, true);
        // The state is read after `showStructures`, since the active structure may no longer be
        // among those shown; in that case it is let go so that nothing unseen stays active.
        const std::optional<QString> active = m_model->editState().activeStructure();
        const std::optional<QSet<QString>> now = m_model->overlay().shownStructures();
        if (active && (!now || !now->contains(*active)))
            m_model->editState().setActiveStructure(std::nullopt);
        return;
    }
    m_model->calendars().setActiveCalendar(id);
    std::optional<QString> active;
    // The structure picked last is preferred if it is in this block, else the first is taken. For
    // a, b, c a last pick of b gives b, and a last pick of x gives a. An empty block leaves no
    // active structure.
    const std::optional<QString> last = m_model->overlay().lastPickedStructure();
    if (last && ids.contains(*last))
        active = last;
    else if (!ids.isEmpty())
        active = ids.first();
    m_model->editState().setActiveStructure(active);
    m_model->overlay().showStructures(ids, false);
}

void CalendarList::reorderCalendars(const QStringList& group)
{
    if (!m_model)
        return;
    // The dragged group is re-sequenced inside the full order, so calendars the
    // list does not show (hidden, workspace, held) keep their places.
    m_model->preferences().setCalendarOrder(SidebarRules::calendarOrder(
        group, m_model->preferences().calendarOrder(), m_model->calendars().calendarEntries()));
}

// Called by a structure row's mover when a drag goes beyond its group, with the dragged row's
// middle. It gathers the layout and ids into plain data, lets `SidebarRules` decide, and returns
// true only if a move to the other block was carried out.
bool CalendarList::switchMode(const Structure& structure, const QString& from, double at)
{
    if (!m_model)
        return false;
    const CalendarsSection::AvailabilityIds ids = m_model->calendars().availabilityIds();
    SidebarRules::ModeDrop drop;
    drop.structureId = structure.id;
    drop.from = from;
    drop.at = at;
    drop.blocks = blocks();
    drop.autoId = ids.autoId;
    drop.manualId = ids.manualId;
    for (const Structure& each : m_model->structures().list())
        drop.structures.append(each.id);
    // When there is no opposite block the target list simply stays empty, and the decision is left
    // to the rule below.
    if (const std::optional<QString> target = SidebarRules::otherBlock(from, ids.autoId, ids.manualId))
        for (const Structure& each : m_model->structures().structuresUnder(*target))
            drop.target.append(each.id);
    drop.subheadHeight = subheadHeight();
    drop.pitch = pitch();
    const std::optional<SidebarRules::ModeMove> move = SidebarRules::switchMode(drop);
    if (!move)
        return false;
    m_model->structureCommands().switchMode(structure.id, move->manual, move->order);
    return true;
}

void CalendarList::startRename(const CalendarEntry& entry)
{
    if (m_renameField)
        m_renameField->deleteLater();
    m_newName = entry.name;
    m_renaming = entry.id;
    QWidget* row = m_rows.value(entry.id);
    // A renamed calendar may stand in either section, so the hidden rows are searched when the
    // ordinary ones do not have it.
    if (!row)
        row = m_hiddenRows.value(entry.id);
    if (!row)
        return;
    // The field is a child of the row, so it moves with the row during layout and is destroyed
    // along with it.
    m_renameField = new RenameField(
        m_newName, m_fontSize, [this](bool commit) { finishRename(commit); }, {}, row);
    m_renameField->setGeometry(row->rect().adjusted(4, 3, -4, -3));
    // The typed text is kept outside the field, so `finishRename` does not need the widget to be
    // there.
    connect(m_renameField, &QLineEdit::textEdited, this, [this](const QString& text) { m_newName = text; });
    m_renameField->show();
}

void CalendarList::finishRename(bool commit)
{
    // The id is taken and cleared before the field is dismissed, so a second call for the same
    // rename finds no id and changes nothing.
    const std::optional<QString> id = m_renaming;
    const QString name = m_newName.trimmed();
    m_renaming.reset();
    if (m_renameField)
        m_renameField->deleteLater();
    m_renameField = nullptr;
    // The name was trimmed above, so one made of spaces alone counts as empty and the old name
    // stays.
    if (!id || !commit || name.isEmpty() || !m_model)
        return;
    for (const CalendarEntry& entry : m_model->calendars().calendarEntries())
        if (entry.id == *id && entry.name != name)
            m_model->calendars().changeCalendar(*id, name, std::nullopt);
}

// ---- Layout ----

void CalendarList::layoutSlots()
{
    // Works in two passes. The first runs `y` down the sections and records a slot for each row
    // with its resting place and drag offset; the second turns offsets into animations. Offsets
    // never enter `y`, so the list's height does not change during a drag.
    m_slots.clear();
    const std::optional<ListDrag>& drag = m_drag.drag();
    double y = 7;
    m_calendarsHeading->setGeometry(0, int(y), width(), m_calendarsHeading->sizeHint().height());
    y += m_calendarsHeading->sizeHint().height();
    // Groups not being dragged get zeros, one for each item, so the loops below can index the
    // result without a check.
    const auto offsetsOf = [&](const QString& group, const QList<ReorderItem>& items) {
        if (!drag || drag->group != group)
            return QList<double>(items.size(), 0.0);
        return Reorder::offsets(items, drag->id, drag->dy);
    };
    QList<ReorderItem> mine;
    for (const CalendarEntry& entry : m_groups.ordinary)
        mine.append({ entry.id, pitch() });
    const QList<double> mineOffsets = offsetsOf(u"mine"_s, mine);
    for (qsizetype i = 0; i < m_groups.ordinary.size(); ++i) {
        CalendarRow* row = m_rows.value(m_groups.ordinary[i].id);
        const bool dragged = drag && drag->group == u"mine"_s && drag->id == m_groups.ordinary[i].id;
        // The dragged row is marked as not animated, so it takes its offset at once and stays
        // under the pointer while its neighbours slide.
        m_slots.append({ row, 0, y, pitch(), mineOffsets[i], !dragged });
        y += pitch();
    }
    // Visibility is asked relative to the list, because a plain `isVisible` is false for every
    // child until the list itself is on screen.
    if (m_availabilityHeading->isVisibleTo(this)) {
        y += 14;
        const int headingHeight = m_availabilityHeading->sizeHint().height();
        m_availabilityHeading->setGeometry(0, int(y), width(), headingHeight);
        y += headingHeight;
        // The trunk starts directly below the heading; `paintEvent` measures the leaves from here.
        m_treeTop = y;
        const double inset = treeOn() ? Branched::indent : 0;
        const QList<ReorderItem> blockItems = blocks();
        for (const CalendarEntry& entry : m_groups.availability) {
            const Block block = m_blocks.value(entry.id);
            // The block's shift is added to each of its rows as well, so heading and rows travel
            // together when blocks are reordered.
            const double shift = SidebarRules::blockOffset(entry.id, blockItems, drag);
            const bool blockDragged = drag && drag->group == u"availability"_s && drag->id == entry.id;
            m_slots.append({ block.heading, inset, y, subheadHeight(), shift, !blockDragged });
            y += subheadHeight();
            const QString group = u"s:"_s + entry.id;
            QList<ReorderItem> items;
            for (const QString& id : block.structures)
                items.append({ id, pitch() });
            const QList<double> rowOffsets = offsetsOf(group, items);
            for (qsizetype i = 0; i < block.structures.size(); ++i) {
                const bool dragged = drag && drag->group == group && drag->id == block.structures[i];
                m_slots.append({ m_structureRows.value(block.structures[i]), inset, y, pitch(), shift + rowOffsets[i],
                    !dragged && !blockDragged });
                y += pitch();
            }
            y += 7;
            // A block whose heading or row is dragged is drawn above the other blocks.
            if (drag && (drag->id == entry.id || drag->group == group)) {
                block.heading->raise();
                for (const QString& id : block.structures)
                    m_structureRows.value(id)->raise();
            }
        }
        // The workspaces' resources close the section, inside its tree.
        const double workspaceRows = m_workspaceAvailability->sizeHint().height();
        m_slots.append({ m_workspaceAvailability, inset, y, workspaceRows, 0, false });
        y += workspaceRows;
    }
    m_workspaceAvailability->setVisible(m_availabilityHeading->isVisibleTo(this));
    const double sections = m_workspaceSections->sizeHint().height();
    m_slots.append({ m_workspaceSections, 0, y, sections, 0, false });
    y += sections;
    if (m_foldHeader->isVisibleTo(this)) {
        y += 15;
        // The font and the extra 4 match `HiddenFoldHeader::paintEvent`, which centres its text in
        // the height less 4. Change them together.
        const int foldHeight = int(std::ceil(QFontMetricsF(ListName::font(m_fontSize - 3)).height())) + 4;
        m_foldHeader->setGeometry(0, int(y), width(), foldHeight);
        y += foldHeight;
        if (!m_model->preferences().hiddenFolded()) {
            for (const CalendarEntry& entry : m_groups.hidden) {
                m_slots.append({ m_hiddenRows.value(entry.id), 0, y, pitch(), 0, false });
                y += pitch();
            }
        }
    }
    if (drag) {
        // Raised last, so the dragged row ends up above its block too. An id that is not in a map
        // gives null and is skipped.
        for (QWidget* row :
            { static_cast<QWidget*>(m_rows.value(drag->id)), static_cast<QWidget*>(m_structureRows.value(drag->id)) })
            if (row)
                row->raise();
    }
    // The tolerance keeps rounding noise from asking the parent for a new layout, which could
    // resize the list and bring control back here. From 200.0 to 200.3 nothing happens; 201 is
    // announced.
    if (std::abs(y + 7 - m_height) > 0.5) {
        m_height = y + 7;
        setMinimumHeight(int(std::ceil(m_height)));
        updateGeometry();
    }
    // Offsets ease to their targets; the dragged row follows the pointer.
    for (const Slot& slot : m_slots) {
        if (!slot.widget)
            continue;
        // A widget seen for the first time starts at its target offset, so new rows appear in
        // place instead of sliding in.
        std::unique_ptr<Animator>& animator = m_offsets[slot.widget];
        if (!animator)
            animator = std::make_unique<Animator>(slot.offset);
        // Rows at rest take the cheap jump. After a drop, a row still displaced by 20 with a
        // target of 0 fails this test and eases home through `place`, which runs on each step.
        if (!slot.animated || (!drag && slot.offset == 0 && !animator->isRunning() && animator->value() == 0))
            animator->jumpTo(slot.offset);
        else if (animator->target() != slot.offset)
            animator->animateTo(slot.offset, Animation::easeOut(ListMover::slideSeconds), [this] { place(); });
    }
    place();
}

void CalendarList::place()
{
    for (const Slot& slot : m_slots) {
        if (!slot.widget)
            continue;
        const auto found = m_offsets.find(slot.widget);
        // The animator's present value is used, not the slot's target, so calls made in the middle
        // of a slide show the intermediate place: 50 with an offset of -12.4 rounds to 38.
        const double offset = found != m_offsets.end() ? found->second->value() : slot.offset;
        slot.widget->setGeometry(
            int(slot.x), int(std::round(slot.y + offset)), width() - int(slot.x), int(std::round(slot.height)));
    }
    // The branches are painted by the list and not by the rows, so it must repaint whenever rows
    // move.
    update();
}

void CalendarList::dragChanged()
{
    layoutSlots();
}

bool CalendarList::treeOn() const
{
    return m_branched || m_workspaceAvailability->hasRows();
}

QSize CalendarList::sizeHint() const
{
    // The height is the one found by the last layout, so it is current only after `layoutSlots`
    // has run.
    return { 240, int(std::ceil(m_height)) };
}

void CalendarList::resizeEvent(QResizeEvent*)
{
    layoutSlots();
}

void CalendarList::paintEvent(QPaintEvent*)
{
    if (!treeOn() || !m_availabilityHeading->isVisibleTo(this))
        return;
    QPainter painter(this);
    // The tree is drawn into a picture once per set of leaves and look:
    // stroking its curves again on every paint was a good part of one.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    // The ratio comes from the device actually painted on, which may be an image when the widget
    // is rendered off screen.
    const qreal ratio = target ? target->devicePixelRatioF() : 1.0;
    // The workspace sections below the section draw their own trees; the
    // resources' rows say where their leaves are, which is quicker than
    // looking for them among hundreds of rows.
    QList<BranchLeaf> leaves = Branched::leaves(this, m_treeTop, { m_workspaceSections, m_workspaceAvailability });
    if (m_workspaceAvailability->isVisibleTo(this)) {
        // The view gives its leaves relative to its own top, while the tree counts from
        // `m_treeTop`. With the view at 300 and the tree top at 120, a leaf at 10 becomes 190.
        const double shift = m_workspaceAvailability->y() - m_treeTop;
        for (BranchLeaf leaf : m_workspaceAvailability->leaves()) {
            leaf.y += shift;
            leaves.append(leaf);
        }
    }
    const bool dark = ColorScheme::isDark(this);
    // These values are the picture's key: whatever else comes to affect the drawing has to be
    // compared here as well, or an old picture stays on screen.
    if (leaves != m_tree.leaves || m_treeTop != m_tree.top || dark != m_tree.dark || ratio != m_tree.ratio
        || m_tree.picture.isNull()) {
        m_tree = Tree { std::move(leaves), m_treeTop, dark, ratio, {}, {} };
        double bottom = 0;
        for (const BranchLeaf& leaf : m_tree.leaves)
            bottom = std::max(bottom, leaf.y);
        // The picture starts on a whole point so its pixels fall on the
        // device's, and a little above the trunk so its cap is not cut.
        const double top = std::floor(m_treeTop) - 2;
        // For a tree top of 120.4 the picture starts at 118. With the lowest leaf at 190 it is 2.4
        // + 190 + 4 = 196.4 points high.
        const QSizeF size(Branched::indent + 2, m_treeTop - top + bottom + 4);
        if (!m_tree.leaves.isEmpty()) {
            // The image is allocated in device pixels and then told its ratio, so the painter
            // below can go on working in points.
            m_tree.picture = QImage((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            m_tree.picture.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, so it has to be cleared before the strokes are
            // laid on it.
            m_tree.picture.fill(Qt::transparent);
            QPainter inner(&m_tree.picture);
            inner.translate(0, -top);
            Branched::paint(inner, Branched::paths(m_tree.leaves), dark, m_treeTop);
            m_tree.at = QPointF(0, top);
        }
    }
    if (!m_tree.picture.isNull())
        painter.drawImage(m_tree.at, m_tree.picture);
}

// ---- HiddenFoldHeader ----

QAccessible::State HiddenFoldHeader::accessibleState() const
{
    QAccessible::State state;
    state.expandable = true;
    // Expanded and collapsed are both derived from one flag, so exactly one of them is set.
    state.expanded = !m_folded;
    state.collapsed = m_folded;
    return state;
}

HiddenFoldHeader::HiddenFoldHeader(double fontSize, std::function<void()> toggle, QWidget* parent)
    : QWidget(parent)
    , m_fontSize(fontSize)
    , m_toggle(std::move(toggle))
{
}

void HiddenFoldHeader::setFolded(bool folded)
{
    // `refreshHidden` calls this on every refresh, so an unchanged value must not cause a repaint.
    if (folded == m_folded)
        return;
    m_folded = folded;
    update();
}

void HiddenFoldHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = ListName::font(m_fontSize - 3);
    font.setWeight(QFont::DemiBold);
    const QColor ink = listInk(ColorScheme::isDark(this), 0.5);
    painter.setFont(font);
    painter.setPen(ink);
    const QString text = tr("Hidden from sidebar");
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const QRectF line(7, 0, width() - 7, height() - 4);
    {
        // A heading in the chrome's secondary ink, dimmed on purpose.
        const TextInk::Dim dimmed(ink);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The chevron points right while folded and down while open.
    const double side = std::max(4.0, m_fontSize - 5);
    // With a font size of 13 and a text 100 wide, `side` is 8 and the centre lies at 7 + 100 + 4 +
    // 4 = 115. Below size 9 the side stays at 4.
    const QPointF centre(7 + textWidth + 4 + side / 2, line.center().y());
    // Moving the origin to the chevron's centre makes the rotation turn it in place. This comes
    // after the text, which is drawn in untransformed coordinates.
    painter.translate(centre);
    painter.rotate(m_folded ? 0 : 90);
    QPen pen(ink, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const double arm = side * 0.3;
    // For a side of 8 the arm is 2.4, so the line runs from (-1.2, -2.4) through the tip at (1.2,
    // 0) to (-1.2, 2.4).
    painter.drawPolyline(QList<QPointF> { { -arm / 2, -arm }, { arm / 2, 0 }, { -arm / 2, arm } });
}

void HiddenFoldHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the header before release does not toggle, and an empty callback is
    // tolerated.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_toggle)
        m_toggle();
}
