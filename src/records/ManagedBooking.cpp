/*
 * Gives page bookings and resource bookings one set of values, and supplies the history lines and
 * search filter of the bookings manager. Each accessor looks at the variant anew: where both
 * records share a field it visits them, elsewhere it tries page() first and takes the resource
 * booking otherwise. The filter's default range comes from the shared clock, and its kinds
 * translate to and from text through toString().
 */
#include "records/ManagedBooking.h"

#include "base/Clock.h"
#include "records/Hashing.h"

using namespace Qt::StringLiterals;

QString ManagedBooking::id() const
{
    // The prefix keeps the two kinds of record apart: a page booking and a resource booking that
    // both have the id "7" become "page:7" and "resource:7".
    if (const Booking* booking = page())
        return u"page:"_s + booking->id;
    // The variant has just two alternatives, so after page() returned null this one is held.
    return u"resource:"_s + std::get<ResourceBooking>(record).id;
}

QDateTime ManagedBooking::start() const
{
    return std::visit([](const auto& booking) { return booking.start; }, record);
}

QDateTime ManagedBooking::end() const
{
    return std::visit([](const auto& booking) { return booking.end; }, record);
}

std::optional<QString> ManagedBooking::reference() const
{
    // std::visit needs one return type for every alternative, so `reference` must keep the same
    // type in both records.
    return std::visit([](const auto& booking) { return booking.reference; }, record);
}

QString ManagedBooking::who() const
{
    if (const Booking* booking = page())
        return booking->customer.name;
    return std::get<ResourceBooking>(record).who.value_or(QString());
}

QString ManagedBooking::state() const
{
    if (const Booking* booking = page())
        return booking->status;
    return toString(std::get<ResourceBooking>(record).state);
}

size_t qHash(const ManagedBooking& booking, size_t seed) noexcept
{
    // The leading 0 or 1 feeds the kind into the hash, as equality also tells the two alternatives
    // apart.
    if (const Booking* page = booking.page())
        return records::hashFields(seed, 0, *page);
    return records::hashFields(seed, 1, std::get<ResourceBooking>(booking.record));
}

BookingHistoryEntry BookingHistoryEntry::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .at = object.required<QDateTime>("at"_L1),
        .action = object.required<QString>("action"_L1),
        .by = object.required<QString>("by"_L1),
        .detail = object.optional<QString>("detail"_L1),
    };
}

size_t qHash(const BookingHistoryEntry& entry, size_t seed) noexcept
{
    return records::hashFields(seed, entry.at, entry.action, entry.by, entry.detail);
}

QDateTime BookingFilter::defaultFrom()
{
    // The conversion to local time comes before date(), because near midnight the local day can
    // differ from the day in another zone. startOfDay() then yields the first valid moment, even
    // where a clock change skips midnight.
    return QDateTime(Clock::shared().now().toLocalTime().date().startOfDay());
}

// Counted from 1 January of a common year, 120 days on is 1 May.
QDateTime BookingFilter::defaultTo()
{
    // A calendar step of days: across a change of daylight-saving time the
    // start of that day is not 120 × 24 hours away.
    return Clock::shared().now().toLocalTime().date().addDays(120).startOfDay();
}

QString toString(BookingFilter::Kind kind)
{
    switch (kind) {
    case BookingFilter::Kind::all:
        return u"all"_s;
    case BookingFilter::Kind::pages:
        return u"pages"_s;
    case BookingFilter::Kind::resources:
        return u"resources"_s;
    }
    // Reached only by a value outside the enumeration, which then counts as the unrestricted kind.
    return u"all"_s;
}

std::optional<BookingFilter::Kind> bookingFilterKindFromString(QStringView text)
{
    // Parsing searches the texts toString() produces, so both directions agree. A new kind has to
    // enter both bookingFilterKinds() and the switch, or its text is not recognised.
    for (const BookingFilter::Kind kind : bookingFilterKinds()) {
        if (text == toString(kind))
            return kind;
    }
    return std::nullopt;
}

QList<BookingFilter::Kind> bookingFilterKinds()
{
    return { BookingFilter::Kind::all, BookingFilter::Kind::pages, BookingFilter::Kind::resources };
}

size_t qHash(const BookingFilter& filter, size_t seed) noexcept
{
    // Includes the range, so two default filters made on different days differ in hash input as
    // they do in equality.
    return records::hashFields(
        seed, filter.text, filter.kind, filter.page, filter.resource, filter.state, filter.from, filter.to);
}
