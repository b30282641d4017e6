#include "model/WorkspaceStore.h"

void WorkspaceStore::setEditing(const std::optional<Editing>& editing)
{
    const bool wasShown = m_editing.has_value();
    m_editing = editing;
    if (wasShown != m_editing.has_value() && onEditingShown)
        onEditingShown();
}

void WorkspaceStore::reset()
{
    ++m_resets;
    setEditing(std::nullopt);
}
