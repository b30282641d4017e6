// CalendarModel: which events and layers the calendar draws.
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/PeeksSection.h"
#include "model/people/PeopleSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

using namespace Qt::StringLiterals;

namespace {

const QString kBookings = u"bookings"_s;

// The identity of a span, without building texts in the hot loop.
using SpanId = std::pair<qint64, qint64>;
// Compares instants, not wall-clock texts: 10:00 UTC and 12:00 at +02:00 give the same id.
SpanId spanId(const QDateTime& start, const QDateTime& end)
{
    return { start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch() };
}

} // namespace

// ---- Visible events ----

QList<CalendarEvent> CalendarModel::visibleEvents() const
{
    // Read for every snapshot and month layout: the answer is kept until a
    // field of `visibleEventsInputs` changes (`markChanged` drops it).
    if (m_visibleEvents)
        return *m_visibleEvents;
    // Each kept part is dropped whenever the whole answer is.
    static_assert((visibleEventsInputs | listedSpansInputs) == visibleEventsInputs);
    static_assert((visibleEventsInputs | ownSpansInputs) == visibleEventsInputs);

    // Spans of all listings in the model's own and the workspaces' layers. An availability event
    // is left out below when a listing has exactly its start and end: a listing from 09:00 to
    // 10:00 does not hide an event from 09:00 to 10:30.
    if (!m_listedSpans) {
        SpanIds listed;
        for (const QList<StructureLayer>* layers : { &m_layers, &m_workspaces->layers() })
            for (const StructureLayer& layer : *layers)
                for (const Listings::Listing& listing : layer.listings)
                    listed.insert(spanId(listing.start, listing.end));
        m_listedSpans = std::move(listed);
    }
    // Spans of the events outside the kBookings calendar, used below to spot a booking that is
    // already there as an ordinary event.
    if (!m_ownSpans) {
        SpanIds own;
        for (const CalendarEvent& event : m_events)
            if (event.calendarId != kBookings)
                own.insert(spanId(event.start, event.end));
        m_ownSpans = std::move(own);
    }
    const SpanIds& listed = *m_listedSpans;
    const SpanIds& own = *m_ownSpans;
    const bool shown = this->overlay().structureEventsShown();
    const QSet<QString>& workspaceAvailability = m_workspaces->availabilityCalendarIds();
    const QSet<QString>& workspaceBookings = m_workspaces->bookingsCalendarIds();
    const std::optional<QSet<QString>> overlay = this->overlay().overlayStructures();
    const QSet<QString>& shownBookings = m_workspaces->shownBookings();

    // The rules are tried in order and the first that applies decides. Workspace calendars come
    // first, so hiddenCalendars() has no say over them.
    const auto keep = [&](const CalendarEvent& event) {
        if (workspaceBookings.contains(event.calendarId)) {
            const auto booking = m_workspaces->booking(event);
            if (!booking || !booking->resource.showsBookings())
                return false;
            // A held booking is shown before the marquee, shownBookings and overlay rules are
            // asked, so none of them can hide it.
            if (booking->held)
                return true;
            if (m_preferences->bookingsAsMarquee(booking->resource.id))
                return false;
            // The resource must be picked in shownBookings, and its bookings must not already be
            // part of the overlay.
            return shownBookings.contains(booking->resource.id)
                && !(overlay && overlay->contains(booking->resource.bookingsId()));
        }
        // Drawn when structure events are switched on and no listing has the same span; otherwise
        // the same time would appear twice.
        if (workspaceAvailability.contains(event.calendarId))
            return shown && !listed.contains(spanId(event.start, event.end));
        if (m_preferences->hiddenCalendars().contains(event.calendarId))
            return false;
        // A booking with the same start and end as an event of another calendar gives way to that
        // event.
        if (event.calendarId == kBookings && own.contains(spanId(event.start, event.end)))
            return false;
        // An event that does not say whether it is availability is treated as an ordinary one and
        // shown.
        if (event.availability.value_or(false))
            return shown && !listed.contains(spanId(event.start, event.end));
        return true;
    };

    QList<CalendarEvent> visible;
    visible.reserve(m_events.size());
    for (const CalendarEvent& event : m_events)
        if (keep(event))
            visible.append(event);
    // Kept for the next call. QList shares its data, so the stored and the returned list cost no
    // second copy of the events.
    m_visibleEvents = visible;
    return visible;
}

// ---- Shown layers ----

