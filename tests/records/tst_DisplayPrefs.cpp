/*
 * Checks two records: display preferences, which are read and written back, and invite codes,
 * which are only read here. The preferences require all six keys, so each failure case takes the
 * whole empty object and spoils one of them. The round-trip tests decode an object, call toJson()
 * and compare the result with the expected object. Invite cases come from invite(), which varies
 * the two timestamps that decide whether a code is still unused.
 */
#include "TestMain.h"
#include "records/DisplayPrefs.h"
#include "records/InviteCode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

QJsonObject displayPrefsParseObject(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Four empty lists and two empty maps: the least that decodes, and also exactly what an empty
// record writes.
QJsonObject emptyPrefs()
{
    return displayPrefsParseObject(
        R"({"hiddenCalendars":[],"sidebarHidden":[],"hiddenStructures":[],"calendarOrder":[],)"
        R"("structureDisplay":{},"bookingsMarquee":{}})");
}

// The values are picked to expose changes on the way through: "b" before "a" would reveal sorting,
// and the false flag would reveal dropped entries.
QJsonObject fullPrefs()
{
    return displayPrefsParseObject(
        R"({"hiddenCalendars":["b","a"],"sidebarHidden":["c"],"hiddenStructures":["s1"],)"
        R"("calendarOrder":["a","b","c"],"structureDisplay":{"s1":"marquee","s2":"stripes","s3":"dots"},)"
        R"("bookingsMarquee":{"r1":true,"r2":false}})");
}

const char* const created = "2024-03-01T09:30:00Z";

// The arguments choose the form of each key: Undefined leaves it out, Null writes a null, and a
// text is stored as given.
QJsonObject invite(const QJsonValue& usedAt, const QJsonValue& revokedAt)
{
    QJsonObject object { { u"code"_s, u"K7Q2"_s }, { u"createdAt"_s, QLatin1StringView(created) } };
    object = with(object, u"usedAt"_s, usedAt);
    return with(object, u"revokedAt"_s, revokedAt);
}

} // namespace

