#include "grid/AllDayRange.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

/// "YYYY-MM-DD" (each part any run of digits, empty parts skipped) read
/// without making a list of its parts.
std::optional<QDateTime> parse(const std::optional<QString>& text, const Calendar& calendar)
{
    if (!text)
        return std::nullopt;
    qint64 numbers[3] = {};
    int count = 0;
    const QStringView view(*text);
    qsizetype at = 0;
    while (at <= view.size()) {
        qsizetype end = view.indexOf(u'-', at);
        if (end < 0)
            end = view.size();
        if (end > at) {
            bool ok = false;
            const qint64 number = view.sliced(at, end - at).toLongLong(&ok, 10);
            if (ok) {
                if (count == 3)
                    return std::nullopt;
                numbers[count++] = number;
            }
        }
        at = end + 1;
    }
    if (count != 3)
        return std::nullopt;
    return calendar.make(numbers[0], numbers[1], numbers[2]);
}

} // namespace

std::pair<QDateTime, QDateTime> allDayRange(const CalendarEvent& event, const Calendar& calendar)
{
    // The instants stand in only for a date that is missing or unreadable.
    std::optional<QDateTime> start = parse(event.startDate, calendar);
    if (!start)
        start = calendar.startOfDay(event.start);
    std::optional<QDateTime> end0 = parse(event.endDate, calendar);
    if (!end0)
        end0 = calendar.startOfDay(event.end);
    const QDateTime dayAfter = calendar.startOfDay(calendar.dateOf(*start).addDays(1));
    return { *start, std::max(*end0, dayAfter) };
}
