/*
 * Hands display preferences on to the static state of Theme and WindowChrome and to the window's
 * own colour scheme. The window is held weakly, so the settings still apply once it is gone.
 */
#include "app/window/WindowDisplayHost.h"

#include "app/window/WindowChrome.h"
#include "shared/AppProfile.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

using namespace Qt::StringLiterals;

WindowDisplayHost::WindowDisplayHost(QWidget* window)
    : m_window(window)
{
}

void WindowDisplayHost::setBlackDark(bool on)
{
    Theme::setBlackDark(on);
    if (m_window)
        m_window->update();
}

void WindowDisplayHost::setTranslucent(bool on)
{
    Theme::setTranslucent(on);
    if (m_window)
        m_window->update();
}

void WindowDisplayHost::setExtraRounded(bool on)
{
    WindowChrome::setExtraRounded(on);
}

void WindowDisplayHost::applyAppearance(int appearance)
{
    if (!m_window)
        return;
    if (WindowChrome::appearanceFrom(AppProfile::standardDefaults().string(u"OVAppearance"_s)))
        return;
    // Stays empty for any value other than 1 or 2, so 0 passes no fixed scheme on.
    std::optional<bool> dark;
    if (appearance == 1)
        dark = false;
    else if (appearance == 2)
        dark = true;
    ColorScheme::setDark(m_window, dark);
}

void WindowDisplayHost::placeAll()
{
    WindowChrome::shared().placeAll();
}
