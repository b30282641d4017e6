#include "canvas/CalendarCanvas.h"

#include <algorithm>
#include <utility>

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
    const double ratio = scale();
    // The snapshot's own lists keep their items in place until the next snapshot.
    const QList<GridItem>* const outerItems
        = std::exchange(snapshotItems, &items == &m_snapshot.events || &items == &m_snapshot.blocks ? &items : nullptr);
    // The boxes of this pass are marked with its number: every key seen ends
    // up in the pool with its own box. A pass that marks every box of its
    // prefix in the pool (a layout that only moves them) has none to let go.
    const quint64 pass = ++itemPasses;
    qsizetype marked = 0;
    const auto mark = [&](BoxLayer& box) {
        if (box.layoutPass() != pass) {
            box.setLayoutPass(pass);
            ++marked;
        }
    };
    qsizetype& pooled = pooledByPrefix[prefix];
    const auto insert = [&](const QString& key, const std::shared_ptr<BoxLayer>& box) {
        const qsizetype before = pool.size();
        pool.insert(key, box);
        pooled += pool.size() - before;
    };
    // Items that found neither their box nor a spare one wait for the boxes
    // this pass lets go (a new week lets go of the old week's), so a new week
    // takes over the old boxes rather than making as many and dropping those.
    struct Waiting {
        const GridItem* item;
        QString key;
        Layer* target;
    };
    std::vector<Waiting> waiting;
    const auto place = [&](BoxLayer& box, const QString& key, const GridItem& item, Layer& target) {
        if (box.superlayer() != &target)
            target.addSublayer(box.shared_from_this());
        const bool hovered = &container != marks.get() && m_hover.hoveredEvent == item.key && !drag;
        configureBox(box, key, item, frameOf(item), hovered, ratio);
    };
    // The keys are written into one string: a layout of a week that only
    // moves its boxes makes no new ones.
    QString key = prefix;
    for (const GridItem& item : items) {
        if (!live(item))
            continue;
        key.truncate(prefix.size());
        if (key.size() != prefix.size())
            key = prefix;
        key.append(item.key);
        const auto existing = pool.constFind(key);
        if (outOfDays(item.day) && existing != pool.constEnd()) {
            mark(**existing);
            continue;
        }
        Layer& target = (&container == events.get() && isDraft(item) && (m_snapshot.blurOthers || m_snapshot.focus))
            ? *marks
            : container;
        std::shared_ptr<BoxLayer> box;
        if (existing != pool.constEnd()) {
            box = *existing;
        } else if (!spareBoxes.empty()) {
            box = std::move(spareBoxes.back());
            spareBoxes.pop_back();
            target.addSublayer(box);
            insert(key, box);
        } else {
            waiting.push_back({ &item, std::move(key), &target });
            continue;
        }
        mark(*box);
        place(*box, key, item, target);
    }
    // The boxes let go leave their containers in one pass each, not one by one.
    std::vector<std::shared_ptr<BoxLayer>> letGo;
    QSet<const Layer*> gone;
    std::vector<Layer*> left;
    for (auto it = pool.begin(); marked < pooled && it != pool.end();) {
        if (it.value()->layoutPass() != pass && it.key().startsWith(prefix)) {
            if (Layer* super = it.value()->superlayer()) {
                gone.insert(it.value().get());
                if (std::find(left.begin(), left.end(), super) == left.end())
                    left.push_back(super);
            }
            boxLooks.remove(it.key());
            letGo.push_back(std::move(it.value()));
            it = pool.erase(it);
            --pooled;
        } else {
            ++it;
        }
    }
    for (Layer* super : left)
        super->removeSublayers(gone);
    for (Waiting& w : waiting) {
        std::shared_ptr<BoxLayer> box;
        if (!letGo.empty()) {
            box = std::move(letGo.back());
            letGo.pop_back();
        } else {
            box = BoxLayer::make();
        }
        w.target->addSublayer(box);
        insert(w.key, box);
        place(*box, w.key, *w.item, *w.target);
    }
    snapshotItems = outerItems;
    for (std::shared_ptr<BoxLayer>& box : letGo) {
        if (int(spareBoxes.size()) >= maxSpareBoxes)
            break;
        if (int(spareBoxes.size()) >= spareBoxesWithPictures)
            box->setAside();
        spareBoxes.push_back(std::move(box));
    }
}
