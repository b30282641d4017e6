#pragma once

#include "platform/LaunchToken.h"

#include <functional>

class QWindow;

/// Brings a window forward for a launch handed over by another process, with
/// the token the desktop's launcher gave that launch, and ends the launch's
/// startup notification so the launcher stops showing it as starting.
///
/// On Wayland the xdg-activation token is what lets the compositor give the
/// window focus: Qt's Wayland shell activates with the token it finds in
/// "XDG_ACTIVATION_TOKEN" when asked to, so the token is set there around
/// `requestActivate`. On X11 the startup id's sequence is ended with its
/// "remove" message, and the window activated with the id's time.
class WindowActivation {
public:
    using Hook = std::function<void(QWindow* window, const LaunchToken& token)>;

    /// Activates `window` (raised and shown by the caller) with `token`. With
    /// no window, only ends the launch's startup.
    static void activate(QWindow* window, const LaunchToken& token);

    /// Replaces the platform's way of activating (tests); an empty hook
    /// restores it.
    static void setHook(Hook hook);

private:
    static void platformActivate(QWindow* window, const LaunchToken& token);
};