QList<StructureLayer> CalendarModel::calendarLayersShown() const
{
    // Works in three steps: choose layers by edit, peek, overlay or hidden set; put the combined
    // layer in place of the layers it stands for; then cut the marquee layers down to one.
    const std::optional<EditState> edit = m_editState->edit();
    const QSet<QString> hidden = m_preferences->hiddenStructures();
    // A peek does not count during an edit.
    const std::optional<QString> peek = edit ? std::nullopt : m_peeks->peekStructure();
    const std::optional<QSet<QString>> overlay = m_overlay->overlayStructures();
    QList<StructureLayer> kept;
    const auto consider = [&](const StructureLayer& layer) {
        const QString id = layer.id();
        bool keep = false;
        // The edited or peeked structure is shown even if hidden. Outside an edit an overlay
        // replaces the hidden set altogether: with A hidden and an overlay of just A, A is shown
        // and the others are not. During an edit of B the overlay is ignored, so A stays hidden
        // and B is shown.
        if (edit && id == edit->structureId)
            keep = true;
        else if (peek && *peek == id)
            keep = true;
        else if (!edit && overlay)
            keep = overlay->contains(id);
        else
            keep = !hidden.contains(id);
        if (keep)
            kept.append(layer);
    };
    for (const StructureLayer& layer : layers())
        consider(layer);
    for (const StructureLayer& layer : m_workspaces->resourceLayers())
        consider(layer);

    // During an edit or while hoverStructures() is set, the single layers stay and the combined
    // one is not added.
    if (!edit && !m_overlay->hoverStructures()) {
        if (const std::optional<StructureLayer>& combinedLayer = m_workspaces->combinedLayer()) {
            const QSet<QString>& resources = m_workspaces->resourceStructureIds();
            const std::optional<Structure>& availability = m_workspaces->pickedAvailability();
            kept.removeIf([&](const StructureLayer& layer) {
                const bool combined
                    = resources.contains(layer.id()) || (availability && availability->id == layer.id());
                // A peeked layer stays next to the combined one, so the peek remains visible by
                // itself.
                return combined && !(peek && *peek == layer.id());
            });
            kept.append(*combinedLayer);
        }
    }

    QSet<QString> marquees;
    for (const StructureLayer& layer : kept)
        if (m_preferences->display(layer.id(), m_structures->structure(layer.id())) == StructureDisplay::Marquee)
            marquees.insert(layer.id());
    if (marquees.size() < 2)
        return kept;

    QString chosen;
    // In order of preference. A candidate that is not among the marquee layers is passed over:
    // with marquees A and B, no edit or peek, B active and A picked last, B is chosen.
    const std::optional<QString> candidates[] = { edit ? std::optional(edit->structureId) : std::nullopt, peek,
        m_editState->activeStructure(), m_overlay->lastPickedStructure() };
    for (const auto& candidate : candidates)
        if (candidate && marquees.contains(*candidate)) {
            chosen = *candidate;
            break;
        }
    // When no candidate fits, the first marquee layer in drawing order stays.
    if (chosen.isEmpty())
        for (const StructureLayer& layer : kept)
            if (marquees.contains(layer.id())) {
                chosen = layer.id();
                break;
            }
    kept.removeIf([&](const StructureLayer& layer) { return marquees.contains(layer.id()) && layer.id() != chosen; });
    return kept;
}

// Adds the people layer to calendarLayersShown(). During an edit the layers are returned without
// it.
QList<StructureLayer> CalendarModel::shownLayers() const
{
    QList<StructureLayer> layers = calendarLayersShown();
    if (m_editState->edit())
        return layers;
    // calendarLayersShown() leaves at most one marquee layer, so the first found is the one there
    // is.
    const auto marquee = std::find_if(layers.cbegin(), layers.cend(), [&](const StructureLayer& layer) {
        return m_preferences->display(layer.id(), m_structures->structure(layer.id())) == StructureDisplay::Marquee;
    });
    const bool hasMarquee = marquee != layers.cend();
    const std::optional<StructureLayer> people
        = m_people->overlay(hasMarquee ? std::optional(marquee->open) : std::nullopt);
    // Without a people layer the marquee layer stays in the list.
    if (!people)
        return layers;
    if (hasMarquee) {
        // The id is copied first because removeIf changes the list that the iterator points into.
        const QString id = marquee->id();
        layers.removeIf([&](const StructureLayer& layer) { return layer.id() == id; });
    }
    layers.append(*people);
    return layers;
}
