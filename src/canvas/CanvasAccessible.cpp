/*
 * Exposes the painted calendar canvas to assistive technology as a Qt accessibility table, with a
 * column for each shown day and a row for each hour. The factory makes one table object per
 * canvas, and the table creates and registers its day headers, hour cells and events on demand,
 * then hands the same objects out again. Those parts hold just a key, row or column and read the
 * canvas's current snapshot on each query, so they follow changes without being told. Day headers
 * fetch their events through the table, which keeps object identity stable. The canvasaccessible
 * functions install the factory, build the spoken names and announce a changed selection; the
 * factory has to be installed before the table is asked for.
 */
#include "canvas/CanvasAccessible.h"

#include "base/SkeletonText.h"
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/GridActions.h"
#include "ui/controls/PaintedPartAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Converts to local time before taking the date, since an instant near midnight can fall on
// another day in its own zone.
QString spokenDay(const QDateTime& instant)
{
    return weekdayDayText(instant.toLocalTime().date());
}

// Searches the whole snapshot, including the neighbouring days that spokenEvents leaves out. The
// result points into the snapshot, so use it at once and don't keep it across a snapshot change.
const GridItem* eventWithKey(const CalendarCanvas& canvas, const QString& key)
{
    for (const GridItem& item : canvas.snapshot().events)
        if (item.key == key)
            return &item;
    return nullptr;
}

const AllDayItem* allDayWithKey(const CalendarCanvas& canvas, const QString& key)
{
    for (const AllDayItem& item : canvas.snapshot().allDay)
        if (item.key == key)
            return &item;
    return nullptr;
}

// The pointers refer to items inside the snapshot and keep its order. Items of another role and
// events without a title are left out, as there is nothing to say for them.
QList<const GridItem*> spokenEvents(const CalendarCanvas& canvas)
{
    // Only the shown days: the neighbouring ones are laid out for scrolling, not seen.
    const int days = canvas.snapshot().dayCount;
    QList<const GridItem*> events;
    for (const GridItem& item : canvas.snapshot().events)
        if (item.role == GridItem::Role::Event && !item.title.isEmpty() && item.day >= 0 && item.day < days)
            events.append(&item);
    return events;
}

// A bar counts as shown when any part of it overlaps the shown days. With seven days, a bar from
// -2 to 0 is kept, while one starting at 7 or ending at -1 is dropped.
QList<const AllDayItem*> spokenAllDay(const CalendarCanvas& canvas)
{
    const int days = canvas.snapshot().dayCount;
    QList<const AllDayItem*> bars;
    for (const AllDayItem& item : canvas.snapshot().allDay)
        if (!item.event.title.isEmpty() && item.last >= 0 && item.first < days)
            bars.append(&item);
    return bars;
}

/// An event of the canvas as a reader finds it: timed, or an all-day bar.
struct SpokenItem {
    // An empty key stands for no item; selectedItem returns that when nothing shown is selected.
    QString key;
    // Tells which of the snapshot's two lists the key belongs to, as the lookups for timed events
    // and bars are separate.
    bool allDay = false;
    friend bool operator==(const SpokenItem&, const SpokenItem&) = default;
};

// Looks at shown items only, so a selected event on a neighbouring day counts as no selection. A
// timed event wins over a bar if both are marked selected.
SpokenItem selectedItem(const CalendarCanvas& canvas)
{
    for (const GridItem* item : spokenEvents(canvas))
        if (item->selected)
            return { item->key, false };
    for (const AllDayItem* item : spokenAllDay(canvas))
        if (item->selected)
            return { item->key, true };
    return {};
}

/// The frame of an all-day bar in the canvas's own coordinates, where a click lands.
QRectF allDayViewFrame(const CalendarCanvas& canvas, const AllDayItem& item)
{
    // Shifts the frame right by the gutter and left by the scrolled distance: with an offset of
    // 0.5 days and days 100 wide, that is the gutter minus 50.
    return canvas.allDayFrame(item).translated(
        CalendarCanvas::gutter - canvas.viewport().offset * canvas.dayWidth(), 0);
}

class CanvasAccessibleTable;

CanvasAccessibleTable* tableOf(CalendarCanvas* canvas);

/// The hours of a day: the table's rows.
constexpr int kHourRows = 24;

