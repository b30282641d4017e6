#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>

/// One calendar of the connected account as the server lists it. Its
/// identity is `id`; two values with one id may still differ in title or
/// colour.
struct CalendarInfo {
    QString id;
    QString summary; ///< the title
    std::optional<QString> accessRole; ///< "owner" and "writer" may write
    std::optional<bool> primary; ///< the account's primary calendar
    std::optional<QString> backgroundColor; ///< hex colour of events without their own

    static CalendarInfo decode(const json::Value& value);

    /// Whether the owner may write to the calendar.
    bool writable() const;
    /// Whether Google generates the calendar for information (holidays,
    /// contacts, week numbers): never offered as a calendar to write to or
    /// to avoid.
    bool informational() const;

    friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
};

size_t qHash(const CalendarInfo& info, size_t seed = 0) noexcept;
