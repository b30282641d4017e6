// Pointer moves with the button down: the drag follows the pointer in snap
// steps, carries the selected group along and tells the model where things are.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/Transaction.h"
#include "grid/GridRange.h"

#include <QLineF>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Widget pixels the pointer must travel from the press before it counts as a drag. A distance of
// exactly 4 already starts a body drag, while a header drag needs more than 4.
constexpr double threshold = 4;

// Elapsed minutes with fractions, negative when the end comes before the start. An invalid date on
// either side gives 0, so an item without an end is handled as having no length.
double minutesBetween(const QDateTime& from, const QDateTime& to)
{
    return from.isValid() && to.isValid() ? from.secsTo(to) / 60.0 : 0;
}

} // namespace

// A header drag past the threshold is handed to the window system and ends here. Any other move is
// applied in a fixed order: the held point, the modifier changes, the drag itself, then edge
// scrolling.
void CalendarCanvas::pointerMoved(const PointerInput& input)
{
    if (m_gesture.drag && m_gesture.drag->kind == Drag::Kind::Header
        && QLineF(m_gesture.drag->start, input.point).length() > threshold) {
        // Cleared before the system move starts, because from then on the window follows the
        // pointer and no canvas drag should be left active.
        m_gesture.drag.reset();
        if (QWindow* handle = window() ? window()->windowHandle() : nullptr)
            handle->startSystemMove();
        return;
    }
    // Edge scrolling feeds this point and Shift state back into pointerDragged while the pointer
    // rests, so they are stored before the drag is worked out.
    m_press.holdPoint = input.point;
    m_press.holdFine = input.shift;
    // Option is handled before the position: it can change the drag into a copy, or replace it
    // with a range pick, and pointerDragged must act on the result.
    copyDrag(input.option);
    heldToRange(input.option);
    pointerDragged(input.point, input.shift);
    // Comes last because it ignores a drag that has not moved yet, and pointerDragged is what sets
    // that flag.
    startEdgeScroll();
}

/// Where a drag point stands, worked out once per update: the snap step, the
/// pointer's body point, its day (unbounded), the press's day, the day under
/// the pointer held to the columns in view, the minutes it moved since the
/// press, and its minute of the day.
struct CalendarCanvas::DragPoint {
    QPointF point;
    bool fine = false;
    double step = 15;
    QPointF body;
    int pointerDay = 0;
    int pressDay = 0;
    int viewDay = 0;
    double shift = 0;
    double pointerMinute = 0;
};

// Works out the next state on a copy and compares it with the state before, so feedback, reports
// and layout run only when something changed. Edge scrolling calls it too, with an unmoved pointer
// over a body that has scrolled.
void CalendarCanvas::pointerDragged(QPointF point, bool fine)
{
    if (!m_gesture.drag)
        return;
    // Only the first step is held back. Once the drag has moved, it also follows the pointer back
    // to within 4 pixels of the press.
    if (!m_gesture.drag->moved && QLineF(m_gesture.drag->start, point).length() < threshold)
        return;
    // Runs before the copies are taken, because it can change the drag's kind and followPointer
    // chooses its path by kind.
    if (!m_gesture.drag->moved)
        convertOnFirstMove();
    const Drag before = *m_gesture.drag;
    Drag d = *m_gesture.drag;
    d.fine = fine;
    followPointer(d, dragPoint(point, fine));
    // Has to follow followPointer: the group's shift is read from the live place that call has
    // just set.
    if (const CanvasHit::Item* hit = d.target.item(); hit && d.moved)
        groupDrag(d, hit->item);
    // Stored before anything is laid out, since placed() and allDayExtent() read the drag from
    // m_gesture and not from this copy.
    m_gesture.drag = d;
    placeMarkToolbar();
    if (d.differs(before))
        showDragChange(d, before);
}

// Settles what a press becomes once it moves. A pending command range wins over everything; a
// strip press turns into a resize if it can, else into a move. A strip with neither option stays a
// strip and selects marks.
void CalendarCanvas::convertOnFirstMove()
{
    Drag& d = *m_gesture.drag;
    if (d.commandRange) {
        m_gesture.drag = Drag::rangeDrag(*d.commandRange, d.start);
    } else if (d.kind == Drag::Kind::Strip) {
        if (d.holdToResize) {
            d.kind = *d.holdToResize;
        } else if (d.holdToMove) {
            d.kind = Drag::Kind::Move;
            tick();
        }
    }
}

