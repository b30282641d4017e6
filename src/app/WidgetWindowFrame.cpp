/*
 * Forwards the window questions and changes to a QWidget that may be destroyed at any time. With
 * the widget gone, setters do nothing and getters answer an empty rectangle, zero or false.
 */
#include "app/WidgetWindowFrame.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

WidgetWindowFrame::WidgetWindowFrame(QWidget* window)
    : m_window(window)
{
}

bool WidgetWindowFrame::exists() const
{
    return m_window;
}

QRect WidgetWindowFrame::geometry() const
{
    return m_window ? m_window->geometry() : QRect();
}

void WidgetWindowFrame::setGeometry(const QRect& frame)
{
    if (!m_window)
        return;
    if (placeable())
        m_window->setGeometry(frame);
    else
        m_window->resize(frame.size()); // the compositor places the window
}

void WidgetWindowFrame::update()
{
    if (m_window)
        m_window->update();
}

std::optional<QRect> WidgetWindowFrame::screenArea() const
{
    // A destroyed widget falls through to the primary screen as well, so an area returned here
    // does not prove that the window still exists.
    QScreen* screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

bool WidgetWindowFrame::fullScreen() const
{
    return m_window && m_window->isFullScreen();
}

bool WidgetWindowFrame::maximized() const
{
    return m_window && m_window->isMaximized();
}

bool WidgetWindowFrame::inLiveResize() const
{
    // Calling an empty std::function throws, so it is tested first.
    return resizingByHand && resizingByHand();
}

bool WidgetWindowFrame::placeable() const
{
    return placeableWindows();
}

int WidgetWindowFrame::minimumWidth() const
{
    return m_window ? m_window->minimumWidth() : 0;
}

void WidgetWindowFrame::setMinimumWidth(int width)
{
    if (m_window)
        m_window->setMinimumWidth(width);
}

bool WidgetWindowFrame::placeableWindows()
{
    // Matching the prefix also covers platform names such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}
