// AdminAPI: private links, a page's bookable times, and bookings.

#include "net/AdminAPI.h"

#include "base/IsoDate.h"
#include "records/PickedRange.h"

using namespace Qt::StringLiterals;

namespace {

// The address sits one level down, as {"link": {"url": "…"}}, so the flat shape of the connect
// answers doesn't fit.
struct LinkAnswer {
    QString url;

    static LinkAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
        // The null check comes before the value is read as an object, so a null link is reported
        // as a wrong type at "link" itself.
        return { object.with("link"_L1, [](const json::Value& link) {
            if (link.isNull())
                link.failType("an object");
            return json::Object(link).required<QString>("url"_L1);
        }) };
    }
};

using LinkList = json::Field<QList<PrivateLink>, "links">;

using SlotsAnswer = json::Field<QList<Span>, "slots">;

using BookingList = json::Field<QList<Booking>, "bookings">;

// Customer and attendees share this shape. Both keys are always present, even for empty texts.
QJsonObject person(const QString& name, const QString& email)
{
    return { { u"name"_s, name }, { u"email"_s, email } };
}

// Treats a missing text and an empty one alike, so a form field left blank is not sent at all.
bool given(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

QCoro::Task<QString> AdminAPI::createPrivateLink(
    QString structure, QString page, Length length, QList<Span> within) const
{
    const AdminAPI self = *this;
    // Without bounds there is nothing to offer, so it throws before any request is made. Being a
    // coroutine, it hands the exception to whoever awaits the task.
    const std::optional<Span> bounds = PickedRange::bounds(within);
    if (!bounds)
        throw NetworkError(NetworkError::Code::BadURL, u"No time was picked for the link."_s);
    QJsonObject body {
        { u"length"_s, length.json() },
        { u"from"_s, isoText(bounds->start) },
        { u"to"_s, isoText(bounds->end) },
    };
    // A single range is already told in full by "from" and "to". With 09:00–10:00 and 14:00–15:00
    // those two give just the outer 09:00 and 15:00, and "windows" is what shows that the hours
    // between were not picked.
    if (within.size() >= 2) {
        QJsonArray windows;
        for (const Span& range : std::as_const(within))
            windows.append(QJsonObject { { u"from"_s, isoText(range.start) }, { u"to"_s, isoText(range.end) } });
        body.insert(u"windows"_s, windows);
    }
    const QString path = u"structures/"_s + segment(structure) + u"/pages/"_s + segment(page) + u"/private-links"_s;
    QCoro::Task<LinkAnswer> sending = self.send<LinkAnswer>(u"POST"_s, path, body);
    const LinkAnswer answer = co_await std::move(sending);
    co_return answer.url;
}

QCoro::Task<QList<PrivateLink>> AdminAPI::privateLinks() const
{
    const AdminAPI self = *this;
    QCoro::Task<LinkList> reading = self.get<LinkList>(u"private-links"_s);
    const LinkList list = co_await std::move(reading);
    co_return list.value;
}

QCoro::Task<void> AdminAPI::deletePrivateLink(QString token) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"DELETE"_s, u"private-links/"_s + segment(token), QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<QList<Span>> AdminAPI::bookableTimes(
    QString page, QString from, QString to, std::optional<Length> length) const
{
    const AdminAPI self = *this;
    // The two days go into the query as given; nothing here checks their form or order.
    Query query { { u"page"_s, page }, { u"from"_s, from }, { u"to"_s, to } };
    // Three cases: no length leaves the key out, a length of 30 minutes sends "30", and a length
    // that has no count of minutes sends "whole".
    if (length) {
        const std::optional<qint64> minutes = length->minutes();
        query.insert(u"length"_s, minutes ? QString::number(*minutes) : u"whole"_s);
    }
    QCoro::Task<QByteArray> reading = self.request(u"GET"_s, u"availability"_s, query, std::nullopt, false);
    const QByteArray bytes = co_await std::move(reading);
    // `request` returns the bare bytes, so the answer is decoded here, where get() would have done
    // it.
    co_return decode<SlotsAnswer>(bytes).value;
}

QCoro::Task<void> AdminAPI::book(QString page, Length length, QDateTime start, std::optional<QDateTime> end,
    QString name, QString email, std::optional<QString> phone, std::optional<QString> notes,
    std::optional<QString> location, QList<Attendee> attendees) const
{
    const AdminAPI self = *this;
    QJsonObject customer = person(name, email);
    // The phone must go in before the body is built: the body takes the customer as it is at that
    // moment, and a later insert would change just this local object.
    if (given(phone))
        customer.insert(u"phone"_s, *phone);
    QJsonObject body {
        { u"page"_s, page },
        { u"length"_s, length.json() },
        { u"start"_s, isoText(start) },
        { u"customer"_s, customer },
    };
    // Without an end the key is left out, and the booking is described by its start and length
    // alone.
    if (end)
        body.insert(u"end"_s, isoText(*end));
    if (given(notes))
        body.insert(u"notes"_s, *notes);
    if (given(location))
        body.insert(u"location"_s, *location);
    // No guests means no "attendees" key, not an empty list.
    if (!attendees.isEmpty()) {
        QJsonArray guests;
        for (const Attendee& attendee : std::as_const(attendees))
            guests.append(person(attendee.name, attendee.email));
        body.insert(u"attendees"_s, guests);
    }
    // The same call sendVoid makes for the other changes; the answer's bytes are dropped.
    QCoro::Task<QByteArray> sending = self.request(u"POST"_s, u"bookings"_s, {}, bodyBytes(body), true);
    co_await std::move(sending);
}

QCoro::Task<QList<Booking>> AdminAPI::bookings(QString from, QString to) const
{
    const AdminAPI self = *this;
    // The status is fixed, so cancelled bookings don't come back from here. findBookings can ask
    // for them.
    const Query query { { u"from"_s, from }, { u"to"_s, to }, { u"status"_s, u"confirmed,pending"_s } };
    QCoro::Task<BookingList> reading = self.get<BookingList>(u"bookings"_s, query);
    const BookingList list = co_await std::move(reading);
    co_return list.value;
}

QCoro::Task<void> AdminAPI::confirmBooking(QString booking) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"bookings/"_s + segment(booking) + u"/confirm"_s, QJsonObject());
    co_await std::move(sending);
}

