/*
 * Gives frameless windows their own buttons, rounded corners and resizable edges. attach()
 * prepares a window and records it with its buttons and corner mask; from then on an event filter
 * on the application and the title-bar settings' change signal lead back to round() and place().
 * round() works out the corner radius and rim from the setting, the window's state and the
 * compositor, and place() puts the buttons where the desktop's layout wants them, with the mask
 * above everything. The same filter turns presses in the edge band into system resizes. Windows
 * and widgets are held by guarded pointers, so any of them may be destroyed before its record
 * goes.
 */
#include "app/window/WindowChrome.h"

#include "app/window/TitleBarSettings.h"
#include "app/window/WindowCorner.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowGeometry.h"
#include "shared/AppProfile.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if __has_include(<xcb/xcb.h>) && defined(TOLVA_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define TOLVA_X11_COMPOSITOR 1
#endif

using namespace Qt::StringLiterals;

namespace {

// Empty until extraRounded() first reads the stored setting or setExtraRounded() gives a value;
// after that the stored setting is not read again until a reset.
std::optional<bool>& extraRoundedSetting()
{
    static std::optional<bool> setting;
    return setting;
}

// While this holds a value, compositor() returns it without asking the platform.
std::optional<bool>& compositorOverride()
{
    static std::optional<bool> present;
    return present;
}

#ifdef TOLVA_X11_COMPOSITOR
// A compositing manager owns the selection "_NET_WM_CM_S<screen>".
bool x11Compositor()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    // A dot counts only after the last colon, since a host name may hold dots too: ":0.1" gives
    // screen 1, ":0" and "my.host:0" give screen 0.
    if (const qsizetype dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':') && dot >= 0)
        screen = display.mid(dot + 1).toInt();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for the atom only if it already exists, so no atom means that nobody has claimed
    // the selection. Both requests wait for the server's answer, and each reply is the caller's to
    // free.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool owned = owner->owner != XCB_NONE;
    free(owner);
    return owned;
}
#endif

} // namespace

// ---- The rules ----

double WindowChrome::radiusFor(bool extraRounded, bool square, bool compositor)
{
    // Corners are cut only where a compositor can show what lies behind them, and a maximised or
    // full-screen window fills its area to the edge.
    if (square || !compositor)
        return 0;
    return extraRounded ? windowmetrics::cornerRadius : windowmetrics::standardRadius;
}

int WindowChrome::rimFor(bool extraRounded, double radius, bool darkGround)
{
    return extraRounded && radius > 0 && darkGround ? 1 : 0;
}

bool WindowChrome::extraRoundedFrom(const QVariant& stored)
{
    // Only a clear "no" turns the setting off: the flag false or the exact text "false". A missing
    // value, a number or "FALSE" counts as on.
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // Settings files keep flags as text.
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text == u"true"_s)
            return true;
        if (text == u"false"_s)
            return false;
    }
    return true;
}

std::optional<bool> WindowChrome::appearanceFrom(const std::optional<QString>& stored)
{
    // No stored choice gives none, which makes attach() leave the window's scheme alone. Any text
    // other than "dark" means light.
    if (!stored)
        return std::nullopt;
    return *stored == u"dark"_s;
}

int WindowChrome::buttonY(int height)
{
    // In a row 46 high, a button 24 high starts at (46 - 24) / 2 = 11; half pixels round away from
    // zero.
    return int(std::lround((windowmetrics::rowHeight - height) / 2.0));
}

// ---- Settings ----

bool WindowChrome::extraRounded()
{
    if (!extraRoundedSetting())
        extraRoundedSetting() = extraRoundedFrom(AppProfile::defaults().value(u"extraRoundedCorners"_s));
    return *extraRoundedSetting();
}

void WindowChrome::setExtraRounded(bool on)
{
    // This only stores the value; an attached window takes it up the next time round() runs for
    // it.
    extraRoundedSetting() = on;
}

bool WindowChrome::compositor()
{
    if (compositorOverride())
        return *compositorOverride();
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"_s))
        return true;
#ifdef TOLVA_X11_COMPOSITOR
    // On X11 the question is put to the server at each call, so the answer can change while the
    // application runs.
    if (platform == u"xcb"_s)
        return x11Compositor();
#endif
    return false;
}

void WindowChrome::setCompositorOverride(std::optional<bool> present)
{
    compositorOverride() = present;
}

// ---- The chrome ----

WindowChrome& WindowChrome::shared()
{
    // Never deleted, so it is not torn down with the static objects at exit.
    static WindowChrome* chrome = new WindowChrome;
    return *chrome;
}

