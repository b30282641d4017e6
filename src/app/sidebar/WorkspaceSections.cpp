// WorkspaceSections: the workspaces' headings and bookings groups, kept by id.
#include "app/sidebar/WorkspaceSections.h"
#include "model/calendars/CalendarsSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/sidebar/BookingsRow.h"
#include "app/sidebar/HeadingRow.h"
#include "app/sidebar/WorkspaceHeading.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/ListPrune.h"
#include "ui/style/ColorScheme.h"

#include <QPaintEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

using SectionsField = CalendarModel::Field;

// What only changes looks: the picks and the active calendar or structure.
constexpr CalendarModel::Changes sectionsLooks { SectionsField::ShownStructures, SectionsField::ActiveCalendar,
    SectionsField::ActiveStructure };
// What changes the rows, their entries or their places.
constexpr CalendarModel::Changes sectionsRows { SectionsField::Workspaces, SectionsField::CalendarInfos,
    SectionsField::Google, SectionsField::SeenCalendars, SectionsField::StyleVersion,
    SectionsField::TranslucentSidebar };

// The gap above a heading, the first one included, so the topmost heading starts 14 below the
// widget's top. The other gap closes a bookings group and is left out for a workspace without one.
constexpr double sectionsHeadingTop = 14;
constexpr double sectionsGroupBottom = 7;

} // namespace

// The model's change signal is filtered by this set, so a field that rows or looks come to depend
// on must join one of the two constants or its changes pass unnoticed.
CalendarModel::Changes WorkspaceSections::observed()
{
    return sectionsLooks | sectionsRows;
}

WorkspaceSections::WorkspaceSections(
    CalendarModel& model, double rowHeight, double fontSize, bool editable, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_rowHeight(rowHeight)
    , m_fontSize(fontSize)
    , m_editable(editable)
{
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(observed()))
            refresh(changes);
    });
    // The full set includes the row fields, so this first call takes the rebuild path and fills
    // the maps that the accessors, layout and painting read.
    refresh(observed());
}

WorkspaceSections::~WorkspaceSections() = default;

// An unknown id yields a default Block, hence null, and value() adds no entry to the map. The two
// accessors below work the same way, the last giving an empty list.
WorkspaceHeading* WorkspaceSections::heading(const QString& workspaceId) const
{
    return m_blocks.value(workspaceId).heading;
}

HeadingRow* WorkspaceSections::bookingsHeading(const QString& workspaceId) const
{
    return m_blocks.value(workspaceId).bookings;
}

QList<BranchLeaf> WorkspaceSections::leaves(const QString& workspaceId) const
{
    return m_blocks.value(workspaceId).leaves;
}

void WorkspaceSections::refresh(CalendarModel::Changes changes)
{
    if (!m_model)
        return;
    // Row fields win: a change touching both sets runs the rebuild alone, which also takes over
    // the new picks.
    if (changes.intersects(sectionsRows))
        rebuild();
    else
        refreshLooks();
}

void WorkspaceSections::refreshLooks()
{
    for (const QString& id : std::as_const(m_order))
        if (HeadingRow* bookings = m_blocks.value(id).bookings)
            bookings->refresh();
    // Only the rows of the layers picked before or now change their look.
    const std::optional<QSet<QString>> picks = m_model->overlay().shownStructures();
    // With picks {a, b} before and {b, c} now, a, b and c are visited: a to lose its mark, c to
    // gain it, b at no harm. Absent picks count as an empty set.
    QSet<QString> touched = m_picks.value_or(QSet<QString>());
    touched.unite(picks.value_or(QSet<QString>()));
    const QString prefix = Resource::bookingsPrefix();
    // Picks may hold ids of other kinds, which lack the prefix. What follows the prefix is the
    // resource id that keys m_rows; a resource without a row here gives null and is passed over.
    for (const QString& id : std::as_const(touched))
        if (id.startsWith(prefix))
            if (BookingsRow* row = m_rows.value(id.mid(prefix.size())))
                lookOf(row, picks);
    m_picks = picks;
}

void WorkspaceSections::lookOf(BookingsRow* row, const std::optional<QSet<QString>>& picks) const
{
    row->setLook(
        m_model->workspaces().shownBookings().contains(row->resource().id), picks && picks->contains(row->layerId()));
}

