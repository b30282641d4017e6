// Edge scrolling: a drag held near the top or bottom of the body scrolls the
// hours; a range pick held near a side pages the days.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "ui/style/FrameClock.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr double zone = 44;
constexpr double fullSpeed = 600;

double zoneDepth(double distance)
{
    return std::min(1.0, std::max(0.0, (zone - distance) / zone));
}

} // namespace

void CalendarCanvas::startEdgeScroll()
{
    if (!drag || !drag->moved || edgeLink)
        return;
    FrameClock& clock = FrameClock::shared();
    edgeAt = clock.now();
    const QPointer<CalendarCanvas> self(this);
    edgeLink = clock.subscribe([self](double now) {
        if (self)
            self->edgeScroll(now);
    });
}

void CalendarCanvas::stopEdgeScroll()
{
    topEdgeSince.reset();
    edgeDaySince.reset();
    if (edgeLink) {
        FrameClock::shared().unsubscribe(edgeLink);
        edgeLink = 0;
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
    const double dt = std::min(now - edgeAt, 1.0 / 30);
    edgeAt = now;
    const QPointF p = holdPoint;
    double v = edgeSpeed(p);
    if (v < 0 && drag->kind == Drag::Kind::Move) {
        if (!topEdgeSince)
            topEdgeSince = now;
        if (now - *topEdgeSince < 1)
            v = 0;
    } else {
        topEdgeSince.reset();
    }
    if (drag->ranging && (drag->kind == Drag::Kind::Draw || drag->kind == Drag::Kind::AllDayDraw)) {
        const int side = p.x() < gutter + 24 ? -1 : p.x() > width() - 24 ? 1 : 0;
        if (side != 0 && !edgeDaySince) {
            edgeDaySince = now;
        } else if (side != 0 && now - *edgeDaySince >= 0.35) {
            edgeDaySince = now;
            const double base = m_animations.snapTarget.value_or(offset);
            animateOffset(canvasgeometry::roundedDays(base) + side, 0.25);
        } else if (side == 0) {
            edgeDaySince.reset();
        }
        if (m_animations.snapTarget)
            pointerDragged(holdPoint, holdFine);
    }
    if (v != 0 && drag) {
        const double beforeY = scrollY;
        const double beforeOffset = offset;
        scrollY += v * dt;
        clampScroll();
        if (scrollY != beforeY || offset != beforeOffset) {
            layoutScroll();
            pointerDragged(holdPoint, holdFine);
        }
    }
}