/// The column an item is read under: a timed event's day, an all-day bar's
/// first shown day.
int dayOf(const CalendarCanvas& canvas, const SpokenItem& which)
{
    // A bar that began before the shown days has a negative first and is clamped to column 0, the
    // same rule spokenItemsOf uses; the two must agree or an item's parent would not list it as a
    // child. An item that is gone gives -1, for which dayFor returns null.
    if (which.allDay) {
        const AllDayItem* bar = allDayWithKey(canvas, which.key);
        return bar ? std::max(0, bar->first) : -1;
    }
    const GridItem* item = eventWithKey(canvas, which.key);
    return item ? item->day : -1;
}

/// The items read under a day: its all-day bars (those that start there or
/// before the first day shown), then its timed events, each in the canvas's
/// order.
QList<SpokenItem> spokenItemsOf(const CalendarCanvas& canvas, int column)
{
    // A bar across several days is listed once, under its first shown day: with first -2 and last
    // 3 it appears in column 0 and not in columns 1 to 3.
    QList<SpokenItem> items;
    for (const AllDayItem* bar : spokenAllDay(canvas))
        if (std::max(0, bar->first) == column)
            items.append({ bar->key, true });
    for (const GridItem* item : spokenEvents(canvas))
        if (item->day == column)
            items.append({ item->key, false });
    return items;
}

/// The spoken text of an hour row ("09:00"), in the canvas's zone.
QString hourName(const CalendarCanvas& canvas, int column, int hour)
{
    // The canvas takes minutes from the start of the day, so hour 9 is passed as 540.
    return clock(canvas.date(column, hour * 60.0));
}

// An event of the canvas, timed or an all-day bar: named as a person would
// say it, selectable, and pressed as a click selects it. It is read under the
// cell of its day.
class CanvasEventAccessible : public PaintedPartAccessible {
public:
    // Keeps the key rather than a pointer to the item, because the snapshot's items can be
    // replaced while a reader still holds this object.
    CanvasEventAccessible(CalendarCanvas* canvas, SpokenItem which)
        : PaintedPartAccessible(canvas)
        , m_which(std::move(which))
    {
    }

    // Can be null, so callers test it before use.
    CalendarCanvas* canvas() const { return static_cast<CalendarCanvas*>(owner()); }

    const GridItem* item() const
    {
        // Looked up afresh on each call; at most one of item() and bar() is non-null, as
        // m_which.allDay picks the list.
        return canvas() && !m_which.allDay ? eventWithKey(*canvas(), m_which.key) : nullptr;
    }
    const AllDayItem* bar() const
    {
        return canvas() && m_which.allDay ? allDayWithKey(*canvas(), m_which.key) : nullptr;
    }

    // Validity rests on the key still being in the snapshot. The table's sweep uses this to decide
    // which objects to delete.
    bool isValid() const override { return item() != nullptr || bar() != nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        if (const GridItem* shown = item())
            return canvasaccessible::eventName(*shown);
        if (const AllDayItem* shown = bar())
            return canvasaccessible::allDayName(*shown, canvas()->snapshot().first);
        return {};
    }

    QRect rect() const override
    {
        if (const GridItem* shown = item())
            return onScreen(canvas()->viewRect(canvas()->frameOf(*shown)));
        if (const AllDayItem* shown = bar())
            return onScreen(allDayViewFrame(*canvas(), *shown));
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const GridItem* shown = item();
        const AllDayItem* shownBar = bar();
        if (!shown && !shownBar) {
            state.invalid = true;
            return state;
        }
        const bool selected = shown ? shown->selected : shownBar->selected;
        state.selectable = true;
        state.selected = selected;
        state.focusable = true;
        // The canvas widget holds the real keyboard focus; the selected event reports itself
        // focused while the canvas has it, in line with the table's focusChild.
        state.focused = selected && canvas()->hasFocus();
        state.invisible = !canvas()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return isValid() ? QStringList { pressAction() } : QStringList {}; }
    void doAction(const QString& name) override
    {
        CalendarCanvas* shownIn = canvas();
        if (name != pressAction() || !shownIn)
            return;
        // What a click on the box hands on: the item and where it is drawn.
        if (const GridItem* shown = item()) {
            // Copied before the call, since the handler may change the selection and with it the
            // snapshot that the pointer refers into.
            const GridItem pressed = *shown;
            GridActions::call(shownIn->actions.select, std::optional<GridItem>(pressed),
                shownIn->screenRect(shownIn->frameOf(pressed)));
        } else if (const AllDayItem* shown = bar()) {
            const AllDayItem pressed = *shown;
            GridActions::call(
                shownIn->actions.selectAllDay, pressed, shownIn->toScreen(allDayViewFrame(*shownIn, pressed)));
        }
    }

private:
    SpokenItem m_which;
};

