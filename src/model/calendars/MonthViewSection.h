#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// The sidebar's mini month: the month it shows, browsing it by whole months
/// and the browsed month's title.
class MonthViewSection final : private ModelSection {
public:
    explicit MonthViewSection(CalendarModel& core, OverlaySection& overlay);

    /// The month browsed in the mini month; none while it follows the calendar.
    std::optional<QDateTime> miniMonth() const { return m_miniMonth; }
    void setMiniMonth(const std::optional<QDateTime>& month);

    /// The month the mini month shows: the browsed one, else the calendar's.
    QDateTime miniMonthShown() const;
    /// Browses the mini month by whole months; landing on the calendar's month follows it again.
    void shiftMiniMonth(int months);
    /// The browsed month's name and year while the sidebar is out; none while following.
    std::optional<QString> miniMonthTitle() const;

private:
    std::optional<QDateTime> m_miniMonth;

    // The sections below this one that it calls.
    OverlaySection& m_overlay;
};
