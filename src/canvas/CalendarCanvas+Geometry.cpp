/*
 * Converts between days and minutes, body coordinates and widget coordinates, and computes the
 * frames of items from them. Body coordinates start at day 0 and midnight and ignore scrolling;
 * bodyPoint() and viewRect() convert to and from them using the viewport's offset and scrollY.
 * Frames take an item's place from placed() first, so a running drag or a held change shows
 * without touching the snapshot. The all-day strip can grow over the top of the body while the
 * body's own origin stays fixed.
 */
#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/FocusShapes.h"
#include "grid/GridLayout.h"

#include <QWindow>

#include <algorithm>
#include <cmath>

double CalendarCanvas::laneHeight()
{
    return 17 + eventTextSize::step(eventTextSize::current());
}

// Room for a single lane. It does not grow with the lanes in use, so the body's origin stays put;
// allDayExtent() gives the strip's real height.
double CalendarCanvas::allDayHeight() const
{
    return laneHeight() + laneGap + 8;
}

double CalendarCanvas::headerHeight() const
{
    return dateRow + allDayHeight();
}

double CalendarCanvas::bodyHeight() const
{
    return std::max(0.0, height() - headerHeight());
}

double CalendarCanvas::bodyWidth() const
{
    return std::max(0.0, width() - gutter);
}

double CalendarCanvas::dayWidth() const
{
    // While the number of days is being animated, a fractional count is used, so columns change
    // width smoothly.
    const double n = m_animations.daysShown ? *m_animations.daysShown : double(m_snapshot.dayCount);
    return bodyWidth() / std::max(n, 1.0);
}

double CalendarCanvas::contentHeight() const
{
    return 24 * m_viewport.hourHeight;
}

double CalendarCanvas::y(double minutes) const
{
    return minutes / 60 * m_viewport.hourHeight;
}

// The fraction is a share of the column and points a fixed distance: with days 100 wide, day 2 at
// 0.5 plus 3 points is 253. Neither gutter nor scrolling is included.
double CalendarCanvas::x(int day, double fraction, double points) const
{
    return day * dayWidth() + fraction * dayWidth() + points;
}

double CalendarCanvas::scale() const
{
    // An explicit twin scale wins. Without one, the device ratio is used once the window has a
    // native handle, and 2 until then.
    if (m_twinScale)
        return *m_twinScale;
    const QWidget* top = window();
    if (top && top->windowHandle())
        return devicePixelRatioF();
    return 2;
}

double CalendarCanvas::overlayBottom() const
{
    return dateRow + allDayExtent();
}

double CalendarCanvas::allDayExtent() const
{
    const auto lanesOf = [this](int day) { return m_snapshot.allDayDayLanes.value(day, 0); };
    const int first = canvasgeometry::floorInt(m_viewport.offset);
    // The offset can be fractional, and days cut by either side count too. With 7 days, an offset
    // of 2.5 covers days 2 to 9, and an offset of 2 covers days 2 to 8.
    const int last = std::max(first, canvasgeometry::ceilInt(m_viewport.offset + std::max(m_snapshot.dayCount, 1)) - 1);
    int n = 0;
    for (int day = first; day <= last; ++day)
        n = std::max(n, lanesOf(day));
    // A drag heading for the strip, a drop or a new all-day draw needs one lane more than its day
    // has in use, so the strip opens up for it.
    if (m_gesture.drag && m_gesture.drag->target.item() && m_gesture.drag->toAllDay)
        n = std::max(n, lanesOf(*m_gesture.drag->toAllDay) + 1);
    if (m_gesture.dropDay)
        n = std::max(n, lanesOf(*m_gesture.dropDay) + 1);
    if (m_gesture.drag && m_gesture.drag->kind == Drag::Kind::AllDayDraw && !m_gesture.drag->ranging
        && m_gesture.drag->span) {
        for (int day = m_gesture.drag->span->first; day <= m_gesture.drag->span->last; ++day)
            n = std::max(n, lanesOf(day) + 1);
    }
    return 8 + std::max(n, 1) * (laneHeight() + laneGap);
}

// The inverse of viewRect(). It uses headerHeight() and not overlayBottom(), so times under the
// pointer do not shift when the strip grows.
QPointF CalendarCanvas::bodyPoint(QPointF p) const
{
    return { p.x() - gutter + m_viewport.offset * dayWidth(), p.y() - headerHeight() + m_viewport.scrollY };
}

QRectF CalendarCanvas::viewRect(const QRectF& r) const
{
    return { QPointF(r.left() + gutter - m_viewport.offset * dayWidth(), r.top() + headerHeight() - m_viewport.scrollY),
        r.size() };
}

QDateTime CalendarCanvas::date(int day, double minute) const
{
    return canvasgeometry::date(m_snapshot.first, day, minute, m_snapshot.timeZone);
}

// Gives the day and minute at a point without looking at the items there. The gutter and
// everything above the strip's bottom edge give no hit.
CanvasHit CalendarCanvas::emptyHit(QPointF p) const
{
    if (p.x() < gutter || p.y() < overlayBottom())
        return CanvasHit::none();
    const QPointF b = bodyPoint(p);
    const int day = canvasgeometry::floorInt(b.x() / std::max(dayWidth(), 1.0));
    const double minute = m_viewport.hourHeight > 0 ? std::clamp(b.y() / m_viewport.hourHeight * 60, 0.0, 1440.0) : 0.0;
    return CanvasHit::emptyAt(day, minute);
}

