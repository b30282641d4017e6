// BookingServer: the bookings manager's endpoints of the test server.

#include "fakeserver/BookingServer.h"

#include "fakeserver/WorkspaceServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What follows this prefix is the path as the routes in the constructor spell it.
const QString kBookingAdmin = u"/api/v1/admin/"_s;

QByteArray bookingJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A body that is not a JSON object reads as an empty one, so handlers meet missing fields instead
// of a parse error: book() then answers 400, while cancel() goes ahead without a reason.
QJsonObject bookingBody(const FakeServer::Request& request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

// Splits before decoding, so an encoded slash stays within its segment:
// "/api/v1/admin/bookings/a%2Fb/cancel" gives "bookings", "a/b", "cancel". Handlers pick ids by
// position, and value(1) on a list that is too short yields an empty string rather than failing.
QStringList bookingSegments(const FakeServer::Request& request)
{
    QStringList result;
    const QString rest
        = request.rawPath.startsWith(kBookingAdmin) ? request.rawPath.mid(kBookingAdmin.size()) : QString();
    for (const QString& segment : rest.split(u'/', Qt::SkipEmptyParts))
        result.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return result;
}

// A missing or malformed time gives an invalid QDateTime, which reschedule() checks for.
QDateTime bookingInstant(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Written in UTC and in whole seconds, whatever offset the time came with.
QString bookingIso(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

/// Whether the booking lies within the days `from` up to and including `to` (local day keys).
bool withinDays(const QJsonObject& booking, const QMap<QString, QString>& query)
{
    // A missing or unreadable day leaves its side of the range open.
    const QDate from = QDate::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDate to = QDate::fromString(query.value(u"to"_s), Qt::ISODate);
    const QDateTime start = bookingInstant(booking.value(u"start"_s));
    const QDateTime end = bookingInstant(booking.value(u"end"_s));
    // Overlap is enough: a booking from 23:00 to 01:00 counts for both days. One that ends exactly
    // at the midnight where `from` begins is left out.
    if (from.isValid() && end <= from.startOfDay())
        return false;
    // The day after `to` is the limit, which makes `to` itself inclusive; a start at that midnight
    // is already outside.
    return !(to.isValid() && start >= to.addDays(1).startOfDay());
}

// True when the text occurs in any of the keys or in the reference. Blank text filters nothing, so
// callers can pass a missing "q" straight in.
bool mentions(const QJsonObject& booking, const QString& text, const QStringList& keys)
{
    if (text.trimmed().isEmpty())
        return true;
    const QString wanted = text.trimmed();
    for (const QString& key : keys) {
        // A dotted key reaches one object deeper, "customer.name" being the name inside
        // "customer"; parts after the second are ignored.
        const QStringList path = key.split(u'.');
        QJsonValue value = booking.value(path.first());
        if (path.size() > 1)
            value = value.toObject().value(path.at(1));
        if (value.toString().contains(wanted, Qt::CaseInsensitive))
            return true;
    }
    // Both sides are reduced to their key first, so "ab 12" finds the reference "AB-1234".
    return BookingServer::referenceKey(booking.value(u"reference"_s).toString())
        .contains(BookingServer::referenceKey(wanted));
}

QJsonArray bookingArray(const QList<QJsonObject>& objects)
{
    QJsonArray list;
    for (const QJsonObject& object : objects)
        list.append(object);
    return list;
}

// Compares instants rather than their text, so times with different offsets still sort correctly;
// bookings with the same start keep their stored order.
void sortByStart(QList<QJsonObject>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return bookingInstant(a.value(u"start"_s)) < bookingInstant(b.value(u"start"_s));
    });
}

FakeServer::Reply noBooking()
{
    return FakeServer::Reply::error(404, u"No such booking."_s);
}

} // namespace

