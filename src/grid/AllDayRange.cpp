#include "grid/AllDayRange.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

std::optional<QDateTime> parse(const std::optional<QString>& text, const Calendar& calendar)
{
    if (!text)
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& part : text->split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = part.toLongLong(&ok, 10);
        if (ok)
            numbers.append(number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    return calendar.make(numbers[0], numbers[1], numbers[2]);
}

} // namespace

std::pair<QDateTime, QDateTime> allDayRange(const CalendarEvent& event, const Calendar& calendar)
{
    const QDateTime start = parse(event.startDate, calendar).value_or(calendar.startOfDay(event.start));
    const QDateTime end0 = parse(event.endDate, calendar).value_or(calendar.startOfDay(event.end));
    const QDateTime dayAfter = calendar.startOfDay(calendar.dateOf(start).addDays(1));
    return { start, std::max(end0, dayAfter) };
}
