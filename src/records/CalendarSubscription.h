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
    /// one), else the host of its address in its ASCII form, else the
    /// address as `shownAddress` writes it.
    QString title() const;
    /// The feed's address as it may be shown (`shownAddress(url)`).
    QString shownAddress() const;
    /// An address from outside as it may be shown: in ASCII, the host of an
    /// address that reads as one in its "xn--…" form and the rest of it
    /// percent-encoded; every byte outside printable ASCII left over (all of
    /// them, when it doesn't read) as "%XX", so a look-alike letter, a
    /// control or direction character or a line break shows as its code.
    static QString shownAddress(const QString& address);

    friend bool operator==(const CalendarSubscription&, const CalendarSubscription&) = default;
};

size_t qHash(const CalendarSubscription& subscription, size_t seed = 0) noexcept;