BookingServer::BookingServer(FakeServer& server, WorkspaceServer* workspaces, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_workspaces(workspaces)
{
    // The member is `auto` because const and non-const handlers have different pointer types. The
    // stored lambdas keep a bare `this`, so this object has to be there for as long as the server
    // may call them.
    const auto route = [this](const QString& method, const QString& path, auto member) {
        m_server.onAdmin(method, path, [this, member](const Request& request) { return (this->*member)(request); });
    };
    route(u"GET"_s, u"bookings"_s, &BookingServer::search);
    route(u"POST"_s, u"bookings"_s, &BookingServer::book);
    route(u"GET"_s, u"bookings/{id}"_s, &BookingServer::detail);
    route(u"PATCH"_s, u"bookings/{id}"_s, &BookingServer::setNotes);
    route(u"DELETE"_s, u"bookings/{id}"_s, &BookingServer::remove);
    route(u"POST"_s, u"bookings/{id}/confirm"_s, &BookingServer::confirm);
    route(u"POST"_s, u"bookings/{id}/cancel"_s, &BookingServer::cancel);
    route(u"POST"_s, u"bookings/{id}/reschedule"_s, &BookingServer::reschedule);
    route(u"GET"_s, u"resource-bookings"_s, &BookingServer::searchResources);
    // Both placeholders have the same name; resourceDetail() tells them apart by their place in
    // the path.
    route(u"GET"_s, u"resources/{id}/bookings/{id}"_s, &BookingServer::resourceDetail);
    route(u"GET"_s, u"references/{id}"_s, &BookingServer::byReference);
}

QString BookingServer::referenceKey(const QString& reference)
{
    QString key;
    // "ab-12 c" becomes "AB12C", so case, spaces and dashes do not matter when references are
    // compared.
    for (const QChar character : reference.toUpper())
        if (character.isLetterOrNumber())
            key.append(character);
    return key;
}

QJsonObject BookingServer::addBooking(QJsonObject booking)
{
    // The counter only goes up, so the id of a removed booking is not made again. An id that is
    // supplied is taken as it is, and with duplicates the lookups find the first one added.
    if (!booking.contains(u"id"_s))
        booking.insert(u"id"_s, QString(u"pb"_s + QString::number(++m_made)));
    // The booking's own start serves as the time of its creation, and a history that is supplied
    // is kept whole.
    if (!booking.contains(u"history"_s))
        booking.insert(u"history"_s,
            QJsonArray { QJsonObject { { u"at"_s, booking.value(u"start"_s).toString() }, { u"action"_s, u"created"_s },
                { u"by"_s, booking.value(u"customer"_s)[u"name"_s].toString() } } });
    m_bookings.append(booking);
    return booking;
}

// A booking made by the owner on one of their pages: recorded with its
// customer and further guests. It is not listed, so what the manager shows
// stays the demo's own.
BookingServer::Reply BookingServer::book(const Request& request)
{
    // The result goes to the public `made` list and not to m_bookings, so it gets neither id nor
    // history and no other endpoint can find it.
    const QJsonObject body = bookingBody(request);
    if (body.value(u"page"_s).toString().isEmpty() || !body.value(u"customer"_s).isObject()
        || body.value(u"start"_s).toString().isEmpty())
        return Reply::error(400, u"A booking needs a page, a start and a customer."_s);
    QJsonObject booking { { u"bookingTypeId"_s, body.value(u"page"_s) }, { u"page"_s, body.value(u"page"_s) },
        { u"start"_s, body.value(u"start"_s) }, { u"status"_s, u"confirmed"_s },
        { u"customer"_s, body.value(u"customer"_s) } };
    const QDateTime start = QDateTime::fromString(body.value(u"start"_s).toString(), Qt::ISODate);
    // The length is in minutes, 60 when it is not a number: a start at 09:00Z with a length of 45
    // ends at 09:45Z.
    const qint64 minutes = body.value(u"length"_s).isDouble() ? body.value(u"length"_s).toInteger() : 60;
    // An end in the body wins over the length.
    booking.insert(u"end"_s,
        body.contains(u"end"_s) ? body.value(u"end"_s)
                                : QJsonValue(start.addSecs(minutes * 60).toUTC().toString(Qt::ISODate)));
    // Copied only when sent, so a test can tell a field that was left out from one that was sent
    // empty.
    for (const QString& key : { u"attendees"_s, u"notes"_s, u"location"_s })
        if (body.contains(key))
            booking.insert(key, body.value(key));
    made.append(booking);
    return Reply::json("{}");
}

// Gives a copy; changing it leaves the stored booking alone.
QJsonObject BookingServer::booking(const QString& id) const
{
    const qsizetype index = indexOf(id);
    return index >= 0 ? m_bookings.at(index) : QJsonObject();
}

void BookingServer::removeBooking(const QString& id)
{
    const qsizetype index = indexOf(id);
    if (index >= 0)
        m_bookings.removeAt(index);
}

// The index holds only until the list changes, since a removal shifts everything behind it.
qsizetype BookingServer::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_bookings.size(); ++i)
        if (m_bookings.at(i).value(u"id"_s).toString() == id)
            return i;
    return -1;
}

