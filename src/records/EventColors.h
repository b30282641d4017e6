#pragma once

#include <QList>
#include <QString>

#include <optional>

/// The fixed event and calendar colour tables. Hex texts are "#" and six
/// lower-case hexadecimal digits.
namespace EventColors {

/// One event colour: the identifier that EventDetail::colorId holds.
struct EventColor {
    QString id;
    QString name;
    QString hex;
};

/// One colour offered for a whole calendar.
struct CalendarColor {
    QString name;
    QString hex;
};

/// The eleven event colours, ordered by identifier "1" to "11".
const QList<EventColor>& all();
/// The twenty-four calendar colours.
const QList<CalendarColor>& calendars();
/// The hex text of an event colour identifier, matched exactly; absent for
/// an absent or unknown identifier.
std::optional<QString> hex(const std::optional<QString>& id);

} // namespace EventColors
