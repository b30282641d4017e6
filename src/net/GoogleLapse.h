#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// The server's notice that its link with Google Calendar is out of step.
struct GoogleLapse {
    QString message;
    /// When the lapse began, when the server says.
    std::optional<QDateTime> since;

    bool operator==(const GoogleLapse&) const = default;
};
