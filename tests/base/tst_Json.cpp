/*
 * Checks the JSON decoder by feeding it texts and Qt values, then comparing either the decoded
 * result or the kind and path of the DecodeError thrown. Most cases decode into Sample, alone or
 * inside the list held by Wrapper. They start from validSample, and withKey derives variants that
 * differ in one key, so a failing row points at that key. Slots ending in _data fill the table for
 * the slot of the same name, which runs once per row. The slots share no mutable state, so none
 * depends on another having run.
 */
#include "TestMain.h"
#include "base/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A small record with one key of each kind, in this declaration order.
struct Sample {
    QString name;
    qint64 count = 0;
    bool on = false;
    QDateTime at;
    // The key may be missing or null, but a value of another type still fails the whole record.
    std::optional<QString> note;
    std::optional<QList<qint64>> numbers;

    static Sample decode(const json::Value& value)
    {
        const json::Object object(value);
        // Braced initialisers are evaluated from left to right, so the keys are read in this
        // order. firstFailureWins depends on it: moving a field changes which error is reported
        // when several keys are bad.
        return {
            .name = object.required<QString>("name"_L1),
            .count = object.required<qint64>("count"_L1),
            .on = object.required<bool>("on"_L1),
            .at = object.required<QDateTime>("at"_L1),
            .note = object.optional<QString>("note"_L1),
            .numbers = object.optional<QList<qint64>>("numbers"_L1),
        };
    }
};

struct Wrapper {
    QList<Sample> items;

    // Reads the elements through Sample's own decode, so an error inside one carries the list key
    // and index in front of the element's key.
    static Wrapper decode(const json::Value& value)
    {
        const json::Object object(value);
        return { .items = object.required<QList<Sample>>("items"_L1) };
    }
};

// Leaves out note and numbers on purpose: the tests for absent optional keys use this text as it
// stands.
const char* const validSample = R"({"name":"a","count":3,"on":true,"at":"2024-05-01T10:00:00Z"})";

