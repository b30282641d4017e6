#pragma once

#include "base/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// How the server is tied to a Google account: whether the link works, the
/// calendars the server keeps there for availability and bookings, and the
/// settings that steer bookings into Google. Every key may be missing.
struct GoogleStatus {
    /// The server's Google client set-up; carried, not interpreted.
    struct Client {
        bool configured = false;
        std::optional<QString> clientId;
        std::optional<QString> from;

        static Client decode(const json::Value& value);
    };

    /// One calendar of the Google account.
    struct Calendar {
        QString id; ///< the same id that account calendars and events use
        std::optional<QString> summary; ///< its title

        static Calendar decode(const json::Value& value);

        friend bool operator==(const Calendar&, const Calendar&) = default;
    };

    std::optional<QString> source; ///< "demo" for a demonstration set-up, which counts as ready
    std::optional<bool> connected;
    std::optional<bool> needsReconnect; ///< the link exists but stopped working
    std::optional<QString> accountEmail;
    std::optional<QString> lastError;
    std::optional<QString> redirectUri;
    std::optional<Client> client;
    std::optional<Calendar> availabilityCalendar; ///< for structures not in "manual" mode
    std::optional<Calendar> manualCalendar; ///< for "manual" structures; else they use `availabilityCalendar`
    std::optional<Calendar> bookingsCalendar; ///< the default bookings calendar
    std::optional<QList<Calendar>> bookingsCalendars; ///< the calendars chosen for bookings
    std::optional<bool> inviteClients;
    std::optional<QStringList> disabledCalendars; ///< ids the owner excluded
    std::optional<qint64> upcomingBookings;

    static GoogleStatus decode(const json::Value& value);

    /// Whether the Google side can be used: a demo set-up, or a connected
    /// link that does not need reconnecting.
    bool ready() const;
};

size_t qHash(const GoogleStatus::Calendar& calendar, size_t seed = 0) noexcept;
