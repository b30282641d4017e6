// CalendarModel: workspace resources on the calendar: their layers, the picks,
// the combined availability and the bookings drawn over the calendar.
#include "model/CalendarModel.h"
#include "model/OverlaySection.h"

#include "model/OpenSpans.h"
#include "model/ServerScope.h"

using namespace Qt::StringLiterals;

namespace {

// The availability behind a resource, with the user's structures read once
// by the caller (they are rebuilt on every read of `structures()`).
std::optional<Structure> picksOwnStructureOf(const Resource& resource, const QList<Structure>& own)
{
    // A resource that shows no bookings has no own structure here, even if one names it.
    if (!resource.showsBookings())
        return std::nullopt;
    // The link may be held on either side, by the structure or by the resource. The first match in
    // list order wins.
    for (const Structure& structure : own)
        if (structure.resourceId == resource.id || (resource.structureId && structure.id == *resource.structureId))
            return structure;
    return std::nullopt;
}

bool picksIsBookingsId(const QString& id)
{
    return id.startsWith(Resource::bookingsPrefix());
}

} // namespace

// ---- Which structure stands for a resource ----

Structure CalendarModel::structure(const Resource& resource) const
{
    // Tried in order: the user's own structure, the layer already built for the resource, then the
    // structure the store gives for it. The other methods here follow the same preference for the
    // own one, so that ids agree.
    if (const std::optional<Structure> own = picksOwnStructureOf(resource, structures()))
        return *own;
    const QString layerId = resource.layerId();
    for (const StructureLayer& layer : m_workspaces.layers())
        if (layer.id() == layerId)
            return layer.structure;
    return m_workspaces.structure(resource);
}

// Holds one id per resource: that of the own structure if there is one, else the layer id. The
// result is a reference into `m_resourcePicks`, so a caller that goes on to change the model
// should copy it first.
const QSet<QString>& CalendarModel::resourceStructureIds() const
{
    // An unset entry means not yet worked out; an empty set is a result like any other and is not
    // computed again.
    if (!m_resourcePicks.resourceStructureIds) {
        const QList<Structure> own = structures();
        QHash<QString, QString> layerIds;
        for (const StructureLayer& layer : m_workspaces.layers())
            if (!layerIds.contains(layer.id()))
                layerIds.insert(layer.id(), layer.structure.id);
        QSet<QString> ids;
        // Read through a const list: a loop over the returned copy would detach it, copying every resource.
        const QList<Resource> all = m_workspaces.resources();
        for (const Resource& resource : all) {
            if (const std::optional<Structure> mine = picksOwnStructureOf(resource, own))
                ids.insert(mine->id);
            else
                // A store layer and the store's own structure both carry the layer id.
                ids.insert(resource.layerId());
        }
        m_resourcePicks.resourceStructureIds = std::move(ids);
    }
    return *m_resourcePicks.resourceStructureIds;
}

// The store's layers without those that would be drawn twice. A layer whose resource the store
// does not know is left out too.
const QList<StructureLayer>& CalendarModel::resourceLayers() const
{
    if (!m_resourcePicks.resourceLayers) {
        QSet<QString> drawnByOwn;
        for (const Structure& structure : structures())
            if (structure.resourceId)
                drawnByOwn.insert(*structure.resourceId);
        QList<StructureLayer> kept;
        for (const StructureLayer& layer : m_workspaces.layers()) {
            const std::optional<Resource> resource = m_workspaces.resource(layer.structure.resourceId);
            if (!resource)
                continue;
            // The server lists this resource's availability among the user's
            // own structures: the own layer draws it.
            if (resource->showsBookings() && drawnByOwn.contains(resource->id))
                continue;
            kept.append(layer);
        }
        m_resourcePicks.resourceLayers = std::move(kept);
    }
    return *m_resourcePicks.resourceLayers;
}

// ---- Shown on the canvas ----

bool CalendarModel::isShown(const Resource& resource) const
{
    // A resource has no hidden mark of its own: the id of its structure decides.
    return !m_hiddenStructures.contains(structure(resource).id);
}

void CalendarModel::toggleShownResource(const QString& resourceId)
{
    const std::optional<Resource> resource = m_workspaces.resource(resourceId);
    if (!resource)
        return;
    const QString id = structure(*resource).id;
    // The second test is the new state: a hidden id is to be shown, a visible one is not.
    setShown(m_hiddenStructures.contains(id), id);
}

