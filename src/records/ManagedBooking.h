#pragma once

#include "base/Json.h"
#include "records/Booking.h"
#include "records/ResourceBooking.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

/// One booking of the bookings manager: a booking made on one of the owner's
/// pages or a booking of a workspace resource, behind one set of derived
/// values. `id` is the application's own identity ("page:…", "resource:…");
/// the server's endpoints take the wrapped record's own id.
struct ManagedBooking {
    std::variant<Booking, ResourceBooking> record;

    ManagedBooking() = default;
    ManagedBooking(Booking booking)
        : record(std::move(booking))
    {
    }
    ManagedBooking(ResourceBooking booking)
        : record(std::move(booking))
    {
    }

    const Booking* page() const { return std::get_if<Booking>(&record); }
    const ResourceBooking* resource() const { return std::get_if<ResourceBooking>(&record); }
    bool isPage() const { return page() != nullptr; }

    QString id() const;
    QDateTime start() const;
    QDateTime end() const;
    std::optional<QString> reference() const;
    /// The customer's name, or the resource booking's booker (empty when it names nobody).
    QString who() const;
    /// A page booking's status as the server sent it, or a resource booking's raw state.
    QString state() const;

    friend bool operator==(const ManagedBooking&, const ManagedBooking&) = default;
};

size_t qHash(const ManagedBooking& booking, size_t seed = 0) noexcept;

/// One line of a booking's history as the detail answers report it.
struct BookingHistoryEntry {
    QDateTime at;
    QString action;
    QString by;
    std::optional<QString> detail;

    static BookingHistoryEntry decode(const json::Value& value);

    friend bool operator==(const BookingHistoryEntry&, const BookingHistoryEntry&) = default;
};

size_t qHash(const BookingHistoryEntry& entry, size_t seed = 0) noexcept;

/// What the bookings manager searches for. The range defaults are worked out
/// when a filter is made, from the shared clock: today's start and the start
/// of the day 120 days on (a calendar step, so a change of daylight-saving
/// time keeps the clock time).
struct BookingFilter {
    enum class Kind { all, pages, resources };

    QString text;
    Kind kind = Kind::all;
    QString page; ///< a page's slug; empty: any page
    QString resource; ///< a resource's id; empty: any resource
    QString state; ///< a status or state word; empty: the searches' defaults
    QDateTime from = defaultFrom();
    QDateTime to = defaultTo();

    static QDateTime defaultFrom();
    static QDateTime defaultTo();

    friend bool operator==(const BookingFilter&, const BookingFilter&) = default;
};

/// "all", "pages", "resources".
QString toString(BookingFilter::Kind kind);
/// The kind of an exact raw value; none for any other text ("Pages" included).
std::optional<BookingFilter::Kind> bookingFilterKindFromString(QStringView text);
QList<BookingFilter::Kind> bookingFilterKinds();

size_t qHash(const BookingFilter& filter, size_t seed = 0) noexcept;
