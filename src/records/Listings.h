#pragma once

#include "base/Json.h"
#include "records/Span.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// What one availability structure lists in a range of days, and, when asked
/// for (no page named), its open times.
struct Listings {
    /// One listed entry, such as an event of an availability calendar.
    struct Listing {
        QDateTime start;
        QDateTime end;
        QString title;
        /// The event behind the entry; may begin with "<calendar id>/".
        std::optional<QString> eventId;
        /// A calendar id, or "auto" / "manual" for the account's availability calendars.
        std::optional<QString> calendarId;

        static Listing decode(const json::Value& value);

        friend bool operator==(const Listing&, const Listing&) = default;
    };

    QList<Listing> listings;
    std::optional<QList<Span>> open; ///< the spans in which the structure can be booked

    static Listings decode(const json::Value& value);
};

size_t qHash(const Listings::Listing& listing, size_t seed = 0) noexcept;
