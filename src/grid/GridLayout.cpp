#include "grid/GridLayout.h"

#include "grid/GridSnapshot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

double GridLayout::lead(int lanes)
{
    return stripeInset + lanes * stripePitch + (lanes > 0 ? 1 : 0);
}

double GridLayout::lead(int lanes, bool regular)
{
    if (regular)
        return regularStripeInset + lanes * regularStripePitch;
    return lead(lanes);
}

double GridLayout::besideStripes(const GridSnapshot& snapshot, int day, bool regular)
{
    int lanes = -1;
    for (const GridStripe& stripe : snapshot.stripes)
        if (stripe.day == day)
            lanes = std::max(lanes, stripe.lane);
    const int n = lanes >= 0 ? lanes + 1 : snapshot.lanes.value(day, 0);
    return lead(n, regular);
}

QList<GridItem> GridLayout::cascade(QList<GridItem> items, const RGB& surface, double lead)
{
    std::stable_sort(items.begin(), items.end(), cascadeOrder);
    std::vector<GridItem*> order;
    order.reserve(std::size_t(items.size()));
    for (GridItem& item : items)
        order.push_back(&item);
    cascadeSorted(order.data(), qsizetype(order.size()), surface, lead);
    return items;
}

void GridLayout::cascadeSorted(GridItem* const* items, qsizetype count, const RGB& surface, double lead)
{
    // Placed items that may still cover a later start, in placement order.
    std::vector<const GridItem*> covering;
    int z = 0;
    qsizetype i = 0;
    while (i < count) {
        const GridItem& first = *items[i];
        const double firstFrom = first.from;
        const bool firstHeld = first.held();
        double end = first.to;
        qsizetype j = i + 1;
        if (!firstHeld) {
            while (j < count) {
                const GridItem& next = *items[j];
                if (next.held() || next.from >= first.from + 30 || next.from >= end)
                    break;
                end = std::max(end, next.to);
                ++j;
            }
        }
        // Starts only grow, so an item that ends at or before this start never covers a later one.
        std::erase_if(covering, [&](const GridItem* placed) { return placed->to <= firstFrom; });
        const GridItem* top = covering.empty() ? nullptr : covering.back();

        double L = 0, LP = lead, R = 1, RP = -chipGap;
        bool topHeld = false;
        if (top) {
            topHeld = top->held();
            L = top->left;
            LP = top->leftPts + 8;
            R = top->right;
            RP = top->rightPts;
            if (topHeld && firstHeld)
                LP = top->leftPts;
        }
        const qsizetype n = j - i;
        for (qsizetype k = 0; k < n; ++k) {
            GridItem& item = *items[i + k];
            const double a = double(k) / double(n);
            const double b = double(k + 1) / double(n);
            item.left = L + (R - L) * a;
            item.leftPts = LP + (RP - LP) * a;
            item.right = L + (R - L) * b;
            item.rightPts = LP + (RP - LP) * b - (k < n - 1 ? itemGap : 0);
            item.z = ++z;
            if (top || k > 0)
                item.border = surface;
            if (item.held() && top && topHeld)
                item.timeOnly = true;
            covering.push_back(&item);
        }
        i = j;
    }
}

QList<int> GridLayout::packLanes(const QList<Span>& spans)
{
    QList<int> result;
    result.reserve(spans.size());
    std::vector<std::vector<Span>> lanes;
    for (const Span& span : spans) {
        std::size_t lane = 0;
        for (; lane < lanes.size(); ++lane) {
            const bool fits = std::all_of(lanes[lane].begin(), lanes[lane].end(),
                [&](const Span& placed) { return placed.to <= span.from || placed.from >= span.to; });
            if (fits)
                break;
        }
        if (lane == lanes.size())
            lanes.emplace_back();
        lanes[lane].push_back(span);
        result.append(int(lane));
    }
    return result;
}

QList<double> GridLayout::leadingShares(int n)
{
    if (n <= 1)
        return { 1.0 };
    const double s = std::min(0.25, 0.6 / double(n - 1));
    QList<double> shares;
    shares.reserve(n);
    shares.append(1 - s * double(n - 1));
    for (int i = 1; i < n; ++i)
        shares.append(s);
    return shares;
}

namespace {

using Slot = GridLayout::Slot;
using Share = GridLayout::Share;

QHash<QString, Share> runTiles(const QList<Slot>& slots)
{
    QList<Slot> sorted = slots;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Slot& a, const Slot& b) { return a.from < b.from; });
    QHash<QString, Share> result;
    QList<Slot> run;
    double runEnd = -std::numeric_limits<double>::infinity();

    auto place = [&] {
        if (run.size() < 2) {
            run.clear();
            return;
        }
        std::stable_sort(run.begin(), run.end(), [](const Slot& a, const Slot& b) {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            return a.from < b.from;
        });
        QList<GridLayout::Span> spans;
        spans.reserve(run.size());
        for (const Slot& slot : run)
            spans.append({ slot.from, slot.to });
        const QList<int> lanes = GridLayout::packLanes(spans);
        QHash<QString, int> laneOf;
        int count = 0;
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (!laneOf.contains(run[i].key))
                laneOf.insert(run[i].key, lanes[i]);
            count = std::max(count, lanes[i] + 1);
        }
        if (count > 1) {
            QList<double> widths;
            if (count == 2)
                widths = { 0.75, 0.25 };
            else
                widths = QList<double>(count, 1.0 / count);
            for (const Slot& slot : run) {
                const int lane = laneOf.value(slot.key, 0);
                double lead = 0;
                for (int l = 0; l < lane; ++l)
                    lead += widths[l];
                result.insert(slot.key, Share { lead, widths[lane] });
            }
        }
        run.clear();
    };

    for (const Slot& slot : sorted) {
        if (slot.from >= runEnd) {
            place();
            runEnd = -std::numeric_limits<double>::infinity();
        }
        run.append(slot);
        runEnd = std::max(runEnd, slot.to);
    }
    place();
    return result;
}

} // namespace

QHash<QString, GridLayout::Share> GridLayout::tiles(const QList<Slot>& slots)
{
    const QHash<QString, Share> base = runTiles(slots);
    std::map<qint64, QList<const Slot*>> byDay;
    for (const Slot& slot : slots)
        byDay[qint64(std::floor(slot.from / 1440))].append(&slot);
    QHash<QString, Share> result;
    for (const auto& [day, group] : byDay) {
        std::vector<int> ranks;
        for (const Slot* slot : group)
            if (base.contains(slot->key))
                ranks.push_back(slot->rank);
        std::sort(ranks.begin(), ranks.end());
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        if (ranks.size() <= 1) {
            for (const Slot* slot : group)
                if (const auto found = base.constFind(slot->key); found != base.cend())
                    result.insert(slot->key, *found);
            continue;
        }
        const QList<double> shares = leadingShares(int(ranks.size()));
        for (const Slot* slot : group) {
            const auto at = std::lower_bound(ranks.begin(), ranks.end(), slot->rank);
            if (at == ranks.end() || *at != slot->rank)
                continue;
            const auto i = std::size_t(at - ranks.begin());
            double lead = 0;
            for (std::size_t k = 0; k < i; ++k)
                lead += shares[qsizetype(k)];
            result.insert(slot->key, Share { lead, shares[qsizetype(i)] });
        }
    }
    return result;
}
