#include "records/PickedRange.h"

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
