/*
 * Turns a change of size or state into new positions for the canvas's layers. A resize event goes
 * through layoutPass, which decides whether the pass is needed and whether it is timed, and then
 * to relayout, which first settles hour height, scroll and day range and then runs the layout
 * steps that depend on them. Each resize event restarts a timer; when it runs out, endLiveResize
 * does one last relayout marked as settling. Zoom changes caused by a new height are reported to
 * the model late, once things are quiet.
 */
#include "base/Clock.h"
#include "base/Perf.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "canvas/WindowMotion.h"
#include "ui/style/Motion.h"
#include "ui/style/PanelSlide.h"

#include <QPointer>
#include <QResizeEvent>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// Quiet time after the last resize event that ends a live resize.
constexpr double liveResizeQuiet = 0.15;

} // namespace

// Runs one layout step and, while resizeParts holds a list, appends its time in milliseconds. The
// list is checked again after the body because a relayout nested in it would have reset it.
template <typename Body> void CalendarCanvas::part(const QString& name, Body&& body)
{
    if (!m_resizing.resizeParts) {
        body();
        return;
    }
    const double start = Perf::now();
    body();
    if (m_resizing.resizeParts)
        m_resizing.resizeParts->emplace_back(name, (Perf::now() - start) * 1000);
}

void CalendarCanvas::relayout(bool animated, double duration)
{
    if (width() <= 0 || height() <= 0)
        return;

    // The same hours stay in view when the body's height changes.
    if (m_resizing.laidBodyHeight > 0 && bodyHeight() > 0 && std::abs(m_resizing.laidBodyHeight - bodyHeight()) > 0.5
        && !m_viewport.needsMorning && !m_scrolling.pinching) {
        // The top minute must be read before hourHeight changes. With hourHeight 50 and scrollY
        // 400 the top is minute 480; a body growing from 600 to 900 gives hourHeight 75, if the
        // clamp allows it, so 12 hours stay in view from 8:00.
        const double minute = m_viewport.scrollY / m_viewport.hourHeight * 60;
        m_viewport.hourHeight = clampHour(m_viewport.hourHeight * bodyHeight() / m_resizing.laidBodyHeight);
        m_viewport.scrollY = y(minute);
        FrameClock& clock = FrameClock::shared();
        // Each further change of height cancels the pending report, so the model hears one zoom
        // per series of changes, not one per frame.
        clock.cancel(m_animations.zoomSettle);
        const QPointer<CalendarCanvas> self(this);
        m_animations.zoomSettle = clock.schedule(0.3, [self] {
            if (!self)
                return;
            self->m_animations.zoomSettle = 0;
            if (self->m_resizing.inLiveResize)
                self->m_resizing.zoomAfterResize = true;
            else
                GridActions::call(self->actions.zoom, self->m_viewport.hourHeight);
        });
    }
    // Recorded on each pass, even when the rescale above was skipped, so a height change during a
    // pinch or zoom animation is not applied afterwards.
    m_resizing.laidBodyHeight = bodyHeight();
    if (minHourHeight() > m_viewport.hourHeight && !m_scrolling.pinching)
        m_viewport.hourHeight = minHourHeight();
    // Set before the layout steps; layoutScroll calls followLiveDays near the end, which then
    // finds the same range and does not lay the days out a second time.
    std::tie(m_viewport.shownFirst, m_viewport.shownLast) = liveDays();

    // Runs once, on the first pass with a height above 100. Until then the scroll position has not
    // been chosen, which is why the rescale above also waits for this flag.
    if (m_viewport.needsMorning && height() > 100) {
        m_viewport.needsMorning = false;
        const std::optional<double> restore = m_viewport.restoring;
        m_viewport.restoring.reset();
        const QDateTime nowHere = Clock::shared().now().toTimeZone(m_snapshot.timeZone);
        const int nowMinute = nowHere.time().hour() * 60 + nowHere.time().minute();
        m_viewport.scrollY = canvasgeometry::firstScroll(restore, nowMinute, m_viewport.hourHeight, bodyHeight());
    }
    clampScroll();

    const bool dark = m_snapshot.dark;
    {
        // The outer transaction keeps layers from animating to their new places. The inner ones
        // let stripes, outlines, containers and emblems animate when asked, and end with their
        // braces so that the steps after them are still again.
        Transaction outer;
        outer.setDisableActions(true);
        part(u"chrome"_s, [&] { layoutChrome(dark); });
        part(u"dates"_s, [&] { layoutDates(dark); });
        part(u"allday"_s, [&] { layoutAllDay(dark); });
        part(u"hours"_s, [&] { layoutHours(dark); });
        {
            Transaction inner;
            inner.setDisableActions(!animated);
            inner.setAnimation(Animation::easeOut(duration));
            part(u"stripes"_s, [&] { layoutStripes(dark); });
        }
        part(u"events"_s, [&] { layoutItems(m_snapshot.events, *m_layers.events, dark); });
        part(u"grid"_s, [&] { layoutEventGrid(dark); });
        part(u"blocks"_s, [&] { layoutItems(m_snapshot.blocks, *m_layers.blocks, dark); });
        part(u"marks"_s, [&] {
            layoutItems(shownMarks(), *m_layers.marks, dark);
            placeMarkToolbar();
        });
        part(u"labels"_s, [&] { layoutLabels(dark); });
        {
            Transaction inner;
            inner.setDisableActions(!animated);
            inner.setAnimation(Animation::easeOut(duration));
            part(u"outlines"_s, [&] { layoutOutlines(); });
            part(u"containers"_s, [&] { layoutContainers(dark); });
            part(u"emblems"_s, [&] { layoutEmblems(); });
        }
        part(u"now"_s, [&] { layoutNow(); });
        part(u"cursor"_s, [&] {
            layoutCursor();
            layoutRange();
            layoutLinks();
            layoutNamePill();
        });
        part(u"scroll"_s, [&] { layoutScroll(); });
        if (m_gesture.drag && m_gesture.drag->moved)
            layoutDrag();
    }
    reportBody();

    // The list is dropped once it is noted, so the next relayout is timed only if layoutPass sets
    // up a new one.
    if (m_resizing.resizeParts) {
        QStringList entries;
        for (const auto& [name, ms] : *m_resizing.resizeParts)
            entries << name + u' ' + QString::asprintf("%.1f", ms);
        Perf::note(u"resize parts "_s + entries.join(u" · "_s));
        m_resizing.resizeParts.reset();
    }
}

