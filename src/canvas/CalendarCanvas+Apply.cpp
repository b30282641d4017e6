/*
 * Takes a new picture of the calendar grid into the canvas. applyNow first shifts days and zoom
 * while the former picture is still stored, then swaps the new one in and rebuilds the index of
 * its pieces. After the swap it settles held places, fits or restores the zoom for bookings and
 * runs, fades and raises layers and lays everything out. Focus and reveal come last. Steps that
 * must know what changed receive the former picture as an argument, since m_snapshot already holds
 * the new one by then.
 */
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The day follows the last bar and is a plain number, so two different pairs cannot share a key
// even when an id contains a bar. Id "a" on day 3 gives "a|3".
QString scopeKey(const QString& structureId, int day)
{
    return structureId + u'|' + QString::number(day);
}

/// The focus growth's curve: fast at first, then easing into place.
Animation focusEase(double duration)
{
    return Animation::bezier(duration, QPointF(0.16, 1.0), QPointF(0.3, 1.0));
}

} // namespace

// Files pieces by structure and day, so one scope's pieces are found by a lookup instead of a
// scan. Solid stripes, outlines that are no marquee and blocks without a structure id are left
// out; each list keeps the snapshot's order.
CalendarCanvas::PieceIndex::PieceIndex(const GridSnapshot& snapshot)
{
    for (const GridContainer& container : snapshot.containers)
        containers[scopeKey(container.structureId, container.day)].append(container);
    for (const GridStripe& stripe : snapshot.stripes) {
        if (!stripe.solid)
            tracks[scopeKey(stripe.structureId, stripe.day)].append(stripe);
    }
    for (const GridOutline& outline : snapshot.outlines) {
        if (outline.marquee)
            marquees[scopeKey(outline.structureId, outline.day)].append(outline);
    }
    for (const GridItem& block : snapshot.blocks) {
        const GridItem::Source::Structure* structure = block.source.structure();
        if (structure && structure->id)
            blocks[scopeKey(*structure->id, block.day)].append(block);
    }
}