// Sends an empty body, so nothing is said about notifying. The overload with `notify` states it
// every time.
QCoro::Task<void> AdminAPI::cancelBooking(QString booking) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, u"bookings/"_s + segment(booking) + u"/cancel"_s, QJsonObject());
    co_await std::move(sending);
}

// ---- The bookings manager ----

namespace {

using ResourceBookingList = json::Field<QList<ResourceBooking>, "bookings">;

// The calendar day of an instant in this computer's zone, in fixed digits.
QString bookingDayKey(const QDateTime& instant)
{
    // The zone decides the day: 23:30 UTC on 31 May gives "2024-06-01" at UTC+2. Qt::ISODate
    // doesn't follow the user's locale, so the digits and order stay fixed.
    return instant.toLocalTime().date().toString(Qt::ISODate);
}

QString pageBookingPath(const QString& booking)
{
    return u"bookings/"_s + AdminAPI::segment(booking);
}

// The booking comes first here but last in the path. Both are QString, so swapped arguments would
// compile and name the wrong record.
QString resourceBookingPath(const QString& booking, const QString& resource)
{
    return u"resources/"_s + AdminAPI::segment(resource) + u"/bookings/"_s + AdminAPI::segment(booking);
}

// The states findBookings passes on as they are: "cancelled" asks for those alone, while an empty
// or unlisted state falls back to "confirmed,pending". A new state has to be added here to reach
// the server.
const QStringList& pageStatuses()
{
    static const QStringList statuses { u"pending"_s, u"confirmed"_s, u"cancelled"_s };
    return statuses;
}

} // namespace

