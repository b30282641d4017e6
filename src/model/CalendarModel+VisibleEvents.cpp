// CalendarModel: which events the calendar draws.
#include "model/CalendarModel.h"
#include "model/OverlaySection.h"
#include "model/PreferencesSection.h"
#include "model/WorkspacesSection.h"

using namespace Qt::StringLiterals;

namespace {

const QString kBookings = u"bookings"_s;

// The identity of a span, without building texts in the hot loop.
using SpanId = std::pair<qint64, qint64>;
SpanId spanId(const QDateTime& start, const QDateTime& end)
{
    // Milliseconds since the epoch name an instant, so the same moment written in two time zones
    // gives one id: 10:00 at UTC+2 and 08:00 UTC match.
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

    // Both span sets are kept apart from the answer, so a change that drops only the answer reuses
    // them and just filters the events again.
    if (!m_listedSpans) {
        SpanIds listed;
        for (const QList<StructureLayer>* layers : { &m_layers, &m_workspaces->layers() })
            for (const StructureLayer& layer : *layers)
                for (const Listings::Listing& listing : layer.listings)
                    listed.insert(spanId(listing.start, listing.end));
        m_listedSpans = std::move(listed);
    }
    if (!m_ownSpans) {
        SpanIds own;
        // Events of the bookings calendar stay out of this set. With them in it, each would find
        // its own span in the check further down and hide itself.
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

    const auto keep = [&](const CalendarEvent& event) {
        // Calendars that belong to workspaces are judged first and return here, so the hidden
        // calendars setting below has no effect on them.
        if (workspaceBookings.contains(event.calendarId)) {
            const auto booking = m_workspaces->booking(event);
            if (!booking || !booking->resource.showsBookings())
                return false;
            // A held booking is drawn even if its resource is shown as a marquee or is missing
            // from the shown bookings.
            if (booking->held)
                return true;
            if (m_preferences->bookingsAsMarquee(booking->resource.id))
                return false;
            return shownBookings.contains(booking->resource.id)
                && !(overlay && overlay->contains(booking->resource.bookingsId()));
        }
        // Availability that a listing already draws is left out. The match needs both ends to be
        // equal: 9:00 to 10:00 is dropped for a listing of 9:00 to 10:00, but stays for one of
        // 9:00 to 10:30.
        if (workspaceAvailability.contains(event.calendarId))
            return shown && !listed.contains(spanId(event.start, event.end));
        if (m_preferences->hiddenCalendars().contains(event.calendarId))
            return false;
        // A booking that has the same start and end as an event on another calendar gives way to
        // that event.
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
    m_visibleEvents = visible;
    return visible;
}
