// CalendarModel: the server data the model holds (overview, orders, events, layers,
// polls, links, slots) and the structure lookups.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/GridEditsSection.h"
#include "model/OverlaySection.h"

#include "model/WorkspacesSection.h"

using namespace Qt::StringLiterals;

// ---- Stored values ----

void CalendarModel::setOverview(const std::optional<Overview>& overview)
{
    store(m_overview, overview, Field::Overview);
}
void CalendarModel::setOrder(const QStringList& order)
{
    store(m_order, order, Field::Order);
}
void CalendarModel::setLinksOrder(const QStringList& order)
{
    store(m_linksOrder, order, Field::LinksOrder);
}
void CalendarModel::setEvents(const QList<CalendarEvent>& events)
{
    store(m_events, events, Field::Events);
}
void CalendarModel::setLayers(const QList<StructureLayer>& layers)
{
    store(m_layers, layers, Field::Layers);
}
void CalendarModel::setPrivateLinks(const QList<PrivateLink>& links)
{
    store(m_privateLinks, links, Field::PrivateLinks);
}
void CalendarModel::setPageSlots(const QList<Span>& slots)
{
    store(m_pageSlots, slots, Field::PageSlots);
}
void CalendarModel::setHoveredStructureId(const std::optional<QString>& id)
{
    store(m_hoveredStructureId, id, Field::HoveredStructureId);
}
void CalendarModel::setDraftStructure(const std::optional<QString>& id)
{
    store(m_draftStructure, id, Field::DraftStructure);
}

// ---- Lookups ----

std::optional<Structure> CalendarModel::structure(const std::optional<QString>& id) const
{
    // Taking an optional lets callers pass an id they may not have; no id finds nothing.
    if (!id)
        return std::nullopt;
    // The overview is asked first, and a structure marked deleted there is passed over.
    if (m_overview)
        for (const Structure& structure : m_overview->sites)
            if (structure.id == *id && !structure.isDeleted())
                return structure;
    // Structures that the overview doesn't give are looked for among the workspace layers. No
    // deleted check is made here, so a layer can still answer for an id skipped above.
    for (const StructureLayer& layer : m_workspaces->layers())
        if (layer.id() == *id)
            return layer.structure;
    return std::nullopt;
}

void CalendarModel::touchedStructureEvent(const EventRef& ref)
{
    // Holding the calendar doesn't end the method: the same event may hold the structure below as
    // well.
    if (calendars().activeCalendar() && *calendars().activeCalendar() == ref.calendarId
        && calendars().isAvailabilityCalendar(ref.calendarId))
        overlay().holdCalendar();
    // With a set of shown structures the hold is taken without checking that the event belongs to
    // one of them.
    if (overlay().shownStructures()) {
        overlay().holdStructure();
        return;
    }
    if (!gridEdits().activeStructure())
        return;
    // Without a shown set, the active structure is held only if its own layer lists the event.
    // Layers of other structures are skipped.
    for (const StructureLayer& layer : m_layers) {
        if (layer.id() != *gridEdits().activeStructure())
            continue;
        // Listings are matched by event id alone; the calendar id plays no part.
        const bool listed = std::any_of(layer.listings.cbegin(), layer.listings.cend(),
            [&](const Listings::Listing& listing) { return listing.eventId == ref.eventId; });
        if (listed)
            overlay().holdStructure();
        // The first layer with the active id decides, whether or not it lists the event.
        return;
    }
}
