// The release of the primary button: the finished gesture becomes at most one
// change of the model, and what was dropped is held on screen until the model
// shows it.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"
#include "model/grid/GridEdit.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Ends the press in a fixed order: bring the drag up to date, take it out of the gesture, act on
// it, then show what is held and lay out again. pressEnded comes last, after the callbacks of the
// release itself.
void CalendarCanvas::pointerUp(QPointF point)
{
    stopEdgeScroll();
    settleRangeSnap(point);
    if (!m_gesture.drag)
        return;
    // Copied and reset before anything acts on it, so callbacks and the relayout below find no
    // drag in progress and layoutDrag is not run for it.
    const Drag d = *m_gesture.drag;
    m_gesture.drag.reset();
    // A still press of this kind just clears the ranges, the held ones included; it skips release,
    // so it does not also select or place something.
    if (d.clearsOnClick && !d.moved) {
        m_gesture.held.ranges.reset();
        GridActions::call(actions.clearRanges);
    } else {
        release(d);
    }
    showHeld();
    relayout();
    GridActions::call(actions.pressEnded);
}

// Ends a running snap at its target at once, then replays the last pointer position so the range's
// days are computed from the final offset. It must run before pointerUp copies the drag, because
// pointerDragged may change it.
void CalendarCanvas::settleRangeSnap(QPointF point)
{
    // A range picked while the days page: it is measured against the settled columns.
    if (!m_gesture.drag || !m_gesture.drag->ranging || !m_animations.snapTarget)
        return;
    // Copied first because stopSnap empties snapTarget.
    const double target = *m_animations.snapTarget;
    stopSnap();
    m_viewport.offset = target;
    layoutScroll();
    settleDays(canvasgeometry::roundedDays(target));
    pointerDragged(point, m_press.holdFine);
}

// Sends the finished drag to the handler for its kind. Strip, Clear and Header act as clicks only:
// once the pointer has moved they do nothing.
void CalendarCanvas::release(const Drag& d)
{
    switch (d.kind) {
    case Drag::Kind::Move:
    case Drag::Kind::ResizeTop:
    case Drag::Kind::ResizeBottom:
        if (const CanvasHit::Item* hit = d.target.item())
            releaseTimed(d, hit->item);
        break;
    case Drag::Kind::AllDayMove:
    case Drag::Kind::AllDayStart:
    case Drag::Kind::AllDayEnd:
        if (const CanvasHit::AllDay* hit = d.target.allDay())
            releaseAllDay(d, hit->item);
        break;
    case Drag::Kind::Draw:
        releaseDraw(d);
        break;
    case Drag::Kind::Slot:
        // A slot press without a live place picks nothing and leaves slotPick as it was.
        if (d.live) {
            m_gesture.slotPick = d.live;
            GridActions::call(actions.chooseSlot, date(d.live->day, d.live->from));
        }
        break;
    case Drag::Kind::AllDayDraw:
        releaseAllDayDraw(d);
        break;
    case Drag::Kind::Strip:
        if (const CanvasHit::Item* hit = d.target.item(); hit && !d.moved) {
            // The click toggles one mark against the selection stored in the drag: with a and b as
            // base, clicking b leaves a, and clicking c gives a, b and c.
            QSet<QString> selection = d.base;
            const QString id = markId(hit->item);
            if (selection.contains(id))
                selection.remove(id);
            else
                selection.insert(id);
            // Kept in minutes, so a mark from 9:00 to 9:45 gives 45; releaseDraw uses it for the
            // next mark placed by a click when lengths are free.
            m_press.lastLength = hit->item.start.secsTo(hit->item.end) / 60.0;
            GridActions::call(actions.markSelect, selection);
        }
        break;
    case Drag::Kind::Clear:
        if (!d.moved)
            GridActions::call(actions.markSelect, QSet<QString>());
        break;
    case Drag::Kind::Header:
        if (const CanvasHit::Header* header = d.target.header(); header && !d.moved)
            GridActions::call(actions.header, date(header->day, 0));
        else if (const CanvasHit::AllDay* allDay = d.target.allDay(); allDay && !d.moved)
            GridActions::call(actions.selectAllDay, allDay->item,
                toScreen(allDayFrame(allDay->item).translated(gutter - m_viewport.offset * dayWidth(), 0)));
        break;
    }
}

