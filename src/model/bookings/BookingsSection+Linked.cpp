// BookingsSection: the resource booking behind an own event, and whether a
// resource booking goes through at once or waits for approval.
#include "model/bookings/BookingsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/workspaces/WorkspacesSection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The two pieces of a link "<resource id>/<booking id>": leading "/" are
// skipped, the first piece ends at the next "/" and the rest (further "/"
// included) is the booking id; anything else is no link.
std::optional<std::pair<QString, QString>> linkedPieces(const QString& link)
{
    qsizetype from = 0;
    while (from < link.size() && link.at(from) == u'/')
        ++from;
    const qsizetype slash = link.indexOf(u'/', from);
    if (slash < 0)
        return std::nullopt;
    const QString rest = link.mid(slash + 1);
    if (rest.isEmpty())
        return std::nullopt;
    return std::pair(link.mid(from, slash - from), rest);
}

} // namespace

std::optional<LinkedBooking> BookingsSection::linkedBooking(const EventRef& ref) const
{
    const EventIdIndex& index = core().eventIdIndex();
    const QList<CalendarEvent> events = core().events();
    const CalendarEvent* linked = indexedEvent(index, events, ref);
    if (!linked || !linked->resourceLink)
        return std::nullopt;
    const std::optional<std::pair<QString, QString>> pieces = linkedPieces(*linked->resourceLink);
    if (!pieces)
        return std::nullopt;
    const std::optional<Resource> resource = m_workspaces.resource(pieces->first);
    if (!resource)
        return std::nullopt;
    const QSet<QString>& bookingCalendars = m_workspaces.bookingsCalendarIds();
    const CalendarEvent* bookingEvent = index.find(events, pieces->second,
        [&](const CalendarEvent& event) { return bookingCalendars.contains(event.calendarId); });
    LinkedBooking booking { *resource, pieces->second, BookingState::Confirmed, linked->start, linked->end };
    if (bookingEvent) {
        if (bookingEvent->resourceBooking)
            booking.state = bookingEvent->resourceBooking->state;
        booking.start = bookingEvent->start;
        booking.end = bookingEvent->end;
    }
    return booking;
}

QCoro::Task<bool> BookingsSection::booksDirectly(
    Resource resource, QDateTime start, QDateTime end, std::optional<Span> keeping)
{
    if (!resource.canBook() || !core().connection())
        co_return false;
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    const QString from = CalendarModel::dayKey(start);
    const std::optional<QDateTime> dayAfter = core().calendar().addDays(end, 1);
    const QString to = CalendarModel::dayKey(dayAfter ? *dayAfter : end);
    QCoro::Task<ResourceAvailability> call = api.resourceAvailability(resource.id, from, to);
    QCoro::Task<Tried<ResourceAvailability>> attempt = tried(begun, std::move(call));
    const Tried<ResourceAvailability> availability = co_await std::move(attempt);
    // Unknown is not free: a change that may need approval is worded as a
    // request, never promised as going through.
    if (!availability)
        co_return false;
    QList<Span> spans = availability->free;
    if (keeping)
        spans.append(*keeping);
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    // Touching and overlapping free spans chain from the start onwards.
    QDateTime cursor = start;
    for (const Span& span : std::as_const(spans)) {
        if (span.start <= cursor && span.end > cursor) {
            cursor = span.end;
            if (cursor >= end)
                co_return true;
        }
    }
    co_return cursor >= end;
}

std::optional<Resource> BookingsSection::resourceFor(const QString& location) const
{
    return m_workspaces.resourceForLocation(location);
}

QHash<QString, Resource> BookingsSection::resourcesByLocation() const
{
    return m_workspaces.resourcesByLocation();
}
