#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;
class QWindow;

/// The window manager's own menu of a window (move, resize, keep above,
/// workspaces, close), as a right click on the title row opens it, and a
/// double click when the desktop says "menu".
///
/// On X11 the window manager is asked with the `_GTK_SHOW_WINDOW_MENU` client
/// message when it lists that atom in `_NET_SUPPORTED`. Wayland has `xdg_toplevel.show_window_menu`, but Qt 6.4 gives
/// no way to reach the toplevel or the last input serial without its private
/// headers, so there, and under a window manager without the message, the
/// window's own small menu stands in: the window actions Qt can do itself.
namespace windowmenu {

/// Opens the window manager's menu of `window` at `globalAt` (device
/// independent), else the stand-in menu there.
void show(QWidget* window, const QPoint& globalAt);

/// Asks the window manager for its menu; false where none can be reached.
bool showSystem(QWindow* window, const QPoint& globalAt);

/// The stand-in: "Minimise", "Maximise" or "Restore", and "Close" for
/// `window`, deleted once closed (the caller pops it up).
QMenu* standIn(QWidget* window);

/// Replaces the window manager's side (tests); nullptr restores it. The
/// replacement answers whether a menu opened.
void setSystemShower(std::function<bool(QWindow*, const QPoint&)> shower);
/// The stand-in menu last opened by `show`, while it is open (tests).
QMenu* openStandIn();

} // namespace windowmenu
