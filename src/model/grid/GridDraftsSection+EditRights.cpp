// GridDraftsSection: which events and availability blocks gestures on the grid may move. Whether they may draw
// is the grid edits' (GridEditsSection+DrawRights.cpp).
#include "model/grid/GridDraftsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/reach/ReachSection.h"
#include "records/Workspace.h"

bool GridDraftsSection::editable(const CalendarEvent& event, bool allDay) const
{
    if (event.hold.value_or(false) || m_reach.editsOff() || !event.eventId || !m_calendars.writable(event.calendarId))
        return false;
    if (event.allDay && !allDay)
        return false;
    // A booking page or a poll in the edit column freezes the events.
    if (const std::optional<EditState> edit = m_editState.edit(); edit && edit->view != EditView::Structure)
        return false;
    // Availability blocks stay editable under the overlay.
    if (event.availability.value_or(false))
        return true;
    return !m_overlay.overlayOn();
}

bool GridDraftsSection::editable(const QString& structureId) const
{
    if (structureId.startsWith(Resource::layerPrefix()))
        return false;
    const std::optional<EditState> edit = m_editState.edit();
    if (!edit)
        return true;
    return edit->view == EditView::Structure && edit->structureId == structureId;
}