QRectF CalendarCanvas::timedFrame(const Drag::Place& piece) const
{
    const double lead = GridLayout::lead(m_snapshot.lanes.value(piece.day, 0));
    return { x(piece.day, 0, lead), y(piece.from), dayWidth() - lead - GridLayout::chipGap,
        std::max(4.0, y(piece.to) - y(piece.from) - GridLayout::endGap) };
}

QRectF CalendarCanvas::frameOf(const GridItem& item) const
{
    // A dragged or held place replaces the item's own day and times; its position within the
    // column still comes from the item.
    const Drag::Place place = placed(item).value_or(Drag::Place { item.day, item.from, item.to });
    if (m_transitions.focusShown && item.role == GridItem::Role::Structure) {
        if (const GridItem::Source::Structure* structure = item.source.structure(); structure && structure->id) {
            const QString scope = *structure->id + u'|' + QString::number(place.day);
            const std::optional<QRectF> focus = FocusShapes::frame(item, place.day, place.from, place.to,
                m_index.containers.value(scope), m_index.tracks.value(scope), columnMetrics(), focusLead(place.day),
                FocusShapes::Stripes { stripeInset(), stripePitch(), GridLayout::stripeWidth });
            if (focus)
                return *focus;
        }
    }
    const double left = x(place.day, item.left, item.leftPts);
    const double right = x(place.day, item.right, item.rightPts);
    const double width = std::max(4.0, right - left);
    const double top = y(place.from);
    if (item.card)
        return { left, top, width, FocusShapes::cardHeight(item, place.from, place.to, columnMetrics()) };
    // Short items keep a minimum height, 6 for marks and 14 for others, so they remain visible.
    const double least = item.role == GridItem::Role::Mark ? 6 : 14;
    const double gap = item.role == GridItem::Role::Event ? GridLayout::endGap : 0;
    // A dragged event that runs past midnight is drawn to the end of its day.
    return { left, top, width, std::max(least, y(std::min(place.to, 1440.0)) - top - gap) };
}

// Both days are included, with 2 points free on either side: days 1 to 3 at 100 wide give x 102
// and width 296. The x is in body coordinates, while y is measured from the top of the widget.
QRectF CalendarCanvas::allDayFrame(int first, int last, int lane) const
{
    return { x(first, 0, 2), dateRow + 4 + lane * (laneHeight() + laneGap), (last - first + 1) * dayWidth() - 4,
        laneHeight() };
}

QRectF CalendarCanvas::allDayFrame(const AllDayItem& item) const
{
    const auto heldDays = m_gesture.held.days.constFind(item.key);
    if (heldDays != m_gesture.held.days.constEnd())
        return allDayFrame(heldDays->first, heldDays->last, item.lane);
    return allDayFrame(item.first, item.last, item.lane);
}

double CalendarCanvas::minHourHeight() const
{
    return canvasgeometry::minHourHeight(bodyHeight());
}

double CalendarCanvas::clampHour(double hour) const
{
    return canvasgeometry::clampHour(hour, bodyHeight());
}

void CalendarCanvas::clampScroll()
{
    m_viewport.scrollY = canvasgeometry::clampScroll(m_viewport.scrollY, m_viewport.hourHeight, bodyHeight());
}

// Looks up where an item is shown if not at its own place: the drag's live place first, then the
// group's, then a held span. While copying, the pressed item skips the live place, so the original
// does not follow the pointer.
std::optional<Drag::Place> CalendarCanvas::placed(const GridItem& item) const
{
    if (m_gesture.drag && m_gesture.drag->moved) {
        if (const CanvasHit::Item* hit = m_gesture.drag->target.item();
            hit && hit->item.key == item.key && m_gesture.drag->live && !m_gesture.drag->copying)
            return m_gesture.drag->live;
        const auto member = m_gesture.drag->groupLive.constFind(item.key);
        if (member != m_gesture.drag->groupLive.constEnd())
            return *member;
    }
    const auto heldSpan = m_gesture.held.spans.constFind(item.key);
    if (heldSpan != m_gesture.held.spans.constEnd())
        return *heldSpan;
    return std::nullopt;
}

bool CalendarCanvas::live(int day) const
{
    return day >= m_viewport.shownFirst && day <= m_viewport.shownLast;
}

// Counts the item's own day as well as the day it has been dragged or held to, so it stays live
// while either is shown.
bool CalendarCanvas::live(const GridItem& item) const
{
    if (live(item.day))
        return true;
    const std::optional<Drag::Place> place = placed(item);
    return place && live(place->day);
}

void CalendarCanvas::reportDrewAllDay(int first, int last, const QRectF& screenRect)
{
    // One contract with the model: the first day's start and the last day's
    // start; the model adds the last day itself.
    GridActions::call(actions.drewAllDay, date(first, 0), date(std::max(first, last), 0), screenRect);
}
