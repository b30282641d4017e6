// CalendarModel: what gestures on the grid may do (drawing, picking, moving) and which event a listing names.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/OverlaySection.h"

using namespace Qt::StringLiterals;

namespace {

// The event id of a listing without the "<calendar id>/" it may begin with.
QString eventIdIn(const QString& eventId, const QString& calendarId)
{
    const qsizetype length = calendarId.size();
    if (eventId.size() > length && eventId.at(length) == u'/' && eventId.startsWith(calendarId))
        return eventId.sliced(length + 1);
    return eventId;
}

} // namespace

bool CalendarModel::canDraw() const
{
    if (editsOff())
        return false;
    if (!m_edit)
        return !overlay().shiftHeld() && !overlay().overlayLatched() && !overlay().overlayHeld() && !m_ownBooking;
    switch (m_edit->view) {
    case EditView::Structure:
        return editStructure().has_value();
    case EditView::Page:
        return false;
    case EditView::Poll: {
        const std::optional<Poll> poll = editPoll();
        return poll && (poll->status == u"open"_s || poll->id == draftPoll());
    }
    }
    return false;
}

bool CalendarModel::clickPicksTime() const
{
    return !m_edit && !m_activeStructure && canDraw();
}

bool CalendarModel::canDrawUnheld() const
{
    return m_edit ? canDraw() : !overlay().overlayHeld();
}

std::optional<EventRef> CalendarModel::ref(const Listings::Listing& listing) const
{
    if (!listing.eventId)
        return std::nullopt;
    std::optional<QString> calendarId = listing.calendarId;
    if (calendarId == u"auto"_s)
        calendarId = calendars().availabilityIds().autoId;
    else if (calendarId == u"manual"_s)
        calendarId = calendars().availabilityIds().manualId;
    if (calendarId)
        return EventRef { *calendarId, eventIdIn(*listing.eventId, *calendarId) };
    // Without a calendar, the loaded availability event over the same span.
    for (const CalendarEvent& event : m_events)
        if (event.availability.value_or(false) && event.start == listing.start && event.end == listing.end)
            return event.ref();
    return std::nullopt;
}

bool CalendarModel::editable(const CalendarEvent& event, bool allDay) const
{
    if (event.hold.value_or(false) || editsOff() || !event.eventId || !calendars().writable(event.calendarId))
        return false;
    if (event.allDay && !allDay)
        return false;
    // A booking page or a poll in the edit column freezes the events.
    if (m_edit && m_edit->view != EditView::Structure)
        return false;
    // Availability blocks stay editable under the overlay.
    if (event.availability.value_or(false))
        return true;
    return !overlay().overlayOn();
}

bool CalendarModel::editable(const QString& structureId) const
{
    if (structureId.startsWith(Resource::layerPrefix()))
        return false;
    if (!m_edit)
        return true;
    return m_edit->view == EditView::Structure && m_edit->structureId == structureId;
}