// The index must be a valid one; callers check theirs for -1 first. Every change through an
// endpoint that leaves the booking in place ends here.
void BookingServer::note(qsizetype index, const QString& action, const QString& detail)
{
    QJsonObject& booking = m_bookings[index];
    // toArray() yields a copy, so the longer history has to be put back into the booking
    // afterwards.
    QJsonArray history = booking.value(u"history"_s).toArray();
    QJsonObject line { { u"at"_s, bookingIso(FakeServer::now()) }, { u"action"_s, action }, { u"by"_s, u"Demo"_s } };
    if (!detail.isEmpty())
        line.insert(u"detail"_s, detail);
    history.append(line);
    booking.insert(u"history"_s, history);
}

BookingServer::Reply BookingServer::search(const Request& request) const
{
    const QMap<QString, QString> query = request.query();
    // Without a status the cancelled bookings stay hidden. Parts are compared exactly, so a space
    // after a comma would keep that status from matching.
    const QStringList statuses = query.value(u"status"_s, u"confirmed,pending"_s).split(u',');
    QList<QJsonObject> found;
    // Taken by value, so dropping the history below does not touch the stored booking.
    for (QJsonObject booking : m_bookings) {
        if (!withinDays(booking, query) || !statuses.contains(booking.value(u"status"_s).toString()))
            continue;
        if (query.contains(u"page"_s) && booking.value(u"page"_s).toString() != query.value(u"page"_s))
            continue;
        if (!mentions(booking, query.value(u"q"_s),
                { u"customer.name"_s, u"customer.email"_s, u"notes"_s, u"hostNotes"_s, u"pageTitle"_s }))
            continue;
        booking.remove(u"history"_s);
        found.append(booking);
    }
    sortByStart(found);
    return Reply::json(bookingJson(QJsonObject { { u"bookings"_s, bookingArray(found) } }));
}

BookingServer::Reply BookingServer::detail(const Request& request) const
{
    QJsonObject booking = this->booking(bookingSegments(request).value(1));
    if (booking.isEmpty())
        return noBooking();
    // take() moves the history out of this copy, so the answer carries it beside the booking and
    // not inside it as well.
    const QJsonArray history = booking.take(u"history"_s).toArray();
    QList<QJsonObject> made;
    if (m_workspaces) {
        // Resource bookings made along with a page booking name it in "pageBookingId". The key in
        // the answer is left out when there are none.
        for (const QJsonObject& other : m_workspaces->allBookings())
            if (other.value(u"pageBookingId"_s) == booking.value(u"id"_s))
                made.append(listed(other));
    }
    QJsonObject answer { { u"booking"_s, booking }, { u"history"_s, history } };
    if (!made.isEmpty())
        answer.insert(u"resourceBookings"_s, bookingArray(made));
    return Reply::json(bookingJson(answer));
}

