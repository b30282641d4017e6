/*
 * Places a card against its anchor and closes it on outside input, either as its own window or as
 * a child of the anchor's window. open() computes the geometry, then installs a filter on the
 * whole application and lists the popover for dismissAll(). dismiss() undoes both before emitting
 * closed(). The filter is needed because the popover is shown without taking the focus, so key
 * presses and outside presses go to other widgets.
 */
#include "ui/controls/TolvaPopover.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

std::optional<TolvaPopover::Mode>& forcedMode()
{
    static std::optional<TolvaPopover::Mode> mode;
    return mode;
}

/// The popovers on screen, for `dismissAll`.
QList<QPointer<TolvaPopover>>& openPopovers()
{
    static QList<QPointer<TolvaPopover>> open;
    return open;
}

} // namespace

TolvaPopover::Mode TolvaPopover::mode()
{
    if (forcedMode())
        return *forcedMode();
    // Only the xcb platform gets separate windows; every other platform name gives an overlay.
    return QGuiApplication::platformName() == u"xcb"_s ? Mode::window : Mode::overlay;
}

void TolvaPopover::setForcedMode(std::optional<Mode> mode)
{
    forcedMode() = mode;
}

// QRect's right() and bottom() are the last pixel inside, hence the + 1 before the gap. For an
// anchor at (100, 50) sized 80 x 20 and a popover of 120 x 60 at the bottom edge, left is 100 - 20
// = 80 and top is 69 + 1 + 6 = 76.
QRect TolvaPopover::place(const QRect& anchor, const QSize& size, Edge edge, std::optional<QRect> bounds)
{
    QRect frame(QPoint(), size);
    const int across = anchor.left() + (anchor.width() - size.width()) / 2;
    const int down = anchor.top() + (anchor.height() - size.height()) / 2;
    switch (edge) {
    case Edge::bottom:
        frame.moveTopLeft({ across, anchor.bottom() + 1 + gap });
        break;
    case Edge::right:
        frame.moveTopLeft({ anchor.right() + 1 + gap, down });
        break;
    case Edge::top:
        frame.moveTopLeft({ across, anchor.top() - gap - size.height() });
        break;
    case Edge::left:
        frame.moveTopLeft({ anchor.left() - gap - size.width(), down });
        break;
    }
    // With bounds 300 wide from 0, a popover 120 wide at left 250 moves to 180. One 400 wide would
    // move to -100, and the outer max brings it back to 0.
    if (bounds) {
        // Kept inside: the far edges first, so the near ones win when it is too big.
        frame.moveLeft(std::max(bounds->left(), std::min(frame.left(), bounds->right() + 1 - size.width())));
        frame.moveTop(std::max(bounds->top(), std::min(frame.top(), bounds->bottom() + 1 - size.height())));
    }
    return frame;
}

// The mode is read once here, so a later setForcedMode() affects only popovers made afterwards.
TolvaPopover::TolvaPopover(QWidget* content, QWidget* anchor, Edge edge)
    : QWidget(anchor->window())
    , m_mode(mode())
    , m_content(content)
    , m_anchor(anchor)
    , m_edge(edge)
{
    if (m_mode == Mode::window) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    ColorScheme::setDark(this, ColorScheme::isDark(anchor));
    auto* layout = new QVBoxLayout(this);
    // One pixel on each side stays free for the border that paintEvent() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    // Qt shows a parent's children along with it unless they were hidden explicitly, so without
    // this an overlay could appear before open().
    hide();
}

TolvaPopover::~TolvaPopover()
{
    // Deleting an open popover takes it off the filter and the list without emitting closed().
    if (m_open)
        qApp->removeEventFilter(this);
    openPopovers().removeAll(this);
}

void TolvaPopover::dismissAll()
{
    // A closed() handler may delete or open others: work on a copy.
    const QList<QPointer<TolvaPopover>> open = std::exchange(openPopovers(), {});
    // A popover opened by a handler goes into the emptied list, not this copy, so it stays open.
    for (const QPointer<TolvaPopover>& popover : open)
        if (popover)
            popover->dismiss();
}

void TolvaPopover::open()
{
    if (!m_anchor)
        return;
    // Geometry comes before show(), so the popover does not first appear elsewhere. Calling open()
    // on an open popover just places and raises it again.
    reposition();
    if (!m_open) {
        m_open = true;
        qApp->installEventFilter(this);
        openPopovers().append(this);
    }
    show();
    raise();
}

void TolvaPopover::dismiss()
{
    if (!m_open)
        return;
    m_open = false;
    qApp->removeEventFilter(this);
    openPopovers().removeAll(this);
    hide();
    // Last, because a handler may delete the popover; no member may be touched after it.
    Q_EMIT closed();
}

void TolvaPopover::reposition()
{
    if (!m_anchor)
        return;
    adjustSize();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (m_mode == Mode::window) {
        // A window is positioned in screen coordinates, an overlay in those of its parent window,
        // so each branch maps the anchor into its own space.
        const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        std::optional<QRect> bounds;
        if (const QScreen* screen = m_anchor->screen())
            bounds = screen->availableGeometry();
        setGeometry(place(anchor, size, m_edge, bounds));
    } else {
        QWidget* window = m_anchor->window();
        const QRect anchor(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
        setGeometry(place(anchor, size, m_edge, window->rect()));
    }
}

bool TolvaPopover::inside(const QWidget* widget) const
{
    // The anchor counts as inside, so pressing it leaves the popover open for the anchor's own
    // click handling.
    return widget
        && (widget == this || isAncestorOf(widget) || widget == m_anchor
            || (m_anchor && m_anchor->isAncestorOf(widget)));
}

bool TolvaPopover::eventFilter(QObject* watched, QEvent* event)
{
    // The anchor's scheme changed (the window's did): the popover takes it too.
    if (m_open && watched == m_anchor && event->type() == QEvent::PaletteChange)
        ColorScheme::setDark(this, ColorScheme::isDark(m_anchor));
    // Checked after the scheme change, so popovers closed by their owner still follow the anchor's
    // colours.
    if (!m_open || !m_closesItself)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Qt also delivers a press to the native window object, which is not a widget; the type
        // check must come before the cast.
        if (watched->isWidgetType() && !inside(static_cast<QWidget*>(watched)))
            dismiss();
        return false; // the press still goes through
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            dismiss();
            // Consumes Escape. Qt runs the filter installed last first, so with several
            // self-closing popovers open, one press closes just the newest.
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TolvaPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    painter.setPen(QPen(TolvaPalette(dark).divider(), 1));
    painter.setBrush(dark ? toColor(Theme::darkScale()[7]) : QColor(Qt::white));
    // The half-pixel inset puts the one-pixel border fully inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
