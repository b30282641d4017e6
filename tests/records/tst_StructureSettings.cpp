/*
 * Checks how the settings record, with its groups calendar, pacing and limits, is decoded from
 * JSON, encoded back, compared and hashed. Most tests start from one of two JSON objects, a full
 * and a minimal one, change a single key through withKey() and pass the result to decode(). Input
 * that must be refused is expected to throw json::DecodeError, whose path and kind are then
 * compared with the row. The helpers return fresh objects by value, so no test can disturb the
 * starting values of another.
 */
#include "TestMain.h"
#include "records/StructureSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Malformed text gives a null document and then an empty object. A typo in one of the literals
// below therefore shows up as a missing key, not as a parse error.
QJsonObject parseObject(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// The starting values of a new structure, plus one key of every optional kind.
QJsonObject fullSettings()
{
    // The adjacent literals join into one JSON text. encodingMirrorsDecoding() compares the
    // encoded record with this very object, so it may hold only keys that the record keeps, with
    // values in the form in which they are written back. The false values of ownCalendars and
    // partlyBookable matter too: they tell a key that is present and false from one that is
    // absent.
    return parseObject(
        R"({"calendar":{"avoid":true,"calendarIds":["a@x","b@x"],"ownCalendars":false,)"
        R"("minutesBefore":5,"minutesAfter":10,"excludeTitles":["Lunch"],"overlap":"shrink"},)"
        R"("pacing":{"gapMinutes":15,"maxPerDay":4,"minNoticeHours":0.25},)"
        R"("limits":{"slotStepMinutes":30,"maxPerWeek":12,"advanceBy":"weeks","maxAdvanceDays":182,)"
        R"("maxAdvanceWeeks":2,"requiresConfirmation":true,"partlyBookable":false,"partMinMinutes":45}})");
}

// Holds none of the optional keys that the tests below look at, so each of them must decode as
// absent. Adding one here would break absentOptionals(), and removing a required key would make
// every test that starts from this object throw.
QJsonObject minimalSettings()
{
    return parseObject(R"({"calendar":{"avoid":true,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
                       R"("pacing":{"gapMinutes":0,"minNoticeHours":1},)"
                       R"("limits":{"maxAdvanceDays":182,"requiresConfirmation":false}})");
}

// Sets `group.key` of a settings object (removes it for an undefined value).
QJsonObject withKey(QJsonObject settings, const QString& group, const QString& key, const QJsonValue& value)
{
    // toObject() returns a copy, so the changed group has to be put back into the settings below,
    // or the change would be lost. A group that isn't there starts as an empty object.
    QJsonObject inner = settings.value(group).toObject();
    // Undefined stands for a key that is missing, while Null is inserted as a real null. The two
    // must stay apart, because for a required key they fail with different kinds, KeyNotFound and
    // ValueNotFound.
    if (value.isUndefined())
        inner.remove(key);
    else
        inner.insert(key, value);
    settings.insert(group, inner);
    return settings;
}

// Lets json::DecodeError pass through to the caller, where the failure tests catch it.
StructureSettings decode(const QJsonObject& object)
{
    return json::decodeValue<StructureSettings>(object);
}

using CalendarIds = StructureSettings::CalendarIds;

} // namespace

class TestStructureSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fullObject()
    {
        const StructureSettings settings = decode(fullSettings());
        QVERIFY(settings.calendar.avoid);
        QVERIFY(settings.calendar.calendarIds == CalendarIds::some({ u"a@x"_s, u"b@x"_s }));
        // Comparing with an optional that holds false also proves that the key was read. A plain
        // test for "not true" would pass for an absent key as well.
        QCOMPARE(settings.calendar.ownCalendars, std::optional<bool>(false));
        QCOMPARE(settings.calendar.minutesAfter, 10);
        QCOMPARE(settings.calendar.excludeTitles, std::optional<QStringList>(QStringList { u"Lunch"_s }));
        // This field takes fractions of an hour, whereas the minute field gapMinutes refuses 2.5
        // in failures_data().
        QCOMPARE(settings.pacing.minNoticeHours, 0.25);
        QCOMPARE(settings.pacing.maxPerDay, std::optional<qint64>(4));
        QCOMPARE(settings.limits.advanceBy, std::optional<QString>(u"weeks"_s));
        QCOMPARE(settings.limits.partlyBookable, std::optional<bool>(false));
        QCOMPARE(settings.limits.partMinMinutes, std::optional<qint64>(45));
    }

    // Missing and null optional keys both stay absent.
    void absentOptionals()
    {
        QJsonObject nulls = minimalSettings();
        nulls = withKey(nulls, u"calendar"_s, u"ownCalendars"_s, QJsonValue::Null);
        nulls = withKey(nulls, u"calendar"_s, u"excludeTitles"_s, QJsonValue::Null);
        nulls = withKey(nulls, u"pacing"_s, u"maxPerDay"_s, QJsonValue::Null);
        nulls = withKey(nulls, u"limits"_s, u"partMinMinutes"_s, QJsonValue::Null);
        const StructureSettings fromNulls = decode(nulls);
        QVERIFY(!fromNulls.calendar.ownCalendars && !fromNulls.calendar.excludeTitles && !fromNulls.calendar.overlap);
        QVERIFY(!fromNulls.pacing.maxPerDay && !fromNulls.limits.partMinMinutes && !fromNulls.limits.advanceBy);
        // Comparing whole records also covers the optional fields that aren't named above: a null
        // and a missing key must leave no trace of which one was read.
        QVERIFY(fromNulls == decode(minimalSettings()));
        QCOMPARE(fromNulls.pacing.minNoticeHours, 1.0);
        // An empty list of titles is not the same as none.
        const StructureSettings empty
            = decode(withKey(minimalSettings(), u"calendar"_s, u"excludeTitles"_s, QJsonArray {}));
        // The first half checks that the list is present, the second that it has no titles. The
        // order matters, since the optional may be dereferenced only when it holds a value.
        QVERIFY(empty.calendar.excludeTitles && empty.calendar.excludeTitles->isEmpty());
        QVERIFY(empty != fromNulls);
    }

    // A choice of calendars: only a list of texts names calendars; every other value means all.
    void calendarIds_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("ids");

        // The ids aren't in alphabetical order, so the row fails if decoding sorts them.
        QTest::newRow("two ids") << QJsonValue(QJsonArray { u"b"_s, u"a"_s }) << false
                                 << QStringList { u"b"_s, u"a"_s };
        // An empty list names no calendar at all, which is the opposite of the text "all",
        // although ids() is empty in both cases.
        QTest::newRow("empty list") << QJsonValue(QJsonArray {}) << false << QStringList {};
        QTest::newRow("text all") << QJsonValue(u"all"_s) << true << QStringList {};
        QTest::newRow("other text") << QJsonValue(u"some"_s) << true << QStringList {};
        QTest::newRow("number") << QJsonValue(3) << true << QStringList {};
        QTest::newRow("true") << QJsonValue(true) << true << QStringList {};
        // The list inside the object isn't looked at: only a list standing directly as the value
        // names calendars.
        QTest::newRow("object") << QJsonValue(QJsonObject { { u"ids"_s, QJsonArray { u"a"_s } } }) << true
                                << QStringList {};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << QStringList {};
        // One element that isn't a text turns the whole list into "all". The valid "a" is not kept
        // as a shorter list.
        QTest::newRow("list with a number") << QJsonValue(QJsonArray { u"a"_s, 1 }) << true << QStringList {};
        QTest::newRow("list with null") << QJsonValue(QJsonArray { u"a"_s, QJsonValue::Null }) << true
                                        << QStringList {};
    }

    void calendarIds()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, all);
        QFETCH(QStringList, ids);
        const CalendarIds standalone = json::decodeValue<CalendarIds>(value);
        // ids() is empty both for "all" and for an empty list, so code that reads the ids has to
        // ask isAll() first to tell the two apart.
        QCOMPARE(standalone.isAll(), all);
        QCOMPARE(standalone.ids(), ids);
        // The same inside a record, where it is written back in its canonical form.
        const StructureSettings settings = decode(withKey(minimalSettings(), u"calendar"_s, u"calendarIds"_s, value));
        QVERIFY(settings.calendar.calendarIds == standalone);
        const QJsonValue written = settings.toJson().value(u"calendar"_s).toObject().value(u"calendarIds"_s);
        // Values such as 3, true or null come back as the text "all", so what is written can
        // differ from what was read. A list of texts is written back with its order kept.
        QCOMPARE(written, all ? QJsonValue(u"all"_s) : QJsonValue(QJsonArray::fromStringList(ids)));
    }

    // The key itself is required, although its value never fails.
    void calendarIdsMissing()
    {
        try {
            decode(withKey(minimalSettings(), u"calendar"_s, u"calendarIds"_s, QJsonValue::Undefined));
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            // A null under this key decodes as "all", as the table above shows, so only a key that
            // is really missing ends up here.
            QVERIFY(error.kind() == json::DecodeError::Kind::KeyNotFound);
            QCOMPARE(error.pathText(), u"calendar.calendarIds"_s);
        }
    }

    void calendarIdsEquality()
    {
        const CalendarIds everyCalendar = CalendarIds::some({ u"a"_s, u"b"_s });
        QVERIFY(everyCalendar != CalendarIds::all());
        // The same ids in another order make a different choice, so the ids compare as a list and
        // not as a set.
        QVERIFY(everyCalendar != CalendarIds::some({ u"b"_s, u"a"_s }));
        QVERIFY(CalendarIds::some({}) != CalendarIds::all());
        // A default-constructed choice means all calendars, not none.
        QVERIFY(CalendarIds::all() == CalendarIds {});
        QCOMPARE(qHash(CalendarIds::some({ u"a"_s, u"b"_s })), qHash(everyCalendar));
        // Both sides have an empty list of ids, so the hash has to take in whether all calendars
        // are meant, or these two would collide.
        QVERIFY(qHash(CalendarIds::some({})) != qHash(CalendarIds::all()));
        QCOMPARE(CalendarIds::some({}).toJson(), QJsonValue(QJsonArray {}));
        QCOMPARE(CalendarIds::all().toJson(), QJsonValue(u"all"_s));
    }

    // The rows pair each kind of failure with its cause. A missing key gives KeyNotFound, a null
    // under a required key ValueNotFound, a value of another type TypeMismatch, and a number that
    // doesn't fit the field DataCorrupted.
    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");
        QTest::addColumn<json::DecodeError::Kind>("kind");

        using Kind = json::DecodeError::Kind;
        const QJsonObject base = minimalSettings();
        QJsonObject noPacing = base;
        noPacing.remove(u"pacing"_s);
        QTest::newRow("settings without pacing") << noPacing << "pacing" << Kind::KeyNotFound;
        // Pacing and limits are missing here as well, yet the calendar is reported, because it is
        // read first and the first failure ends decoding.
        QTest::newRow("calendar null") << QJsonObject { { u"calendar"_s, QJsonValue::Null } } << "calendar"
                                       << Kind::ValueNotFound;
        // Limits are read last, so the other two groups have to be valid for decoding to get as
        // far as the empty list.
        QTest::newRow("limits as a list") << QJsonObject { { u"calendar"_s, base.value(u"calendar"_s) },
            { u"pacing"_s, base.value(u"pacing"_s) }, { u"limits"_s, QJsonArray {} } }
                                          << "limits" << Kind::TypeMismatch;
        QTest::newRow("avoid missing") << withKey(base, u"calendar"_s, u"avoid"_s, QJsonValue::Undefined)
                                       << "calendar.avoid" << Kind::KeyNotFound;
        // Numbers are not taken for booleans: 1 is not true here, and 0 is not false in the row
        // for partlyBookable.
        QTest::newRow("avoid as 1") << withKey(base, u"calendar"_s, u"avoid"_s, 1) << "calendar.avoid"
                                    << Kind::TypeMismatch;
        QTest::newRow("minutesBefore null") << withKey(base, u"calendar"_s, u"minutesBefore"_s, QJsonValue::Null)
                                            << "calendar.minutesBefore" << Kind::ValueNotFound;
        // An optional key may be missing or null, but a value of the wrong type is still an error
        // and isn't treated as absent.
        QTest::newRow("ownCalendars as text") << withKey(base, u"calendar"_s, u"ownCalendars"_s, u"true"_s)
                                              << "calendar.ownCalendars" << Kind::TypeMismatch;
        // The first title is valid, so the index in the path has to be that of the failing
        // element, 1, and not that of the first.
        QTest::newRow("excludeTitles with a number")
            << withKey(base, u"calendar"_s, u"excludeTitles"_s, QJsonArray { u"Lunch"_s, 2 })
            << "calendar.excludeTitles[1]" << Kind::TypeMismatch;
        QTest::newRow("overlap as number")
            << withKey(base, u"calendar"_s, u"overlap"_s, 0) << "calendar.overlap" << Kind::TypeMismatch;
        // 2.5 is a number, so its type is right, but the field takes whole numbers. That makes it
        // DataCorrupted and not TypeMismatch, and it is neither rounded nor cut to 2.
        QTest::newRow("gapMinutes 2.5") << withKey(base, u"pacing"_s, u"gapMinutes"_s, 2.5) << "pacing.gapMinutes"
                                        << Kind::DataCorrupted;
        QTest::newRow("minNoticeHours as text")
            << withKey(base, u"pacing"_s, u"minNoticeHours"_s, u"1"_s) << "pacing.minNoticeHours" << Kind::TypeMismatch;
        QTest::newRow("maxPerDay as text")
            << withKey(base, u"pacing"_s, u"maxPerDay"_s, u"3"_s) << "pacing.maxPerDay" << Kind::TypeMismatch;
        QTest::newRow("maxAdvanceDays missing")
            << withKey(base, u"limits"_s, u"maxAdvanceDays"_s, QJsonValue::Undefined) << "limits.maxAdvanceDays"
            << Kind::KeyNotFound;
        QTest::newRow("requiresConfirmation null")
            << withKey(base, u"limits"_s, u"requiresConfirmation"_s, QJsonValue::Null) << "limits.requiresConfirmation"
            << Kind::ValueNotFound;
        QTest::newRow("partlyBookable as 0")
            << withKey(base, u"limits"_s, u"partlyBookable"_s, 0) << "limits.partlyBookable" << Kind::TypeMismatch;
        QTest::newRow("advanceBy as number")
            << withKey(base, u"limits"_s, u"advanceBy"_s, 7) << "limits.advanceBy" << Kind::TypeMismatch;
        // Declaration order: slotStepMinutes is read before maxAdvanceDays.
        QTest::newRow("first failing key wins") << withKey(
            withKey(base, u"limits"_s, u"maxAdvanceDays"_s, QJsonValue::Undefined), u"limits"_s, u"slotStepMinutes"_s,
            true) << "limits.slotStepMinutes" << Kind::TypeMismatch;
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QFETCH(json::DecodeError::Kind, kind);
        try {
            decode(object);
            // Without this line, an object that decodes by mistake would skip the catch block and
            // pass.
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.pathText(), path);
            QVERIFY(error.kind() == kind);
        }
    }

    // What is decoded encodes back to the same keys and values, without the keys it does not hold.
    void encodingMirrorsDecoding()
    {
        // Unknown keys are added both inside a group and at the top. Decoding accepts them and
        // drops them, so the encoded record must equal the settings without them. Code that reads
        // and writes settings this way loses any key the record doesn't know.
        QJsonObject withStranger = withKey(fullSettings(), u"pacing"_s, u"buffer"_s, 3);
        withStranger.insert(u"extra"_s, true);
        const StructureSettings settings = decode(withStranger);
        QCOMPARE(settings.toJson(), fullSettings());
        QVERIFY(decode(settings.toJson()) == settings);
        // The minimal object comes back unchanged, so encoding adds no defaults for the optional
        // keys it lacks.
        QCOMPARE(decode(minimalSettings()).toJson(), minimalSettings());

        // An absent maxPerDay is left out, never written as null.
        const QJsonObject pacing
            = decode(withKey(minimalSettings(), u"pacing"_s, u"maxPerDay"_s, QJsonValue::Null)).pacing.toJson();
        QVERIFY(!pacing.contains(u"maxPerDay"_s));
        QCOMPARE(pacing.value(u"minNoticeHours"_s).toDouble(), 1.0);
    }

    // Equality and hashing see every field.
    void equalityAndHashing_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");

        QTest::newRow("calendarIds order")
            << u"calendar"_s << u"calendarIds"_s << QJsonValue(QJsonArray { u"b@x"_s, u"a@x"_s });
        // The full settings hold false here. Turning it into absent must count as a change, so
        // false and absent may not compare or hash alike.
        QTest::newRow("ownCalendars absent") << u"calendar"_s << u"ownCalendars"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("overlap") << u"calendar"_s << u"overlap"_s << QJsonValue(u"divide"_s);
        // The starting value is 0.25, so this row covers the one fractional field.
        QTest::newRow("minNoticeHours") << u"pacing"_s << u"minNoticeHours"_s << QJsonValue(0.5);
        QTest::newRow("partMinMinutes") << u"limits"_s << u"partMinMinutes"_s << QJsonValue(30);
        QTest::newRow("advanceBy absent") << u"limits"_s << u"advanceBy"_s << QJsonValue(QJsonValue::Null);
    }

    void equalityAndHashing()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const StructureSettings original = decode(fullSettings());
        const StructureSettings changed = decode(withKey(fullSettings(), group, key, value));
        QVERIFY(original != changed);
        // Catches a field that takes part in equality but was left out of the hash. A new field
        // needs a row of its own to be covered here.
        QVERIFY(qHash(original) != qHash(changed));
        // Decoding the same text twice must give the same hash, so the hash depends on the values
        // and not on the particular object.
        QCOMPARE(qHash(decode(fullSettings())), qHash(original));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestStructureSettings)
#include "tst_StructureSettings.moc"
