// CalendarModel: the sidebar's mini month: the month it shows, browsing it and its title.
#include "model/CalendarModel.h"
#include "model/OverlaySection.h"

#include "base/MonthYearText.h"

QDateTime CalendarModel::miniMonthShown() const
{
    return m_miniMonth.value_or(monthStart(m_anchor));
}

void CalendarModel::shiftMiniMonth(int months)
{
    const QDateTime shown = miniMonthShown();
    QDateTime target = addMonths(shown, months);
    if (!target.isValid())
        target = shown;
    // Landing on the calendar's own month follows the calendar again.
    if (target == monthStart(m_anchor))
        setMiniMonth(std::nullopt);
    else
        setMiniMonth(target);
    overlay().keepPicks();
}

std::optional<QString> CalendarModel::miniMonthTitle() const
{
    if (!m_miniMonth || !sidebarOut() || editColumnShown())
        return std::nullopt;
    const Calendar on = calendar();
    return monthYearText(on.dateOf(*m_miniMonth), on.locale);
}
