/*
 * Checks how a repeat rule, parsed from an RRULE line or built directly, expands into start times
 * between two instants. The bounds are written as wall-clock text, turned into UTC instants for a
 * given zone, and handed to the expansion together with a calendar carrying that zone. For the
 * table-driven cases the results are turned back into wall-clock text, so one expected list serves
 * zones with different offsets. Cases where text can't tell the answer, such as a repeated hour or
 * a cap on the number of starts, compare instants or sizes instead.
 */
#include "TestMain.h"
#include "model/queue/Occurrences.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Reads the text as a wall-clock time in the given zone and returns that moment in UTC. The
// milliseconds are added separately because the text format stops at minutes.
QDateTime localOf(const QString& text, const QTimeZone& zone, int msecs = 0)
{
    // Parsing without a zone yields system local time, so only the date and time are kept and
    // placed in the wanted zone. "2026-06-01 10:00" becomes 08:00 UTC for Berlin and 14:00 UTC for
    // New York.
    const QDateTime parsed = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    return QDateTime(parsed.date(), parsed.time(), zone).addMSecs(msecs).toUTC();
}

} // namespace

class TestOccurrences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expansion's rules, in a zone east and a zone west of Greenwich.
    void expansion_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("from");
        // Added to the start alone, to give it a fraction of a second that the text columns can't
        // express.
        QTest::addColumn<int>("fromMs");
        QTest::addColumn<QString>("through");
        QTest::addColumn<QStringList>("starts"); // "yyyy-MM-dd HH:mm" in the zone

        // Each rule runs once per zone with the same expected texts, so a result computed from UTC
        // days or hours instead of the zone's own would differ in at least one of them.
        for (const QByteArray& zone : { QByteArray("Europe/Berlin"), QByteArray("America/New_York") }) {
            // Returns a pointer because a plain auto return type would drop the reference and try
            // to copy the row. The zone in the name keeps the row names distinct between the two
            // passes.
            const auto row = [&](const char* name) { return &QTest::addRow("%s %s", zone.constData(), name); };
            *row("daily, interval 2, count 3")
                << zone << u"RRULE:FREQ=DAILY;INTERVAL=2;COUNT=3"_s << u"2026-06-01 10:00"_s << 0
                << u"2026-07-01 00:00"_s
                << QStringList { u"2026-06-01 10:00"_s, u"2026-06-03 10:00"_s, u"2026-06-05 10:00"_s };
            *row("through before from") << zone << u"RRULE:FREQ=DAILY"_s << u"2026-06-01 10:00"_s << 0
                                        << u"2026-06-01 09:00"_s << QStringList();
            *row("count 0") << zone << u"RRULE:FREQ=DAILY;COUNT=0"_s << u"2026-06-01 10:00"_s << 0
                            << u"2026-07-01 00:00"_s << QStringList();
            *row("interval 0 steps as 1")
                << zone << u"RRULE:FREQ=DAILY;INTERVAL=0;COUNT=2"_s << u"2026-06-01 10:00"_s << 0
                << u"2026-07-01 00:00"_s << QStringList { u"2026-06-01 10:00"_s, u"2026-06-02 10:00"_s };
            *row("weekly MO,WE from a Tuesday")
                << zone << u"RRULE:FREQ=WEEKLY;BYDAY=MO,WE"_s << u"2026-06-02 10:00"_s << 0 << u"2026-06-09 00:00"_s
                << QStringList { u"2026-06-03 10:00"_s, u"2026-06-08 10:00"_s };
            *row("weekly start with a fraction of a second")
                << zone << u"RRULE:FREQ=WEEKLY;BYDAY=TU"_s << u"2026-06-02 10:00"_s << 500 << u"2026-06-10 00:00"_s
                << QStringList { u"2026-06-02 10:00"_s, u"2026-06-09 10:00"_s };
            *row("weekly with no valid code") << zone << u"RRULE:FREQ=WEEKLY;BYDAY=XX"_s << u"2026-06-02 10:00"_s << 0
                                              << u"2026-07-01 00:00"_s << QStringList();
            *row("monthly on the 31st") << zone << u"RRULE:FREQ=MONTHLY;COUNT=3"_s << u"2026-01-31 09:00"_s << 0
                                        << u"2027-01-01 00:00"_s
                                        << QStringList { u"2026-01-31 09:00"_s, u"2026-03-31 09:00"_s,
                                               u"2026-05-31 09:00"_s };
            *row("monthly last Friday") << zone << u"RRULE:FREQ=MONTHLY;BYDAY=-1FR;COUNT=2"_s << u"2026-06-01 09:00"_s
                                        << 0 << u"2027-01-01 00:00"_s
                                        << QStringList { u"2026-06-26 09:00"_s, u"2026-07-31 09:00"_s };
            *row("monthly fifth Monday") << zone << u"RRULE:FREQ=MONTHLY;BYDAY=5MO"_s << u"2026-06-01 09:00"_s << 0
                                         << u"2026-09-01 00:00"_s
                                         << QStringList { u"2026-06-29 09:00"_s, u"2026-08-31 09:00"_s };
            *row("monthly ordinal 0") << zone << u"RRULE:FREQ=MONTHLY;BYDAY=0MO"_s << u"2026-06-01 09:00"_s << 0
                                      << u"2026-09-01 00:00"_s << QStringList();
            *row("monthly weekday without ordinal")
                << zone << u"RRULE:FREQ=MONTHLY;BYDAY=MO;COUNT=2"_s << u"2026-06-10 09:00"_s << 0
                << u"2027-01-01 00:00"_s << QStringList { u"2026-06-10 09:00"_s, u"2026-07-10 09:00"_s };
            *row("until admits its whole day")
                << zone << u"RRULE:FREQ=DAILY;UNTIL=20260602T120000Z"_s << u"2026-06-01 10:00"_s << 0
                << u"2026-07-01 00:00"_s << QStringList { u"2026-06-01 10:00"_s, u"2026-06-02 10:00"_s };
            *row("yearly from 29 February")
                << zone << u"RRULE:FREQ=YEARLY;COUNT=3"_s << u"2024-02-29 09:00"_s << 0 << u"2040-01-01 00:00"_s
                << QStringList { u"2024-02-29 09:00"_s, u"2028-02-29 09:00"_s, u"2032-02-29 09:00"_s };
        }
        // A daily series at 02:30 moves on the day the clocks skip it, only that day.
        QTest::newRow("Berlin gap") << QByteArray("Europe/Berlin") << u"RRULE:FREQ=DAILY"_s << u"2026-03-28 02:30"_s
                                    << 0 << u"2026-03-30 12:00"_s
                                    << QStringList { u"2026-03-28 02:30"_s, u"2026-03-29 03:00"_s,
                                           u"2026-03-30 02:30"_s };
        // New York's clocks go from 02:00 straight to 03:00 on 8 March 2026, so 02:30 doesn't
        // exist. The expected start is 03:00, where the gap ends, not 03:30. The gap rows stand
        // outside the loop because the two zones change on different dates.
        QTest::newRow("New York gap") << QByteArray("America/New_York") << u"RRULE:FREQ=DAILY"_s
                                      << u"2026-03-07 02:30"_s << 0 << u"2026-03-09 12:00"_s
                                      << QStringList { u"2026-03-07 02:30"_s, u"2026-03-08 03:00"_s,
                                             u"2026-03-09 02:30"_s };
    }
    // Runs once for each row of expansion_data.
    void expansion()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, rule);
        QFETCH(QString, from);
        QFETCH(int, fromMs);
        QFETCH(QString, through);
        QFETCH(QStringList, starts);
        const QTimeZone tz(zone);
        Calendar calendar;
        calendar.zone = tz;
        calendar.firstWeekday = 2;
        const std::optional<RepeatRule> parsed = RepeatRule::fromLine(rule);
        // Ends the row here when the line doesn't parse, so the dereference below always has a
        // rule.
        QVERIFY(parsed);
        const QList<QDateTime> found
            = Occurrences::of(*parsed, localOf(from, tz, fromMs), localOf(through, tz), calendar);
        QStringList texts;
        // Formatting to the minute drops seconds and milliseconds, so the row starting at 500 ms
        // checks that the first day is kept, not what fraction its starts carry.
        for (const QDateTime& date : found)
            texts.append(date.toTimeZone(tz).toString(u"yyyy-MM-dd HH:mm"_s));
        QCOMPARE(texts, starts);
    }

    // A time the clocks repeat takes its first instant.
    void repeatedTimeTakesFirst()
    {
        const QTimeZone tz(QByteArrayLiteral("Europe/Berlin"));
        Calendar calendar;
        calendar.zone = tz;
        const QList<QDateTime> found = Occurrences::of(*RepeatRule::fromLine(u"RRULE:FREQ=DAILY"_s),
            localOf(u"2026-10-24 02:30"_s, tz), localOf(u"2026-10-25 12:00"_s, tz), calendar);
        // Must come before the at(1) below, which needs a second element; a failed comparison
        // leaves the test.
        QCOMPARE(found.size(), 2);
        // On 25 October 2026 Berlin passes 02:30 twice, at 00:30 UTC in summer time and at 01:30
        // UTC in winter time. Both read the same as local text, so the check is made on the UTC
        // instant.
        QCOMPARE(found.at(1), QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
    }

    // The caps: 1000 starts, 100 for yearly rules.
    void caps()
    {
        Calendar calendar;
        const QDateTime from(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        // Ten years hold over 3,600 daily starts and 500 years about 500 yearly ones, so in both
        // checks it is the cap that ends the list, not the end of the range.
        QCOMPARE(Occurrences::of(RepeatRule::daily(), from, from.addYears(10), calendar).size(), 1000);
        QCOMPARE(Occurrences::of(RepeatRule::yearly(), from, from.addYears(500), calendar).size(), 100);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestOccurrences)
#include "tst_Occurrences.moc"
