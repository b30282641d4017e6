// MiniMonthGrid: the days, labels and runs of the sidebar's month.
#include "model/calendars/MiniMonthGrid.h"

#include "base/Calendar.h"

QList<QDate> MiniMonthGrid::days(QDate month, int firstWeekday)
{
    const QDate first(month.year(), month.month(), 1);
    // Adding 7 keeps the difference from going negative before the remainder is taken. With weeks
    // from Monday (2), a month starting on Sunday (1) gives (1 - 2 + 7) % 7 = 6 leading days. Six
    // plus 31 is 37, so 42 cells hold any month.
    const int lead = (Calendar::weekday(first) - firstWeekday + 7) % 7;
    const QDate start = first.addDays(-lead);
    QList<QDate> result;
    result.reserve(rows * columns);
    for (int i = 0; i < rows * columns; ++i)
        result.append(start.addDays(i));
    return result;
}

QStringList MiniMonthGrid::labels(const QLocale& locale, int firstWeekday)
{
    QStringList names;
    // Sunday first, as weekday numbers count.
    for (int weekday = 1; weekday <= 7; ++weekday)
        names.append(locale.standaloneDayName(Calendar::qtDayOfWeek(weekday), QLocale::ShortFormat).left(2));
    // The Sunday-first list is rotated: 2 gives 1, so Monday to Saturday come first and Sunday is
    // moved to the end. A value outside 1 to 7 is clamped, as the index must stay within the seven
    // names.
    const int from = std::clamp(firstWeekday, 1, 7) - 1;
    return names.mid(from) + names.mid(0, from);
}

QSet<QDate> MiniMonthGrid::viewed(bool month, QDate first, int dayCount)
{
    QSet<QDate> result;
    if (month || !first.isValid())
        return result;
    for (int i = 0; i < dayCount; ++i)
        result.insert(first.addDays(i));
    return result;
}

QList<MiniMonthGrid::Cell> MiniMonthGrid::cells(
    const QList<QDate>& days, QDate month, const QSet<QDate>& viewed, QDate today)
{
    QList<Cell> result;
    result.reserve(days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate day = days[i];
        const int column = int(i % columns);
        Cell cell;
        cell.day = day;
        cell.inMonth = day.year() == month.year() && day.month() == month.month();
        cell.today = day == today;
        cell.inView = viewed.contains(day);
        // Neighbours are looked up in the viewed set, not in the grid, so a run that goes on past
        // the grid's first or last cell has no false end there.
        cell.startsRun = cell.inView && !viewed.contains(day.addDays(-1));
        cell.endsRun = cell.inView && !viewed.contains(day.addDays(1));
        // A run that wraps to the next row joins nothing across the break, though neither cell
        // there starts or ends it.
        cell.joinsLeft = cell.inView && column > 0 && !cell.startsRun;
        cell.joinsRight = cell.inView && column < columns - 1 && !cell.endsRun;
        result.append(cell);
    }
    return result;
}
