/*
 * Sorts the unwanted pooled keys by group, then hands them out one at a time from that same map,
 * which shrinks with each key taken.
 */
#include "canvas/LayerSpares.h"

#include <algorithm>
#include <limits>

LayerSpares::Groups LayerSpares::spares(
    const QList<QString>& pooled, const QHash<QString, QString>& groups, const QSet<QString>& wanted)
{
    Groups out;
    for (const QString& key : pooled) {
        if (wanted.contains(key))
            continue;
        if (auto it = groups.constFind(key); it != groups.constEnd())
            out[*it].append(key);
    }
    return out;
}

std::optional<QString> LayerSpares::takeSpare(
    Groups& spares, const QString& group, double from, double to, const QHash<QString, Span>& spans, bool anyway)
{
    auto it = spares.find(group);
    if (it == spares.end() || it->second.isEmpty())
        return std::nullopt;
    QList<QString>& keys = it->second;
    qsizetype best = -1;
    double most = -std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        double overlap = -std::numeric_limits<double>::infinity();
        // Last span 540 to 600 against 570 to 660 gives 600 - 570 = 30; spans that only touch give
        // 0, and a gap is negative, so with `anyway` the nearest wins.
        if (auto span = spans.constFind(keys[i]); span != spans.constEnd())
            overlap = std::min(span->second, to) - std::max(span->first, from);
        // `best < 0` lets a key without a span, still at minus infinity, be chosen when nothing
        // beats it.
        if (best < 0 || overlap > most) {
            best = i;
            most = overlap;
        }
    }
    if (!(most > 0) && !anyway)
        return std::nullopt;
    // Removing the key keeps a later call from handing it out again.
    return keys.takeAt(best);
}