class TestDisplayPrefs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyValues()
    {
        const DisplayPrefs prefs = json::decodeValue<DisplayPrefs>(emptyPrefs());
        QVERIFY(prefs == DisplayPrefs {});
        // All six keys are written even when every value is empty.
        QCOMPARE(prefs.toJson(), emptyPrefs());
    }

    void everyValue()
    {
        // The extra key does not fail the decoding, but it is not kept either: the toJson() check
        // below expects the object without it.
        const DisplayPrefs prefs = json::decodeValue<DisplayPrefs>(with(fullPrefs(), u"extra"_s, 1));
        QCOMPARE(prefs.hiddenCalendars, (QStringList { u"b"_s, u"a"_s }));
        QCOMPARE(prefs.structureDisplay.value(u"s3"_s), u"dots"_s);
        // A false entry stays in the record.
        QCOMPARE(prefs.bookingsMarquee.size(), 2);
        // The fallback is true on purpose. Had the entry been lost, value() would return true and
        // the check would fail.
        QCOMPARE(prefs.bookingsMarquee.value(u"r2"_s, true), false);
        QCOMPARE(prefs.toJson(), fullPrefs());
        QVERIFY(json::decodeValue<DisplayPrefs>(prefs.toJson()) == prefs);
    }

    // Lists compare in order; maps by their entries, whatever the order they were written in.
    void equality()
    {
        const DisplayPrefs prefs = json::decodeValue<DisplayPrefs>(fullPrefs());
        const DisplayPrefs reordered
            = json::decodeValue<DisplayPrefs>(with(fullPrefs(), u"hiddenCalendars"_s, QJsonArray { u"a"_s, u"b"_s }));
        QVERIFY(prefs != reordered);
        // Kept as raw text because QJsonObject holds its keys sorted, so building the object in Qt
        // would lose the reversed order under test.
        const QByteArray mapsReversed
            = R"({"hiddenCalendars":["b","a"],"sidebarHidden":["c"],"hiddenStructures":["s1"],)"
              R"("calendarOrder":["a","b","c"],"bookingsMarquee":{"r2":false,"r1":true},)"
              R"("structureDisplay":{"s3":"dots","s2":"stripes","s1":"marquee"}})";
        QVERIFY(json::decode<DisplayPrefs>(mapsReversed) == prefs);
        DisplayPrefs dropped = prefs;
        // Removing a false entry changes the record: a flag stored as false is not the same as no
        // flag.
        dropped.bookingsMarquee.remove(u"r2"_s);
        QVERIFY(dropped != prefs);
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        // Gives eighteen rows, three for each of the six keys. Missing and null both fail, so
        // neither is read as an empty list or map.
        for (const char* key : { "hiddenCalendars", "sidebarHidden", "hiddenStructures", "calendarOrder",
                 "structureDisplay", "bookingsMarquee" }) {
            const QString name = QLatin1StringView(key);
            QTest::addRow("%s missing", key) << with(emptyPrefs(), name, QJsonValue::Undefined) << name;
            QTest::addRow("%s null", key) << with(emptyPrefs(), name, QJsonValue::Null) << name;
            QTest::addRow("%s as text", key) << with(emptyPrefs(), name, u"x"_s) << name;
        }
        QTest::newRow("number in a list")
            << with(emptyPrefs(), u"calendarOrder"_s, QJsonArray { u"a"_s, 2 }) << u"calendarOrder[1]"_s;
        // An empty array is not accepted as an empty map, and the next row checks the opposite
        // mix-up.
        QTest::newRow("list as a map") << with(emptyPrefs(), u"structureDisplay"_s, QJsonArray {})
                                       << u"structureDisplay"_s;
        QTest::newRow("map as a list") << with(emptyPrefs(), u"hiddenStructures"_s, QJsonObject {})
                                       << u"hiddenStructures"_s;
        // Inside a map the entry's own key extends the path with a dot, where a list would add a
        // position in brackets.
        QTest::newRow("Boolean display") << with(emptyPrefs(), u"structureDisplay"_s, QJsonObject { { u"s1"_s, true } })
                                         << u"structureDisplay.s1"_s;
        QTest::newRow("text marquee flag")
            << with(emptyPrefs(), u"bookingsMarquee"_s, QJsonObject { { u"r1"_s, u"true"_s } })
            << u"bookingsMarquee.r1"_s;
        // A null entry is an error and is not treated as false or skipped.
        QTest::newRow("null marquee flag")
            << with(emptyPrefs(), u"bookingsMarquee"_s, QJsonObject { { u"r1"_s, QJsonValue::Null } })
            << u"bookingsMarquee.r1"_s;
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<DisplayPrefs>(object), path);
    }

    // The answer's "prefs" key may be missing or null (no preferences), but a present one must be whole.
    void answerWrapper()
    {
        // Reads the preferences as an optional key of a surrounding object, so that absence and
        // failure are seen from the outer level.
        const auto readAnswer = [](const QJsonObject& answer) {
            const json::Document document = json::Document::fromQt(answer);
            return json::Object(document.root()).optional<DisplayPrefs>("prefs"_L1);
        };
        QVERIFY(!readAnswer(QJsonObject {}));
        QVERIFY(!readAnswer(QJsonObject { { u"prefs"_s, QJsonValue::Null } }));
        // An empty optional never equals a value, so this also proves that the preferences were
        // found.
        QVERIFY(readAnswer(QJsonObject { { u"prefs"_s, emptyPrefs() } }) == DisplayPrefs {});
        // The error is caught by hand because the outer answer has no record type of its own to
        // pass to failurePath(). QFAIL is reached only if decoding threw nothing.
        try {
            readAnswer(QJsonObject { { u"prefs"_s, with(emptyPrefs(), u"bookingsMarquee"_s, QJsonValue::Undefined) } });
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            // The path starts at the outer object, so "prefs" comes before the key that is
            // missing.
            QCOMPARE(error.pathText(), u"prefs.bookingsMarquee"_s);
        }
    }

    void inviteCode()
    {
        // "\/" is JSON's optional escape for a slash and decodes to a plain one. The time
        // 10:30:00.250 at +01:00 is 09:30:00.250 in UTC, so milliseconds must survive. One of the
        // two optional times is null and the other missing.
        const InviteCode code = json::decode<InviteCode>(
            R"({"code":"K7Q2","link":"https:\/\/cal.example\/invite\/K7Q2","note":"For Sam",)"
            R"("createdAt":"2024-03-01T10:30:00.250+01:00","usedAt":null,"uses":3})");
        QCOMPARE(code.code, u"K7Q2"_s);
        QCOMPARE(code.link, std::optional<QString>(u"https://cal.example/invite/K7Q2"_s));
        QCOMPARE(code.note, std::optional<QString>(u"For Sam"_s));
        QCOMPARE(code.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 30, 0, 250), Qt::UTC));
        QVERIFY(!code.usedAt && !code.revokedAt);
    }

    void unused_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<bool>("unused");

        const QJsonValue later(u"2024-03-05T12:00:00Z"_s);
        // A code is unused only while both times are absent; either one alone is enough to end
        // that.
        QTest::newRow("neither") << invite(QJsonValue::Undefined, QJsonValue::Undefined) << true;
        QTest::newRow("both null") << invite(QJsonValue::Null, QJsonValue::Null) << true;
        QTest::newRow("used") << invite(later, QJsonValue::Undefined) << false;
        QTest::newRow("revoked") << invite(QJsonValue::Undefined, later) << false;
        QTest::newRow("used and revoked") << invite(later, later) << false;
    }

    void unused()
    {
        QFETCH(QJsonObject, object);
        QFETCH(bool, unused);
        QCOMPARE(json::decodeValue<InviteCode>(object).unused(), unused);
    }

    void inviteFailures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        // This object decodes without error, so each row below fails only through the key it
        // changes.
        const QJsonObject base = invite(QJsonValue::Undefined, QJsonValue::Undefined);
        QTest::newRow("no createdAt") << with(base, u"createdAt"_s, QJsonValue::Undefined) << u"createdAt"_s;
        QTest::newRow("createdAt null") << with(base, u"createdAt"_s, QJsonValue::Null) << u"createdAt"_s;
        QTest::newRow("createdAt as number") << with(base, u"createdAt"_s, 1709285400) << u"createdAt"_s;
        // A date without a time of day does not name a moment, so it is refused and not read as
        // midnight.
        QTest::newRow("createdAt bare date") << with(base, u"createdAt"_s, u"2024-03-01"_s) << u"createdAt"_s;
        QTest::newRow("no code") << with(base, u"code"_s, QJsonValue::Undefined) << u"code"_s;
        QTest::newRow("note as number") << with(base, u"note"_s, 1) << u"note"_s;
        // An optional key may be absent, but a present value must be readable. If bad text were
        // taken as absent, a used code would look unused.
        QTest::newRow("usedAt unreadable") << with(base, u"usedAt"_s, u"yesterday"_s) << u"usedAt"_s;
        QTest::newRow("revokedAt as Boolean") << with(base, u"revokedAt"_s, true) << u"revokedAt"_s;
    }

    void inviteFailures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<InviteCode>(object), path);
    }

    // One bad invite fails the whole list.
    void inviteList()
    {
        // The first invite is whole, so the reported position has to be that of the second.
        const QJsonArray list { invite(QJsonValue::Undefined, QJsonValue::Undefined),
            with(invite(QJsonValue::Undefined, QJsonValue::Undefined), u"usedAt"_s, u"soon"_s) };
        QCOMPARE(failurePath<QList<InviteCode>>(list), u"[1].usedAt"_s);
    }

    // Instants compare and hash by the moment they name, whatever offset they were written with.
    void inviteEquality()
    {
        const InviteCode utc = json::decodeValue<InviteCode>(invite(u"2024-03-05T12:00:00Z"_s, QJsonValue::Null));
        // 14:00 at +02:00 is 12:00 in UTC, the same moment as above. The revocation is null in one
        // and missing in the other, which must not matter either.
        const InviteCode offset
            = json::decodeValue<InviteCode>(invite(u"2024-03-05T14:00:00+02:00"_s, QJsonValue::Undefined));
        QVERIFY(utc == offset);
        QCOMPARE(qHash(utc), qHash(offset));
        // Has the same moment as utc but as the revocation, so equality and the hash must tell the
        // two fields apart.
        const InviteCode revoked
            = json::decodeValue<InviteCode>(invite(QJsonValue::Undefined, u"2024-03-05T12:00:00Z"_s));
        QVERIFY(revoked != utc);
        QVERIFY(qHash(revoked) != qHash(utc));
        InviteCode noted = utc;
        noted.note = u""_s;
        QVERIFY(noted != utc);
        // utc and offset fall together, which leaves three of the four.
        QCOMPARE((QSet<InviteCode> { utc, offset, revoked, noted }).size(), 3);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestDisplayPrefs)
#include "tst_DisplayPrefs.moc"
