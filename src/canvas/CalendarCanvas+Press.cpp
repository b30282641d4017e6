// A press of the primary button: what gesture it starts.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "grid/GridLayout.h"

#include <QMenu>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// Tries links first, then a double click, then an ordinary gesture. A menu is returned only for a
// point with several links; the event handler shows it, after checking that the canvas still
// exists.
std::unique_ptr<QMenu> CalendarCanvas::pointerPressed(const PointerInput& input)
{
    GridActions::call(actions.touched);
    m_arrows.arrowScroll.reset();
    setFocus(Qt::MouseFocusReason);
    // With Alt or Ctrl down, or with ranges held, links are passed over so that a range or a copy
    // can start on top of a linked stripe.
    if (!input.option && !input.command && !m_snapshot.rangesHold) {
        if (const std::optional<QStringList> tokens = linksAt(input.point)) {
            // linksAt returns no empty list, so front() has an element. A single link opens at
            // once; several need the menu to choose from.
            if (tokens->size() == 1) {
                GridActions::call(actions.showLink, tokens->front());
                return nullptr;
            }
            const auto menuOf = actions.linkMenu; // the call may replace the table
            return menuOf ? menuOf(*tokens) : nullptr;
        }
    }
    // A double click on something it cannot create on returns false and goes on as a plain press.
    if (input.clicks == 2 && doubleClick(input.point))
        return nullptr;
    pointerDown(input);
    // The press replaces the hover preview, which would otherwise stay on screen beneath the new
    // gesture.
    optionPreview(false, false);
    return nullptr;
}

// Creates a half-hour entry on empty grid or a one-day entry in an empty part of the all-day band,
// and returns whether it did. Where drawing is not allowed or something was hit, it returns false
// and changes nothing.
bool CalendarCanvas::doubleClick(QPointF point)
{
    if (!m_snapshot.canDraw || point.x() < gutter)
        return false;
    const double dw = dayWidth();
    const CanvasHit found = hit(point);
    if (const CanvasHit::Empty* empty = found.empty()) {
        // Drops a gesture that may still be set, so that later moves do not continue it on top of
        // the new entry.
        m_gesture.drag.reset();
        // Minute 100 gives 90 to 120, and minute 1435 gives 1410 to 1440, so the entry stays
        // within its day.
        const double s = std::min(std::max(0.0, std::floor(empty->minute / 30) * 30), 1410.0);
        const double lead = GridLayout::lead(m_snapshot.lanes.value(empty->day, 0));
        // A rect in body coordinates, which screenRect converts. It leaves out the day's lanes on
        // the left and the chip gap on the right.
        const QRectF rect(empty->day * dw + lead, y(s), dw - lead - GridLayout::chipGap, y(s + 30) - y(s));
        GridActions::call(actions.drew, date(empty->day, s), date(empty->day, s + 30), screenRect(rect));
        relayout();
        return true;
    }
    if (found.isNone() && point.y() >= dateRow && point.y() < overlayBottom()) {
        m_gesture.drag.reset();
        const int day = canvasgeometry::floorInt((point.x() - gutter + m_viewport.offset * dw) / std::max(dw, 1.0));
        // Unlike the rect above, this one is in view coordinates: the scroll offset is already
        // subtracted, so it goes through toScreen.
        const QRectF rect(gutter + day * dw + 2 - m_viewport.offset * dw, dateRow + 4, dw - 4, laneHeight());
        // Start and end name the same day, which stands for a single all-day entry.
        GridActions::call(actions.drewAllDay, date(day, 0), date(day, 0), toScreen(rect));
        relayout();
        return true;
    }
    return false;
}

// Chooses the drag for a press. Held ranges and Alt ranges come first and skip the rest; otherwise
// the press may move the focus, gets a drag from what it hit, and has a possible Ctrl range
// attached at the end.
void CalendarCanvas::pointerDown(const PointerInput& input)
{
    const QPointF point = input.point;
    const double dw = dayWidth();
    const bool inBand = point.x() >= gutter && point.y() >= dateRow && point.y() < overlayBottom();
    const bool inBody = point.x() >= gutter && point.y() >= overlayBottom();
    // Recorded before the early return below, since layoutRange needs pressWithCommand for those
    // ranges too.
    recordPress(input);
    // A held range or an Alt range starts here and ends the press.
    if (startHeldRange(point, dw) || (input.option && startOptionRange(point)))
        return;
    const std::optional<Drag::DayMinute> commandStart = input.command ? pressCommandStart(point, dw) : std::nullopt;
    const CanvasHit found = hit(point);
    if (inBody)
        focusOnPress(point, dw);
    // In booking mode a press in the body can grab a booking slot and nothing else; presses in the
    // header still go through dragFor.
    m_gesture.drag = m_snapshot.booking && inBody ? slotDrag(found, point) : dragFor(found, input, dw, inBand);
    closePress(commandStart, point);
}

