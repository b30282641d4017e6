/*
 * Turns lists of time spans into text with one line per day, for the open times and for the
 * bookable slots. Both messages first fit their spans to the given ranges and sort them by start,
 * then share one helper that starts a new line whenever the day changes. Open times are cut,
 * merged and split at midnight on the way, while slots are kept whole or left out. When nothing
 * fits, the result is an empty string, which the range panel takes as nothing to copy.
 */
#include "model/range/RangeMessage.h"

#include "base/SkeletonText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Groups pieces sorted by start into one line per day: the day, ": ", the
// pieces' texts joined by ", ", then the suffix.
QString rangeMessageLines(const QList<Span>& pieces, const Calendar& calendar, const QString& suffix,
    const std::function<QString(const Span&)>& time)
{
    QStringList lines;
    QDateTime day;
    QStringList times;
    // Runs at each change of day and once after the loop. With no times gathered it adds no line,
    // so the first piece causes no blank line and an empty list gives empty text.
    const auto flush = [&] {
        if (!times.isEmpty())
            lines.append(RangeMessage::dayText(day, calendar) + u": "_s + times.join(u", "_s) + suffix);
        times.clear();
    };
    for (const Span& piece : pieces) {
        const QDateTime start = calendar.startOfDay(piece.start);
        // The emptiness test covers the first piece, when `day` is not yet set. Each piece is
        // compared just with the day before it, so unsorted input would give the same day several
        // lines.
        if (times.isEmpty() || start != day) {
            flush();
            day = start;
        }
        times.append(time(piece));
    }
    flush();
    return lines.join(u'\n');
}

QString rangeMessageSpanText(const Span& span, const Calendar& calendar)
{
    return RangeMessage::timeText(span.start, calendar) + u'\u2013' + RangeMessage::timeText(span.end, calendar);
}

bool rangeMessageByStart(const Span& a, const Span& b)
{
    return a.start < b.start;
}

} // namespace

namespace RangeMessage {

QString dayText(const QDateTime& day, const Calendar& calendar)
{
    QString text = skeletonText(day, "EEEdMMM", calendar.locale, calendar.zone);
    text.remove(u',');
    return text;
}

QString timeText(const QDateTime& instant, const Calendar& calendar)
{
    return skeletonText(instant, "jmm", calendar.locale, calendar.zone);
}

QString availability(const QList<Span>& open, const QList<Span>& within, const Calendar& calendar)
{
    QList<Span> pieces;
    // Each open span is cut to each range: 09:00–12:00 against 11:00–14:00 leaves 11:00–12:00.
    // Spans that are apart give an end before the start, and spans that merely touch give no
    // length; both are dropped.
    for (const Span& range : within)
        for (const Span& span : open) {
            const Span piece { std::max(span.start, range.start), std::min(span.end, range.end) };
            if (piece.end > piece.start)
                pieces.append(piece);
        }
    std::stable_sort(pieces.begin(), pieces.end(), rangeMessageByStart);
    QList<Span> merged;
    for (const Span& piece : std::as_const(pieces)) {
        // Needs the sort above. The `<=` also joins spans that touch, and the max keeps the longer
        // end: 09:00–12:00 followed by 10:00–11:00 stays 09:00–12:00.
        if (!merged.isEmpty() && piece.start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, piece.end);
        else
            merged.append(piece);
    }
    QList<Span> days;
    for (const Span& piece : std::as_const(merged)) {
        QDateTime cursor = piece.start;
        while (cursor < piece.end) {
            // The next midnight comes from the calendar and not from adding 24 hours, as a day
            // with a clock change has another length. Monday 22:00 to Tuesday 02:00 becomes
            // 22:00–00:00 and 00:00–02:00. If no later midnight is found, the rest of the piece is
            // taken at once, so the loop still ends.
            const std::optional<QDateTime> next = calendar.addDays(calendar.startOfDay(cursor), 1);
            const QDateTime stop = next && *next > cursor ? *next : piece.end;
            days.append({ cursor, std::min(stop, piece.end) });
            cursor = stop;
        }
    }
    return rangeMessageLines(
        days, calendar, {}, [&calendar](const Span& span) { return rangeMessageSpanText(span, calendar); });
}

QString slots(const QList<Span>& slots, const QList<Span>& within, const Length& length,
    const std::optional<QString>& link, const Calendar& calendar)
{
    QList<Span> kept;
    // A slot must fit into one single range: 09:30–10:30 is left out for the ranges 09:00–10:00
    // and 10:00–11:00. A slot that fits several ranges is listed once.
    for (const Span& slot : slots)
        if (std::any_of(within.cbegin(), within.cend(),
                [&slot](const Span& range) { return slot.start >= range.start && slot.end <= range.end; }))
            kept.append(slot);
    std::stable_sort(kept.begin(), kept.end(), rangeMessageByStart);
    QString text;
    if (length.isWhole())
        text = rangeMessageLines(
            kept, calendar, {}, [&calendar](const Span& span) { return rangeMessageSpanText(span, calendar); });
    else
        text = rangeMessageLines(kept, calendar, u" ("_s + length.label() + u')',
            [&calendar](const Span& span) { return timeText(span.start, calendar); });
    // Without a slot the link is left out as well, so the text stays empty and the caller can tell
    // that nothing was found.
    if (link && !kept.isEmpty())
        text += u"\n\n"_s + *link;
    return text;
}

} // namespace RangeMessage
