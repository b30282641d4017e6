// Qt's input events, translated into the canvas's gesture calls; the cursor
// and the context menu.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Maps Ctrl to command and Alt to option. The click count comes from the caller: 1 for a press, 2
// for a double click, 0 for a move.
PointerInput input(const QMouseEvent* event, int clicks)
{
    const Qt::KeyboardModifiers keys = event->modifiers();
    return { event->position(), keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::ControlModifier),
        keys.testFlag(Qt::AltModifier), clicks };
}

/// Shows `menu` at the screen point and deletes it once hidden. Never a
/// nested loop: an action may free the canvas.
void popUp(std::unique_ptr<QMenu> menu, QPoint global)
{
    if (!menu)
        return;
    // The menu owns itself from here. deleteLater waits for the event loop, so the chosen action
    // can still be delivered after the menu hides.
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(global);
}

} // namespace

void CalendarCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        LayerView::mousePressEvent(event);
        return;
    }
    // pointerPressed runs action callbacks that may delete the canvas, so the menu is shown only
    // if the canvas is still there. The event is not owned by the canvas and can be accepted
    // either way.
    const QPointer<CalendarCanvas> self(this);
    std::unique_ptr<QMenu> menu = pointerPressed(input(event, 1));
    if (self)
        popUp(std::move(menu), event->globalPosition().toPoint());
    event->accept();
}

// Qt sends this in place of the second press, so it has to start a gesture as well: pointerPressed
// falls back to an ordinary press when the double click creates nothing.
void CalendarCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        LayerView::mouseDoubleClickEvent(event);
        return;
    }
    const QPointer<CalendarCanvas> self(this);
    std::unique_ptr<QMenu> menu = pointerPressed(input(event, 2));
    if (self)
        popUp(std::move(menu), event->globalPosition().toPoint());
    event->accept();
}

// Feeds a running drag while the left button is down, or updates the hover state when there is no
// drag. A drag without the left button gets neither.
void CalendarCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const PointerInput in = input(event, 0);
    // Stored before anything else because optionPreview reads the position from here, not from its
    // arguments.
    m_hover.pointer = in.point;
    if (event->buttons().testFlag(Qt::LeftButton) && drag) {
        pointerMoved(in);
    } else if (!drag) {
        GridActions::call(actions.pointerOver);
        const CanvasHit found = hit(in.point);
        if (const CanvasHit::Item* item = found.item(); item && item->item.ref && !isHeld(item->item))
            GridActions::call(actions.pointerOn, *item->item.ref);
        if (in.point.x() >= gutter && in.point.y() >= overlayBottom()) {
            const QPointF body = bodyPoint(in.point);
            // With an hour height of 50, y 125 gives minute 150. The clamp keeps the time inside
            // the day, and an hour height of 0 gives minute 0 instead of a division by zero.
            const double minute = hourHeight > 0 ? std::clamp(body.y() / hourHeight * 60, 0.0, 1439.0) : 0.0;
            GridActions::call(actions.pointerAt,
                std::optional<QDateTime>(date(canvasgeometry::floorInt(body.x() / std::max(dayWidth(), 1.0)), minute)));
        } else {
            // An empty time reports that the pointer is over the gutter or the header, not over a
            // time.
            GridActions::call(actions.pointerAt, std::optional<QDateTime>());
        }
        updateCursor(in.point);
        // Where a modifier would start a range, the hover is cleared so that the half-hour preview
        // stands alone.
        const bool ranging = (in.option && rangeStart(in.point)) || (in.command && commandRangeStart(in.point));
        hover(ranging ? std::nullopt : std::optional<QPointF>(in.point));
        optionPreview(in.option, in.command);
    }
    event->accept();
}

void CalendarCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        LayerView::mouseReleaseEvent(event);
        return;
    }
    // The gesture ends first; the cursor shape and the preview both depend on whether a drag is
    // still present.
    pointerUp(event->position());
    updateCursor(event->position());
    optionPreview(event->modifiers().testFlag(Qt::AltModifier), event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

// Clears what mouseMoveEvent set up. With no pointer stored, optionPreview has no place to show a
// slot until the pointer returns.
void CalendarCanvas::leaveEvent(QEvent* event)
{
    m_hover.pointer.reset();
    GridActions::call(actions.pointerAt, std::optional<QDateTime>());
    hover(std::nullopt);
    optionPreview(false, false);
    LayerView::leaveEvent(event);
}

void CalendarCanvas::wheelEvent(QWheelEvent* event)
{
    // Qt gives the timestamp in milliseconds; the classifier is handed seconds.
    scrolled(wheelclassifier::classify(event->pixelDelta(), event->angleDelta(), event->phase(), event->modifiers(),
        double(event->timestamp()) / 1000.0));
    event->accept();
}

void CalendarCanvas::keyPressEvent(QKeyEvent* event)
{
    // A key the canvas handles stops here. Others go on to the base class, including Alt and Ctrl
    // after they have updated the modifier state.
    if (keyPressed(event->key())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control)
        modifiersChanged(event->key() == Qt::Key_Alt || event->modifiers().testFlag(Qt::AltModifier),
            event->modifiers().testFlag(Qt::ControlModifier));
    LayerView::keyPressEvent(event);
}

void CalendarCanvas::keyReleaseEvent(QKeyEvent* event)
{
    // The released key counts as up whatever modifiers() reports, while the other keeps its state:
    // releasing Alt with Ctrl held passes false and true.
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control)
        modifiersChanged(event->key() != Qt::Key_Alt && event->modifiers().testFlag(Qt::AltModifier),
            event->key() != Qt::Key_Control && event->modifiers().testFlag(Qt::ControlModifier));
    LayerView::keyReleaseEvent(event);
}

bool CalendarCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            pinched(gesture->value(), gesture->position(), false);
            return true;
        }
        // An end event can close other native gestures too, so it is taken only while a pinch is
        // running. The value 0 with the flag true marks the end of the pinch.
        if (gesture->gestureType() == Qt::EndNativeGesture && pinching) {
            pinched(0, gesture->position(), true);
            return true;
        }
    }
    return LayerView::event(event);
}

void CalendarCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // Selecting an item or building the menu runs callbacks that may delete the canvas, as with a
    // press.
    const QPointer<CalendarCanvas> self(this);
    std::unique_ptr<QMenu> menu = contextMenu(event->pos());
    if (self)
        popUp(std::move(menu), event->globalPos());
    event->accept();
}

// Settles what the click is on, in order: links, then the ordinary hit, then held or all-day
// ranges, which may replace that hit. An unselected item is selected before the menu is built for
// the result. Returns null when no menu is provided.
std::unique_ptr<QMenu> CalendarCanvas::contextMenu(QPointF p)
{
    arrowScroll.reset();
    // Private links take the click: no link menu shows nothing, never the
    // menu of what lies beneath.
    if (const std::optional<QStringList> tokens = linksAt(p)) {
        const auto linkMenuOf = actions.linkMenu; // the call may replace the table
        return linkMenuOf ? linkMenuOf(*tokens) : nullptr;
    }
    CanvasHit found = hit(p);
    // While ranges are held, the body click stands for its day and minute, even over an item, so
    // the item is neither selected nor passed to the menu.
    if (m_snapshot.rangesHold && p.x() >= gutter && p.y() >= overlayBottom()) {
        const QPointF body = bodyPoint(p);
        found = CanvasHit::emptyAt(canvasgeometry::floorInt(body.x() / std::max(dayWidth(), 1.0)),
            hourHeight > 0 ? std::clamp(body.y() / hourHeight * 60, 0.0, 1439.0) : 0.0);
    }
    if (p.x() >= gutter && p.y() >= dateRow && p.y() < overlayBottom()) {
        // Remembered before found is overwritten, because the test below needs the original hit.
        const bool wasNone = found.isNone();
        // offset is counted in days: with day width 100, offset 0.5 and a point 170 px past the
        // gutter, the sum is 220, which is day 2.
        const int day = canvasgeometry::floorInt((p.x() - gutter + offset * dayWidth()) / std::max(dayWidth(), 1.0));
        if (m_snapshot.rangesHold)
            found = CanvasHit::none();
        // An all-day range takes the click if nothing else was hit or if ranges are held;
        // otherwise the item in the band keeps it. toDay is inclusive.
        if (wasNone || m_snapshot.rangesHold) {
            for (const GridRange& range : m_snapshot.ranges) {
                if (range.allDay && range.fromDay <= day && day <= range.toDay) {
                    found = CanvasHit::emptyAt(day, 0);
                    break;
                }
            }
        }
    }
    // The menu should act on the clicked item, so it is selected first. A selected item keeps the
    // present selection, and marks are left out.
    if (const CanvasHit::Item* item = found.item();
        item && item->item.role != GridItem::Role::Mark && !item->item.selected)
        GridActions::call(actions.select, std::optional<GridItem>(item->item), screenRect(frameOf(item->item)));
    if (!actions.menu)
        return nullptr;
    const auto menuOf = actions.menu; // the call may replace the table
    return menuOf(found);
}

