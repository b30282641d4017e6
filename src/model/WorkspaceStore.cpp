#include "model/WorkspaceStore.h"

using namespace Qt::StringLiterals;

void WorkspaceStore::setEditing(const std::optional<Editing>& editing)
{
    const bool wasShown = m_editing.has_value();
    m_editing = editing;
    if (wasShown != m_editing.has_value() && onEditingShown)
        onEditingShown();
}

void WorkspaceStore::setState(const State& state)
{
    m_state = state;
    ++m_version;
}

std::optional<WorkspaceStore::ResourceBooking> WorkspaceStore::booking(const CalendarEvent& event) const
{
    const auto found
        = m_state.bookings.constFind(u"e:"_s + event.calendarId + u':' + event.eventId.value_or(QString()));
    if (found == m_state.bookings.cend())
        return std::nullopt;
    return *found;
}

void WorkspaceStore::reset()
{
    setEditing(std::nullopt);
    setState({});
}