// Tries a drop on the all-day row first, then a move or resize within the hours, and treats what
// is left as a click. The click toggles when command was held at the press, otherwise it selects
// this item alone.
void CalendarCanvas::releaseTimed(const Drag& d, const GridItem& item)
{
    if (d.moved && d.toAllDay && item.ref) {
        const QDateTime s = date(*d.toAllDay, 0);
        const QDateTime next = date(*d.toAllDay + 1, 0);
        // The end is the start of the following day. If that date is not valid, the start serves
        // as the end too.
        const QDateTime e = next.isValid() ? next : s;
        GridActions::call(actions.live, std::optional<LiveDrag>());
        const CalendarEvent* event = item.source.event();
        if (d.copying && event) {
            GridActions::call(actions.copyEvent, *event, s, e, true);
        } else {
            // The hold is set before the callback, here and in the other releases: the item leaves
            // its old place and shows as an all-day ghost until the model catches up.
            hold([&](Held& h) {
                h.allDayGhost = true;
                h.leaving.insert(item.key);
            });
            GridActions::call(actions.allDaySpan, *item.ref, s, e);
        }
        return;
    }
    if (d.moved && d.live) {
        releaseMoved(d, item, *d.live);
        return;
    }
    // A click.
    if (item.role == GridItem::Role::Mark) {
        if (m_snapshot.marksEditable || !m_snapshot.marks.isEmpty()) {
            m_press.lastLength = item.start.secsTo(item.end) / 60.0;
            GridActions::call(actions.markSelect, QSet<QString> { markId(item) });
        }
    } else if (m_press.pressWithCommand) {
        GridActions::call(actions.toggle, item, screenRect(frameOf(item)));
    } else {
        GridActions::call(actions.select, std::optional<GridItem>(item), screenRect(frameOf(item)));
    }
}

// Chooses one callback for a timed drop. The order of the tests matters: an unchanged place is
// sorted out first, so copying onto the same spot makes no duplicate, and copying comes before the
// draft, group, mark and single event cases.
void CalendarCanvas::releaseMoved(const Drag& d, const GridItem& item, const Drag::Place& live)
{
    const auto none = std::optional<LiveDrag>();
    // The end may lie past this day: it runs on into the next.
    const QDateTime s = date(live.day, live.from);
    // A place from 1380 to 1500 on day 2 starts at 23:00 and ends at 1:00 on day 3.
    const QDateTime e = dateAt(live.day, live.to);
    const bool changed = s != item.start || e != item.end;
    if (!changed) {
        // A draft reports its times even when they are the same; other items just end the live
        // drag.
        if (isDraft(item))
            GridActions::call(actions.draftMoved, s, e);
        else
            GridActions::call(actions.live, none);
    } else if (d.copying) {
        hold([&](Held& h) { h.ghost = live; });
        GridActions::call(actions.live, none);
        GridActions::call(actions.duplicate, item, s, e);
    } else if (isDraft(item)) {
        hold([&](Held& h) { h.spans.insert(item.key, live); });
        GridActions::call(actions.live, none);
        GridActions::call(actions.draftMoved, s, e);
    } else if (item.ref && !d.groupLive.isEmpty()) {
        // The grabbed item goes first in the list and the members follow, so the whole group
        // reaches the model as a single change.
        QList<GroupMove> moves { GroupMove { *item.ref, s, e } };
        hold([&](Held& h) {
            h.spans.insert(item.key, live);
            for (const GridItem& member : d.members) {
                const auto place = d.groupLive.constFind(member.key);
                if (place != d.groupLive.constEnd())
                    h.spans.insert(member.key, *place);
            }
        });
        // A member needs both a ref and a live place to be committed, whereas the hold above asks
        // for the place alone.
        for (const GridItem& member : d.members) {
            const auto place = d.groupLive.constFind(member.key);
            if (member.ref && place != d.groupLive.constEnd())
                moves.append({ *member.ref, date(place->day, place->from), dateAt(place->day, place->to) });
        }
        GridActions::call(actions.commitGroup, moves);
    } else if (item.role == GridItem::Role::Mark) {
        hold([&](Held& h) { h.spans.insert(item.key, live); });
        GridActions::call(actions.markMove, markId(item), s, e);
    } else if (item.ref) {
        hold([&](Held& h) { h.spans.insert(item.key, live); });
        GridActions::call(actions.commit, GridEdit::move(*item.ref, s, e));
    } else {
        // No ref, no mark and no draft: there is nothing to commit to, so the drop is discarded
        // and the item returns to its own times.
        GridActions::call(actions.live, none);
    }
}

