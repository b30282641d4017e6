/*
 * Moves the view over days and hours and animates its zoom. Three animations run on the shared
 * frame clock, each with its own link: the snap of the day offset, the zoom of the hour height,
 * and the change in the number of days shown. Each frame updates the viewport, then calls
 * layoutScroll, which shifts layers and lays out only when the days in view or at rest change, or
 * relayout, where sizes change. The model hears of whole days passed through settleDays, and of an
 * animated zoom once it is over.
 */
#include "base/Perf.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "ui/style/Motion.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

double CalendarCanvas::zoomDuration()
{
    return Motion::t(0.45);
}

// Glides to an offset counted in days. A call during a running snap starts from the current offset
// and keeps the same subscription, so the motion is redirected without a jump. With reduced motion
// it goes straight to the end state.
void CalendarCanvas::animateOffset(double target, double duration)
{
    if (Motion::reduced()) {
        stopSnap();
        m_viewport.offset = target;
        layoutScroll();
        settleDays(canvasgeometry::roundedDays(target));
        return;
    }
    FrameClock& clock = FrameClock::shared();
    m_animations.snapTarget = target;
    m_animations.snapFrom = m_viewport.offset;
    m_animations.snapStart = clock.now();
    m_animations.snapDuration = Motion::t(duration);
    if (!m_animations.link) {
        const QPointer<CalendarCanvas> self(this);
        m_animations.link = clock.subscribe([self](double now) {
            if (self)
                self->step(now);
        });
    }
}

// Leaves the offset where it is and reports nothing; a caller that ends on a target sets the
// offset and calls settleDays itself.
void CalendarCanvas::stopSnap()
{
    m_animations.snapTarget.reset();
    FrameClock::shared().unsubscribe(m_animations.link);
    m_animations.link = 0;
}

void CalendarCanvas::step(double now)
{
    if (!m_animations.snapTarget) {
        stopSnap();
        return;
    }
    const double target = *m_animations.snapTarget;
    // Runs from 0 to 1; a duration of zero counts as finished.
    const double t = m_animations.snapDuration > 0
        ? std::min(1.0, (now - m_animations.snapStart) / m_animations.snapDuration)
        : 1.0;
    if (t >= 1) {
        m_viewport.offset = target;
        layoutScroll();
        // Stopped before settleDays, so a new snap started from the settle callback is not
        // cancelled here.
        stopSnap();
        settleDays(canvasgeometry::roundedDays(target));
        return;
    }
    // Fast at first, slow at the end: halfway through the time, 1 - 0.125 = 0.875 of the way is
    // done, so a snap from 0 to 7 stands at 6.125.
    m_viewport.offset = m_animations.snapFrom + (target - m_animations.snapFrom) * (1 - std::pow(1 - t, 3));
    layoutScroll();
}

// Reports only the days not yet reported. With settledAhead at 2 and days at 7 it sends 5, and a
// repeat with 7 sends nothing. The count is raised before the call, so a nested call does not send
// the same days twice.
void CalendarCanvas::settleDays(int days)
{
    const int d = days - m_animations.settledAhead;
    if (d == 0)
        return;
    m_animations.settledAhead += d;
    GridActions::call(actions.settle, d);
}

