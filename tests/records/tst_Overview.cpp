/*
 * Checks the decoding of Structure and Overview objects, the values derived from them (live pages,
 * shortest part, colour) and their equality and hashing. The helpers page(), structure(),
 * settings() and overview() build well-formed JSON objects, and the tests replace or remove single
 * keys with with(), so a failure can be traced to that one change. QJsonValue::Undefined stands
 * for a missing key throughout, as distinct from an explicit null. Failure tables pair an object
 * with the path that failurePath() must report, where list positions count from 0.
 */
#include "TestMain.h"
#include "records/Overview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// The text is wrapped in an array so that any JSON value can be parsed, not only a whole document:
// "{}" becomes "[{}]" and element 0 is the empty object. A text that doesn't parse leaves an empty
// array, and at(0) then returns Undefined instead of failing, so a typo in a literal shows up
// later as a missing key.
QJsonValue overviewParseValue(const char* text)
{
    return QJsonDocument::fromJson("[" + QByteArray(text) + "]").array().at(0);
}

// Builds a page whose slug and title are the same text and whose url follows from it: "intro"
// gives "u/intro". The default for archived leaves that key out, while passing QJsonValue::Null
// writes an explicit null, a difference livePages() relies on.
QJsonObject page(const char* slug, const QJsonValue& archived = QJsonValue::Undefined)
{
    QJsonObject object { { u"slug"_s, QLatin1StringView(slug) }, { u"title"_s, QLatin1StringView(slug) },
        { u"lengths"_s, QJsonArray { 30 } }, { u"defaultLength"_s, 30 },
        { u"url"_s, QString(u"u/"_s + QLatin1StringView(slug)) } };
    if (!archived.isUndefined())
        object.insert(u"archived"_s, archived);
    return object;
}

// Base object for most tests here. It holds none of the optional keys that absentOptionals()
// blanks, so its decoded form is the reference for a structure without them. Adding an optional
// key here would break that comparison as well as the one with the value built in code in
// equalityAndHashing().
QJsonObject structure()
{
    return QJsonObject { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Office hours"_s },
        { u"eventName"_s, u"Available"_s }, { u"pages"_s, QJsonArray { page("intro") } } };
}

// Calendar and pacing are fixed and valid; only the limits vary, given as JSON text because the
// tests differ in which of those keys are present.
QJsonObject settings(const char* limits)
{
    QJsonObject object
        = overviewParseValue(R"({"calendar":{"avoid":true,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
                             R"("pacing":{"gapMinutes":0,"minNoticeHours":1}})")
              .toObject();
    object.insert(u"limits"_s, overviewParseValue(limits));
    return object;
}

// With an empty list this still decodes, as brand() shows, so it serves as the valid starting
// point for the failure rows.
QJsonObject overview(const QJsonArray& sites)
{
    return QJsonObject { { u"timezone"_s, u"Europe/Berlin"_s }, { u"sites"_s, sites } };
}

Structure overviewDecode(const QJsonObject& object)
{
    return json::decodeValue<Structure>(object);
}

} // namespace

