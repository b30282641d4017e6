#pragma once

#include <QList>

/// Day indexes from `lower` (included) to `upper` (excluded).
struct DayRange {
    int lower = 0;
    int upper = 0;

    bool contains(int day) const { return day >= lower && day < upper; }
    friend bool operator==(const DayRange&, const DayRange&) = default;
};

/// One day's part of a range: minutes `from` to `to` of day `day`. `index`
/// counts days from the range's first day, so it names the piece whatever
/// part of the range was cut.
struct DayPiece {
    int day = 0;
    double from = 0;
    double to = 0;
    int index = 0;

    friend bool operator==(const DayPiece&, const DayPiece&) = default;
};

/// A picked time range in grid coordinates: minute `from` of day `fromDay` to
/// minute `to` of day `toDay`. A whole-day range covers the days `fromDay` to
/// `toDay`, both included.
struct GridRange {
    int fromDay = 0;
    double from = 0;
    int toDay = 0;
    double to = 0;
    bool allDay = false;

    friend bool operator==(const GridRange&, const GridRange&) = default;

    /// One piece per day from `fromDay` to `toDay`; none when backwards.
    QList<DayPiece> pieces() const;
    /// Start and end in minutes since the start of day 0.
    struct Bounds {
        double from = 0;
        double to = 0;
    };
    Bounds bounds() const;
    /// `list` with `range` added: it absorbs, in one pass, every listed range
    /// of its kind that overlaps or touches it as grown so far; kept ranges
    /// stay in order and the grown range comes last.
    static QList<GridRange> adding(const GridRange& range, const QList<GridRange>& list);
};

/// `minutes` snapped to the step of a drag: 5 minutes when `fine`, else 15;
/// halves round away from zero, nothing is clamped.
double snapMinutes(double minutes, bool fine);
