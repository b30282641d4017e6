/*
 * Checks the conversion between ISO 8601 text and UTC instants in both directions. A table of
 * texts goes through parseIsoInstant, each row with the epoch milliseconds it must give or a
 * marker that it must be refused. A second test writes instants with isoText and parses the result
 * again, so the two functions are held to agree with each other.
 */
#include "TestMain.h"
#include "base/IsoDate.h"

#include <QTest>
#include <QTimeZone>

class TestIsoDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The server's instant form, with or without a fraction, "Z" or an offset.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs"); // -1: not an instant

        const qint64 base = 1714557600000; // 2024-05-01T10:00:00Z
        QTest::newRow("no fraction, Z") << "2024-05-01T10:00:00Z" << base;
        QTest::newRow("fraction, Z") << "2024-05-01T10:00:00.123Z" << base + 123;
        // The digits are a decimal fraction, not a count of milliseconds: .5 is 500 ms, not 5.
        QTest::newRow("one fraction digit") << "2024-05-01T10:00:00.5Z" << base + 500;
        // Digits past the third are cut, not rounded: .123999 stays 123, where rounding would give
        // 124.
        QTest::newRow("long fraction truncated") << "2024-05-01T10:00:00.123999Z" << base + 123;
        QTest::newRow("offset") << "2024-05-01T12:00:00+02:00" << base;
        // UTC is the local time minus the offset, so a negative one moves it later: 05:30 + 04:30
        // = 10:00.
        QTest::newRow("negative offset") << "2024-05-01T05:30:00-04:30" << base;
        QTest::newRow("offset without colon") << "2024-05-01T12:00:00+0200" << base;
        QTest::newRow("fraction and offset") << "2024-05-01T12:00:00.250+02:00" << base + 250;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << qint64(1709164800000);
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << qint64(-1000);
        QTest::newRow("first second of year 1") << "0001-01-01T00:00:00Z" << qint64(-62135596800000);
        QTest::newRow("last second of year 9999") << "9999-12-31T23:59:59.999Z" << qint64(253402300799999);

        QTest::newRow("bare date") << "2024-05-01" << qint64(-1);
        QTest::newRow("no zone") << "2024-05-01T10:00:00" << qint64(-1);
        QTest::newRow("space for T") << "2024-05-01 10:00:00Z" << qint64(-1);
        QTest::newRow("empty fraction") << "2024-05-01T10:00:00.Z" << qint64(-1);
        QTest::newRow("no seconds") << "2024-05-01T10:00Z" << qint64(-1);
        QTest::newRow("trailing text") << "2024-05-01T10:00:00Zx" << qint64(-1);
        QTest::newRow("lower-case z") << "2024-05-01T10:00:00z" << qint64(-1);
        QTest::newRow("month 13") << "2024-13-01T10:00:00Z" << qint64(-1);
        QTest::newRow("30 February") << "2024-02-30T10:00:00Z" << qint64(-1);
        QTest::newRow("29 February, not leap") << "2023-02-29T10:00:00Z" << qint64(-1);
        QTest::newRow("hour 24") << "2024-05-01T24:00:00Z" << qint64(-1);
        // The shifted instant, 10:00 on 30 April, could be written, so this row pins the range of
        // the offset itself.
        QTest::newRow("offset hour 24") << "2024-05-01T10:00:00+24:00" << qint64(-1);
        // Instants that could not be written back: Qt has no year 0 nor years past 9999.
        QTest::newRow("year 0") << "0000-05-01T10:00:00Z" << qint64(-1);
        // 01:00 minus two hours is 23:00 on 31 December of the year before, so the range has to
        // hold after the offset is applied.
        QTest::newRow("year 1 moved into year 0 by its offset") << "0001-01-01T01:00:00+02:00" << qint64(-1);
        QTest::newRow("year 9999 moved past it by its offset") << "9999-12-31T23:00:00-02:00" << qint64(-1);
        QTest::newRow("cut short") << "2024-05-0" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("arabic digits") << QString::fromUtf8("٢٠٢٤-05-01T10:00:00Z") << qint64(-1);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);

        const std::optional<QDateTime> instant = parseIsoInstant(text);
        // The marker -1 is also the real instant 1969-12-31T23:59:59.999Z, so no row can expect
        // that one; the row before 1970 uses -1000.
        QCOMPARE(instant.has_value(), msecs != -1);
        if (instant) {
            QCOMPARE(instant->toMSecsSinceEpoch(), msecs);
            QCOMPARE(instant->timeSpec(), Qt::UTC);
        }
    }

    // Written in UTC with "Z" and no fraction; reads back, at both ends of the range too.
    void writeAndReadBack()
    {
        for (const char* text : { "0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z" }) {
            const std::optional<QDateTime> instant = parseIsoInstant(QByteArrayView(text));
            QVERIFY(instant);
            QCOMPARE(isoText(*instant), QString::fromLatin1(text));
        }
        // Berlin is two hours ahead of UTC in May, so 12:00 becomes 10:00; the 999 ms are dropped,
        // not rounded up to 10:00:01.
        const QDateTime instant = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0, 999), QTimeZone("Europe/Berlin"));
        QCOMPARE(isoText(instant), QStringLiteral("2024-05-01T10:00:00Z"));
        // Compared in whole seconds, since the text has lost the milliseconds.
        QCOMPARE(parseIsoInstant(isoText(instant))->toSecsSinceEpoch(), instant.toSecsSinceEpoch());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestIsoDate)
#include "tst_IsoDate.moc"
