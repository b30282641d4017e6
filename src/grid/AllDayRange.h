#pragma once

#include "base/Calendar.h"
#include "records/CalendarEvent.h"

#include <QDateTime>

#include <utility>

/// The days an all-day event covers: the start of its first day and the start
/// of the day after its last day, in `calendar`. The date-only texts win over
/// the instants when they read as three numbers (year, month, day); the range
/// always covers at least one day.
std::pair<QDateTime, QDateTime> allDayRange(const CalendarEvent& event, const Calendar& calendar);
