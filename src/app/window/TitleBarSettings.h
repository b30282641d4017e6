#pragma once

#include "app/window/WindowButtonLayout.h"

#include <QObject>
#include <QVariant>

#include <optional>

/// The desktop's title-bar settings as the XDG desktop portal tells them
/// (org.freedesktop.portal.Settings, GNOME's "org.gnome.desktop.wm.preferences"):
/// "button-layout", which window buttons sit on which side, and
/// "action-double-click-titlebar", what a double click on the title row does.
/// Asked once without blocking, then followed through the portal's change
/// signal; until an answer comes, and without a portal, the fallback layout
/// and a double click that maximises.
///
/// GNOME's layout is heard only on the desktops that share GNOME's window
/// settings (see desktopFrom); elsewhere, where a portal's answer is at best
/// GNOME's default and not the desktop's, the buttons keep the fallback
/// layout. On KDE ("KDE" in XDG_CURRENT_DESKTOP) the layout is KWin's, read
/// from its "kwinrc" files (WindowButtonLayout::fromKwinrc) at once and again
/// whenever KWin is told to reload its settings (the signal "reloadConfig" of
/// org.kde.KWin at /KWin on the session bus, which KDE's settings send). Main
/// thread only.
class TitleBarSettings : public QObject {
    Q_OBJECT

public:
    enum class DoubleClick { ToggleMaximised, Minimise, Lower, Menu, None };
    /// Whose layout the title row follows.
    enum class Desktop { Gnome, Kde, Other };

    static TitleBarSettings& shared();
    /// Starts over with a fresh question to the portal (tests).
    static void resetForTesting();
    /// Fixes the settings whatever the portal says (tests, screenshots); none
    /// for both goes back to the defaults until the portal next tells a change.
    static void setOverride(std::optional<QString> buttonLayout, std::optional<QString> doubleClick);

    WindowButtonLayout layout() const { return m_layout; }
    DoubleClick doubleClick() const { return m_doubleClick; }

    /// GNOME's action names: "minimize", "lower", "menu", "none"; every other
    /// ("toggle-maximize" and its horizontal and vertical forms, "toggle-shade",
    /// unknown text) maximises or restores.
    static DoubleClick doubleClickFrom(const QString& action);

    /// The desktop named by XDG_CURRENT_DESKTOP's text (a colon-separated
    /// list, case ignored): KDE's when it names "KDE"; GNOME's family when it
    /// names GNOME or a desktop built on its settings ("GNOME", "GNOME-Flashback",
    /// "GNOME-Classic", "Unity", "Budgie", "Pantheon", "Cinnamon", "X-Cinnamon");
    /// any other, or none, is Other.
    static Desktop desktopFrom(const QString& currentDesktop);
    /// The session's desktop, from XDG_CURRENT_DESKTOP.
    static Desktop sessionDesktop();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void readKwin();

private:
    TitleBarSettings();
    void apply(const QString& key, const QVariant& value);

    WindowButtonLayout m_layout = WindowButtonLayout::fallback();
    DoubleClick m_doubleClick = DoubleClick::ToggleMaximised;
    bool m_fixed = false;
    Desktop m_desktop = Desktop::Other;
};
