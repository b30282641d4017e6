#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

class QWindow;

/// A transparent area that moves its window: a press that travels 4 pixels
/// with the button down starts the system move; a release before that is a
/// click, reported through the class-wide `clicked` (only when the area takes
/// clicks). A double click does what the desktop's setting says
/// (`TitleBarSettings`: maximise or restore by default; "menu" opens the window
/// manager's window menu, `windowmenu`); a right click opens that window menu,
/// as a right click on a window manager's own title bar does. Moves are left
/// to the window system (on Wayland they cannot be seen), so a click is
/// decided by the pointer alone.
class WindowDragArea : public QWidget {
    Q_OBJECT

public:
    /// How far the pointer travels before the press becomes a move.
    static constexpr double slop = 4;

    explicit WindowDragArea(bool clicks = true, QWidget* parent = nullptr);

    bool clicks() const { return m_clicks; }
    void setClicks(bool clicks) { m_clicks = clicks; }

    /// The action for a click that did not move the window; one for every area.
    static void setClicked(std::function<void()> action);
    static void click();

    /// Follows a press on `source` (at `globalPress`): once the pointer has
    /// travelled `slop` with the left button down, the window starts its system
    /// move; a release before that calls `unmoved`. Also for shields over the
    /// chrome that move the window.
    static void drag(QWidget* source, const QPointF& globalPress, std::function<void()> unmoved);
    /// A press on `source` taken as one on the title row: a right click opens
    /// the window menu where it happened, a left press follows `drag` (a click reported with
    /// `clicks`). False, and the event left alone, for any other button.
    static bool press(QWidget* source, QMouseEvent* event, bool clicks);
    /// A double click on `source` taken as one on the title row (the desktop's
    /// action); false, and the event left alone, for any other button.
    static bool doublePress(QWidget* source, QMouseEvent* event);
    /// Maximises the window, or restores it when maximised.
    static void toggleMaximised(QWidget* window);
    /// The desktop's double-click action on the title row, for `window`
    /// (a menu opens at `globalAt`).
    static void doubleClicked(QWidget* window, const QPoint& globalAt);

    /// What starts a system move; tests replace it (nullptr restores the window's own).
    static void setMoveStarter(std::function<bool(QWindow*)> starter);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_clicks;
};