void CalendarCanvas::recordPress(const PointerInput& input)
{
    m_press.pressWithShift = input.shift;
    m_press.pressWithCommand = input.command;
    m_press.pressWithOption = input.option;
    m_press.pressBody = bodyPoint(input.point);
}

// Turns a view point into a day and a minute. The minute is clamped to 0 to 1439, the day is not;
// the false marks a timed start as opposed to an all-day one.
Drag::DayMinute CalendarCanvas::bodyStart(QPointF point, double dw) const
{
    const QPointF body = bodyPoint(point);
    const double minute
        = m_viewport.hourHeight > 0 ? std::clamp(body.y() / m_viewport.hourHeight * 60, 0.0, 1439.0) : 0.0;
    return Drag::DayMinute { canvasgeometry::floorInt(body.x() / std::max(dw, 1.0)), minute, false };
}

bool CalendarCanvas::startHeldRange(QPointF point, double dw)
{
    // Ranges held on screen: any press in the grid picks anew (a click clears them).
    if (!m_snapshot.rangesHold || point.x() < gutter || point.y() < dateRow)
        return false;
    std::optional<Drag::DayMinute> start;
    // Above the body the start needs a day from allDayRangeStart. Without one the function returns
    // false and the press is handled like any other.
    if (point.y() < overlayBottom()) {
        if (const auto day = allDayRangeStart(point))
            start = Drag::DayMinute { *day, 0, true };
    } else {
        start = bodyStart(point, dw);
    }
    if (!start)
        return false;
    m_gesture.drag = Drag::rangeDrag(*start, point);
    m_gesture.drag->clearsOnClick = true;
    return true;
}

// A timed start is tried before the all-day one. The all-day case builds its drag by hand as a
// ranging AllDayDraw, the kind layoutRange turns into a header band.
bool CalendarCanvas::startOptionRange(QPointF point)
{
    if (const auto start = rangeStart(point)) {
        m_gesture.drag = Drag::rangeDrag(*start, point);
        return true;
    }
    if (const auto day = allDayRangeStart(point)) {
        Drag d;
        d.kind = Drag::Kind::AllDayDraw;
        d.start = point;
        d.ranging = true;
        d.day = *day;
        m_gesture.drag = d;
        return true;
    }
    return false;
}

// Works out a candidate and leaves the current drag untouched; closePress decides how it is used.
// Booking, selecting and the gutter offer none.
std::optional<Drag::DayMinute> CalendarCanvas::pressCommandStart(QPointF point, double dw) const
{
    // Ctrl over the grid may start a range once the pointer moves.
    if (!m_snapshot.canRange || m_snapshot.booking || m_snapshot.selecting || point.x() < gutter)
        return std::nullopt;
    if (point.y() >= overlayBottom())
        return bodyStart(point, dw);
    if (const auto day = allDayRangeStart(point))
        return Drag::DayMinute { *day, 0, true };
    return std::nullopt;
}

// Reports the pressed structure through actions.focus and leaves the drag alone. A press that
// meets no stripe or outline sends nothing, so the focus stays where it was.
void CalendarCanvas::focusOnPress(QPointF point, double dw)
{
    const QPointF body = bodyPoint(point);
    const int day = canvasgeometry::floorInt(body.x() / std::max(dw, 1.0));
    // Not clamped, unlike in bodyStart, so a press below the last hour does not count as minute
    // 1439.
    const double minute = m_viewport.hourHeight > 0 ? body.y() / m_viewport.hourHeight * 60 : 0;
    const bool onEvent = eventUnder(body);
    // A stripe under the press focuses its structure; otherwise the last
    // outline that holds it does.
    if (const std::optional<GridStripe> stripe = m_snapshot.blocksShown ? std::nullopt : stripeUnder(body)) {
        GridActions::call(actions.focus, stripe->structureId);
        return;
    }
    const GridOutline* match = nullptr;
    for (const GridOutline& outline : m_snapshot.outlines) {
        // A marquee outline is hit anywhere in its frame unless an event lies under the press.
        // Others need the same day and a half-open time: 540 to 600 contains 540 but not 600.
        const bool hits = outline.marquee ? !onEvent && outlineFrame(outline).contains(body)
                                          : outline.day == day && outline.from <= minute && minute < outline.to;
        if (hits)
            match = &outline;
    }
    if (match)
        GridActions::call(actions.focus, match->structureId);
}

// Accepts only items whose key starts with "book:"; anything else gives no drag, so the press does
// nothing more. The live place begins as the item's own day and times.
std::optional<Drag> CalendarCanvas::slotDrag(const CanvasHit& found, QPointF point) const
{
    const CanvasHit::Item* item = found.item();
    if (!item || !item->item.key.startsWith(u"book:"))
        return std::nullopt;
    Drag d;
    d.kind = Drag::Kind::Slot;
    d.target = found;
    d.start = point;
    d.live = Drag::Place { item->item.day, item->item.from, item->item.to };
    return d;
}

