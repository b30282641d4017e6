/*
 * Covers a piece of chrome with a child widget that takes its mouse events while a page is open.
 * setActive() switches input, cursor and accessibility at once and lets the tint follow, so the
 * shield may still be painted after it has stopped acting. An event filter on the chrome keeps the
 * shield at full size and on top. Presses end in the close callback, directly or through the
 * window drag, and wheel events may be passed on to a scroll area beneath.
 */
#include "app/pages/ChromeShield.h"

#include "ui/controls/ControlAccessibility.h"

#include <QAccessible>
#include <QCoreApplication>

#include "app/window/WindowDragArea.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

ChromeShield::ChromeShield(QWidget* chrome, Options options, std::function<void()> close)
    : QWidget(chrome)
    , m_options(options)
    , m_close(std::move(close))
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    // While a page is up, a press on the veiled chrome closes the page.
    controlaccessibility::ensureInstalled();
    if (chrome) {
        chrome->installEventFilter(this);
        setGeometry(chrome->rect());
    }
    // Idle: out of the way of the pointer and out of the reader's tree.
    hide();
}

QString ChromeShield::accessibleText() const
{
    return QCoreApplication::translate("ChromeShield", "Close the page");
}

QAccessible::State ChromeShield::accessibleState() const
{
    // While its tint fades out the shield still shows, but acts no more.
    QAccessible::State state;
    state.invisible = !m_active;
    return state;
}

bool ChromeShield::accessiblePress()
{
    if (m_active && m_close)
        m_close();
    return true;
}

// Called both when acting stops and on the tint's animation callbacks, since the tint may reach
// zero later than the switch.
void ChromeShield::hideWhenClear()
{
    if (!m_active && m_tint.value() <= 0)
        hide();
}

void ChromeShield::setActive(bool active, const std::optional<Animation>& curve)
{
    if (m_active == active)
        return;
    m_active = active;
    const double tint = active ? tintOpacity : 0;
    if (curve) {
        QPointer<ChromeShield> self = this;
        m_tint.animateTo(tint, *curve, [self] {
            if (!self)
                return;
            self->update();
            self->hideWhenClear();
        });
    } else {
        m_tint.jumpTo(tint);
    }
    // Does not wait for the tint: during the fade out, presses already reach the chrome below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    if (active) {
        setCursor(Qt::ArrowCursor);
        show();
        raise();
    } else {
        unsetCursor();
        // Gone from the reader's tree at once, though the tint may still fade.
        if (isVisible()) {
            // Must come before hideWhenClear(), which may hide the shield and so make the
            // isVisible() test fail.
            QAccessibleEvent gone(this, QAccessible::ObjectHide);
            controlaccessibility::tell(&gone);
        }
        hideWhenClear();
    }
    update();
}

bool ChromeShield::movesWindow(const Options& options, double fromTop)
{
    // With a band of 40, a press at 39 moves the window and one at 40 does not; a band of 0
    // matches nothing.
    return options.drags || (options.dragBand > 0 && fromTop < options.dragBand);
}

bool ChromeShield::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        // A child added to the chrome later would lie above the shield and take presses, so an
        // active shield raises itself again. The filter only watches and lets the event go on.
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded && m_active)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ChromeShield::paintEvent(QPaintEvent*)
{
    if (m_tint.value() <= 0)
        return;
    QPainter painter(this);
    QColor tint = toColor(Theme::window(ColorScheme::isDark(this)));
    tint.setAlphaF(float(m_tint.value()));
    painter.fillRect(rect(), tint);
}

void ChromeShield::mousePressEvent(QMouseEvent* event)
{
    // Accepted in every case, as an ignored mouse event would travel on to the parent, which is
    // the chrome being covered.
    event->accept();
    if (!m_active)
        return;
    if (event->button() == Qt::LeftButton && movesWindow(m_options, event->position().y())) {
        // The callback may come after the shield is destroyed or the page has closed by other
        // means, so both are checked again.
        QPointer<ChromeShield> self = this;
        WindowDragArea::drag(this, event->globalPosition(), [self] {
            if (self && self->m_active && self->m_close)
                self->m_close();
        });
        return;
    }
    if (m_close)
        m_close();
}

void ChromeShield::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ChromeShield::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ChromeShield::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press is a press like the first.
    mousePressEvent(event);
}

void ChromeShield::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void ChromeShield::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!m_active || !m_options.scrolls || !window())
        return;
    const QPoint at = mapTo(window(), event->position().toPoint());
    QAbstractScrollArea* area = scrollAreaAt(window(), at, this);
    if (!area)
        return;
    QWidget* viewport = area->viewport();
    const QPointF local = viewport->mapFrom(window(), at);
    // A new event is needed because the position must be in the viewport's coordinates; the scroll
    // deltas, phase and modifiers pass through as they came.
    QWheelEvent forwarded(local, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
        event->modifiers(), event->phase(), event->inverted(), event->source());
    QApplication::sendEvent(viewport, &forwarded);
}

QAbstractScrollArea* ChromeShield::scrollAreaAt(QWidget* root, const QPoint& windowPos, const QWidget* skip)
{
    const QObjectList& children = root->children();
    // Later children lie in front, so the walk goes backwards. A child under the point that holds
    // no scroll area does not end the search; the siblings behind it are tried next.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child == skip || child->isWindow() || !child->isVisible())
            continue;
        const QPoint local = child->mapFrom(root->window(), windowPos);
        if (!child->rect().contains(local))
            continue;
        // Asked before the child itself, so a scroll area nested in another wins over the outer
        // one.
        if (QAbstractScrollArea* deeper = scrollAreaAt(child, windowPos, skip))
            return deeper;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(child))
            return area;
    }
    return nullptr;
}