// A day of the canvas: the header of the table's column for that day, named
// by its day, with the day's events (all-day bars, then timed ones) under it.
class CanvasDayAccessible : public PaintedPartAccessible {
public:
    CanvasDayAccessible(CalendarCanvas* canvas, int column)
        : PaintedPartAccessible(canvas)
        , m_column(column)
    {
    }

    CalendarCanvas* canvas() const { return static_cast<CalendarCanvas*>(owner()); }
    int column() const { return m_column; }

    // Only the upper bound is tested here; dayFor refuses negative columns before it creates a
    // header.
    bool isValid() const override { return canvas() && m_column < canvas()->snapshot().dayCount; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }

    int childCount() const override { return isValid() ? int(spokenItemsOf(*canvas(), m_column).size()) : 0; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // Tests the items in reading order and returns the first hit, so a bar comes before a timed
    // event and, where events overlap, the earlier one in the snapshot is found.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y))
                return item;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return canvasaccessible::dayName(*canvas(), m_column);
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const double width = canvas()->dayWidth();
        // Covers the full height of the canvas, not just the header strip, because the day's
        // events lie within it. With days 100 wide and an offset of 0.5, column 2 starts 150 past
        // the gutter.
        return onScreen(QRectF(
            CalendarCanvas::gutter + (m_column - canvas()->viewport().offset) * width, 0, width, canvas()->height()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !canvas() || !canvas()->isVisible();
        return state;
    }

private:
    int m_column = 0;
};

// An hour of a day: a cell of the table, its row the hour, its column the
// day ("09:00, Monday 14 December"), where that hour is drawn.
class CanvasHourAccessible : public PaintedPartAccessible, public QAccessibleTableCellInterface {
public:
    CanvasHourAccessible(CalendarCanvas* canvas, int row, int column)
        : PaintedPartAccessible(canvas)
        , m_row(row)
        , m_column(column)
    {
    }

    CalendarCanvas* canvas() const { return static_cast<CalendarCanvas*>(owner()); }

    bool isValid() const override
    {
        // The column is checked against the current day count, so a cell kept from a wider view
        // turns invalid when fewer days are shown and valid again when they return.
        return canvas() && m_column < canvas()->snapshot().dayCount && m_row >= 0 && m_row < kHourRows;
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return hourName(*canvas(), m_column, m_row) + u", "_s + canvasaccessible::dayName(*canvas(), m_column);
    }

    // Needs a live canvas, so callers check isValid() first. The height is the distance between
    // this hour's y and the next one's, which follows the canvas's own scale; row 23 measures up
    // to minute 1440.
    QRectF viewFrame() const
    {
        const CalendarCanvas& shown = *canvas();
        const double top = shown.y(m_row * 60.0);
        return shown.viewRect(
            QRectF(shown.x(m_column, 0, 0), top, shown.dayWidth(), shown.y((m_row + 1) * 60.0) - top));
    }

    QRect rect() const override { return isValid() ? onScreen(viewFrame()) : QRect(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !canvas()->isVisible();
        // Scrolled out of the body: there, but not on the screen.
        const QRectF body(
            CalendarCanvas::gutter, canvas()->headerHeight(), canvas()->bodyWidth(), canvas()->bodyHeight());
        // The body excludes the gutter and the header, so an hour hidden behind either counts as
        // off the screen even though it lies within the widget.
        state.offscreen = !viewFrame().intersects(body);
        return state;
    }

    // Qt finds the table cell functions through this cast; without it a reader would see a plain
    // child with no row or column.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    int m_row = 0;
    int m_column = 0;
};

// The canvas: a table with a column for each day shown and a row for each
// hour. Its children are the days' headers (each holding that day's events),
// then the hour cells row by row.
class CanvasAccessibleTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CanvasAccessibleTable(CalendarCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::Table)
    {
    }

    // The parts are registered with Qt by id and live until they are deleted by id, so the table
    // that registered them has to release them here.
    ~CanvasAccessibleTable() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(m_days))
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(m_hours))
            QAccessible::deleteAccessibleInterface(id);
    }

    CalendarCanvas* canvas() const { return static_cast<CalendarCanvas*>(object()); }

    // The item of an event, the same one for as long as the event is shown.
    QAccessibleInterface* itemFor(const SpokenItem& which) const
    {
        // The prefix keeps a timed event and a bar with the same key as two separate objects.
        const QString key = (which.allDay ? u"allday:"_s : u"timed:"_s) + which.key;
        auto found = m_items.constFind(key);
        if (found == m_items.constEnd()) {
            // Sweeps before inserting, so the new item is not part of the sweep. The sweep erases
            // from the hash and invalidates iterators, which is why found is set again afterwards.
            if (m_items.size() >= m_sweepAt) {
                forgetItemsGone();
                found = m_items.constEnd();
            }
            found = m_items.insert(
                key, QAccessible::registerAccessibleInterface(new CanvasEventAccessible(canvas(), which)));
        }
        return QAccessible::accessibleInterface(*found);
    }

    // The items of events no longer shown (gone, or in weeks left) are let go
    // of now and then: a long session shows thousands.
    void forgetItemsGone() const
    {
        for (auto it = m_items.begin(); it != m_items.end();) {
            QAccessibleInterface* item = QAccessible::accessibleInterface(*it);
            if (item && item->isValid()) {
                ++it;
                continue;
            }
            // Qt may no longer have an interface for the id; then there is nothing to delete and
            // just the entry goes.
            if (item)
                QAccessible::deleteAccessibleInterface(*it);
            it = m_items.erase(it);
        }
        // The next sweep waits until the hash has doubled, so its cost is spread over many
        // insertions. If 100 items survive the limit is 256; if 300 survive it is 600.
        m_sweepAt = std::max<qsizetype>(fewItems, 2 * m_items.size());
    }

    // The header of a day's column, the same one for as long as the day is shown.
    QAccessibleInterface* dayFor(int column) const
    {
        if (column < 0 || column >= columnCount())
            return nullptr;
        // Keyed by column, not by date: when the canvas moves to another week, the same header
        // object stays in place and speaks the new day.
        auto found = m_days.constFind(column);
        if (found == m_days.constEnd())
            found = m_days.insert(
                column, QAccessible::registerAccessibleInterface(new CanvasDayAccessible(canvas(), column)));
        return QAccessible::accessibleInterface(*found);
    }

    // One header plus 24 hour cells for each day: seven days give 175 children, no days give none.
    int childCount() const override { return columnCount() * (1 + kHourRows); }

    QAccessibleInterface* child(int index) const override
    {
        const int days = columnCount();
        // With no days childCount() is 0, so this also returns before the division by days below.
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index < days)
            return dayFor(index);
        // Cells follow the headers row by row. With seven days, index 30 is cell 23, which is row
        // 3, column 2.
        const int cell = index - days;
        return cellAt(cell / days, cell % days);
    }

    // The inverse of child(): with seven days, row 3, column 2 gives 7 * 4 + 2 = 30. Comparing
    // pointers works because dayFor and cellAt return the same object each time. An event also has
    // the Cell role but matches no hour, so it gives -1; its index comes from its day.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->role() == QAccessible::ColumnHeader) {
            for (int column = 0; column < columnCount(); ++column)
                if (dayFor(column) == child)
                    return column;
            return -1;
        }
        for (int row = 0; row < kHourRows; ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (cellAt(row, column) == child)
                    return columnCount() * (1 + row) + column;
        return -1;
    }

    // Where an event is, its day (which holds it); elsewhere the hour there.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Days are asked before hours because an event is painted over the hour cells and would
        // otherwise never be found. The day is returned, not the event, so the caller descends one
        // level at a time.
        for (int column = 0; column < columnCount(); ++column)
            if (QAccessibleInterface* day = dayFor(column); day && day->childAt(x, y))
                return day;
        for (int row = 0; row < kHourRows; ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (QAccessibleInterface* cell = cellAt(row, column); cell && cell->rect().contains(x, y))
                    return cell;
        return nullptr;
    }

    // The focused item is a grandchild, held by its day's header rather than by the table itself.
    QAccessibleInterface* focusChild() const override
    {
        const SpokenItem selected = selectedItem(*canvas());
        return selected.key.isEmpty() ? nullptr : itemFor(selected);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return canvasaccessible::daysName(*canvas());
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table: a row for each hour, a column for each day.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= kHourRows || column < 0 || column >= columnCount())
            return nullptr;
        // Packs row and column into one number: row 9, column 3 is 9003. Keys stay unique as long
        // as there are fewer than 1000 columns.
        const int key = row * 1000 + column;
        auto found = m_hours.constFind(key);
        if (found == m_hours.constEnd())
            found = m_hours.insert(
                key, QAccessible::registerAccessibleInterface(new CanvasHourAccessible(canvas(), row, column)));
        return QAccessible::accessibleInterface(*found);
    }
    // Selection belongs to events, not to hours or days, so the table's selection functions report
    // nothing and refuse changes.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return column >= 0 && column < columnCount() ? canvasaccessible::dayName(*canvas(), column) : QString();
    }
    QString rowDescription(int row) const override
    {
        // The hour is read from the first shown day, so it needs at least one column.
        return row >= 0 && row < kHourRows && columnCount() > 0 ? hourName(*canvas(), 0, row) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return std::max(0, canvas()->snapshot().dayCount); }
    // Without days there are no cells, so the rows go too and the table is empty in both
    // directions.
    int rowCount() const override { return columnCount() > 0 ? kHourRows : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

private:
    /// Items kept before the first sweep of those gone: a few weeks' events.
    static constexpr qsizetype fewItems = 256;
    // Filled from const queries, hence mutable. Holds Qt's ids rather than pointers, so an
    // interface that Qt has dropped is looked up as null instead of dangling.
    mutable QHash<QString, QAccessible::Id> m_items;
    mutable qsizetype m_sweepAt = fewItems;
    mutable QHash<int, QAccessible::Id> m_days;
    mutable QHash<int, QAccessible::Id> m_hours;
};