void CalendarModel::toggleShownWorkspace(const QString& workspaceId)
{
    QStringList ids;
    for (const Resource& resource : m_workspaces.resources(workspaceId))
        ids.append(structure(resource).id);
    // A mixed workspace is hidden first. With a hidden and b visible, one call hides both and the
    // next shows both. Without resources this is true, but the loop below then has nothing to
    // change.
    const bool allHidden
        = std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) { return m_hiddenStructures.contains(id); });
    // Worked out on a copy and set once, so the whole workspace changes in one step.
    QSet<QString> hidden = m_hiddenStructures;
    for (const QString& id : ids) {
        if (allHidden)
            hidden.remove(id);
        else
            hidden.insert(id);
    }
    setHiddenStructures(hidden);
}

// ---- Picks ----

const QList<Resource>& CalendarModel::pickedResources() const
{
    // Without a set of shown structures in the overlay, nothing is picked. Otherwise the picks
    // come in the store's order, not in the order they were made.
    if (!m_resourcePicks.pickedResources) {
        QList<Resource> picked;
        if (const std::optional<QSet<QString>>& shown = this->overlay().shownStructures()) {
            const QList<Structure> own = structures();
            const QList<Resource> all = m_workspaces.resources();
            for (const Resource& resource : all) {
                const std::optional<Structure> mine = picksOwnStructureOf(resource, own);
                // Must use the same id as `resourceStructureIds`, or a pick made through one would
                // not be found by the other.
                if (shown->contains(mine ? mine->id : resource.layerId()))
                    picked.append(resource);
            }
        }
        m_resourcePicks.pickedResources = std::move(picked);
    }
    return *m_resourcePicks.pickedResources;
}

const std::optional<Structure>& CalendarModel::pickedAvailability() const
{
    // Two optionals are nested: the outer says whether the answer is known, the inner whether an
    // availability is picked. A known "none" therefore spares the next search.
    if (!m_resourcePicks.pickedAvailability) {
        std::optional<Structure> picked;
        if (const std::optional<QSet<QString>>& shown = this->overlay().shownStructures()) {
            const QSet<QString>& resources = resourceStructureIds();
            // Takes the first shown structure that stands for no resource. Both tests are needed,
            // as the link to a resource may be held by the resource alone.
            for (const Structure& structure : structures())
                if (!structure.resourceId && !resources.contains(structure.id) && shown->contains(structure.id)) {
                    picked = structure;
                    break;
                }
        }
        m_resourcePicks.pickedAvailability.emplace(std::move(picked));
    }
    return *m_resourcePicks.pickedAvailability;
}

// The ids are those of structures, as in `resourceStructureIds`. With `adding` the call toggles
// them among the picks, otherwise they replace the picks. The picked availability is kept in both
// cases.
void CalendarModel::showResources(const QStringList& ids, bool adding)
{
    // Copied because `setEdit` may run before the last use, and the reference points into a cache.
    const QSet<QString> resources = resourceStructureIds();
    std::optional<QString> keep;
    if (const std::optional<Structure>& availability = pickedAvailability())
        keep = availability->id;
    // Picking resources closes an edit unless it is a poll's. A structure being set up takes the
    // place of the picked availability, provided it still exists and stands for no resource.
    if (m_edit && m_edit->view != EditView::Poll) {
        // The availability being set up stays in view beside the resources.
        if (m_edit->view == EditView::Structure && !resources.contains(m_edit->structureId)
            && structure(std::optional(m_edit->structureId)))
            keep = m_edit->structureId;
        setEdit(std::nullopt);
    }
    const std::optional<QSet<QString>> shown = this->overlay().shownStructures();
    // Leaves only resources, so that an availability or bookings id in the shown set does not
    // upset the comparisons below.
    const QSet<QString> picked = QSet<QString>(resources).intersect(shown.value_or(QSet<QString>()));
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QSet<QString> result;
    if (adding) {
        const bool allPicked
            = std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString& id) { return picked.contains(id); });
        // With a and b picked, adding b takes it away and leaves a, while adding b and c gives a,
        // b and c. One id not yet picked is enough to make it an addition.
        result = allPicked ? QSet<QString>(picked).subtract(wanted) : QSet<QString>(picked).unite(wanted);
    } else
        result = picked == wanted ? QSet<QString>() : wanted;
    if (keep)
        result.insert(*keep);
    // Overlaid bookings survive an addition only; a plain pick drops them.
    if (adding && shown)
        for (const QString& id : *shown)
            if (picksIsBookingsId(id))
                result.insert(id);
    // An empty set is stored as no set, so having no picks takes a single form.
    this->overlay().setShownStructures(result.isEmpty() ? std::nullopt : std::optional(result));
    this->overlay().keepPicks();
}

