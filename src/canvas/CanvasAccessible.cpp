#include "canvas/CanvasAccessible.h"

#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/GridActions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QString spokenDay(const QDateTime& instant)
{
    return QLocale().toString(instant.toLocalTime().date(), u"dddd d MMMM"_s);
}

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

QList<const AllDayItem*> spokenAllDay(const CalendarCanvas& canvas)
{
    const int days = canvas.snapshot().dayCount;
    QList<const AllDayItem*> bars;
    for (const AllDayItem& item : canvas.snapshot().allDay)
        if (!item.event.title.isEmpty() && item.last >= 0 && item.first < days)
            bars.append(&item);
    return bars;
}

/// What the canvas's items are, in order: the timed events, then the all-day bars.
struct SpokenItem {
    QString key;
    bool allDay = false;
    friend bool operator==(const SpokenItem&, const SpokenItem&) = default;
};

QList<SpokenItem> spokenItems(const CalendarCanvas& canvas)
{
    QList<SpokenItem> items;
    for (const GridItem* item : spokenEvents(canvas))
        items.append({ item->key, false });
    for (const AllDayItem* item : spokenAllDay(canvas))
        items.append({ item->key, true });
    return items;
}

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
    return canvas.allDayFrame(item).translated(CalendarCanvas::gutter - canvas.offset * canvas.dayWidth(), 0);
}

QRect onScreen(const CalendarCanvas& canvas, const QRectF& viewFrame)
{
    const QRect local = viewFrame.toAlignedRect();
    return QRect(canvas.mapToGlobal(local.topLeft()), local.size());
}

// An event of the canvas, timed or an all-day bar: named as a person would
// say it, selectable, and pressed as a click selects it.
class CanvasEventAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CanvasEventAccessible(CalendarCanvas* canvas, SpokenItem which)
        : m_canvas(canvas)
        , m_which(std::move(which))
    {
    }

    const GridItem* item() const
    {
        return m_canvas && !m_which.allDay ? eventWithKey(*m_canvas, m_which.key) : nullptr;
    }
    const AllDayItem* bar() const
    {
        return m_canvas && m_which.allDay ? allDayWithKey(*m_canvas, m_which.key) : nullptr;
    }

    bool isValid() const override { return item() != nullptr || bar() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_canvas && m_canvas->window() ? m_canvas->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_canvas); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        if (const GridItem* shown = item())
            return canvasaccessible::eventName(*shown);
        if (const AllDayItem* shown = bar())
            return canvasaccessible::allDayName(*shown, m_canvas->snapshot().first);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (const GridItem* shown = item())
            return onScreen(*m_canvas, m_canvas->viewRect(m_canvas->frameOf(*shown)));
        if (const AllDayItem* shown = bar())
            return onScreen(*m_canvas, allDayViewFrame(*m_canvas, *shown));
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
        state.focused = selected && m_canvas->hasFocus();
        state.invisible = !m_canvas->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return isValid() ? QStringList { pressAction() } : QStringList {}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !m_canvas)
            return;
        // What a click on the box hands on: the item and where it is drawn.
        if (const GridItem* shown = item()) {
            const GridItem pressed = *shown;
            GridActions::call(m_canvas->actions.select, std::optional<GridItem>(pressed),
                m_canvas->screenRect(m_canvas->frameOf(pressed)));
        } else if (const AllDayItem* shown = bar()) {
            const AllDayItem pressed = *shown;
            GridActions::call(
                m_canvas->actions.selectAllDay, pressed, m_canvas->toScreen(allDayViewFrame(*m_canvas, pressed)));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CalendarCanvas> m_canvas;
    SpokenItem m_which;
};

class CanvasAccessibleTable;

// A day of the canvas: a cell of the table's one row, named by its day.
class CanvasDayAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CanvasDayAccessible(CalendarCanvas* canvas, int column)
        : m_canvas(canvas)
        , m_column(column)
    {
    }

    bool isValid() const override { return m_canvas && m_column < m_canvas->snapshot().dayCount; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_canvas && m_canvas->window() ? m_canvas->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_canvas); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return canvasaccessible::dayName(*m_canvas, m_column);
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const double width = m_canvas->dayWidth();
        const QRectF column(
            CalendarCanvas::gutter + (m_column - m_canvas->offset) * width, 0, width, m_canvas->height());
        return onScreen(*m_canvas, column);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !m_canvas || !m_canvas->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<CalendarCanvas> m_canvas;
    int m_column = 0;
};

// The canvas: a table of one row with a column for each day shown; its
// items (children) are the shown events, timed ones first, then all-day bars.
class CanvasAccessibleTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CanvasAccessibleTable(CalendarCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::Table)
    {
    }

    ~CanvasAccessibleTable() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(m_days))
            QAccessible::deleteAccessibleInterface(id);
    }

    CalendarCanvas* canvas() const { return static_cast<CalendarCanvas*>(object()); }

    // The item of an event, the same one for as long as the event is shown.
    QAccessibleInterface* itemFor(const SpokenItem& which) const
    {
        const QString key = (which.allDay ? u"allday:"_s : u"timed:"_s) + which.key;
        auto found = m_items.constFind(key);
        if (found == m_items.constEnd())
            found = m_items.insert(
                key, QAccessible::registerAccessibleInterface(new CanvasEventAccessible(canvas(), which)));
        return QAccessible::accessibleInterface(*found);
    }
    QAccessibleInterface* itemFor(const QString& timedKey) const { return itemFor(SpokenItem { timedKey, false }); }

    int childCount() const override { return int(spokenItems(*canvas()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<SpokenItem> items = spokenItems(*canvas());
        if (index < 0 || index >= items.size())
            return nullptr;
        return itemFor(items.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<SpokenItem> items = spokenItems(*canvas());
        for (qsizetype i = 0; i < items.size(); ++i)
            if (itemFor(items.at(i)) == child)
                return int(i);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y))
                return item;
        return nullptr;
    }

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

    // The table: one row, a column for each day.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row != 0 || column < 0 || column >= columnCount())
            return nullptr;
        auto found = m_days.constFind(column);
        if (found == m_days.constEnd())
            found = m_days.insert(
                column, QAccessible::registerAccessibleInterface(new CanvasDayAccessible(canvas(), column)));
        return QAccessible::accessibleInterface(*found);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return column >= 0 && column < columnCount() ? canvasaccessible::dayName(*canvas(), column) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return std::max(0, canvas()->snapshot().dayCount); }
    int rowCount() const override { return 1; }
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
    mutable QHash<QString, QAccessible::Id> m_items;
    mutable QHash<int, QAccessible::Id> m_days;
};

QAccessibleInterface* canvasFactory(const QString& className, QObject* object)
{
    if (className == u"CalendarCanvas"_s && object && object->isWidgetType())
        return new CanvasAccessibleTable(static_cast<CalendarCanvas*>(object));
    return nullptr;
}

} // namespace

namespace canvasaccessible {

void ensureInstalled()
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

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
    const QDateTime last = shown.first.addDays(shown.dayCount - 1);
    if (shown.dayCount == 1)
        return calendar + u", "_s + spokenDay(shown.first);
    return calendar + u", "_s
        + QCoreApplication::translate("CanvasAccessible", "%1 to %2").arg(spokenDay(shown.first), spokenDay(last));
}

QString selectedKey(const CalendarCanvas& canvas)
{
    const SpokenItem selected = selectedItem(canvas);
    return selected.allDay ? u"allday:"_s + selected.key : selected.key;
}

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
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* item = newFocus(canvas, selectedBefore)) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace canvasaccessible
