#pragma once

#include "base/Json.h"
#include "base/RGB.h"
#include "records/AdminPage.h"
#include "records/StructureSettings.h"

#include <QList>
#include <QString>

#include <optional>

/// One availability definition of the server: the calendar events that make
/// up the bookable time, the booking pages through which it is booked, and
/// the settings that shape its slots. Identified by `id`. Statuses and modes
/// stay free text, so values this client does not know pass through.
struct Structure {
    QString id;
    QString status; ///< "live", "paused", "deleted", or another text (not live)
    QString name;
    std::optional<QString> description;
    QString eventName; ///< the title of the events read as available time
    std::optional<QString> color; ///< hex, with or without "#"; read through rgb()
    std::optional<QString> icon; ///< a name of the named icon set
    std::optional<QString> mode; ///< "auto" (divided) or "manual" (whole); absent counts as "auto"
    std::optional<QString> bookingsCalendarId;
    QList<AdminPage> pages; ///< in server order, archived ones included
    std::optional<StructureSettings> settings;
    std::optional<QString> resourceId; ///< set when it stands for a workspace resource's availability
    std::optional<QString> workspaceId;
    std::optional<QString> availabilityCalendarId; ///< absent: one of the account's availability calendars

    static Structure decode(const json::Value& value);

    /// Whether the server has deleted it; a deleted structure is kept in the
    /// overview but shown and edited nowhere.
    bool isDeleted() const;
    /// The pages that are not archived, in order.
    QList<AdminPage> livePages() const;
    /// The colour of `color`, when it reads as one.
    std::optional<RGB> rgb() const;
    /// The shortest part of a whole slot that may be booked, in minutes:
    /// only for "manual" structures whose settings allow parts.
    std::optional<qint64> partMinutes() const;

    friend bool operator==(const Structure&, const Structure&) = default;
};

size_t qHash(const Structure& structure, size_t seed = 0) noexcept;
