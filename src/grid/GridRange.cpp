/*
 * Cuts a picked range into day pieces, measures it, merges it into a list of ranges, and rounds
 * minutes to a drag step. The merge compares ranges through extent(), which measures whole-day
 * ranges in days and timed ones in minutes.
 */
#include "grid/GridRange.h"

#include <cmath>

QList<DayPiece> GridRange::pieces() const
{
    QList<DayPiece> result;
    if (toDay < fromDay)
        return result;
    result.reserve(toDay - fromDay + 1);
    // Day 2 minute 600 to day 4 minute 90 gives 600 to 1440, 0 to 1440 and 0 to 90.
    for (int day = fromDay; day <= toDay; ++day)
        result.append(DayPiece { day, day == fromDay ? from : 0.0, day == toDay ? to : 1440.0, day - fromDay });
    return result;
}

GridRange::Bounds GridRange::bounds() const
{
    return { double(fromDay) * 1440 + from, double(toDay) * 1440 + to };
}

namespace {

GridRange::Bounds extent(const GridRange& range)
{
    // The end is exclusive, so days 2 to 3 give 2 to 4 and touch a range starting on day 4.
    if (range.allDay)
        return { double(range.fromDay), double(range.toDay) + 1 };
    return range.bounds();
}

} // namespace

QList<GridRange> GridRange::adding(const GridRange& range, const QList<GridRange>& list)
{
    GridRange grown = range;
    QList<GridRange> result;
    result.reserve(list.size() + 1);
    for (const GridRange& listed : list) {
        if (listed.allDay != range.allDay) {
            result.append(listed);
            continue;
        }
        const Bounds x = extent(listed);
        const Bounds m = extent(grown);
        if (x.from > m.to || m.from > x.to) {
            result.append(listed);
            continue;
        }
        if (x.from < m.from) {
            grown.fromDay = listed.fromDay;
            grown.from = listed.from;
        }
        if (m.to < x.to) {
            grown.toDay = listed.toDay;
            grown.to = listed.to;
        }
    }
    result.append(grown);
    return result;
}

double snapMinutes(double minutes, bool fine)
{
    const double step = fine ? 5 : 15;
    // 52 becomes 45, or 50 when `fine`.
    return std::round(minutes / step) * step;
}
