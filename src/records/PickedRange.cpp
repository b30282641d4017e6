/*
 * Merges picked calendar ranges, finds the outer bounds of a list of spans and hashes a range by
 * its instants and kind.
 */
#include "records/PickedRange.h"

#include <algorithm>

QList<PickedRange> PickedRange::adding(const PickedRange& range, const QList<PickedRange>& list)
{
    PickedRange grown = range;
    QList<PickedRange> result;
    result.reserve(list.size() + 1);
    for (const PickedRange& listed : list) {
        // Strict comparisons make ranges that only touch merge. Adding 10–11 to [11–12, 12–13]
        // grows the range to 10–12 and then to 10–13, since each test uses the grown range.
        if (listed.allDay != range.allDay || listed.start > grown.end || grown.start > listed.end) {
            result.append(listed);
            continue;
        }
        grown.start = std::min(grown.start, listed.start);
        grown.end = std::max(grown.end, listed.end);
    }
    result.append(grown);
    return result;
}

std::optional<Span> PickedRange::bounds(const QList<Span>& ranges)
{
    if (ranges.isEmpty())
        return std::nullopt;
    Span result = ranges.first();
    for (const Span& range : ranges) {
        result.start = std::min(result.start, range.start);
        result.end = std::max(result.end, range.end);
    }
    return result;
}

// Dates are hashed as instants, which is also how QDateTime compares them, so equal times in
// different zones hash alike.
size_t qHash(const PickedRange& range, size_t seed) noexcept
{
    return qHashMulti(seed, range.start.toMSecsSinceEpoch(), range.end.toMSecsSinceEpoch(), range.allDay);
}
