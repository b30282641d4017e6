#pragma once

#include "base/Calendar.h"
#include "grid/GridRange.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

/// The day grid of one build: day columns counted from `anchor` in a
/// calendar, and the window of laid-out days that ranges are cut for. Day
/// starts around the window are computed once (a midnight that the zone
/// skips starts its day at the first instant there is).
class GridDays {
public:
    /// Pieces a range gives outside the window, at most.
    static constexpr int pieceCap = 60;

    GridDays(const QDateTime& anchor, const Calendar& calendar, DayRange loaded);

    const Calendar& calendar() const { return m_calendar; }
    const QDateTime& anchor() const { return m_anchor; }
    /// The laid-out days (anchor + lower days up to anchor + upper days);
    /// none when the calendar cannot reach them.
    const std::optional<std::pair<QDateTime, QDateTime>>& window() const { return m_window; }

    /// Whole days from the anchor's day to the day of `date`.
    int dayIndex(const QDateTime& date) const;
    /// Minutes of the wall clock since the start of the date's day, whole seconds.
    double minutes(const QDateTime& date) const;
    /// The start of day `index`.
    QDateTime dayStart(int index) const;
    /// The start of the day holding `date`.
    QDateTime startOfDay(const QDateTime& date) const { return dayStart(dayIndex(date)); }

    /// `start`...`end` cut into day pieces (from < to in minutes of the day).
    /// Empty for an empty range or one outside the window. Every laid-out day
    /// the range covers gets its piece; days outside the window add at most
    /// `pieceCap` more, from the range's first day on. `index` counts days
    /// from the range's first day.
    QList<DayPiece> pieces(const QDateTime& start, const QDateTime& end) const;

private:
    qint64 startMs(int index) const;
    int indexOfMs(qint64 ms) const;

    QDateTime m_anchor;
    Calendar m_calendar;
    QDate m_anchorDate;
    std::optional<std::pair<QDateTime, QDateTime>> m_window;
    DayRange m_windowDays;
    // Day starts of the days m_first ... m_first + size - 1 (one past the last cached day included).
    int m_first = 0;
    std::vector<qint64> m_starts;
    std::vector<bool> m_plain; // the day has no clock change: wall minutes are elapsed minutes
};
