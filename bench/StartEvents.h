#pragma once

// The events the start benchmarks load: `count` timed events over `weeks`
// weeks centred on this one, 8:00 to 18:00 on the weekdays, some overlapping.

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTime>

#include <utility>
#include <vector>

namespace startevents {

/// The `i`th event, starting at `start`: every third one on `home`, the rest on `work`.
inline QJsonObject event(const QDateTime& start, int i, const QString& work, const QString& home)
{
    using namespace Qt::StringLiterals;
    QJsonObject made {
        { u"calendarId"_s, i % 3 == 0 ? home : work },
        { u"calendar"_s, i % 3 == 0 ? u"Home"_s : u"Work"_s },
        { u"title"_s, u"Event %1 with a longer title"_s.arg(i) },
        { u"start"_s, start.toString(Qt::ISODate) },
        { u"end"_s, start.addSecs(i % 4 == 0 ? 5400 : 3600).toString(Qt::ISODate) },
        { u"allDay"_s, false },
        { u"eventId"_s, u"e%1"_s.arg(i) },
    };
    return made;
}

/// One week's Monday and its events with their starts.
struct Week {
    QDate monday;
    std::vector<std::pair<QDateTime, QJsonObject>> events;
};

inline std::vector<Week> weeks(int count, int weeks, const QString& work, const QString& home)
{
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const int perWeek = count / weeks;
    std::vector<Week> made;
    for (int week = 0; week < weeks && perWeek > 0; ++week) {
        Week& one = made.emplace_back();
        one.monday = monday.addDays(7 * (week - weeks / 2));
        for (int k = 0; k < perWeek; ++k) {
            const int i = week * perWeek + k;
            const QDateTime start
                = QDateTime(one.monday.addDays(k % 5), QTime(8, 0)).addSecs(qint64((k / 5) % 40) * 900).toUTC();
            one.events.emplace_back(start, event(start, i, work, home));
        }
    }
    return made;
}

} // namespace startevents
