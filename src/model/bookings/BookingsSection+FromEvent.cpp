// BookingsSection: the owner's own booking made from an existing event, for the
// event's guest, which replaces the event once booked; the page it goes on,
// and the booking of one slot of the page being edited.
#include "model/bookings/BookingsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/grid/EditStateSection.h"
#include "model/queue/EditQueueSection.h"

#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

// A client's details are personal: they go to the debug log only.
Q_LOGGING_CATEGORY(lcBookFromEvent, "com.tolva.booking.event", QtInfoMsg)

// A page id "<structure id>/<page stable id>" split at its first "/", empty
// pieces dropped (leading "/" are skipped); none unless it gives two pieces.
std::optional<std::pair<QString, QString>> pageIdPieces(const QString& id)
{
    qsizetype from = 0;
    while (from < id.size() && id.at(from) == u'/')
        ++from;
    const qsizetype slash = id.indexOf(u'/', from);
    if (slash < 0 || slash + 1 >= id.size())
        return std::nullopt;
    return std::pair(id.mid(from, slash - from), id.mid(slash + 1));
}

QString pageIdOf(const QString& structureId, const AdminPage& page)
{
    return structureId + u'/' + page.stableId();
}

// "slot-" + the start's whole seconds since 1970, truncated toward zero.
QString slotKeyOf(const Span& slot)
{
    return u"slot-"_s + QString::number(slot.start.toMSecsSinceEpoch() / 1000);
}

} // namespace

bool BookingsSection::canBook(const CalendarEvent& event) const
{
    const std::optional<EventRef> ref = event.ref();
    if (!ref || !m_calendars.writable(ref->calendarId) || event.allDay || event.hold.value_or(false)
        || m_calendars.isAvailabilityCalendar(ref->calendarId))
        return false;
    const QList<Structure> all = m_structures.list();
    return std::any_of(all.cbegin(), all.cend(), [](const Structure& s) { return !s.livePages().isEmpty(); });
}

std::optional<std::pair<QString, AdminPage>> BookingsSection::bookingPage(
    const QDateTime& start, const QDateTime& end) const
{
    // A structure listed over the span (touching does not count).
    const QList<StructureLayer> layers = core().layers();
    for (const StructureLayer& layer : layers) {
        const QList<AdminPage> live = layer.structure.livePages();
        if (live.isEmpty())
            continue;
        for (const Listings::Listing& listing : layer.listings)
            if (listing.start < end && listing.end > start)
                return std::pair(layer.structure.id, live.first());
    }
    // The page last booked from an event, or its structure's first live page.
    const QString last
        = core().defaults().string(core().savedKey(SavedState::Setting::LastBookedPage)).value_or(QString());
    if (const std::optional<std::pair<QString, QString>> pieces = pageIdPieces(last)) {
        if (const std::optional<Structure> structure = m_structures.structure(pieces->first)) {
            const QList<AdminPage> live = structure->livePages();
            for (const AdminPage& page : live)
                if (page.stableId() == pieces->second)
                    return std::pair(structure->id, page);
            if (!live.isEmpty())
                return std::pair(structure->id, live.first());
        }
    }
    if (const std::optional<Structure> edited = m_structures.structure(m_editState.lastStructureId())) {
        const QList<AdminPage> live = edited->livePages();
        if (!live.isEmpty())
            return std::pair(edited->id, live.first());
    }
    for (const Structure& structure : m_structures.list()) {
        const QList<AdminPage> live = structure.livePages();
        if (!live.isEmpty())
            return std::pair(structure.id, live.first());
    }
    return std::nullopt;
}

void BookingsSection::startBooking(const CalendarEvent& from)
{
    if (!from.ref())
        return;
    const std::optional<std::pair<QString, AdminPage>> page = bookingPage(from.start, from.end);
    if (!page)
        return;
    startBookingFrom(from, page->first, page->second);
}

