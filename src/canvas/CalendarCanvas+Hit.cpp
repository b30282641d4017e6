// What lies under a point, and the small tests the pointer code, hover and
// the cursor share.

#include "canvas/CalendarCanvas.h"
#include "canvas/CanvasGeometry.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

/// The positions of the picture's events by day.
struct CalendarCanvas::HitIndex {
    // Indices into the snapshot's event list, in list order, so they hold only for the list they
    // were built from.
    QHash<int, QList<qsizetype>> byDay;
};

bool CalendarCanvas::isHeld(const GridItem& item)
{
    const CalendarEvent* event = item.source.event();
    // An item that does not come from an event, or an event with no hold value, counts as not
    // held.
    return event && event->hold.value_or(false);
}

std::function<bool()>& CalendarCanvas::optionSource()
{
    // One source shared by all canvases. It is returned by reference, so a caller can replace it;
    // the default asks for the keyboard's state at the moment of the call, not the state at the
    // last event.
    static std::function<bool()> source
        = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
    return source;
}

bool CalendarCanvas::optionHeld()
{
    const auto& source = optionSource();
    return source && source();
}

// Tests from the outside in: gutter, date row, all-day area, then the body. Within the body the
// order is drafts, marks, then events and blocks, with blocks first when the snapshot is raised.
// If nothing is found the answer is the empty day and minute.
CanvasHit CalendarCanvas::hit(QPointF point) const
{
    if (point.x() < gutter)
        return CanvasHit::none();
    const double dw = dayWidth();
    // Adds the scrolled days back to the view position. With gutter 50, offset 7 and days 100
    // wide, x = 270 gives 220 + 700 = 920, which is day 9. Rounding down keeps positions left of
    // day 0 on negative days, and the lower bound of 1 avoids dividing by a zero width.
    const double contentX = point.x() - gutter + offset * dw;
    const int day = canvasgeometry::floorInt(contentX / std::max(dw, 1.0));
    if (point.y() < dateRow)
        return { CanvasHit::Header { day } };
    const bool inert
        = m_snapshot.focus || (m_press.pressWithShift ? m_snapshot.othersInertUnheld : m_snapshot.othersInert);
    if (point.y() < overlayBottom()) {
        const QPointF at(point.x() - gutter + offset * dw, point.y());
        for (const AllDayItem& box : m_snapshot.allDay) {
            // While the others are inert, all-day drafts can still be hit; they are told apart by
            // their key prefix.
            if (inert && !box.key.startsWith(u"draft:"))
                continue;
            const QRectF frame(box.first * dw + 2, dateRow + 4 + box.lane * (laneHeight() + laneGap),
                (box.last - box.first + 1) * dw - 4, laneHeight());
            if (frame.contains(at))
                return { CanvasHit::AllDay { box } };
        }
        return CanvasHit::none();
    }
    const QPointF body = bodyPoint(point);

    // Items are drawn inside their day's column: while nothing is dragged or
    // held elsewhere, an item of another day is passed over without its frame.
    const double dw1 = std::max(dw, 1.0);
    const int bodyDay = canvasgeometry::floorInt(body.x() / dw1);
    // A moved drag or a held span can show an item away from its own day and minutes, so the
    // shortcuts that rely on `day`, `from` and `to` apply only when neither is present.
    const bool inPlace = !(drag && drag->moved) && held.spans.isEmpty();
    // In place, an item's frame runs from its start down to its end or its
    // least height, whichever is lower (cards and focus shapes have their own
    // heights): items wholly above or below the point are passed over before
    // their frame is made.
    const auto holds = [&](const GridItem& item) {
        if (inPlace) {
            if (item.day != bodyDay)
                return false;
            const double top = y(item.from);
            if (top > body.y())
                return false;
            const bool ownHeight = item.card || (m_transitions.focusShown && item.role == GridItem::Role::Structure);
            if (!ownHeight && std::max(top + 14, y(std::min(item.to, 1440.0))) < body.y())
                return false;
        }
        return frameOf(item).contains(body);
    };
    // The item of greatest z that passes `keep` and holds the point; the first of equal z.
    const auto top = [&](const QList<GridItem>& items, auto&& keep) -> const GridItem* {
        const GridItem* best = nullptr;
        for (const GridItem& item : items) {
            // The z test comes first because it is cheapest, and `keep` last, so that it runs only
            // for items that hold the point. The lazy reading of the key state in `findEvent`
            // depends on this order.
            if ((!best || item.z > best->z) && holds(item) && keep(item))
                best = &item;
        }
        return best;
    };
    const bool blocksOn = (m_snapshot.blocksShown || m_transitions.focusShown) && !m_snapshot.blocksInert;
    // While everything is in place, only the events of the pointer's day can be under it.
    const QList<GridItem>& all = m_snapshot.events;
    // Built on the first hit that needs it and reused by later ones. Appending in list order means
    // that events of equal z resolve as they do in the full search.
    if (inPlace && !hitIndex) {
        hitIndex = std::make_shared<HitIndex>();
        for (qsizetype i = 0; i < all.size(); ++i)
            hitIndex->byDay[all[i].day].append(i);
    }
    const auto topEvent = [&](auto&& keep) -> const GridItem* {
        if (!inPlace)
            return top(all, keep);
        const auto day = hitIndex->byDay.constFind(bodyDay);
        if (day == hitIndex->byDay.constEnd())
            return nullptr;
        const GridItem* best = nullptr;
        for (const qsizetype i : *day) {
            const GridItem& item = all[i];
            if ((!best || item.z > best->z) && holds(item) && keep(item))
                best = &item;
        }
        return best;
    };
    // The key state is read only when a hold lies under the point.
    std::optional<bool> option;
    const auto findEvent = [&] {
        return topEvent([&](const GridItem& item) {
            if (inert && !isDraft(item))
                return false;
            // With the option key down a held event is passed over, so whatever lies beneath it
            // can be hit. The key state is read at most once per hit, so all events are judged by
            // the same answer.
            if (!isHeld(item))
                return true;
            if (!option)
                option = optionHeld();
            return !*option;
        });
    };
    const auto findBlock = [&]() -> const GridItem* {
        return blocksOn ? top(m_snapshot.blocks, [](const GridItem& item) { return item.alpha == 1; }) : nullptr;
    };
    // Drafts are looked for first and without the inert test, so they stay reachable above marks
    // and blocks whatever their z.
    const GridItem* found = topEvent([](const GridItem& item) { return isDraft(item); });
    if (!found)
        found = top(m_snapshot.marks, [](const GridItem&) { return true; });
    if (!found)
        found = m_snapshot.raised ? findBlock() : findEvent();
    if (!found)
        found = m_snapshot.raised ? findEvent() : findBlock();
    if (!found)
        return CanvasHit::emptyAt(canvasgeometry::floorInt(body.x() / std::max(dw, 1.0)),
            hourHeight > 0 ? std::clamp(body.y() / hourHeight * 60, 0.0, 1440.0) : 0.0);

    const QRectF f = frameOf(*found);
    const double h = f.height();
    std::optional<CanvasHit::Edge> edge;
    // The edge strips shrink with the item so that a middle part always remains: at height 12 both
    // are 4, leaving 4 between them, while a tall item has 6 at the bottom and 5 at the top. Lower
    // items and held ones have no edges, and a mark has a top edge only if it is resizable.
    if (!isHeld(*found) && (found->editable || found->resizable) && h >= 12) {
        if (body.y() > f.bottom() - std::min(6.0, h / 3))
            edge = CanvasHit::Edge::Bottom;
        else if (body.y() < f.top() + std::min(5.0, h / 3) && (found->role != GridItem::Role::Mark || found->resizable))
            edge = CanvasHit::Edge::Top;
    }
    return { CanvasHit::Item { *found, edge } };
}

