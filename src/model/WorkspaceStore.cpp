/*
 * Replaces the editor target and the state whole and answers lookups from that state. Each setter
 * stores its value before calling onChanged, so a listener reads the new one. The lookups return
 * copies, or none without a match.
 */
#include "model/WorkspaceStore.h"

void WorkspaceStore::setEditing(const std::optional<Editing>& editing)
{
    // Read before the assignment, so that onEditingShown runs only between none and some:
    // switching from one workspace to another calls onChanged alone.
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

std::optional<WorkspaceStore::Resource> WorkspaceStore::resource(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const Resource& resource : m_state.resources)
        if (resource.id == *id)
            return resource;
    return std::nullopt;
}

std::optional<WorkspaceStore::Workspace> WorkspaceStore::workspace(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const Workspace& workspace : m_state.workspaces)
        if (workspace.id == *id)
            return workspace;
    return std::nullopt;
}

std::optional<WorkspaceStore::Resource> WorkspaceStore::resourceForLocation(const QString& location) const
{
    const QString wanted = location.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // Where two resources name the same place, the first in the list wins.
    for (const Resource& resource : m_state.resources)
        if (resource.location.trimmed() == wanted)
            return resource;
    return std::nullopt;
}

void WorkspaceStore::reset()
{
    // onChanged runs twice in a reset, and at the first call the old state is still in place.
    setEditing(std::nullopt);
    setState({});
}