AdminAPI::BookingDetail AdminAPI::BookingDetail::decode(const json::Value& value)
{
    const json::Object object(value);
    // Designated initialisers must follow the order in which the fields are declared, so moving a
    // field in the struct means moving it here too.
    return {
        .booking = object.required<Booking>("booking"_L1),
        .history = object.required<QList<BookingHistoryEntry>>("history"_L1),
        // Missing or null: the booking made no resource bookings.
        .resourceBookings
        = object.optional<QList<ResourceBooking>>("resourceBookings"_L1).value_or(QList<ResourceBooking>()),
    };
}

AdminAPI::ResourceBookingDetail AdminAPI::ResourceBookingDetail::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .booking = object.required<ResourceBooking>("booking"_L1),
        .history = object.required<QList<BookingHistoryEntry>>("history"_L1),
    };
}

// "kind" is read first because both sorts of booking sit under the same "booking" key. Any kind
// other than "page" is read as a resource booking, so a new third kind would need its own branch.
AdminAPI::ReferenceAnswer AdminAPI::ReferenceAnswer::decode(const json::Value& value)
{
    const json::Object object(value);
    const QString kind = object.required<QString>("kind"_L1);
    if (kind == "page"_L1)
        return { ManagedBooking(object.required<Booking>("booking"_L1)) };
    return { ManagedBooking(object.required<ResourceBooking>("booking"_L1)) };
}

// Searches by whole days: a filter from 14:00 to 16:00 sends the same day twice, and the hours are
// lost. The filter's resource plays no part here.
QCoro::Task<QList<Booking>> AdminAPI::findBookings(BookingFilter filter) const
{
    const AdminAPI self = *this;
    Query query { { u"from"_s, bookingDayKey(filter.from) }, { u"to"_s, bookingDayKey(filter.to) } };
    if (!filter.text.isEmpty())
        query.insert(u"q"_s, filter.text);
    if (!filter.page.isEmpty())
        query.insert(u"page"_s, filter.page);
    // Without a status of its own the search leaves cancelled bookings out.
    query.insert(u"status"_s, pageStatuses().contains(filter.state) ? filter.state : u"confirmed,pending"_s);
    QCoro::Task<BookingList> reading = self.get<BookingList>(u"bookings"_s, query);
    const BookingList list = co_await std::move(reading);
    co_return list.value;
}

// The counterpart for resources: the filter's page is ignored, and the server knows the state and
// resource under other key names than in findBookings.
QCoro::Task<QList<ResourceBooking>> AdminAPI::findResourceBookings(BookingFilter filter) const
{
    const AdminAPI self = *this;
    Query query { { u"from"_s, bookingDayKey(filter.from) }, { u"to"_s, bookingDayKey(filter.to) } };
    if (!filter.text.isEmpty())
        query.insert(u"q"_s, filter.text);
    if (!filter.resource.isEmpty())
        query.insert(u"resourceId"_s, filter.resource);
    // A state that isn't recognised is left out of the query, so no state is asked for.
    // findBookings, in contrast, always sends a status.
    if (bookingStateFromString(filter.state))
        query.insert(u"state"_s, filter.state);
    QCoro::Task<ResourceBookingList> reading = self.get<ResourceBookingList>(u"resource-bookings"_s, query);
    const ResourceBookingList list = co_await std::move(reading);
    co_return list.value;
}

QCoro::Task<AdminAPI::BookingDetail> AdminAPI::bookingDetail(QString booking) const
{
    const AdminAPI self = *this;
    QCoro::Task<BookingDetail> reading = self.get<BookingDetail>(pageBookingPath(booking));
    const BookingDetail detail = co_await std::move(reading);
    co_return detail;
}

QCoro::Task<void> AdminAPI::setHostNotes(QString booking, QString notes) const
{
    const AdminAPI self = *this;
    // Empty notes go out as null rather than "", and the key is always there, so clearing the
    // notes differs from not mentioning them.
    const QJsonObject body { { u"hostNotes"_s, notes.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notes) } };
    QCoro::Task<void> sending = self.send(u"PATCH"_s, pageBookingPath(booking), body);
    co_await std::move(sending);
}

