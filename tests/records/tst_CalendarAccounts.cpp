/*
 * Decodes the connection status of two calendar services and a list of calendars, then checks the
 * answers derived from them: ready, writable and informational. Most rules sit in tables: a slot
 * ending in _data adds the rows, and QTest then calls the slot of the same name once per row. The
 * names and types given to addColumn() must match those in QFETCH, or the fetch fails at run time.
 * The failure tables expect the path of the offending key, as reported by failurePath().
 */
#include "TestMain.h"
#include "records/CalendarInfo.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// T appears only in the return type, so it cannot be deduced and callers have to name it.
// QByteArray measures the text up to its terminating zero byte.
template <typename T> T decode(const char* text)
{
    return json::decode<T>(QByteArray(text));
}

} // namespace

class TestCalendarAccounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Besides the stored values this shows what may be left out inside nested objects: the client
    // has no "from" and the availability calendar has no "summary". The key "unknown" is passed
    // over.
    void googleStatusEveryKey()
    {
        const GoogleStatus status = decode<GoogleStatus>(
            R"({"source":"server","connected":true,"needsReconnect":false,"accountEmail":"me@x","lastError":"e",)"
            R"("redirectUri":"https:\/\/x\/cb","client":{"configured":true,"clientId":"cid"},)"
            R"("availabilityCalendar":{"id":"avail"},"manualCalendar":{"id":"whole","summary":"Whole"},)"
            R"("bookingsCalendar":{"id":"b1","summary":"Bookings"},"bookingsCalendars":[{"id":"b1"},{"id":"b2"}],)"
            R"("inviteClients":true,"disabledCalendars":["x","y"],"upcomingBookings":3,"unknown":[1]})");
        QCOMPARE(status.accountEmail, std::optional<QString>(u"me@x"_s));
        QVERIFY(status.client->configured);
        QCOMPARE(status.client->clientId, std::optional<QString>(u"cid"_s));
        QVERIFY(!status.client->from);
        QCOMPARE(status.availabilityCalendar->id, u"avail"_s);
        QVERIFY(!status.availabilityCalendar->summary);
        QCOMPARE(status.manualCalendar->summary, std::optional<QString>(u"Whole"_s));
        QCOMPARE(status.bookingsCalendars->size(), 2);
        QCOMPARE(status.bookingsCalendars->at(1).id, u"b2"_s);
        QCOMPARE(status.disabledCalendars, std::optional<QStringList>(QStringList { u"x"_s, u"y"_s }));
        QCOMPARE(status.upcomingBookings, std::optional<qint64>(3));
        // Ready because connected is true and needsReconnect is false; the source "server" adds
        // nothing by itself.
        QVERIFY(status.ready());
    }

    // An empty answer is a status with nothing known, and not ready.
    void googleStatusEmpty()
    {
        // Null counts as absent for a nested object and for a list, just as a key that is not
        // there does.
        const GoogleStatus status = decode<GoogleStatus>(R"({"client":null,"bookingsCalendars":null})");
        QVERIFY(!status.source && !status.connected && !status.client && !status.bookingsCalendars);
        QVERIFY(!status.ready());
        // A status that was never decoded has to give the same answer as an empty one.
        QVERIFY(!GoogleStatus().ready());
        // An empty list stays a present, empty list.
        const GoogleStatus emptyList = decode<GoogleStatus>(R"({"bookingsCalendars":[]})");
        QVERIFY(emptyList.bookingsCalendars && emptyList.bookingsCalendars->isEmpty());
    }

    // The rows spell out one rule. The exact source "demo" is ready whatever the other keys say;
    // otherwise connected must be true and needsReconnect must not be true. For example, "demo"
    // with needsReconnect true is ready, while connected true with needsReconnect true is not.
    void googleReady_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ready");

        QTest::newRow("demo, not connected") << QByteArray(R"({"source":"demo","connected":false})") << true;
        QTest::newRow("demo needing reconnect") << QByteArray(R"({"source":"demo","needsReconnect":true})") << true;
        // The source is compared with case. "Demo" misses the shortcut, and with connected absent
        // the ordinary rule then gives false.
        QTest::newRow("Demo in capitals") << QByteArray(R"({"source":"Demo"})") << false;
        QTest::newRow("connected") << QByteArray(R"({"connected":true})") << true;
        // A null flag reads as absent, which counts as no reconnect needed.
        QTest::newRow("needsReconnect null") << QByteArray(R"({"connected":true,"needsReconnect":null})") << true;
        QTest::newRow("needsReconnect false") << QByteArray(R"({"connected":true,"needsReconnect":false})") << true;
        QTest::newRow("needsReconnect true") << QByteArray(R"({"connected":true,"needsReconnect":true})") << false;
        QTest::newRow("connected absent") << QByteArray(R"({"source":"server"})") << false;
        QTest::newRow("not connected") << QByteArray(R"({"connected":false})") << false;
    }

    void googleReady()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ready);
        // The local variable json does not get in the way of the namespace: a name in front of ::
        // is looked up among namespaces and types, not variables.
        QCOMPARE(json::decode<GoogleStatus>(json).ready(), ready);
    }

    // One bad key, nested or listed, fails the whole status.
    void googleFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        // Text is not converted to a Boolean, even when it spells one.
        QTest::newRow("connected as text") << QByteArray(R"({"connected":"true"})") << u"connected"_s;
        QTest::newRow("source as number") << QByteArray(R"({"source":1})") << u"source"_s;
        // The calendar as a whole may be absent, but once present it must carry an id. The path
        // joins the outer and inner key with a dot.
        QTest::newRow("calendar without id")
            << QByteArray(R"({"availabilityCalendar":{"summary":"A"}})") << u"availabilityCalendar.id"_s;
        QTest::newRow("calendar id null") << QByteArray(R"({"manualCalendar":{"id":null}})") << u"manualCalendar.id"_s;
        QTest::newRow("client without configured")
            << QByteArray(R"({"client":{"clientId":"c"}})") << u"client.configured"_s;
        // The path stops at "client" because the value is not an object, so there is no inner key
        // to blame.
        QTest::newRow("client as text") << QByteArray(R"({"client":"none"})") << u"client"_s;
        // Null means absent for an optional key but not for a list element, where it fails with
        // its zero-based position.
        QTest::newRow("null in bookingsCalendars")
            << QByteArray(R"({"bookingsCalendars":[{"id":"a"},null]})") << u"bookingsCalendars[1]"_s;
        // A single text is not taken as a list of one.
        QTest::newRow("disabledCalendars as text")
            << QByteArray(R"({"disabledCalendars":"x"})") << u"disabledCalendars"_s;
        // A count must be a whole number; 2.5 is refused, neither rounded nor cut off.
        QTest::newRow("upcomingBookings fraction")
            << QByteArray(R"({"upcomingBookings":2.5})") << u"upcomingBookings"_s;
        // 1e19 is a whole number but lies above the largest signed 64-bit value, about 9.22e18. It
        // must fail and not wrap around or be clamped.
        QTest::newRow("upcomingBookings beyond 64 bits")
            << QByteArray(R"({"upcomingBookings":1e19})") << u"upcomingBookings"_s;
        QTest::newRow("upcomingBookings as text") << QByteArray(R"({"upcomingBookings":"2"})") << u"upcomingBookings"_s;
    }

    void googleFailures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<GoogleStatus>(json), path);
    }

    void googleCalendarEquality()
    {
        // Only the id is given, so the summary stays absent. That is what sets this value apart
        // from the one with an empty summary below.
        const GoogleStatus::Calendar untitled { u"a"_s };
        QVERIFY(untitled == GoogleStatus::Calendar { u"a"_s });
        QVERIFY(untitled != (GoogleStatus::Calendar { u"a"_s, u""_s }));
        QVERIFY(untitled != GoogleStatus::Calendar { u"b"_s });
        QCOMPARE(qHash(untitled), qHash(GoogleStatus::Calendar { u"a"_s }));
        // The hash, too, tells an absent summary from an empty one.
        QVERIFY(qHash(untitled) != qHash(GoogleStatus::Calendar { u"a"_s, u""_s }));
    }

    void icloudStatus()
    {
        // The colour has no leading "#" and is expected back exactly as sent. The second calendar
        // leaves it out to show that it is optional.
        const ICloudStatus status = decode<ICloudStatus>(
            R"({"connected":true,"username":"me@icloud.com","calendars":[)"
            R"({"id":"home","name":"Home","color":"ff2968ff","readOnly":false},{"id":"hol","name":"Holidays","readOnly":true}]})");
        QVERIFY(status.ready());
        QCOMPARE(status.username, std::optional<QString>(u"me@icloud.com"_s));
        QCOMPARE(status.calendars->size(), 2);
        QCOMPARE(status.calendars->at(0).color, std::optional<QString>(u"ff2968ff"_s));
        QVERIFY(status.calendars->at(1).readOnly);
        QVERIFY(!status.calendars->at(1).color);
    }

    // No row here relies on a source: connected must be true, and needsReconnect may be absent or
    // null but not true.
    void icloudReady_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ready");

        QTest::newRow("connected") << QByteArray(R"({"connected":true})") << true;
        QTest::newRow("needsReconnect null") << QByteArray(R"({"connected":true,"needsReconnect":null})") << true;
        QTest::newRow("needsReconnect true") << QByteArray(R"({"connected":true,"needsReconnect":true})") << false;
        QTest::newRow("not connected") << QByteArray(R"({"connected":false})") << false;
    }

    void icloudReady()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ready);
        QCOMPARE(json::decode<ICloudStatus>(json).ready(), ready);
    }

    void icloudFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        // This status is stricter than the Google one: connected is required, so an empty object
        // that decodes there is refused here, and null is no better than a missing key.
        QTest::newRow("empty answer") << QByteArray("{}") << u"connected"_s;
        QTest::newRow("connected null") << QByteArray(R"({"connected":null})") << u"connected"_s;
        // Numbers are not read as Booleans, so 1 does not stand for true.
        QTest::newRow("connected as 1") << QByteArray(R"({"connected":1})") << u"connected"_s;
        QTest::newRow("username as number") << QByteArray(R"({"connected":true,"username":5})") << u"username"_s;
        // The first calendar is whole, so the path has to point at the second. A missing readOnly
        // is an error and is not filled in with false.
        QTest::newRow("calendar without readOnly") << QByteArray(
            R"({"connected":true,"calendars":[{"id":"a","name":"A","readOnly":true},{"id":"b","name":"B"}]})")
                                                   << u"calendars[1].readOnly"_s;
        QTest::newRow("calendar without name")
            << QByteArray(R"({"connected":true,"calendars":[{"id":"a","readOnly":true}]})") << u"calendars[0].name"_s;
        // An empty object is not accepted in place of an empty list.
        QTest::newRow("calendars as object") << QByteArray(R"({"connected":true,"calendars":{}})") << u"calendars"_s;
    }

    void icloudFailures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<ICloudStatus>(json), path);
    }

    void icloudCalendarEquality()
    {
        // The values are positional: id, name, colour, read-only. Reordering the fields of the
        // struct would change what these braces set.
        const ICloudStatus::Calendar home { u"h"_s, u"Home"_s, std::nullopt, false };
        QVERIFY(home == (ICloudStatus::Calendar { u"h"_s, u"Home"_s, std::nullopt, false }));
        QVERIFY(home != (ICloudStatus::Calendar { u"h"_s, u"Home"_s, std::nullopt, true }));
        // An empty colour is present and therefore differs from no colour.
        QVERIFY(home != (ICloudStatus::Calendar { u"h"_s, u"Home"_s, u""_s, false }));
        QCOMPARE(qHash(home), qHash(ICloudStatus::Calendar { u"h"_s, u"Home"_s, std::nullopt, false }));
        QVERIFY(qHash(home) != qHash(ICloudStatus::Calendar { u"h"_s, u"Home"_s, std::nullopt, true }));
    }

    void calendarInfo()
    {
        // The list itself is the root of the JSON, with no object around it. A null "primary" in
        // the second entry becomes absent, not false.
        const QList<CalendarInfo> calendars = json::decode<QList<CalendarInfo>>(
            R"([{"id":"me@x","summary":"Me","accessRole":"owner","primary":true,"backgroundColor":"9fe1e7"},)"
            R"({"id":"team","summary":"Team","primary":null}])");
        QCOMPARE(calendars.size(), 2);
        QCOMPARE(calendars[0].primary, std::optional<bool>(true));
        QCOMPARE(calendars[0].backgroundColor, std::optional<QString>(u"9fe1e7"_s));
        QVERIFY(!calendars[1].accessRole && !calendars[1].primary && !calendars[1].backgroundColor);
    }

    // One calendar without a title fails the whole list.
    void calendarInfoFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        // With a list at the root the path starts with the position and has no key before it: the
        // second entry lacks its summary, hence [1].summary.
        QTest::newRow("summary missing") << QByteArray(R"([{"id":"a","summary":"A"},{"id":"b"}])") << u"[1].summary"_s;
        QTest::newRow("id null") << QByteArray(R"([{"id":null,"summary":"A"}])") << u"[0].id"_s;
        QTest::newRow("primary as text") << QByteArray(R"([{"id":"a","summary":"A","primary":"true"}])")
                                         << u"[0].primary"_s;
        QTest::newRow("colour as number")
            << QByteArray(R"([{"id":"a","summary":"A","backgroundColor":255}])") << u"[0].backgroundColor"_s;
    }

    void calendarInfoFailures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<QList<CalendarInfo>>(json), path);
    }

    // Writing is allowed for exactly "owner" and "writer", compared with case. Other roles, and no
    // role, count as not writable.
    void writable_data()
    {
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<bool>("writable");

        // The optional is spelled out because QTest compares the type of a streamed value with
        // that of its column; a bare QString would not match.
        QTest::newRow("owner") << std::optional<QString>(u"owner"_s) << true;
        QTest::newRow("writer") << std::optional<QString>(u"writer"_s) << true;
        QTest::newRow("Owner") << std::optional<QString>(u"Owner"_s) << false;
        QTest::newRow("reader") << std::optional<QString>(u"reader"_s) << false;
        QTest::newRow("freeBusyReader") << std::optional<QString>(u"freeBusyReader"_s) << false;
        QTest::newRow("absent") << std::optional<QString>() << false;
    }

    void writable()
    {
        QFETCH(std::optional<QString>, role);
        QFETCH(bool, writable);
        // Only the role varies between rows; the id and summary are fixed. Designated initialisers
        // must follow the order in which the fields are declared.
        QCOMPARE((CalendarInfo { .id = u"c"_s, .summary = u"C"_s, .accessRole = role }.writable()), writable);
    }

    // Google's generated calendars: "#holiday", "#contacts" or "#weeknum", an at sign and the
    // group-calendar domain at the very end of the id.
    void informational_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("informational");

        QTest::newRow("holidays") << u"en.german#holiday@group.v.calendar.google.com"_s << true;
        QTest::newRow("contacts") << u"addressbook#contacts@group.v.calendar.google.com"_s << true;
        QTest::newRow("week numbers") << u"e_2_en#weeknum@group.v.calendar.google.com"_s << true;
        // Nothing has to come before the hash sign.
        QTest::newRow("no prefix") << u"#holiday@group.v.calendar.google.com"_s << true;
        QTest::newRow("official holidays") << u"en.german.official#holiday@group.v.calendar.google.com"_s << true;
        // The match must be tied to the end of the id; finding the domain somewhere inside it is
        // not enough.
        QTest::newRow("something after the domain") << u"en.german#holiday@group.v.calendar.google.com.evil"_s << false;
        // In many regular expression dialects "$" also matches just before a final newline. This
        // row demands that the match reach the true end of the text.
        QTest::newRow("newline after the domain") << u"en.german#holiday@group.v.calendar.google.com\n"_s << false;
        QTest::newRow("no hash") << u"en.germanholiday@group.v.calendar.google.com"_s << false;
        QTest::newRow("capitals") << u"en.german#HOLIDAY@group.v.calendar.google.com"_s << false;
        QTest::newRow("capital domain") << u"en.german#holiday@group.v.calendar.Google.com"_s << false;
        // An unescaped dot in a pattern would match the "x" here and wrongly accept the id.
        QTest::newRow("dot is only a dot") << u"en.german#holiday@groupxv.calendar.google.com"_s << false;
        // Group calendars people create lack the "v." part of the domain and the word after a hash
        // sign.
        QTest::newRow("own group calendar") << u"abc123@group.calendar.google.com"_s << false;
        QTest::newRow("other word") << u"en#birthday@group.v.calendar.google.com"_s << false;
        // The extra "s" stands between the known word and the at sign, so a test for "#holiday"
        // alone would let this through.
        QTest::newRow("word must end at the at sign") << u"en#holidays@group.v.calendar.google.com"_s << false;
        QTest::newRow("personal") << u"me@gmail.com"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void informational()
    {
        QFETCH(QString, id);
        QFETCH(bool, informational);
        // The summary is "Holidays" in all rows, including those expecting false, so the result
        // has to come from the id and not the title.
        QCOMPARE((CalendarInfo { .id = id, .summary = u"Holidays"_s }.informational()), informational);
    }

    // One identity, two values: every field takes part in equality and hashing.
    void calendarInfoEquality()
    {
        const CalendarInfo blue { .id = u"c"_s, .summary = u"C"_s, .backgroundColor = u"#0000ff"_s };
        CalendarInfo red = blue;
        red.backgroundColor = u"#ff0000"_s;
        QCOMPARE(red.id, blue.id);
        QVERIFY(red != blue);
        QVERIFY(qHash(red) != qHash(blue));
        CalendarInfo notPrimary = blue;
        // False differs from absent: blue has no primary value, so setting it to false makes
        // another record.
        notPrimary.primary = false;
        QVERIFY(notPrimary != blue);
        // Four values go in and three remain, because the copy of blue is equal to blue and falls
        // together with it.
        QSet<CalendarInfo> set { blue, red, notPrimary, CalendarInfo(blue) };
        QCOMPARE(set.size(), 3);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestCalendarAccounts)
#include "tst_CalendarAccounts.moc"
