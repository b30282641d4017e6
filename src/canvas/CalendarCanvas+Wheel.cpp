// Scrolling, swiping, flinging and zooming the hours by pinch or Alt+wheel.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "ui/style/FrameClock.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using Axis = WheelTracker::Axis;
using Phase = WheelInput::Phase;

// Turns wheel and pinch input into changes of `scrollY`, `offset` and `hourHeight`, then lays the
// canvas out again. Precise input follows the fingers along one locked axis, and a sideways swipe
// ends in a fling to a whole day; a notched wheel moves a day per event sideways or scrolls the
// hours. Gesture state lives in `wheel` between events, and clock timers finish swipes and zooms
// that have no end event.
void CalendarCanvas::scrolled(const WheelInput& input)
{
    GridActions::call(actions.touched);
    arrowScroll.reset();
    if (input.command && input.precise)
        return;
    if (input.option && !input.command) {
        zoomScroll(input);
        return;
    }
    double dx = input.precise ? input.dx : input.dx * 10;
    double dy = input.precise ? input.dy : input.dy * 12;
    // Ctrl turns a notched wheel's vertical steps sideways: a `dy` of 1 adds 10 to `dx` and leaves
    // no vertical movement.
    if (input.command) {
        dx += 10 * input.dy;
        dy = 0;
    }
    FrameClock& clock = FrameClock::shared();

    if (input.precise) {
        // No vertical inertia is made up where the platform sends none.
        if (input.momentum) {
            // Sideways momentum is dropped because `endSwipe` already runs its own fling; adding
            // both would carry the days too far.
            if (dy != 0 && wheel.trackAxis != Axis::Horizontal) {
                scrollY -= dy;
                clampScroll();
                layoutScroll();
            }
            return;
        }
        // A device without phases: a pause longer than the idle time starts a new gesture.
        const bool phased = input.phase != Phase::None;
        const bool fresh = input.phase == Phase::Began
            || (!phased && (wheel.lastAt < 0 || input.time - wheel.lastAt > WheelTracker::idle));
        wheel.lastAt = input.time;
        wheel.phased = phased;
        if (fresh) {
            // A swipe without phases may still be waiting for its idle timer, so it is ended
            // before its state is cleared.
            if (!phased && wheel.sideways)
                endSwipe(wheel.swipeVelocity);
            wheel.sideways = false;
            wheel.swipeVelocity = 0;
            wheel.trackAxis = Axis::None;
        }
        // The first movement locks the axis until the next gesture; a tie goes to vertical.
        if (wheel.trackAxis == Axis::None && (dx != 0 || dy != 0))
            wheel.trackAxis = std::abs(dx) > std::abs(dy) ? Axis::Horizontal : Axis::Vertical;
        if (dx != 0 && wheel.trackAxis == Axis::Horizontal) {
            if (!wheel.sideways)
                stopSnap();
            wheel.sideways = true;
            offset -= dx / std::max(dayWidth(), 1.0);
            const double dt = input.time - wheel.swipeAt;
            // Events too close together or too far apart give no usable speed, so 60 events a
            // second are assumed: a `dx` of 8 counts as 480 per second.
            const double speed = dt > 0.001 && dt < 0.1 ? dx / dt : dx * 60;
            // Smooths the speed: 500 followed by 1000 gives 800. Zero means no speed yet, so the
            // first one is taken whole.
            wheel.swipeVelocity = wheel.swipeVelocity != 0 ? 0.4 * wheel.swipeVelocity + 0.6 * speed : speed;
            wheel.swipeAt = input.time;
        }
        if (dy != 0 && wheel.trackAxis == Axis::Vertical) {
            scrollY -= dy;
            clampScroll();
        }
        layoutScroll();
        if (wheel.sideways)
            followSwipe();
        if ((input.phase == Phase::Ended || input.phase == Phase::Cancelled) && wheel.sideways) {
            // Fingers that rested for more than 0.06 s before lifting give no fling.
            const double v = input.time - wheel.swipeAt > 0.06 ? 0 : wheel.swipeVelocity;
            endSwipe(v);
        } else if (!phased && wheel.sideways) {
            // Nothing says when the fingers lift: the swipe ends after a short
            // quiet time and flings with the speed of its last event.
            clock.cancel(wheel.idleEnd);
            const QPointer<CalendarCanvas> self(this);
            wheel.idleEnd = clock.schedule(WheelTracker::idle, [self] {
                if (!self)
                    return;
                self->wheel.idleEnd = 0;
                if (self->wheel.sideways)
                    self->endSwipe(self->wheel.swipeVelocity);
            });
        }
        return;
    }

    if (wheel.axis == Axis::None) {
        if (dx == 0 && dy == 0)
            return;
        wheel.axis = std::abs(dx) > std::abs(dy) ? Axis::Horizontal : Axis::Vertical;
    }
    if (wheel.axis == Axis::Horizontal) {
        const double direction = dx > 0 ? -1 : 1;
        // Counting from the running target lets quick notches add up: with a target of 3, the next
        // step goes to 4 even if the offset is still 2.4.
        const double base = m_animations.snapTarget ? *m_animations.snapTarget : canvasgeometry::roundedDays(offset);
        animateOffset(base + direction, 0.2);
        followSwipe();
        wheel.axis = Axis::None;
        return;
    }
    scrollY -= dy;
    clampScroll();
    layoutScroll();
    wheel.axis = Axis::None;
}

