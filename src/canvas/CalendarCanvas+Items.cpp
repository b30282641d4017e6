#include "canvas/CalendarCanvas.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

std::chrono::milliseconds spareBoxAge { 120'000 };

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
    return m_viewport.layoutDaysOnly && !m_viewport.layoutDaysOnly->contains(day);
}

void CalendarCanvas::layoutItems(const QList<GridItem>& items, Layer& container, bool /*dark*/)
{
    const QString prefix = prefixOf(container, *m_layers.events, *m_layers.blocks);
    const double ratio = scale();
    // The snapshot's own lists keep their items in place until the next snapshot.
    const QList<GridItem>* const outerItems = std::exchange(
        m_pools.snapshotItems, &items == &m_snapshot.events || &items == &m_snapshot.blocks ? &items : nullptr);
    // The boxes of this pass are marked with its number: every key seen ends
    // up in the pool with its own box. A pass that marks every box of its
    // prefix in the pool (a layout that only moves them) has none to let go.
    const quint64 pass = ++m_pools.itemPasses;
    qsizetype marked = 0;
    const auto mark = [&](BoxLayer& box) {
        if (box.layoutPass() != pass) {
            box.setLayoutPass(pass);
            ++marked;
        }
    };
    qsizetype& pooled = m_pools.pooledByPrefix[prefix];
    const auto insert = [&](const QString& key, const std::shared_ptr<BoxLayer>& box) {
        const qsizetype before = m_pools.pool.size();
        m_pools.pool.insert(key, box);
        pooled += m_pools.pool.size() - before;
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
        const bool hovered = &container != m_layers.marks.get() && m_hover.hoveredEvent == item.key && !m_gesture.drag;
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
        const auto existing = m_pools.pool.constFind(key);
        if (outOfDays(item.day) && existing != m_pools.pool.constEnd()) {
            mark(**existing);
            continue;
        }
        Layer& target
            = (&container == m_layers.events.get() && isDraft(item) && (m_snapshot.blurOthers || m_snapshot.focus))
            ? *m_layers.marks
            : container;
        std::shared_ptr<BoxLayer> box;
        if (existing != m_pools.pool.constEnd()) {
            box = *existing;
        } else if (!m_pools.spareBoxes.empty()) {
            box = std::move(m_pools.spareBoxes.back());
            m_pools.spareBoxes.pop_back();
            m_pools.spareSince.pop_back();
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
    for (auto it = m_pools.pool.begin(); marked < pooled && it != m_pools.pool.end();) {
        if (it.value()->layoutPass() != pass && it.key().startsWith(prefix)) {
            if (Layer* super = it.value()->superlayer()) {
                gone.insert(it.value().get());
                if (std::find(left.begin(), left.end(), super) == left.end())
                    left.push_back(super);
            }
            m_pools.boxLooks.remove(it.key());
            letGo.push_back(std::move(it.value()));
            it = m_pools.pool.erase(it);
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
    m_pools.snapshotItems = outerItems;
    const qint64 now = steadyNow();
    // The oldest spares (the ones taken last) not taken for a while go.
    const auto stale = std::find_if(m_pools.spareSince.begin(), m_pools.spareSince.end(),
        [&](qint64 since) { return now - since < spareBoxAge.count(); });
    if (stale != m_pools.spareSince.begin()) {
        const auto gone = stale - m_pools.spareSince.begin();
        m_pools.spareBoxes.erase(m_pools.spareBoxes.begin(), m_pools.spareBoxes.begin() + gone);
        m_pools.spareSince.erase(m_pools.spareSince.begin(), stale);
    }
    for (std::shared_ptr<BoxLayer>& box : letGo) {
        if (int(m_pools.spareBoxes.size()) >= maxSpareBoxes)
            break;
        if (int(m_pools.spareBoxes.size()) >= spareBoxesWithPictures)
            box->setAside();
        m_pools.spareBoxes.push_back(std::move(box));
        m_pools.spareSince.push_back(now);
    }
}

void CalendarCanvas::setSpareBoxAge(std::chrono::milliseconds age)
{
    spareBoxAge = age;
}
