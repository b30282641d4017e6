/*
 * Checks Length, which is either a number of minutes or the whole slot, and the function
 * minutesText that writes minutes as a short text. Values are decoded from JSON, compared with
 * those made by Length::ofMinutes and Length::whole, and encoded again to show that the round trip
 * keeps them. Input that is neither an integer nor a text must fail with a given kind of error.
 * Table slots ending in _data supply the rows for the slot of the same name.
 */
#include "TestMain.h"
#include "records/Length.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The brackets let a single number or text be parsed as the only element of an array, which is
// then taken out again.
QJsonValue jsonValue(const QByteArray& text)
{
    return QJsonDocument::fromJson('[' + text + ']').array().at(0);
}

} // namespace

// Lets the enum be used as a test data column and in QFETCH. The macro has to stand outside any
// namespace and ahead of its use in the tests below.
Q_DECLARE_METATYPE(json::DecodeError::Kind)

class TestLength : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Minutes below an hour, whole hours, and hours with two-digit minutes.
    void minutesText_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");

        QTest::newRow("0") << qint64(0) << "0m";
        QTest::newRow("negative") << qint64(-5) << "-5m";
        // Negative values are not split into hours: -90 stays "-90m", although 90 gives "1h30".
        QTest::newRow("negative hour") << qint64(-90) << "-90m";
        QTest::newRow("45") << qint64(45) << "45m";
        QTest::newRow("59") << qint64(59) << "59m";
        QTest::newRow("60") << qint64(60) << "1h";
        // Past the hour the rest is padded to two digits: 61 = 1 * 60 + 1 gives "1h01". A rest of
        // zero is left out, as in "1h".
        QTest::newRow("61") << qint64(61) << "1h01";
        QTest::newRow("65") << qint64(65) << "1h05";
        QTest::newRow("90") << qint64(90) << "1h30";
        QTest::newRow("125") << qint64(125) << "2h05";
        QTest::newRow("600") << qint64(600) << "10h";
        QTest::newRow("1439") << qint64(1439) << "23h59";
        // Hours are the largest unit: 10080 / 60 = 168, with no step up to days.
        QTest::newRow("a week") << qint64(10080) << "168h";
    }

    void minutesText()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        // The leading :: is needed because this slot has the same name and hides the global
        // function inside the class.
        QCOMPARE(::minutesText(minutes), text);
    }

    // An integer is minutes; any text at all is the whole slot.
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("encoded");

        QTest::newRow("30") << QByteArray("30") << false << qint64(30) << "30m" << QByteArray("30");
        QTest::newRow("90") << QByteArray("90") << false << qint64(90) << "1h30" << QByteArray("90");
        QTest::newRow("zero") << QByteArray("0") << false << qint64(0) << "0m" << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-15") << false << qint64(-15) << "-15m" << QByteArray("-15");
        // A number without a real fraction counts as an integer and is written back as 30.
        QTest::newRow("zero fraction") << QByteArray("30.0") << false << qint64(30) << "30m" << QByteArray("30");
        QTest::newRow("whole") << QByteArray("\"whole\"") << true << qint64(0) << "Whole" << QByteArray("\"whole\"");
        // Digits inside quotes are still text, so they mean the whole slot and not 30 minutes. The
        // original text is not kept; encoding gives "whole".
        QTest::newRow("digits text") << QByteArray("\"30\"") << true << qint64(0) << "Whole" << QByteArray("\"whole\"");
        QTest::newRow("empty text") << QByteArray("\"\"") << true << qint64(0) << "Whole" << QByteArray("\"whole\"");
    }

    void decodes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, whole);
        QFETCH(qint64, minutes);
        QFETCH(QString, label);
        QFETCH(QByteArray, encoded);

        // Before :: the name json finds the namespace, even though a local variable has the same
        // name.
        const Length length = json::decodeValue<Length>(jsonValue(json));
        QCOMPARE(length.isWhole(), whole);
        // For the whole slot there is no number at all, so the 0 in the minutes column of those
        // rows is never compared.
        QCOMPARE(length.minutes(), whole ? std::nullopt : std::optional<qint64>(minutes));
        QVERIFY(length == (whole ? Length::whole() : Length::ofMinutes(minutes)));
        QCOMPARE(length.label(), label);
        QCOMPARE(length.json(), jsonValue(encoded));
        QVERIFY(json::decodeValue<Length>(length.json()) == length);
    }

    // Neither an integer nor a text: the failure is that of reading a text.
    void failures_data()
    {
        using Kind = json::DecodeError::Kind;
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Kind>("kind");

        QTest::newRow("fraction") << QByteArray("30.5") << Kind::TypeMismatch;
        // The largest signed 64-bit integer is about 9.22e18, so 1e19 does not fit and is refused
        // instead of being cut down.
        QTest::newRow("beyond 64 bits") << QByteArray("1e19") << Kind::TypeMismatch;
        QTest::newRow("Boolean") << QByteArray("true") << Kind::TypeMismatch;
        QTest::newRow("object") << QByteArray("{\"minutes\":30}") << Kind::TypeMismatch;
        QTest::newRow("list") << QByteArray("[30]") << Kind::TypeMismatch;
        // Null has its own kind: a value is missing, rather than present with the wrong type.
        QTest::newRow("null") << QByteArray("null") << Kind::ValueNotFound;
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(json::DecodeError::Kind, kind);
        // The value is placed under a key so that the error has a path to report; a bare value
        // would have none.
        const QByteArray document = "{\"length\":" + json + "}";
        try {
            json::decode<QHash<QString, Length>>(document);
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QVERIFY(error.kind() == kind);
            QCOMPARE(error.pathText(), u"length"_s);
            // The description speaks of a text for every row, because text is the last form tried
            // after the integer.
            QVERIFY(error.description().contains(u"a text"_s));
        }
    }

    // Lengths are equal per case and number; the whole slot is not zero minutes.
    void equalityAndHashing()
    {
        QVERIFY(Length::ofMinutes(30) == Length::ofMinutes(30));
        QVERIFY(Length::ofMinutes(30) != Length::ofMinutes(45));
        QVERIFY(Length::whole() != Length::ofMinutes(0));
        // A default-constructed Length means the whole slot, not zero minutes.
        QVERIFY(Length() == Length::whole());
        QCOMPARE(qHash(Length::ofMinutes(30)), qHash(Length::ofMinutes(30)));
        const QSet<Length> set { Length::ofMinutes(0), Length::whole(), Length::ofMinutes(30), Length::ofMinutes(30) };
        // Four values go in and three stay, since 30 minutes appears twice while zero minutes and
        // the whole slot remain separate entries.
        QCOMPARE(set.size(), 3);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestLength)
#include "tst_Length.moc"
