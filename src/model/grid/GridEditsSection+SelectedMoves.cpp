// GridEditsSection: duplicating an event and moving the selected events to
// another calendar or availability.
#include "model/grid/GridEditsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"

#include "model/bookings/BookingsSection.h"
#include "model/core/ServerScope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The arguments are taken by value because the caller does not wait: its own list is gone while
// the question is still open.
QCoro::Task<void> moveToCalendar(QPointer<CalendarModel> model, QList<EventRef> refs, QString calendarId)
{
    const ServerScope begun = ServerScope::of(model);
    QCoro::Task<bool> asked = model->bookings().askToMoveCalendar(refs, calendarId);
    const bool agreed = co_await std::move(asked);
    // The scope is tested before the model is used again, since it may have ended during the
    // question.
    if (begun.ended() || !agreed)
        co_return;
    const QJsonObject props { { u"calendarTo"_s, calendarId } };
    // The changes are started one after another without waiting for their results.
    for (const EventRef& ref : refs)
        model->gridEdits().changeEvent(ref, std::nullopt, std::nullopt, std::nullopt, props, false);
}

} // namespace

// The copy carries only the calendar, title and times, with a reference to its source, and the
// name replaces the default "Paste".
void GridEditsSection::duplicate(const CalendarEvent& event)
{
    EventCopy copy;
    copy.calendarId = event.calendarId;
    copy.title = event.title;
    copy.start = event.start;
    copy.end = event.end;
    copy.allDay = false;
    copy.source = event.ref();
    make({ copy }, u"Duplicate"_s);
}

// The result says whether the click counted as a move, not whether anything moves: it is false
// only when no selected event is in a writable calendar, and true even when the target is refused.
bool GridEditsSection::moveSelectedToCalendar(const QString& calendarId)
{
    QList<Selection> selected;
    if (const std::optional<Selection> primary = m_editState.selection())
        selected.append(*primary);
    selected += m_pickedRanges.picked();
    QList<EventRef> refs;
    for (const Selection& item : selected) {
        const auto* picked = std::get_if<Selection::Event>(&item.item);
        if (!picked)
            continue;
        const std::optional<EventRef> ref = picked->event.ref();
        if (ref && m_calendars.writable(ref->calendarId))
            refs.append(*ref);
    }
    if (refs.isEmpty())
        return false;
    if (m_calendars.writable(calendarId) && !m_calendars.isAvailabilityCalendar(calendarId)) {
        // Events already in the target are dropped: of three selected with one already there, the
        // question covers two, and with none left nothing is asked.
        refs.removeIf([&](const EventRef& ref) { return ref.calendarId == calendarId; });
        // The move asks first: while edits are off neither the question nor the move happens.
        if (!refs.isEmpty() && !m_reach.editsRefused())
            moveToCalendar(&core(), refs, calendarId);
    }
    return true;
}

// False means there is no availability block that can be written. An unknown structure, or one the
// block already matches, still gives true with nothing changed.
bool GridEditsSection::moveSelectedToStructure(const QString& structureId)
{
    const std::optional<Selection> selected = m_editState.selection();
    if (!selected)
        return false;
    const auto* block = std::get_if<Selection::Structure>(&selected->item);
    if (!block)
        return false;
    // A block without an event reference of its own is looked up through its listing.
    std::optional<EventRef> target = block->event ? block->event->ref() : std::nullopt;
    if (!target)
        target = m_calendars.listingRef(block->listing);
    if (!target || !m_calendars.writable(target->calendarId))
        return false;
    if (block->id == structureId)
        return true;
    const std::optional<Structure> structure = m_structures.structure(structureId);
    if (!structure)
        return true;
    QJsonObject props;
    const std::optional<QString> calendarId = m_calendars.availabilityCalendar(*structure);
    // The calendar is named only when it differs from the block's own; otherwise the change is to
    // the title alone.
    if (calendarId && *calendarId != target->calendarId)
        props.insert(u"calendarTo"_s, *calendarId);
    const QString title = block->event ? block->event->title : block->listing.title;
    if (props.isEmpty() && title == structure->eventName)
        return true;
    // The block takes the structure's event name as its title, replacing the one it had.
    changeEvent(*target, structure->eventName, std::nullopt, std::nullopt, props, false);
    return true;
}