bool CalendarCanvas::eventUnder(QPointF body) const
{
    if (m_snapshot.othersInert)
        return false;
    // Read once for the whole search. Unlike `hit`, z plays no part here: one event holding the
    // point is enough.
    const bool option = optionHeld();
    return std::any_of(m_snapshot.events.cbegin(), m_snapshot.events.cend(),
        [&](const GridItem& item) { return !(option && isHeld(item)) && frameOf(item).contains(body); });
}

std::optional<GridStripe> CalendarCanvas::stripeUnder(QPointF body) const
{
    const GridStripe* best = nullptr;
    double distance = 0;
    for (const GridStripe& stripe : m_snapshot.stripes) {
        const QRectF frame = stripeFrame(stripe);
        // Stripes are widened by 2 on both sides to make them easier to meet. Where several hold
        // the point, the one with the nearest centre wins, and the first in the list on a tie.
        if (!frame.adjusted(-2, 0, 2, 0).contains(body))
            continue;
        const double d = std::abs(frame.center().x() - body.x());
        if (!best || d < distance) {
            best = &stripe;
            distance = d;
        }
    }
    return best ? std::optional(*best) : std::nullopt;
}

std::optional<GridItem> CalendarCanvas::copyableUnder(QPointF point) const
{
    const CanvasHit found = hit(point);
    const CanvasHit::Item* item = found.item();
    if (!item)
        return std::nullopt;
    const GridItem& i = item->item;
    // An item qualifies by having a reference and being editable, or by its own `copyable` flag.
    // Marks and drafts never do.
    if (i.role == GridItem::Role::Mark || !((i.ref && i.editable) || i.copyable) || isDraft(i))
        return std::nullopt;
    return i;
}

