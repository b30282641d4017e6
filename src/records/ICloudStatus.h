#pragma once

#include "base/Json.h"

#include <QList>
#include <QString>

#include <optional>

/// How the server is tied to an iCloud calendar account.
struct ICloudStatus {
    /// One calendar of the iCloud account as the server sees it.
    struct Calendar {
        QString id;
        QString name;
        std::optional<QString> color; ///< as the server reports it; not interpreted
        bool readOnly = false;

        static Calendar decode(const json::Value& value);

        friend bool operator==(const Calendar&, const Calendar&) = default;
    };

    bool connected = false;
    std::optional<QString> username; ///< the account's Apple ID
    std::optional<bool> needsReconnect; ///< the link stopped working
    std::optional<QList<Calendar>> calendars; ///< kept with the status, not otherwise read

    static ICloudStatus decode(const json::Value& value);

    /// Whether the iCloud side can be used: connected and not in need of
    /// reconnecting.
    bool ready() const { return connected && needsReconnect != true; }
};

size_t qHash(const ICloudStatus::Calendar& calendar, size_t seed = 0) noexcept;
