#include "model/WorkspaceStore.h"

void WorkspaceStore::setEditing(const std::optional<Editing>& editing)
{
    const bool wasShown = m_editing.has_value();
    m_editing = editing;
    if (onChanged)
        onChanged();
    if (wasShown != m_editing.has_value() && onEditingShown)
        onEditingShown();
}

void WorkspaceStore::setState(const State& state)
{
    m_state = state;
    if (onChanged)
        onChanged();
}

std::optional<WorkspaceStore::ResourceBooking> WorkspaceStore::booking(const CalendarEvent& event) const
{
    const auto found = m_state.bookings.constFind(event.key());
    if (found == m_state.bookings.cend())
        return std::nullopt;
    return *found;
}

// Stand-ins of the resource lookups.

std::optional<WorkspaceStore::Resource> WorkspaceStore::resource(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const ResourceBooking& booking : m_state.bookings)
        if (booking.resource.id == *id)
            return booking.resource;
    return std::nullopt;
}

std::optional<WorkspaceStore::Resource> WorkspaceStore::resourceForLocation(const QString& location) const
{
    const QString trimmed = location.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const ResourceBooking& booking : m_state.bookings)
        if (booking.resource.name.trimmed() == trimmed)
            return booking.resource;
    return std::nullopt;
}

void WorkspaceStore::reset()
{
    setEditing(std::nullopt);
    setState({});
}
