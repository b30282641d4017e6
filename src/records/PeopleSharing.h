#pragma once

#include "base/Json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

/// The signed-in user's own sharing settings as the server keeps them: which
/// availabilities make up work time, how non-work time is made, which
/// calendars make shared time busy, how far ahead it reaches, and whether
/// others can find the user. A new record holds the server's defaults.
struct PeopleSharing {
    enum class NonWorkMode { availabilities, outsideWork };

    /// Availability (structure) ids that make up work time.
    QStringList workIds;
    NonWorkMode nonWorkMode = NonWorkMode::availabilities;
    /// With `availabilities`: the ids that make up non-work time.
    QStringList nonWorkIds;
    /// With `availabilities`: work time is taken out of non-work time.
    bool subtractWork = true;
    /// With `outsideWork`: the daily window, "HH:mm".
    QString dayStart = QStringLiteral("08:00");
    QString dayEnd = QStringLiteral("22:00");
    /// The settings carry their own choice of busy calendars.
    bool busyOwn = false;
    /// With `busyOwn`: every calendar counts.
    bool busyAll = true;
    /// With `busyOwn` and not `busyAll`: the calendars that count.
    QStringList busyIds;
    qint64 horizonDays = 182;
    bool discoverable = true;

    /// Reads the nested form. "work", "nonWork" and "busyCalendars" forgive
    /// any shape; a wrong type anywhere else fails the reading.
    static PeopleSharing decode(const json::Value& value);
    /// The nested form with every key, the body of the settings update. It is
    /// built key by key, so it cannot fail or come out empty.
    QJsonObject json() const;

    friend bool operator==(const PeopleSharing&, const PeopleSharing&) = default;
};

namespace nonWorkMode {
QString rawValue(PeopleSharing::NonWorkMode mode);
std::optional<PeopleSharing::NonWorkMode> fromRawValue(QStringView text);
} // namespace nonWorkMode
