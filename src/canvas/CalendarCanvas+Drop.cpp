/*
 * Lets text dragged onto the canvas become an all-day entry or a half-hour one. Enter and move
 * events go through dragging(), which finds the place under the pointer, shows a ghost there and
 * stores it as dropDay or dropSpan, never both. performDrop() uses that stored place and not the
 * drop position, so a drop works only after a move that found one. Leaving the canvas or reaching
 * a spot that takes no drop clears both and brings back what was held before.
 */
#include "base/BlankText.h"
#include "base/TimeText.h"

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "ui/style/Color.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

// Takes the first line that is not blank, trimmed, and ignores the rest: a blank line followed by
// "Lunch" and "notes" gives "Lunch". Text with no such line gives nothing, which refuses the drag.
std::optional<QString> CalendarCanvas::droppedTitle(const QString& text)
{
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString title = trimmedBlanks(line);
        if (!title.isEmpty())
            return title;
    }
    return std::nullopt;
}

bool CalendarCanvas::dragging(const QMimeData* data, QPointF p)
{
    if (!data || !data->hasText() || !droppedTitle(data->text()) || m_snapshot.marksEditable
        || m_snapshot.drawAsAvailability) {
        clearDrop();
        return false;
    }
    if (p.x() >= gutter && p.y() >= dateRow && p.y() < overlayBottom()) {
        const int day
            = canvasgeometry::floorInt((p.x() - gutter + m_viewport.offset * dayWidth()) / std::max(dayWidth(), 1.0));
        // The ghost and the strip are laid out again only when the day changes, not on every
        // pointer move.
        if (m_gesture.dropDay != day) {
            if (m_gesture.dropSpan) {
                m_gesture.dropSpan.reset();
                showHeld();
            }
            // Set before the strip is laid out, because allDayExtent() adds a lane for the drop
            // day.
            m_gesture.dropDay = day;
            {
                Transaction transaction;
                transaction.setDisableActions(true);
                m_overlays.allDayGhost->setHidden(false);
                // Lanes count from 0, so the number of lanes in use is also the index of the next
                // free one: with two in use, the ghost goes to lane 2.
                m_overlays.allDayGhost->setFrame(allDayFrame(day, day, m_snapshot.allDayDayLanes.value(day, 0)));
                m_overlays.allDayGhost->setFillColor(toColor(m_snapshot.drawColor, 0.85));
                m_overlays.allDayGhost->setCornerRadius(4);
                m_overlays.allDayGhost->setZPosition(1000);
            }
            placeAllDay(true);
        }
        return true;
    }
    const CanvasHit hit = emptyHit(p);
    const CanvasHit::Empty* empty = hit.empty();
    if (!empty) {
        clearDrop();
        return false;
    }
    if (m_gesture.dropDay) {
        m_gesture.dropDay.reset();
        // A held item may be using the same ghost, which then has to stay visible.
        if (!m_gesture.held.allDayGhost)
            m_overlays.allDayGhost->setHidden(true);
        placeAllDay(true);
    }
    // Puts the half hour around the pointer: at minute 615 it is snapped from 600. The limit of
    // 1410 lets it end at midnight at the latest.
    const double from = std::clamp(snapMinutes(empty->minute - 15, false), 0.0, 1410.0);
    const Drag::Place span { empty->day, from, from + 30 };
    if (m_gesture.dropSpan != span) {
        m_gesture.dropSpan = span;
        Transaction transaction;
        transaction.setDisableActions(true);
        showGhost(timedFrame(span), m_snapshot.drawColor, 0.55, RGB::white(), 4,
            timeRange(date(span.day, span.from), date(span.day, span.from + 30)));
    }
    return true;
}

void CalendarCanvas::clearDrop()
{
    // Refused moves call this again and again, so it does nothing when no place is stored.
    if (!m_gesture.dropSpan && !m_gesture.dropDay)
        return;
    m_gesture.dropSpan.reset();
    m_gesture.dropDay.reset();
    showHeld();
    placeAllDay(true);
}

bool CalendarCanvas::performDrop(const QMimeData* data)
{
    const std::optional<QString> title = data && data->hasText() ? droppedTitle(data->text()) : std::nullopt;
    if (!title)
        return false;
    if (m_gesture.dropDay) {
        const int day = *m_gesture.dropDay;
        m_gesture.dropDay.reset();
        if (!m_gesture.held.allDayGhost)
            m_overlays.allDayGhost->setHidden(true);
        placeAllDay(true);
        // The end is the start of the following day, so a drop on day 3 runs from the start of day
        // 3 to the start of day 4.
        GridActions::call(actions.dropped, *title, date(day, 0), date(day + 1, 0), true);
        return true;
    }
    if (m_gesture.dropSpan) {
        const Drag::Place span = *m_gesture.dropSpan;
        m_gesture.dropSpan.reset();
        // The span passes from the drop to the held state before the model is told, so the ghost
        // has an owner once dropSpan is empty.
        hold([span](Held& h) { h.ghost = span; });
        GridActions::call(actions.dropped, *title, date(span.day, span.from), date(span.day, span.to), false);
        return true;
    }
    return false;
}

void CalendarCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (dragging(event->mimeData(), event->position())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        // Accepted anyway, so the moves that follow can still find a place.
        event->acceptProposedAction();
        // Has to come after acceptProposedAction, which sets the drop action itself.
        event->setDropAction(Qt::IgnoreAction);
    }
}

void CalendarCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (dragging(event->mimeData(), event->position())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CalendarCanvas::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearDrop();
    event->accept();
}

void CalendarCanvas::dropEvent(QDropEvent* event)
{
    if (performDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
