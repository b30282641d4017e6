// MonthCanvas: wheel and touchpad scrolling, settling, animation, the month in view and loading.
#include "app/month/MonthCanvas.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Motion.h"

#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>

using namespace std::chrono_literals;

namespace {

// Turns wheel and touchpad input into changes of m_position, counted in weeks, and brings it to
// rest on a whole week. Input either moves the position directly or starts animate(), whose tick()
// moves it frame by frame; settle() and the delayed settleSoon() choose the week to stop at.
// Scrolling moves pass through scrolled(), which places the rows and, unless a navigation is
// running, lets followView() adopt the month in view and queue a load. At most one frame
// subscription (m_link) and one delayed settle (m_settleWork) are held at a time.
double monthScrollNearest(double x)
{
    return std::round(x);
}

} // namespace

void MonthCanvas::wheelEvent(QWheelEvent* event)
{
    // The timestamp is turned from milliseconds into seconds, the unit of the time limits in
    // scrollWheel().
    scrollWheel(wheelclassifier::classify(event->pixelDelta(), event->angleDelta(), event->phase(), event->modifiers(),
        double(event->timestamp()) / 1000));
    event->accept();
}

void MonthCanvas::scrollWheel(const WheelInput& input)
{
    const double dy = input.dy;
    const double h = rowHeight();
    if (input.command && input.precise)
        return;
    if (!input.precise) {
        // Wheel notches: three lines a week; notches during the animation add up from its target.
        if (dy == 0)
            return;
        // During a navigation the notch counts from where the view is now, not from the
        // navigation's target, so the user takes over at once.
        const double base = animating() && !m_navigating ? m_animTo : m_position;
        animate(base - dy / 3, 0.2, false);
        // The sign is turned because a positive dy lowers the position. A single notch down from
        // week 10 aims at 10.33, and the delayed settle then carries on to 11 instead of falling
        // back.
        settleSoon(-dy);
        return;
    }
    if (input.momentum)
        return; // the column coasts by itself
    if (input.phase == WheelInput::Phase::None) {
        // A touchpad without phases (X11): move, and settle once the events stop.
        if (dy == 0)
            return;
        stopAnimation();
        m_position -= dy / h;
        scrolled();
        settleSoon(0);
        return;
    }
    if (input.phase == WheelInput::Phase::Began) {
        m_axis.reset();
        m_velocity = 0;
        FrameClock::shared().cancel(m_settleWork);
        m_settleWork = 0;
        stopAnimation();
    }
    // The first movement fixes the axis until the next Began, with ties going to vertical. A
    // sideways swipe therefore never scrolls the weeks, even if it drifts.
    if (!m_axis && (dy != 0 || input.dx != 0))
        m_axis = std::abs(dy) >= std::abs(input.dx) ? Axis::Vertical : Axis::Horizontal;
    if (m_axis != Axis::Horizontal && dy != 0) {
        stopAnimation();
        m_position -= dy / h;
        const double dt = input.time - m_movedAt;
        // Speed in pixels per second. When the gap between events is too short or too long to
        // divide by, the step is taken as a sixtieth of a second's travel.
        double v = dt > 0.001 && dt < 0.1 ? dy / dt : dy * 60;
        if (m_velocity != 0)
            v = 0.4 * m_velocity + 0.6 * v;
        m_velocity = v;
        m_movedAt = input.time;
        scrolled();
    }
    if (input.phase == WheelInput::Phase::Ended || input.phase == WheelInput::Phase::Cancelled) {
        // Fingers that rested for more than 0.06 s before lifting do not fling; the view just goes
        // to the nearest week.
        settle(input.time - m_movedAt > 0.06 ? 0 : m_velocity);
        m_velocity = 0;
    }
}

void MonthCanvas::settle(double v)
{
    FrameClock::shared().cancel(m_settleWork);
    m_settleWork = 0;
    const double h = rowHeight();
    // With rows 100 high and v = -1000, the coast is 4.5 weeks: from 10.2 to 14.7, rounded to week
    // 15.
    const double coast = std::clamp(-v * 0.45 / h, -maxCoast, maxCoast);
    const double target = monthScrollNearest(m_position + coast);
    const double dist = std::abs(target - m_position) * h;
    if (dist > 0.25) {
        // tick() starts at three times the average speed, so 3 * dist / |v| lets the animation
        // begin at the fling's own speed. The limits of 0.25 and 1 s override that: 480 pixels at
        // 1000 would take 1.44 s and is cut to 1.
        const double duration = std::abs(v) > 50 ? std::min(1.0, std::max(0.25, 3 * dist / std::abs(v))) : 0.3;
        animate(target, duration, false);
    } else if (m_position != target) {
        m_position = target;
        scrolled();
    }
}

