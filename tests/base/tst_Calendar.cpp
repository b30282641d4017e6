#include "base/Calendar.h"

#include <QTest>

namespace {

Calendar berlin()
{
    return Calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
}

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin"));
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Weekdays count 1 = Sunday; Qt's Monday-first numbers convert both ways.
    void weekdays()
    {
        QCOMPARE(Calendar::weekday(QDate(2025, 1, 12)), 1); // Sunday
        QCOMPARE(Calendar::weekday(QDate(2025, 1, 13)), 2); // Monday
        QCOMPARE(Calendar::weekday(QDate(2025, 1, 18)), 7); // Saturday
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
        QTest::newRow("day 0") << 2025 << 3 << 0 << QDate(2025, 2, 28);
        QTest::newRow("month 0") << 2025 << 0 << 10 << QDate(2024, 12, 10);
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
        QVERIFY(!cal.make(2025, 1, 1, 24));
    }

    // A wall-clock time in the spring gap moves forward by the gap.
    void springGap()
    {
        const Calendar cal = berlin();
        QCOMPARE(*cal.at(QDate(2025, 3, 30), QTime(2, 30)), local(2025, 3, 30, 3, 30).toUTC());
        // Adding days keeps the wall-clock time across a change.
        QCOMPARE(*cal.addDays(local(2025, 3, 29, 9), 1), local(2025, 3, 30, 9).toUTC());
        QCOMPARE(*cal.addMonths(local(2025, 1, 31, 9), 1), local(2025, 2, 28, 9).toUTC());
        QCOMPARE(cal.daysBetween(local(2025, 3, 29, 23), local(2025, 3, 31, 1)), 2);
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_Calendar.moc"
