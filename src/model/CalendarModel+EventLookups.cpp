// CalendarModel: the lookups of a loaded event and of the availability
// listing that stands for it, the events by event id, and the writes of the
// loaded lists in place.
#include "model/CalendarModel.h"
#include "model/GridDraftsSection.h"
#include "model/IdMatch.h"
#include "model/WorkspacesSection.h"

std::optional<CalendarEvent> CalendarModel::event(const EventRef& ref) const
{
    // The event id first: it tells events apart, where most share a calendar.
    for (const CalendarEvent& event : m_events)
        if (sameId(event.eventId, ref.eventId) && sameId(event.calendarId, ref.calendarId))
            return event;
    return std::nullopt;
}

std::optional<Listings::Listing> CalendarModel::listing(const EventRef& ref) const
{
    for (const QList<StructureLayer>* layers : { &m_layers, &m_workspaces->resourceLayers() })
        for (const StructureLayer& layer : *layers)
            for (const Listings::Listing& listing : layer.listings)
                if (m_gridDrafts->ref(listing) == ref)
                    return listing;
    return std::nullopt;
}

// ---- The events by event id ----

const EventIdIndex& CalendarModel::eventIdIndex() const
{
    if (!m_eventIdIndex)
        m_eventIdIndex = EventIdIndex::of(m_events);
    return *m_eventIdIndex;
}

// ---- Writes in place ----

void CalendarModel::writeEvents(const std::function<bool(QList<CalendarEvent>&)>& write)
{
    std::optional<EventIdIndex> kept;
    if (write(m_events))
        kept = std::move(m_eventIdIndex);
    markChanged(Field::Events);
    if (kept)
        m_eventIdIndex = std::move(kept);
}

void CalendarModel::writeLayers(const std::function<void(QList<StructureLayer>&)>& write)
{
    write(m_layers);
    markChanged(Field::Layers);
}
