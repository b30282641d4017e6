#pragma once

#include "base/Calendar.h"
#include "records/Length.h"
#include "records/Span.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

/// The plain-text messages the range panel copies: the open times, or the
/// bookable slots, inside the picked ranges, one line per day. Pure: they
/// read nothing but their arguments.
namespace RangeMessage {

/// The open times clipped to the ranges, merged where they overlap or touch
/// and split at midnight: "Tue 3 Mar: 09:00–11:00, 13:00–15:00".
QString availability(const QList<Span>& open, const QList<Span>& within, const Calendar& calendar);

/// The slots lying wholly inside a range, by start; for a length in minutes
/// each line ends with " (" + its label + ")" and a slot reads as its start,
/// for the whole slot as start–end. The link follows after a blank line when
/// a slot is listed.
QString slots(const QList<Span>& slots, const QList<Span>& within, const Length& length,
    const std::optional<QString>& link, const Calendar& calendar);

/// The day text of a message: the locale's "EEEdMMM" without commas.
QString dayText(const QDateTime& day, const Calendar& calendar);
/// The time text of a message: the locale's "jmm".
QString timeText(const QDateTime& instant, const Calendar& calendar);

} // namespace RangeMessage