// The first matching case wins, so the order matters: held ranges, Alt copying, items, all-day
// items, then empty grid. The shapes announce what a press at the same point would start.
Qt::CursorShape CalendarCanvas::cursorFor(QPointF point) const
{
    if (m_snapshot.rangesHold)
        return Qt::ArrowCursor;
    if (optionHeld() && !drag && copyableUnder(point))
        return Qt::DragCopyCursor;
    const CanvasHit found = hit(point);
    if (const CanvasHit::Item* hitItem = found.item()) {
        const GridItem& item = hitItem->item;
        // The radio lies over the edge zone and wins there, so it does not offer resizing.
        if (hitItem->edge)
            return onRadio(item, point) ? Qt::ArrowCursor : Qt::SizeVerCursor;
        if (item.role == GridItem::Role::Mark && (item.selected || !m_snapshot.selecting) && m_snapshot.marksEditable)
            return Qt::OpenHandCursor;
        // Reached by marks that did not qualify for the open hand; while selecting, a press on one
        // changes the selection.
        if (item.role == GridItem::Role::Mark && m_snapshot.selecting)
            return Qt::DragCopyCursor;
        return Qt::ArrowCursor;
    }
    if (const CanvasHit::AllDay* allDay = found.allDay()) {
        const double x = point.x() - gutter + offset * dayWidth();
        const QRectF frame = allDayFrame(allDay->item);
        // The 6 px edges are the same as in dragFor; changing one without the other would show a
        // resize cursor where a press moves the item.
        if (allDay->item.editable && (x < frame.left() + 6 || x > frame.right() - 6))
            return Qt::SizeHorCursor;
        return Qt::ArrowCursor;
    }
    if (found.empty() && m_snapshot.marksClickable && !m_snapshot.selecting)
        return Qt::CrossCursor;
    return Qt::ArrowCursor;
}

void CalendarCanvas::updateCursor(QPointF point)
{
    // Runs on each hover move, so the cursor is set only when its shape differs.
    const Qt::CursorShape shape = cursorFor(point);
    if (cursor().shape() != shape)
        setCursor(shape);
}

// Shows the half-hour slot where an Alt or Ctrl range would start under the pointer. The layer is
// made on first use and then shown or hidden. A running drag, a missing pointer or no modifier
// hides it.
void CalendarCanvas::optionPreview(bool option, bool command)
{
    Transaction transaction;
    transaction.setDisableActions(true);
    if (!rangePreview) {
        rangePreview = named(u"rangePreview");
        rangePreview->setZPosition(8.55);
        bodyContent->addSublayer(rangePreview);
    }
    std::optional<Drag::DayMinute> start;
    // Alt wins when both keys are down.
    if ((option || command) && !drag && m_hover.pointer)
        start = option ? rangeStart(*m_hover.pointer) : commandRangeStart(*m_hover.pointer);
    if (!start) {
        rangePreview->setHidden(true);
        return;
    }
    // Rounds down to the half hour: minute 100 gives the slot from 90 to 120. The cap at 1410
    // makes the last slot end at 1440, inside the day.
    const double s = std::floor(std::min(start->minute, 1410.0) / 30) * 30;
    rangePreview->setHidden(false);
    rangePreview->setZPosition(8.6);
    rangePreview->setFrame(QRectF(x(start->day, 0, 0), y(s), dayWidth(), y(s + 30) - y(s)));
    rangePreview->setFillColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.06f));
}
