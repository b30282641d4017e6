#include "app/window/WindowMenu.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>

#if __has_include(<xcb/xcb.h>) && defined(TOLVA_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define TOLVA_X11_WINDOW_MENU 1
#endif

using namespace Qt::StringLiterals;

namespace {

std::function<bool(QWindow*, const QPoint&)>& systemShower()
{
    static std::function<bool(QWindow*, const QPoint&)> shower;
    return shower;
}

QPointer<QMenu>& lastStandIn()
{
    static QPointer<QMenu> menu;
    return menu;
}

#ifdef TOLVA_X11_WINDOW_MENU
xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name)
{
    // The 1 means only-if-exists: the server creates no atom, and a name nobody has interned comes
    // back as XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

// Whether the window manager lists `atom` in the root's "_NET_SUPPORTED".
bool supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    const xcb_atom_t list = atomNamed(connection, "_NET_SUPPORTED");
    if (list == XCB_ATOM_NONE || atom == XCB_ATOM_NONE)
        return false;
    uint32_t offset = 0;
    // A long list comes in parts; offsets count 32-bit units.
    for (int part = 0; part < 64; ++part) {
        // One part holds at most 1024 atoms, so the loop reads up to 65536; a list of 1500 takes
        // two requests, at offsets 0 and 1024.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_ATOM, offset, 1024), nullptr);
        if (!reply)
            return false;
        const bool atoms = reply->type == XCB_ATOM_ATOM && reply->format == 32;
        const int count = atoms ? xcb_get_property_value_length(reply) / 4 : 0;
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = values[i] == atom;
        const uint32_t after = reply->bytes_after;
        free(reply);
        if (found)
            return true;
        // No bytes after this part means the list is read to its end. A count of 0 would leave the
        // offset unchanged and repeat the same request.
        if (after == 0 || count == 0)
            return false;
        offset += uint32_t(count);
    }
    return false;
}

bool x11WindowMenu(QWindow* window, const QPoint& globalAt)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto id = xcb_window_t(window->winId());
    // The tree is queried for its root alone: the support list, the pointer's place and the
    // message below all refer to the root of this window's screen.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    if (!tree)
        return false;
    const xcb_window_t root = tree->root;
    free(tree);
    const xcb_atom_t menu = atomNamed(connection, "_GTK_SHOW_WINDOW_MENU");
    if (!supported(connection, root, menu))
        return false;
    // The place in the root's own pixels: where the pointer is (it has not
    // moved since the click), else the given point scaled to them.
    int x = int(std::lround(globalAt.x() * window->devicePixelRatio()));
    int y = int(std::lround(globalAt.y() * window->devicePixelRatio()));
    if (xcb_query_pointer_reply_t* pointer
        = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr)) {
        // On another screen the pointer's coordinates belong to a different root, so the scaled
        // point stays: at a ratio of 2, (100, 50) becomes (200, 100).
        if (pointer->same_screen) {
            x = pointer->root_x;
            y = pointer->root_y;
        }
        free(pointer);
    }
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = menu;
    // The pointer device; the window managers read only the place.
    event.data.data32[0] = 0;
    event.data.data32[1] = uint32_t(x);
    event.data.data32[2] = uint32_t(y);
    // The press's grab would keep the pointer from the window manager's menu.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Sent to the root with these two masks, the message reaches the window manager, which listens
    // for them there; event.window names the window meant.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    // xcb buffers requests, so the flush is what sends the ungrab and the message now. True means
    // the request went out, not that a menu appeared.
    xcb_flush(connection);
    return true;
}
#endif

} // namespace

namespace windowmenu {

bool showSystem(QWindow* window, const QPoint& globalAt)
{
    if (!window)
        return false;
#ifdef TOLVA_X11_WINDOW_MENU
    if (QGuiApplication::platformName() == u"xcb"_s)
        return x11WindowMenu(window, globalAt);
#else
    Q_UNUSED(globalAt)
#endif
    return false;
}

QMenu* standIn(QWidget* window)
{
    auto* menu = new QMenu(window);
    // Each call makes a new menu, so it frees itself on closing, and lastStandIn() turns null with
    // it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> target = window;
    QAction* minimise = menu->addAction(QCoreApplication::translate("WindowMenu", "Minimise"));
    QObject::connect(minimise, &QAction::triggered, menu, [target] {
        if (target)
            target->showMinimized();
    });
    // The state is read once, so the label and its action agree even if the window changes while
    // the menu is open.
    const bool maximised = window && window->isMaximized();
    QAction* size = menu->addAction(maximised ? QCoreApplication::translate("WindowMenu", "Restore")
                                              : QCoreApplication::translate("WindowMenu", "Maximise"));
    QObject::connect(size, &QAction::triggered, menu, [target, maximised] {
        if (!target)
            return;
        if (maximised)
            target->showNormal();
        else
            target->showMaximized();
    });
    menu->addSeparator();
    QAction* close = menu->addAction(QCoreApplication::translate("WindowMenu", "Close"));
    QObject::connect(close, &QAction::triggered, menu, [target] {
        if (target)
            target->close();
    });
    return menu;
}

void show(QWidget* window, const QPoint& globalAt)
{
    if (!window)
        return;
    QWindow* native = window->windowHandle();
    const bool shown = systemShower() ? systemShower()(native, globalAt) : showSystem(native, globalAt);
    if (shown)
        return;
    QMenu* menu = standIn(window);
    lastStandIn() = menu;
    menu->popup(globalAt);
}

void setSystemShower(std::function<bool(QWindow*, const QPoint&)> shower)
{
    systemShower() = std::move(shower);
}

QMenu* openStandIn()
{
    QMenu* menu = lastStandIn();
    return menu && menu->isVisible() ? menu : nullptr;
}

} // namespace windowmenu