void WindowChrome::resetForTesting()
{
    WindowChrome& chrome = shared();
    // The buttons and masks are children of their windows; if a window has already gone, so have
    // they, and the guarded pointers read null here.
    for (const Attached& attached : std::as_const(chrome.m_windows)) {
        for (const QPointer<WindowButton>& button : attached.buttons)
            delete button.data();
        delete attached.mask.data();
    }
    // With the list empty, the next attach() counts as the first again and sets up the filter and
    // the connection.
    chrome.m_windows.clear();
    chrome.m_lightsHidden = false;
    extraRoundedSetting().reset();
    compositorOverride().reset();
}

WindowChrome::Attached* WindowChrome::find(const QWidget* window)
{
    // The result points into m_windows, so it must not be kept across a change of that list.
    for (Attached& attached : m_windows)
        if (attached.window == window)
            return &attached;
    return nullptr;
}

const WindowChrome::Attached* WindowChrome::find(const QWidget* window) const
{
    for (const Attached& attached : m_windows)
        if (attached.window == window)
            return &attached;
    return nullptr;
}

QList<WindowButton*> WindowChrome::buttons(QWidget* window) const
{
    QList<WindowButton*> list;
    if (const Attached* attached = find(window))
        for (const QPointer<WindowButton>& button : attached->buttons)
            list << button.data();
    return list;
}

WindowCornerMask* WindowChrome::cornerMask(QWidget* window) const
{
    const Attached* attached = find(window);
    return attached ? attached->mask.data() : nullptr;
}

void WindowChrome::attach(QWidget* window)
{
    if (!window)
        return;
    if (find(window)) {
        // Attaching twice makes no second set of buttons; it only puts the present ones in place.
        place(window);
        return;
    }
    // Records of destroyed windows go first, so that the count below tells whether this is the
    // only live window.
    m_windows.removeIf([](const Attached& attached) { return !attached.window; });
    Attached attached;
    attached.window = window;
    // Frameless and, with a compositor, translucent: both must be set before
    // the native window exists.
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (compositor())
        window->setAttribute(Qt::WA_TranslucentBackground, true);
    // A larger minimum height that the window already has is kept, while its minimum width is
    // replaced.
    window->setMinimumSize(int(windowmetrics::plainWidth), std::max(window->minimumHeight(), 560));
    for (WindowButton::Kind kind :
        { WindowButton::Kind::Close, WindowButton::Kind::Minimise, WindowButton::Kind::Zoom }) {
        auto* button = new WindowButton(kind, window);
        QPointer<QWidget> target = window;
        // With the window as the context, the connection ends when the window goes. The kind is
        // captured by value because the loop variable changes.
        connect(button, &WindowButton::pressed, window, [target, kind] {
            if (!target)
                return;
            if (kind == WindowButton::Kind::Close)
                target->close();
            else if (kind == WindowButton::Kind::Minimise)
                target->showMinimized();
            else
                WindowDragArea::toggleMaximised(target);
        });
        attached.buttons << button;
    }
    attached.mask = new WindowCornerMask(window);
    // The record must be in the list before round() and place(), which look the window up there
    // and do nothing without it.
    m_windows << attached;
    // The scheme is set before round(), since the rim depends on how dark the window's ground is.
    if (const std::optional<bool> dark = appearanceFrom(AppProfile::standardDefaults().string(u"OVAppearance"_s)))
        ColorScheme::setDark(window, *dark);
    // One filter on the application sees the windows' own events and their
    // native windows' presses before any widget.
    if (m_windows.size() == 1) {
        qApp->installEventFilter(this);
        connect(&TitleBarSettings::shared(), &TitleBarSettings::changed, this, &WindowChrome::placeAll,
            Qt::UniqueConnection);
    }
    round(window);
    place(window);
}

bool WindowChrome::square(const QWidget* window) const
{
    return window->isMaximized() || window->isFullScreen();
}

void WindowChrome::place(QWidget* window)
{
    Attached* attached = find(window);
    if (!attached)
        return;
    // The mask spans the whole window, so it has to follow each change of size.
    if (attached->mask) {
        if (attached->mask->geometry() != window->rect())
            attached->mask->setGeometry(window->rect());
    }
    // In full screen the bar keeps no room for them.
    if (window->isFullScreen()) {
        for (WindowButton* button : std::as_const(attached->buttons))
            if (button && !button->isHidden())
                button->hide();
        // Leaving full screen arrives as a window state change, and the filter then calls place()
        // again, which brings the buttons back.
        return;
    }
    const WindowButtonLayout layout = TitleBarSettings::shared().layout();
    QList<std::pair<int, WindowButton*>> placed;
    for (WindowButton* button : std::as_const(attached->buttons)) {
        if (!button)
            continue;
        const int x = layout.x(button->kind(), window->width());
        const bool shown = !m_lightsHidden && x >= 0;
        // isHidden() tells the button's own flag, not whether it can be seen, so this also works
        // while the window is not yet shown. The two being equal means that the button is in the
        // wrong state: hidden but wanted, or present but not wanted.
        if (button->isHidden() == shown)
            button->setVisible(shown);
        // A button missing from the layout has just been hidden and needs no place. One hidden
        // through m_lightsHidden has an x and is still positioned, so it is in the right spot when
        // it returns.
        if (x < 0)
            continue;
        // Zoom's glyph follows the window's state.
        button->update();
        const QRect frame(QPoint(x, buttonY(buttonSize)), QSize(buttonSize, buttonSize));
        if (button->geometry() != frame)
            button->setGeometry(frame);
        placed.append({ x, button });
    }
    // Raised from left to right: above the content, and read in the order
    // they are seen (a reader follows the order of the window's children).
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, button] : std::as_const(placed))
        button->raise();
    // The mask goes up last because it cuts away whatever was painted beneath it, the buttons
    // included.
    if (attached->mask)
        attached->mask->raise();
}

