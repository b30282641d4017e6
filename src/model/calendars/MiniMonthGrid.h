#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <optional>

/// The mini month's grid as plain values: six weeks of days, the weekday
/// labels, the days the calendar shows and each cell's place in their runs.
class MiniMonthGrid {
public:
    MiniMonthGrid() = delete;

    static constexpr int rows = 6;
    static constexpr int columns = 7;

    /// One day cell and how the band of viewed days passes through it.
    struct Cell {
        QDate day;
        bool inMonth = false;
        bool today = false;
        bool inView = false;
        bool startsRun = false;
        bool endsRun = false;
        bool joinsLeft = false;
        bool joinsRight = false;

        friend bool operator==(const Cell&, const Cell&) = default;
    };

    /// The 42 days from the last `firstWeekday` (1 = Sunday) on or before `month`'s first day.
    static QList<QDate> days(QDate month, int firstWeekday);
    /// The locale's short standalone weekday names cut to two characters, from `firstWeekday`.
    static QStringList labels(const QLocale& locale, int firstWeekday);
    /// The days the calendar shows: none in the month view, else `dayCount` days from `first`.
    static QSet<QDate> viewed(bool month, QDate first, int dayCount);
    /// The cells of `days` (in grid order) for the shown `month`.
    static QList<Cell> cells(const QList<QDate>& days, QDate month, const QSet<QDate>& viewed, QDate today);
};
