// WorkspacesSection: workspace resources on the calendar: their layers, the picks,
// the combined availability and the bookings drawn over the calendar.
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/OpenSpans.h"
#include "records/ResourceBooking.h"

using namespace Qt::StringLiterals;

namespace {

// The availability behind a resource, with the user's structures read once
// by the caller (they are rebuilt on every read of `structures().list()`).
std::optional<Structure> picksOwnStructureOf(const Resource& resource, const QList<Structure>& own)
{
    // A resource that does not show its bookings has no own structure here, even when one in `own`
    // names its id. Callers then fall back to the layer id.
    if (!resource.showsBookings())
        return std::nullopt;
    // Either link is enough: the structure names the resource, or the resource names the
    // structure. With several matches the first in list order wins.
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

Structure WorkspacesSection::structure(const Resource& resource) const
{
    if (const std::optional<Structure> own = picksOwnStructureOf(resource, m_structures.list()))
        return *own;
    const QString layerId = resource.layerId();
    // Searches the store's full layers, not `resourceLayers()`, which leaves out some of them.
    for (const StructureLayer& layer : layers())
        if (layer.id() == layerId)
            return layer.structure;
    return WorkspaceStore::structure(resource);
}

// The answer is a reference into `m_resourcePicks`. A later `keptPicks()` read may drop it once
// one of its inputs was marked, so copy the set before changing the model.
const QSet<QString>& WorkspacesSection::resourceStructureIds() const
{
    if (!keptPicks().resourceStructureIds) {
        const QList<Structure> own = m_structures.list();
        QHash<QString, QString> layerIds;
        for (const StructureLayer& layer : layers())
            if (!layerIds.contains(layer.id()))
                layerIds.insert(layer.id(), layer.structure.id);
        QSet<QString> ids;
        // Read through a const list: a loop over the returned copy would detach it, copying every resource.
        const QList<Resource> all = resources();
        for (const Resource& resource : all) {
            if (const std::optional<Structure> mine = picksOwnStructureOf(resource, own))
                ids.insert(mine->id);
            else
                // A store layer and the store's own structure both carry the layer id.
                ids.insert(resource.layerId());
        }
        // Writing to `m_resourcePicks` directly is fine at this point: `keptPicks()` in the
        // condition has already compared the stamps and dropped outdated groups.
        m_resourcePicks.resourceStructureIds = std::move(ids);
    }
    return *m_resourcePicks.resourceStructureIds;
}

const QList<StructureLayer>& WorkspacesSection::resourceLayers() const
{
    if (!keptPicks().resourceLayers) {
        QSet<QString> drawnByOwn;
        for (const Structure& structure : m_structures.list())
            if (structure.resourceId)
                drawnByOwn.insert(*structure.resourceId);
        QList<StructureLayer> kept;
        for (const StructureLayer& layer : layers()) {
            // A layer whose structure names no resource, or one the store does not hold, is left
            // out.
            const std::optional<Resource> resource = this->resource(layer.structure.resourceId);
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

bool WorkspacesSection::isShown(const Resource& resource) const
{
    // Hiding goes by structure id, not resource id: a resource with an own structure behind it is
    // hidden and shown together with that structure.
    return !m_preferences.hiddenStructures().contains(structure(resource).id);
}

void WorkspacesSection::toggleShownResource(const QString& resourceId)
{
    const std::optional<Resource> resource = this->resource(resourceId);
    if (!resource)
        return;
    const QString id = structure(*resource).id;
    // The first argument is the new state: an id now among the hidden ones gives true and is
    // shown, any other gives false and is hidden.
    m_preferences.setShown(m_preferences.hiddenStructures().contains(id), id, marquees(id));
}

QSet<QString> WorkspacesSection::marquees(const QString& id) const
{
    const PreferencesSection& preferences = m_preferences;
    const StructuresSection& structures = m_structures;
    const auto isMarquee = [&](const QString& layer) {
        return preferences.display(layer, structures.structure(layer)) == StructureDisplay::Marquee;
    };
    QSet<QString> marquees;
    // `id` is tested by itself first, so it counts even when none of the layers below carries it.
    // The loop then skips it.
    if (isMarquee(id))
        marquees.insert(id);
    const QList<StructureLayer> calendarLayers = core().layers();
    // Iterates over pointers so that neither list is copied. `calendarLayers` is a named local
    // because its address is taken.
    for (const QList<StructureLayer>* layers : { &calendarLayers, &resourceLayers() })
        for (const StructureLayer& layer : *layers)
            if (layer.id() != id && isMarquee(layer.id()))
                marquees.insert(layer.id());
    return marquees;
}

void WorkspacesSection::toggleShownWorkspace(const QString& workspaceId)
{
    QStringList ids;
    for (const Resource& resource : resources(workspaceId))
        ids.append(structure(resource).id);
    QSet<QString> hidden = m_preferences.hiddenStructures();
    // Decided before anything changes. With one of two resources hidden this is false and both
    // become hidden; the next call finds both hidden and shows them. Without resources it is true,
    // and the set is written back unchanged.
    const bool allHidden
        = std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) { return hidden.contains(id); });
    for (const QString& id : ids) {
        if (allHidden)
            hidden.remove(id);
        else
            hidden.insert(id);
    }
    // Written back once, after the loop, so hidden ids of other layers stay and followers see one
    // change instead of one per resource.
    m_preferences.setHiddenStructures(hidden);
}

// ---- Picks ----

const QList<Resource>& WorkspacesSection::pickedResources() const
{
    if (!keptPicks().pickedResources) {
        QList<Resource> picked;
        // No shown set means that nothing is picked, so the kept answer is an empty list.
        if (const std::optional<QSet<QString>>& shown = m_overlay.shownStructures()) {
            const QList<Structure> own = m_structures.list();
            const QList<Resource> all = resources();
            for (const Resource& resource : all) {
                const std::optional<Structure> mine = picksOwnStructureOf(resource, own);
                // The id tested has to be the one `resourceStructureIds()` lists for the resource,
                // or a pick made by that id would not be found here.
                if (shown->contains(mine ? mine->id : resource.layerId()))
                    picked.append(resource);
            }
        }
        m_resourcePicks.pickedResources = std::move(picked);
    }
    return *m_resourcePicks.pickedResources;
}

const std::optional<Structure>& WorkspacesSection::pickedAvailability() const
{
    // Two optionals are nested: the outer one tells whether the answer was made, the inner one
    // whether there is a picked availability. "None picked" is thus kept too and not searched for
    // again.
    if (!keptPicks().pickedAvailability) {
        std::optional<Structure> picked;
        if (const std::optional<QSet<QString>>& shown = m_overlay.shownStructures()) {
            const QSet<QString>& resources = resourceStructureIds();
            // A structure linked just through the resource's `structureId` has no `resourceId` of
            // its own; the test against `resources` keeps it out. The first match in list order is
            // taken.
            for (const Structure& structure : m_structures.list())
                if (!structure.resourceId && !resources.contains(structure.id) && shown->contains(structure.id)) {
                    picked = structure;
                    break;
                }
        }
        m_resourcePicks.pickedAvailability.emplace(std::move(picked));
    }
    return *m_resourcePicks.pickedAvailability;
}

// `ids` are structure ids as in `resourceStructureIds()`, not resource ids: they are compared with
// the shown structures and stored among them.
void WorkspacesSection::showResources(const QStringList& ids, bool adding)
{
    // Copied rather than referenced: `setEdit()` runs before the set is used again, and a
    // `keptPicks()` read in between may drop the kept one.
    const QSet<QString> resources = resourceStructureIds();
    std::optional<QString> keep;
    if (const std::optional<Structure>& availability = pickedAvailability())
        keep = availability->id;
    // A poll being edited stays open; any other edit is closed here.
    if (const std::optional<EditState> edit = m_editState.edit(); edit && edit->view != EditView::Poll) {
        // The availability being set up stays in view beside the resources.
        if (edit->view == EditView::Structure && !resources.contains(edit->structureId)
            && m_structures.structure(std::optional(edit->structureId)))
            keep = edit->structureId;
        m_editState.setEdit(std::nullopt);
    }
    const std::optional<QSet<QString>> shown = m_overlay.shownStructures();
    // `intersect` changes the set it is called on, hence the copy. What remains are the resource
    // picks alone, without the own availability and the bookings overlays, so the comparisons
    // below are not disturbed by those.
    const QSet<QString> picked = QSet<QString>(resources).intersect(shown.value_or(QSet<QString>()));
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QSet<QString> result;
    if (adding) {
        // With A and B picked, adding B leaves A, while adding B and C gives A, B and C: ids are
        // taken away just when all of them were picked already.
        const bool allPicked
            = std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString& id) { return picked.contains(id); });
        result = allPicked ? QSet<QString>(picked).subtract(wanted) : QSet<QString>(picked).unite(wanted);
    } else
        result = picked == wanted ? QSet<QString>() : wanted;
    // Put back after the toggling, so clearing the resource picks still leaves the availability
    // shown.
    if (keep)
        result.insert(*keep);
    if (adding && shown)
        for (const QString& id : *shown)
            if (picksIsBookingsId(id))
                result.insert(id);
    // An empty pick is stored as no set at all, the form in which the other methods here expect
    // "nothing picked".
    m_overlay.setShownStructures(result.isEmpty() ? std::nullopt : std::optional(result));
    m_overlay.keepPicks();
}

void WorkspacesSection::showAvailability(const QString& id)
{
    const QSet<QString> resources = resourceStructureIds();
    const std::optional<QSet<QString>> shown = m_overlay.shownStructures();
    const bool wasShown = shown && shown->contains(id);
    QSet<QString> result;
    // Other own availabilities are not carried over, which makes this a single choice beside the
    // resources. With resource R and availability X shown, picking Y gives R and Y; picking X
    // again gives R.
    if (shown)
        for (const QString& picked : *shown)
            if (resources.contains(picked) || picksIsBookingsId(picked))
                result.insert(picked);
    if (!wasShown)
        result.insert(id);
    m_overlay.setShownStructures(result.isEmpty() ? std::nullopt : std::optional(result));
    if (wasShown) {
        // Another structure may be active by now; that one is left alone.
        if (m_editState.activeStructure() == id)
            m_editState.setActiveStructure(std::nullopt);
    } else {
        m_editState.setActiveStructure(id);
        m_overlay.setLastPickedStructure(id);
    }
    m_overlay.keepPicks();
}

void WorkspacesSection::unpick(const QString& id)
{
    std::optional<QSet<QString>> shown = m_overlay.shownStructures();
    if (!shown)
        return;
    shown->remove(id);
    // The other picks stay as they are, and removing the last one stores no set.
    m_overlay.setShownStructures(shown->isEmpty() ? std::nullopt : shown);
    if (m_editState.activeStructure() == id)
        m_editState.setActiveStructure(std::nullopt);
}

bool WorkspacesSection::showsCombination() const
{
    return !m_editState.edit() && !pickedResources().isEmpty();
}

// ---- The combined layer ----

const std::optional<StructureLayer>& WorkspacesSection::combinedLayer() const
{
    if (keptPicks().combinedLayer)
        return *m_resourcePicks.combinedLayer;
    const QList<Resource>& picked = pickedResources();
    if (picked.isEmpty()) {
        // `emplace` fills the outer optional with an empty inner one. Assigning `std::nullopt`
        // would clear the outer one instead, and the dereference below would have no value to
        // read.
        m_resourcePicks.combinedLayer.emplace(std::nullopt);
        return *m_resourcePicks.combinedLayer;
    }
    const QList<StructureLayer>& resources = resourceLayers();
    const QList<StructureLayer> layers = core().layers();
    const QList<CalendarEvent> events = core().events();
    // The pointer returned points into `layers` or `resources` and is valid while those lists
    // stand unchanged. Calendar layers come first, so they win when both lists hold an id.
    const auto layerWith = [&](const QString& id) -> const StructureLayer* {
        for (const QList<StructureLayer>* list : { &layers, &resources })
            for (const StructureLayer& layer : *list)
                if (layer.id() == id)
                    return &layer;
        return nullptr;
    };
    const QSet<QString>& bookingsCalendars = bookingsCalendarIds();
    const BookingLookup bookingOf = [this](const CalendarEvent& event) { return booking(event); };
    const auto open
        = [&](const StructureLayer& layer) { return ::openSpans(layer, events, bookingsCalendars, bookingOf); };

    // The resources' free time: the store's free spans where it has them,
    // else what their layers offer.
    QList<Span> free;
    const QList<Structure> own = m_structures.list();
    for (const Resource& resource : picked) {
        // An entry with no spans counts as an answer too: the resource then adds no free time, and
        // its layer is not asked.
        if (const auto spans = this->free().constFind(resource.id); spans != this->free().cend()) {
            free.append(*spans);
            continue;
        }
        const std::optional<Structure> mine = picksOwnStructureOf(resource, own);
        if (const StructureLayer* layer = layerWith(mine ? mine->id : resource.layerId()))
            free.append(open(*layer));
    }
    // The resources' times are joined, not intersected: with A free 9 to 11, B free 13 to 14 and
    // the user free 10 to 13:30, the result is 10 to 11 and 13 to 13:30.
    free = Span::merged(free);

    // The user's free time: the picked availability, else every shown own one.
    const std::optional<Structure>& availability = pickedAvailability();
    QList<Span> mine;
    if (availability) {
        // A picked availability without a layer leaves `mine` empty; it does not fall back to the
        // other own ones.
        if (const StructureLayer* layer = layerWith(availability->id))
            mine = open(*layer);
    } else {
        const QSet<QString>& resourceIds = resourceStructureIds();
        const QSet<QString> hidden = m_preferences.hiddenStructures();
        for (const StructureLayer& layer : layers)
            if (!layer.structure.resourceId && !resourceIds.contains(layer.id()) && !hidden.contains(layer.id()))
                mine.append(open(layer));
    }

    QStringList names;
    for (const Resource& resource : picked)
        names.append(resource.name);
    Structure combined;
    combined.id = combinedLayerId();
    combined.status = u"live"_s;
    // Gives "Room A + Room B ∩ Me" when no availability is picked.
    combined.name = names.join(u" + "_s) + u" ∩ "_s + (availability ? availability->name : u"Me"_s);
    combined.eventName = QString();
    // `first()` needs a non-empty list, which the early return above ensures.
    combined.color = availability && availability->color ? availability->color : picked.first().color;
    combined.mode = u"auto"_s;
    // Kept even when no time is shared, so a combination without spans differs from no
    // combination.
    m_resourcePicks.combinedLayer.emplace(StructureLayer { combined, {}, Span::intersect(free, mine) });
    return *m_resourcePicks.combinedLayer;
}

void WorkspacesSection::syncPickedResources()
{
    QStringList ids;
    for (const Resource& resource : pickedResources())
        ids.append(resource.id);
    // Set before the early returns, so that an empty pick, or one made offline, still replaces the
    // previously wanted ids.
    setWantedFree(ids);
    if (ids.isEmpty() || !core().connection())
        return;
    const std::optional<std::pair<QString, QString>> range = core().range();
    if (!range)
        return;
    loadFree(core().scope().api(), ids, *range, false);
}

// ---- Bookings over the calendar ----

const QList<BookedEvent>& WorkspacesSection::overlayBookings() const
{
    if (keptPicks().overlayBookings)
        return *m_resourcePicks.overlayBookings;
    QList<BookedEvent> found;
    const std::optional<QSet<QString>> overlay = m_overlay.overlayStructures();
    // Without a bookings overlay the events are not walked at all.
    if (overlay && std::any_of(overlay->cbegin(), overlay->cend(), picksIsBookingsId)) {
        const QSet<QString>& calendars = bookingsCalendarIds();
        const QList<CalendarEvent> events = core().events();
        for (const CalendarEvent& event : events) {
            // The calendar test comes first, so a booking is looked up just for events of bookings
            // calendars.
            if (!calendars.contains(event.calendarId))
                continue;
            const std::optional<EventBooking> booking = this->booking(event);
            if (booking && booking->resource.showsBookings() && overlay->contains(booking->resource.bookingsId()))
                found.append({ event, *booking });
        }
    }
    m_resourcePicks.overlayBookings = std::move(found);
    return *m_resourcePicks.overlayBookings;
}

const QList<BookedEvent>& WorkspacesSection::marqueeBookings() const
{
    if (keptPicks().marqueeBookings)
        return *m_resourcePicks.marqueeBookings;
    QList<BookedEvent> found;
    const QSet<QString>& calendars = bookingsCalendarIds();
    if (!calendars.isEmpty()) {
        const std::optional<QSet<QString>> overlay = m_overlay.overlayStructures();
        const QSet<QString>& shownBookings = this->shownBookings();
        // Remembers the preference by resource during this pass: a resource with forty bookings is
        // asked about once.
        QHash<QString, bool> marquee;
        const QList<CalendarEvent> events = core().events();
        for (const CalendarEvent& event : events) {
            if (!calendars.contains(event.calendarId) || event.allDay)
                continue;
            const std::optional<EventBooking> booking = this->booking(event);
            if (!booking || booking->held || !booking->resource.showsBookings())
                continue;
            const QString& resourceId = booking->resource.id;
            auto drawn = marquee.constFind(resourceId);
            if (drawn == marquee.cend())
                drawn = marquee.insert(resourceId, m_preferences.bookingsAsMarquee(resourceId));
            if (!*drawn)
                continue;
            // The two sets use different keys: `shownBookings` holds plain resource ids, the
            // overlay holds ids with the bookings prefix.
            if (shownBookings.contains(resourceId) || (overlay && overlay->contains(booking->resource.bookingsId())))
                found.append({ event, *booking });
        }
    }
    m_resourcePicks.marqueeBookings = std::move(found);
    return *m_resourcePicks.marqueeBookings;
}
