/*
 * Checks that PageOverrides keeps apart a group that is absent, one that is present but empty, and
 * one with values, through decoding, encoding, equality and hashing. JSON is decoded, compared
 * with a value built in code, encoded with toJson() and decoded again, so a loss on either side is
 * noticed. Encoded results are compared as QJsonObject, which makes key order in the literals
 * irrelevant. The failure rows check both the kind and the path of the thrown json::DecodeError.
 */
#include "TestMain.h"
#include "records/PageOverrides.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Text that is malformed or not an object stops at the assertion. Where assertions are compiled
// out, object() returns an empty object instead, so a broken literal would look like one without
// any groups.
QJsonObject pageOverridesParseObject(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    Q_ASSERT(document.isObject());
    return document.object();
}

PageOverrides pageOverridesDecode(const QJsonObject& object)
{
    return json::decodeValue<PageOverrides>(object);
}

// One text with all three groups, used both as input and as the expected encoding in
// everyKeyPresent(). It may hold only keys that toJson() writes back, or that comparison fails.
const char* const everyKey = R"({"calendar":{"avoid":false,"minutesBefore":5,"minutesAfter":10},)"
                             R"("pacing":{"gapMinutes":15,"maxPerDay":3,"minNoticeHours":0.25},)"
                             R"("limits":{"slotStepMinutes":30,"maxPerWeek":8,"maxAdvanceDays":60,)"
                             R"("maxAdvanceWeeks":4,"requiresConfirmation":true}})";

} // namespace

// Makes the type usable as a test data column, which stores its values in a QVariant. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PageOverrides)