void BookingsSection::startBookingFrom(const CalendarEvent& event, const QString& structureId, const AdminPage& page)
{
    if (m_settingsDrafts.settingsDraft()) {
        // The booking started once the draft is answered is still this
        // event's: its span, its guest and its replacement.
        QPointer<CalendarModel> self(&core());
        m_editState.leaveEditor(std::nullopt, [self, event, structureId, page] {
            if (self)
                self->bookings().startBookingFrom(event, structureId, page);
        });
        return;
    }
    const std::optional<EventRef> ref = event.ref();
    if (!ref)
        return;
    startBooking(page, structureId);
    if (!m_editState.ownBooking())
        return;
    OwnBooking booking = *m_editState.ownBooking();
    booking.from = FromEvent { *ref, event.title, {}, {}, {}, {}, {} };
    booking.chosen = Span { event.start, event.end };
    m_editState.setOwnBooking(booking);
    if (core().connection())
        fillFromDetail(&core(), core().scope().api(), *ref);
}

QCoro::Task<void> BookingsSection::fillFromDetail(QPointer<CalendarModel> model, AdminAPI api, EventRef ref)
{
    const ServerScope begun = ServerScope::of(model);
    QCoro::Task<EventDetail> call = api.eventDetail(ref);
    QCoro::Task<Tried<EventDetail>> attempt = tried(begun, std::move(call));
    const Tried<EventDetail> detail = co_await std::move(attempt);
    // On failure the form stays with the event's title and span; the owner types the rest.
    if (!detail)
        co_return;
    std::optional<OwnBooking> booking = begun->editState().ownBooking();
    // A late answer for a booking that has ended or moved to another event changes nothing.
    if (!booking || !booking->from || booking->from->ref != ref)
        co_return;
    QList<EventDetail::Attendee> guests;
    for (const EventDetail::Attendee& attendee : std::as_const(detail->attendees))
        if (!attendee.isSelf.value_or(false))
            guests.append(attendee);
    FromEvent& from = *booking->from;
    from.location = detail->location;
    from.notes = detail->description;
    if (!guests.isEmpty()) {
        const EventDetail::Attendee first = guests.takeFirst();
        from.name = first.name.value_or(QString());
        from.email = first.email;
    }
    from.guests.clear();
    for (const EventDetail::Attendee& guest : std::as_const(guests))
        from.guests.append(FromEvent::Guest { guest.name.value_or(guest.email), guest.email });
    begun->editState().setOwnBooking(booking);
}

void BookingsSection::startBooking(const QString& slotKey)
{
    const std::optional<Structure> structure = m_editState.editStructure();
    const std::optional<AdminPage> page = m_editState.editPage();
    if (!structure || !page)
        return;
    const QList<Span> slots = m_structures.pageSlots();
    const auto slot
        = std::find_if(slots.cbegin(), slots.cend(), [&](const Span& span) { return slotKeyOf(span) == slotKey; });
    if (slot == slots.cend())
        return;
    const Span chosen = *slot;
    // Read before the editor is left.
    const Length length = m_editState.editLength().value_or(page->defaultLength);
    startBooking(*page, structure->id);
    if (!m_editState.ownBooking())
        return;
    OwnBooking booking = *m_editState.ownBooking();
    booking.length = length;
    booking.slots = slots;
    booking.chosen = chosen;
    m_editState.setOwnBooking(booking);
}

QList<std::pair<QString, QString>> BookingsSection::bookingPages() const
{
    QList<std::pair<QString, QString>> pages;
    for (const Structure& structure : m_structures.list()) {
        const QList<AdminPage> live = structure.livePages();
        for (const AdminPage& page : live)
            pages.append({ pageIdOf(structure.id, page),
                live.size() > 1 ? structure.name + u" — "_s + page.title : structure.name });
    }
    return pages;
}

