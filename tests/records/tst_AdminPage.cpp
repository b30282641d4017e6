/*
 * Checks how admin page JSON becomes an AdminPage: the field values, the path named when decoding
 * fails, equality and hashing, and the JSON that PageHide writes. The cases start from one of two
 * fixture objects, the smallest page that decodes or one with every optional key filled, and most
 * change a single key with the shared helper before decoding. Where a slot has a partner ending in
 * _data, Qt Test runs that partner first and then the slot once for each row. Tests share no
 * state, so each can run alone.
 */
#include "TestMain.h"
#include "records/AdminPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Malformed text gives a null document and so an empty object. A typo in a fixture therefore shows
// up as a missing key when the page is decoded, not as a parse error.
QJsonObject adminPageParseObject(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Holds the required keys and nothing optional. absentOptionals and equalityAndHashing use it as
// the page where every optional field is absent, so an optional key added here would spoil their
// comparisons.
QJsonObject minimalPage()
{
    return adminPageParseObject(
        R"({"slug":"intro","title":"Intro call","lengths":[30],"defaultLength":30,"url":"u/intro"})");
}

// The raw strings join into one JSON text, so each piece has to carry its own trailing comma. No
// test reads colour back; the decode only has to go through with it there.
QJsonObject fullPage()
{
    return adminPageParseObject(
        R"({"id":"p1","slug":"intro","title":"Intro call","description":"Say hello","lengths":[30,60],)"
        R"("defaultLength":"whole","auto":{"lengths":[15,"whole"],"defaultLength":15,"allowPreference":true},)"
        R"("off":false,"archived":false,"listed":false,"linkOff":true,"hasPassword":true,"showSoonest":true,)"
        R"("showLocation":false,"showHost":true,"hostFirstName":true,)"
        R"("hide":{"on":true,"before":"09:00","after":"17:30","weekdays":[7,1]},)"
        R"("overrides":{"pacing":{"gapMinutes":10}},"bookingsCalendarId":"cal1",)"
        R"("bookTo":{"kind":"custom","details":"Main St 1","name":"Office"},"url":"u/intro",)"
        R"("lengthUrls":[{"length":30,"url":"u/intro/30"},{"length":"whole","url":"u/intro/whole"}],"colour":"red"})");
}

// Lets json::DecodeError through. Only failures() catches it, so in the other tests a page that
// doesn't decode ends the test with an exception.
AdminPage adminPageDecode(const QJsonObject& object)
{
    return json::decodeValue<AdminPage>(object);
}

// The brackets make any JSON value an array element, so the text {} is parsed as [{}] and comes
// back as an empty object. Malformed text gives Undefined, which would make with() remove the key
// instead of setting it.
QJsonValue parseValue(const char* text)
{
    return QJsonDocument::fromJson("[" + QByteArray(text) + "]").array().at(0);
}

} // namespace

// Lets PageHide be a column type in hideEncoding_data. The macro has to stand at global scope,
// hence its place after the anonymous namespace.
Q_DECLARE_METATYPE(PageHide)

class TestAdminPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKey()
    {
        const AdminPage page = adminPageDecode(fullPage());
        QCOMPARE(page.id, std::optional<QString>(u"p1"_s));
        QCOMPARE(page.lengths, (QList<Length> { Length::ofMinutes(30), Length::ofMinutes(60) }));
        QVERIFY(page.defaultLength.isWhole());
        QCOMPARE(page.autoLengths->lengths, (QList<Length> { Length::ofMinutes(15), Length::whole() }));
        QVERIFY(page.autoLengths->allowPreference);
        QCOMPARE(page.listed, std::optional<bool>(false));
        // Weekdays keep the order of the JSON, 7 before 1; sorting them while decoding would fail
        // here.
        QCOMPARE(page.hide->weekdays, std::optional<QList<qint64>>(QList<qint64> { 7, 1 }));
        QCOMPARE(page.hide->after, std::optional<QString>(u"17:30"_s));
        QCOMPARE(page.overrides->pacing->gapMinutes, std::optional<qint64>(10));
        // The fixture's overrides hold pacing alone, so a group that isn't written must stay
        // absent beside one that is.
        QVERIFY(!page.overrides->calendar);
        QCOMPARE(page.bookTo->name, std::optional<QString>(u"Office"_s));
        QVERIFY(!page.bookTo->resourceId);
        QCOMPARE(page.lengthUrls->size(), 2);
        QVERIFY(page.lengthUrls->at(1).length.isWhole());
        QCOMPARE(page.lengthUrls->at(1).url, u"u/intro/whole"_s);
        // An id wins over the slug: this page has p1 and intro, and p1 is the stable id.
        QCOMPARE(page.stableId(), u"p1"_s);
    }

    // Missing and null optional keys leave every optional field absent; flags are never defaulted.
    void absentOptionals_data()
    {
        // The column holds a QJsonValue so that Undefined and Null stay distinct. Undefined makes
        // with() remove the key, while Null is stored under it.
        QTest::addColumn<QJsonValue>("fill");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    void absentOptionals()
    {
        QFETCH(QJsonValue, fill);
        QJsonObject object = minimalPage();
        // The missing row removes keys that the smallest page never had, so it decodes that page
        // unchanged; the null row adds a null for each key. A new optional field needs its key
        // here and a check below.
        for (const char* key : { "id", "description", "auto", "off", "archived", "listed", "linkOff", "hasPassword",
                 "showSoonest", "showLocation", "showHost", "hostFirstName", "hide", "overrides", "bookingsCalendarId",
                 "bookTo", "lengthUrls" })
            object = with(object, QLatin1StringView(key), fill);
        const AdminPage page = adminPageDecode(object);
        QVERIFY(!page.id && !page.description && !page.autoLengths && !page.bookingsCalendarId);
        // On an optional flag such as listed, the negation asks whether a value is present, not
        // whether it is true. A flag defaulted to false would fail here.
        QVERIFY(!page.off && !page.archived && !page.listed && !page.linkOff && !page.hasPassword);
        QVERIFY(!page.showSoonest && !page.showLocation && !page.showHost && !page.hostFirstName);
        QVERIFY(!page.hide && !page.overrides && !page.bookTo && !page.lengthUrls);
        QCOMPARE(page.stableId(), u"intro"_s);
        QVERIFY(page == adminPageDecode(minimalPage()));
    }

    void stableId_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("stableId");

        QTest::newRow("id") << QJsonValue(u"p9"_s) << u"p9"_s;
        QTest::newRow("no id") << QJsonValue(QJsonValue::Undefined) << u"intro"_s;
        QTest::newRow("null id") << QJsonValue(QJsonValue::Null) << u"intro"_s;
        // Only an absent id falls back to the slug. Empty text counts as an id and comes back
        // empty, so the fallback must not test for emptiness.
        QTest::newRow("empty id") << QJsonValue(u""_s) << u""_s;
    }

    void stableId()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QString, stableId);
        QCOMPARE(adminPageDecode(with(minimalPage(), u"id"_s, id)).stableId(), stableId);
    }

    // Empty lists stay present and empty; lengths keep their order and kinds.
    void lists()
    {
        // lengths is a required key, yet its list may be empty. lengthUrls is optional, so an
        // empty list there has to be told apart from no list.
        const AdminPage empty
            = adminPageDecode(with(with(minimalPage(), u"lengths"_s, QJsonArray {}), u"lengthUrls"_s, QJsonArray {}));
        QVERIFY(empty.lengths.isEmpty());
        QVERIFY(empty.lengthUrls && empty.lengthUrls->isEmpty());
        const AdminPage mixed = adminPageDecode(with(minimalPage(), u"lengths"_s, QJsonArray { 30, u"whole"_s }));
        QCOMPARE(mixed.lengths, (QList<Length> { Length::ofMinutes(30), Length::whole() }));
        // The kind alone is enough for bookTo, even when it is custom: details and name may be
        // missing.
        const AdminPage custom
            = adminPageDecode(with(minimalPage(), u"bookTo"_s, QJsonObject { { u"kind"_s, u"custom"_s } }));
        QCOMPARE(custom.bookTo->kind, u"custom"_s);
        QVERIFY(!custom.bookTo->details && !custom.bookTo->name && !custom.bookTo->resourceId);
    }

    // The first offending key in field order is the error; one bad nested value fails the page.
    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        // Each row but the last two breaks the smallest page in one place, so the expected path
        // can name only that fault. For a required key, null fails just as a missing key does.
        const QJsonObject base = minimalPage();
        QTest::newRow("url missing") << with(base, u"url"_s, QJsonValue::Undefined) << "url";
        QTest::newRow("url null") << with(base, u"url"_s, QJsonValue::Null) << "url";
        QTest::newRow("slug missing") << with(base, u"slug"_s, QJsonValue::Undefined) << "slug";
        QTest::newRow("title as number") << with(base, u"title"_s, 3) << "title";
        QTest::newRow("id as number") << with(base, u"id"_s, 12) << "id";
        QTest::newRow("description as list") << with(base, u"description"_s, QJsonArray {}) << "description";
        QTest::newRow("lengths missing") << with(base, u"lengths"_s, QJsonValue::Undefined) << "lengths";
        QTest::newRow("lengths null") << with(base, u"lengths"_s, QJsonValue::Null) << "lengths";
        // List positions count from zero: 30 at index 0 decodes, and the Boolean after it is
        // reported as lengths[1].
        QTest::newRow("length as Boolean") << with(base, u"lengths"_s, QJsonArray { 30, true }) << "lengths[1]";
        QTest::newRow("length fraction") << with(base, u"lengths"_s, QJsonArray { 22.5 }) << "lengths[0]";
        QTest::newRow("defaultLength missing")
            << with(base, u"defaultLength"_s, QJsonValue::Undefined) << "defaultLength";
        QTest::newRow("defaultLength null") << with(base, u"defaultLength"_s, QJsonValue::Null) << "defaultLength";
        // An empty object is searched for its fields and fails at the first required one,
        // auto.lengths. A list in the same place, two rows down, fails at auto itself.
        QTest::newRow("auto empty") << with(base, u"auto"_s, QJsonObject {}) << "auto.lengths";
        QTest::newRow("auto without allowPreference")
            << with(base, u"auto"_s, parseValue(R"({"lengths":[30],"defaultLength":30})")) << "auto.allowPreference";
        QTest::newRow("auto as list") << with(base, u"auto"_s, QJsonArray { 30 }) << "auto";
        // Flags accept JSON Booleans only. Neither the number 1 nor the text true is converted.
        QTest::newRow("off as 1") << with(base, u"off"_s, 1) << "off";
        QTest::newRow("off as text") << with(base, u"off"_s, u"true"_s) << "off";
        QTest::newRow("hostFirstName as text") << with(base, u"hostFirstName"_s, u"no"_s) << "hostFirstName";
        QTest::newRow("hide empty") << with(base, u"hide"_s, QJsonObject {}) << "hide.on";
        QTest::newRow("weekday as name") << with(base, u"hide"_s, parseValue(R"({"on":true,"weekdays":["Monday"]})"))
                                         << "hide.weekdays[0]";
        QTest::newRow("before as number")
            << with(base, u"hide"_s, parseValue(R"({"on":false,"before":900})")) << "hide.before";
        // The path names every level down to the bad value. Here maxPerWeek holds the text 2 where
        // a number is needed.
        QTest::newRow("bad override") << with(base, u"overrides"_s, parseValue(R"({"limits":{"maxPerWeek":"2"}})"))
                                      << "overrides.limits.maxPerWeek";
        QTest::newRow("bookTo empty") << with(base, u"bookTo"_s, QJsonObject {}) << "bookTo.kind";
        QTest::newRow("bookTo name as number")
            << with(base, u"bookTo"_s, parseValue(R"({"kind":"custom","name":1})")) << "bookTo.name";
        QTest::newRow("lengthUrl without url")
            << with(base, u"lengthUrls"_s, parseValue(R"([{"length":30,"url":"a"},{"length":60}])"))
            << "lengthUrls[1].url";
        QTest::newRow("lengthUrl length null")
            << with(base, u"lengthUrls"_s, parseValue(R"([{"length":null,"url":"a"}])")) << "lengthUrls[0].length";
        // This row and the next break two keys each, and the path names the one decoded first: id
        // ahead of slug, then lengths ahead of url. Reordering the fields in the decoder can
        // change both results.
        QTest::newRow("id before slug") << with(with(base, u"slug"_s, QJsonValue::Undefined), u"id"_s, false) << "id";
        QTest::newRow("lengths before url")
            << with(with(base, u"url"_s, QJsonValue::Undefined), u"lengths"_s, QJsonValue::Null) << "lengths";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        // QFAIL is reached only when nothing was thrown. The catch takes DecodeError alone, so
        // another kind of exception isn't mistaken for a refused page.
        try {
            adminPageDecode(object);
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            QCOMPARE(error.pathText(), path);
        }
    }

    // Every stored field takes part in equality and hashing; an absent value differs from any present one.
    void equalityAndHashing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");

        // A hiding rule that is present but off is still not the same as no rule. The rows with
        // empty overrides, id and lengthUrls make the same point for their fields.
        QTest::newRow("hide off vs none") << u"hide"_s << parseValue(R"({"on":false})");
        QTest::newRow("empty overrides vs none") << u"overrides"_s << parseValue("{}");
        QTest::newRow("listed true vs absent") << u"listed"_s << QJsonValue(true);
        QTest::newRow("empty id vs none") << u"id"_s << QJsonValue(u""_s);
        QTest::newRow("empty lengthUrls vs none") << u"lengthUrls"_s << parseValue("[]");
        QTest::newRow("whole default length") << u"defaultLength"_s << QJsonValue(u"whole"_s);
        // Compares [30,30] with the base page's [30]. A repeated length counts, so treating the
        // lengths as a set would fail here.
        QTest::newRow("length order") << u"lengths"_s << parseValue("[30,30]");
        QTest::newRow("bookTo") << u"bookTo"_s << parseValue(R"({"kind":"video"})");
    }

    void equalityAndHashing()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const AdminPage original = adminPageDecode(minimalPage());
        const AdminPage changed = adminPageDecode(with(minimalPage(), key, value));
        QVERIFY(original != changed);
        // Unequal values may share a hash in general, so this asks for more than a hash set needs.
        // It shows that the changed field goes into the hash.
        QVERIFY(qHash(original) != qHash(changed));
        // The second decode is a separate object, so equality and hash have to come from the
        // values held.
        QVERIFY(changed == adminPageDecode(with(minimalPage(), key, value)));
        QCOMPARE(qHash(changed), qHash(adminPageDecode(with(minimalPage(), key, value))));
    }

    void fullPageEquality()
    {
        const AdminPage page = adminPageDecode(fullPage());
        QVERIFY(page == adminPageDecode(fullPage()));
        QCOMPARE(qHash(page), qHash(adminPageDecode(fullPage())));
        AdminPage archived = page;
        archived.archived = true;
        // The copy must own its nested values. Setting its gap to 11 has to leave the 10 in page
        // alone; if the two shared the overrides, they would still compare equal.
        AdminPage otherOverride = page;
        otherOverride.overrides->pacing->gapMinutes = 11;
        QVERIFY(archived != page && otherOverride != page);
        // Four pages go in and three remain, because the last is a fresh decode equal to the
        // first. The outer parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE((QSet<AdminPage> { page, archived, otherOverride, adminPageDecode(fullPage()) }).size(), 3);
    }

    // The hiding rule writes only what it holds and reads back equal.
    void hideEncoding_data()
    {
        QTest::addColumn<PageHide>("hide");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("on only") << PageHide { .on = true } << QByteArray(R"({"on":true})");
        QTest::newRow("empty rule") << PageHide {} << QByteArray(R"({"on":false})");
        QTest::newRow("times") << PageHide { .on = false, .before = u"08:00"_s, .after = u"18:00"_s }
                               << QByteArray(R"({"on":false,"before":"08:00","after":"18:00"})");
        // Weekdays are written as held: not sorted, with the second 7 kept and the 9 not refused.
        QTest::newRow("weekdays as written") << PageHide { .on = true, .weekdays = QList<qint64> { 7, 1, 7, 9 } }
                                             << QByteArray(R"({"on":true,"weekdays":[7,1,7,9]})");
        // An empty list is written as [] and not left out; otherwise it would read back as absent
        // and no longer be equal.
        QTest::newRow("no weekdays") << PageHide { .on = true, .weekdays = QList<qint64> {} }
                                     << QByteArray(R"({"on":true,"weekdays":[]})");
        // Times are kept as plain text, so 9:5 is neither padded nor refused.
        QTest::newRow("odd time kept") << PageHide { .on = true, .before = u"9:5"_s }
                                       << QByteArray(R"({"on":true,"before":"9:5"})");
    }

    void hideEncoding()
    {
        QFETCH(PageHide, hide);
        QFETCH(QByteArray, json);
        // Comparing objects instead of text makes key order and spacing irrelevant.
        QCOMPARE(hide.toJson(), QJsonDocument::fromJson(json).object());
        QVERIFY(json::decodeValue<PageHide>(hide.toJson()) == hide);
        QVERIFY(json::decode<PageHide>(json) == hide);
    }

    void hideNulls()
    {
        const PageHide hide = json::decode<PageHide>(R"({"on":true,"before":null,"after":null,"weekdays":null})");
        QVERIFY(hide == PageHide { .on = true });
        // Nulls that were read in aren't written out again: on is the only key left.
        QCOMPARE(hide.toJson().keys(), QStringList { u"on"_s });
        QVERIFY(PageHide {} != (PageHide { .weekdays = QList<qint64> {} }));
        QVERIFY(qHash(PageHide {}) != qHash(PageHide { .weekdays = QList<qint64> {} }));
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
TOLVA_TEST_GUILESS_MAIN(TestAdminPage)
#include "tst_AdminPage.moc"