// Goes from the most specific hit to the least: item, all-day item, header, empty grid, then the
// bare all-day band. Nullopt means the press starts no drag of its own.
std::optional<Drag> CalendarCanvas::dragFor(
    const CanvasHit& found, const PointerInput& input, double dw, bool inBand) const
{
    const QPointF point = input.point;
    Drag d;
    d.target = found;
    d.start = point;
    if (const CanvasHit::Item* hitItem = found.item())
        return itemDrag(std::move(d), *hitItem, input);
    if (const CanvasHit::AllDay* allDay = found.allDay()) {
        if (allDay->item.editable) {
            const double x = point.x() - gutter + m_viewport.offset * dw;
            const QRectF frame = allDayFrame(allDay->item);
            // x is measured in scrolled content, as the frame is. The start edge is tested first,
            // so on an item narrower than 12 px it wins where the two edges overlap.
            d.kind = x < frame.left() + 6 ? Drag::Kind::AllDayStart
                : x > frame.right() - 6   ? Drag::Kind::AllDayEnd
                                          : Drag::Kind::AllDayMove;
        } else {
            d.kind = Drag::Kind::Header;
        }
        return d;
    }
    if (found.header()) {
        d.kind = Drag::Kind::Header;
        return d;
    }
    if (const CanvasHit::Empty* empty = found.empty()) {
        if (m_snapshot.selecting) {
            d.kind = Drag::Kind::Clear;
            return d;
        }
        d.kind = Drag::Kind::Draw;
        d.fine = input.shift;
        d.ranging = input.option || m_snapshot.clickRanges;
        d.day = empty->day;
        d.at = empty->minute;
        // Minute 100 gives 90 to 120 when ranging, 100 to 105 with Shift and 90 to 105 otherwise.
        // Ranging takes precedence over Shift.
        const double step = d.ranging ? 30 : input.shift ? 5 : 15;
        d.from = std::floor(empty->minute / step) * step;
        d.to = d.from + step;
        return d;
    }
    // Reached when the hit test found nothing, so existing all-day items are not drawn over.
    if (m_snapshot.canDraw && inBand) {
        d.kind = Drag::Kind::AllDayDraw;
        d.target = CanvasHit::none();
        d.ranging = m_snapshot.clickRanges;
        d.day = canvasgeometry::floorInt((point.x() - gutter + m_viewport.offset * dw) / std::max(dw, 1.0));
        return d;
    }
    return std::nullopt;
}

// While selecting, a press on a mark starts a strip that changes the selection; any other item
// press starts a move, a copy or a resize. d arrives with target and start already filled in.
Drag CalendarCanvas::itemDrag(Drag d, const CanvasHit::Item& hitItem, const PointerInput& input) const
{
    const GridItem& item = hitItem.item;
    if (item.role == GridItem::Role::Mark && m_snapshot.selecting) {
        // base holds the marks selected at the press. Starting on one of them makes the strip
        // deselect, starting on another makes it select.
        d.kind = Drag::Kind::Strip;
        for (const GridItem& mark : m_snapshot.marks) {
            if (mark.selected)
                d.base.insert(markId(mark));
        }
        const bool selected = d.base.contains(markId(item));
        const bool radio = onRadio(item, input.point);
        d.deselect = selected;
        d.stripFrom = markId(item);
        // Holding can turn the strip into a move only on a selected mark; the resize below does
        // not ask for that. Both need a changeable mark and a press off the radio.
        d.holdToMove = selected && canChange(item) && !radio;
        if (hitItem.edge && canChange(item) && !radio)
            d.holdToResize = *hitItem.edge == CanvasHit::Edge::Top ? Drag::Kind::ResizeTop : Drag::Kind::ResizeBottom;
        return d;
    }
    d.kind = Drag::Kind::Move;
    d.fine = input.shift;
    // Copying is tested before the edges, so Alt on an edge copies instead of resizing. It needs
    // an editable item with a ref or one marked copyable; marks, drafts and held items are ruled
    // out.
    if (input.option && item.role != GridItem::Role::Mark && ((item.ref && item.editable) || item.copyable)
        && !isDraft(item) && !isHeld(item))
        d.copying = true;
    else if (canChange(item) && hitItem.edge)
        d.kind = *hitItem.edge == CanvasHit::Edge::Top ? Drag::Kind::ResizeTop : Drag::Kind::ResizeBottom;
    // The members take part in the gesture with the item. Ctrl and copying leave them out.
    if (canChange(item) && !input.command && !d.copying)
        d.members = members(item);
    return d;
}

// If the press already has a drag, the Ctrl range is stored in it as an alternative; if not, the
// range becomes the drag. Without a start the drag stays as it is.
void CalendarCanvas::closePress(const std::optional<Drag::DayMinute>& commandStart, QPointF point)
{
    if (!commandStart)
        return;
    if (m_gesture.drag)
        m_gesture.drag->commandRange = commandStart;
    else
        m_gesture.drag = Drag::rangeDrag(*commandStart, point);
}
