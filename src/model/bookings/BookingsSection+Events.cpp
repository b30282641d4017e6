// BookingsSection: the bookings behind calendar events: the calendars bookings
// go to, which events stand for a booking, deleting a page booking listed as an
// event, and opening the booking behind an event in the bookings manager.
#include "model/bookings/BookingsSection.h"
#include "model/core/FailureText.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/core/ServerScope.h"

using namespace Qt::StringLiterals;

namespace {

// The booking of the day's search that the event stands for: by its event
// id first, else by the very same span.
std::optional<Booking> bookingOfEvent(const QList<Booking>& found, const CalendarEvent& event)
{
    for (const Booking& booking : found)
        if (booking.calendarEventId && booking.calendarEventId == event.eventId)
            return booking;
    for (const Booking& booking : found)
        if (booking.start == event.start && booking.end == event.end)
            return booking;
    return std::nullopt;
}

// Opens a found booking in the manager.
void showFoundBooking(CalendarModel& model, const ManagedBooking& booking)
{
    model.setBookingToShow(booking);
    model.setSheet(Sheet::Bookings);
}

QCoro::Task<void> showListedBooking(QPointer<CalendarModel> model, AdminAPI api, QString bookingId)
{
    const ServerScope begun = ServerScope::of(model);
    QCoro::Task<AdminAPI::BookingDetail> call = api.bookingDetail(bookingId);
    QCoro::Task<Tried<AdminAPI::BookingDetail>> attempt = tried(begun, std::move(call));
    const Tried<AdminAPI::BookingDetail> detail = co_await std::move(attempt);
    if (!detail) {
        begun->showToast(detail.failure());
        co_return;
    }
    showFoundBooking(*begun.model(), ManagedBooking(detail->booking));
}

QCoro::Task<void> showEventBooking(
    QPointer<CalendarModel> model, AdminAPI api, CalendarEvent event, std::optional<QString> resourceId)
{
    const ServerScope begun = ServerScope::of(model);
    const QString eventId = event.eventId.value_or(QString());
    // The booking of the event, none when the server holds none or the
    // scope ended before the search.
    const auto find = [&]() -> QCoro::Task<std::optional<ManagedBooking>> {
        if (resourceId) {
            QCoro::Task<AdminAPI::ResourceBookingDetail> reading = api.resourceBookingDetail(eventId, *resourceId);
            const AdminAPI::ResourceBookingDetail detail = co_await std::move(reading);
            co_return ManagedBooking(detail.booking);
        }
        if (begun.ended())
            co_return std::nullopt;
        // The day the event starts on, also for an event that ends after midnight.
        const Calendar calendar = begun->calendar();
        BookingFilter filter;
        filter.from = calendar.startOfDay(event.start);
        const std::optional<QDateTime> dayAfter = calendar.addDays(filter.from, 1);
        filter.to = dayAfter ? *dayAfter : event.end;
        filter.state = QString();
        QCoro::Task<QList<Booking>> searching = api.findBookings(filter);
        QList<Booking> all = co_await std::move(searching);
        filter.state = u"cancelled"_s;
        QCoro::Task<QList<Booking>> searchingCancelled = api.findBookings(filter);
        all += co_await std::move(searchingCancelled);
        if (const std::optional<Booking> booking = bookingOfEvent(all, event))
            co_return ManagedBooking(*booking);
        co_return std::nullopt;
    };
    QCoro::Task<Tried<std::optional<ManagedBooking>>> finding = tried(find());
    const Tried<std::optional<ManagedBooking>> searched = co_await std::move(finding);
    if (!searched) {
        if (!begun.ended())
            begun->showToast(failureText(searched.cause()));
        co_return;
    }
    if (begun.ended())
        co_return;
    const std::optional<ManagedBooking>& found = *searched;
    if (!found) {
        begun->showToast(u"Booking not found"_s);
        co_return;
    }
    showFoundBooking(*begun.model(), *found);
}

} // namespace

BookingsSection::BookingsSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
    CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
    WorkspacesSection& workspaces, GridDraftsSection& gridDrafts, PollsSection& polls,
    SettingsDraftsSection& settingsDrafts)
    : ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editState(editState)
    , m_workspaces(workspaces)
    , m_gridDrafts(gridDrafts)
    , m_polls(polls)
    , m_settingsDrafts(settingsDrafts)
{
}

QSet<QString> BookingsSection::bookingsCalendarIds() const
{
    const std::optional<GoogleStatus>& google = m_calendars.google();
    QSet<QString> ids = m_workspaces.bookingsCalendarIds();
    if (google) {
        if (google->bookingsCalendar)
            ids.insert(google->bookingsCalendar->id);
        if (google->bookingsCalendars)
            for (const GoogleStatus::Calendar& calendar : *google->bookingsCalendars)
                ids.insert(calendar.id);
    }
    for (const Structure& structure : m_structures.list()) {
        if (structure.bookingsCalendarId)
            ids.insert(*structure.bookingsCalendarId);
        for (const AdminPage& page : structure.pages)
            if (page.bookingsCalendarId)
                ids.insert(*page.bookingsCalendarId);
    }
    return ids;
}

bool BookingsSection::isBookingEvent(const CalendarEvent& event) const
{
    return event.eventId && !event.hold.value_or(false) && bookingsCalendarIds().contains(event.calendarId);
}

bool BookingsSection::isListedBooking(const CalendarEvent& event) const
{
    return event.calendarId == u"bookings"_s && event.bookingId.has_value();
}

QCoro::Task<void> BookingsSection::deleteListedBooking(CalendarEvent event)
{
    if (!core().connection() || !event.bookingId)
        co_return;
    // Deleted on the server it was asked on; after a switch a refusal is
    // told to its account, and the next account's events stay as they are.
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    const QString bookingId = *event.bookingId;
    // The client is not told: the owner removes a booking from their own calendar.
    QCoro::Task<Tried<void>> deleting
        = command.send([bookingId](const AdminAPI& api) { return api.deleteBooking(bookingId, false); },
            { OnFailure::Hand, OnSwitch::GoOn });
    const Tried<void> deleted = co_await std::move(deleting);
    if (!command.current())
        co_return;
    if (!deleted) {
        begun->showToast(deleted.failure());
        co_return;
    }
    // Every day the booking was listed on goes, not only the one clicked.
    QList<CalendarEvent> events = begun->events();
    events.removeIf([&](const CalendarEvent& listed) {
        return listed.calendarId == u"bookings"_s && listed.bookingId == bookingId;
    });
    begun->setEvents(events);
    QCoro::Task<void> reloading = begun->reload();
    co_await std::move(reloading);
}

void BookingsSection::showBooking(const CalendarEvent& event)
{
    if (!core().connection())
        return;
    const AdminAPI api = core().scope().api();
    if (isListedBooking(event)) {
        showListedBooking(&core(), api, *event.bookingId);
        return;
    }
    if (!event.eventId)
        return;
    std::optional<QString> resourceId;
    if (event.resourceBooking)
        resourceId = event.resourceBooking->resourceId;
    else if (const std::optional<EventBooking> booking = m_workspaces.booking(event))
        resourceId = booking->resource.id;
    showEventBooking(&core(), api, event, resourceId);
}