std::optional<Drag::Place> CalendarCanvas::slotCandidate(QPointF body, bool anywhere) const
{
    const int day = canvasgeometry::floorInt(body.x() / std::max(dayWidth(), 1.0));
    const double minute = hourHeight > 0 ? body.y() / hourHeight * 60 : 0;
    std::optional<Drag::Place> best;
    double gap = 0;
    for (const GridRun& run : m_snapshot.bookingRuns) {
        // Without `anywhere` the minute must lie within the run, whose end is excluded; with it,
        // the pointer's day alone decides.
        if (run.day != day || (!anywhere && !(run.from <= minute && minute < run.to)))
            continue;
        for (const double s : run.starts) {
            // Measures to the middle of the slot, so the slot centred nearest the pointer wins.
            // For length 30, starts 540 and 570 and minute 580, the gaps are 25 and 5, which gives
            // 570–600.
            const double g = std::abs(s + run.length / 2 - minute);
            if (!best || g < gap) {
                best = Drag::Place { day, s, s + run.length };
                gap = g;
            }
        }
    }
    return best;
}

QRectF CalendarCanvas::toScreen(const QRectF& rect) const
{
    // Through the window to the screen; a canvas outside any window is its own window.
    return rect.translated(mapToGlobal(QPointF(0, 0)));
}

QRectF CalendarCanvas::screenRect(const QRectF& bodyRect) const
{
    return toScreen(viewRect(bodyRect));
}

QDateTime CalendarCanvas::dateAt(int day, double minute) const
{
    // Minutes past the day run on into the following days, so an event that
    // ends after midnight keeps its end.
    if (std::isfinite(minute) && minute > 1440) {
        // Minute 1500 becomes day + 1 at minute 60. Exactly 1440 does not come here and is passed
        // on with the day unchanged.
        const int whole = canvasgeometry::floorInt(minute / 1440);
        return date(day + whole, minute - whole * 1440.0);
    }
    return date(day, minute);
}

