/*
 * Reads, writes and hashes time spans, and joins or intersects lists of them. The intersection
 * walks both lists once, which works only because it first passes each through merged() to get
 * them sorted and disjoint.
 */
#include "records/Span.h"

#include "base/IsoDate.h"
#include "records/Hashing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

Span Span::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .start = object.required<QDateTime>("start"_L1),
        .end = object.required<QDateTime>("end"_L1),
    };
}

QJsonObject Span::toJson() const
{
    return { { u"start"_s, isoText(start) }, { u"end"_s, isoText(end) } };
}

QList<Span> Span::merged(QList<Span> spans)
{
    // Empty spans go first, or one lying in a gap would reach the result.
    spans.removeIf([](const Span& span) { return span.end <= span.start; });
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });

    QList<Span> result;
    result.reserve(spans.size());
    for (const Span& span : std::as_const(spans)) {
        if (!result.isEmpty() && span.start <= result.last().end) {
            Span& last = result.last();
            // A span that starts later may end sooner: 9–12 followed by 10–11 must stay 9–12.
            last.end = std::max(last.end, span.end);
        } else {
            result.append(span);
        }
    }
    return result;
}

QList<Span> Span::intersect(const QList<Span>& a, const QList<Span>& b)
{
    const QList<Span> left = merged(a);
    const QList<Span> right = merged(b);
    QList<Span> result;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const Span& x = left.at(i);
        const Span& y = right.at(j);
        const QDateTime& lo = std::max(x.start, y.start);
        const QDateTime& hi = std::min(x.end, y.end);
        if (hi > lo)
            result.append({ lo, hi });
        // The span that ends first cannot meet anything later in the other list, so it is the one
        // to leave. With 9–12 against 10–11 and 11:30–13, this yields 10–11, then 11:30–12.
        if (x.end < y.end)
            ++i;
        else
            ++j;
    }
    return result;
}

size_t qHash(const Span& span, size_t seed) noexcept
{
    return records::hashFields(seed, span.start, span.end);
}
