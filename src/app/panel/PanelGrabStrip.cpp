/*
 * Wraps a row in a strip that moves the inspector panel when enabled and acts as part of the
 * window's title bar when not. In the enabled case a press is remembered in `m_pressed`, and
 * enough movement turns it into a drag, marked by `m_moving` and reported to `Inspector`. A
 * release ends that drag; hiding or destroying the strip cancels it, so a drag begun is not left
 * open. A disabled strip never sets either state and hands left presses and double clicks to
 * `WindowDragArea`.
 */
#include "app/panel/PanelGrabStrip.h"

#include "app/panel/EditorFrame.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelOverlay.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowGeometry.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/PanelGrab.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

PanelGrabStrip::PanelGrabStrip(QWidget* row, QWidget* parent)
    : PanelGrabStrip(row, true, parent)
{
}

PanelGrabStrip::PanelGrabStrip(QWidget* row, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_enabled(enabled)
{
    // The strip moves the panel or the window: a reader hears it as a title bar named by its row.
    controlaccessibility::setRole(this, QAccessible::Grouping);
    setAccessibleName(enabled ? u"Move the panel"_s : u"Title bar"_s);
    auto* layout = new QVBoxLayout(this);
    if (!enabled) {
        // Part of the window's title row: its height, and the window moves from its empty parts.
        m_dragArea = new WindowDragArea(true, this);
        // Kept beneath the row, so the row's controls get their clicks first. It is not in the
        // layout; `resizeEvent` gives it its size.
        m_dragArea->lower();
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row, 0, Qt::AlignVCenter);
        setFixedHeight(int(windowmetrics::rowHeight));
        row->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        readDockedInset();
        return;
    }
    layout->setContentsMargins(reach, reach, reach, 0);
    layout->addWidget(row);
    setMouseTracking(true);
    // Presses on the row's empty parts reach the strip; its children report their moves here too.
    row->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    row->installEventFilter(this);
    // Without tracking, moves with no button down would not arrive, and the cursor could not
    // follow the pointer across the row.
    row->setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

PanelGrabStrip::~PanelGrabStrip()
{
    dropDrag();
}

void PanelGrabStrip::hideEvent(QHideEvent* event)
{
    // Escape may close the panel while the strip is being dragged.
    dropDrag();
    QWidget::hideEvent(event);
}

// Forgets the press even if no drag has begun, so a later move cannot start one. `m_moving` is
// cleared before the call, so a hide that follows from it finds nothing left to cancel.
void PanelGrabStrip::dropDrag()
{
    m_pressed.reset();
    if (!m_moving)
        return;
    m_moving = false;
    Inspector::shared().cancelDrag();
}

// The strip travels with the panel, so its own coordinates shift during a drag; those of the
// panel's parent do not. Without a panel or parent the window serves. `mapTo` needs an ancestor of
// the strip.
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

void PanelGrabStrip::readDockedInset()
{
    // The exact inset is kept in `m_dockedInset`, while the margin takes whole pixels: 78.6
    // becomes 78. An enabled strip keeps the margins set by its constructor.
    const double inset = EditorFrame::dockedHeaderInset(this);
    if (!m_enabled && layout()) {
        m_dockedInset = inset;
        layout()->setContentsMargins(int(inset), 0, 0, 0);
    }
}

bool PanelGrabStrip::event(QEvent* event)
{
    // The window's value reaches the strip when it is set and when the strip
    // comes into the docked column.
    if (event->type() == QEvent::DynamicPropertyChange || event->type() == QEvent::ParentChange
        || event->type() == QEvent::Show)
        readDockedInset();
    return QWidget::event(event);
}

void PanelGrabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_dragArea)
        m_dragArea->setGeometry(rect());
}

void PanelGrabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The row's empty parts pass their presses up here; docked, they act as the title row's.
    if (!m_enabled && event->button() == Qt::LeftButton) {
        WindowDragArea::doubleClicked(window(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PanelGrabStrip::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled) {
        if (event->button() == Qt::LeftButton) {
            WindowDragArea::drag(this, event->globalPosition(), {});
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
        return;
    }
    // Other buttons and exempt spots leave `m_pressed` unset, so the moves and release that follow
    // are passed on as well.
    if (event->button() != Qt::LeftButton || PanelGrab::isExempt(this, event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = event->position();
    event->accept();
}

void PanelGrabStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_enabled) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!m_pressed) {
        hover(event->position());
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF moved = event->position() - *m_pressed;
    // The straight distance counts: a move of 3 across and 4 down is 5. Once dragging, coming back
    // near the start does not stop it.
    if (!m_moving && std::hypot(moved.x(), moved.y()) >= dragStart) {
        m_moving = true;
        setCursor(Qt::ClosedHandCursor);
        // Begins at the press point, and the current point follows in the same event, so the
        // distance covered before the threshold is part of the drag.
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
    // A press that never reached the threshold ends here with no call to `Inspector`, as none was
    // told of a drag.
    m_pressed.reset();
    if (m_moving) {
        m_moving = false;
        setCursor(Qt::OpenHandCursor);
        Inspector::shared().endDrag();
    }
    event->accept();
}

bool PanelGrabStrip::eventFilter(QObject* watched, QEvent* event)
{
    // Only the cursor is handled here, in strip coordinates as `hover` expects, and the event
    // still goes on to the row. During a press `mouseMoveEvent` is in charge.
    if (m_enabled && event->type() == QEvent::MouseMove && !m_pressed) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (auto* widget = qobject_cast<QWidget*>(watched))
            hover(QPointF(widget->mapTo(this, move->position().toPoint())));
    }
    return QWidget::eventFilter(watched, event);
}