void CalendarCanvas::applyNow(const GridSnapshot& next, int key)
{
    // A copy, because m_snapshot is overwritten halfway down while later steps still compare
    // against the former picture.
    const GridSnapshot old = m_snapshot;
    m_viewport.previewing = next.preview || old.preview;

    // Day shift: keep the columns still, or slide them into place. The first
    // picture has nothing to shift from: the empty one's first day is a
    // placeholder, and sliding from it would sweep the first week in sideways.
    if (next.first != old.first && m_applied) {
        const int delta = canvasgeometry::daysBetween(old.first, next.first, next.timeZone);
        // Offsets count days from the picture's first day. When that day moves on by 7, an offset
        // of 0 becomes -7, which keeps the same columns in place until the slide below.
        m_viewport.offset -= delta;
        // A drag under way counts days from the first day too, so its days and its press point
        // move back by the same amount; otherwise the dragged item would jump by delta columns.
        if (delta != 0 && m_gesture.drag) {
            m_gesture.drag->shiftDays(-delta);
            m_press.pressBody.setX(m_press.pressBody.x() - delta * dayWidth());
        }
        // The shift was anticipated when settledAhead points the same way and reaches at least as
        // far. With settledAhead 7, a delta of 7 is consumed and leaves 0, while a delta of -1 is
        // not.
        const bool consumed = m_animations.settledAhead != 0 && delta != 0
            && (m_animations.settledAhead > 0) == (delta > 0) && std::abs(m_animations.settledAhead) >= std::abs(delta);
        if (consumed) {
            m_animations.settledAhead -= delta;
            // A snap still running keeps its course: its start and target move into the new day
            // numbering together with the offset.
            if (m_animations.snapTarget) {
                *m_animations.snapTarget -= delta;
                m_animations.snapFrom -= delta;
            }
        } else {
            m_animations.settledAhead = 0;
            if (std::abs(m_viewport.offset) > 0.001) {
                // Up to 31 days slide into place; a longer jump, say 40 days, lands at once and
                // ends a running snap so that it cannot pull the offset away again.
                if (std::abs(m_viewport.offset) <= 31) {
                    animateOffset(0, 0.32);
                } else {
                    stopSnap();
                    m_viewport.offset = 0;
                }
            }
        }
    }
    if (next.hourHeight != old.hourHeight && !m_scrolling.pinching)
        zoomTo(next.hourHeight);
    if (next.dayCount != old.dayCount)
        zoomDays(old.dayCount, next.overlayWeekTurns != old.overlayWeekTurns);

    // From here on m_snapshot is the new picture. The index is built from it, and the steps below
    // read it through the member.
    m_snapshot = next;
    ++m_pools.snapshots;
    m_applied = true;
    m_index = PieceIndex(m_snapshot);
    // Built again on the next hit test: a new list may lie at the old one's address.
    m_hitIndex.reset();
    refreshDragged();

    if (eventTextSize::current() != m_resizing.laidTextSize) {
        m_resizing.laidTextSize = eventTextSize::current();
        m_resizing.laidBodyHeight = bodyHeight();
    }
    followArrowScroll(old);
    // A new scroll key starts the view afresh: the hour height is taken over directly, without a
    // zoom animation, and the morning position is requested.
    if (key != m_viewport.scrollKey) {
        m_viewport.scrollKey = key;
        m_viewport.hourHeight = clampHour(next.hourHeight);
        m_viewport.needsMorning = true;
    }
    settleHeld(old);

    // Booking mode and fitted runs. The ground behind a booking or a focus
    // follows a turn of the scheme too, so light stays light.
    const bool schemeTurned = next.dark != old.dark;
    // With the focus shown the ground already has its focus colour, so a change of booking alone
    // need not repaint it.
    if ((next.booking != old.booking && !m_transitions.focusShown)
        || (schemeTurned && (next.booking || m_transitions.focusShown)))
        m_layers.ground->setFillColor(
            next.booking || m_transitions.focusShown ? toColor(focusGround(next.dark)) : QColor());
    // Zoom and scroll are remembered on entering booking mode, to return to on leaving. Clearing
    // the fitted set makes fitSlots fit again even for the same slots as last time.
    if (next.booking && !old.booking) {
        m_transitions.beforeBooking = std::pair(m_viewport.hourHeight, m_viewport.scrollY);
        m_transitions.fittedSlots.clear();
    }
    if (next.booking)
        fitSlots();
    // The canvas keeps its own pick until the picture reports the same day and a start within half
    // a minute, or booking ends.
    if (m_gesture.slotPick) {
        const bool confirmed = next.bookingPick && next.bookingPick->day == m_gesture.slotPick->day
            && std::abs(next.bookingPick->from - m_gesture.slotPick->from) < 0.5;
        if (!next.booking || confirmed)
            m_gesture.slotPick.reset();
    }
    if (!next.booking && old.booking && m_transitions.beforeBooking) {
        const auto [hour, scroll] = *m_transitions.beforeBooking;
        m_transitions.beforeBooking.reset();
        animateZoom(hour, scroll, 0);
    }
    if (!next.booking) {
        // The runs are gone: go back to the remembered zoom, but only if a fit really asked for a
        // move. Otherwise just the waiting zoom is dropped, leaving the view where the user has
        // it.
        if (next.fitRuns.isEmpty() && m_transitions.beforeFit) {
            const auto [hour, scroll] = *m_transitions.beforeFit;
            m_transitions.beforeFit.reset();
            m_transitions.fittedRuns.clear();
            if (m_transitions.fitMoved) {
                animateZoom(hour, scroll, 0);
            } else {
                FrameClock::shared().cancel(m_animations.zoomWait);
                m_animations.zoomWait = 0;
            }
        }
        if (!next.fitRuns.isEmpty()) {
            if (!m_transitions.beforeFit) {
                m_transitions.beforeFit = std::pair(m_viewport.hourHeight, m_viewport.scrollY);
                m_transitions.fitMoved = false;
                m_transitions.fittedRuns.clear();
            }
            fitRunsInView(next.fitRuns);
        }
    }

    transition(old);
    syncBlur();

    // These changes alter looks without moving the days. Where the overlay does not animate, they
    // make the argument to relayout false, as do a changed frame and a pinch.
    const bool looksChanged = next.focus != old.focus || next.raised != old.raised
        || next.blocksShown != old.blocksShown || next.othersAlpha != old.othersAlpha;
    const bool sameFrame
        = next.first == old.first && next.hourHeight == old.hourHeight && next.dayCount == old.dayCount;
    relayout(sameFrame && !m_scrolling.pinching && (overlayAnimates() || !looksChanged));
    followFocus();
    // Compared with the former picture, so a request repeated in later pictures does not scroll
    // the user back to it.
    if (next.reveal && next.reveal != old.reveal)
        reveal(*next.reveal);
}

