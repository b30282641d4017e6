// Edge scrolling: a drag held near the top or bottom of the body scrolls the
// hours; a range pick held near a side pages the days.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "ui/style/FrameClock.h"

#include <QPointer>

#include <algorithm>

namespace {

// Depth in pixels of the scrolling zone at each edge; fullSpeed is in pixels per second.
constexpr double zone = 44;
constexpr double fullSpeed = 600;

// Rises from 0 at 44 pixels or more from the edge to 1 at the edge or beyond it; 11 pixels away
// gives 0.75.
double zoneDepth(double distance)
{
    return std::min(1.0, std::max(0.0, (zone - distance) / zone));
}

} // namespace

void CalendarCanvas::startEdgeScroll()
{
    // A link that is already set means the clock is running, so repeated pointer moves do not
    // subscribe twice.
    if (!drag || !drag->moved || m_edge.edgeLink)
        return;
    FrameClock& clock = FrameClock::shared();
    m_edge.edgeAt = clock.now();
    const QPointer<CalendarCanvas> self(this);
    m_edge.edgeLink = clock.subscribe([self](double now) {
        if (self)
            self->edgeScroll(now);
    });
}

void CalendarCanvas::stopEdgeScroll()
{
    m_edge.topEdgeSince.reset();
    m_edge.edgeDaySince.reset();
    if (m_edge.edgeLink) {
        FrameClock::shared().unsubscribe(m_edge.edgeLink);
        m_edge.edgeLink = 0;
    }
}

double CalendarCanvas::edgeSpeed(QPointF p) const
{
    if (!drag || p.y() < overlayBottom())
        return 0;
    switch (drag->kind) {
    case Drag::Kind::Move:
    case Drag::Kind::ResizeTop:
    case Drag::Kind::ResizeBottom:
    case Drag::Kind::Draw:
        // Positive scrolls towards later hours, negative towards earlier ones. In a body so low
        // that the two zones overlap, they partly cancel out.
        return fullSpeed * zoneDepth(height() - p.y()) - fullSpeed * zoneDepth(p.y() - overlayBottom());
    default:
        return 0;
    }
}

void CalendarCanvas::edgeScroll(double now)
{
    if (!drag || !drag->moved) {
        stopEdgeScroll();
        return;
    }
    // Caps a late frame at a thirtieth of a second, which is 20 pixels at full speed, so a stall
    // does not make the hours jump.
    const double dt = std::min(now - m_edge.edgeAt, 1.0 / 30);
    m_edge.edgeAt = now;
    const QPointF p = m_press.holdPoint;
    double v = edgeSpeed(p);
    if (v < 0 && drag->kind == Drag::Kind::Move) {
        if (!m_edge.topEdgeSince)
            m_edge.topEdgeSince = now;
        // A move must rest at the top edge for one second before the hours scroll up. Resizing and
        // drawing scroll at once.
        if (now - *m_edge.topEdgeSince < 1)
            v = 0;
    } else {
        m_edge.topEdgeSince.reset();
    }
    if (drag->ranging && (drag->kind == Drag::Kind::Draw || drag->kind == Drag::Kind::AllDayDraw)) {
        const int side = p.x() < gutter + 24 ? -1 : p.x() > width() - 24 ? 1 : 0;
        if (side != 0 && !m_edge.edgeDaySince) {
            m_edge.edgeDaySince = now;
        } else if (side != 0 && now - *m_edge.edgeDaySince >= 0.35) {
            m_edge.edgeDaySince = now;
            // Counts from the target of a page turn still running, so turns in quick succession
            // add up.
            const double base = m_animations.snapTarget.value_or(offset);
            animateOffset(canvasgeometry::roundedDays(base) + side, 0.25);
        } else if (side == 0) {
            m_edge.edgeDaySince.reset();
        }
        if (m_animations.snapTarget)
            pointerDragged(m_press.holdPoint, m_press.holdFine);
    }
    if (v != 0 && drag) {
        const double beforeY = scrollY;
        const double beforeOffset = offset;
        scrollY += v * dt;
        clampScroll();
        if (scrollY != beforeY || offset != beforeOffset) {
            layoutScroll();
            // The pointer is still but the body has moved beneath it, so the drag is worked out
            // again from the held point.
            pointerDragged(m_press.holdPoint, m_press.holdFine);
        }
    }
}
