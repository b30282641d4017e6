// How a pooled timed box is brought up to date: the look it is drawn with now,
// compared whole with the look it was last drawn with.

#include "base/TimeText.h"
#include "canvas/BoxLayer.h"
#include "canvas/BoxLook.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/FocusShapes.h"
#include "model/core/ViewOptions.h"
#include "ui/style/PanelSlide.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <optional>

using namespace Qt::StringLiterals;

GridItem CalendarCanvas::shown(const GridItem& item) const
{
    const std::optional<Drag::Place> place = placed(item);
    if (!place)
        return item;
    GridItem result = item;
    result.start = date(place->day, place->from);
    result.end = date(place->day, place->to);
    result.from = place->from;
    result.to = place->to;
    result.time = timeRange(result.start, result.end);
    if (item.card)
        result.title = clock(result.start) + u" – " + clock(result.end);
    return result;
}

bool CalendarCanvas::lifted(const GridItem& item) const
{
    if (!m_gesture.drag || !m_gesture.drag->moved)
        return false;
    if (const CanvasHit::Item* hit = m_gesture.drag->target.item(); hit && hit->item.key == item.key)
        return !m_gesture.drag->copying;
    return m_gesture.drag->groupLive.contains(item.key);
}

std::optional<double> CalendarCanvas::textIndent(const GridItem& item, const QRectF& /*frame*/)
{
    if (item.role == GridItem::Role::Event)
        return BoxLayer::textLeft;
    return std::nullopt;
}

namespace {

// Whether two looks differ at most in their frames (compared without a copy).
bool sameApartFromFrame(BoxLook& look, const BoxLook& old)
{
    const QRectF frame = look.frame;
    look.frame = old.frame;
    const bool same = look == old;
    look.frame = frame;
    return same;
}

} // namespace

QSet<QString> CalendarCanvas::followedKeys() const
{
    QSet<QString> keys;
    for (auto it = m_pools.boxLooks.cbegin(); it != m_pools.boxLooks.cend(); ++it) {
        if (it->followed)
            keys.insert(it.key());
    }
    return keys;
}

bool CalendarCanvas::quietLayout() const
{
    return !m_resizing.settling && (m_resizing.inLiveResize || PanelSlide::active());
}

std::optional<double> CalendarCanvas::stripEditRoom(const GridItem& edit, const QRectF& frame) const
{
    // A strip edit stands beside its stripe across the column, over the
    // events of its time: its name and time keep to the part above the first
    // event under them, so that they are never drawn over an event's texts.
    std::optional<double> room;
    for (const GridItem& event : m_snapshot.events) {
        if (event.day != edit.day || !live(event))
            continue;
        const QRectF under = frameOf(event);
        if (under.right() <= frame.left() || under.left() >= frame.right() || under.bottom() <= frame.top()
            || under.top() >= frame.bottom())
            continue;
        const double top = std::max(0.0, under.top() - frame.top());
        room = std::min(room.value_or(top), top);
    }
    return room;
}

void CalendarCanvas::configureBox(
    BoxLayer& box, const QString& key, const GridItem& item, const QRectF& frame, bool hovered, double ratio)
{
    // Only an item held at another place is copied to be shown there.
    std::optional<GridItem> moved;
    if (placed(item))
        moved = shown(item);
    const GridItem& s = moved ? *moved : item;
    const std::optional<double> indent = textIndent(item, frame);
    const bool isLifted = lifted(item);
    const bool hidden = m_gesture.held.leaving.contains(item.key);
    const EventTextSize textSize = eventTextSize::current();
    const bool quiet = quietLayout();
    const std::optional<RGB> seam
        = s.card && FocusShapes::tucksUnder(s, s.to) ? std::optional<RGB>(ground()) : std::nullopt;
    // Laid from an item of the snapshot's own lists, which stay put until the next snapshot.
    const GridItem* const source = !moved && m_pools.snapshotItems && &item >= m_pools.snapshotItems->constData()
            && &item < m_pools.snapshotItems->constData() + m_pools.snapshotItems->size()
        ? &item
        : nullptr;

    // One lookup finds the last look and whether the box was only moved since.
    auto old = m_pools.boxLooks.find(key);
    // While the window or a panel moves, the same item of the same snapshot,
    // shown the same way, has the same look apart from its frame: it is not
    // made again to be compared (a slide's frame lays out every box).
    if (quiet && source && old != m_pools.boxLooks.end() && old->source == source
        && old->snapshot == m_pools.snapshots) {
        BoxLook& last = old->look;
        if (last.dark == m_snapshot.dark && last.scale == ratio && last.lifted == isLifted && last.indent == indent
            && last.hovered == hovered && last.hidden == hidden && last.textSize == textSize && last.seam == seam) {
            if (last.frame.x() == frame.x() && last.frame.y() == frame.y() && last.frame.width() == frame.width()
                && last.frame.height() == frame.height())
                return;
            if (!isLifted) {
                box.follow(frame);
                last.frame = frame;
                old->followed = true;
                return;
            }
        }
    }
    BoxLook look = BoxLook::of(s, frame, m_snapshot.dark, ratio, isLifted, indent, hovered, hidden, textSize);
    const std::optional<double> room = s.stripEdit ? stripEditRoom(s, frame) : std::nullopt;
    look.textRoom = room;
    look.seam = seam;
    if (old != m_pools.boxLooks.end()) {
        old->source = source;
        old->snapshot = m_pools.snapshots;
        // An equal look is kept as the new one, so that the next comparison
        // finds the texts of the same snapshot and compares them by address.
        if (old->look == look) {
            if (quiet || !old->followed) {
                old->look = std::move(look);
                return;
            }
        } else if (quiet && !isLifted && sameApartFromFrame(look, old->look)) {
            // Only the frame moved while the window or a panel is moving: the
            // full configuration waits for the settling layout.
            box.follow(frame);
            old->look = std::move(look);
            old->followed = true;
            return;
        }
        old->look = std::move(look);
        old->followed = false;
    } else {
        m_pools.boxLooks.insert(key, LaidBox { std::move(look), false, source, m_pools.snapshots });
    }

    box.setName(key);
    box.configure(s, frame, { ratio, m_snapshot.dark, !item.labelAbove, isLifted, indent, hovered, room, seam });
    if (hidden)
        box.setOpacity(0);
}