// `notify` is stated either way, and a blank reason is left out. Both travel in the body, whereas
// cancelResourceBooking puts them in the query.
QCoro::Task<void> AdminAPI::cancelBooking(QString booking, bool notify, std::optional<QString> reason) const
{
    const AdminAPI self = *this;
    QJsonObject body { { u"notify"_s, notify } };
    if (given(reason))
        body.insert(u"reason"_s, *reason);
    QCoro::Task<void> sending = self.send(u"POST"_s, pageBookingPath(booking) + u"/cancel"_s, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::deleteBooking(QString booking, bool notify) const
{
    const AdminAPI self = *this;
    Query query;
    // Just the refusal is written, as notify=0. For true the key is absent, so notifying rests on
    // what the server does by default.
    if (!notify)
        query.insert(u"notify"_s, u"0"_s);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, pageBookingPath(booking), QJsonObject(), query);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::rescheduleBooking(QString booking, QDateTime to) const
{
    const AdminAPI self = *this;
    // Names the new start and no end or length, so the caller can't change how long the booking
    // lasts through this call.
    const QJsonObject body { { u"start"_s, isoText(to) } };
    QCoro::Task<void> sending = self.send(u"POST"_s, pageBookingPath(booking) + u"/reschedule"_s, body);
    co_await std::move(sending);
}

QCoro::Task<AdminAPI::ResourceBookingDetail> AdminAPI::resourceBookingDetail(QString booking, QString resource) const
{
    const AdminAPI self = *this;
    QCoro::Task<ResourceBookingDetail> reading
        = self.get<ResourceBookingDetail>(resourceBookingPath(booking, resource));
    const ResourceBookingDetail detail = co_await std::move(reading);
    co_return detail;
}

QCoro::Task<void> AdminAPI::cancelResourceBooking(
    QString booking, QString resource, bool notify, std::optional<QString> reason) const
{
    const AdminAPI self = *this;
    Query query;
    // As in deleteBooking, a missing key stands for true. The body stays empty, so the reason has
    // to go in the query as well.
    if (!notify)
        query.insert(u"notify"_s, u"0"_s);
    if (given(reason))
        query.insert(u"reason"_s, *reason);
    QCoro::Task<void> sending = self.send(u"DELETE"_s, resourceBookingPath(booking, resource), QJsonObject(), query);
    co_await std::move(sending);
}

// Makes typed forms of one reference equal: "ab-12 cd" and "AB12CD" both give "AB12CD". Text with
// no letter or digit gives an empty result, which booking() checks for.
QString AdminAPI::normalisedReference(const QString& reference)
{
    QString kept;
    const QString upper = reference.toUpper();
    // Sized from the upper-case text, which can be longer than the input ("ß" becomes "SS"), so
    // appending never has to grow it.
    kept.reserve(upper.size());
    for (const QChar character : upper) {
        if (character.isLetterOrNumber())
            kept.append(character);
    }
    return kept;
}

// Returns nothing in two cases, a reference with no letter or digit and one the server doesn't
// know. Other failures still throw, so an empty result never means that the server couldn't be
// asked.
QCoro::Task<std::optional<ManagedBooking>> AdminAPI::booking(QString reference) const
{
    const AdminAPI self = *this;
    const QString cleaned = normalisedReference(reference);
    std::optional<ManagedBooking> found;
    // Nothing of it is a reference: asking "references/" would name the list, not a booking.
    if (cleaned.isEmpty())
        co_return found;
    const QString path = u"references/"_s + segment(cleaned);
    // The co_await must stay inside the try: a failed read throws there, when its result is taken.
    try {
        QCoro::Task<ReferenceAnswer> reading = self.get<ReferenceAnswer>(path);
        const ReferenceAnswer answer = co_await std::move(reading);
        found = answer.booking;
    } catch (const APIError& error) {
        // An unknown reference is told from other server errors by this wording alone, and the
        // match is case-sensitive. If the server's message changes, unknown references will throw
        // instead of giving nothing.
        if (error.kind() != APIError::Kind::Server || !error.message().contains("No booking has that reference"_L1))
            throw;
    }
    co_return found;
}