// Qt creates the table through canvasFactory on the first query and returns the same one later.
// The cast relies on that factory being the one that answers for the canvas.
CanvasAccessibleTable* tableOf(CalendarCanvas* canvas)
{
    return canvas ? static_cast<CanvasAccessibleTable*>(QAccessible::queryAccessibleInterface(canvas)) : nullptr;
}

QAccessibleInterface* CanvasEventAccessible::parent() const
{
    CanvasAccessibleTable* table = tableOf(canvas());
    // An item whose event is gone has no day left, so it falls back to the table as its parent.
    if (!table || !isValid())
        return table;
    return table->dayFor(dayOf(*canvas(), m_which));
}

QAccessibleInterface* CanvasDayAccessible::child(int index) const
{
    if (!isValid())
        return nullptr;
    // The list is built anew on each call, so an index is good only until the snapshot changes.
    // Going through the table's itemFor yields the same object for the same event, which
    // indexOfChild depends on when it compares pointers.
    const QList<SpokenItem> items = spokenItemsOf(*canvas(), m_column);
    CanvasAccessibleTable* table = tableOf(canvas());
    return table && index >= 0 && index < items.size() ? table->itemFor(items.at(index)) : nullptr;
}

int CanvasDayAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!isValid())
        return -1;
    const QList<SpokenItem> items = spokenItemsOf(*canvas(), m_column);
    CanvasAccessibleTable* table = tableOf(canvas());
    for (qsizetype i = 0; table && i < items.size(); ++i)
        if (table->itemFor(items.at(i)) == child)
            return int(i);
    return -1;
}