void BookingsSection::setBookingPage(const QString& id)
{
    const std::optional<std::pair<QString, QString>> pieces = pageIdPieces(id);
    if (!pieces)
        return;
    const std::optional<Structure> structure = m_structures.structure(pieces->first);
    if (!structure)
        return;
    for (const AdminPage& page : structure->livePages()) {
        if (page.stableId() != pieces->second)
            continue;
        if (!m_editState.ownBooking())
            return;
        OwnBooking booking = *m_editState.ownBooking();
        booking.structureId = structure->id;
        booking.page = page;
        booking.length = page.defaultLength;
        m_editState.setOwnBooking(booking);
        return;
    }
}

QCoro::Task<bool> BookingsSection::confirmEventBooking(
    QString name, QString email, QString phone, QString notes, QString location, std::function<void(EventRef)> replaced)
{
    // The booking as it is now: whatever happens to the form meanwhile, this is what is sent.
    const std::optional<OwnBooking> booking = m_editState.ownBooking();
    if (!booking || !booking->from || !booking->chosen || !core().connection())
        co_return false;
    // Booked on the server the form was filled in for, and the event it
    // replaces deleted in that account's own queue, whatever is shown
    // meanwhile.
    const CommandScope command = core().command();
    const ServerScope begun = command.begun();
    const QString place = location.trimmed();
    // Whether the event the booking replaces repeats, as it is now.
    const std::optional<CalendarEvent> replacing = core().event(booking->from->ref);
    const bool repeating = replacing && replacing->recurringEventId;
    // The customer is sent once, however the guest list spells their address.
    const QString customer = email.toLower();
    QList<AdminAPI::Attendee> attendees;
    for (const FromEvent::Guest& guest : booking->from->guests)
        if (guest.email.toLower() != customer)
            attendees.append(AdminAPI::Attendee { guest.name, guest.email });
    const auto given = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
    const std::optional<QString> givenPhone = given(phone);
    const std::optional<QString> givenNotes = given(notes);
    const std::optional<QString> givenPlace = given(place);
    const std::optional<QDateTime> end = booking->chosen->end;
    qCDebug(lcBookFromEvent) << "booking" << booking->page.slug << "for" << name << email << "and" << attendees.size()
                             << "guests";
    // On failure the form stays as it was, to be corrected and sent again.
    const QString slug = booking->page.slug;
    const Length length = booking->length;
    const QDateTime start = booking->chosen->start;
    QCoro::Task<Tried<void>> sending = command.send([=](const AdminAPI& api) {
        return api.book(slug, length, start, end, name, email, givenPhone, givenNotes, givenPlace, attendees);
    });
    if (const bool booked = (co_await std::move(sending)).ok(); !booked)
        co_return false;
    if (!command.current()) {
        // The form went with the account left. The booking takes the
        // event's place on its server now (an occurrence of a series alone).
        const QString page = pageIdOf(booking->structureId, booking->page);
        command.land([page](const ServerScope& shown) {
            shown->defaults().set(shown->savedKey(SavedState::Setting::LastBookedPage), page);
        });
        if (!replaced)
            co_return true;
        const std::optional<RepeatScope> scope = repeating ? std::optional(RepeatScope::This) : std::nullopt;
        const EventRef ref = booking->from->ref;
        QCoro::Task<Tried<void>> deleting
            = command.send([ref, scope](const AdminAPI& api) { return api.deleteEvent(ref, scope); });
        co_await std::move(deleting);
        co_return true;
    }
    begun->defaults().set(
        begun->savedKey(SavedState::Setting::LastBookedPage), pageIdOf(booking->structureId, booking->page));
    begun->editState().setOwnBooking(std::nullopt);
    // The booking takes the event's place; the ordinary deletion still asks
    // about a series or a resource booking, and may be declined.
    if (replaced)
        replaced(booking->from->ref);
    begun->showToast(u"Booked"_s);
    QCoro::Task<bool> sendingQueued = begun->editQueue().sendQueued();
    co_await std::move(sendingQueued);
    if (begun.ended())
        co_return true;
    QCoro::Task<void> reloading = begun->reloadView();
    co_await std::move(reloading);
    co_return true;
}