void CalendarCanvas::endSwipe(double velocity)
{
    FrameClock::shared().cancel(wheel.idleEnd);
    wheel.idleEnd = 0;
    wheel.sideways = false;
    const double target = flingTarget(velocity);
    animateOffset(target, flingDuration(target, velocity));
}

void CalendarCanvas::followSwipe()
{
    // Reports whole days beyond those already reported, once there are three: from 0, an offset of
    // 3.4 reports 3 and the next report comes at 6.
    const double whole = std::trunc(offset - m_animations.settledAhead);
    if (std::abs(whole) < 3)
        return;
    m_animations.settledAhead += int(whole);
    GridActions::call(actions.settle, int(whole));
}

double CalendarCanvas::flingTarget(double velocity) const
{
    const double n = std::max(m_snapshot.dayCount, 1);
    // Travels 0.3 s at the given speed, at most one page: -1000 per second with days 100 wide
    // gives 3 days forward.
    const double travel = std::clamp(-velocity * 0.3 / std::max(dayWidth(), 1.0), -n, n);
    const double target = canvasgeometry::roundedDays(offset + travel);
    // With less than a page loaded, the limits below would cross, so the target stays unclamped.
    if (m_snapshot.loaded.upper - m_snapshot.loaded.lower < n)
        return target;
    return std::min(std::max(target, double(m_snapshot.loaded.lower)), double(m_snapshot.loaded.upper) - n);
}

double CalendarCanvas::flingDuration(double target, double velocity) const
{
    const double distance = std::abs(target - offset) * dayWidth();
    if (std::abs(velocity) <= 50 || distance <= 1)
        return 0.28;
    // A distance of 300 at a speed of 2000 takes 0.45 s.
    return std::clamp(3 * distance / std::abs(velocity), 0.22, 0.6);
}

void CalendarCanvas::zoomScroll(const WheelInput& input)
{
    if (input.momentum)
        return;
    const double scale = input.precise ? 1 : 12;
    double amount = input.dy * scale;
    if (amount == 0)
        amount = input.dx * scale;
    if (amount == 0)
        return;
    pinching = true;
    // The exponential makes equal steps up and down cancel out, as long as no limit is hit.
    zoomTo(hourHeight * std::exp(amount * 0.004));
    relayout();
    FrameClock& clock = FrameClock::shared();
    // Each event restarts the wait, so the zoom is reported once, 0.25 s after the last event.
    clock.cancel(wheel.zoomEnd);
    const QPointer<CalendarCanvas> self(this);
    wheel.zoomEnd = clock.schedule(0.25, [self] {
        if (!self)
            return;
        self->wheel.zoomEnd = 0;
        self->pinching = false;
        GridActions::call(self->actions.zoom, self->hourHeight);
    });
}

void CalendarCanvas::pinched(double magnification, QPointF point, bool ended)
{
    GridActions::call(actions.touched);
    const double bodyY = point.y() - headerHeight();
    // The minute under the fingers is taken before the hour height changes, then put back under
    // them. With 60 per hour, a `bodyY` of 200 and a `scrollY` of 400 give minute 600.
    const double minute = hourHeight > 0 ? (bodyY + scrollY) / hourHeight * 60 : 0;
    pinching = true;
    hourHeight = clampHour(hourHeight * (1 + magnification));
    scrollY = y(minute) - bodyY;
    clampScroll();
    m_timeMarks.cursorShown.reset();
    relayout();
    if (ended) {
        pinching = false;
        GridActions::call(actions.zoom, hourHeight);
    }
}
