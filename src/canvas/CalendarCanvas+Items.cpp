#include "canvas/CalendarCanvas.h"

using namespace Qt::StringLiterals;

namespace {

QString prefixOf(const Layer& container, const Layer& events, const Layer& blocks)
{
    if (&container == &events)
        return u"e|"_s;
    if (&container == &blocks)
        return u"b|"_s;
    return u"m|"_s;
}

} // namespace

bool CalendarCanvas::outOfDays(int day) const
{
    return layoutDaysOnly && !layoutDaysOnly->contains(day);
}

void CalendarCanvas::layoutItems(const QList<GridItem>& items, Layer& container, bool /*dark*/)
{
    const QString prefix = prefixOf(container, *events, *blocks);
    // The boxes of this pass, by address: every key seen ends up in the pool
    // with its own box, and an address hashes far faster than a long key.
    QSet<const BoxLayer*> seen;
    seen.reserve(items.size());
    for (const GridItem& item : items) {
        if (!live(item))
            continue;
        const QString key = prefix + item.key;
        const auto existing = pool.constFind(key);
        if (outOfDays(item.day) && existing != pool.constEnd()) {
            seen.insert(existing->get());
            continue;
        }
        Layer& target = (&container == events.get() && isDraft(item) && (m_snapshot.blurOthers || m_snapshot.focus))
            ? *marks
            : container;
        std::shared_ptr<BoxLayer> box;
        if (existing != pool.constEnd()) {
            box = *existing;
        } else {
            if (!spareBoxes.empty()) {
                box = std::move(spareBoxes.back());
                spareBoxes.pop_back();
            } else {
                box = BoxLayer::make();
            }
            target.addSublayer(box);
            pool.insert(key, box);
        }
        seen.insert(box.get());
        if (box->superlayer() != &target)
            target.addSublayer(box);
        const bool hovered = &container != marks.get() && hoveredEvent == item.key && !drag;
        configureBox(*box, key, item, frameOf(item), hovered);
    }
    for (auto it = pool.begin(); it != pool.end();) {
        if (!seen.contains(it.value().get()) && it.key().startsWith(prefix)) {
            it.value()->removeFromSuperlayer();
            boxLooks.remove(it.key());
            followed.remove(it.key());
            if (int(spareBoxes.size()) < maxSpareBoxes)
                spareBoxes.push_back(std::move(it.value()));
            it = pool.erase(it);
        } else {
            ++it;
        }
    }
}