// Brings the widgets in line with the store: reuse or create what is listed, drop what is not,
// then lay out. The two seen sets collect what this pass met and decide at the end what is pruned.
void WorkspaceSections::rebuild()
{
    WorkspaceStore& store = m_model->workspaces();
    // Taken here as well, so that the next refreshLooks compares against the picks of this rebuild
    // and not older ones.
    m_picks = m_model->overlay().shownStructures();
    QSet<QString> calendars;
    for (const CalendarInfo& info : m_model->calendars().calendarInfos())
        calendars.insert(info.id);
    QSet<QString> seenBlocks;
    QSet<QString> seenRows;
    m_order.clear();
    for (const Workspace& workspace : store.workspaces()) {
        // A repeated workspace id is ignored, as a second entry in m_order would place the same
        // widgets twice.
        if (seenBlocks.contains(workspace.id))
            continue;
        seenBlocks.insert(workspace.id);
        m_order.append(workspace.id);
        // Creates an empty block for a new id. The reference holds through this pass of the loop
        // because nothing else is inserted into m_blocks until the next one.
        Block& block = m_blocks[workspace.id];
        if (!block.heading) {
            block.heading = new WorkspaceHeading(*m_model, workspace, m_fontSize - 2, m_editable, this);
            // A child created under a parent that is already visible stays hidden until shown, so
            // new widgets are shown explicitly here and below.
            block.heading->show();
        }
        block.heading->setWorkspace(workspace);
        block.heading->refresh();
        block.listed.clear();
        QStringList ids;
        for (const Resource& resource : workspace.resources) {
            // seenRows spans all workspaces: a resource listed in two of them gets one row, under
            // the first, since m_rows holds a single widget per resource id.
            if (!resource.showsBookings() || seenRows.contains(resource.id))
                continue;
            seenRows.insert(resource.id);
            block.listed.append(resource.id);
            ids.append(resource.bookingsId());
            BookingsRow* row = m_rows.value(resource.id);
            if (!row) {
                row = new BookingsRow(*m_model, resource, m_rowHeight, m_fontSize, this);
                m_rows.insert(resource.id, row);
                row->show();
            }
            row->setResource(resource);
            row->refresh();
            // Repainted for a new look of the scheme or the material.
            row->update();
        }
        // The last listed resource has gone, so the group's heading goes too. It is hidden at once
        // because deleteLater waits for the event loop, and the pointer is cleared so that a later
        // rebuild creates a new one.
        if (block.listed.isEmpty()) {
            if (block.bookings) {
                block.bookings->hide();
                block.bookings->deleteLater();
                block.bookings = nullptr;
            }
            continue;
        }
        if (!block.bookings) {
            block.bookings = new HeadingRow(*m_model, m_fontSize + 9, m_fontSize, false, nullptr, this);
            block.bookings->show();
        }
        const CalendarEntry entry = m_model->workspaces().workspaceEntry(
            workspace.bookingsCalendarId, u"Bookings"_s, workspace, std::nullopt);
        block.bookings->setState(entry, ids, calendars.contains(entry.id));
        block.bookings->update();
    }
    // Pruning waits until all workspaces are read, so a row whose resource moved from one
    // workspace to another is kept and merely placed elsewhere.
    pruneUnseen(m_rows, seenRows, [&](const QString&, auto& row) {
        row->hide();
        row->deleteLater();
    });
    pruneUnseen(m_blocks, seenBlocks, [&](const QString&, auto& block) {
        // The bookings pointer is null for a workspace without a group. The casts give both
        // pointers the common type the braced list needs.
        for (QWidget* widget : { static_cast<QWidget*>(block.heading), static_cast<QWidget*>(block.bookings) }) {
            if (widget) {
                widget->hide();
                widget->deleteLater();
            }
        }
    });
    layoutBlocks();
}

// Stacks the blocks from the top in m_order. y stays fractional and is rounded only for each
// widget, so rounding does not add up: rows of 22.5 starting at 0 land at 0, 23, 45 and 68.
void WorkspaceSections::layoutBlocks()
{
    const QSet<QString>& shownBookings = m_model ? m_model->workspaces().shownBookings() : QSet<QString>();
    const int w = width();
    const int inset = int(Branched::indent);
    double y = 0;
    for (const QString& id : std::as_const(m_order)) {
        Block& block = m_blocks[id];
        y += sectionsHeadingTop;
        const int headingHeight = block.heading->height();
        block.heading->setGeometry(0, int(std::round(y)), w, headingHeight);
        y += headingHeight;
        // Cleared before the early exit below, so a group that has vanished leaves no branch lines
        // for paintEvent to draw.
        block.leaves.clear();
        block.groupTop = y;
        if (block.listed.isEmpty() || !block.bookings)
            continue;
        const double subheading = m_fontSize + 9;
        block.bookings->setGeometry(inset, int(std::round(y)), w - inset, int(std::round(subheading)));
        y += subheading;
        for (const QString& resourceId : std::as_const(block.listed)) {
            BookingsRow* row = m_rows.value(resourceId);
            row->setGeometry(inset, int(std::round(y)), w - inset, int(std::round(m_rowHeight)));
            // A leaf sits at its row's middle, measured from the group's top. With a font size of
            // 13 and rows of 24, the subheading takes 22 and the leaves lie at 34, 58 and so on.
            block.leaves.append({ y + m_rowHeight / 2 - block.groupTop, false, shownBookings.contains(resourceId) });
            y += m_rowHeight;
        }
        y += sectionsGroupBottom;
    }
    update();
    // The total height does not depend on the width, so the layout run by a resize ends here
    // without a new signal. Without this test, updateGeometry could cause a resize that asks for
    // the geometry again.
    if (std::abs(y - m_height) > 0.5) {
        m_height = y;
        setMinimumHeight(int(std::ceil(m_height)));
        updateGeometry();
        Q_EMIT heightChanged();
    }
}

QSize WorkspaceSections::sizeHint() const
{
    return { 240, int(std::ceil(m_height)) };
}

void WorkspaceSections::resizeEvent(QResizeEvent*)
{
    layoutBlocks();
}

void WorkspaceSections::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const bool dark = ColorScheme::isDark(this);
    const QRect area = event->rect();
    for (const QString& id : std::as_const(m_order)) {
        const Block& block = m_blocks[id];
        if (block.leaves.isEmpty())
            continue;
        // The last leaf is the middle of the last row, so half a row more reaches the group's
        // lower end.
        const double bottom = block.groupTop + block.leaves.last().y + m_rowHeight / 2;
        // Groups outside the exposed area are skipped. QRect::bottom() is the last row of pixels
        // inside the rectangle, hence the 1 added to get its lower edge.
        if (bottom < area.top() || block.groupTop > area.bottom() + 1)
            continue;
        Branched::paint(painter, Branched::paths(block.leaves), dark, block.groupTop);
    }
}