QList<QAccessibleInterface*> CanvasHourAccessible::columnHeaderCells() const
{
    CanvasAccessibleTable* table = tableOf(canvas());
    QAccessibleInterface* day = table ? table->dayFor(m_column) : nullptr;
    return day ? QList<QAccessibleInterface*> { day } : QList<QAccessibleInterface*> {};
}

QAccessibleInterface* canvasFactory(const QString& className, QObject* object)
{
    // Qt passes the class name from the meta-object, so this text must match the canvas class's
    // name. For anything else null lets Qt try other factories.
    if (className == u"CalendarCanvas"_s && object && object->isWidgetType())
        return new CanvasAccessibleTable(static_cast<CalendarCanvas*>(object));
    return nullptr;
}

} // namespace

namespace canvasaccessible {

void ensureInstalled()
{
    // A static local is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

// Joins what is known, from the most to the least telling: "Standup, Monday 14 December, 09:00 to
// 09:30, Work". Without a valid start both the day and the times are left out; without a valid end
// just the times are. The day spoken is that of the start, also for an event that runs past
// midnight.
QString eventName(const GridItem& item)
{
    QStringList parts { item.title };
    if (item.start.isValid()) {
        parts << spokenDay(item.start);
        if (item.end.isValid())
            parts
                << QCoreApplication::translate("CanvasAccessible", "%1 to %2").arg(clock(item.start), clock(item.end));
    }
    if (const CalendarEvent* event = item.source.event(); event && !event->calendar.isEmpty())
        parts << event->calendar;
    return parts.join(u", "_s);
}

// The first argument's day numbers count from the date passed as first, and are not clamped here,
// so the true dates are spoken. With Monday 14 December as the first day, a bar from -2 to 1 reads
// "Saturday 12 December to Tuesday 15 December".
QString allDayName(const AllDayItem& item, const QDateTime& first)
{
    QStringList parts { item.event.title };
    if (first.isValid()) {
        const QDateTime from = first.addDays(item.first);
        if (item.last > item.first)
            parts << QCoreApplication::translate("CanvasAccessible", "%1 to %2")
                         .arg(spokenDay(from), spokenDay(first.addDays(item.last)));
        else
            parts << spokenDay(from);
    }
    parts << QCoreApplication::translate("CanvasAccessible", "all day");
    if (!item.event.calendar.isEmpty())
        parts << item.event.calendar;
    return parts.join(u", "_s);
}

// Does not check the column against the day count; callers do that. Empty when the snapshot has no
// valid first day.
QString dayName(const CalendarCanvas& canvas, int column)
{
    const GridSnapshot& shown = canvas.snapshot();
    return shown.first.isValid() ? spokenDay(shown.first.addDays(column)) : QString();
}

QString daysName(const CalendarCanvas& canvas)
{
    const GridSnapshot& shown = canvas.snapshot();
    const QString calendar = QCoreApplication::translate("CanvasAccessible", "Calendar");
    if (!shown.first.isValid() || shown.dayCount <= 0)
        return calendar;
    // The last day is inclusive, hence the minus one: seven days from Monday 14 December end on
    // Sunday 20 December.
    const QDateTime last = shown.first.addDays(shown.dayCount - 1);
    if (shown.dayCount == 1)
        return calendar + u", "_s + spokenDay(shown.first);
    return calendar + u", "_s
        + QCoreApplication::translate("CanvasAccessible", "%1 to %2").arg(spokenDay(shown.first), spokenDay(last));
}

// A token for comparing selections, empty when nothing shown is selected. The prefix makes a move
// from a timed event to a bar with the same key count as a change. Timed keys have no prefix here,
// unlike in the table's hash, so the two forms are not interchangeable.
QString selectedKey(const CalendarCanvas& canvas)
{
    const SpokenItem selected = selectedItem(canvas);
    return selected.allDay ? u"allday:"_s + selected.key : selected.key;
}

// The caller takes selectedBefore from selectedKey before the selection changes and calls this
// afterwards. Null means there is nothing to announce: no shown item is selected, or it is the
// same one as before.
QAccessibleInterface* newFocus(CalendarCanvas& canvas, const QString& selectedBefore)
{
    const SpokenItem now = selectedItem(canvas);
    if (now.key.isEmpty() || selectedKey(canvas) == selectedBefore)
        return nullptr;
    auto* table = static_cast<CanvasAccessibleTable*>(QAccessible::queryAccessibleInterface(&canvas));
    return table ? table->itemFor(now) : nullptr;
}

void selectionApplied(CalendarCanvas& canvas, const QString& selectedBefore)
{
    // With no accessibility client active this returns early, so no table or items are created
    // just to announce a selection.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* item = newFocus(canvas, selectedBefore)) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace canvasaccessible
