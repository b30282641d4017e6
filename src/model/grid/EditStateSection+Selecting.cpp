// EditStateSection: selection from the grid and the selected events' references.
#include "model/grid/EditStateSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/PickedRangesSection.h"

using namespace Qt::StringLiterals;

void EditStateSection::select(const std::optional<GridPick>& item, const QRectF& rect)
{
    if (!item) {
        setSelection(std::nullopt);
        return;
    }
    // The draft's own box is handled by the draft machinery.
    if (Selection::isDraftKey(item->key))
        return;
    m_pickedRanges.setPicked({});
    // A mark is selected through the selected options; the selection stays.
    if (!item->item || std::holds_alternative<Selection::Draft>(*item->item))
        return;
    setSelection(Selection { selectionKey(item->key), *item->item, rect });
}

namespace {

/// The reference behind one selected item when its calendar may be written.
std::optional<EventRef> writableRef(const CalendarModel& model, const Selection& selected, bool holds)
{
    if (const auto* event = std::get_if<Selection::Event>(&selected.item)) {
        if (!holds && event->event.hold.value_or(false))
            return std::nullopt;
        const std::optional<EventRef> ref = event->event.ref();
        return ref && model.calendars().writable(ref->calendarId) ? ref : std::nullopt;
    }
    if (const auto* structure = std::get_if<Selection::Structure>(&selected.item)) {
        std::optional<EventRef> candidate = structure->event ? structure->event->ref() : std::nullopt;
        if (!candidate)
            candidate = model.calendars().listingRef(structure->listing);
        return candidate && model.calendars().writable(candidate->calendarId) ? candidate : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<EventRef> EditStateSection::selectionRef() const
{
    const std::optional<Selection> selected = selection();
    if (!selected)
        return std::nullopt;
    return writableRef(core(), *selected, true);
}

QList<EventRef> EditStateSection::selectedRefs() const
{
    QList<EventRef> refs;
    for (const Selection& selected : allSelected()) {
        if (const std::optional<EventRef> ref = writableRef(core(), selected, false))
            refs.append(*ref);
    }
    return refs;
}