void WindowChrome::round(QWidget* window)
{
    Attached* attached = find(window);
    if (!attached)
        return;
    const double radius = radiusFor(extraRounded(), square(window), compositor());
    WindowCorner::shared().setRadius(radius);
    // The ground colour's own luminance decides here, not the scheme's flag.
    const bool darkGround = Theme::window(ColorScheme::isDark(window)).luminance() < 0.5;
    if (attached->mask)
        attached->mask->set(radius, rimFor(extraRounded(), radius, darkGround));
}

void WindowChrome::placeAll()
{
    // Once the dead records are gone, the loop can use each window without a null test.
    m_windows.removeIf([](const Attached& attached) { return !attached.window; });
    for (const Attached& attached : std::as_const(m_windows)) {
        round(attached.window);
        place(attached.window);
    }
}

void WindowChrome::setLightsHidden(bool hidden)
{
    // The flag holds for all attached windows; an unchanged value moves nothing.
    if (hidden == m_lightsHidden)
        return;
    m_lightsHidden = hidden;
    for (const Attached& attached : std::as_const(m_windows))
        if (attached.window)
            place(attached.window);
}

Qt::Edges WindowChrome::edgesAt(const QWidget* window, const QPointF& point) const
{
    Qt::Edges edges;
    // A maximised or full-screen window has no edges to pull.
    if (square(window))
        return edges;
    // A point in two bands gets both edges, which makes a corner. With a band of 5 in a window 800
    // wide, x from 0 up to 5 is the left edge and x from 795 the right.
    const double band = resizeBand;
    if (point.x() < band)
        edges |= Qt::LeftEdge;
    if (point.x() >= window->width() - band)
        edges |= Qt::RightEdge;
    if (point.y() < band)
        edges |= Qt::TopEdge;
    if (point.y() >= window->height() - band)
        edges |= Qt::BottomEdge;
    return edges;
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && find(widget)) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
        case QEvent::ActivationChange:
            round(widget);
            place(widget);
            break;
        default:
            break;
        }
        // The window still gets its event: the chrome only follows it.
        return false;
    }
    // The edge band: presses reach the native window before any widget.
    const QEvent::Type type = event->type();
    // The filter sees every event of the application's main thread, so the cheap test of the type
    // comes before the cast and the search.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return false;
    auto* native = qobject_cast<QWindow*>(watched);
    if (!native)
        return false;
    for (const Attached& attached : std::as_const(m_windows)) {
        QWidget* window = attached.window;
        // A window has no handle until its native window exists, so it cannot match before that.
        if (!window || window->windowHandle() != native)
            continue;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(window, mouse->position());
        if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
            // Override cursors form a stack for the whole application. The flag, shared by all
            // windows, records whether one of ours is on it: entering the band pushes one, moving
            // along it changes that one, and leaving pops it. Without the flag each move would
            // push another.
            static bool overridden = false;
            Qt::CursorShape shape = Qt::ArrowCursor;
            if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                shape = Qt::SizeFDiagCursor;
            else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
                shape = Qt::SizeBDiagCursor;
            else if (edges & (Qt::LeftEdge | Qt::RightEdge))
                shape = Qt::SizeHorCursor;
            else if (edges & (Qt::TopEdge | Qt::BottomEdge))
                shape = Qt::SizeVerCursor;
            if (edges && !overridden) {
                QGuiApplication::setOverrideCursor(shape);
                overridden = true;
            } else if (edges && overridden) {
                QGuiApplication::changeOverrideCursor(shape);
            } else if (!edges && overridden) {
                QGuiApplication::restoreOverrideCursor();
                overridden = false;
            }
            // Moves are passed on, so hovering still works for the widgets under the band.
            return false;
        }
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges) {
            // The signal tells of a resize only when the platform really began one. The press is
            // swallowed either way, so a widget under the band does not see it.
            if (native->startSystemResize(edges))
                Q_EMIT resizeByHandStarted(window);
            return true;
        }
        return false;
    }
    return false;
}

