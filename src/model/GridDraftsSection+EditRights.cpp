// GridDraftsSection: what gestures on the grid may do (drawing, picking, moving) and which event a listing names.
#include "model/GridDraftsSection.h"

#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PollsSection.h"
#include "model/ReachSection.h"
#include "records/Workspace.h"

using namespace Qt::StringLiterals;

namespace {

// The event id of a listing without the "<calendar id>/" it may begin with.
QString eventIdIn(const QString& eventId, const QString& calendarId)
{
    // The length is the calendar id's alone; the slash after it is counted when the rest is cut
    // off.
    const qsizetype length = calendarId.size();
    // The size test must come first, since at() may not read past the end. With calendar "c1",
    // "c1/ev9" has its slash at index 2 and gives "ev9", while "c10/ev9" has a '0' there and comes
    // back whole.
    if (eventId.size() > length && eventId.at(length) == u'/' && eventId.startsWith(calendarId))
        return eventId.sliced(length + 1);
    return eventId;
}

} // namespace

// Edits being off refuses every drawing. After that the edit state decides: without one the
// overlay, the Shift state and an own booking can each refuse, with one only its view counts and
// the overlay is not asked.
bool GridDraftsSection::canDraw() const
{
    if (core().reach().editsOff())
        return false;
    const std::optional<EditState> edit = core().editState().edit();
    if (!edit)
        return !core().overlay().shiftHeld() && !core().overlay().overlayLatched() && !core().overlay().overlayHeld()
            && !core().editState().ownBooking();
    switch (edit->view) {
    case EditView::Structure:
        return core().editState().editStructure().has_value();
    case EditView::Page:
        return false;
    case EditView::Poll: {
        const std::optional<Poll> poll = core().polls().editPoll();
        // A poll that is not open still takes drawn times while it is the draft poll; no poll at
        // all refuses.
        return poll && (poll->status == u"open"_s || poll->id == EditState::draftPoll());
    }
    }
    return false;
}

bool GridDraftsSection::clickPicksTime() const
{
    // With the edit state ruled out first, canDraw() answers here by its overlay and booking
    // tests, never by a view.
    return !core().editState().edit() && !core().editState().activeStructure() && canDraw();
}

bool GridDraftsSection::canDrawUnheld() const
{
    // Without an edit state this looks at the held overlay alone, so it can be true while
    // canDraw() is false, for example with Shift held.
    return core().editState().edit() ? canDraw() : !core().overlay().overlayHeld();
}

std::optional<EventRef> GridDraftsSection::ref(const Listings::Listing& listing) const
{
    if (!listing.eventId)
        return std::nullopt;
    std::optional<QString> calendarId = listing.calendarId;
    // "auto" and "manual" are not calendar ids themselves; they are swapped for the real ones
    // before the reference is built, because eventIdIn() compares against the real id.
    if (calendarId == u"auto"_s)
        calendarId = core().calendars().availabilityIds().autoId;
    else if (calendarId == u"manual"_s)
        calendarId = core().calendars().availabilityIds().manualId;
    if (calendarId)
        return EventRef { *calendarId, eventIdIn(*listing.eventId, *calendarId) };
    // Without a calendar, the loaded availability event over the same span.
    const QList<CalendarEvent> events = core().events();
    // Both ends must match exactly, and the first match in the list wins.
    for (const CalendarEvent& event : events)
        if (event.availability.value_or(false) && event.start == listing.start && event.end == listing.end)
            return event.ref();
    return std::nullopt;
}

bool GridDraftsSection::editable(const CalendarEvent& event, bool allDay) const
{
    if (event.hold.value_or(false) || core().reach().editsOff() || !event.eventId
        || !core().calendars().writable(event.calendarId))
        return false;
    // The flag only lets all-day events in; timed events pass with either value.
    if (event.allDay && !allDay)
        return false;
    // A booking page or a poll in the edit column freezes the events.
    if (const std::optional<EditState> edit = core().editState().edit(); edit && edit->view != EditView::Structure)
        return false;
    // Availability blocks stay editable under the overlay.
    if (event.availability.value_or(false))
        return true;
    return !core().overlay().overlayOn();
}

bool GridDraftsSection::editable(const QString& structureId) const
{
    // Layers are refused before the edit state is read, so they stay fixed even when nothing is
    // being edited.
    if (structureId.startsWith(Resource::layerPrefix()))
        return false;
    const std::optional<EditState> edit = core().editState().edit();
    if (!edit)
        return true;
    return edit->view == EditView::Structure && edit->structureId == structureId;
}