// Handles a bar from the all-day row, which may have been shifted, stretched, dragged down into
// the hours or merely clicked. Day spans count their last day in, while the callbacks take an end
// that is left out, hence the last + 1: a span of days 3 to 4 is sent as the start of day 3 to the
// start of day 5.
void CalendarCanvas::releaseAllDay(const Drag& d, const AllDayItem& item)
{
    // The start of day column n.
    const auto dayStart = [this](int n) { return date(n, 0); };
    const bool changed = d.span && (d.span->first != item.first || d.span->last != item.last);
    if (item.key.startsWith(u"draft:")) {
        if (d.moved && changed) {
            hold([&](Held& h) { h.days.insert(item.key, *d.span); });
            GridActions::call(actions.draftMoved, dayStart(d.span->first), dayStart(d.span->last + 1));
        }
        return;
    }
    const std::optional<EventRef> ref = item.event.ref();
    // Beyond drafts, an item without a ref can't be changed, and a click on it selects nothing
    // either.
    if (!ref)
        return;
    // Copying applies to moving the whole bar, not to stretching an end, so comparing the first
    // day is enough. If the bar was dropped where it began, nothing is sent, and the original is
    // not moved.
    if (m_press.pressWithOption && d.kind == Drag::Kind::AllDayMove && d.moved) {
        if (d.span && d.span->first != item.first) {
            GridActions::call(actions.copyEvent, item.event, dayStart(d.span->first), dayStart(d.span->last + 1), true);
        } else if (d.timed) {
            const Drag::Place timed = *d.timed;
            hold([&](Held& h) { h.ghost = timed; });
            GridActions::call(
                actions.copyEvent, item.event, date(timed.day, timed.from), dateAt(timed.day, timed.to), false);
        }
    } else if (d.moved && changed) {
        hold([&](Held& h) { h.days.insert(item.key, *d.span); });
        GridActions::call(actions.allDaySpan, *ref, dayStart(d.span->first), dayStart(d.span->last + 1));
    } else if (d.moved && d.timed) {
        const Drag::Place timed = *d.timed;
        // The ghost shows the new timed place while the key in leaving marks the bar that is going
        // away; the copy above sets no such key because its original stays.
        hold([&](Held& h) {
            h.ghost = timed;
            h.leaving.insert(item.key);
        });
        GridActions::call(actions.toTimed, *ref, date(timed.day, timed.from), dateAt(timed.day, timed.to));
    } else if (!d.moved) {
        GridActions::call(actions.selectAllDay, item,
            toScreen(allDayFrame(item).translated(gutter - m_viewport.offset * dayWidth(), 0)));
    }
}

// A press on empty hours ends as a picked range, a drawn span, a mark placed by a click, or a
// cursor. A drag that moved but came back to zero length just ends the live drag.
void CalendarCanvas::releaseDraw(const Drag& d)
{
    if (d.ranging && d.moved) {
        if (d.range)
            pickRange(*d.range);
    } else if (d.moved && d.from < d.to) {
        const QDateTime s = date(d.day, d.from);
        const QDateTime e = date(d.day, d.to);
        m_press.lastLength = d.to - d.from;
        // Drawn availability gets no ghost; other spans are held until the model shows them.
        if (!m_snapshot.drawAsAvailability)
            hold([&](Held& h) { h.ghost = Drag::Place { d.day, d.from, d.to }; });
        if (isPoll())
            GridActions::call(actions.markAdd, s, std::optional<QDateTime>(e));
        else
            GridActions::call(actions.drew, s, e, screenRect(timedFrame({ d.day, d.from, d.to })));
    } else if (d.moved) {
        GridActions::call(actions.live, std::optional<LiveDrag>());
    } else if (m_snapshot.marksClickable) {
        const double length = m_snapshot.markFreeLength ? m_press.lastLength : m_snapshot.markMinutes;
        // Centres the mark on the click and keeps it inside the day. With a length of 60, a click
        // at 1430 would start near 1400 and is pulled back to 1380, so the mark ends at 1440.
        const double start = std::min(std::max(snapMinutes(d.at - length / 2, d.fine), 0.0), 1440.0 - length);
        // An end is passed only when lengths are free; otherwise the callback gets the start
        // alone.
        GridActions::call(actions.markAdd, date(d.day, start),
            m_snapshot.markFreeLength ? std::optional<QDateTime>(date(d.day, start + length)) : std::nullopt);
    } else {
        // The selection is emptied before the cursor is set at the clicked minute.
        GridActions::call(actions.select, std::optional<GridItem>(), QRectF());
        GridActions::call(actions.cursor, date(d.day, d.at));
    }
}

