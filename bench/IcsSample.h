#pragma once

// The calendar file of the import benchmark: 5,000 events from January 2027,
// one in ten repeating weekly (COUNT, UNTIL, and EXDATE in turn), long notes
// folded at 75 octets, and one stray byte that is not UTF-8. All times are
// UTC, so the file reads the same in every zone.

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

namespace icssample {

constexpr int kEvents = 5000;

inline QByteArray stamp(const QDateTime& at)
{
    return at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// One content line, folded: at most 75 octets a line, the rest after CRLF
// and a blank.
inline void line(QByteArray& out, const QByteArray& text)
{
    qsizetype at = 0;
    qsizetype take = 75;
    while (text.size() - at > take) {
        out += text.mid(at, take) + "\r\n ";
        at += take;
        take = 74;
    }
    out += text.mid(at) + "\r\n";
}

inline QByteArray file()
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tolva//Benchmark//EN\r\nX-WR-CALNAME:Bench\r\n";
    const QDateTime first(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < kEvents; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 5400);
        out += "BEGIN:VEVENT\r\n";
        line(out, "UID:bench-" + QByteArray::number(i) + "@tolva.test");
        line(out, "DTSTAMP:20261201T000000Z");
        line(out, "DTSTART:" + stamp(start));
        line(out, "DTEND:" + stamp(start.addSecs(3600)));
        QByteArray summary = "SUMMARY:Meeting number " + QByteArray::number(i) + " about the quarterly plan";
        if (i == 2500)
            summary += " \xff caf\xc3\xa9";
        line(out, summary);
        line(out, "LOCATION:Room " + QByteArray::number(i % 40));
        line(out,
            "DESCRIPTION:Agenda for meeting " + QByteArray::number(i)
                + ": review the open items\\, agree on the next steps and note who takes which of them"
                  " before the week ends\\; bring the numbers.");
        if (i % 10 == 0) {
            switch ((i / 10) % 3) {
            case 0:
                line(out, "RRULE:FREQ=WEEKLY;COUNT=10");
                break;
            case 1:
                line(out, "RRULE:FREQ=WEEKLY;UNTIL=" + stamp(start.addDays(84)));
                break;
            default:
                line(out, "RRULE:FREQ=WEEKLY;COUNT=12");
                line(out, "EXDATE:" + stamp(start.addDays(14)));
                break;
            }
        }
        out += "END:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

} // namespace icssample
