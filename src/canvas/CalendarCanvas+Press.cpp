// A press of the primary button: what gesture it starts.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "grid/GridLayout.h"

#include <QMenu>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

std::unique_ptr<QMenu> CalendarCanvas::pointerPressed(const PointerInput& input)
{
    GridActions::call(actions.touched);
    arrowScroll.reset();
    setFocus(Qt::MouseFocusReason);
    if (!input.option && !input.command && !m_snapshot.rangesHold) {
        if (const std::optional<QStringList> tokens = linksAt(input.point)) {
            if (tokens->size() == 1) {
                GridActions::call(actions.showLink, tokens->front());
                return nullptr;
            }
            const auto menuOf = actions.linkMenu; // the call may replace the table
            return menuOf ? menuOf(*tokens) : nullptr;
        }
    }
    if (input.clicks == 2 && doubleClick(input.point))
        return nullptr;
    pointerDown(input);
    optionPreview(false, false);
    return nullptr;
}

bool CalendarCanvas::doubleClick(QPointF point)
{
    if (!m_snapshot.canDraw || point.x() < gutter)
        return false;
    const double dw = dayWidth();
    const CanvasHit found = hit(point);
    if (const CanvasHit::Empty* empty = found.empty()) {
        drag.reset();
        const double s = std::min(std::max(0.0, std::floor(empty->minute / 30) * 30), 1410.0);
        const double lead = GridLayout::lead(m_snapshot.lanes.value(empty->day, 0));
        const QRectF rect(empty->day * dw + lead, y(s), dw - lead - GridLayout::chipGap, y(s + 30) - y(s));
        GridActions::call(actions.drew, date(empty->day, s), date(empty->day, s + 30), screenRect(rect));
        relayout();
        return true;
    }
    if (found.isNone() && point.y() >= dateRow && point.y() < overlayBottom()) {
        drag.reset();
        const int day = canvasgeometry::floorInt((point.x() - gutter + offset * dw) / std::max(dw, 1.0));
        const QRectF rect(gutter + day * dw + 2 - offset * dw, dateRow + 4, dw - 4, laneHeight());
        GridActions::call(actions.drewAllDay, date(day, 0), date(day, 0), toScreen(rect));
        relayout();
        return true;
    }
    return false;
}

