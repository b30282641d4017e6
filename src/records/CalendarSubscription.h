#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>

/// A calendar feed that the server fetches into one of the user's calendars.
/// Its identity is `id`.
struct CalendarSubscription {
    QString id;
    QString url; ///< the feed's address
    QString calendarId; ///< the calendar that receives the feed's events
    std::optional<QString> name;
    std::optional<QString> error; ///< the server's error text for this feed

    static CalendarSubscription decode(const json::Value& value);

    /// The label of the feed: its name whenever it has one (even an empty
    /// one), else the host of its address, else the address itself.
    QString title() const;

    friend bool operator==(const CalendarSubscription&, const CalendarSubscription&) = default;
};

size_t qHash(const CalendarSubscription& subscription, size_t seed = 0) noexcept;
