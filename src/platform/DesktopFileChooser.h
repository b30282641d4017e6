#pragma once

#include <QDBusConnection>

#include <optional>

/// Whether a file dialog is the desktop's own chooser or the one Qt draws.
///
/// Qt hands its file dialogs to the platform theme. The XDG desktop portal's
/// theme ("xdgdesktopportal", Debian's qt6-xdgdesktopportal-platformtheme)
/// shows the desktop's chooser through the portal
/// (org.freedesktop.portal.FileChooser), on GNOME, KDE and every desktop
/// that runs a portal, and keeps the desktop's own theme for the rest. Its
/// dialog never opens where no portal answers, though, so a dialog is the
/// platform's only once the portal has said it has a chooser; until then,
/// and without one, it is Qt's own.
///
/// A theme the user names (QT_QPA_PLATFORMTHEME) is kept, and only the
/// portal's depends on the portal. Main thread only.
class DesktopFileChooser {
public:
    /// Before the application object exists: asks Qt for the portal's theme
    /// unless a theme is named already. Once the application object exists,
    /// call settle().
    static void preferPortal();
    /// After the application object exists: takes back the theme's name
    /// from the environment where preferPortal put it there (the programs
    /// this one starts choose their own), and asks the portal on `bus`,
    /// without blocking, whether it offers its chooser.
    static void settle(const QDBusConnection& bus);

    /// Whether the theme Qt was asked for is the portal's.
    static bool portalTheme();
    /// The portal's answer: none until it came.
    static std::optional<bool> portalChooser();
    /// Whether a file dialog may be the platform's: always, unless the theme
    /// is the portal's and the portal has not said it has a chooser.
    static bool platformDialogs();

    /// Starts over (tests): no theme asked for, no answer.
    static void resetForTesting();
};
