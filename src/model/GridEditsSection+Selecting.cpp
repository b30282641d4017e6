// GridEditsSection: selection from the grid, the selected events' references and deleting the selection.
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/ReachSection.h"

using namespace Qt::StringLiterals;

void GridEditsSection::select(const std::optional<GridPick>& item, const QRectF& rect)
{
    if (!item) {
        setSelection(std::nullopt);
        return;
    }
    // The draft's own box is handled by the draft machinery.
    if (Selection::isDraftKey(item->key))
        return;
    setPicked({});
    // A mark is selected through the selected options; the selection stays.
    if (!item->item || std::holds_alternative<Selection::Draft>(*item->item))
        return;
    setSelection(Selection { selectionKey(item->key), *item->item, rect });
}

namespace {

/// The reference behind one selected item when its calendar may be written.
std::optional<EventRef> writableRef(
    const CalendarModel& model, const GridEditsSection& edits, const Selection& selected, bool holds)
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
            candidate = edits.ref(structure->listing);
        return candidate && model.calendars().writable(candidate->calendarId) ? candidate : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<EventRef> GridEditsSection::selectionRef() const
{
    const std::optional<Selection> selected = selection();
    if (!selected)
        return std::nullopt;
    return writableRef(core(), *this, *selected, true);
}

QList<EventRef> GridEditsSection::selectedRefs() const
{
    QList<EventRef> refs;
    for (const Selection& selected : allSelected()) {
        if (const std::optional<EventRef> ref = writableRef(core(), *this, selected, false))
            refs.append(*ref);
    }
    return refs;
}

void GridEditsSection::deleteSelection()
{
    // A lone draft is only local: it closes even while edits are off.
    if (const std::optional<Selection> selected = selection(); selected && selected->isDraft() && picked().isEmpty()) {
        setDraftPreview(std::nullopt);
        setSelection(std::nullopt);
        return;
    }
    if (core().reach().editsRefused())
        return;
    deleteEvents(selectedRefs());
}
