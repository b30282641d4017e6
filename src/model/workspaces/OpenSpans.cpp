/*
 * Works out the spans a layer shows as open: either the layer's own, or its listings with
 * confirmed bookings cut out one after another, each cut working on what the one before it left.
 */
#include "model/workspaces/OpenSpans.h"

using namespace Qt::StringLiterals;

QList<Span> openSpans(const StructureLayer& layer, const QList<CalendarEvent>& events,
    const QSet<QString>& bookingsCalendarIds, const BookingLookup& bookingOf)
{
    const Structure& structure = layer.structure;
    if (!structure.livePages().isEmpty() || !layer.open.isEmpty()
        || (structure.status == u"live"_s && !structure.resourceId))
        return layer.open;

    QList<Span> spans;
    spans.reserve(layer.listings.size());
    for (const Listings::Listing& listing : layer.listings)
        spans.append(Span { listing.start, listing.end });
    if (!structure.resourceId)
        return spans;

    QList<Span> booked;
    for (const CalendarEvent& event : events) {
        if (!bookingsCalendarIds.contains(event.calendarId) || !bookingOf)
            continue;
        const auto booking = bookingOf(event);
        if (booking && booking->resource.id == *structure.resourceId && booking->state == BookingState::Confirmed)
            booked.append(Span { event.start, event.end });
    }
    for (const Span& cut : booked) {
        QList<Span> left;
        left.reserve(spans.size() + 1);
        for (const Span& span : spans) {
            // Spans that only touch do not overlap: a booking from 9 to 10 leaves an open span
            // from 10 to 12 whole.
            if (!(cut.end > span.start && cut.start < span.end)) {
                left.append(span);
                continue;
            }
            // A booking from 10 to 11 in a span from 9 to 12 leaves 9 to 10 and 11 to 12; one
            // covering the whole span leaves nothing.
            if (cut.start > span.start)
                left.append(Span { span.start, cut.start });
            if (span.end > cut.end)
                left.append(Span { cut.end, span.end });
        }
        spans = std::move(left);
    }
    return spans;
}
