#pragma once

#include "model/StructureLayer.h"
#include "records/Span.h"

#include <QList>

#include <functional>
#include <optional>

/// The store of people, groups and availability shares. For now it holds
/// only what the model reads and resets; its own work comes with the people panel.
class PeopleStore {
public:
    PeopleStore() = default;

    /// Called after every change of what the store holds; the model marks its field here.
    std::function<void()> onChanged;

    /// The layer of the times the people picked in the open panel share, cut
    /// to `within` when given; none while the panel is closed or nobody is picked.
    std::optional<StructureLayer> overlay(const std::optional<QList<Span>>& within) const
    {
        if (!m_overlay)
            return std::nullopt;
        StructureLayer layer = *m_overlay;
        if (within)
            layer.open = Span::intersect(layer.open, *within);
        return layer;
    }
    /// Sets the shared-times layer the panel shows (until the panel sets it itself).
    void setOverlay(const std::optional<StructureLayer>& layer)
    {
        m_overlay = layer;
        changed();
    }

    /// Empties the store for a new connection.
    void reset()
    {
        m_overlay.reset();
        changed();
    }

private:
    void changed()
    {
        if (onChanged)
            onChanged();
    }

    std::optional<StructureLayer> m_overlay;
};