// Toggles one availability and lets at most one stay picked, since only resources and bookings are
// carried over. With resource r and availability a shown, choosing b gives r and b; choosing b
// again leaves r.
void CalendarModel::showAvailability(const QString& id)
{
    const QSet<QString> resources = resourceStructureIds();
    const std::optional<QSet<QString>> shown = this->overlay().shownStructures();
    const bool wasShown = shown && shown->contains(id);
    QSet<QString> result;
    if (shown)
        for (const QString& picked : *shown)
            if (resources.contains(picked) || picksIsBookingsId(picked))
                result.insert(picked);
    if (!wasShown)
        result.insert(id);
    this->overlay().setShownStructures(result.isEmpty() ? std::nullopt : std::optional(result));
    if (wasShown) {
        // Another active structure is left alone when this one is switched off.
        if (m_activeStructure == id)
            setActiveStructure(std::nullopt);
    } else {
        setActiveStructure(id);
        this->overlay().setLastPickedStructure(id);
    }
    this->overlay().keepPicks();
}

void CalendarModel::unpick(const QString& id)
{
    // Works on a copy that is handed back to the overlay. Without a shown set it returns early,
    // leaving the active structure as it is.
    std::optional<QSet<QString>> shown = this->overlay().shownStructures();
    if (!shown)
        return;
    shown->remove(id);
    this->overlay().setShownStructures(shown->isEmpty() ? std::nullopt : shown);
    if (m_activeStructure == id)
        setActiveStructure(std::nullopt);
}

bool CalendarModel::showsCombination() const
{
    // Any open edit suspends the combination, but the picks themselves remain.
    return !m_edit && !pickedResources().isEmpty();
}

// ---- The combined layer ----

const std::optional<StructureLayer>& CalendarModel::combinedLayer() const
{
    // Like the picked availability, a cached "none" counts as an answer and is returned here.
    if (m_resourcePicks.combinedLayer)
        return *m_resourcePicks.combinedLayer;
    const QList<Resource>& picked = pickedResources();
    if (picked.isEmpty()) {
        m_resourcePicks.combinedLayer.emplace(std::nullopt);
        return *m_resourcePicks.combinedLayer;
    }
    const QList<StructureLayer>& resources = resourceLayers();
    // The user's own layers are searched before those of the resources. The pointer leads into
    // these lists and must not outlive them; null means no layer has the id.
    const auto layerWith = [&](const QString& id) -> const StructureLayer* {
        for (const QList<StructureLayer>* list : { &m_layers, &resources })
            for (const StructureLayer& layer : *list)
                if (layer.id() == id)
                    return &layer;
        return nullptr;
    };
    const QSet<QString>& bookingsCalendars = m_workspaces.bookingsCalendarIds();
    const BookingLookup bookingOf = [this](const CalendarEvent& event) { return m_workspaces.booking(event); };
    const auto open
        = [&](const StructureLayer& layer) { return ::openSpans(layer, m_events, bookingsCalendars, bookingOf); };

    // The resources' free time: the store's free spans where it has them,
    // else what their layers offer.
    QList<Span> free;
    const QList<Structure> own = structures();
    for (const Resource& resource : picked) {
        // An entry without spans still counts as known: the resource then adds no free time, and
        // its layer is not consulted.
        if (const auto spans = m_workspaces.free().constFind(resource.id); spans != m_workspaces.free().cend()) {
            free.append(*spans);
            continue;
        }
        const std::optional<Structure> mine = picksOwnStructureOf(resource, own);
        if (const StructureLayer* layer = layerWith(mine ? mine->id : resource.layerId()))
            free.append(open(*layer));
    }
    free = Span::merged(free);

    // The user's free time: the picked availability, else every shown own one.
    const std::optional<Structure>& availability = pickedAvailability();
    QList<Span> mine;
    if (availability) {
        // If the picked availability has no layer, the user's time stays empty and so does the
        // combined one; the other layers do not step in.
        if (const StructureLayer* layer = layerWith(availability->id))
            mine = open(*layer);
    } else {
        const QSet<QString>& resourceIds = resourceStructureIds();
        // Resource layers are left out, as their time is already on the other side of the
        // intersection.
        for (const StructureLayer& layer : m_layers)
            if (!layer.structure.resourceId && !resourceIds.contains(layer.id())
                && !m_hiddenStructures.contains(layer.id()))
                mine.append(open(layer));
    }

    QStringList names;
    for (const Resource& resource : picked)
        names.append(resource.name);
    Structure combined;
    combined.id = combinedLayerId();
    combined.status = u"live"_s;
    // Two picks without an availability read "Room A + Room B ∩ Me".
    combined.name = names.join(u" + "_s) + u" ∩ "_s + (availability ? availability->name : u"Me"_s);
    combined.eventName = QString();
    // The first pick lends its colour if the availability has none; the early return above ensures
    // there is one.
    combined.color = availability && availability->color ? availability->color : picked.first().color;
    combined.mode = u"auto"_s;
    // One free resource is enough, but the user must be free as well. With A free 9 to 10, B free
    // 13 to 14 and the user free 9:30 to 13:30, the layer offers 9:30 to 10 and 13 to 13:30.
    m_resourcePicks.combinedLayer.emplace(StructureLayer { combined, {}, Span::intersect(free, mine) });
    return *m_resourcePicks.combinedLayer;
}

