/*
 * Draws the picture of a drag in progress and, for a short while after a change, the values kept
 * in `held`. Both share the two ghosts, one for the timed body and one for the all-day row:
 * `layoutDrag` hands them to `showHeld` until the drag has moved, then hides them and shows
 * whichever the drag kind needs. `hold` fills `held` and books its own clearing on the shared
 * frame clock. `reportBody` uses the same clock to pass on the body's rectangle when it has
 * changed.
 */
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"
#include "grid/GridLayout.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

void CalendarCanvas::layoutDrag()
{
    if (!drag || !drag->moved) {
        showHeld();
        placeAllDay(true);
        return;
    }
    // Both ghosts start hidden on each pass, so one shown for the pointer's last position does not
    // linger when the drag crosses between the all-day row and the body, or when a case below
    // returns early.
    ghost->setHidden(true);
    allDayGhost->setHidden(true);
    placeAllDay(true);
    const Drag& d = *drag;
    switch (d.kind) {
    case Drag::Kind::Move:
    case Drag::Kind::ResizeTop:
    case Drag::Kind::ResizeBottom: {
        const CanvasHit::Item* hit = d.target.item();
        if (!hit || !d.live)
            return;
        const GridItem& item = hit->item;
        const Drag::Place live = *d.live;
        // The dragged boxes follow the pointer in their own pooled layers.
        configureDragged(item);
        for (const GridItem& member : d.members)
            configureDragged(member);
        if (d.toAllDay) {
            const QString key = poolKey(item);
            if (!d.copying) {
                // In a plain move the ghost stands in for the box, which turns transparent but
                // stays in the pool. Its recorded look no longer matches after that, so the record
                // goes too. A copy leaves the original visible.
                if (const auto box = pool.value(key)) {
                    box->setOpacity(0);
                    boxLooks.remove(key);
                }
            }
            allDayGhost->setHidden(false);
            allDayGhost->setFrame(allDayFrame(*d.toAllDay, *d.toAllDay, m_snapshot.allDayDayLanes.value(*d.toAllDay)));
            allDayGhost->setFillColor(toColor(item.fill, 0.9));
            allDayGhost->setCornerRadius(4);
            allDayGhost->setZPosition(1000);
            placeAllDay(true);
        } else if (d.copying) {
            QRectF rect = frameOf(item);
            rect.moveLeft(x(live.day, item.left, item.leftPts));
            rect.moveTop(y(live.from));
            const double e = item.role == GridItem::Role::Event ? 1 : 0;
            // The box stops at the end of the day while the time text keeps the real end. With a
            // minute one unit tall, an event copied to 1380–1500 is drawn 1440 - 1380 - 1 = 59
            // high, and `dateAt` still gives 01:00 on the next day as its end. The height never
            // falls below 14.
            rect.setHeight(std::max(14.0, y(std::min(live.to, 1440.0)) - y(live.from) - e));
            showGhost(rect, item.fill, 0.85, item.text, item.radius,
                timeRange(date(live.day, live.from), dateAt(live.day, live.to)));
        } else if (item.role == GridItem::Role::Event || !d.groupLive.isEmpty()) {
            layoutEventGrid(m_snapshot.dark);
            layoutOutlines();
        }
        return;
    }
    case Drag::Kind::Draw:
        if (d.ranging) {
            layoutRange();
        } else if (!m_snapshot.drawAsAvailability) {
            showGhost(timedFrame({ d.day, d.from, d.to }), m_snapshot.drawColor, 0.55, RGB::white(), 4,
                timeRange(date(d.day, d.from), date(d.day, d.to)));
        }
        return;
    case Drag::Kind::AllDayDraw:
        if (d.ranging) {
            layoutRange();
        } else if (d.span) {
            // The ghost takes the greatest lane value of the days it spans, and a day without an
            // entry counts as 0: values 1, none and 2 give lane 2.
            int lane = 0;
            for (int day = d.span->first; day <= d.span->last; ++day)
                lane = std::max(lane, m_snapshot.allDayDayLanes.value(day, 0));
            allDayGhost->setHidden(false);
            allDayGhost->setFrame(allDayFrame(d.span->first, d.span->last, lane));
            allDayGhost->setFillColor(toColor(m_snapshot.drawColor, 0.85));
            allDayGhost->setCornerRadius(4);
            allDayGhost->setZPosition(1000);
            placeAllDay(true);
        }
        return;
    case Drag::Kind::AllDayMove:
    case Drag::Kind::AllDayStart:
    case Drag::Kind::AllDayEnd: {
        const CanvasHit::AllDay* hit = d.target.allDay();
        const auto layer = hit ? allDayPool.value(hit->item.key) : nullptr;
        if (!layer)
            return;
        const AllDayItem& item = hit->item;
        layer->setZPosition(1000);
        if (d.timed) {
            layer->setFrame(allDayFrame(item));
            layer->setOpacity(0.35);
            showGhost(timedFrame(*d.timed), item.fill, 0.85, item.text, GridLayout::eventRadius,
                timeRange(date(d.timed->day, d.timed->from), date(d.timed->day, d.timed->to)));
        } else {
            // Sets back the opacity that an earlier pass may have lowered to 0.35 while the
            // pointer was over the timed body.
            layer->setOpacity(item.alpha);
            const Drag::Span span = d.span.value_or(Drag::Span { item.first, item.last });
            layer->setFrame(allDayFrame(span.first, span.last, item.lane));
        }
        return;
    }
    case Drag::Kind::Slot:
        layoutItems(shownMarks(), *marks, m_snapshot.dark);
        return;
    case Drag::Kind::Strip:
    case Drag::Kind::Clear:
    case Drag::Kind::Header:
        return;
    }
}

