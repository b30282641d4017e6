#pragma once

// What the event panel's benchmarks share: a week of meetings and the
// calendars they may be written to.

#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"

#include <QDateTime>
#include <QString>

namespace panelbench {

using namespace Qt::StringLiterals;

/// Meeting `i` of a week from `week` (midnight of its first day): 45 minutes
/// on day i % 7, from 7:00 on the hour and the quarter.
inline CalendarEvent eventAt(const QDateTime& week, int i)
{
    CalendarEvent event;
    event.calendarId = u"mine"_s;
    event.eventId = u"e%1"_s.arg(i);
    event.title = u"Meeting %1"_s.arg(i);
    event.start = week.addDays(i % 7).addSecs(3600 * (7 + (i / 7) % 12) + 60 * (i % 4) * 15);
    event.end = event.start.addSecs(2700);
    return event;
}

/// A calendar the user owns.
inline CalendarInfo writable(const QString& id = u"mine"_s, const QString& name = u"Mine"_s, bool primary = true)
{
    CalendarInfo info;
    info.id = id;
    info.summary = name;
    info.accessRole = u"owner"_s;
    info.primary = primary;
    return info;
}

} // namespace panelbench