// Returns validSample with one key set to a JSON fragment, or without that key when json is a null
// pointer. The fragment "null" is different: it keeps the key and gives it a JSON null.
QByteArray withKey(const char* key, const char* json)
{
    // QJsonDocument holds only an object or an array at its top, so a bare fragment such as 3.5 is
    // parsed as [3.5] and taken out again. A fragment that doesn't parse gives an undefined value,
    // and inserting that removes the key without any error.
    QJsonObject object = QJsonDocument::fromJson(validSample).object();
    if (json)
        object.insert(QLatin1StringView(key), QJsonDocument::fromJson("[" + QByteArray(json) + "]").array().at(0));
    else
        object.remove(QLatin1StringView(key));
    // Qt writes the object anew, with its keys sorted, so neither the fragment's spacing nor the
    // key order of validSample survives. Texts where the exact spelling matters, such as repeated
    // keys, are written out by hand in their tests.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Lets Qt's meta-type system carry Kind, which the test table and QFETCH rely on.
Q_DECLARE_METATYPE(json::DecodeError::Kind)

class TestJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Required and optional keys: present, missing, null and wrong-typed.
    void keyRules_data()
    {
        using Kind = json::DecodeError::Kind;
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Kind and path are compared only for rows that throw. Rows that decode carry KeyNotFound
        // and an empty path as fillers.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("path");

        QTest::newRow("valid") << QByteArray(validSample) << true << Kind::KeyNotFound << "";
        QTest::newRow("unknown key ignored") << withKey("extra", "{}") << true << Kind::KeyNotFound << "";
        QTest::newRow("required missing") << withKey("name", nullptr) << false << Kind::KeyNotFound << "name";
        QTest::newRow("required null") << withKey("name", "null") << false << Kind::ValueNotFound << "name";
        QTest::newRow("text as number") << withKey("name", "1") << false << Kind::TypeMismatch << "name";
        QTest::newRow("number as text") << withKey("count", "\"3\"") << false << Kind::TypeMismatch << "count";
        // A value of the right JSON type that the target can't hold is corrupted data, not a type
        // mismatch. The next row does the same by size: 1e19 is above the largest qint64, about
        // 9.22e18.
        QTest::newRow("fraction for integer") << withKey("count", "3.5") << false << Kind::DataCorrupted << "count";
        QTest::newRow("integer beyond 64 bits") << withKey("count", "1e19") << false << Kind::DataCorrupted << "count";
        QTest::newRow("zero fraction is integral") << withKey("count", "3.0") << true << Kind::KeyNotFound << "";
        QTest::newRow("Boolean as number") << withKey("on", "1") << false << Kind::TypeMismatch << "on";
        QTest::newRow("instant as number") << withKey("at", "1714557600") << false << Kind::TypeMismatch << "at";
        // The value is text, as an instant has to be, so the type matches and the missing time of
        // day is what makes it corrupted data.
        QTest::newRow("bare day") << withKey("at", "\"2024-05-01\"") << false << Kind::DataCorrupted << "at";
        QTest::newRow("optional missing") << withKey("note", nullptr) << true << Kind::KeyNotFound << "";
        QTest::newRow("optional null") << withKey("note", "null") << true << Kind::KeyNotFound << "";
        QTest::newRow("optional wrong type") << withKey("note", "false") << false << Kind::TypeMismatch << "note";
        // Indexes count from zero and follow the key without a dot, so the null in second place is
        // numbers[1].
        QTest::newRow("list with null") << withKey("numbers", "[1, null]") << false << Kind::ValueNotFound
                                        << "numbers[1]";
        QTest::newRow("list with text") << withKey("numbers", "[1, \"2\"]") << false << Kind::TypeMismatch
                                        << "numbers[1]";
        // The root itself fails here, before a key is read, so the path is empty.
        QTest::newRow("not an object") << QByteArray("[1]") << false << Kind::TypeMismatch << "";
        QTest::newRow("not JSON") << QByteArray("{\"name\":") << false << Kind::DataCorrupted << "";
    }

    void keyRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(json::DecodeError::Kind, kind);
        QFETCH(QString, path);

        try {
            // Throws for a bad row, so the check after it is reached only when decoding succeeded,
            // and the catch block only when it failed. Each side checks that the row expected its
            // outcome.
            json::decode<Sample>(json);
            QVERIFY2(decodes, "decoded although it should fail");
        } catch (const json::DecodeError& error) {
            QVERIFY2(!decodes, qPrintable(error.message()));
            QCOMPARE(error.kind(), kind);
            QCOMPARE(error.pathText(), path);
        }
    }

    // The first failing key in declaration order is the one reported.
    void firstFailureWins()
    {
        try {
            // Four keys are bad: name and at are missing, count and on have the wrong type. Sample
            // reads name first, so that one is reported although count comes first in the text.
            json::decode<Sample>(QByteArray(R"({"count":"x","on":1})"));
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.pathText(), u"name"_s);
        }
    }

    // One bad element fails the whole list; the path names it.
    void badElementFailsList()
    {
        const QByteArray good = validSample;
        const QByteArray bad = withKey("at", "\"soon\"");
        try {
            // Two good elements come first, so the bad one has index 2 and the test would notice
            // an index stuck at zero.
            json::decode<Wrapper>("{\"items\":[" + good + "," + good + "," + bad + "]}");
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.kind(), json::DecodeError::Kind::DataCorrupted);
            // The index is a path element of its own, brackets included. In the joined form the
            // message has no dot before it: items[2].at.
            QCOMPARE(error.codingPath(), (QStringList { u"items"_s, u"[2]"_s, u"at"_s }));
            QCOMPARE(error.description(), u"Not an ISO date: soon"_s);
            QVERIFY(error.message().contains(u"items[2].at"_s));
        }
    }

    // Absent stays distinct from empty.
    void emptyListIsNotAbsent()
    {
        const Sample sample = json::decode<Sample>(withKey("numbers", "[]"));
        QVERIFY(sample.numbers.has_value());
        QVERIFY(sample.numbers->isEmpty());
        QVERIFY(!json::decode<Sample>(QByteArray(validSample)).numbers.has_value());
    }

    // The reader takes strict JSON only; every malformed text fails as corrupted data.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("trailing comma") << QByteArray(R"({"name":"a",})");
        QTest::newRow("leading zero") << QByteArray(R"({"count":01})");
        QTest::newRow("bare minus") << QByteArray(R"([-])");
        QTest::newRow("fraction without digits") << QByteArray(R"([1.])");
        // The compiler turns \t into a real tab byte inside the JSON text. In the rows below the
        // backslash is doubled, so the reader receives the escape itself.
        QTest::newRow("control character") << QByteArray("[\"a\tb\"]");
        QTest::newRow("bad escape") << QByteArray("[\"\\x\"]");
        QTest::newRow("lone high surrogate") << QByteArray("[\"\\ud83d\"]");
        QTest::newRow("lone low surrogate") << QByteArray("[\"\\ude00\"]");
        // C3 opens a two-byte sequence, but 28 is a plain "(" and no continuation byte.
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xc3\x28\"]");
        // C0 AF spells "/" in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]");
        QTest::newRow("unterminated text") << QByteArray("[\"abc");
        QTest::newRow("text after value") << QByteArray(R"({} {})");
        QTest::newRow("single quotes") << QByteArray("{'a':1}");
        // The brackets balance, so only the depth of 600 can make this fail.
        QTest::newRow("too deep") << QByteArray(600, '[') + QByteArray(600, ']');
        // The grammar allows this number, but it is beyond the largest double, about 1.8e308.
        QTest::newRow("huge number") << QByteArray(R"([1e999])");
    }

    void malformed()
    {
        QFETCH(QByteArray, json);
        try {
            // QJsonValue as the target asks for no particular type, so a failure comes from
            // reading the text and not from a type mismatch.
            json::decode<QJsonValue>(json);
            QFAIL("read");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.kind(), json::DecodeError::Kind::DataCorrupted);
            QVERIFY(error.description().startsWith(u"The given data was not valid JSON"_s));
        }
    }

    // Escapes, non-ASCII text and numbers read as Qt's own reader reads them.
    void matchesQtReader()
    {
        // Mixes an escaped é, an emoji as a surrogate pair and ü as raw UTF-8 bytes. The r after
        // \xbc ends that C++ escape; a hex digit there would be taken into it.
        const QByteArray text
            = "{\"b\":\"caf\\u00e9 \\ud83d\\ude00 \\/ \\\" "
              "\\\\\",\"a\":\"Z\xc3\xbcrich\",\"n\":[0,-12,3.25,1e2,-0.0],\"o\":{\"x\":null,\"y\":[true,false]}}";
        QCOMPARE(json::decode<QJsonValue>(text), QJsonValue(QJsonDocument::fromJson(text).object()));
    }

    // Keys are found in any order, also when read out of the order written.
    void keysInAnyOrder()
    {
        // name is the first key Sample reads and the last one in this text, while numbers is the
        // reverse.
        const Sample sample = json::decode<Sample>(
            QByteArray(R"({"numbers":[1],"at":"2024-05-01T10:00:00Z","note":"n","on":false,"count":-2,"name":"x"})"));
        QCOMPARE(sample.name, u"x"_s);
        QCOMPARE(sample.count, -2);
        QCOMPARE(sample.note, std::optional<QString>(u"n"_s));
        QCOMPARE(sample.numbers, std::optional<QList<qint64>>(QList<qint64> { 1 }));
    }

    // A key written twice has its last value, whether a record reads its
    // keys in the order written, backwards, or one key twice; required and
    // optional reads, maps and raw copies all agree.
    void repeatedKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QJsonValue>("value");

        QTest::newRow("twice") << QByteArray(R"({"a":1,"b":2,"a":3})") << QJsonValue(3);
        QTest::newRow("adjacent") << QByteArray(R"({"a":1,"a":3,"b":2})") << QJsonValue(3);
        QTest::newRow("three times") << QByteArray(R"({"a":1,"b":2,"a":3,"c":4,"a":5})") << QJsonValue(5);
        QTest::newRow("written with an escape") << QByteArray(R"({"a":1,"b":2,"\u0061":3})") << QJsonValue(3);
        // The later null must win over the 1 before it; falling back to the earlier value would be
        // wrong.
        QTest::newRow("last is null") << QByteArray(R"({"a":1,"b":2,"a":null})") << QJsonValue();
        // Puts k0 to k39 in front of the tested keys. Each ends with a comma, so the tail can
        // follow directly, and k7 is repeated there as well.
        QByteArray wide = "{";
        for (int i = 0; i < 40; ++i)
            wide += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        QTest::newRow("in a wide object") << wide + R"("a":1,"b":2,"k7":7,"a":3})" << QJsonValue(3);
    }

    void repeatedKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QJsonValue, value);
        const json::Document document(json);
        // Turns an absent key into a null value, so the result can be compared with the row's
        // value even where the last value is null.
        const auto optionalA
            = [](const json::Object& object) { return object.optional<QJsonValue>("a"_L1).value_or(QJsonValue()); };
        {
            // Reads a, b and a again. The blocks below each open a new Object on the same
            // document, so no read order starts from where another left off.
            const json::Object object(document.root());
            QCOMPARE(optionalA(object), value);
            object.optional<QJsonValue>("b"_L1);
            QCOMPARE(optionalA(object), value);
        }
        {
            const json::Object object(document.root());
            object.optional<QJsonValue>("b"_L1);
            QCOMPARE(optionalA(object), value);
        }
        // The row whose last value is null is left out, since null doesn't satisfy a required key.
        if (!value.isNull()) {
            const json::Object object(document.root());
            object.optional<QJsonValue>("b"_L1);
            QCOMPARE(object.required<QJsonValue>("a"_L1), value);
            QCOMPARE(object.required<QJsonValue>("a"_L1), value);
        }
        QCOMPARE(document.root().raw().toObject().value("a"_L1), value);
        const auto map = json::decode<QMap<QString, QJsonValue>>(json);
        QCOMPARE(map.value(u"a"_s), value);
        int seen = 0;
        // Adds one for each member named a, so a repeated key has to be visited once and not once
        // per writing.
        document.forEachMember(document.root(), [&](const QString& key, quint32) { seen += key == u"a"_s; });
        QCOMPARE(seen, 1);
    }

    // Values the application built itself decode by the same rules.
    void fromQtValue()
    {
        QJsonObject object = QJsonDocument::fromJson(validSample).object();
        QCOMPARE(json::decodeValue<Sample>(object).count, 3);
        object.insert(u"on"_s, u"yes"_s);
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::decodeValue<Sample>(object));
        QCOMPARE(json::decodeValue<bool>(QJsonValue(true)), true);
    }

    // Numbers the application built keep their value through the reader:
    // a double stays that double, a whole number that number, past 2^53 too.
    void fromQtNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("number");
        // Doubles of this size lie 16 apart, so the literal already stands for 77777777777777776
        // in both columns.
        QTest::newRow("a double past 2^53") << QJsonValue(77777777777777777.7) << 77777777777777777.7;
        QTest::newRow("2^53 + 2 as a double") << QJsonValue(9007199254740994.0) << 9007199254740994.0;
        QTest::newRow("a large double") << QJsonValue(1e300) << 1e300;
        QTest::newRow("a fraction") << QJsonValue(0.1) << 0.1;
        QTest::newRow("negative whole") << QJsonValue(-3.0) << -3.0;
    }
    void fromQtNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, number);
        QCOMPARE(json::decodeValue<double>(value), number);
        const QList<double> listed { number };
        QCOMPARE(json::decodeValue<QList<double>>(QJsonArray { value }), listed);
        // The text beside the number holds quotes, a line break and a backslash, characters that
        // JSON must escape, and has to come back unchanged.
        const QJsonObject object { { u"n"_s, value }, { u"t"_s, u"a \"quoted\"\n\\ text"_s } };
        using Map = QMap<QString, QJsonValue>;
        QCOMPARE(json::decodeValue<Map>(object).value(u"t"_s).toString(), u"a \"quoted\"\n\\ text"_s);
        // Only whole numbers within the range of qint64 are tried, because converting a larger
        // double is undefined in C++. This skips 0.1 and 1e300 and keeps the other three rows.
        if (std::abs(number) < 9e18 && number == std::trunc(number))
            QCOMPARE(json::decodeValue<qint64>(value), qint64(number));
        // Integers held as integers stay exact.
        QCOMPARE(json::decodeValue<qint64>(QJsonValue(qint64(9007199254740993LL))), 9007199254740993LL);
    }

    // Map values follow the same rules and their keys appear in the path.
    void maps()
    {
        using Map = QMap<QString, bool>;
        QCOMPARE(
            json::decode<Map>(QByteArray(R"({"a":true,"b":false})")), (Map { { u"a"_s, true }, { u"b"_s, false } }));
        try {
            // The value is text where the map wants a Boolean, and the path shows the non-ASCII
            // key as it is, not escaped.
            json::decode<Map>(QByteArray(R"({"a":true,"é":"no"})"));
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.pathText(), u"é"_s);
        }
    }
};

// TestJson is declared in a source file, so the moc output has to be included after it to define
// its meta-object.
TOLVA_TEST_GUILESS_MAIN(TestJson)
#include "tst_Json.moc"
