#include "canvas/CanvasAccessible.h"

#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"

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

QList<const GridItem*> spokenEvents(const CalendarCanvas& canvas)
{
    QList<const GridItem*> events;
    for (const GridItem& item : canvas.snapshot().events)
        if (item.role == GridItem::Role::Event && !item.title.isEmpty())
            events.append(&item);
    return events;
}

QString selectedKey(const CalendarCanvas& canvas)
{
    for (const GridItem* item : spokenEvents(canvas))
        if (item->selected)
            return item->key;
    return {};
}

class CanvasEventAccessible : public QAccessibleInterface {
public:
    CanvasEventAccessible(CalendarCanvas* canvas, QString key)
        : m_canvas(canvas)
        , m_key(std::move(key))
    {
    }

    const GridItem* item() const { return m_canvas ? eventWithKey(*m_canvas, m_key) : nullptr; }

    bool isValid() const override { return item() != nullptr; }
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
        const GridItem* shown = item();
        if (!shown)
            return {};
        if (t == QAccessible::Name)
            return canvasaccessible::eventName(*shown);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const GridItem* shown = item();
        if (!shown || !m_canvas)
            return {};
        const QRect local = m_canvas->frameOf(*shown).toAlignedRect();
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const GridItem* shown = item();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = shown->selected;
        state.focusable = true;
        state.focused = shown->selected && m_canvas->hasFocus();
        state.invisible = !m_canvas->isVisible();
        return state;
    }

private:
    QPointer<CalendarCanvas> m_canvas;
    QString m_key;
};

class CanvasAccessibleTable : public QAccessibleWidget {
public:
    explicit CanvasAccessibleTable(CalendarCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::Table)
    {
    }

    ~CanvasAccessibleTable() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    CalendarCanvas* canvas() const { return static_cast<CalendarCanvas*>(object()); }

    // The item of an event, the same one for as long as the event is shown.
    QAccessibleInterface* itemFor(const QString& key) const
    {
        auto found = m_items.constFind(key);
        if (found == m_items.constEnd())
            found = m_items.insert(
                key, QAccessible::registerAccessibleInterface(new CanvasEventAccessible(canvas(), key)));
        return QAccessible::accessibleInterface(*found);
    }

    int childCount() const override { return int(spokenEvents(*canvas()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<const GridItem*> events = spokenEvents(*canvas());
        if (index < 0 || index >= events.size())
            return nullptr;
        return itemFor(events.at(index)->key);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<const GridItem*> events = spokenEvents(*canvas());
        for (qsizetype i = 0; i < events.size(); ++i)
            if (itemFor(events.at(i)->key) == child)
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
        const QString key = selectedKey(*canvas());
        return key.isEmpty() ? nullptr : itemFor(key);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return canvasaccessible::daysName(*canvas());
        return QAccessibleWidget::text(t);
    }

private:
    mutable QHash<QString, QAccessible::Id> m_items;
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

QAccessibleInterface* newFocus(CalendarCanvas& canvas, const QString& selectedBefore)
{
    const QString now = selectedKey(canvas);
    if (now.isEmpty() || now == selectedBefore)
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