CalendarCanvas::DragPoint CalendarCanvas::dragPoint(QPointF point, bool fine) const
{
    // Kept at 1 or more, so a canvas with no room for its days does not divide by zero.
    const double dw = std::max(dayWidth(), 1.0);
    DragPoint p;
    p.point = point;
    p.fine = fine;
    p.step = fine ? 5 : 15;
    p.body = bodyPoint(point);
    p.pointerDay = canvasgeometry::floorInt(p.body.x() / dw);
    p.pressDay = canvasgeometry::floorInt(m_press.pressBody.x() / dw);
    // Holds the pointer between the gutter and the last pixel column, so a range pick cannot name
    // a day that is out of view. The upper bound is itself raised to the gutter, because
    // std::clamp needs its bounds in order.
    const double viewX = std::clamp(point.x(), gutter, std::max(gutter, double(width()) - 1));
    p.viewDay = canvasgeometry::floorInt((viewX - gutter + m_viewport.offset * dayWidth()) / dw);
    // Both points are body coordinates, so scrolling under a still pointer counts as movement. At
    // an hour height of 48, a 24 pixel difference is 30 minutes. An hour height of 0 gives no
    // shift.
    p.shift = m_viewport.hourHeight > 0 ? (p.body.y() - m_press.pressBody.y()) / m_viewport.hourHeight * 60 : 0;
    p.pointerMinute = m_viewport.hourHeight > 0 ? p.body.y() / m_viewport.hourHeight * 60 : 0;
    return p;
}

// Sends the drag to the handler for its kind. Each handler sets d.moved once it accepts the drag;
// one that returns early leaves it unset, so neither the report nor the edge scrolling starts.
void CalendarCanvas::followPointer(Drag& d, const DragPoint& p)
{
    switch (d.kind) {
    case Drag::Kind::Move:
        dragMove(d, p);
        break;
    case Drag::Kind::ResizeTop:
    case Drag::Kind::ResizeBottom:
        dragResize(d, p);
        break;
    case Drag::Kind::Draw:
        dragDraw(d, p);
        break;
    case Drag::Kind::Strip:
        dragStrip(d, p);
        break;
    case Drag::Kind::Clear:
    case Drag::Kind::Header:
        d.moved = true;
        break;
    case Drag::Kind::AllDayMove:
    case Drag::Kind::AllDayStart:
    case Drag::Kind::AllDayEnd:
        dragAllDay(d, p);
        break;
    case Drag::Kind::AllDayDraw: {
        d.moved = true;
        // A range pick takes its day from the columns in view and grows as edge scrolling pages
        // the days. A plain draw uses the unbounded day.
        const int day = d.ranging ? p.viewDay : p.pointerDay;
        // Ordered, so dragging backwards works too: pressed on day 5 with the pointer on day 2
        // gives 2 to 5.
        d.span = Drag::Span { std::min(d.day, day), std::max(d.day, day) };
        break;
    }
    case Drag::Kind::Slot:
        d.moved = true;
        // Where there is no candidate under the pointer, the slot stays at the last place it
        // found.
        if (const auto candidate = slotCandidate(p.body, true))
            d.live = candidate;
        break;
    }
}

void CalendarCanvas::dragMove(Drag& d, const DragPoint& p) const
{
    const CanvasHit::Item* hit = d.target.item();
    // An item that may not be changed can still be dragged as a copy, which leaves the original in
    // place.
    if (!hit || !(canChange(hit->item) || d.copying))
        return;
    const GridItem& item = hit->item;
    d.moved = true;
    // The event keeps its own length, even past midnight or over a day:
    // only its start follows the pointer, and stays on a day.
    const double length = std::max(0.0, minutesBetween(item.start, item.end));
    // The start stops one step before midnight, at 1425 or, with the fine step, 1435. A two-hour
    // event dragged to 1425 therefore ends at 1545, on the next day.
    const double start = std::clamp(snapMinutes(minutesOfDay(item.start) + p.shift, p.fine), 0.0, 1440.0 - p.step);
    // The day moves by the columns crossed since the press, not to the day under the pointer. An
    // event that starts on day 2, pressed on its day 3 piece and pulled to day 5, starts on day 4.
    d.live = Drag::Place { dayIndex(item.start) + p.pointerDay - p.pressDay, start, start + length };
    // Over the all-day strip, an event with a ref also notes the day it would land on, for which
    // allDayExtent() adds a lane. The timed place stays set beside it.
    if (item.role == GridItem::Role::Event && item.ref && p.point.y() >= dateRow && p.point.y() < overlayBottom())
        d.toAllDay = p.pointerDay;
    else
        d.toAllDay.reset();
}

