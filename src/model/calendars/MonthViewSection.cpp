// MonthViewSection: the sidebar's mini month: the month it shows, browsing it and its title.
#include "model/calendars/MonthViewSection.h"

#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"

#include "base/MonthYearText.h"

MonthViewSection::MonthViewSection(CalendarModel& core, OverlaySection& overlay)
    : ModelSection(core)
    , m_overlay(overlay)
{
}

void MonthViewSection::setMiniMonth(const std::optional<QDateTime>& month)
{
    // An equal value returns before the mark, so setting the same month again reports no change.
    if (m_miniMonth == month)
        return;
    m_miniMonth = month;
    mark(ModelField::MiniMonth);
}

QDateTime MonthViewSection::miniMonthShown() const
{
    return m_miniMonth.value_or(core().monthStart(core().anchor()));
}

void MonthViewSection::shiftMiniMonth(int months)
{
    const QDateTime shown = miniMonthShown();
    // A shift that gives no valid date falls back to the month already shown, so browsing stays
    // where it is.
    QDateTime target = CalendarModel::addMonths(shown, months);
    if (!target.isValid())
        target = shown;
    // Landing on the calendar's own month follows the calendar again.
    if (target == core().monthStart(core().anchor()))
        setMiniMonth(std::nullopt);
    else
        setMiniMonth(target);
    m_overlay.keepPicks();
}

std::optional<QString> MonthViewSection::miniMonthTitle() const
{
    // The title is also withheld while the edit column is shown, even when a month is browsed.
    if (!m_miniMonth || !core().sidebarOut() || core().editColumnShown())
        return std::nullopt;
    // The stored instant becomes a date through the model's calendar, whose locale also words the
    // title.
    const Calendar on = core().calendar();
    return monthYearText(on.dateOf(*m_miniMonth), on.locale);
}
