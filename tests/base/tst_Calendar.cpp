/*
 * Checks the date arithmetic of Calendar mostly in Berlin time, whose clock changes provide the
 * skipped and repeated hours. Inputs are wall-clock dates and times; the instants that come back
 * are compared in UTC. Tests that need another first weekday or locale change a copy from
 * berlin(). The user's first weekday is the exception: it is static state shared by the whole
 * process, so its test puts it back at the end.
 */
#include "TestMain.h"
#include "base/Calendar.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The 2 makes Monday the first weekday, counted from 1 = Sunday. Each call returns a new value, so
// a test may change its copy freely.
Calendar berlin()
{
    return Calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
}

// A Berlin wall-clock time; tests add toUTC() where the calendar's answer is an instant in UTC.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin"));
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A day starts at its zone's midnight, whichever zones were asked before,
    // on days of both offsets.
    void startOfDayPerZone()
    {
        const Calendar tokyo { QTimeZone("Asia/Tokyo"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
        // The second round asks both zones again, so a start of day remembered for one zone and
        // handed out for the other would show up. January and July cover the standard and the
        // summer offset.
        for (int round = 0; round < 2; ++round) {
            for (const QDate date : { QDate(2025, 1, 15), QDate(2025, 7, 15) }) {
                QCOMPARE(berlin().startOfDay(date), date.startOfDay(QTimeZone("Europe/Berlin")).toUTC());
                QCOMPARE(tokyo.startOfDay(date), date.startOfDay(QTimeZone("Asia/Tokyo")).toUTC());
                QVERIFY(berlin().startOfDay(date) != tokyo.startOfDay(date));
            }
        }
    }

    // A wall-clock time as a clock shows it: a skipped time gives the end of
    // the gap, a repeated time its first instant.
    void atOrNext_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("instant");
        QTest::newRow("plain") << QDate(2026, 6, 1) << QTime(10, 0)
                               << QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
        // Clocks jump from 02:00 to 03:00 at 01:00 UTC, so 02:30 does not exist and the answer is
        // the instant of the jump. at() differs: springGap() expects it to move such a time on by
        // an hour.
        QTest::newRow("skipped") << QDate(2026, 3, 29) << QTime(2, 30)
                                 << QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC);
        // 02:30 comes twice that night, at 00:30 UTC in summer time and at 01:30 UTC in standard
        // time. The earlier one is expected.
        QTest::newRow("repeated") << QDate(2026, 10, 25) << QTime(2, 30)
                                  << QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);
        QTest::newRow("after the repeat")
            << QDate(2026, 10, 25) << QTime(3, 30) << QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::UTC);
    }
    void atOrNext()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, instant);
        QCOMPARE(berlin().atOrNext(date, time), std::optional(instant));
    }

    // Weekdays count 1 = Sunday; Qt's Monday-first numbers convert both ways.
    void weekdays()
    {
        QCOMPARE(Calendar::weekday(QDate(2025, 1, 12)), 1); // Sunday
        QCOMPARE(Calendar::weekday(QDate(2025, 1, 13)), 2); // Monday
        QCOMPARE(Calendar::weekday(QDate(2025, 1, 18)), 7); // Saturday
        // The % 7 turns Qt's Sunday, 7, into an offset of 0 from Sunday the 12th. Weekday 2 gives
        // Qt's 1, hence Monday the 13th, which has to read as 2 again.
        for (int weekday = 1; weekday <= 7; ++weekday)
            QCOMPARE(Calendar::weekday(QDate(2025, 1, 12).addDays(Calendar::qtDayOfWeek(weekday) % 7)), weekday);
    }

    // Dates from components roll over like a lenient calendar.
    void lenientDates_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("date");
        QTest::newRow("31 april") << 2025 << 4 << 31 << QDate(2025, 5, 1);
        QTest::newRow("29 february") << 2025 << 2 << 29 << QDate(2025, 3, 1);
        QTest::newRow("month 13") << 2025 << 13 << 5 << QDate(2026, 1, 5);
        // Day 0 is the day before the first, here the last of February.
        QTest::newRow("day 0") << 2025 << 3 << 0 << QDate(2025, 2, 28);
        QTest::newRow("month 0") << 2025 << 0 << 10 << QDate(2024, 12, 10);
        // Rolls over two months: 62 less January's 31 and February's 28 leaves 3 March.
        QTest::newRow("day 62") << 2025 << 1 << 62 << QDate(2025, 3, 3);
    }

    void lenientDates()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, date);
        const Calendar cal = berlin();
        QCOMPARE(cal.make(year, month, day), cal.startOfDay(date));
        // Only the date rolls over: hour 24 gives no result instead of the next midnight.
        QVERIFY(!cal.make(2025, 1, 1, 24));
    }

    // A wall-clock time in the spring gap moves forward by the gap.
    void springGap()
    {
        const Calendar cal = berlin();
        QCOMPARE(*cal.at(QDate(2025, 3, 30), QTime(2, 30)), local(2025, 3, 30, 3, 30).toUTC());
        // Adding days keeps the wall-clock time across a change.
        QCOMPARE(*cal.addDays(local(2025, 3, 29, 9), 1), local(2025, 3, 30, 9).toUTC());
        // Adding a month stops at the last day of a shorter one, so 31 January becomes 28
        // February. make() would instead roll 31 February over into March.
        QCOMPARE(*cal.addMonths(local(2025, 1, 31, 9), 1), local(2025, 2, 28, 9).toUTC());
        // Counts calendar days, not spans of 24 hours: only 25 hours pass between these two times,
        // but the date moves on by two.
        QCOMPARE(cal.daysBetween(local(2025, 3, 29, 23), local(2025, 3, 31, 1)), 2);
    }

    // Weeks start on the calendar's first weekday; a value that names no weekday counts as Monday.
    void weekStart_data()
    {
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("start");
        QTest::newRow("monday first, thursday") << 2 << QDate(2026, 12, 17) << QDate(2026, 12, 14);
        QTest::newRow("monday first, sunday") << 2 << QDate(2026, 12, 20) << QDate(2026, 12, 14);
        QTest::newRow("sunday first, sunday") << 1 << QDate(2026, 12, 20) << QDate(2026, 12, 20);
        QTest::newRow("sunday first, saturday") << 1 << QDate(2026, 12, 19) << QDate(2026, 12, 13);
        // The start may lie in the year before: Friday 1 January goes back six days to Saturday 26
        // December.
        QTest::newRow("saturday first, friday") << 7 << QDate(2027, 1, 1) << QDate(2026, 12, 26);
        QTest::newRow("no weekday") << 9 << QDate(2026, 12, 20) << QDate(2026, 12, 14);
    }
    void weekStart()
    {
        QFETCH(int, firstWeekday);
        QFETCH(QDate, day);
        QFETCH(QDate, start);
        Calendar cal = berlin();
        cal.firstWeekday = firstWeekday;
        QCOMPARE(cal.weekStart(day), start);
        // The overload for instants has to find the local day first and then return that week's
        // local midnight, whatever the time of day.
        QCOMPARE(cal.weekStart(local(day.year(), day.month(), day.day(), 23, 30)),
            local(start.year(), start.month(), start.day()).toUTC());
        QCOMPARE(cal.monthStart(local(2026, 12, 17, 12)), local(2026, 12, 1).toUTC());
    }

    // Monday starts the week wherever nobody chose another day, as the settings' default does.
    void defaultFirstWeekday()
    {
        // An earlier choice in this process would otherwise decide the checks below.
        Calendar::setUserFirstWeekday(std::nullopt);
        QCOMPARE(Calendar().firstWeekday, 2);
        QCOMPARE(Calendar::current().firstWeekday, 2);
        QVERIFY(!Calendar::hasUserFirstWeekday());
        Calendar::setUserFirstWeekday(1);
        QCOMPARE(Calendar::current().firstWeekday, 1);
        Calendar::setUserFirstWeekday(std::nullopt);
        // Without a choice this returns Monday as well, so hasUserFirstWeekday() is what tells a
        // chosen Monday from the default.
        QCOMPARE(Calendar::userFirstWeekday(), 2);
    }

    // A month with its year reads in the locale's own order and words.
    void monthYear_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortened");
        QTest::addColumn<QString>("monthAlone");
        QTest::newRow("en_US") << u"en_US"_s << u"December 2026"_s << u"Dec 2026"_s << u"Dec"_s;
        QTest::newRow("en_GB") << u"en_GB"_s << u"December 2026"_s << u"Dec 2026"_s << u"Dec"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"Dezember 2026"_s << u"Dez 2026"_s << u"Dez"_s;
        QTest::newRow("ja_JP") << u"ja_JP"_s << u"2026年12月"_s << u"2026年12月"_s << u"12月"_s;
        QTest::newRow("zh_CN") << u"zh_CN"_s << u"2026年12月"_s << u"2026年12月"_s << u"12月"_s;
        QTest::newRow("ko_KR") << u"ko_KR"_s << u"2026년 12월"_s << u"2026년 12월"_s << u"12월"_s;
        QTest::newRow("hu_HU") << u"hu_HU"_s << u"2026. december"_s << u"2026. dec."_s << u"dec."_s;
        QTest::newRow("es_ES") << u"es_ES"_s << u"diciembre de 2026"_s << u"dic de 2026"_s << u"dic"_s;
        // Without a day the month name takes its nominative form.
        QTest::newRow("ru_RU") << u"ru_RU"_s << u"декабрь 2026 г."_s << u"дек. 2026 г."_s << u"дек."_s;
        QTest::newRow("pl_PL") << u"pl_PL"_s << u"grudzień 2026"_s << u"gru 2026"_s << u"gru"_s;
        // The day's own words leave with it.
        QTest::newRow("lv_LV") << u"lv_LV"_s << u"2026. gada decembris"_s << u"2026. gada dec."_s << u"dec."_s;
    }
    void monthYear()
    {
        QFETCH(QString, locale);
        Calendar cal = berlin();
        cal.locale = QLocale(locale);
        // The 17th appears in none of the expected texts, so a day left over from the locale's
        // date format would be noticed.
        const QDate day(2026, 12, 17);
        QTEST(cal.monthYear(day), "full");
        QTEST(cal.monthYear(day, QLocale::ShortFormat), "shortened");
        QTEST(cal.month(day, QLocale::ShortFormat), "monthAlone");
    }
};

TOLVA_TEST_GUILESS_MAIN(TestCalendar)
#include "tst_Calendar.moc"