// Returns to the scroll position stored with a key once that key is no longer selected. An edit in
// between, or another selection taking over, drops the stored position without scrolling.
void CalendarCanvas::followArrowScroll(const GridSnapshot& old)
{
    if (!m_arrows.arrowScroll)
        return;
    if (m_snapshot.editStamp != old.editStamp) {
        m_arrows.arrowScroll.reset();
        return;
    }
    // The binding copies the pair, so both values outlive the reset below.
    const auto [scroll, key] = *m_arrows.arrowScroll;
    if (m_snapshot.selectedKey == key)
        return;
    m_arrows.arrowScroll.reset();
    if (m_snapshot.selectedKey)
        return;
    // Only the part of an event key before the first # is compared, so "abc#2" matches a stored
    // "abc". If the item is gone, the view stays put.
    const bool exists = std::any_of(m_snapshot.events.cbegin(), m_snapshot.events.cend(),
                            [&](const GridItem& item) { return item.key.section(u'#', 0, 0) == key; })
        || std::any_of(m_snapshot.allDay.cbegin(), m_snapshot.allDay.cend(),
            [&](const AllDayItem& item) { return item.key == key; });
    if (exists)
        animateZoom(m_viewport.hourHeight, scroll, 0);
}

// Drops held places as the picture catches up with them, so an item neither jumps back before its
// change arrives nor stays held for good. Shifted days, a new version or the time limit end all of
// it at once.
void CalendarCanvas::settleHeld(const GridSnapshot& old)
{
    if (m_gesture.held.isEmpty())
        return;
    if (m_snapshot.first != old.first || m_snapshot.version != old.version
        || FrameClock::shared().now() > m_gesture.held.until) {
        m_gesture.held = Held();
        showHeld();
        return;
    }
    QHash<QString, const GridItem*> byKey;
    // The first item with a key wins, events before blocks before marks. The pointers lead into
    // m_snapshot, which must not change while they are in use.
    for (const QList<GridItem>* list : { &m_snapshot.events, &m_snapshot.blocks, &m_snapshot.marks }) {
        for (const GridItem& item : *list) {
            if (!byKey.contains(item.key))
                byKey.insert(item.key, &item);
        }
    }
    const auto at = [](const GridItem& item, const Drag::Place& place) {
        return item.day == place.day && std::abs(item.from - place.from) < 0.5 && std::abs(item.to - place.to) < 0.5;
    };
    // A span is held only while its item exists and still lies elsewhere; on arrival, within half
    // a minute at both ends, or when the item is gone, it is released.
    for (auto it = m_gesture.held.spans.begin(); it != m_gesture.held.spans.end();) {
        const GridItem* item = byKey.value(it.key());
        if (item && !at(*item, it.value()))
            ++it;
        else
            it = m_gesture.held.spans.erase(it);
    }
    const auto allDayItem = [this](const QString& key) -> const AllDayItem* {
        for (const AllDayItem& item : m_snapshot.allDay) {
            if (item.key == key)
                return &item;
        }
        return nullptr;
    };
    for (auto it = m_gesture.held.days.begin(); it != m_gesture.held.days.end();) {
        const AllDayItem* item = allDayItem(it.key());
        if (item && (item->first != it->first || item->last != it->last))
            ++it;
        else
            it = m_gesture.held.days.erase(it);
    }
    const bool leavingBefore = !m_gesture.held.leaving.isEmpty();
    for (auto it = m_gesture.held.leaving.begin(); it != m_gesture.held.leaving.end();) {
        if (byKey.contains(*it) || allDayItem(*it))
            ++it;
        else
            it = m_gesture.held.leaving.erase(it);
    }
    // True only if this picture removed the last leaving item; a list that was empty all along
    // does not count and must not clear the ghosts.
    const bool cleared = leavingBefore && m_gesture.held.leaving.isEmpty();
    if (m_gesture.held.ghost) {
        const bool reached = std::any_of(
            byKey.cbegin(), byKey.cend(), [&](const GridItem* item) { return at(*item, *m_gesture.held.ghost); });
        if (cleared || reached)
            m_gesture.held.ghost.reset();
    }
    if (m_gesture.held.allDayGhost && cleared)
        m_gesture.held.allDayGhost = false;
    if (m_gesture.held.ranges && *m_gesture.held.ranges == m_snapshot.ranges)
        m_gesture.held.ranges.reset();
    showHeld();
}

// The colour behind the grid as it is now, matching the fill that applyNow and growFocus give the
// ground layer.
RGB CalendarCanvas::ground() const
{
    return m_transitions.focusShown || m_snapshot.booking ? focusGround(m_snapshot.dark)
                                                          : Theme::surface(m_snapshot.dark);
}

RGB CalendarCanvas::focusGround(bool dark)
{
    if (dark)
        return Theme::surface(true).mixed(0.85, RGB::black());
    return builtInColour(u"#f6f6f6");
}

