// CalendarModel: which availability layers and which events the calendar draws, and the peeks.
#include "model/CalendarModel.h"
#include "model/OverlaySection.h"
#include "model/PeopleSection.h"

#include "model/Selection.h"

using namespace Qt::StringLiterals;

namespace {

const QString kBookings = u"bookings"_s;

// The same identity as `spanKey`, without building texts in the hot loop.
using SpanId = std::pair<qint64, qint64>;
SpanId spanId(const QDateTime& start, const QDateTime& end)
{
    // Compares instants, not clock texts: 09:00 UTC and 10:00 at UTC+1 give the same pair.
    return { start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch() };
}

} // namespace

// ---- Peeks ----

void CalendarModel::setPeekPreview(const std::optional<PeekPreview>& preview)
{
    const auto old = store(m_peekPreview, preview, Field::PeekPreview);
    // Only a change of key shows the pills again; a new preview with the same key leaves them as
    // they were. No preview counts as a key of its own, so opening or closing one also resets
    // them.
    const auto keyOf = [](const std::optional<PeekPreview>& p) { return p ? std::optional(p->key()) : std::nullopt; };
    if (keyOf(old) != keyOf(m_peekPreview))
        setPeekPillsHidden(false);
}

void CalendarModel::setPeekPillsHidden(bool hidden)
{
    store(m_peekPillsHidden, hidden, Field::PeekPillsHidden);
}

void CalendarModel::setPeekStructure(const std::optional<QString>& id)
{
    store(m_peekStructure, id, Field::PeekStructure);
    // Moving from one peeked structure to another keeps the preview; only ending the peek drops
    // it.
    if (!m_peekStructure && m_peekPreview)
        setPeekPreview(std::nullopt);
}

// ---- Layers ----

QString CalendarModel::spanKey(const QDateTime& start, const QDateTime& end)
{
    // Whole milliseconds are exact in a double, so equal texts mean equal instants.
    return Selection::secondsText(double(start.toMSecsSinceEpoch()) / 1000.0) + u'|'
        + Selection::secondsText(double(end.toMSecsSinceEpoch()) / 1000.0);
}

QList<StructureLayer> CalendarModel::calendarLayersShown() const
{
    // An open editor suspends the peek, here and in the marquee choice below.
    const std::optional<QString> peek = m_edit ? std::nullopt : m_peekStructure;
    const std::optional<QSet<QString>> overlay = this->overlay().overlayStructures();
    QList<StructureLayer> kept;
    const auto consider = [&](const StructureLayer& layer) {
        const QString id = layer.id();
        bool keep = false;
        // The first matching rule wins. The edited or peeked structure is drawn even if it is
        // hidden. Outside the editor an overlay set then decides alone, so a hidden structure in
        // the set shows and a visible one outside it does not. Otherwise the hidden set decides.
        if (m_edit && id == m_edit->structureId)
            keep = true;
        else if (peek && *peek == id)
            keep = true;
        else if (!m_edit && overlay)
            keep = overlay->contains(id);
        else
            keep = !m_hiddenStructures.contains(id);
        if (keep)
            kept.append(layer);
    };
    // The order matters: the marquee fallback below takes the first match, so model layers come
    // before resource layers.
    for (const StructureLayer& layer : m_layers)
        consider(layer);
    for (const StructureLayer& layer : resourceLayers())
        consider(layer);

    // The combined layer stands in for the resource layers and the picked availability, so those
    // are taken out before it is added. A peeked one stays beside it.
    if (!m_edit && !this->overlay().hoverStructures()) {
        if (const std::optional<StructureLayer>& combinedLayer = this->combinedLayer()) {
            const QSet<QString>& resources = resourceStructureIds();
            const std::optional<Structure>& availability = pickedAvailability();
            kept.removeIf([&](const StructureLayer& layer) {
                const bool combined
                    = resources.contains(layer.id()) || (availability && availability->id == layer.id());
                return combined && !(peek && *peek == layer.id());
            });
            kept.append(*combinedLayer);
        }
    }

    // At most one marquee structure may remain; the other display kinds are not limited.
    QSet<QString> marquees;
    for (const StructureLayer& layer : kept)
        if (display(layer.id()) == StructureDisplay::Marquee)
            marquees.insert(layer.id());
    if (marquees.size() < 2)
        return kept;

    QString chosen;
    // In order of preference: edited, peeked, active, last picked. A candidate that is not among
    // the marquees is passed over. With marquees A and B, nothing edited or peeked and B active, B
    // stays and A goes.
    const std::optional<QString> candidates[] = { m_edit ? std::optional(m_edit->structureId) : std::nullopt, peek,
        m_activeStructure, this->overlay().lastPickedStructure() };
    for (const auto& candidate : candidates)
        if (candidate && marquees.contains(*candidate)) {
            chosen = *candidate;
            break;
        }
    // An empty `chosen` means that no candidate matched, so the first marquee in drawing order is
    // taken.
    if (chosen.isEmpty())
        for (const StructureLayer& layer : kept)
            if (marquees.contains(layer.id())) {
                chosen = layer.id();
                break;
            }
    kept.removeIf([&](const StructureLayer& layer) { return marquees.contains(layer.id()) && layer.id() != chosen; });
    return kept;
}

