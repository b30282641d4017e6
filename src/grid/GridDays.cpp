/*
 * Computes the start instants of the days around the loaded window once, then answers day lookups
 * by binary search in that sorted table and asks the calendar for anything outside it. Wall-clock
 * minutes come from plain subtraction on days without a clock change, else from the calendar.
 * pieces builds on both to cut a range at day starts, favouring the days inside the window.
 */
#include "grid/GridDays.h"

#include <algorithm>
#include <cmath>

namespace {

// Days cached on either side of the laid-out days, and the most laid-out days cached.
constexpr int margin = 8;
constexpr int mostCached = 3660;

} // namespace

GridDays::GridDays(const QDateTime& anchor, const Calendar& calendar, DayRange loaded)
    : m_anchor(anchor)
    , m_calendar(calendar)
    , m_anchorDate(calendar.dateOf(anchor))
    , m_windowDays(loaded)
{
    m_first = loaded.lower - margin;
    const qint64 span = qint64(loaded.upper) - qint64(loaded.lower);
    // Widened to 64 bits above so the subtraction cannot overflow; a reversed range counts as 0
    // days. For days 0 up to 7 this gives 7 + 16 + 1 = 24 starts, from day -8 to day 15, where the
    // last only closes day 14.
    const int count = int(std::clamp<qint64>(span, 0, mostCached)) + 2 * margin + 1;
    m_starts.reserve(count);
    m_plain.reserve(count);
    for (int i = 0; i < count; ++i)
        m_starts.push_back(m_calendar.startOfDay(m_anchorDate.addDays(m_first + i)).toMSecsSinceEpoch());
    const QTimeZone& zone = m_calendar.zone;
    for (int i = 0; i + 1 < count; ++i) {
        const QDateTime a = QDateTime::fromMSecsSinceEpoch(m_starts[i], Qt::UTC);
        const QDateTime b = QDateTime::fromMSecsSinceEpoch(m_starts[i + 1] - 1, Qt::UTC);
        // Equal offsets at both ends are not enough alone, so the day must also last exactly 24
        // hours; a 23-hour day goes through the calendar.
        m_plain.push_back(
            zone.offsetFromUtc(a) == zone.offsetFromUtc(b) && m_starts[i + 1] - m_starts[i] == 86'400'000);
    }
    // Keeps m_plain as long as m_starts; the closing entry has no cached end to check against.
    m_plain.push_back(false);

    const auto from = m_calendar.addDays(anchor, loaded.lower);
    const auto to = m_calendar.addDays(anchor, loaded.upper);
    if (from && to && m_anchorDate.isValid())
        m_window = std::make_pair(dayStart(loaded.lower), dayStart(loaded.upper));
}

qint64 GridDays::startMs(int index) const
{
    const int at = index - m_first;
    if (at >= 0 && at < int(m_starts.size()))
        return m_starts[at];
    return m_calendar.startOfDay(m_anchorDate.addDays(index)).toMSecsSinceEpoch();
}

QDateTime GridDays::dayStart(int index) const
{
    return QDateTime::fromMSecsSinceEpoch(startMs(index), Qt::UTC);
}

int GridDays::indexOfMs(qint64 ms) const
{
    if (!m_starts.empty() && ms >= m_starts.front() && ms < m_starts.back()) {
        // Finds the first start after ms, so the day is one entry back, and an instant exactly on
        // a start belongs to the day it opens.
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), ms);
        return m_first + int(after - m_starts.begin()) - 1;
    }
    return int(m_calendar.daysBetween(m_anchor, QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)));
}

int GridDays::dayIndex(const QDateTime& date) const
{
    return indexOfMs(date.toMSecsSinceEpoch());
}

double GridDays::minutes(const QDateTime& date) const
{
    const qint64 ms = date.toMSecsSinceEpoch();
    if (!m_starts.empty() && ms >= m_starts.front() && ms < m_starts.back()) {
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), ms);
        const auto at = std::size_t(after - m_starts.begin()) - 1;
        if (m_plain[at]) {
            // Milliseconds are dropped, as in the calendar path below: 09:30:30 is 34230 s, which
            // gives 570.5.
            const qint64 seconds = (ms - m_starts[at]) / 1000;
            return double(seconds / 60) + double(seconds % 60) / 60.0;
        }
    }
    const QTime time = m_calendar.timeOf(date);
    return time.hour() * 60 + time.minute() + time.second() / 60.0;
}

QList<DayPiece> GridDays::pieces(const QDateTime& start, const QDateTime& end) const
{
    QList<DayPiece> result;
    if (!start.isValid() || !end.isValid() || end <= start)
        return result;
    if (m_window && (end <= m_window->first || start >= m_window->second))
        return result;

    const qint64 startAt = start.toMSecsSinceEpoch();
    const qint64 endAt = end.toMSecsSinceEpoch();
    const int first = indexOfMs(startAt);
    // The last day the range reaches into: the day holding its last millisecond.
    const int last = indexOfMs(endAt - 1);

    // Clips the range to one day: 22:00 to 02:00 gives 1320 to 1440, then 0 to 120. Minutes ignore
    // fractions of a second, so a very short range can end with from equal to to and adds nothing.
    auto add = [&](int index) {
        const qint64 dayAt = startMs(index);
        const qint64 nextAt = startMs(index + 1);
        const double from = startAt <= dayAt ? 0 : minutes(start);
        const double to = endAt >= nextAt ? 1440 : minutes(end);
        if (from < to)
            result.append(DayPiece { index, from, to, index - first });
    };

    if (!m_window) {
        for (int index = first; index <= last && index - first < pieceCap; ++index)
            add(index);
        return result;
    }
    const int inFirst = std::max(first, m_windowDays.lower);
    const int inLast = std::min(last, m_windowDays.upper - 1);
    // One budget serves the days before and after the window, while window days cost nothing. A
    // range starting 70 days before a 7-day window and ending beyond it gives its first 60 days,
    // the 7 window days and none after.
    int budget = pieceCap;
    for (int index = first; index <= last && index < inFirst && budget > 0; ++index, --budget)
        add(index);
    for (int index = inFirst; index <= inLast; ++index)
        add(index);
    for (int index = std::max(inLast + 1, first); index <= last && budget > 0; ++index, --budget)
        add(index);
    return result;
}