// Moves one edge and leaves the other where it was, on the item's start day. The moved edge is
// snapped and kept one step away from the fixed one, as far as the day's bounds allow.
void CalendarCanvas::dragResize(Drag& d, const DragPoint& p) const
{
    const CanvasHit::Item* hit = d.target.item();
    if (!hit)
        return;
    const GridItem& item = hit->item;
    d.moved = true;
    const double s = minutesOfDay(item.start);
    const double e = s + minutesBetween(item.start, item.end);
    const int day = dayIndex(item.start);
    if (d.kind == Drag::Kind::ResizeBottom) {
        // An end past midnight stays where it is until pulled back into the day.
        const double end = std::min(std::max(s + p.step, snapMinutes(e + p.shift, p.fine)), std::max(1440.0, e));
        d.live = Drag::Place { day, s, end };
    } else {
        // The day's start wins over the one-step minimum: an item that ends at minute 10 gets a
        // start of 0, not -5.
        const double start = std::max(0.0, std::min(e - p.step, snapMinutes(s + p.shift, p.fine)));
        d.live = Drag::Place { day, start, e };
    }
}

void CalendarCanvas::dragDraw(Drag& d, const DragPoint& p)
{
    if (!d.ranging) {
        // Shift at the press decides which permission counts. With marks on show, drawing also
        // needs marksClickable, and in a poll markFreeLength as well. Range picks skip all of
        // these checks.
        const bool drawable = m_press.pressWithShift ? m_snapshot.canDrawUnheld : m_snapshot.canDraw;
        const bool marks = !m_snapshot.marks.isEmpty();
        if (!drawable || (marks && !m_snapshot.marksClickable) || !(m_snapshot.markFreeLength || !marks || !isPoll()))
            return;
    }
    if (!d.target.empty())
        return;
    // Tested before d.moved is set, so the cursor is cleared once, on the first step of the draw.
    if (!d.moved && m_snapshot.cursor)
        GridActions::call(actions.clearCursor);
    d.moved = true;
    if (d.ranging) {
        const Drag::DayMinute press { d.day, std::floor(d.at / 30) * 30 };
        // Held to 1410, so the half hour added to the later end below reaches 1440 at most.
        // Pressed at 620 on day 1 with the pointer at 700 on day 2, the range runs from 600 on day
        // 1 to 720 on day 2.
        const Drag::DayMinute here { p.viewDay, std::floor(std::clamp(p.pointerMinute, 0.0, 1410.0) / 30) * 30 };
        // Days are compared before minutes, so a pick dragged back to an earlier day starts there
        // even if its minute is later.
        const bool pressFirst = press.day < here.day || (press.day == here.day && press.minute <= here.minute);
        const Drag::DayMinute& a = pressFirst ? press : here;
        const Drag::DayMinute& b = pressFirst ? here : press;
        d.range = GridRange { a.day, a.minute, b.day, b.minute + 30, false };
    } else {
        // Both ends are rounded down to a step and one step is added to the later one, so the step
        // pressed stays included in both directions. Pressed at 610 with steps of 15, a pointer at
        // 655 gives 600 to 660, and one at 580 gives 570 to 615.
        const double a = std::floor(d.at / p.step) * p.step;
        const double b = std::floor(std::clamp(p.pointerMinute, 0.0, 1440.0 - p.step) / p.step) * p.step;
        d.from = std::min(a, b);
        d.to = std::min(std::max(a, b) + p.step, 1440.0);
    }
}

// Selects marks by sweeping from the first one to the one under the pointer. The result goes
// straight to the model; while the pointer is on anything but a mark, the last selection stands.
void CalendarCanvas::dragStrip(Drag& d, const DragPoint& p)
{
    d.moved = true;
    const CanvasHit found = hit(p.point);
    if (const CanvasHit::Item* item = found.item(); item && item->item.role == GridItem::Role::Mark) {
        const QSet<QString> ids = strip(d.stripFrom, markId(item->item));
        // Built from the base selection at every step and not from the last result, so marks the
        // sweep has backed away from return to how they were.
        QSet<QString> selection = d.base;
        if (d.deselect)
            selection.subtract(ids);
        else
            selection.unite(ids);
        GridActions::call(actions.markSelect, selection);
    }
}