// Returns the minute of the day that should stay still on screen while the hour height changes.
double CalendarCanvas::zoomAnchor() const
{
    const auto visible = [this](double minute) {
        return y(minute) >= m_viewport.scrollY && y(minute) <= m_viewport.scrollY + bodyHeight();
    };
    // The middle of the selected event or block on a day in view, then the
    // edit cursor, when they are in view.
    const int first = canvasgeometry::floorInt(m_viewport.offset);
    const int end = first + std::max(m_snapshot.dayCount, 1);
    for (const QList<GridItem>* list : { &m_snapshot.events, &m_snapshot.blocks }) {
        const auto selected = std::find_if(list->cbegin(), list->cend(),
            [&](const GridItem& item) { return item.selected && item.day >= first && item.day < end; });
        if (selected == list->cend())
            continue;
        const double middle = (selected->from + selected->to) / 2;
        if (visible(middle))
            return middle;
        // Only the first list with a selected item in range counts: if a selected event is
        // scrolled out of view, the blocks are not searched and the cursor is tried next.
        break;
    }
    if (m_snapshot.cursor && visible(m_snapshot.cursor->minute))
        return m_snapshot.cursor->minute;
    // Then the middle of the body, wherever the pointer is: the wheel's zoom
    // keeps still what the user looks at, as the model's new heights do.
    const double anchorY = bodyHeight() / 2;
    // With scrollY 400, a body of 600 and hourHeight 50, the middle is (400 + 300) / 50 * 60 =
    // minute 840, or 14:00.
    return m_viewport.hourHeight > 0
        ? std::clamp((m_viewport.scrollY + anchorY) / m_viewport.hourHeight * 60, 0.0, 1440.0)
        : 0.0;
}

// Sets hour height and scroll so that the anchor keeps its distance from the top: minute 840 at
// hourHeight 50 and scrollY 400 lies 300 down, and at hourHeight 100 scrollY becomes 1100. It
// neither lays out nor reports the zoom; that is left to the caller.
void CalendarCanvas::zoomTo(double hour)
{
    m_timeMarks.cursorShown.reset();
    const double minute = zoomAnchor();
    const double distance = y(minute) - m_viewport.scrollY;
    m_viewport.hourHeight = clampHour(hour);
    m_viewport.scrollY = y(minute) - distance;
    clampScroll();
}

// Replaces any waiting or running zoom with a new one, started after the given wait. The start
// values are read when the motion begins, not when it is asked for, so scrolling during the wait
// is taken into account.
void CalendarCanvas::animateZoom(double hour, double scroll, double wait)
{
    FrameClock& clock = FrameClock::shared();
    clock.cancel(m_animations.zoomWait);
    m_animations.zoomWait = 0;
    clock.unsubscribe(m_animations.zoomLink);
    m_animations.zoomLink = 0;
    const QPointer<CalendarCanvas> self(this);
    auto start = [self, hour, scroll] {
        if (!self)
            return;
        CalendarCanvas& canvas = *self;
        canvas.m_animations.zoomWait = 0;
        const double h = canvas.clampHour(hour);
        if (Motion::reduced()) {
            canvas.m_viewport.hourHeight = h;
            canvas.m_viewport.scrollY = scroll;
            canvas.clampScroll();
            canvas.relayout();
            GridActions::call(canvas.actions.zoom, h);
            return;
        }
        // Keeps relayout from rescaling or raising the hour height against the animation; zoomStep
        // clears it at the end.
        canvas.m_scrolling.pinching = true;
        canvas.m_animations.zoomFrom = { canvas.m_viewport.hourHeight, canvas.m_viewport.scrollY };
        // The scroll target is clamped for the final hour height: at 50 and a body of 600 the
        // limit is 1200 - 600 = 600, and it is 0 when the whole day fits.
        canvas.m_animations.zoomTarget = { h, std::clamp(scroll, 0.0, std::max(0.0, 24 * h - canvas.bodyHeight())) };
        canvas.m_animations.zoomStart = FrameClock::shared().now();
        canvas.m_animations.zoomLink = FrameClock::shared().subscribe([self](double now) {
            if (self)
                self->zoomStep(now);
        });
    };
    if (wait > 0)
        m_animations.zoomWait = clock.schedule(wait, start);
    else
        start();
}

void CalendarCanvas::zoomStep(double now)
{
    const double t = std::min(1.0, (now - m_animations.zoomStart) / zoomDuration());
    // Slow at both ends: a quarter of the time gives 0.0625 of the way, three quarters give
    // 0.9375.
    const double e = t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    m_viewport.hourHeight
        = m_animations.zoomFrom.first + (m_animations.zoomTarget.first - m_animations.zoomFrom.first) * e;
    m_viewport.scrollY
        = m_animations.zoomFrom.second + (m_animations.zoomTarget.second - m_animations.zoomFrom.second) * e;
    clampScroll();
    relayout();
    if (t >= 1) {
        FrameClock::shared().unsubscribe(m_animations.zoomLink);
        m_animations.zoomLink = 0;
        m_scrolling.pinching = false;
        GridActions::call(actions.zoom, m_viewport.hourHeight);
    }
}

