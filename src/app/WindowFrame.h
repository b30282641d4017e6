#pragma once

#include <QRect>

#include <optional>

class QWidget;

/// What the window-width animator needs of a top-level window: its frame, the
/// visible area of its screen, whether it is full screen, maximised or being
/// resized by hand, and its minimum width. `WidgetWindowFrame` is the real
/// one; tests use a fake.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    /// Whether the window still exists.
    virtual bool exists() const = 0;
    /// The window's frame in screen coordinates.
    virtual QRect geometry() const = 0;
    /// Moves and sizes the window at once; the picture follows on the next paint.
    virtual void setGeometry(const QRect& frame) = 0;
    /// Repaints the window (after the last step of a slide).
    virtual void update() = 0;
    /// The visible area (without panels and docks) of the window's screen, or
    /// of the primary screen; none without a screen.
    virtual std::optional<QRect> screenArea() const = 0;
    virtual bool fullScreen() const = 0;
    virtual bool maximized() const = 0;
    /// The user is resizing the window by hand.
    virtual bool inLiveResize() const = 0;
    /// Whether the window system lets the application read and set the
    /// window's position (Wayland does not: only sizes count there).
    virtual bool placeable() const = 0;
    virtual int minimumWidth() const = 0;
    virtual void setMinimumWidth(int width) = 0;
    /// The window as a widget, to open other windows over; none for fakes.
    virtual QWidget* widget() const { return nullptr; }
};