double CalendarCanvas::minutesOfDay(const QDateTime& at) const
{
    // Without a valid zone in the snapshot the time is read in its own zone. Seconds are dropped,
    // and an invalid time gives 0.
    const QDateTime here = m_snapshot.timeZone.isValid() ? at.toTimeZone(m_snapshot.timeZone) : at;
    const QTime time = here.time();
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

int CalendarCanvas::dayIndex(const QDateTime& at) const
{
    return canvasgeometry::daysBetween(m_snapshot.first, at, m_snapshot.timeZone);
}

bool CalendarCanvas::canChange(const GridItem& item) const
{
    // A hold rules out a change before anything else is asked. Marks then follow the snapshot's
    // single switch, not their own `editable`.
    if (isHeld(item))
        return false;
    if (item.role == GridItem::Role::Mark)
        return m_snapshot.marksEditable;
    return item.editable;
}

QList<GridItem> CalendarCanvas::members(const GridItem& item) const
{
    QList<GridItem> result;
    // The group consists of the other selected items, so an item that is not itself selected has
    // none. Marks, drafts, items without a reference and keys containing `#` neither lead a group
    // nor join one.
    if (!item.selected || item.role == GridItem::Role::Mark || !item.ref || item.key.contains(u'#') || isDraft(item))
        return result;
    for (const QList<GridItem>* list : { &m_snapshot.events, &m_snapshot.blocks }) {
        for (const GridItem& other : *list) {
            if (other.selected && other.editable && other.ref && other.key != item.key && !other.key.contains(u'#')
                && !isDraft(other))
                result.append(other);
        }
    }
    return result;
}

QString CalendarCanvas::markId(const GridItem& item)
{
    if (const auto* mark = std::get_if<GridItem::Source::Mark>(&item.source.value))
        return mark->id;
    return item.key;
}

bool CalendarCanvas::onRadio(const GridItem& item, QPointF point) const
{
    if (!item.radio)
        return false;
    const QRectF frame = frameOf(item);
    const QPointF body = bodyPoint(point);
    // The target is the top right corner of the frame: 22 wide, and 17 high on a card or 20
    // otherwise. For a frame ending at x = 200 it starts at 178.
    return frame.right() - 22 <= body.x() && body.x() <= frame.right() && frame.top() <= body.y()
        && body.y() <= frame.top() + (item.card ? 17 : 20);
}

std::optional<int> CalendarCanvas::allDayRangeStart(QPointF point) const
{
    // Covers just the all-day area, from the date row down to the overlay's bottom;
    // `commandRangeStart` takes over from there, so a point never starts both kinds.
    if (!m_snapshot.canRange || m_snapshot.booking || m_snapshot.selecting || point.x() < gutter || point.y() < dateRow
        || point.y() >= overlayBottom())
        return std::nullopt;
    return canvasgeometry::floorInt((point.x() - gutter + offset * dayWidth()) / std::max(dayWidth(), 1.0));
}

std::optional<Drag::DayMinute> CalendarCanvas::commandRangeStart(QPointF point) const
{
    if (!m_snapshot.canRange || m_snapshot.booking || m_snapshot.selecting || point.x() < gutter
        || point.y() < overlayBottom())
        return std::nullopt;
    const QPointF body = bodyPoint(point);
    // Capped at 1439, not at 1440 as in `hit`, so a range begins at a minute inside the day.
    const double minute = hourHeight > 0 ? std::clamp(body.y() / hourHeight * 60, 0.0, 1439.0) : 0.0;
    return Drag::DayMinute { canvasgeometry::floorInt(body.x() / std::max(dayWidth(), 1.0)), minute, false };
}

std::optional<Drag::DayMinute> CalendarCanvas::rangeStart(QPointF point) const
{
    const auto start = commandRangeStart(point);
    // A copyable item or a mark under the point prevents a range. A draft or an event that cannot
    // be copied does not.
    if (!start || copyableUnder(point))
        return std::nullopt;
    const CanvasHit found = hit(point);
    if (found.item() && found.item()->item.role == GridItem::Role::Mark)
        return std::nullopt;
    return start;
}

bool CalendarCanvas::isPoll() const
{
    return m_snapshot.marksEditable || m_snapshot.quickPoll
        || (!m_snapshot.marks.isEmpty() && m_snapshot.marks.first().radio.has_value());
}

QSet<QString> CalendarCanvas::strip(const QString& from, const QString& to) const
{
    QList<const GridItem*> sorted;
    for (const GridItem& mark : m_snapshot.marks)
        sorted.append(&mark);
    // The range follows start time, not list order; marks that start together keep their order in
    // the snapshot.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const GridItem* a, const GridItem* b) { return a->start < b->start; });
    QStringList ids;
    for (const GridItem* mark : sorted)
        ids.append(markId(*mark));
    const qsizetype a = ids.indexOf(from);
    const qsizetype b = ids.indexOf(to);
    // If either end is unknown, the result falls back to `to` alone.
    if (a < 0 || b < 0)
        return { to };
    QSet<QString> result;
    // Works in both directions and includes both ends: with a, b, c, d in order, going from d to b
    // gives b, c and d.
    for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i)
        result.insert(ids[i]);
    return result;
}
