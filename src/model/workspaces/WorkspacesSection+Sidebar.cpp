// WorkspacesSection: the calendar entries that the workspace group headings of the sidebar show.
#include "model/workspaces/WorkspacesSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"

using namespace Qt::StringLiterals;

CalendarEntry WorkspacesSection::workspaceEntry(const std::optional<QString>& calendarId, const QString& kind,
    const Workspace& workspace, const std::optional<QString>& name) const
{
    CalendarEntry entry;
    // Workspace "w1" with kind "bookings" and no calendar gives "w1:bookings", which keeps the
    // headings of one workspace apart.
    entry.id = calendarId.value_or(workspace.id + u':' + kind);
    entry.name = name.value_or(kind);
    entry.availability = true;
    std::optional<RGB> colour;
    if (calendarId) {
        for (const CalendarEntry& each : m_calendars.calendarEntries()) {
            if (each.id == *calendarId) {
                colour = each.rgb;
                break;
            }
        }
    }
    // A `calendarId` missing from the calendar entries leaves `colour` empty, so it takes the
    // workspace's colour just as an absent one does.
    entry.rgb = colour ? *colour : workspace.rgb().value_or(RGB::fallback());
    return entry;
}
