/*
 * Works out instants, day counts and scroll positions from plain inputs, keeping no state between
 * calls. date() turns a column and minute into a date and clock time, then leaves wallClock() to
 * find the instant, so clock changes are settled in one place. The integer roundings share
 * toInt(), and clampHour() takes its lower bound from minHourHeight().
 */
#include "canvas/CanvasGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace canvasgeometry {

namespace {

    // Casting a double outside int's range is undefined, so the clamp must come before the cast.
    // Infinities give 0 here, not a limit.
    int toInt(double value)
    {
        if (!std::isfinite(value))
            return 0;
        return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
    }

} // namespace

QDateTime wallClock(QDate date, QTime time, const QTimeZone& zone)
{
    if (!date.isValid() || !time.isValid())
        return {};
    if (!zone.isValid())
        return QDateTime(date, time);
    // The wall-clock reading as seconds, as though the zone were UTC.
    const qint64 local = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
    if (!zone.hasTransitions()) {
        const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(local, QTimeZone::utc()));
        return QDateTime::fromSecsSinceEpoch(local - offset, QTimeZone::utc()).toTimeZone(zone);
    }

    // The offsets in force around that reading, as intervals of UTC time.
    constexpr qint64 margin = 2 * 86400;
    // Two days on either side exceed any zone's offset, so the true instant lies inside this
    // window.
    const QDateTime windowStart = QDateTime::fromSecsSinceEpoch(local - margin, QTimeZone::utc());
    const QDateTime windowEnd = QDateTime::fromSecsSinceEpoch(local + margin, QTimeZone::utc());
    struct Interval {
        qint64 start;
        int offset;
    };
    std::vector<Interval> intervals { { std::numeric_limits<qint64>::min(), zone.offsetFromUtc(windowStart) } };
    for (const QTimeZone::OffsetData& change : zone.transitions(windowStart, windowEnd)) {
        const qint64 at = change.atUtc.toSecsSinceEpoch();
        // Changes that leave the offset alone are dropped, so neighbouring intervals always differ
        // in offset.
        if (at > intervals.back().start && change.offsetFromUtc != intervals.back().offset)
            intervals.push_back({ at, change.offsetFromUtc });
    }

    // The earliest interval in which the reading occurs: the first of a repeated time.
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        // With +1 h becoming +2 h at 01:00 UTC, a reading of 02:30 gives 01:30 in the first
        // interval, past its end, and 00:30 in the second, before its start. Neither holds it, so
        // the loop below returns 01:00 UTC, shown as 03:00.
        const qint64 utc = local - intervals[i].offset;
        const qint64 end = i + 1 < intervals.size() ? intervals[i + 1].start : std::numeric_limits<qint64>::max();
        if (utc >= intervals[i].start && utc < end)
            return QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc()).toTimeZone(zone);
    }
    // Skipped: the moment the clocks went forward over it.
    for (std::size_t i = 1; i < intervals.size(); ++i) {
        const qint64 at = intervals[i].start;
        if (local - intervals[i].offset < at && local - intervals[i - 1].offset >= at)
            return QDateTime::fromSecsSinceEpoch(at, QTimeZone::utc()).toTimeZone(zone);
    }
    return QDateTime(date, time, zone);
}

QDateTime date(const QDateTime& first, int day, double minute, const QTimeZone& zone)
{
    const QDateTime firstHere = zone.isValid() ? first.toTimeZone(zone) : first;
    const QDate base = firstHere.date().addDays(day);
    const double seconds = minute * 60;
    if (seconds >= 86399.5) // rounds to the end of the day (or is +infinity)
        return wallClock(base.addDays(1), firstHere.time(), zone);
    // Anything below 86399.5 rounds to at most 86399, so the QTime below stays within 23:59:59.
    // Minute 570.5 is 34230 seconds, which splits into 09:30:30.
    const qint64 s = seconds > 0 ? std::llround(seconds) : 0; // NaN and negatives: the day's start
    const QDateTime at = wallClock(base, QTime(int(s / 3600), int(s % 3600 / 60), int(s % 60)), zone);
    return at.isValid() ? at : wallClock(base, firstHere.time(), zone);
}

int daysBetween(const QDateTime& from, const QDateTime& to, const QTimeZone& zone)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const QDate a = zone.isValid() ? from.toTimeZone(zone).date() : from.date();
    // Calendar dates are compared, not elapsed hours: 23:00 to 01:00 the next morning counts as 1.
    const QDate b = zone.isValid() ? to.toTimeZone(zone).date() : to.date();
    return int(std::clamp<qint64>(a.daysTo(b), INT_MIN, INT_MAX));
}

int roundedDays(double value)
{
    return toInt(std::round(value));
}

int floorInt(double value)
{
    return toInt(std::floor(value));
}

int ceilInt(double value)
{
    return toInt(std::ceil(value));
}

double minHourHeight(double bodyHeight)
{
    // A body 1200 high gives 50; one of 4800 would need 200 and is held at 160. The floor of 1
    // keeps the height positive for an empty body.
    return std::min(maxHourHeight, std::max(1.0, bodyHeight / 24));
}

double clampHour(double hour, double bodyHeight)
{
    if (!std::isfinite(hour))
        return minHourHeight(bodyHeight);
    return std::min(std::max(hour, minHourHeight(bodyHeight)), maxHourHeight);
}

double clampScroll(double scrollY, double hourHeight, double bodyHeight)
{
    if (!std::isfinite(scrollY))
        scrollY = 0;
    // When the day is shorter than the body the upper limit becomes 0, which pins the scroll to
    // the top.
    return std::min(std::max(scrollY, 0.0), std::max(0.0, 24 * hourHeight - bodyHeight));
}

double firstScroll(std::optional<double> restoring, int nowMinute, double hourHeight, double bodyHeight)
{
    if (restoring)
        return clampScroll(*restoring / 60 * hourHeight, hourHeight, bodyHeight);
    // Only a restored position is clamped here. Noon at 60 an hour in a body 600 high gives 720 -
    // 200 = 520.
    if (nowMinute >= 420 && nowMinute <= 1200)
        return nowMinute / 60.0 * hourHeight - bodyHeight / 3;
    return 480 / 60.0 * hourHeight - 12;
}

} // namespace canvasgeometry