BookingServer::Reply BookingServer::setNotes(const Request& request)
{
    const qsizetype index = indexOf(bookingSegments(request).value(1));
    if (index < 0)
        return noBooking();
    // Any string is stored; null, another type or a missing field removes the notes. Both ways are
    // recorded as "noted".
    const QJsonValue notes = bookingBody(request).value(u"hostNotes"_s);
    if (notes.isString())
        m_bookings[index].insert(u"hostNotes"_s, notes);
    else
        m_bookings[index].remove(u"hostNotes"_s);
    note(index, u"noted"_s);
    return Reply::empty(204);
}

BookingServer::Reply BookingServer::confirm(const Request& request)
{
    const qsizetype index = indexOf(bookingSegments(request).value(1));
    if (index < 0)
        return noBooking();
    // Confirming twice therefore fails the second time, and a cancelled booking cannot be brought
    // back this way.
    if (m_bookings.at(index).value(u"status"_s).toString() != u"pending"_s)
        return Reply::error(409, u"Only a pending booking can be confirmed."_s);
    m_bookings[index].insert(u"status"_s, u"confirmed"_s);
    note(index, u"confirmed"_s);
    return Reply::empty(204);
}

// Takes a booking in any status; cancelling again just adds another history line.
BookingServer::Reply BookingServer::cancel(const Request& request)
{
    const qsizetype index = indexOf(bookingSegments(request).value(1));
    if (index < 0)
        return noBooking();
    const QJsonObject body = bookingBody(request);
    m_bookings[index].insert(u"status"_s, u"cancelled"_s);
    const QString reason = body.value(u"reason"_s).toString();
    if (!reason.isEmpty())
        m_bookings[index].insert(u"cancelReason"_s, reason);
    // The client counts as told unless the body says false.
    const bool told = body.value(u"notify"_s).toBool(true);
    // A reason takes the place of the "client told" detail; with no reason and "notify" false the
    // line has no detail at all.
    note(index, u"cancelled"_s, reason.isEmpty() ? (told ? u"client told"_s : QString()) : reason);
    return Reply::empty(204);
}

BookingServer::Reply BookingServer::reschedule(const Request& request)
{
    const qsizetype index = indexOf(bookingSegments(request).value(1));
    if (index < 0)
        return noBooking();
    const QDateTime start = bookingInstant(bookingBody(request).value(u"start"_s));
    // Checked before anything is written, so a refused request leaves the booking as it was.
    if (!start.isValid())
        return Reply::error(400, u"A new start is needed."_s);
    QJsonObject& booking = m_bookings[index];
    // Measured before the start is overwritten, which keeps the duration: 10:00 to 10:45 moved to
    // 14:00 ends at 14:45.
    const qint64 length = bookingInstant(booking.value(u"start"_s)).secsTo(bookingInstant(booking.value(u"end"_s)));
    booking.insert(u"start"_s, bookingIso(start));
    booking.insert(u"end"_s, bookingIso(start.addSecs(length)));
    note(index, u"rescheduled"_s);
    return Reply::empty(204);
}

BookingServer::Reply BookingServer::remove(const Request& request)
{
    const qsizetype index = indexOf(bookingSegments(request).value(1));
    if (index < 0)
        return noBooking();
    // The history goes with the booking, so nothing is noted.
    m_bookings.removeAt(index);
    return Reply::empty(204);
}

