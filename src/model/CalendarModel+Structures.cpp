// CalendarModel: the server data the model holds (overview, structures, orders, events, layers,
// polls, links, slots) and the structure lookups.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/OverlaySection.h"

#include <limits>

using namespace Qt::StringLiterals;

// ---- Stored values ----

void CalendarModel::setOverview(const std::optional<Overview>& overview)
{
    store(m_overview, overview, Field::Overview);
}
void CalendarModel::setRawStructures(const QHash<QString, QJsonObject>& raw)
{
    store(m_rawStructures, raw, Field::RawStructures);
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
void CalendarModel::setPolls(const QList<Poll>& polls)
{
    store(m_polls, polls, Field::Polls);
}
void CalendarModel::setPrivateLinks(const QList<PrivateLink>& links)
{
    store(m_privateLinks, links, Field::PrivateLinks);
}
void CalendarModel::setPageSlots(const QList<Span>& slots)
{
    store(m_pageSlots, slots, Field::PageSlots);
}
void CalendarModel::setSlotCounts(const QHash<QString, SlotCount>& counts)
{
    store(m_slotCounts, counts, Field::SlotCounts);
}
void CalendarModel::setNewSlotsFor(const std::optional<QString>& id)
{
    store(m_newSlotsFor, id, Field::NewSlotsFor);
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

QList<Structure> CalendarModel::structures() const
{
    if (!m_overview)
        return {};
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < m_order.size(); ++i)
        if (!position.contains(m_order.at(i)))
            position.insert(m_order.at(i), i);
    QList<Structure> live;
    for (const Structure& structure : m_overview->sites)
        if (!structure.isDeleted())
            live.append(structure);
    const auto rank = [&](const Structure& structure) {
        return position.value(structure.id, std::numeric_limits<qsizetype>::max());
    };
    std::stable_sort(live.begin(), live.end(), [&](const Structure& a, const Structure& b) {
        const qsizetype ra = rank(a);
        const qsizetype rb = rank(b);
        return ra != rb ? ra < rb : a.name < b.name;
    });
    return live;
}

std::optional<Structure> CalendarModel::structure(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    if (m_overview)
        for (const Structure& structure : m_overview->sites)
            if (structure.id == *id && !structure.isDeleted())
                return structure;
    for (const StructureLayer& layer : m_workspaces.layers())
        if (layer.id() == *id)
            return layer.structure;
    return std::nullopt;
}

QList<Structure> CalendarModel::structuresUnder(const QString& calendarId) const
{
    const CalendarsSection::AvailabilityIds ids = calendars().availabilityIds();
    QList<Structure> under;
    for (const Structure& structure : structures()) {
        if (structure.status == u"archived"_s || structure.resourceId)
            continue;
        const std::optional<QString> calendar
            = structure.mode == u"manual"_s ? (ids.manualId ? ids.manualId : ids.autoId) : ids.autoId;
        if (calendar && *calendar == calendarId)
            under.append(structure);
    }
    return under;
}

QList<Poll> CalendarModel::polls(const Structure& structure) const
{
    QList<Poll> found;
    for (const Poll& poll : m_polls)
        if (poll.bookingType.id == structure.id && poll.status != u"booked"_s)
            found.append(poll);
    return found;
}

void CalendarModel::touchedStructureEvent(const EventRef& ref)
{
    if (calendars().activeCalendar() && *calendars().activeCalendar() == ref.calendarId
        && calendars().isAvailabilityCalendar(ref.calendarId))
        overlay().holdCalendar();
    if (overlay().shownStructures()) {
        overlay().holdStructure();
        return;
    }
    if (!m_activeStructure)
        return;
    for (const StructureLayer& layer : m_layers) {
        if (layer.id() != *m_activeStructure)
            continue;
        const bool listed = std::any_of(layer.listings.cbegin(), layer.listings.cend(),
            [&](const Listings::Listing& listing) { return listing.eventId == ref.eventId; });
        if (listed)
            overlay().holdStructure();
        return;
    }
}