void CalendarCanvas::fitSlots()
{
    // A view partly slid counts from the day at its left edge: offset -0.5 with 7 days covers days
    // -1 to 5.
    const int first = canvasgeometry::floorInt(m_viewport.offset);
    const int end = first + std::max(m_snapshot.dayCount, 1);
    QList<GridRun> runs;
    QSet<QString> keys;
    for (const GridRun& run : m_snapshot.bookingRuns) {
        if (run.day >= first && run.day < end) {
            runs.append(run);
            keys.insert(run.key());
        }
    }
    // Fits once for each set of slots in view, so a zoom the user makes afterwards is not undone
    // by the next picture. Without a height nothing is recorded, and a later picture can still
    // fit.
    if (!runs.isEmpty() && keys != m_transitions.fittedSlots && bodyHeight() > 0) {
        m_transitions.fittedSlots = keys;
        fitOut(runs, 1.0);
    }
}

void CalendarCanvas::fitRunsInView(const QList<GridRun>& all)
{
    const int first = canvasgeometry::floorInt(m_viewport.offset);
    const int end = first + std::max(m_snapshot.dayCount, 1);
    QList<GridRun> runs;
    QSet<QString> keys;
    for (const GridRun& run : all) {
        if (run.day >= first && run.day < end) {
            runs.append(run);
            keys.insert(run.key());
        }
    }
    if (!runs.isEmpty() && keys != m_transitions.fittedRuns && bodyHeight() > 0) {
        m_transitions.fittedRuns = keys;
        // Only ever set here, not cleared: one fit that moved the view is enough to need the way
        // back.
        if (fitOut(runs, 0.35))
            m_transitions.fitMoved = true;
    }
}

// Zooms out, never in, until the runs fit, and returns whether a move was requested. Runs are in
// minutes of the day.
bool CalendarCanvas::fitOut(const QList<GridRun>& runs, double wait)
{
    double lo = 1440;
    double hi = 0;
    for (const GridRun& run : runs) {
        lo = std::min(lo, run.from);
        hi = std::max(hi, run.to);
    }
    if (runs.isEmpty()) {
        lo = 0;
        hi = 1440;
    }
    // For a height of 648 and runs from 9:00 to 17:00, 600 / 8 gives 75 per hour, unless the
    // present height is smaller. The span counts as at least 15 minutes, which keeps the divisor
    // above zero.
    const double h
        = std::min(clampHour(std::max(1.0, bodyHeight() - 48) / (std::max(15.0, hi - lo) / 60)), m_viewport.hourHeight);
    const double top = lo / 60 * h;
    const double bottom = hi / 60 * h;
    // Everything is in view already, so a zoom still waiting from an earlier fit is called off
    // too.
    if (h == m_viewport.hourHeight && top >= m_viewport.scrollY && bottom <= m_viewport.scrollY + bodyHeight()) {
        FrameClock::shared().cancel(m_animations.zoomWait);
        m_animations.zoomWait = 0;
        return false;
    }
    // Half of the 48 kept free goes above the first run.
    animateZoom(h, top - 24, wait);
    return true;
}

void CalendarCanvas::transition(const GridSnapshot& old)
{
    // Kept stripes matter only while blocks are shown; otherwise the flag is fixed to true.
    const Flags flags { m_snapshot.raised, m_snapshot.blocksShown, m_snapshot.othersAlpha,
        m_snapshot.blocksShown ? m_snapshot.stripesKept : true };
    // The first picture has no earlier flags to fade from.
    if (!m_transitions.lastFlags) {
        setFades(flags);
        setRaised(flags.raised, flags.shown);
        m_transitions.lastFlags = flags;
        return;
    }
    const Flags last = *m_transitions.lastFlags;
    const bool hiding = last.shown && !flags.shown;
    const bool litChanged = m_snapshot.rangeLit != old.rangeLit;
    double duration = 0.15;
    // The first matching change decides: if the lit range changes just as focus begins, dimSeconds
    // applies, not 0.05.
    if (litChanged)
        duration = Motion::dimSeconds;
    else if (m_snapshot.focus && !old.focus)
        duration = 0.05;
    else if (!m_snapshot.focus && old.focus)
        duration = 0.2;
    else if (hiding && !last.raised)
        duration = 0.4;
    {
        Transaction transaction;
        transaction.setAnimation(litChanged ? Animation::easeOut(duration) : Animation::easeInOut(duration));
        transaction.setDisableActions(!(overlayAnimates() || litChanged));
        setFades(flags);
    }
    if (last.raised != flags.raised || last.shown != flags.shown)
        setRaised(flags.raised, flags.shown);
    m_transitions.lastFlags = flags;
}

