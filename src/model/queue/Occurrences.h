#pragma once

#include "base/Calendar.h"
#include "phrase/RepeatRule.h"

#include <QDateTime>
#include <QList>

/// The local expansion of a repeat rule into the starts of its occurrences,
/// for showing a held repeat change before the server has expanded it. Not a
/// full RFC 5545 expansion: weeks begin on the calendar's first weekday; in
/// weekly and monthly rules the start is listed only when it matches; a monthly
/// rule reads one weekday entry; daily and yearly rules ignore weekdays; the
/// last day admits its whole day; the count counts from the start on.
struct Occurrences {
    /// At most this many starts (yearly: `yearlyCap`).
    static constexpr int cap = 1000;
    static constexpr int yearlyCap = 100;

    /// The starts of the occurrences from `from` (the series' first start,
    /// whose time of day every occurrence takes on its own day) through
    /// `through` (inclusive), ascending, computed in `calendar`.
    static QList<QDateTime> of(
        const RepeatRule& rule, const QDateTime& from, const QDateTime& through, const Calendar& calendar);
};