void CalendarCanvas::resizeEvent(QResizeEvent* event)
{
    LayerView::resizeEvent(event);
    // Qt has no live resize of its own: a resize lasts until 150 ms pass without another.
    if (isVisible()) {
        // Set before layoutPass below, which reads it to choose the live branch. A hidden canvas
        // is laid out without starting a live resize.
        m_resizing.inLiveResize = true;
        FrameClock& clock = FrameClock::shared();
        clock.cancel(m_liveResizeEnd);
        const QPointer<CalendarCanvas> self(this);
        m_liveResizeEnd = clock.schedule(liveResizeQuiet, [self] {
            if (self)
                self->endLiveResize();
        });
    }
    layoutPass();
}

void CalendarCanvas::layoutPass()
{
    const bool moving = WindowMotion::moving();
    const bool slide = PanelSlide::active();
    const QSizeF size = QSizeF(this->size());
    // While the window moves, an unchanged size means there is nothing new to lay out. A live
    // resize is let through in any case.
    if (moving && !m_resizing.inLiveResize && size == m_resizing.pushedSize)
        return;
    m_resizing.pushedSize = size;
    if (m_resizing.inLiveResize || moving || slide) {
        TextLayer::holdRedraw(Motion::t(0.3));
        const QString kind = moving ? u"push"_s : slide ? u"slide"_s : u"resize"_s;
        const double at = FrameClock::shared().now();
        // Gaps of half a second or more are left out, as they separate two resizes rather than two
        // frames of one.
        if (at - m_resizing.lastResizeAt < 0.5)
            Perf::note(
                kind + u" frame "_s + QString::asprintf("%.1f", (at - m_resizing.lastResizeAt) * 1000) + u"ms"_s);
        m_resizing.lastResizeAt = at;
        m_resizing.resizeParts.emplace();
        Perf::measure(kind + u" layout"_s, [this] { relayout(); });
        return;
    }
    relayout();
}

// The flag is cleared first, so this relayout and any zoom timer that fires later count as outside
// the resize. After a last height change the resize ends at 0.15 and the zoom timer at 0.3 reports
// by itself; zoomAfterResize covers a height that came to rest while the width was still changing.
void CalendarCanvas::endLiveResize()
{
    m_liveResizeEnd = 0;
    m_resizing.inLiveResize = false;
    m_resizing.settling = true;
    relayout();
    m_resizing.settling = false;
    if (m_resizing.zoomAfterResize) {
        m_resizing.zoomAfterResize = false;
        GridActions::call(actions.zoom, m_viewport.hourHeight);
    }
}

void CalendarCanvas::setFades(const Flags& flags)
{
    double others = flags.others;
    // Without a backdrop the other events are dimmed instead: an opacity of 1 becomes 0.28, while
    // 0.1 stays 0.1.
    if (m_snapshot.blurOthers && !bodyBackdrop())
        others = std::min(others, 0.28);
    // The events recede behind an edit or an overlay on purpose.
    m_layers.events->setOpacity(others);
    m_layers.events->setFadesInk(true);
    m_layers.eventGrid->setOpacity(others);
    m_layers.blocks->setOpacity(flags.shown ? 1 : 0);
    m_layers.labels->setOpacity(flags.shown ? 1 : 0);
    m_layers.lanes->setOpacity(flags.stripes ? 1 : 0);
    m_layers.stripes->setOpacity(flags.stripes ? 1 : 0);
}