// Uses m_workspaces unchecked: call it only where there is a workspace server, as all the callers
// here do.
QJsonObject BookingServer::listed(const QJsonObject& booking) const
{
    QJsonObject shown = booking;
    shown.remove(u"history"_s);
    QJsonArray clashes;
    const QDateTime start = bookingInstant(booking.value(u"start"_s));
    const QDateTime end = bookingInstant(booking.value(u"end"_s));
    for (const QJsonObject& other : m_workspaces->bookings(booking.value(u"resourceId"_s).toString())) {
        // The list for the resource includes this booking, which would otherwise clash with
        // itself.
        if (other.value(u"id"_s) == booking.value(u"id"_s))
            continue;
        // Touching ends do not clash: 09:00 to 10:00 and 10:00 to 11:00 are fine together, while
        // 09:00 to 10:30 and 10:00 to 11:00 clash.
        if (bookingInstant(other.value(u"start"_s)) < end && start < bookingInstant(other.value(u"end"_s)))
            clashes.append(other.value(u"id"_s));
    }
    // The clashes are worked out anew each time, so a stored value that no longer holds is
    // removed.
    if (!clashes.isEmpty())
        shown.insert(u"clashes"_s, clashes);
    else
        shown.remove(u"clashes"_s);
    return shown;
}

BookingServer::Reply BookingServer::searchResources(const Request& request) const
{
    const QMap<QString, QString> query = request.query();
    QList<QJsonObject> found;
    // With no workspace server the answer is an empty list, not an error.
    if (m_workspaces) {
        for (const QJsonObject& booking : m_workspaces->allBookings()) {
            if (!withinDays(booking, query))
                continue;
            if (query.contains(u"resourceId"_s)
                && booking.value(u"resourceId"_s).toString() != query.value(u"resourceId"_s))
                continue;
            if (query.contains(u"state"_s) && booking.value(u"state"_s).toString() != query.value(u"state"_s))
                continue;
            if (!mentions(booking, query.value(u"q"_s), { u"who"_s, u"notes"_s }))
                continue;
            // Done last, as it walks the resource's bookings again for each hit. Clashes may name
            // bookings that the filters left out.
            found.append(listed(booking));
        }
    }
    sortByStart(found);
    return Reply::json(bookingJson(QJsonObject { { u"bookings"_s, bookingArray(found) } }));
}

BookingServer::Reply BookingServer::resourceDetail(const Request& request) const
{
    const QStringList path = bookingSegments(request);
    // The path is "resources", resource id, "bookings", booking id, hence positions 1 and 3.
    const QJsonObject booking = m_workspaces ? m_workspaces->booking(path.value(1), path.value(3)) : QJsonObject();
    if (booking.isEmpty())
        return noBooking();
    // Read from the booking itself, because listed() strips the history from what is shown.
    QJsonArray history = booking.value(u"history"_s).toArray();
    // A booking without a history gets one line made up for the answer only, dated at its start;
    // "Someone" stands in when "who" is not a string.
    if (history.isEmpty())
        history.append(QJsonObject { { u"at"_s, booking.value(u"start"_s).toString() }, { u"action"_s, u"booked"_s },
            { u"by"_s, booking.value(u"who"_s).toString(u"Someone"_s) } });
    return Reply::json(bookingJson(QJsonObject { { u"booking"_s, listed(booking) }, { u"history"_s, history } }));
}

BookingServer::Reply BookingServer::byReference(const Request& request) const
{
    const QString key = referenceKey(bookingSegments(request).value(1));
    for (QJsonObject booking : m_bookings) {
        // The check for an empty key keeps a reference without letters or digits from matching
        // bookings that have none. Page bookings are searched first, so they win when both kinds
        // share a reference.
        if (!key.isEmpty() && referenceKey(booking.value(u"reference"_s).toString()) == key) {
            booking.remove(u"history"_s);
            return Reply::json(bookingJson(QJsonObject { { u"kind"_s, u"page"_s }, { u"booking"_s, booking } }));
        }
    }
    if (m_workspaces) {
        for (const QJsonObject& booking : m_workspaces->allBookings())
            if (!key.isEmpty() && referenceKey(booking.value(u"reference"_s).toString()) == key)
                return Reply::json(
                    bookingJson(QJsonObject { { u"kind"_s, u"resource"_s }, { u"booking"_s, listed(booking) } }));
    }
    return Reply::error(404, u"No booking has that reference."_s);
}