void CalendarCanvas::dragAllDay(Drag& d, const DragPoint& p) const
{
    const CanvasHit::AllDay* hit = d.target.allDay();
    if (!hit)
        return;
    const AllDayItem& item = hit->item;
    d.moved = true;
    const int dd = p.pointerDay - p.pressDay;
    if (d.kind == Drag::Kind::AllDayStart) {
        // The dragged edge stops at the opposite one, so at least one day remains: an item on days
        // 3 to 5 with its start pulled 4 days on becomes 5 to 5.
        d.span = Drag::Span { std::min(item.first + dd, item.last), item.last };
    } else if (d.kind == Drag::Kind::AllDayEnd) {
        d.span = Drag::Span { item.first, std::max(item.last + dd, item.first) };
    } else if (p.point.y() < overlayBottom()) {
        // A moved all-day item has either a day span or a timed place. Each branch clears the
        // other, so crossing the strip's bottom edge swaps one for the other.
        d.timed.reset();
        d.span = Drag::Span { item.first + dd, item.last + dd };
    } else {
        const double length = std::clamp(item.timedMinutes, 15.0, 1440.0);
        const double m = std::clamp(p.pointerMinute, 0.0, 1440.0);
        // The pointer sits at the middle of the item, but at most 30 minutes below its start: 120
        // minutes long at pointer minute 600, it snaps from 570. The upper bound keeps its end
        // within the day.
        const double start = std::clamp(snapMinutes(m - std::min(length, 60.0) / 2, p.fine), 0.0, 1440.0 - length);
        d.timed = Drag::Place { p.pointerDay, start, start + length };
        d.span.reset();
    }
}

void CalendarCanvas::showDragChange(const Drag& d, const Drag& before)
{
    switch (d.kind) {
    case Drag::Kind::Move:
    case Drag::Kind::ResizeTop:
    case Drag::Kind::ResizeBottom:
    case Drag::Kind::Draw:
    case Drag::Kind::AllDayMove:
    case Drag::Kind::AllDayStart:
    case Drag::Kind::AllDayEnd:
        // The first change gives no tick here; later ones do, as each is a new snapped place.
        if (before.moved)
            tick();
        break;
    default:
        break;
    }
    reportLive(d);
    Transaction transaction;
    transaction.setDisableActions(true);
    layoutDrag();
}

// Moves the whole selection by one shared shift, limited so that every item in it can follow. The
// tightest limit holds for all, so the items keep their distances from each other.
void CalendarCanvas::groupDrag(Drag& d, const GridItem& item) const
{
    if (d.members.isEmpty() || !d.live)
        return;
    if (d.kind != Drag::Kind::Move && d.kind != Drag::Kind::ResizeTop && d.kind != Drag::Kind::ResizeBottom)
        return;
    const double step = d.fine ? 5 : 15;
    QList<const GridItem*> group { &item };
    for (const GridItem& member : d.members)
        group.append(&member);
    // The pressed item's own place may run past its day piece (a move keeps
    // the whole event); the group shifts by how far its start or end moved.
    const double itemFrom = minutesOfDay(item.start);
    const double itemTo = itemFrom + minutesBetween(item.start, item.end);
    // Taken from the already snapped live place, so members keep their own offsets from the grid.
    // If the pressed item goes from 600 to 645, a member at 610 goes to 655.
    double shift = d.kind == Drag::Kind::ResizeBottom ? d.live->to - itemTo : d.live->from - itemFrom;
    double lower = -1e9;
    double upper = 1e9;
    for (const GridItem* g : group) {
        const double from = minutesOfDay(g->start);
        const double to = from + minutesBetween(g->start, g->end);
        switch (d.kind) {
        case Drag::Kind::Move:
            // Every start stays on its day; ends may run past midnight.
            lower = std::max(lower, -from);
            // The latest start sets the limit: with a member at 1380 and steps of 15, the group
            // can move down by 45 minutes at most.
            upper = std::min(upper, 1440 - step - from);
            break;
        case Drag::Kind::ResizeTop:
            lower = std::max(lower, -from);
            // The shortest item sets the limit, as each must keep at least one step of length.
            upper = std::min(upper, to - from - step);
            break;
        default:
            lower = std::max(lower, from + step - to);
            // An item that already ends past midnight gets an upper limit of 0, so the group can
            // then be shortened but not lengthened.
            upper = std::min(upper, std::max(1440.0, to) - to);
            break;
        }
    }
    // Very short items can put the lower limit above the upper one. The lower one wins then.
    shift = std::min(std::max(shift, lower), std::max(lower, upper));
    const int dayShift = d.kind == Drag::Kind::Move ? d.live->day - dayIndex(item.start) : 0;
    const auto moved = [&](const GridItem& g) {
        const double from = minutesOfDay(g.start);
        const double to = from + minutesBetween(g.start, g.end);
        const int day = dayIndex(g.start);
        switch (d.kind) {
        case Drag::Kind::ResizeTop:
            return Drag::Place { day, from + shift, to };
        case Drag::Kind::ResizeBottom:
            return Drag::Place { day, from, to + shift };
        default:
            return Drag::Place { day + dayShift, from + shift, to + shift };
        }
    };
    // The pressed item is placed again with the limited shift, so it stops together with its group
    // instead of running ahead with the pointer.
    d.live = moved(item);
    d.groupLive.clear();
    for (const GridItem& member : d.members)
        d.groupLive.insert(member.key, moved(member));
    // Going to the all-day strip is for a single item; a group stays timed.
    d.toAllDay.reset();
}

