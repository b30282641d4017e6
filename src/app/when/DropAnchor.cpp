/*
 * Opens and closes a popover on its owner's word and reports presses outside it through a filter
 * on the whole application. A request to show starts the filter and queues the opening; a request
 * to hide removes the filter at once and queues the closing. The popover is built at the first
 * opening and reused after that, while content set earlier simply waits in m_content. The view,
 * the content and the popover are held by guarded pointers, so each use checks that they still
 * exist.
 */
#include "app/when/DropAnchor.h"

#include "ui/controls/TolvaPopover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Leading and trailing follow the reading direction: trailing is the right edge in a left-to-right
// layout and the left edge in a right-to-left one.
TolvaPopover::Edge popoverEdge(DropAnchor::Edge edge, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (edge) {
    case DropAnchor::Edge::top:
        return TolvaPopover::Edge::top;
    case DropAnchor::Edge::leading:
        return rtl ? TolvaPopover::Edge::right : TolvaPopover::Edge::left;
    case DropAnchor::Edge::trailing:
        return rtl ? TolvaPopover::Edge::left : TolvaPopover::Edge::right;
    case DropAnchor::Edge::bottom:
        break;
    }
    return TolvaPopover::Edge::bottom;
}

} // namespace

DropAnchor::DropAnchor(QWidget* view, Edge edge)
    : QObject(view)
    , m_view(view)
    , m_edge(edge)
{
}

DropAnchor::~DropAnchor()
{
    // Taken down: closed at once, and no press is watched any more.
    stop();
    if (m_popover) {
        m_popover->dismiss();
        delete m_popover;
    }
}

bool DropAnchor::isOpen() const
{
    return m_popover && m_popover->isOpen();
}

void DropAnchor::setContent(QWidget* content)
{
    if (content == m_content)
        return;
    QWidget* old = m_content;
    m_content = content;
    if (m_popover && content) {
        m_popover->content()->layout()->addWidget(content);
        content->show();
    }
    // Deleted later rather than here, since the replacement may be asked for from one of the old
    // content's own event handlers.
    if (old)
        old->deleteLater();
    if (isOpen())
        m_popover->reposition();
}

void DropAnchor::setShown(bool shown)
{
    m_shown = shown;
    if (!shown) {
        stop();
        if (isOpen()) {
            QTimer::singleShot(0, this, [this] {
                if (m_popover && m_popover->isOpen() && !m_shown)
                    m_popover->dismiss();
            });
        }
        return;
    }
    if (isOpen()) {
        m_popover->reposition();
        return;
    }
    if (!m_view || !m_view->window() || !m_view->window()->isVisible())
        return; // comes at the first later update with a window
    // Watching starts before the popover opens because m_watching also tells the queued call that
    // the opening is still wanted: setShown(false) in the same turn clears it, and the call then
    // does nothing.
    watch();
    QTimer::singleShot(0, this, [this] {
        if (!m_view || !m_view->window() || !m_view->window()->isVisible() || isOpen() || !m_watching)
            return;
        if (!m_popover) {
            auto* holder = new QWidget;
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            // The holder keeps to its content's size hint, so content of another size resizes it
            // without further calls.
            layout->setSizeConstraint(QLayout::SetFixedSize);
            m_popover = new TolvaPopover(holder, m_view, popoverEdge(m_edge, m_view->layoutDirection()));
            m_popover->setClosesItself(false);
            if (m_content)
                layout->addWidget(m_content);
        }
        if (m_content && m_content->parentWidget() != m_popover->content()) {
            m_popover->content()->layout()->addWidget(m_content);
            m_content->show();
        }
        m_popover->open();
    });
}

void DropAnchor::watch()
{
    if (m_watching)
        return;
    m_watching = true;
    qApp->installEventFilter(this);
}

void DropAnchor::stop()
{
    if (!m_watching)
        return;
    m_watching = false;
    qApp->removeEventFilter(this);
}

bool DropAnchor::inside(const QWidget* widget) const
{
    if (!widget)
        return true;
    // Without a panel, or once the panel has been destroyed, the view's whole window counts as
    // inside.
    const QWidget* panel = m_panel ? m_panel.data() : (m_view ? m_view->window() : nullptr);
    if (panel && (widget == panel || panel->isAncestorOf(widget)))
        return true;
    return m_popover && (widget == m_popover || m_popover->isAncestorOf(widget));
}

bool DropAnchor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (!watched->isWidgetType() || !isOpen())
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    const auto button = press->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return false;
    // A press passed on to parent widgets comes by again: count it once.
    if (press->timestamp() == m_lastPress && press->timestamp() != 0)
        return false;
    // Noted for inside presses too. A press ignored by a widget in the panel travels on to parents
    // beyond the panel, and the stored time keeps those from being taken for a press outside.
    m_lastPress = press->timestamp();
    if (!inside(static_cast<QWidget*>(watched)) && m_outside) {
        // Called after the press has gone on, so it still reaches its target.
        const std::function<void()> outside = m_outside;
        outside();
    }
    return false;
}
