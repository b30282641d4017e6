/*
 * Checks how a private link is decoded, encoded, compared and written as text for a time zone and
 * locale. The tests build their links from linkObject, either by changing a key before decoding or
 * by replacing the range through linkFrom. The zone is passed to span() and title(), but the
 * locale is the process-wide default of QLocale. For that reason init sets it before every test
 * call, including each row of a table, and span then sets its own.
 */
#include "TestMain.h"
#include "records/PrivateLink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Berlin is one hour ahead of UTC in winter and two in summer, so the rows also cross a clock
// change.
const QTimeZone berlin("Europe/Berlin");

// A wall-clock time in Berlin as a UTC instant.
QDateTime local(int month, int day, int hour, int year = 2024)
{
    // The month and day are read on Berlin's calendar: local(5, 3, 9) is 07:00 UTC on 3 May 2024,
    // as summer time is two hours ahead.
    return QDateTime(QDate(year, month, day), QTime(hour, 0), berlin).toUTC();
}

// The range from 07:00 to 09:00 UTC is 09:00 to 11:00 in Berlin, which the title rows rely on.
// There is no windows key, and the unknown key "extra" has to be ignored by the decoder.
QJsonObject linkObject()
{
    return QJsonDocument::fromJson(R"({"token":"tok1","structureId":"s1","pageId":"p1","pageTitle":"Intro",)"
                                   R"("pageSlug":"intro","length":30,"from":"2024-05-12T07:00:00Z",)"
                                   R"("to":"2024-05-12T09:00:00Z","url":"https://example.org/p/tok1",)"
                                   R"("createdAt":"2024-05-01T10:00:00Z","extra":[1]})")
        .object();
}

PrivateLink privateLinkDecodeObject(const QJsonObject& object)
{
    return json::decodeValue<PrivateLink>(object);
}

// Sets the range directly on a decoded link, so the dates needn't be written as JSON and the other
// fields stay valid.
PrivateLink linkFrom(const QDateTime& from, const QDateTime& to)
{
    PrivateLink link = privateLinkDecodeObject(linkObject());
    link.from = from;
    link.to = to;
    return link;
}

} // namespace

class TestPrivateLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Puts the C locale back once the last test has run, as the default outlives the test object.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Whole days name days only; ranges with times name the times; the end is the second before `to`.
    void span_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("text");

        QTest::newRow("one whole day") << "en_US" << local(5, 12, 0) << local(5, 13, 0) << "May 12";
        // Days of one month name the month once, where the locale writes it.
        QTest::newRow("days of one month") << "en_US" << local(5, 12, 0) << local(5, 15, 0) << "May 12–14";
        // May reads the same in short and long form, so January is needed to show that the short
        // month name is used.
        QTest::newRow("January days") << "en_US" << local(1, 6, 0) << local(1, 8, 0) << "Jan 6–7";
        QTest::newRow("days across months") << "en_US" << local(10, 30, 0) << local(11, 2, 0) << "Oct 30 – Nov 1";
        QTest::newRow("days across years")
            << "en_US" << local(12, 31, 0, 2024) << local(1, 2, 0, 2025) << "Dec 31 – Jan 1";
        // The month has to be compared together with its year. By month alone, both ends would
        // look like days of one May and be joined into a single range.
        QTest::newRow("same month, other year")
            << "en_US" << local(5, 12, 0, 2024) << local(5, 13, 0, 2025) << "May 12 – May 12";
        QTest::newRow("times on one day") << "en_US" << local(5, 3, 9) << local(5, 3, 11) << "May 3, 09:00 – 11:00";
        // The last second is 23:59:59 on 3 May, so one date is written, though the end time shown
        // is that of `to`.
        QTest::newRow("until midnight is one day")
            << "en_US" << local(5, 3, 22) << local(5, 4, 0) << "May 3, 10:00 – 12:00";
        QTest::newRow("times across days")
            << "en_US" << local(5, 3, 22) << local(5, 4, 1) << "May 3 10:00 – May 4 01:00";
        // Starting at midnight isn't enough for whole days: the end at 09:00 makes both times
        // appear.
        QTest::newRow("from midnight to a time")
            << "en_US" << local(5, 3, 0) << local(5, 5, 9) << "May 3 12:00 – May 5 09:00";
        // 31 March 2024 has just 23 hours in Berlin, so whole days must be recognised by midnight
        // at both ends and not by counting 24 hours.
        QTest::newRow("over the spring change") << "en_US" << local(3, 31, 0) << local(4, 1, 0) << "Mar 31";
        // The joined form follows the locale's own order, here with the month after the days and
        // the full stop after the last day only.
        QTest::newRow("German whole days") << "de_DE" << local(5, 12, 0) << local(5, 15, 0) << "12–14. Mai";
        QTest::newRow("German times") << "de_DE" << local(5, 3, 22) << local(5, 4, 1) << "3. Mai 22:00 – 4. Mai 01:00";
        QTest::newRow("Japanese day") << "ja_JP" << local(5, 12, 0) << local(5, 13, 0) << "5月12日";
        // The C locale writes the day as the links' "Created" day does.
        QTest::newRow("C locale day") << "C" << local(5, 12, 0) << local(5, 13, 0) << "May 12";
        QTest::newRow("British days") << "en_GB" << local(5, 12, 0) << local(5, 15, 0) << "12–14 May";
        QTest::newRow("French days") << "fr_FR" << local(5, 12, 0) << local(5, 15, 0) << "12–14 mai";
        QTest::newRow("Japanese days") << "ja_JP" << local(5, 12, 0) << local(5, 15, 0) << "5月12日–14日";
        QTest::newRow("Canadian days") << "en_CA" << local(5, 12, 0) << local(5, 15, 0) << "May 12–14";
    }

    void span()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, text);
        // span() takes no locale, so the row's locale has to be the default before the call.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(linkFrom(from, to).span(berlin), text);
    }

    // Day boundaries are judged in the zone passed in, not the user's.
    void spanZone()
    {
        const PrivateLink link = linkFrom(local(5, 12, 0), local(5, 13, 0));
        QCOMPARE(link.span(QTimeZone::utc()), u"May 12 12:00 – May 13 12:00"_s);
    }

    void title_data()
    {
        // A QJsonValue column can hold both forms of a length, text and number.
        QTest::addColumn<QJsonValue>("length");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << QJsonValue(u"whole"_s) << "Intro · Whole · May 12, 09:00 – 11:00";
        // Any text reads as the whole length; "45" isn't parsed as 45 minutes.
        QTest::newRow("any text") << QJsonValue(u"45"_s) << "Intro · Whole · May 12, 09:00 – 11:00";
        // 90 minutes are written as one hour and the remaining 30 minutes, 1h30.
        QTest::newRow("90 minutes") << QJsonValue(90) << "Intro · 1h30 · May 12, 09:00 – 11:00";
    }

    void title()
    {
        QFETCH(QJsonValue, length);
        QFETCH(QString, text);
        QCOMPARE(privateLinkDecodeObject(with(linkObject(), u"length"_s, length)).title(berlin), text);
    }

    // Absent windows offer the whole range; an empty list offers nothing.
    void spans()
    {
        const PrivateLink whole = privateLinkDecodeObject(linkObject());
        QVERIFY(!whole.windows);
        QCOMPARE(whole.spans(), (QList<PrivateLink::Part> { { whole.from, whole.to } }));
        // Null counts as absent and so offers the whole range, unlike the empty list below.
        QVERIFY(!privateLinkDecodeObject(with(linkObject(), u"windows"_s, QJsonValue::Null)).windows);

        const PrivateLink none = privateLinkDecodeObject(with(linkObject(), u"windows"_s, QJsonArray {}));
        QVERIFY(none.windows && none.spans().isEmpty());

        // The windows overlap and the later start comes first. spans() must still return two parts
        // with 08:00 in front, so it neither sorts nor merges them.
        const QJsonArray unsorted { QJsonObject { { u"from"_s, u"2024-05-12T08:00:00Z"_s },
                                        { u"to"_s, u"2024-05-12T08:30:00Z"_s } },
            QJsonObject { { u"from"_s, u"2024-05-12T07:00:00Z"_s }, { u"to"_s, u"2024-05-12T10:00:00Z"_s } } };
        const PrivateLink given = privateLinkDecodeObject(with(linkObject(), u"windows"_s, unsorted));
        QCOMPARE(given.spans().size(), 2);
        QCOMPARE(given.spans().first().from, QDateTime(QDate(2024, 5, 12), QTime(8, 0), Qt::UTC));
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("path");

        QJsonObject noUrl = linkObject();
        noUrl.remove(u"url"_s);
        QTest::newRow("url missing") << noUrl << "url";
        QTest::newRow("createdAt null") << with(linkObject(), u"createdAt"_s, QJsonValue::Null) << "createdAt";
        QTest::newRow("length fraction") << with(linkObject(), u"length"_s, 30.5) << "length";
        // The length is required here, so null fails, whereas a poll's null length simply reads as
        // absent.
        QTest::newRow("length null") << with(linkObject(), u"length"_s, QJsonValue::Null) << "length";
        QTest::newRow("window without to")
            << with(linkObject(), u"windows"_s, QJsonArray { QJsonObject { { u"from"_s, u"2024-05-12T07:00:00Z"_s } } })
            << "windows[0].to";
        // Windows may be missing or null, but a value of the wrong type fails instead of being
        // taken as absent.
        QTest::newRow("windows as object") << with(linkObject(), u"windows"_s, QJsonObject {}) << "windows";
    }

    void failures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, path);
        QCOMPARE(failurePath<PrivateLink>(object), path);
    }

    // The encoder mirrors the decoder and leaves absent windows out.
    void encoding()
    {
        const PrivateLink link = privateLinkDecodeObject(linkObject());
        const QJsonObject encoded = link.toJson();
        QVERIFY(!encoded.contains(u"windows"_s));
        QCOMPARE(encoded.value(u"length"_s), QJsonValue(30));
        // Times are written in UTC with a Z and without fractions of a second, the same form as
        // the input.
        QCOMPARE(encoded.value(u"from"_s), QJsonValue(u"2024-05-12T07:00:00Z"_s));
        QCOMPARE(privateLinkDecodeObject(encoded), link);

        const PrivateLink whole = privateLinkDecodeObject(with(linkObject(), u"length"_s, u"whole"_s));
        PrivateLink windowed = whole;
        // An empty list has to be written as [], because leaving it out would turn a link that
        // offers nothing into one that offers its whole range.
        windowed.windows = QList<PrivateLink::Part> {};
        QCOMPARE(windowed.toJson().value(u"windows"_s), QJsonValue(QJsonArray {}));
        QCOMPARE(whole.toJson().value(u"length"_s), QJsonValue(u"whole"_s));
        QCOMPARE(privateLinkDecodeObject(windowed.toJson()), windowed);
    }

    // Values compare every field; lists of links are keyed by token alone.
    void identityAndEquality()
    {
        const PrivateLink link = privateLinkDecodeObject(linkObject());
        PrivateLink otherPage = link;
        otherPage.pageId = u"p2"_s;
        QVERIFY(otherPage != link);
        // Links that differ in a field can still share an id, so a matching id doesn't mean that
        // the content is unchanged.
        QCOMPARE(otherPage.id(), link.id());

        PrivateLink emptyWindows = link;
        emptyWindows.windows = QList<PrivateLink::Part> {};
        QVERIFY(emptyWindows != link);
        // The second link equals the first and drops out, while the changed page and the empty
        // windows each stay: three of four remain. The set therefore compares whole values, not
        // ids.
        QCOMPARE(
            (QSet<PrivateLink> { link, privateLinkDecodeObject(linkObject()), otherPage, emptyWindows }).size(), 3);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPrivateLink)
#include "tst_PrivateLink.moc"