void MonthCanvas::settleSoon(double toward)
{
    FrameClock::shared().cancel(m_settleWork);
    const QPointer<MonthCanvas> self(this);
    m_settleWork = FrameClock::shared().schedule(0.12, [self, toward] {
        if (!self)
            return;
        self->m_settleWork = 0;
        if (self->m_navigating)
            return;
        // Read when the timer fires, not when it was set, so notches added meanwhile count through
        // their target.
        const double base = self->animating() ? self->m_animTo : self->m_position;
        const double near = monthScrollNearest(base);
        double target = base;
        // Thirds may not add up to an exact whole, so a base this close counts as that week;
        // otherwise ceil or floor could go one week too far.
        if (std::abs(base - near) < 0.01)
            target = near;
        else if (toward > 0)
            target = std::ceil(base);
        else if (toward < 0)
            target = std::floor(base);
        else
            target = near;
        // An animation already heading for the target is left to finish rather than started anew.
        if ((!self->animating() || self->m_animTo != target) && target != self->m_position)
            self->animate(target, 0.25, false);
    });
}

void MonthCanvas::animate(double target, double duration, bool navigating)
{
    // With reduced motion, or outside a window, the position jumps straight to the target and no
    // frames are requested.
    if (Motion::reduced() || !inWindow()) {
        stopAnimation();
        m_position = target;
        if (navigating)
            place();
        else
            scrolled();
        return;
    }
    m_navigating = navigating;
    // Starting from the current position lets a running animation be retargeted without a jump;
    // its subscription is reused.
    m_animFrom = m_position;
    m_animTo = target;
    m_animStart = FrameClock::shared().now();
    m_animDuration = Motion::t(duration);
    if (!m_link) {
        const QPointer<MonthCanvas> self(this);
        m_link = FrameClock::shared().subscribe([self](double now) {
            if (self)
                self->tick(now);
        });
    }
}

void MonthCanvas::tick(double now)
{
    const double t = m_animDuration > 0 ? std::min(1.0, (now - m_animStart) / m_animDuration) : 1.0;
    // Cubic ease-out: halfway through the time, 1 - 0.5^3 = 0.875 of the way is done.
    const double e = 1 - std::pow(1 - t, 3);
    m_position = m_animFrom + (m_animTo - m_animFrom) * e;
    if (t >= 1) {
        m_position = m_animTo;
        // Stopping clears m_navigating before scrolled() runs, so the last frame of a navigation
        // does follow the month in view, while the frames before it do not.
        stopAnimation();
    }
    scrolled();
}

void MonthCanvas::stopAnimation()
{
    if (m_link)
        FrameClock::shared().unsubscribe(m_link);
    m_link = 0;
    m_navigating = false;
}

void MonthCanvas::scrolled()
{
    place();
    if (!m_navigating)
        followView();
}

QDateTime MonthCanvas::monthInView()
{
    const MonthGeometry g = geometry();
    const double h = g.rowHeight();
    const qint64 first = qint64(std::floor(m_position));
    const qint64 last = qint64(std::floor(m_position + g.size.height() / h));
    std::map<QDateTime, double> shares; // ordered by month: ties go to the earlier
    for (qint64 w = first; w <= last; ++w) {
        const double lo = std::max(0.0, g.top(w));
        const double hi = std::min(g.size.height(), g.top(w) + h);
        if (lo >= hi)
            continue;
        for (const QDateTime& month : months(w))
            shares[month] += (hi - lo) / h;
    }
    QDateTime best = m_shownMonth;
    double bestShare = 0;
    for (const auto& [month, share] : shares) {
        // Strictly greater, so that the earlier month keeps a tie.
        if (share > bestShare) {
            best = month;
            bestShare = share;
        }
    }
    return best;
}

void MonthCanvas::followView()
{
    const QDateTime month = monthInView();
    if (month == m_shownMonth)
        return;
    // Shown before the anchor is written: a follow() with this anchor then finds its month already
    // in view and, with the scroll key unchanged, does not scroll.
    showMonth(month);
    m_model.setAnchor(month);
    loadSoon();
}

void MonthCanvas::loadSoon()
{
    // Dropping the previous task restarts the delay, so scrolling past several months quickly
    // loads only around the last one.
    cancelTask(m_loadTask);
    const QPointer<MonthCanvas> self(this);
    m_loadTask = ModelTask(Clock::shared().schedule(250ms, [self] {
        if (!self || !self->m_loadTask || self->m_loadTask->isCancelled())
            return;
        // Cancelling the task later also cancels the load it began.
        self->m_model.load(*self->m_loadTask);
    }));
}
