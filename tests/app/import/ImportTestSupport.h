#pragma once

// Calendar texts and calendars shared by the import suites.

#include "records/CalendarInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

Q_DECLARE_METATYPE(CalendarInfo)

namespace importtest {

inline QString calendarText(const QStringList& events, const QString& head = {})
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tolva tests//EN\r\n") + head
        + events.join(QString()) + QStringLiteral("END:VCALENDAR\r\n");
}

inline QString timedEvent(
    const QString& uid, const QString& title, const QString& start, const QString& end, const QString& extra = {})
{
    return QStringLiteral(
               "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%4\r\n")
               .arg(uid, start, end, title)
        + extra + QStringLiteral("END:VEVENT\r\n");
}

/// An event without a start: the server lists it nowhere and fails to import it.
inline QString brokenEvent(int n)
{
    return QStringLiteral(
        "BEGIN:VEVENT\r\nUID:broken%1\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:Broken %1\r\nEND:VEVENT\r\n")
        .arg(n);
}

/// A calendar named "Team" with two events and seven that fail.
inline QString teamCalendar()
{
    QStringList events { timedEvent(QStringLiteral("a1"), QStringLiteral("Review"), QStringLiteral("20261215T090000Z"),
                             QStringLiteral("20261215T100000Z")),
        timedEvent(
            QStringLiteral("a2"), QString(), QStringLiteral("20261216T230000Z"), QStringLiteral("20261217T010000Z")) };
    for (int n = 1; n <= 7; ++n)
        events.append(brokenEvent(n));
    return calendarText(events, QStringLiteral("X-WR-CALNAME:Team\r\n"));
}

/// An invitation from Olga to `me`.
inline QString invitation(
    const QString& me, const QString& uid = QStringLiteral("inv1"), const QString& title = QStringLiteral("Planning"))
{
    return calendarText({ timedEvent(uid, title, QStringLiteral("20261217T130000Z"), QStringLiteral("20261217T140000Z"),
                            QStringLiteral("LOCATION:Room 4\r\nORGANIZER;CN=Olga:mailto:olga@x.org\r\n"
                                           "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:%1\r\n")
                                .arg(me)) },
        QStringLiteral("METHOD:REQUEST\r\n"));
}

inline CalendarInfo calendarInfo(const QString& id, const QString& role, std::optional<bool> primary = std::nullopt)
{
    return CalendarInfo { id, id.left(1).toUpper() + id.mid(1), role, primary, std::nullopt };
}

/// Work and Home to write to, Birthdays only to read.
inline QList<CalendarInfo> calendars()
{
    return { calendarInfo(QStringLiteral("work"), QStringLiteral("owner")),
        calendarInfo(QStringLiteral("birthdays"), QStringLiteral("reader")),
        calendarInfo(QStringLiteral("home"), QStringLiteral("writer"), true) };
}

} // namespace importtest