QList<StructureLayer> CalendarModel::shownLayers() const
{
    QList<StructureLayer> layers = calendarLayersShown();
    if (m_edit)
        return layers;
    // `calendarLayersShown` leaves at most one marquee structure, so the first match is the one to
    // replace.
    const auto marquee = std::find_if(layers.cbegin(), layers.cend(),
        [&](const StructureLayer& layer) { return display(layer.id()) == StructureDisplay::Marquee; });
    const bool hasMarquee = marquee != layers.cend();
    const std::optional<StructureLayer> people
        = m_people->overlay(hasMarquee ? std::optional(marquee->open) : std::nullopt);
    // Without a people layer the marquee stays; it is removed only when there is something to take
    // its place.
    if (!people)
        return layers;
    if (hasMarquee) {
        // The id is copied first, because `removeIf` invalidates the iterator `marquee`.
        const QString id = marquee->id();
        layers.removeIf([&](const StructureLayer& layer) { return layer.id() == id; });
    }
    layers.append(*people);
    return layers;
}

// ---- Visible events ----

QList<CalendarEvent> CalendarModel::visibleEvents() const
{
    // Read for every snapshot and month layout: the answer is kept until a
    // field of `visibleEventsInputs` changes (`markChanged` drops it).
    if (m_visibleEvents)
        return *m_visibleEvents;
    // Each kept part is dropped whenever the whole answer is.
    static_assert((visibleEventsInputs | listedSpansInputs) == visibleEventsInputs);
    // OR-ing in a subset changes nothing, so equality proves that every input of the part is also
    // an input of the whole: 0b110 | 0b010 is still 0b110.
    static_assert((visibleEventsInputs | ownSpansInputs) == visibleEventsInputs);

    if (!m_listedSpans) {
        SpanIds listed;
        // Takes the listings of all loaded layers, drawn or not, so hiding a layer does not bring
        // its availability events back as plain events.
        for (const QList<StructureLayer>* layers : { &m_layers, &m_workspaces.layers() })
            for (const StructureLayer& layer : *layers)
                for (const Listings::Listing& listing : layer.listings)
                    listed.insert(spanId(listing.start, listing.end));
        m_listedSpans = std::move(listed);
    }
    if (!m_ownSpans) {
        SpanIds own;
        // Events of `kBookings` are left out, or each would find its own span below and hide
        // itself.
        for (const CalendarEvent& event : m_events)
            if (event.calendarId != kBookings)
                own.insert(spanId(event.start, event.end));
        m_ownSpans = std::move(own);
    }
    const SpanIds& listed = *m_listedSpans;
    const SpanIds& own = *m_ownSpans;
    const bool shown = this->overlay().structureEventsShown();
    const QSet<QString>& workspaceAvailability = m_workspaces.availabilityCalendarIds();
    const QSet<QString>& workspaceBookings = m_workspaces.bookingsCalendarIds();
    const std::optional<QSet<QString>> overlay = this->overlay().overlayStructures();
    const QSet<QString>& shownBookings = m_workspaces.shownBookings();

    const auto keep = [&](const CalendarEvent& event) {
        // Workspace calendars are settled before `m_hiddenCalendars` is read, so that set has no
        // effect on them.
        if (workspaceBookings.contains(event.calendarId)) {
            const auto booking = m_workspaces.booking(event);
            if (!booking || !booking->resource.showsBookings())
                return false;
            // A held booking shows even if its resource is drawn as a marquee or its bookings are
            // switched off.
            if (booking->held)
                return true;
            if (bookingsAsMarquee(booking->resource.id))
                return false;
            // Bookings whose id is in the overlay set are left out here, even when they are
            // switched on.
            return shownBookings.contains(booking->resource.id)
                && !(overlay && overlay->contains(booking->resource.bookingsId()));
        }
        if (workspaceAvailability.contains(event.calendarId))
            return shown && !listed.contains(spanId(event.start, event.end));
        if (m_hiddenCalendars.contains(event.calendarId))
            return false;
        // A booking at 9:00–10:00 is dropped when an event of another calendar has exactly that
        // span; one at 9:00–10:30 stays.
        if (event.calendarId == kBookings && own.contains(spanId(event.start, event.end)))
            return false;
        if (event.availability.value_or(false))
            return shown && !listed.contains(spanId(event.start, event.end));
        return true;
    };

    QList<CalendarEvent> visible;
    visible.reserve(m_events.size());
    for (const CalendarEvent& event : m_events)
        if (keep(event))
            visible.append(event);
    // Kept even when the list is empty, since the optional tells "no events" from "not yet
    // computed".
    m_visibleEvents = visible;
    return visible;
}
