// Keys: Escape ends a drag, the arrows step through the events of the loaded days.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"

#include <algorithm>
#include <tuple>

// Only a drag that has already moved is cancelled here; a press that has not moved leaves Escape
// unhandled, and false hands the key back to the caller.
bool CalendarCanvas::keyPressed(int key)
{
    if (key == Qt::Key_Escape && drag && drag->moved) {
        cancelDrag();
        return true;
    }
    return false;
}

// Finds the left-most day to show so that the given day is in view, moving by whole pages of n
// days from where the view is or is heading. With n = 7 and now = 10, day 8 gives 3 (days 3 to 9),
// day 17 gives 17, and day 12 leaves 10.
int CalendarCanvas::paged(int day) const
{
    const int n = std::max(m_snapshot.dayCount, 1);
    const int now = canvasgeometry::roundedDays(m_animations.snapTarget.value_or(offset));
    // Going back rounds the page count up: day 3 is 7 days back and needs one page, day 2 is 8
    // back and needs two.
    if (day < now)
        return now - n * ((now - day + n - 1) / n);
    if (day >= now + n)
        return now + n * ((day - now) / n);
    return now;
}

bool CalendarCanvas::selectStep(int direction)
{
    // One place the selection can step to. Exactly one of item and allDay is set for a listed
    // stop, and both point into the snapshot.
    struct Stop {
        int day = 0;
        int timed = 0;
        int lane = 0;
        QDateTime start;
        QString key;
        const GridItem* item = nullptr;
        const AllDayItem* allDay = nullptr;

        // Sort order: by day, then all-day stops (timed 0) before timed ones (1), then lane, start
        // and key. The key settles ties, so equal starts keep a steady order between calls.
        auto order() const { return std::tie(day, timed, lane, start, key); }
    };
    std::vector<Stop> stops;
    for (const GridItem& item : m_snapshot.events) {
        if (item.role == GridItem::Role::Event && !isDraft(item))
            stops.push_back({ item.day, 1, 0, item.start, item.key, &item, nullptr });
    }
    for (const AllDayItem& item : m_snapshot.allDay) {
        if (item.key.startsWith(QLatin1String("draft:")) || item.event.availability.value_or(false))
            continue;
        // An all-day event gets a stop on each loaded day it covers. last is inclusive and
        // loaded.upper exclusive: days -2 to 1 with days 0 to 13 loaded give stops on 0 and 1.
        const int from = std::max(item.first, m_snapshot.loaded.lower);
        const int to = std::min(item.last, m_snapshot.loaded.upper - 1);
        for (int d = from; d <= to; ++d)
            stops.push_back({ d, 0, item.lane, item.event.start, item.key, nullptr, &item });
    }
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.order() < b.order(); });
    if (stops.empty())
        return false;

    // While a snap is running its target counts as the view, so quick key presses build on the
    // destination and not on a half-way offset.
    const int view = canvasgeometry::roundedDays(m_animations.snapTarget.value_or(offset));
    const int viewEnd = view + std::max(m_snapshot.dayCount, 1);
    const auto isCurrent = [&](const Stop& stop) {
        if (stop.item)
            return stop.item->selected;
        const AllDayItem& item = *stop.allDay;
        if (!item.selected)
            return false;
        // All stops of a selected all-day event share its selection, so the day last reached by
        // arrow tells them apart. It is ignored once the key differs or the day falls outside the
        // event.
        if (arrowAllDay && arrowAllDay->first == item.key && arrowAllDay->second >= item.first
            && arrowAllDay->second <= item.last)
            return stop.day == arrowAllDay->second;
        // Without a remembered day the first day of the event in view counts: days 3 to 9 seen
        // from day 5 give 5.
        return stop.day == std::min(std::max({ item.first, view, m_snapshot.loaded.lower }), item.last);
    };
    auto current = std::find_if(stops.begin(), stops.end(), isCurrent);
    // The day worked out above may have no stop, for instance when it is not loaded; then the
    // first stop of a selected all-day event stands in.
    if (current == stops.end())
        current
            = std::find_if(stops.begin(), stops.end(), [](const Stop& s) { return s.allDay && s.allDay->selected; });

    const Stop* pick = nullptr;
    if (current != stops.end()) {
        // Stepping past either end stays on the end stop. The list is not empty here, so the upper
        // bound is valid.
        const auto index = std::clamp<std::ptrdiff_t>(current - stops.begin() + direction, 0, stops.size() - 1);
        pick = &stops[size_t(index)];
    } else {
        // With nothing selected, the step starts from the cursor, or else from the start of the
        // last range.
        std::optional<std::pair<int, QDateTime>> anchor;
        if (m_snapshot.cursor)
            anchor = { m_snapshot.cursor->day, date(m_snapshot.cursor->day, m_snapshot.cursor->minute) };
        else if (!m_snapshot.ranges.isEmpty())
            anchor = { m_snapshot.ranges.last().fromDay,
                date(m_snapshot.ranges.last().fromDay, m_snapshot.ranges.last().from) };
        if (!anchor) {
            std::vector<const Stop*> pool;
            for (const Stop& stop : stops) {
                if (stop.day >= view && stop.day < viewEnd)
                    pool.push_back(&stop);
            }
            // With no stop in view, all loaded stops are used.
            if (pool.empty()) {
                for (const Stop& stop : stops)
                    pool.push_back(&stop);
            }
            pick = direction < 1 ? pool.back() : pool.front();
        } else {
            // The probe sorts as a timed stop, so all-day events of its own day lie before it:
            // they are reached by stepping back, not forward.
            const Stop probe { anchor->first, 1, 0, anchor->second, QString() };
            if (direction > 0) {
                const auto found = std::find_if(
                    stops.begin(), stops.end(), [&](const Stop& s) { return !(s.order() < probe.order()); });
                // With nothing further on, the nearest end of the list is picked, so a step always
                // lands on a stop.
                pick = found != stops.end() ? &*found : &stops.back();
            } else {
                const auto found = std::find_if(
                    stops.rbegin(), stops.rend(), [&](const Stop& s) { return s.order() < probe.order(); });
                pick = found != stops.rend() ? &*found : &stops.front();
            }
        }
    }

    const int now = view;
    const int target = paged(pick->day);
    if (pick->allDay) {
        arrowAllDay = std::make_pair(pick->allDay->key, pick->day);
        if (arrowScroll)
            arrowScroll->second = pick->allDay->key;
        // The rectangle is worked out for the target page, where the event will stand once the
        // offset animation below has ended.
        GridActions::call(actions.selectAllDay, *pick->allDay,
            toScreen(allDayFrame(*pick->allDay).translated(gutter - target * dayWidth(), 0)));
    } else {
        arrowAllDay.reset();
        const GridItem& item = *pick->item;
        const QRectF f = frameOf(item);
        // A running zoom's target is used as the scroll position, for the same reason as the snap
        // target above.
        const double y0 = m_animations.zoomLink ? m_animations.zoomTarget.second : scrollY;
        double s = y0;
        // Scrolls only as far as needed for a margin of 24. With y0 = 0 and a body of 600, an
        // event from 700 to 760 gives 184; one from 700 to 1400 gives 676, as the top wins when
        // both ends cannot fit.
        if (y0 > f.top() - 24)
            s = f.top() - 24;
        else if (f.bottom() + 24 > y0 + bodyHeight())
            s = std::min(f.top() - 24, f.bottom() + 24 - bodyHeight());
        s = std::min(std::max(0.0, s), std::max(0.0, contentHeight() - bodyHeight()));
        const QString base = item.key.section(QLatin1Char('#'), 0, 0);
        // The scroll position is noted at the first step that scrolls; later steps replace only
        // the key beside it.
        if (std::abs(s - y0) > 0.5 && !arrowScroll)
            arrowScroll = std::make_pair(y0, base);
        if (arrowScroll)
            arrowScroll->second = base;
        GridActions::call(actions.select, std::optional<GridItem>(item),
            toScreen(
                QRectF(f.left() + gutter - target * dayWidth(), f.top() + headerHeight() - s, f.width(), f.height())));
        // The hour height is passed unchanged, so this only scrolls; half a pixel or less is not
        // worth an animation.
        if (std::abs(s - y0) > 0.5)
            animateZoom(hourHeight, s, 0);
    }
    if (target != now)
        animateOffset(target, 0.32);
    return true;
}