void CalendarCanvas::pointerDown(const PointerInput& input)
{
    const QPointF point = input.point;
    m_press.pressWithShift = input.shift;
    m_press.pressWithCommand = input.command;
    m_press.pressWithOption = input.option;
    m_press.pressBody = bodyPoint(point);
    const double dw = dayWidth();
    const bool inBand = point.x() >= gutter && point.y() >= dateRow && point.y() < overlayBottom();
    const bool inBody = point.x() >= gutter && point.y() >= overlayBottom();
    const auto bodyStart = [&]() {
        const QPointF body = bodyPoint(point);
        const double minute = hourHeight > 0 ? std::clamp(body.y() / hourHeight * 60, 0.0, 1439.0) : 0.0;
        return Drag::DayMinute { canvasgeometry::floorInt(body.x() / std::max(dw, 1.0)), minute, false };
    };

    // Ranges held on screen: any press in the grid picks anew (a click clears them).
    if (m_snapshot.rangesHold && point.x() >= gutter && point.y() >= dateRow) {
        std::optional<Drag::DayMinute> start;
        if (point.y() < overlayBottom()) {
            if (const auto day = allDayRangeStart(point))
                start = Drag::DayMinute { *day, 0, true };
        } else {
            start = bodyStart();
        }
        if (start) {
            drag = Drag::rangeDrag(*start, point);
            drag->clearsOnClick = true;
            return;
        }
    }

    if (input.option) {
        if (const auto start = rangeStart(point)) {
            drag = Drag::rangeDrag(*start, point);
            return;
        }
        if (const auto day = allDayRangeStart(point)) {
            Drag d;
            d.kind = Drag::Kind::AllDayDraw;
            d.start = point;
            d.ranging = true;
            d.day = *day;
            drag = d;
            return;
        }
    }

    // Ctrl over the grid may start a range once the pointer moves.
    std::optional<Drag::DayMinute> commandStart;
    if (input.command && m_snapshot.canRange && !m_snapshot.booking && !m_snapshot.selecting && point.x() >= gutter) {
        if (point.y() < overlayBottom()) {
            if (const auto day = allDayRangeStart(point))
                commandStart = Drag::DayMinute { *day, 0, true };
        } else {
            commandStart = bodyStart();
        }
    }
    const auto close = [&] {
        if (!commandStart)
            return;
        if (drag)
            drag->commandRange = commandStart;
        else
            drag = Drag::rangeDrag(*commandStart, point);
    };

    const CanvasHit found = hit(point);

    if (inBody) {
        const QPointF body = bodyPoint(point);
        const int day = canvasgeometry::floorInt(body.x() / std::max(dw, 1.0));
        const double minute = hourHeight > 0 ? body.y() / hourHeight * 60 : 0;
        const bool onEvent = eventUnder(body);
        // A stripe under the press focuses its structure; otherwise the last
        // outline that holds it does.
        if (const std::optional<GridStripe> stripe = m_snapshot.blocksShown ? std::nullopt : stripeUnder(body)) {
            GridActions::call(actions.focus, stripe->structureId);
        } else {
            const GridOutline* match = nullptr;
            for (const GridOutline& outline : m_snapshot.outlines) {
                const bool hits = outline.marquee ? !onEvent && outlineFrame(outline).contains(body)
                                                  : outline.day == day && outline.from <= minute && minute < outline.to;
                if (hits)
                    match = &outline;
            }
            if (match)
                GridActions::call(actions.focus, match->structureId);
        }
    }

    if (m_snapshot.booking && inBody) {
        const CanvasHit::Item* item = found.item();
        if (item && item->item.key.startsWith(u"book:")) {
            Drag d;
            d.kind = Drag::Kind::Slot;
            d.target = found;
            d.start = point;
            d.live = Drag::Place { item->item.day, item->item.from, item->item.to };
            drag = d;
        } else {
            drag.reset();
        }
        close();
        return;
    }

    Drag d;
    d.target = found;
    d.start = point;
    if (const CanvasHit::Item* hitItem = found.item()) {
        const GridItem& item = hitItem->item;
        if (item.role == GridItem::Role::Mark && m_snapshot.selecting) {
            d.kind = Drag::Kind::Strip;
            for (const GridItem& mark : m_snapshot.marks) {
                if (mark.selected)
                    d.base.insert(markId(mark));
            }
            const bool selected = d.base.contains(markId(item));
            const bool radio = onRadio(item, point);
            d.deselect = selected;
            d.stripFrom = markId(item);
            d.holdToMove = selected && canChange(item) && !radio;
            if (hitItem->edge && canChange(item) && !radio)
                d.holdToResize
                    = *hitItem->edge == CanvasHit::Edge::Top ? Drag::Kind::ResizeTop : Drag::Kind::ResizeBottom;
            drag = d;
            close();
            return;
        }
        d.kind = Drag::Kind::Move;
        d.fine = input.shift;
        if (input.option && item.role != GridItem::Role::Mark && ((item.ref && item.editable) || item.copyable)
            && !isDraft(item) && !isHeld(item))
            d.copying = true;
        else if (canChange(item) && hitItem->edge)
            d.kind = *hitItem->edge == CanvasHit::Edge::Top ? Drag::Kind::ResizeTop : Drag::Kind::ResizeBottom;
        if (canChange(item) && !input.command && !d.copying)
            d.members = members(item);
        drag = d;
    } else if (const CanvasHit::AllDay* allDay = found.allDay()) {
        if (allDay->item.editable) {
            const double x = point.x() - gutter + offset * dw;
            const QRectF frame = allDayFrame(allDay->item);
            d.kind = x < frame.left() + 6 ? Drag::Kind::AllDayStart
                : x > frame.right() - 6   ? Drag::Kind::AllDayEnd
                                          : Drag::Kind::AllDayMove;
        } else {
            d.kind = Drag::Kind::Header;
        }
        drag = d;
    } else if (found.header()) {
        d.kind = Drag::Kind::Header;
        drag = d;
    } else if (const CanvasHit::Empty* empty = found.empty()) {
        if (m_snapshot.selecting) {
            d.kind = Drag::Kind::Clear;
            drag = d;
            close();
            return;
        }
        d.kind = Drag::Kind::Draw;
        d.fine = input.shift;
        d.ranging = input.option || m_snapshot.clickRanges;
        d.day = empty->day;
        d.at = empty->minute;
        const double step = d.ranging ? 30 : input.shift ? 5 : 15;
        d.from = std::floor(empty->minute / step) * step;
        d.to = d.from + step;
        drag = d;
    } else if (m_snapshot.canDraw && inBand) {
        d.kind = Drag::Kind::AllDayDraw;
        d.target = CanvasHit::none();
        d.ranging = m_snapshot.clickRanges;
        d.day = canvasgeometry::floorInt((point.x() - gutter + offset * dw) / std::max(dw, 1.0));
        drag = d;
    } else {
        drag.reset();
    }
    close();
}
