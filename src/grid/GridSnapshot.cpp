/*
 * Answers what a grid item's source holds, names runs, and reads, replaces or greys parts of a
 * snapshot. The single-range accessors work on the shared list `ranges`; greyed() recolours the
 * item lists through one helper and the other lists in place.
 */
#include "grid/GridSnapshot.h"

#include "model/grid/Selection.h"

using namespace Qt::StringLiterals;

// Null means the source is not an event, so held() tests the pointer before reading the hold.
const CalendarEvent* GridItem::Source::event() const
{
    const auto* found = std::get_if<Event>(&value);
    if (!found)
        return nullptr;
    // An event source made without an event reads as an empty event.
    static const CalendarEvent none;
    return found->event ? found->event.get() : &none;
}

const GridItem::Source::Structure* GridItem::Source::structure() const
{
    return std::get_if<Structure>(&value);
}

bool GridItem::held() const
{
    const CalendarEvent* event = source.event();
    return event && event->hold.value_or(false);
}

// Day and start alone form the key: runs of one day that start together share it whatever their
// ends.
QString GridRun::key() const
{
    return u"run:"_s + QString::number(day) + u':' + Selection::secondsText(from);
}

std::optional<GridRange> GridSnapshot::range() const
{
    if (ranges.isEmpty())
        return std::nullopt;
    return ranges.last();
}

void GridSnapshot::setRange(const std::optional<GridRange>& range)
{
    // Cleared first, so an unset `range` leaves the list empty and range() then returns nothing.
    ranges.clear();
    if (range)
        ranges.append(*range);
}

namespace {

void grey(QList<GridItem>& items)
{
    for (GridItem& item : items) {
        item.fill = item.fill.grey();
        item.text = item.text.grey();
        // Bar and border are optional: unset ones stay unset rather than gaining a colour.
        if (item.bar)
            item.bar = item.bar->grey();
        if (item.border)
            item.border = item.border->grey();
    }
}

} // namespace

void GridSnapshot::greyed()
{
    grey(events);
    grey(blocks);
    grey(marks);
    for (GridStripe& stripe : stripes)
        stripe.color = stripe.color.grey();
    for (GridContainer& container : containers)
        container.color = container.color.grey();
    for (GridOutline& outline : outlines) {
        outline.color = outline.color.grey();
        if (outline.overhang)
            outline.overhang->color = outline.overhang->color.grey();
    }
    for (AllDayItem& bar : allDay) {
        bar.fill = bar.fill.grey();
        bar.text = bar.text.grey();
        bar.bar = bar.bar.grey();
    }
}
