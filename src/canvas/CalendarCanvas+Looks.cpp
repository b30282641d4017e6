// How a pooled timed box is brought up to date: the look it is drawn with now,
// compared whole with the look it was last drawn with.

#include "base/TimeText.h"
#include "canvas/BoxLayer.h"
#include "canvas/BoxLook.h"
#include "canvas/CalendarCanvas.h"
#include "model/ViewOptions.h"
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
    if (!drag || !drag->moved)
        return false;
    if (const CanvasHit::Item* hit = drag->target.item(); hit && hit->item.key == item.key)
        return !drag->copying;
    return drag->groupLive.contains(item.key);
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
    for (auto it = boxLooks.cbegin(); it != boxLooks.cend(); ++it) {
        if (it->followed)
            keys.insert(it.key());
    }
    return keys;
}

bool CalendarCanvas::quietLayout() const
{
    return !settling && (inLiveResize || PanelSlide::active());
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
    const bool hidden = held.leaving.contains(item.key);
    BoxLook look
        = BoxLook::of(s, frame, m_snapshot.dark, ratio, isLifted, indent, hovered, hidden, eventTextSize::current());
    const bool quiet = quietLayout();

    // One lookup finds the last look and whether the box was only moved since.
    auto old = boxLooks.find(key);
    if (old != boxLooks.end()) {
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
            ++configuredBoxes;
            box.follow(frame);
            old->look = std::move(look);
            old->followed = true;
            return;
        }
        old->look = std::move(look);
        old->followed = false;
    } else {
        boxLooks.insert(key, LaidBox { std::move(look), false });
    }

    ++configuredBoxes;
    box.setName(key);
    box.configure(s, frame, ratio, m_snapshot.dark, !item.labelAbove, isLifted, indent, hovered);
    if (hidden)
        box.setOpacity(0);
}