void CalendarCanvas::showGhost(
    const QRectF& rect, const RGB& fill, double alpha, const RGB& text, double radius, const QString& time)
{
    ghost->setHidden(false);
    ghost->setFrame(rect);
    ghost->setFillColor(toColor(fill, alpha));
    ghost->setCornerRadius(radius);
    ghostTime->setFrame(QRectF(6, 3, std::max(0.0, rect.width() - 8), 14));
    ghostTime->setContentsScale(scale());
    ghostTime->setString(time);
    ghostTime->setForegroundColor(toColor(text));
}

void CalendarCanvas::hold(const std::function<void(Held&)>& change)
{
    change(held);
    FrameClock& clock = FrameClock::shared();
    // Each call moves the deadline on, and callbacks booked earlier then do nothing. Holds at 10
    // and 12 leave `until` at 16: the callback at 14.05 returns, the one at 16.05 clears. The
    // extra 0.05 puts the check past the deadline. The guarded pointer covers a canvas destroyed
    // while the callback waits.
    held.until = clock.now() + 4;
    const QPointer<CalendarCanvas> self(this);
    clock.schedule(4.05, [self] {
        if (!self || self->held.isEmpty())
            return;
        if (FrameClock::shared().now() < self->held.until)
            return;
        self->held = Held();
        self->showHeld();
        self->relayout();
    });
}

void CalendarCanvas::showHeld()
{
    ghost->setHidden(!held.ghost);
    allDayGhost->setHidden(!held.allDayGhost);
}

void CalendarCanvas::reportBody()
{
    if (!isVisible())
        return;
    const QRectF rect(
        QPointF(mapTo(window(), QPoint(0, 0))) + QPointF(gutter, headerHeight()), QSizeF(bodyWidth(), bodyHeight()));
    if (m_reports.reportedBody == rect)
        return;
    // Stored before the callback runs, so further layouts with the same rectangle queue no second
    // report. The action and rectangle are copied now; a canvas destroyed in the meantime reports
    // nothing.
    m_reports.reportedBody = rect;
    const QPointer<CalendarCanvas> self(this);
    FrameClock::shared().schedule(0, [self, body = actions.body, rect] {
        if (self)
            GridActions::call(body, rect);
    });
}
