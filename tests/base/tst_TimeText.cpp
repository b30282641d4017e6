#include "TestMain.h"
#include "base/SkeletonText.h"
#include "base/TimeText.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

class TestTimeText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Two-digit hours in the locale's hour cycle, no AM/PM, the locale's separator.
    void clockText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");

        QTest::newRow("12-hour morning") << "en_US" << QTime(9, 5) << "09:05";
        QTest::newRow("12-hour afternoon") << "en_US" << QTime(15, 30) << "03:30";
        QTest::newRow("12-hour midnight") << "en_US" << QTime(0, 15) << "12:15";
        QTest::newRow("12-hour noon") << "en_US" << QTime(12, 0) << "12:00";
        QTest::newRow("24-hour") << "de_DE" << QTime(15, 30) << "15:30";
        QTest::newRow("24-hour midnight") << "de_DE" << QTime(0, 15) << "00:15";
        QTest::newRow("dot separator") << "fi_FI" << QTime(9, 5) << "09.05";
    }

    void clockText()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        const QDateTime instant(QDate(2024, 5, 1), time, QTimeZone("Europe/Berlin"));
        QCOMPARE(clock(instant.toUTC()), text);
    }

    // The clock reads the same hour and minute as Qt's own local conversion,
    // across both daylight-saving changes and before 1970.
    void clockFollowsLocalTime_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::newRow("before spring change") << QDateTime(QDate(2024, 3, 31), QTime(0, 59, 59), Qt::UTC);
        QTest::newRow("after spring change") << QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC);
        QTest::newRow("first of the repeated hour") << QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC);
        QTest::newRow("second of the repeated hour") << QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC);
        QTest::newRow("half a second before 1970") << QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC);
        QTest::newRow("1969") << QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40), Qt::UTC);
    }

    void clockFollowsLocalTime()
    {
        QFETCH(QDateTime, instant);
        QLocale::setDefault(QLocale(u"de_DE"_s));
        QCOMPARE(clock(instant), instant.toLocalTime().time().toString(u"HH:mm"_s));
    }

    // The range joins two clocks with a spaced en dash.
    void range()
    {
        QLocale::setDefault(QLocale(u"de_DE"_s));
        const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), QTimeZone("Europe/Berlin"));
        QCOMPARE(timeRange(start, start.addSecs(5400)), u"09:00 – 10:30"_s);
    }

    // The clock of the views outside the grid: the locale's own hour cycle,
    // hours and minutes, never seconds, whatever the locale's time format holds.
    void timeOfDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");

        QTest::newRow("12-hour afternoon") << "en_US" << QTime(14, 15, 42) << "2:15 PM";
        QTest::newRow("12-hour midnight") << "en_US" << QTime(0, 5) << "12:05 AM";
        QTest::newRow("24-hour") << "de_DE" << QTime(14, 15, 42) << "14:15";
        QTest::newRow("24-hour with seconds in the format") << "C" << QTime(10, 0, 30) << "10:00";
        QTest::newRow("dot separator") << "fi_FI" << QTime(9, 5) << "9.05";
        QTest::newRow("British") << "en_GB" << QTime(9, 5) << "09:05";
    }

    void timeOfDay()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        const QLocale chosen(locale);
        QCOMPARE(spaced(timeText(time, chosen)), text);
        QVERIFY(!timePattern(chosen).contains(u's'));
        QCOMPARE(twelveHourClock(chosen), text.endsWith(u'M'));
        // The instant's form reads the same in its zone.
        const QTimeZone berlin("Europe/Berlin");
        QCOMPARE(spaced(timeText(QDateTime(QDate(2026, 12, 19), time, berlin).toUTC(), chosen, berlin)), text);
    }

    // The grid's hour labels: the hour with its day-period marker where the
    // locale's hour alone has one, else two digits and ":00".
    void hourLabels_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("text");

        QTest::newRow("12-hour morning") << "en_US" << 1 << "1 AM";
        QTest::newRow("12-hour noon") << "en_US" << 12 << "12 PM";
        QTest::newRow("12-hour evening") << "en_US" << 23 << "11 PM";
        QTest::newRow("British") << "en_GB" << 1 << "01:00";
        QTest::newRow("British evening") << "en_GB" << 23 << "23:00";
        QTest::newRow("German") << "de_DE" << 13 << "13:00";
    }

    void hourLabels()
    {
        QFETCH(QString, locale);
        QFETCH(int, hour);
        QFETCH(QString, text);
        const QLocale chosen(locale);
        QCOMPARE(spaced(hourLabel(hour, chosen)), text);
        QCOMPARE(hourWithDayPeriod(chosen), text.endsWith(u'M'));
    }

    // One hour cycle for the locale everywhere: the grid's hour labels, the
    // clocks of the views, a day with its time and a skeleton's own hour
    // (the range text's "jmm") all take the cycle of the locale's time
    // format, the C locale's 24 hours included, though the date library
    // knows it by the name of a 12-hour locale.
    void oneHourCycle_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("time");

        QTest::newRow("C") << "C"
                           << "13:00"
                           << "13:05";
        QTest::newRow("POSIX") << "POSIX"
                               << "13:00"
                               << "13:05";
        QTest::newRow("12-hour") << "en_US"
                                 << "1 PM"
                                 << "1:05 PM";
        QTest::newRow("British") << "en_GB"
                                 << "13:00"
                                 << "13:05";
        QTest::newRow("German") << "de_DE"
                                << "13:00"
                                << "13:05";
    }

    void oneHourCycle()
    {
        QFETCH(QString, locale);
        QFETCH(QString, hour);
        QFETCH(QString, time);
        const QLocale chosen(locale);
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime instant(QDate(2026, 12, 19), QTime(13, 5), berlin);
        const bool twelve = time.endsWith(u"PM"_s);
        QCOMPARE(twelveHourClock(chosen), twelve);
        QCOMPARE(hourWithDayPeriod(chosen), twelve);
        QCOMPARE(spaced(hourLabel(13, chosen)), hour);
        QCOMPARE(spaced(hourLabel(8, chosen)), twelve ? u"8 AM"_s : u"08:00"_s);
        QCOMPARE(spaced(timeText(instant.toUTC(), chosen, berlin)), time);
        QCOMPARE(spaced(skeletonText(instant, "jmm", chosen, berlin)), time);
        const QString day = spaced(dayAndTimeText(instant, "dMMM", chosen, berlin));
        QVERIFY2(day.contains(time), qPrintable(day));
        // Asked again after another locale, the same: what is kept per locale is its own.
        QCOMPARE(spaced(skeletonText(instant, "jmm", QLocale(u"en_US"_s), berlin)), u"1:05 PM"_s);
        QCOMPARE(spaced(skeletonText(instant, "jmm", chosen, berlin)), time);
    }

    // Patterns lose their seconds with the separator before them, quoted text kept.
    void withoutSeconds_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("kept");

        QTest::newRow("24-hour") << "HH:mm:ss"
                                 << "HH:mm";
        QTest::newRow("12-hour") << "h:mm:ss AP"
                                 << "h:mm AP";
        QTest::newRow("fractions") << "HH:mm:ss.zzz"
                                   << "HH:mm";
        QTest::newRow("quoted s") << "H 'h' mm"
                                  << "H 'h' mm";
        QTest::newRow("zone after seconds") << "HH:mm:ss t"
                                            << "HH:mm t";
        QTest::newRow("none") << "HH.mm"
                              << "HH.mm";
    }

    void withoutSeconds()
    {
        QFETCH(QString, format);
        QFETCH(QString, kept);
        QCOMPARE(::withoutSeconds(format), kept);
    }

    // A day with its time takes the locale's clock too, not the hour cycle
    // the date library would pick for the locale's name ("C" is 24 hours).
    void dayAndTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("day");

        QTest::newRow("12-hour") << "en_US"
                                 << "2:15 PM"
                                 << "Dec 19";
        QTest::newRow("24-hour") << "en_GB"
                                 << "14:15"
                                 << "19 Dec";
        QTest::newRow("C") << "C"
                           << "14:15"
                           << "19";
        QTest::newRow("German") << "de_DE"
                                << "14:15"
                                << "19";
    }

    void dayAndTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        QFETCH(QString, day);
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime instant(QDate(2026, 12, 19), QTime(14, 15, 30), berlin);
        const QString text = spaced(dayAndTimeText(instant, "dMMM", QLocale(locale), berlin));
        QVERIFY2(text.contains(time) && text.contains(day), qPrintable(text));
        QVERIFY2(!text.contains(u":30"_s), qPrintable(text));
        QCOMPARE(text.contains(u"PM"_s), time.endsWith(u"PM"_s));
    }

private:
    // The date library and some locales part the time from AM/PM with a
    // narrow or no-break space.
    static QString spaced(QString text) { return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' '); }
};

TOLVA_TEST_GUILESS_MAIN(TestTimeText)
#include "tst_TimeText.moc"
