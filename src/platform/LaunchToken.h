#pragma once

#include <QByteArray>

/// What the desktop's launcher gave a launch for bringing its window forward:
/// the X11 startup notification id ("DESKTOP_STARTUP_ID") and the Wayland
/// xdg-activation token ("XDG_ACTIVATION_TOKEN"). Either may be empty.
///
/// Both come from outside: they are kept only as opaque tokens of printable
/// ASCII within `maxSize` bytes, and anything else is dropped.
struct LaunchToken {
    static constexpr qsizetype maxSize = 512;

    QByteArray startupId;
    QByteArray activationToken;

    bool isEmpty() const { return startupId.isEmpty() && activationToken.isEmpty(); }
    bool operator==(const LaunchToken&) const = default;

    /// The tokens of this process's environment. Read before the application
    /// object exists: the X11 platform takes "DESKTOP_STARTUP_ID" out of the
    /// environment as it connects.
    static LaunchToken fromEnvironment();
    /// `token` when it is a usable token, else empty.
    static QByteArray checked(const QByteArray& token);
    /// The X server time a startup id carries ("..._TIME<time>"), or 0.
    static quint32 timestamp(const QByteArray& startupId);
};
