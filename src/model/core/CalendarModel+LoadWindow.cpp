// CalendarModel: the laid-out days and the load window that the server is asked for.
#include "model/core/CalendarModel.h"

#include <algorithm>

namespace {

// The view may come this close to an edge of the load window before the
// window moves: a fixed span on the instant, not calendar days.
constexpr qint64 kEdgeSeconds = 21 * 86'400;
constexpr int kWindowMonths = 3;

} // namespace

CalendarModel::DayOffsets CalendarModel::loadedDays() const
{
    const Calendar cal = calendar();
    // 0 on the first day of the anchor's week, -1 to -6 otherwise.
    const int shift = int(cal.daysBetween(m_anchor, cal.weekStart(m_anchor)));
    if (m_month)
        return { shift, shift + 42 };
    const int width = m_dayCount <= 10 ? 7 : (m_dayCount + 6) / 7 * 7;
    const int upper = shift + width + 7 + (m_dayCount >= 2 ? 7 : 0) + std::max(m_dayCount - 7, 0);
    return { shift - width, upper };
}

std::optional<std::pair<QDateTime, QDateTime>> CalendarModel::viewDates() const
{
    const Calendar cal = calendar();
    const DayOffsets days = loadedDays();
    const std::optional<QDateTime> first = cal.addDays(m_anchor, days.lower);
    const std::optional<QDateTime> after = cal.addDays(m_anchor, days.upper);
    if (!first || !after || !first->isValid() || !after->isValid())
        return std::nullopt;
    return std::pair { *first, *after };
}

std::optional<std::pair<QString, QString>> CalendarModel::viewRange() const
{
    const auto dates = viewDates();
    if (!dates)
        return std::nullopt;
    return std::pair { dayKey(dates->first), dayKey(dates->second) };
}

std::optional<std::pair<QString, QString>> CalendarModel::range()
{
    const auto dates = viewDates();
    if (!dates)
        return std::nullopt;
    const Calendar cal = calendar();
    const auto edges = [&](const QDateTime& centre) -> std::optional<std::pair<QDateTime, QDateTime>> {
        const std::optional<QDateTime> lo = cal.addMonths(centre, -kWindowMonths);
        const std::optional<QDateTime> hi = cal.addMonths(centre, kWindowMonths);
        if (!lo || !hi || !lo->isValid() || !hi->isValid())
            return std::nullopt;
        return std::pair { *lo, *hi };
    };
    bool keep = false;
    if (m_windowCenter) {
        if (const auto window = edges(*m_windowCenter))
            keep = dates->first >= window->first.addSecs(kEdgeSeconds)
                && dates->second <= window->second.addSecs(-kEdgeSeconds);
    }
    if (!keep)
        m_windowCenter = cal.startOfDay(m_anchor);
    const auto window = edges(*m_windowCenter);
    if (!window)
        return std::nullopt;
    return std::pair { dayKey(cal.weekStart(window->first)), dayKey(window->second) };
}