class TestPageOverrides : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKeyPresent()
    {
        const PageOverrides overrides = pageOverridesDecode(pageOverridesParseObject(everyKey));
        // Compared with an optional holding false, so that an absent flag doesn't pass for a flag
        // set to false.
        QCOMPARE(overrides.calendar->avoid, std::optional<bool>(false));
        QCOMPARE(overrides.calendar->minutesAfter, std::optional<qint64>(10));
        QCOMPARE(overrides.pacing->minNoticeHours, std::optional<double>(0.25));
        QCOMPARE(overrides.limits->maxAdvanceWeeks, std::optional<qint64>(4));
        QCOMPARE(overrides.limits->requiresConfirmation, std::optional<bool>(true));
        QCOMPARE(overrides.toJson(), pageOverridesParseObject(everyKey));
    }

    // Absent, empty and filled groups are three different values, and each encodes back as it came.
    void groups_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PageOverrides>("expected");
        // Kept apart from the input because encoding normalises: null groups, null fields and
        // unknown keys don't come back.
        QTest::addColumn<QByteArray>("encoded");

        QTest::newRow("empty object") << QByteArray("{}") << PageOverrides() << QByteArray("{}");
        QTest::newRow("null groups") << QByteArray(R"({"calendar":null,"pacing":null,"limits":null})")
                                     << PageOverrides() << QByteArray("{}");
        QTest::newRow("empty calendar group")
            << QByteArray(R"({"calendar":{}})") << PageOverrides { .calendar = PageOverrides::Calendar() }
            << QByteArray(R"({"calendar":{}})");
        // The null field disappears but its group stays, so the encoded form is an empty "pacing"
        // object and not "{}".
        QTest::newRow("null field is a missing field")
            << QByteArray(R"({"pacing":{"gapMinutes":null}})") << PageOverrides { .pacing = PageOverrides::Pacing() }
            << QByteArray(R"({"pacing":{}})");
        // The field is a double, so the JSON number 2 is read as 2.0 and must encode to something
        // equal to 2 again.
        QTest::newRow("whole hours read as a number")
            << QByteArray(R"({"pacing":{"minNoticeHours":2}})")
            << PageOverrides { .pacing = PageOverrides::Pacing { .minNoticeHours = 2.0 } }
            << QByteArray(R"({"pacing":{"minNoticeHours":2}})");
        // The calendar group holds nothing but keys that are not read here. It still counts as
        // present and becomes an empty group, while limits keeps just maxPerWeek.
        QTest::newRow("structure-only keys dropped")
            << QByteArray(R"({"limits":{"advanceBy":"weeks","partlyBookable":true,"maxPerWeek":2},)"
                          R"("calendar":{"calendarIds":"all","overlap":"divide"}})")
            << PageOverrides { .calendar = PageOverrides::Calendar(),
                   .limits = PageOverrides::Limits { .maxPerWeek = 2 } }
            << QByteArray(R"({"calendar":{},"limits":{"maxPerWeek":2}})");
    }

    void groups()
    {
        QFETCH(QByteArray, json);
        QFETCH(PageOverrides, expected);
        QFETCH(QByteArray, encoded);
        const PageOverrides overrides = json::decode<PageOverrides>(json);
        QVERIFY(overrides == expected);
        QCOMPARE(overrides.toJson(), pageOverridesParseObject(encoded));
        // What was encoded must decode to the same value, even in rows where the encoded text
        // differs from the input.
        QVERIFY(json::decodeValue<PageOverrides>(overrides.toJson()) == overrides);
    }

    // An empty group is not the same as no group, and an absent flag is not false.
    void absentIsNotEmpty_data()
    {
        QTest::addColumn<PageOverrides>("a");
        QTest::addColumn<PageOverrides>("b");

        QTest::newRow("empty calendar vs none")
            << PageOverrides { .calendar = PageOverrides::Calendar() } << PageOverrides();
        QTest::newRow("empty limits vs empty pacing") << PageOverrides { .limits = PageOverrides::Limits() }
                                                      << PageOverrides { .pacing = PageOverrides::Pacing() };
        QTest::newRow("avoid absent vs false") << PageOverrides { .calendar
            = PageOverrides::Calendar() } << PageOverrides { .calendar = PageOverrides::Calendar { .avoid = false } };
        // A notice of zero hours is a real setting, so it must not be merged with having no
        // setting at all.
        QTest::newRow("minNoticeHours 0 vs absent")
            << PageOverrides { .pacing = PageOverrides::Pacing { .minNoticeHours = 0.0 } }
            << PageOverrides { .pacing = PageOverrides::Pacing() };
        // The same number 2 sits in two different fields, so both equality and hash have to tell
        // the fields apart.
        QTest::newRow("days vs weeks") << PageOverrides { .limits = PageOverrides::Limits { .maxAdvanceDays = 2 } }
                                       << PageOverrides { .limits = PageOverrides::Limits { .maxAdvanceWeeks = 2 } };
    }

    void absentIsNotEmpty()
    {
        QFETCH(PageOverrides, a);
        QFETCH(PageOverrides, b);
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));
        // The counterpart to the checks above: a copy must be equal and hash the same, which a
        // hash built on addresses or uninitialised members would break.
        QVERIFY(a == PageOverrides(a));
        QCOMPARE(qHash(a), qHash(PageOverrides(a)));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        QTest::newRow("requiresConfirmation as text")
            << QByteArray(R"({"limits":{"requiresConfirmation":"yes"}})") << u"limits.requiresConfirmation"_s;
        QTest::newRow("maxPerDay as text") << QByteArray(R"({"pacing":{"maxPerDay":"3"}})") << u"pacing.maxPerDay"_s;
        // A whole number is required here: 7.5 must be rejected, not rounded to 7 or 8. By
        // contrast, minNoticeHours accepts fractions such as 0.25.
        QTest::newRow("gapMinutes fraction")
            << QByteArray(R"({"pacing":{"gapMinutes":7.5}})") << u"pacing.gapMinutes"_s;
        QTest::newRow("minNoticeHours as text")
            << QByteArray(R"({"pacing":{"minNoticeHours":"1"}})") << u"pacing.minNoticeHours"_s;
        // Numbers don't convert to Booleans, so 0 is an error and not another way to write false.
        QTest::newRow("avoid as 0") << QByteArray(R"({"calendar":{"avoid":0}})") << u"calendar.avoid"_s;
        QTest::newRow("group as a list") << QByteArray(R"({"calendar":[]})") << u"calendar"_s;
        QTest::newRow("group as true") << QByteArray(R"({"limits":true})") << u"limits"_s;
        // The outermost value itself has the wrong type, so there is no key to name and the path
        // is empty.
        QTest::newRow("not an object") << QByteArray(R"([])") << QString();
        // A later group's failure is reached only when the earlier ones decode.
        QTest::newRow("first group first")
            << QByteArray(R"({"limits":{"maxPerWeek":"x"},"calendar":{"avoid":"x"}})") << u"calendar.avoid"_s;
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            json::decode<PageOverrides>(json);
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            // Either kind is accepted because the rows mix wrong types with numbers that don't
            // fit; a missing-key error, for instance, would fail here before the path is looked
            // at.
            QVERIFY(error.kind() == json::DecodeError::Kind::TypeMismatch
                || error.kind() == json::DecodeError::Kind::DataCorrupted);
            QCOMPARE(error.pathText(), path);
        }
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPageOverrides)
#include "tst_PageOverrides.moc"
