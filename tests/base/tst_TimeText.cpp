#include "TestMain.h"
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
};

TOLVA_TEST_GUILESS_MAIN(TestTimeText)
#include "tst_TimeText.moc"