// ---- Buttons ----

WindowButton::WindowButton(Kind kind, QWidget* window)
    : QWidget(window)
    , m_kind(kind)
{
    setFixedSize(WindowChrome::buttonSize, WindowChrome::buttonSize);
    setCursor(Qt::ArrowCursor);
    controlaccessibility::setRole(this, QAccessible::Button);
    setAccessibleName(name(kind));
}

QSize WindowButton::sizeHint() const
{
    return { WindowChrome::buttonSize, WindowChrome::buttonSize };
}

void WindowButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_over = true;
    update();
}

void WindowButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_over = false;
    // The press is forgotten along with the hover, so the button is not left drawn as held.
    m_down = false;
    update();
}

void WindowButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Other mouse buttons are left to the parent widget.
        event->ignore();
        return;
    }
    m_down = true;
    update();
}

void WindowButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Decided before m_down is cleared: a press counts only when it began on this button and is
    // let go over it. The signal comes last, since its handler may close the window.
    const bool fire = m_down && rect().contains(event->position().toPoint());
    m_down = false;
    update();
    if (fire)
        Q_EMIT pressed();
}

QString WindowButton::name(Kind kind)
{
    // The Window menu's words for the same actions.
    switch (kind) {
    case Kind::Close:
        return u"Close"_s;
    case Kind::Minimise:
        return u"Minimise"_s;
    case Kind::Zoom:
        break;
    }
    return u"Zoom"_s;
}

void WindowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = TolvaPalette::of(this).icon();
    if (m_over || m_down) {
        QColor ground = ink;
        // The disc is the glyph's own colour, at 12% under the pointer and 24% while held.
        ground.setAlphaF(m_down ? 0.24f : 0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(QRectF(rect()));
    }
    // A 16-pixel symbolic glyph in the middle, drawn with 1.5-pixel lines.
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = QRectF(rect()).center();
    // Read at each paint; place() asks for a repaint after a state change, so the glyph keeps up.
    const bool maximised = window() && window()->isMaximized();
    switch (m_kind) {
    case Kind::Close: {
        const double r = 3.75;
        painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    }
    case Kind::Minimise:
        painter.drawLine(c + QPointF(-4, 3.5), c + QPointF(4, 3.5));
        break;
    case Kind::Zoom:
        if (maximised) {
            // Two overlapping squares: the front one runs from -4.25 to 2.25 across and from -2.25
            // to 4.25 down. The path draws only the part of the back one that shows, 2 pixels up
            // and to the right, starting and ending on the front one's outline.
            painter.drawRoundedRect(QRectF(c + QPointF(-4.25, -2.25), QSizeF(6.5, 6.5)), 1, 1);
            QPainterPath back;
            back.moveTo(c + QPointF(-2.25, -2.25));
            back.lineTo(c + QPointF(-2.25, -4.25));
            back.lineTo(c + QPointF(4.25, -4.25));
            back.lineTo(c + QPointF(4.25, 2.25));
            back.lineTo(c + QPointF(2.25, 2.25));
            painter.drawPath(back);
        } else {
            painter.drawRoundedRect(QRectF(c + QPointF(-4, -4), QSizeF(8, 8)), 1, 1);
        }
        break;
    }
}

// ---- Corner mask ----

WindowCornerMask::WindowCornerMask(QWidget* window)
    : QWidget(window)
{
    // The mask lies over the whole window, so without this it would take every press meant for the
    // content.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
}

void WindowCornerMask::set(double radius, int rim)
{
    // round() calls this on every resize, mostly with unchanged values, which need no repaint.
    if (radius == m_radius && rim == m_rim)
        return;
    m_radius = radius;
    m_rim = rim;
    update();
}

void WindowCornerMask::paintEvent(QPaintEvent*)
{
    // With square corners there is nothing to cut and no rim to draw.
    if (m_radius <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The full rectangle less the rounded one leaves just the four corner pieces.
    outside = outside.subtracted(outline);
    // This mode erases what is already painted by the source's opacity: black serves only as an
    // opaque fill, and its smoothed edge leaves the curve partly transparent.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
    // Back to normal painting, or the rim would erase as well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_rim > 0) {
        QColor rim(Qt::white);
        rim.setAlphaF(float(WindowChrome::rimAlpha));
        painter.setPen(QPen(rim, m_rim));
        painter.setBrush(Qt::NoBrush);
        // A line is centred on its path, so a rim of 1 is drawn 0.5 further in, with the radius
        // 0.5 smaller, and stays inside the cut outline.
        const double half = m_rim / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius - half, m_radius - half);
    }
}