// Animates from the old number of days to the one in the snapshot. During a live resize it instead
// ends a running animation, so the columns follow the window directly.
void CalendarCanvas::zoomDays(int old, bool slow)
{
    FrameClock& clock = FrameClock::shared();
    if (m_resizing.inLiveResize) {
        if (m_animations.daysLink) {
            clock.unsubscribe(m_animations.daysLink);
            m_animations.daysLink = 0;
            m_animations.daysShown.reset();
            followLiveDays();
        }
        return;
    }
    if (Motion::reduced() || old <= 0 || bodyWidth() <= 0)
        return;
    // An animation already under way goes on from the count it shows: if 7 to 3 has reached 5, the
    // next one starts at 5, not at the old count passed in.
    m_animations.daysFrom = m_animations.daysShown && m_animations.daysLink ? *m_animations.daysShown : double(old);
    m_animations.daysShown = m_animations.daysFrom;
    m_animations.daysStart = clock.now();
    m_animations.daysDurationNow = slow ? overlayWeekDuration : daysDuration;
    if (!m_animations.daysLink) {
        const QPointer<CalendarCanvas> self(this);
        m_animations.daysLink = clock.subscribe([self](double now) {
            if (self)
                self->daysStep(now);
        });
    }
}

void CalendarCanvas::daysStep(double now)
{
    const double t = std::min(1.0, (now - m_animations.daysStart) / m_animations.daysDurationNow);
    const double e = 1 - std::pow(1 - t, 3);
    const double target = std::max(m_snapshot.dayCount, 1);
    // Cleared before the last relayout, so that pass uses the real day count rather than an
    // animated one.
    if (t >= 1)
        m_animations.daysShown.reset();
    else
        m_animations.daysShown = m_animations.daysFrom + (target - m_animations.daysFrom) * e;
    {
        Transaction transaction;
        transaction.setDisableActions(true);
        relayout();
    }
    if (t >= 1) {
        FrameClock::shared().unsubscribe(m_animations.daysLink);
        m_animations.daysLink = 0;
        // During the last relayout the link was still set and liveDays kept the wider range; with
        // the link gone, the range shrinks to what is needed.
        followLiveDays();
    }
}

// The first and last day to keep laid out, both included, with a spare day on the left and partly
// shown days rounded outward: offset 2.4 with 7 days gives 1 to 10. While the count animates the
// larger of old and new is used, so columns don't vanish before they have left the view.
std::pair<int, int> CalendarCanvas::liveDays() const
{
    const int lo = canvasgeometry::floorInt(m_viewport.offset) - 1;
    const double n = m_animations.daysLink ? std::max(double(m_snapshot.dayCount), m_animations.daysFrom)
                                           : double(m_snapshot.dayCount);
    const int hi = std::max(lo, canvasgeometry::ceilInt(m_viewport.offset + std::max(n, 1.0)));
    return { lo, hi };
}

// The day the view stands on, or will stand on when a running snap is over.
int CalendarCanvas::restingDay() const
{
    return canvasgeometry::roundedDays(m_animations.snapTarget.value_or(m_viewport.offset));
}

// Lays out days that have come into range since the last pass: going from -1 to 7 to 0 to 8 makes
// only day 8 fresh. layoutDaysOnly holds that set for this pass alone; left set, it would still be
// there for the next full relayout.
void CalendarCanvas::followLiveDays()
{
    const auto [lo, hi] = liveDays();
    if (lo == m_viewport.shownFirst && hi == m_viewport.shownLast)
        return;
    QSet<int> fresh;
    for (int day = lo; day <= hi; ++day) {
        if (day < m_viewport.shownFirst || day > m_viewport.shownLast)
            fresh.insert(day);
    }
    m_viewport.shownFirst = lo;
    m_viewport.shownLast = hi;
    m_viewport.layoutDaysOnly = fresh;
    Perf::measure(
        m_transitions.focusShown ? u"days laid out (overlay)"_s : u"days laid out"_s, [this] { layoutLiveDays(); });
    m_viewport.layoutDaysOnly.reset();
}