class TestOverview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fills in the optional keys together, so that one key can't disturb the reading of another.
    // The extra key "rules" holds plain text and must not make decoding fail.
    void everyKey()
    {
        QJsonObject object = structure();
        object.insert(u"description"_s, u"Weekly"_s);
        object.insert(u"color"_s, u"#3366ff"_s);
        object.insert(u"icon"_s, u"clock"_s);
        object.insert(u"mode"_s, u"manual"_s);
        object.insert(u"bookingsCalendarId"_s, u"bk"_s);
        object.insert(u"settings"_s, settings(R"({"maxAdvanceDays":30,"requiresConfirmation":false})"));
        object.insert(u"resourceId"_s, u"room"_s);
        object.insert(u"workspaceId"_s, u"ws"_s);
        object.insert(u"availabilityCalendarId"_s, u"avail"_s);
        object.insert(u"rules"_s, u"ignored"_s);
        const Structure decoded = overviewDecode(object);
        QCOMPARE(decoded.name, u"Office hours"_s);
        QCOMPARE(decoded.mode, std::optional<QString>(u"manual"_s));
        QCOMPARE(decoded.pages.size(), 1);
        QCOMPARE(decoded.pages[0].slug, u"intro"_s);
        QCOMPARE(decoded.settings->limits.maxAdvanceDays, 30);
        QCOMPARE(decoded.availabilityCalendarId, std::optional<QString>(u"avail"_s));
        // Each channel is its byte divided by 255: 0x33 is 51, giving 0.2; 0x66 is 102, giving
        // 0.4; 0xff gives 1.0.
        QCOMPARE(decoded.rgb(), std::optional<RGB>(RGB { 0.2, 0.4, 1.0 }));
    }

    void absentOptionals_data()
    {
        QTest::addColumn<QJsonValue>("fill");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    // Applies the same fill to all nine optional keys at once, so a missing key and a null one
    // must both decode to an absent value. A new optional key belongs in this list too, otherwise
    // its null case goes untested.
    void absentOptionals()
    {
        QFETCH(QJsonValue, fill);
        QJsonObject object = structure();
        for (const char* key : { "description", "color", "icon", "mode", "bookingsCalendarId", "settings", "resourceId",
                 "workspaceId", "availabilityCalendarId" })
            object = with(object, QLatin1StringView(key), fill);
        const Structure decoded = overviewDecode(object);
        QVERIFY(!decoded.description && !decoded.color && !decoded.icon && !decoded.mode);
        QVERIFY(!decoded.bookingsCalendarId && !decoded.settings && !decoded.resourceId && !decoded.workspaceId);
        // The derived values have to cope with their sources being absent: no colour text gives no
        // rgb(), and neither mode nor settings gives no partMinutes().
        QVERIFY(!decoded.availabilityCalendarId && !decoded.rgb() && !decoded.partMinutes());
        // Compares against the plain base object, which also catches a null that is stored as some
        // default instead of being absent.
        QVERIFY(decoded == overviewDecode(structure()));
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        const QJsonObject base = structure();
        QTest::newRow("pages missing") << with(base, u"pages"_s, QJsonValue::Undefined) << "pages";
        QTest::newRow("pages null") << with(base, u"pages"_s, QJsonValue::Null) << "pages";
        QTest::newRow("pages as object") << with(base, u"pages"_s, QJsonObject {}) << "pages";
        QTest::newRow("eventName missing") << with(base, u"eventName"_s, QJsonValue::Undefined) << "eventName";
        QTest::newRow("id as number") << with(base, u"id"_s, 1) << "id";
        QTest::newRow("status null") << with(base, u"status"_s, QJsonValue::Null) << "status";
        // The number has the same digits as a valid colour text, yet the type decides: a colour
        // must be a string.
        QTest::newRow("color as number") << with(base, u"color"_s, 0x3366ff) << "color";
        QTest::newRow("mode as Boolean") << with(base, u"mode"_s, true) << "mode";
        QTest::newRow("workspaceId as list") << with(base, u"workspaceId"_s, QJsonArray {}) << "workspaceId";
        // The first page is good and the second is not, so the index in the path must be 1. One
        // bad page fails the structure instead of being left out of the list.
        QTest::newRow("one bad page") << with(base, u"pages"_s, QJsonArray { page("a"), with(page("b"), u"url"_s, {}) })
                                      << "pages[1].url";
        // Calendar is valid and pacing is removed, so the path has to name the missing group
        // inside settings, not settings itself.
        QTest::newRow("settings without pacing")
            << with(base, u"settings"_s, with(settings("{}"), u"pacing"_s, QJsonValue::Undefined)) << "settings.pacing";
        QTest::newRow("settings as text") << with(base, u"settings"_s, u"default"_s) << "settings";
        // Field order: "color" is read before "pages".
        QTest::newRow("color before pages")
            << with(with(base, u"pages"_s, QJsonValue::Undefined), u"color"_s, false) << "color";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<Structure>(object), path);
    }

    // Only an archived value of true takes a page out. False, a missing key and null all count as
    // live, so "gone" is dropped and the other three stay in their original order.
    void livePages()
    {
        const Structure none = overviewDecode(with(structure(), u"pages"_s, QJsonArray {}));
        QVERIFY(none.pages.isEmpty() && none.livePages().isEmpty());

        const Structure mixed = overviewDecode(with(structure(), u"pages"_s,
            QJsonArray { page("gone", true), page("kept", false), page("plain"), page("also", QJsonValue::Null) }));
        QStringList slugs;
        for (const AdminPage& live : mixed.livePages())
            slugs.append(live.slug);
        QCOMPARE(slugs, (QStringList { u"kept"_s, u"plain"_s, u"also"_s }));
        // Filtering must leave the stored list alone: all four pages, the archived one included,
        // are still there afterwards.
        QCOMPARE(mixed.pages.size(), 4);
    }

    // Only a "manual" structure whose settings allow parts has a shortest part.
    void partMinutes_data()
    {
        QTest::addColumn<QJsonValue>("mode");
        QTest::addColumn<QJsonValue>("settings");
        QTest::addColumn<std::optional<qint64>>("minutes");

        const QJsonValue manual(u"manual"_s);
        // Leaves out "partlyBookable" on purpose. The first row expects 30 from it, so a missing
        // flag counts as parts being allowed.
        const QJsonValue parts30 = settings(R"({"maxAdvanceDays":1,"requiresConfirmation":false,"partMinMinutes":30})");
        QTest::newRow("manual, parts allowed by default") << manual << parts30 << std::optional<qint64>(30);
        QTest::newRow("manual, parts allowed")
            << manual
            << QJsonValue(settings(
                   R"({"maxAdvanceDays":1,"requiresConfirmation":false,"partlyBookable":true,"partMinMinutes":45})"))
            << std::optional<qint64>(45);
        // A shortest part of 30 is present, but the explicit false wins and there is no result.
        QTest::newRow("manual, parts not allowed")
            << manual
            << QJsonValue(settings(
                   R"({"maxAdvanceDays":1,"requiresConfirmation":false,"partlyBookable":false,"partMinMinutes":30})"))
            << std::optional<qint64>();
        // Parts are allowed but no length is given; the result is absent rather than 0 or some
        // default length.
        QTest::newRow("manual, no shortest part")
            << manual
            << QJsonValue(settings(R"({"maxAdvanceDays":1,"requiresConfirmation":false,"partlyBookable":true})"))
            << std::optional<qint64>();
        QTest::newRow("manual, no settings") << manual << QJsonValue(QJsonValue::Undefined) << std::optional<qint64>();
        // From here on the settings would yield 30, so the mode alone is what suppresses the
        // result.
        QTest::newRow("auto") << QJsonValue(u"auto"_s) << parts30 << std::optional<qint64>();
        QTest::newRow("mode null") << QJsonValue(QJsonValue::Null) << parts30 << std::optional<qint64>();
        QTest::newRow("mode missing") << QJsonValue(QJsonValue::Undefined) << parts30 << std::optional<qint64>();
        // The mode is compared exactly; a different case is treated like any other mode and is not
        // an error.
        QTest::newRow("Manual in capitals") << QJsonValue(u"Manual"_s) << parts30 << std::optional<qint64>();
    }

    void partMinutes()
    {
        QFETCH(QJsonValue, mode);
        // This local hides the helper function settings() for the rest of the slot, so the object
        // has to be built in the data slot.
        QFETCH(QJsonValue, settings);
        QFETCH(std::optional<qint64>, minutes);
        QCOMPARE(
            overviewDecode(with(with(structure(), u"mode"_s, mode), u"settings"_s, settings)).partMinutes(), minutes);
    }

    void colour_data()
    {
        QTest::addColumn<QJsonValue>("color");
        QTest::addColumn<std::optional<RGB>>("rgb");

        // 0x99 is 153, so the middle channel is 153 / 255, or 0.6. Written as a division to match
        // the way a channel is scaled from its byte.
        const std::optional<RGB> orange = RGB { 1.0, 0x99 / 255.0, 0.0 };
        QTest::newRow("hash, lower case") << QJsonValue(u"#ff9900"_s) << orange;
        QTest::newRow("bare, upper case") << QJsonValue(u"FF9900"_s) << orange;
        // A tab and spaces surround the text; they are ignored when rgb() reads it.
        QTest::newRow("spaces around") << QJsonValue(u" \t#ff9900 "_s) << orange;
        // The short form is not expanded. Unlike a colour of the wrong JSON type, text that isn't
        // six hex digits still decodes, and only rgb() comes back empty.
        QTest::newRow("three digits") << QJsonValue(u"#f90"_s) << std::optional<RGB>();
        QTest::newRow("empty") << QJsonValue(u""_s) << std::optional<RGB>();
        QTest::newRow("colour word") << QJsonValue(u"orange"_s) << std::optional<RGB>();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << std::optional<RGB>();
    }

    void colour()
    {
        QFETCH(QJsonValue, color);
        QFETCH(std::optional<RGB>, rgb);
        QCOMPARE(overviewDecode(with(structure(), u"color"_s, color)).rgb(), rgb);
    }

    // Every field, nested pages and settings included, takes part in equality and hashing.
    void equalityAndHashing()
    {
        const Structure original = overviewDecode(structure());
        QJsonObject renamedPage = page("intro");
        renamedPage.insert(u"title"_s, u"Intro!"_s);
        // Each entry differs from the original in one respect: a page title, a required text, the
        // mode, the settings, or an optional id that is present instead of absent. The id stays
        // "s1" in all of them, so comparing ids alone would wrongly make them equal.
        const QList<Structure> others {
            overviewDecode(with(structure(), u"pages"_s, QJsonArray { renamedPage })),
            overviewDecode(with(structure(), u"status"_s, u"paused"_s)),
            overviewDecode(with(structure(), u"mode"_s, u"auto"_s)),
            overviewDecode(
                with(structure(), u"settings"_s, settings(R"({"maxAdvanceDays":1,"requiresConfirmation":false})"))),
            overviewDecode(with(structure(), u"availabilityCalendarId"_s, u""_s)),
        };
        for (const Structure& other : others) {
            QCOMPARE(other.id, original.id);
            QVERIFY(other != original);
            // Unequal values may share a hash in general. Demanding different ones for these
            // samples shows that the changed field really feeds into the hash.
            QVERIFY(qHash(other) != qHash(original));
        }
        // Decoding the same object a second time gives a separate value, which must hash like the
        // first.
        QCOMPARE(qHash(overviewDecode(structure())), qHash(original));

        // A synthetic overlay built in code compares like a decoded one.
        const Structure built { .id = u"s1"_s,
            .status = u"live"_s,
            .name = u"Office hours"_s,
            .eventName = u"Available"_s,
            .pages = original.pages };
        QVERIFY(built == original);
    }

    void overviewDecoding()
    {
        // The second site has status "deleted" and must still be in the result: decoding keeps
        // sites of any status, and choosing among them is left to whoever uses the list.
        const Overview decoded = json::decodeValue<Overview>(QJsonObject { { u"timezone"_s, u"Europe/Berlin"_s },
            { u"siteUrl"_s, u"https://book.example"_s },
            { u"brand"_s, overviewParseValue(R"({"name":"Ada","contactEmail":"ada@x","contactPhone":"+49 1"})") },
            { u"sites"_s,
                QJsonArray { structure(), with(with(structure(), u"id"_s, u"s2"_s), u"status"_s, u"deleted"_s) } } });
        QCOMPARE(decoded.timezone, u"Europe/Berlin"_s);
        QCOMPARE(decoded.siteUrl, std::optional<QString>(u"https://book.example"_s));
        QVERIFY(decoded.brand == (Brand { u"Ada"_s, u"ada@x"_s, u"+49 1"_s }));
        QCOMPARE(decoded.sites.size(), 2);
        QCOMPARE(decoded.sites[1].status, u"deleted"_s);
    }

    void brand_data()
    {
        QTest::addColumn<QJsonValue>("brand");
        QTest::addColumn<std::optional<Brand>>("expected");

        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<Brand>();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<Brand>();
        // An empty object is a brand whose fields are all absent, which is not the same as having
        // no brand. Null inside the object, as in the next row, only blanks that field.
        QTest::newRow("empty") << overviewParseValue("{}") << std::optional<Brand>(Brand {});
        QTest::newRow("null fields") << overviewParseValue(R"({"name":null,"contactEmail":null,"contactPhone":"1"})")
                                     << std::optional<Brand>(Brand { .contactPhone = u"1"_s });
    }

    void brand()
    {
        // Within this slot the name means the fetched value, not the slot itself.
        QFETCH(QJsonValue, brand);
        QFETCH(std::optional<Brand>, expected);
        const Overview decoded = json::decodeValue<Overview>(with(overview({}), u"brand"_s, brand));
        QVERIFY(decoded.brand == expected);
        QVERIFY(decoded.sites.isEmpty());
    }

    void brandEquality()
    {
        QVERIFY(Brand {} != Brand { .name = u""_s });
        QVERIFY(qHash(Brand {}) != qHash(Brand { .name = u""_s }));
        // The same text in two different fields must not compare equal, nor hash alike. Simply
        // xoring the field hashes would give "a" the same result in either place, so the
        // combination has to depend on position.
        QVERIFY((Brand { .name = u"a"_s }) != (Brand { .contactEmail = u"a"_s }));
        QVERIFY(qHash(Brand { .name = u"a"_s }) != qHash(Brand { .contactEmail = u"a"_s }));
        QCOMPARE(qHash(Brand { .contactPhone = u"1"_s }), qHash(Brand { .contactPhone = u"1"_s }));
    }

    // One bad structure, however deep the fault, fails the whole overview.
    void overviewFailures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        QTest::newRow("no timezone") << with(overview({}), u"timezone"_s, QJsonValue::Undefined) << "timezone";
        QTest::newRow("no sites") << with(overview({}), u"sites"_s, QJsonValue::Undefined) << "sites";
        QTest::newRow("sites null") << with(overview({}), u"sites"_s, QJsonValue::Null) << "sites";
        QTest::newRow("siteUrl as number") << with(overview({}), u"siteUrl"_s, 1) << "siteUrl";
        QTest::newRow("brand as text") << with(overview({}), u"brand"_s, u"Ada"_s) << "brand";
        QTest::newRow("brand name as number")
            << with(overview({}), u"brand"_s, overviewParseValue(R"({"name":1})")) << "brand.name";
        // A good structure comes first to show that the index belongs to the faulty one: 1, not 0.
        QTest::newRow("structure without eventName")
            << overview({ structure(), with(structure(), u"eventName"_s, QJsonValue::Undefined) })
            << "sites[1].eventName";
        QTest::newRow("page without url")
            << overview({ with(structure(), u"pages"_s, QJsonArray { with(page("a"), u"url"_s, QJsonValue::Null) }) })
            << "sites[0].pages[0].url";
        // The fault sits four levels below the site list. Each level must add its own key or index
        // to the path, down to the flag that holds text instead of a Boolean.
        QTest::newRow("bad override deep in a page") << overview({ with(structure(), u"pages"_s,
            QJsonArray { with(page("a"), u"overrides"_s, overviewParseValue(R"({"calendar":{"avoid":"yes"}})")) }) })
                                                     << "sites[0].pages[0].overrides.calendar.avoid";
        // A null element is an error at its index; it is neither skipped nor turned into an empty
        // structure.
        QTest::newRow("null structure") << overview({ structure(), QJsonValue::Null }) << "sites[1]";
    }

    void overviewFailures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        // failurePath() hands the path back as text, so a decode that wrongly succeeds shows up
        // here as a mismatch too.
        QCOMPARE(failurePath<Overview>(object), path);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestOverview)
#include "tst_Overview.moc"
