#include "platform/WindowActivation.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(TOLVA_WITH_XCB) && QT_CONFIG(xcb)
#define TOLVA_ACTIVATES_ON_X11 1
#include <xcb/xcb.h>
#endif

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcActivation, "com.tolva.platform.activation", QtInfoMsg)

namespace {

WindowActivation::Hook& hook()
{
    static WindowActivation::Hook installed;
    return installed;
}

#ifdef TOLVA_ACTIVATES_ON_X11

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The startup notification's "remove" message, its id quoted; it goes to the
// root window in pieces of 20 bytes, the first one marked as the beginning.
void endStartup(xcb_connection_t* connection, xcb_window_t root, xcb_window_t from, const QByteArray& startupId)
{
    QByteArray text = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            text.append('\\');
        text.append(c);
    }
    text.append('"');
    text.append('\0');
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    constexpr qsizetype piece = 20;
    for (qsizetype sent = 0; sent < text.size(); sent += piece) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, text.constData() + sent, size_t(std::min(piece, text.size() - sent)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
}

// Asks the window manager to activate `window` as of `time`, the moment the
// user launched, which its focus-stealing guard weighs.
void activateAt(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, quint32 time)
{
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = active;
    event.data.data32[0] = 1; // asked by an application
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&event));
}

bool activateOnX11(QWindow* window, const LaunchToken& token)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.data)
        return false;
    const xcb_window_t root = screens.data->root;
    const xcb_window_t own = window ? xcb_window_t(window->winId()) : root;
    const quint32 time = LaunchToken::timestamp(token.startupId);
    if (window) {
        // Qt's own request (kept back until the window is mapped, and
        // falling back to input focus where the window manager has no
        // activation), then one as of the launch, which a window manager
        // guarding against focus stealing weighs.
        window->requestActivate();
        if (time != 0)
            activateAt(connection, root, own, time);
    }
    if (!token.startupId.isEmpty())
        endStartup(connection, root, own, token.startupId);
    xcb_flush(connection);
    return true;
}

#endif

} // namespace

void WindowActivation::activate(QWindow* window, const LaunchToken& token)
{
    if (hook()) {
        hook()(window, token);
        return;
    }
    platformActivate(window, token);
}

void WindowActivation::setHook(Hook installed)
{
    hook() = std::move(installed);
}

void WindowActivation::platformActivate(QWindow* window, const LaunchToken& token)
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"_s)) {
        if (!window)
            return;
        // Qt's Wayland shell activates with the token in the environment and
        // takes it out; it is removed here too, so no later request reuses it.
        if (!token.activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token.activationToken);
        window->requestActivate();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
#ifdef TOLVA_ACTIVATES_ON_X11
    if (platform == u"xcb"_s && activateOnX11(window, token))
        return;
#endif
    if (window)
        window->requestActivate();
    else
        qCDebug(lcActivation) << "no window to activate";
}