void CalendarCanvas::releaseAllDayDraw(const Drag& d)
{
    if (d.ranging) {
        if (d.moved && d.span)
            pickRange(GridRange { d.span->first, 0, d.span->last, 1440, true });
        return;
    }
    if (!d.moved || !d.span)
        return;
    // The new bar goes below what the days already hold, so the fullest day decides: values of 1,
    // 3 and 2 give lane 3. A day missing from the table counts as 0.
    int lane = 0;
    for (int day = d.span->first; day <= d.span->last; ++day)
        lane = std::max(lane, m_snapshot.allDayDayLanes.value(day, 0));
    const QRectF frame
        = allDayFrame(d.span->first, d.span->last, lane).translated(gutter - m_viewport.offset * dayWidth(), 0);
    // The model is given the last day's start, not the day after it.
    reportDrewAllDay(d.span->first, d.span->last, toScreen(frame));
}

// Holds the range, reports its visible rectangle, then the range itself. For all-day picks the end
// is the day after the last one.
void CalendarCanvas::pickRange(const GridRange& range)
{
    const bool adding = m_press.pressWithCommand;
    // Held ranges win over the snapshot, so a second pick made before the model has answered
    // builds on the first instead of losing it.
    const QList<GridRange> current = m_gesture.held.ranges.value_or(m_snapshot.ranges);
    hold([&](Held& h) { h.ranges = GridRange::adding(range, adding ? current : QList<GridRange>()); });
    const double dw = dayWidth();
    // Cuts the rectangle to the part right of the gutter and inside the view: with a gutter of 50,
    // -100 to 200 becomes 50 to 200. A rectangle wholly out of view is returned uncut, so its
    // width never turns negative.
    const auto shownPart = [this](const QRectF& rect) {
        const double left = std::max(rect.left(), gutter);
        const double right = std::min(rect.right(), double(width()));
        return left < right ? QRectF(left, rect.top(), right - left, rect.height()) : rect;
    };
    if (range.allDay) {
        const QRectF rect(gutter + range.fromDay * dw - m_viewport.offset * dw, dateRow,
            (range.toDay - range.fromDay + 1) * dw, allDayExtent() - 1);
        GridActions::call(actions.rangeRect, toScreen(shownPart(rect)));
        GridActions::call(actions.rangeDays, date(range.fromDay, 0), date(range.toDay + 1, 0), adding);
        return;
    }
    const bool oneDay = range.fromDay == range.toDay;
    // Over several days the first minute can be later than the last: 16:00 on day 1 to 9:00 on day
    // 3 has 960 and 540, so the rectangle spans 540 to 960. The range sent below keeps its own
    // order.
    const double top = y(oneDay ? range.from : std::min(range.from, range.to));
    const double bottom = y(oneDay ? range.to : std::max(range.from, range.to));
    const QRectF body(range.fromDay * dw, top, (range.toDay - range.fromDay + 1) * dw, std::max(2.0, bottom - top));
    GridActions::call(actions.rangeRect, toScreen(shownPart(viewRect(body))));
    GridActions::call(actions.range, date(range.fromDay, range.from), date(range.toDay, range.to), adding);
}

// Drops the drag without committing anything, then ends as pointerUp does. The live drag is
// withdrawn only if the pointer had moved.
void CalendarCanvas::cancelDrag()
{
    if (!m_gesture.drag)
        return;
    const bool moved = m_gesture.drag->moved;
    m_gesture.drag.reset();
    stopEdgeScroll();
    if (moved)
        GridActions::call(actions.live, std::optional<LiveDrag>());
    showHeld();
    relayout();
    GridActions::call(actions.pressEnded);
}
