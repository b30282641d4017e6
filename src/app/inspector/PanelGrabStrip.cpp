/*
 * Turns mouse events on a header row and its margin into drags of the inspector panel. A press
 * outside the exempt frames is only remembered; movement past `dragStart` begins the drag, further
 * moves feed it, and the release ends it. `m_pressed` marks a held press and `m_moving` a drag
 * under way, so a plain click never reaches the inspector's drag calls.
 */
#include "app/inspector/PanelGrabStrip.h"

#include "app/inspector/Inspector.h"
#include "app/inspector/InspectorPanel.h"
#include "ui/controls/PanelGrab.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

PanelGrabStrip::PanelGrabStrip(QWidget* row, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // No margin below: a row of 300 by 40 makes a strip of 328 by 54.
    layout->setContentsMargins(reach, reach, reach, 0);
    layout->addWidget(row);
    // Without tracking, moves arrive only while a button is down, and the hover cursor would not
    // update.
    setMouseTracking(true);
    // Presses on the row's empty parts reach the strip; its children report their moves here too.
    row->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    row->installEventFilter(this);
    row->setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

// The strip travels with the panel, so its own coordinates shift during a drag. The panel's parent
// stays put, which makes it the frame to measure in; without one, the strip's window is used.
QPointF PanelGrabStrip::inWindow(QPointF at) const
{
    const InspectorPanel* panel = Inspector::shared().panel();
    const QWidget* space = panel && panel->parentWidget() ? panel->parentWidget() : window();
    return QPointF(mapTo(space, at.toPoint()));
}

void PanelGrabStrip::hover(QPointF at)
{
    if (m_moving)
        return;
    if (PanelGrab::isExempt(this, at))
        unsetCursor();
    else
        setCursor(Qt::OpenHandCursor);
}

void PanelGrabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || PanelGrab::isExempt(this, event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = event->position();
    event->accept();
}

void PanelGrabStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        hover(event->position());
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF moved = event->position() - *m_pressed;
    // A move of (1, 1) is about 1.41 and still a click; (2, 0) starts the drag. Once `m_moving` is
    // set, coming back near the press doesn't stop it.
    if (!m_moving && std::hypot(moved.x(), moved.y()) >= dragStart) {
        m_moving = true;
        setCursor(Qt::ClosedHandCursor);
        // Begins at the press point, not the current one, so the distance covered before the
        // threshold isn't lost.
        Inspector::shared().beginDrag(inWindow(*m_pressed));
    }
    if (m_moving)
        Inspector::shared().dragged(inWindow(event->position()));
    event->accept();
}

void PanelGrabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed.reset();
    if (m_moving) {
        m_moving = false;
        setCursor(Qt::OpenHandCursor);
        Inspector::shared().endDrag();
    }
    event->accept();
}

// Only watches, to keep the cursor right over the row: the event still goes on to the widget. A
// held press is left to `mouseMoveEvent`.
bool PanelGrabStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && !m_pressed) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (auto* widget = qobject_cast<QWidget*>(watched))
            hover(QPointF(widget->mapTo(this, move->position().toPoint())));
    }
    return QWidget::eventFilter(watched, event);
}