// Tells the model about a timed drag in progress. A new draw and a moved draft go out as Draw, an
// event or block with a ref as Move. Copies and marks are not reported, nor are draws in a poll,
// draws with editable marks or range picks.
void CalendarCanvas::reportLive(const Drag& d)
{
    if (!d.moved)
        return;
    if (d.kind == Drag::Kind::Draw) {
        if (isPoll() || m_snapshot.marksEditable || d.ranging)
            return;
        if (d.from < d.to)
            GridActions::call(actions.live,
                std::optional<LiveDrag>(LiveDrag { LiveDrag::Kind::Draw, date(d.day, d.from), date(d.day, d.to), {} }));
        else
            GridActions::call(actions.live, std::optional<LiveDrag>());
        return;
    }
    if (d.kind != Drag::Kind::Move && d.kind != Drag::Kind::ResizeTop && d.kind != Drag::Kind::ResizeBottom)
        return;
    const CanvasHit::Item* hit = d.target.item();
    if (!hit || !d.live)
        return;
    const GridItem& item = hit->item;
    const QDateTime start = date(d.live->day, d.live->from);
    const QDateTime end = dateAt(d.live->day, d.live->to);
    if (!d.copying && isDraft(item)) {
        GridActions::call(actions.live, std::optional<LiveDrag>(LiveDrag { LiveDrag::Kind::Draw, start, end, {} }));
        return;
    }
    if (d.copying || item.role == GridItem::Role::Mark || !item.ref)
        return;
    GridActions::call(actions.live, std::optional<LiveDrag>(LiveDrag { LiveDrag::Kind::Move, start, end, item.ref }));
}

// The prefix keeps an event, a block and a mark with the same key apart, since their boxes share
// one pool.
QString CalendarCanvas::poolKey(const GridItem& item)
{
    switch (item.role) {
    case GridItem::Role::Event:
        return u"e|"_s + item.key;
    case GridItem::Role::Structure:
        return u"b|"_s + item.key;
    case GridItem::Role::Mark:
        break;
    }
    return u"m|"_s + item.key;
}

void CalendarCanvas::configureDragged(const GridItem& item)
{
    const QString key = poolKey(item);
    // An item without a pooled box is skipped; nothing is created here.
    const std::shared_ptr<BoxLayer> box = m_pools.pool.value(key);
    if (!box)
        return;
    const QRectF frame = frameOf(item);
    configureBox(*box, key, item, frame, false, scale());
    if (item.role != GridItem::Role::Structure)
        return;
    if (const std::shared_ptr<LabelLayer> label = m_pools.labelPool.value(item.key))
        label->configure(shown(item), frame, scale(), false, m_snapshot.dark);
}