void CalendarModel::syncPickedResources()
{
    QStringList ids;
    for (const Resource& resource : pickedResources())
        ids.append(resource.id);
    // Set before the checks below, so that clearing the picks also clears the wanted list, even
    // without a connection.
    m_workspaces.setWantedFree(ids);
    if (ids.isEmpty() || !m_connection)
        return;
    const std::optional<std::pair<QString, QString>> range = this->range();
    if (!range)
        return;
    m_workspaces.loadFree(m_scope.api(), ids, *range, false);
}

// ---- Bookings over the calendar ----

const QList<BookedEvent>& CalendarModel::overlayBookings() const
{
    if (m_resourcePicks.overlayBookings)
        return *m_resourcePicks.overlayBookings;
    QList<BookedEvent> found;
    const std::optional<QSet<QString>> overlay = this->overlay().overlayStructures();
    // Without a bookings id in the overlay no event can match, so the pass over the events is
    // skipped.
    if (overlay && std::any_of(overlay->cbegin(), overlay->cend(), picksIsBookingsId)) {
        const QSet<QString>& calendars = m_workspaces.bookingsCalendarIds();
        for (const CalendarEvent& event : m_events) {
            // The calendar test comes first to spare the booking lookup for ordinary events.
            if (!calendars.contains(event.calendarId))
                continue;
            const std::optional<EventBooking> booking = m_workspaces.booking(event);
            if (booking && booking->resource.showsBookings() && overlay->contains(booking->resource.bookingsId()))
                found.append({ event, *booking });
        }
    }
    m_resourcePicks.overlayBookings = std::move(found);
    return *m_resourcePicks.overlayBookings;
}

const QList<BookedEvent>& CalendarModel::marqueeBookings() const
{
    if (m_resourcePicks.marqueeBookings)
        return *m_resourcePicks.marqueeBookings;
    QList<BookedEvent> found;
    const QSet<QString>& calendars = m_workspaces.bookingsCalendarIds();
    if (!calendars.isEmpty()) {
        const std::optional<QSet<QString>> overlay = this->overlay().overlayStructures();
        const QSet<QString>& shownBookings = m_workspaces.shownBookings();
        QHash<QString, bool> marquee;
        for (const CalendarEvent& event : m_events) {
            // Unlike the overlay's list, this one leaves out all-day events and, below, held
            // bookings.
            if (!calendars.contains(event.calendarId) || event.allDay)
                continue;
            const std::optional<EventBooking> booking = m_workspaces.booking(event);
            if (!booking || booking->held || !booking->resource.showsBookings())
                continue;
            const QString& resourceId = booking->resource.id;
            auto drawn = marquee.constFind(resourceId);
            // The choice is read from the saved preferences once for each resource in this pass,
            // not for each event.
            if (drawn == marquee.cend())
                drawn = marquee.insert(resourceId, bookingsAsMarquee(resourceId));
            if (!*drawn)
                continue;
            // Either way of showing the bookings is enough, and a booking shown both ways is still
            // added once.
            if (shownBookings.contains(resourceId) || (overlay && overlay->contains(booking->resource.bookingsId())))
                found.append({ event, *booking });
        }
    }
    m_resourcePicks.marqueeBookings = std::move(found);
    return *m_resourcePicks.marqueeBookings;
}
