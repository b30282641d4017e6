// AdminAPI: private links, a page's bookable times, and bookings.

#include "net/AdminAPI.h"

#include "base/IsoDate.h"
#include "records/PickedRange.h"

using namespace Qt::StringLiterals;

namespace {

struct LinkAnswer {
    QString url;

    static LinkAnswer decode(const json::Value& value)
    {
        const json::Object object(value);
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

QJsonObject person(const QString& name, const QString& email)
{
    return { { u"name"_s, name }, { u"email"_s, email } };
}

bool given(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

QCoro::Task<QString> AdminAPI::createPrivateLink(
    QString structure, QString page, Length length, QList<Span> within) const
{
    const AdminAPI self = *this;
    const std::optional<Span> bounds = PickedRange::bounds(within);
    if (!bounds)
        throw NetworkError(NetworkError::Code::BadURL, u"No time was picked for the link."_s);
    QJsonObject body {
        { u"length"_s, length.json() },
        { u"from"_s, isoText(bounds->start) },
        { u"to"_s, isoText(bounds->end) },
    };
    if (within.size() >= 2) {
        QJsonArray windows;
        for (const Span& range : std::as_const(within))
            windows.append(QJsonObject { { u"from"_s, isoText(range.start) }, { u"to"_s, isoText(range.end) } });
        body.insert(u"windows"_s, windows);
    }
    const QString path = u"structures/"_s + segment(structure) + u"/pages/"_s + segment(page) + u"/private-links"_s;
    const LinkAnswer answer = co_await self.send<LinkAnswer>(u"POST"_s, path, body);
    co_return answer.url;
}

QCoro::Task<QList<PrivateLink>> AdminAPI::privateLinks() const
{
    const AdminAPI self = *this;
    const LinkList list = co_await self.get<LinkList>(u"private-links"_s);
    co_return list.value;
}

QCoro::Task<void> AdminAPI::deletePrivateLink(QString token) const
{
    const AdminAPI self = *this;
    co_await self.send(u"DELETE"_s, u"private-links/"_s + segment(token), QJsonObject());
}

QCoro::Task<QList<Span>> AdminAPI::bookableTimes(
    QString page, QString from, QString to, std::optional<Length> length) const
{
    const AdminAPI self = *this;
    Query query { { u"page"_s, page }, { u"from"_s, from }, { u"to"_s, to } };
    if (length) {
        const std::optional<qint64> minutes = length->minutes();
        query.insert(u"length"_s, minutes ? QString::number(*minutes) : u"whole"_s);
    }
    const QByteArray bytes = co_await self.request(u"GET"_s, u"availability"_s, query, std::nullopt, false);
    co_return decode<SlotsAnswer>(bytes).value;
}

QCoro::Task<void> AdminAPI::book(QString page, Length length, QDateTime start, std::optional<QDateTime> end,
    QString name, QString email, std::optional<QString> phone, std::optional<QString> notes,
    std::optional<QString> location, QList<Attendee> attendees) const
{
    const AdminAPI self = *this;
    QJsonObject customer = person(name, email);
    if (given(phone))
        customer.insert(u"phone"_s, *phone);
    QJsonObject body {
        { u"page"_s, page },
        { u"length"_s, length.json() },
        { u"start"_s, isoText(start) },
        { u"customer"_s, customer },
    };
    if (end)
        body.insert(u"end"_s, isoText(*end));
    if (given(notes))
        body.insert(u"notes"_s, *notes);
    if (given(location))
        body.insert(u"location"_s, *location);
    if (!attendees.isEmpty()) {
        QJsonArray guests;
        for (const Attendee& attendee : std::as_const(attendees))
            guests.append(person(attendee.name, attendee.email));
        body.insert(u"attendees"_s, guests);
    }
    co_await self.request(u"POST"_s, u"bookings"_s, {}, bodyBytes(body), true);
}

QCoro::Task<QList<Booking>> AdminAPI::bookings(QString from, QString to) const
{
    const AdminAPI self = *this;
    const Query query { { u"from"_s, from }, { u"to"_s, to }, { u"status"_s, u"confirmed,pending"_s } };
    const BookingList list = co_await self.get<BookingList>(u"bookings"_s, query);
    co_return list.value;
}

QCoro::Task<void> AdminAPI::confirmBooking(QString booking) const
{
    const AdminAPI self = *this;
    co_await self.send(u"POST"_s, u"bookings/"_s + segment(booking) + u"/confirm"_s, QJsonObject());
}

QCoro::Task<void> AdminAPI::cancelBooking(QString booking) const
{
    const AdminAPI self = *this;
    co_await self.send(u"POST"_s, u"bookings/"_s + segment(booking) + u"/cancel"_s, QJsonObject());
}