// Repeats those steps of relayout that draw items by day, in the same order and without animation.
// A step added there that depends on the day range belongs here as well.
void CalendarCanvas::layoutLiveDays()
{
    Transaction transaction;
    transaction.setDisableActions(true);
    const bool dark = m_snapshot.dark;
    layoutStripes(dark);
    layoutItems(m_snapshot.events, *m_layers.events, dark);
    layoutItems(m_snapshot.blocks, *m_layers.blocks, dark);
    layoutItems(shownMarks(), *m_layers.marks, dark);
    placeMarkToolbar();
    layoutLabels(dark);
    layoutOutlines();
    layoutContainers(dark);
    layoutEmblems();
    if (m_gesture.drag && m_gesture.drag->moved)
        layoutDrag();
}

// Brings the layers to the current offset and scroll. It runs on each frame of a snap, so it moves
// whole layers and leaves their contents alone unless new days come into range.
void CalendarCanvas::layoutScroll()
{
    FrameClock& clock = FrameClock::shared();
    const double at = clock.now();
    const double gap = at - m_reports.lastScrollAt;
    if (gap > 0.034 && gap < 0.5)
        Perf::note(u"scroll gap "_s + QString::number(qint64(gap * 1000)) + u"ms"_s
            + (m_transitions.focusShown ? u" (overlay)"_s : QString()));
    m_reports.lastScrollAt = at;
    if (width() > 0)
        followLiveDays();

    Transaction transaction;
    transaction.setDisableActions(true);
    // The header takes the sideways shift alone, hour lines and gutter the vertical one alone, and
    // the body both. At offset 1.5 with days 100 wide, x is -150.
    const double x = -m_viewport.offset * dayWidth();
    m_layers.headerContent->setFrame(QRectF(x, 0, bodyWidth(), dateRow + allDayExtent()));
    placeAllDay(true);
    // A shift that comes to rest on other days (a new week slid into place, a
    // scroll snapped to a day) moves where continuing bars show their titles.
    if (m_viewport.allDayFirst != restingDay())
        layoutAllDay(m_snapshot.dark);
    m_layers.bodyContent->setFrame(QRectF(x, -m_viewport.scrollY, bodyWidth(), contentHeight()));
    placeBackdrop();
    m_layers.hourLines->setFrame(QRectF(0, -m_viewport.scrollY, bodyWidth(), contentHeight()));
    m_layers.gutterContent->setFrame(QRectF(0, -m_viewport.scrollY, gutter, contentHeight()));

    const QDateTime showing = date(canvasgeometry::roundedDays(m_viewport.offset), 0);
    if (!m_reports.reportedShowing || *m_reports.reportedShowing != showing) {
        // Stored before the call is scheduled, so later frames on the same day don't queue it
        // again. The day changes halfway: offset 1.4 still reports day 1, 1.6 reports day 2.
        m_reports.reportedShowing = showing;
        // The callback of the table in force now, called once the layout is over.
        const QPointer<CalendarCanvas> self(this);
        clock.schedule(0, [self, viewing = actions.viewing, showing] {
            if (self)
                GridActions::call(viewing, showing);
        });
    }
    placeEmblems();
    placeNowDot();
    placeMarkToolbar();
}

// Lays out once more with settling set, as endLiveResize does, and clears the flag straight after.
// A canvas that is hidden or has no window is left alone.
void CalendarCanvas::slideSettled()
{
    if (!window() || !isVisible())
        return;
    m_resizing.settling = true;
    relayout();
    m_resizing.settling = false;
}