void CalendarCanvas::refreshDragged()
{
    if (!m_gesture.drag)
        return;
    Drag& d = *m_gesture.drag;
    // Taken as non-const because the look is written into the drag's own copy of the item.
    auto* hit = std::get_if<CanvasHit::Item>(&d.target.value);
    if (!hit)
        return;
    // The boxes a drag moves are copies taken at the press. Their colours and
    // fades follow the picture (the scheme, a calendar's colour, the others
    // receding); what the drag acts on (the item, its times, what may change)
    // stays as pressed.
    const auto current = [this](const GridItem& item) -> const GridItem* {
        const QList<GridItem>& list = item.role == GridItem::Role::Event ? m_snapshot.events
            : item.role == GridItem::Role::Structure                     ? m_snapshot.blocks
                                                                         : m_snapshot.marks;
        for (const GridItem& other : list)
            if (other.key == item.key)
                return &other;
        return nullptr;
    };
    const auto takeLook = [&current](GridItem& item) {
        const GridItem* now = current(item);
        // An item that has left the snapshot during the drag keeps the look it had when pressed.
        if (!now)
            return;
        item.fill = now->fill;
        item.fillAlpha = now->fillAlpha;
        item.text = now->text;
        item.bar = now->bar;
        item.border = now->border;
        item.alpha = now->alpha;
        item.inkFloor = now->inkFloor;
        item.cardStyle = now->cardStyle;
    };
    takeLook(hit->item);
    for (GridItem& member : d.members)
        takeLook(member);
}

// Switches a running move to a copy and back as Option goes down or up. It runs on each pointer
// move and modifier change, so it returns at once when the state already matches.
void CalendarCanvas::copyDrag(bool copying)
{
    if (!m_gesture.drag || m_gesture.drag->kind != Drag::Kind::Move || m_gesture.drag->copying == copying)
        return;
    const CanvasHit::Item* hit = m_gesture.drag->target.item();
    if (!hit || hit->item.role == GridItem::Role::Mark)
        return;
    const GridItem item = hit->item;
    // Copying needs an editable item with a ref, or one marked copyable; drafts and held items are
    // left out.
    if (!((item.ref && item.editable) || item.copyable) || isDraft(item) || isHeld(item))
        return;
    // Letting go of Option cannot turn the copy of an unchangeable item into a move, so the drag
    // stays a copy.
    if (!copying && !canChange(item))
        return;
    Drag d = *m_gesture.drag;
    d.copying = copying;
    // A copy carries just the pressed item. Going back to a move gathers the group again, unless
    // Command was down at the press.
    d.members = copying || m_press.pressWithCommand ? QList<GridItem>() : members(item);
    d.groupLive.clear();
    if (d.moved && d.live)
        groupDrag(d, item);
    m_gesture.drag = d;
    // While copying, the original has not moved, so the live report is withdrawn. Back in a move,
    // the current place is reported again.
    if (copying)
        GridActions::call(actions.live, std::optional<LiveDrag>());
    else
        reportLive(d);
    Transaction transaction;
    transaction.setDisableActions(true);
    m_overlays.ghost->setHidden(true);
    // The original needs a new layout as well: placed() stops giving it the drag's place once the
    // drag is a copy.
    relayout();
    layoutDrag();
}

// Option on a held item turns the press into a range pick that begins where the press was. This
// works only before the drag has moved or become a copy, and not while booking or selecting.
void CalendarCanvas::heldToRange(bool option)
{
    if (!option || !m_gesture.drag || m_gesture.drag->kind != Drag::Kind::Move || m_gesture.drag->moved
        || m_gesture.drag->copying)
        return;
    const CanvasHit::Item* hit = m_gesture.drag->target.item();
    if (!hit || !isHeld(hit->item) || m_snapshot.booking || m_snapshot.selecting)
        return;
    const int day = canvasgeometry::floorInt(m_press.pressBody.x() / std::max(dayWidth(), 1.0));
    const double minute
        = m_viewport.hourHeight > 0 ? std::clamp(m_press.pressBody.y() / m_viewport.hourHeight * 60, 0.0, 1439.0) : 0.0;
    m_gesture.drag = Drag::rangeDrag(Drag::DayMinute { day, minute, false }, m_gesture.drag->start);
    m_press.pressWithOption = true;
}

// Handles modifier keys pressed or released without a pointer move, in the same order as
// pointerMoved. The cursor is left alone during a drag.
void CalendarCanvas::modifiersChanged(bool option, bool command)
{
    copyDrag(option);
    heldToRange(option);
    optionPreview(option, command);
    if (!m_gesture.drag && m_hover.pointer)
        updateCursor(*m_hover.pointer);
}