// Reorders layers at once, since a stacking order has no sensible steps in between. While blurred,
// stripes and lanes go just above the backdrop's 5.2, and blocks, outlines and labels higher
// still.
void CalendarCanvas::setRaised(bool raised, bool /*shown*/)
{
    Transaction transaction;
    transaction.setDisableActions(true);
    const bool up = raised || m_transitions.blurred;
    m_layers.blocks->setZPosition(up ? 6 : 2);
    m_layers.outlines->setZPosition(up ? 7 : 3);
    m_layers.stripes->setZPosition(m_transitions.focusShown || m_transitions.blurred ? 5.3 : 0.8);
    m_layers.lanes->setZPosition(m_transitions.blurred ? 5.25 : 0.7);
    m_layers.labels->setZPosition(up ? 7.5 : 4);
}

// Brings focusShown, the state on screen, in line with the wanted focus. When animated, it waits
// for focusFade before growing; focus ending in the meantime cancels the wait.
void CalendarCanvas::followFocus()
{
    FrameClock& clock = FrameClock::shared();
    if (overlayAnimates()) {
        if (m_snapshot.focus) {
            if (m_transitions.focusShown || m_transitions.focusWork)
                return;
            // The canvas may be destroyed before the clock calls back, hence the guarded pointer.
            const QPointer<CalendarCanvas> self(this);
            m_transitions.focusWork = clock.schedule(focusFade, [self] {
                if (!self)
                    return;
                self->m_transitions.focusWork = 0;
                if (!self->m_snapshot.focus)
                    return;
                self->m_transitions.focusShown = true;
                self->setRaised(self->m_snapshot.raised, self->m_snapshot.blocksShown);
                self->growFocus();
            });
            return;
        }
        clock.cancel(m_transitions.focusWork);
        m_transitions.focusWork = 0;
        if (m_transitions.focusShown) {
            m_transitions.focusShown = false;
            growFocus();
            const QPointer<CalendarCanvas> self(this);
            // Layers sink only after the shrinking has had its time, and not if focus has been
            // shown again by then.
            clock.schedule(focusCascade, [self] {
                if (self && !self->m_transitions.focusShown)
                    self->setRaised(self->m_snapshot.raised, self->m_snapshot.blocksShown);
            });
        }
        return;
    }
    clock.cancel(m_transitions.focusWork);
    m_transitions.focusWork = 0;
    if (m_snapshot.focus != m_transitions.focusShown) {
        m_transitions.focusShown = m_snapshot.focus;
        growFocus();
        setRaised(m_snapshot.raised, m_snapshot.blocksShown);
    }
}

void CalendarCanvas::growFocus()
{
    Transaction transaction;
    transaction.setAnimation(focusEase(focusGrow));
    transaction.setDisableActions(!overlayAnimates());
    m_layers.ground->setFillColor(
        m_transitions.focusShown || m_snapshot.booking ? toColor(focusGround(m_snapshot.dark)) : QColor());
    syncBlur();
    m_transitions.staggering = true;
    layoutStripes(m_snapshot.dark);
    layoutOutlines();
    layoutContainers(m_snapshot.dark);
    layoutEmblems();
    // The seams between tucked cards show the ground as it is now.
    if (!m_snapshot.marks.isEmpty()) {
        // An inner transaction without actions keeps the marks from animating along with the
        // growth.
        Transaction still;
        still.setDisableActions(true);
        layoutItems(shownMarks(), *m_layers.marks, m_snapshot.dark);
    }
}

// Scrolls no further than needed to show the span with 24 to spare on both sides. A span taller
// than the view is shown from its top.
void CalendarCanvas::reveal(const GridReveal& r)
{
    if (bodyHeight() <= 0)
        return;
    const double top = r.from / 60 * m_viewport.hourHeight - 24;
    const double bottom = std::min(r.to, 1440.0) / 60 * m_viewport.hourHeight + 24;
    double target = m_viewport.scrollY;
    if (bottom - top > bodyHeight() || top < m_viewport.scrollY)
        target = top;
    else if (bottom > m_viewport.scrollY + bodyHeight())
        target = bottom - bodyHeight();
    // At 60 per hour and a height of 600, a span from 14:00 to 15:00 ends at 924 and gives 324
    // from the top; the limit is 1440 - 600 = 840.
    target = std::min(std::max(0.0, target), std::max(0.0, m_viewport.hourHeight * 24 - bodyHeight()));
    if (std::abs(target - m_viewport.scrollY) > 0.5)
        animateZoom(m_viewport.hourHeight, target, 0);
}
