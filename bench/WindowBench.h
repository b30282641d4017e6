#pragma once

// What the window benchmarks share: a home of their own with a clock that
// moves only when told, and a connected model holding a week of events.

#include "base/Clock.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace windowbench {

using namespace Qt::StringLiterals;

/// A home of its own, and a clock that only moves when told: the edit queue's
/// waits never end, so nothing is sent (the outbox stays put).
struct Environment {
    QTemporaryDir home;
    ManualClock clock { QDateTime::currentDateTimeUtc() };
    Environment()
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Clock::install(&clock);
    }
    ~Environment() { Clock::install(nullptr); }
};

/// `count` events spread over the shown days, 8:00 to 18:00, some overlapping.
inline QList<CalendarEvent> events(const CalendarModel& model, int count)
{
    const QList<QDateTime> days = model.days();
    QList<CalendarEvent> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        CalendarEvent event;
        event.calendarId = event.calendar = i % 3 == 0 ? u"home"_s : u"work"_s;
        event.eventId = u"e%1"_s.arg(i);
        event.title = u"Event %1 with a longer title"_s.arg(i);
        const QDateTime day = days.at(i % days.size());
        event.start = day.addSecs(8 * 3600 + qint64((i / days.size()) % 40) * 900);
        event.end = event.start.addSecs(i % 4 == 0 ? 5400 : 3600);
        list.append(event);
    }
    return list;
}

/// A connected model (to a port nobody answers) holding `count` events of the shown week.
inline void prepare(CalendarModel& model, int count)
{
    model.setConnection(Connection { QUrl(u"http://127.0.0.1:9"_s), u"k"_s });
    QList<CalendarInfo> calendars;
    for (const QString& id : { u"work"_s, u"home"_s }) {
        CalendarInfo info;
        info.id = id;
        info.summary = id;
        info.accessRole = u"owner"_s;
        calendars.append(info);
    }
    model.calendars().setCalendarInfos(calendars);
    model.setEvents(events(model, count));
}

/// Runs the event loop for a while (a refused load answers, the change arrives, paints settle).
inline void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace windowbench
