/*
 * Checks the records used when calendar files are imported or subscribed to: IcsPreview with its
 * events and invite, ImportResult, and CalendarSubscription. Preview tests build JSON with
 * eventObject() and preview(), decode it, and then ask the result for derived values such as id()
 * or asksForAnswer(). Strictness tests compare the path of the first failure with an expected
 * text. The subscription tests cover which title is shown and how an address from outside is
 * turned into printable ASCII. The table slots ending in _data feed the slot of the same name row
 * by row.
 */
#include "TestMain.h"
#include "records/CalendarSubscription.h"
#include "records/IcsPreview.h"
#include "records/ImportResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include "RecordTestSupport.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// The end stays fixed whatever start is passed, so some tests decode an event that starts after
// its end. Decoding accepts that, since the order of the two is not checked.
QJsonObject eventObject(const QString& uid = u"u1"_s, const QString& start = u"2026-12-15T09:00:00Z"_s)
{
    return {
        { u"uid"_s, uid },
        { u"title"_s, u"Review"_s },
        { u"start"_s, start },
        { u"end"_s, u"2026-12-15T10:00:00Z"_s },
        { u"allDay"_s, false },
        { u"repeats"_s, false },
        { u"attendees"_s, QJsonArray {} },
    };
}

// Sets the one list a preview requires; method, name and invite are added by the tests that need
// them.
QJsonObject preview(const QJsonArray& events)
{
    return { { u"events"_s, events } };
}

IcsPreview::Event decodedEvent(const QJsonObject& object)
{
    return json::decodeValue<IcsPreview::Event>(object);
}

} // namespace

class TestImportRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void previewEveryKey()
    {
        // The unknown key "extra" must be skipped without an error.
        const IcsPreview read = json::decode<IcsPreview>(QByteArray(
            R"({"method":"REQUEST","name":"Team","extra":1,"events":[{"uid":"a","title":"","start":"2026-12-15T09:00:00.250Z",)"
            R"("end":"2026-12-15T10:00:00Z","allDay":false,"repeats":true,"occurrence":true,"location":"Room 2",)"
            R"("description":"Notes","status":"CONFIRMED","organizer":{"email":"o@x","name":"Olga"},)"
            R"("attendees":[{"email":"me@x","partstat":"NEEDS-ACTION"}]}],)"
            R"("invite":{"found":{"calendarId":"c","eventId":"e"},"me":"me@x","response":"needsAction"}})"));
        QCOMPARE(read.method, std::optional(u"REQUEST"_s));
        QCOMPARE(read.name, std::optional(u"Team"_s));
        QCOMPARE(read.events.size(), 1);
        const IcsPreview::Event& first = read.events.first();
        // An empty title is kept as it is; only a missing key or a wrong type would be a failure.
        QCOMPARE(first.title, QString());
        // The fraction .250 must survive as 250 milliseconds, and the trailing Z must be read as
        // UTC.
        QCOMPARE(first.start, QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0, 250), Qt::UTC));
        QVERIFY(first.repeats);
        QCOMPARE(first.location, std::optional(u"Room 2"_s));
        // The organizer in the text has just an email and a name, so the third member of Person
        // stays without a value.
        QCOMPARE(first.organizer, std::optional(IcsPreview::Person { u"o@x"_s, u"Olga"_s, std::nullopt }));
        QCOMPARE(first.attendees.size(), 1);
        QCOMPARE(first.attendees.first().partstat, std::optional(u"NEEDS-ACTION"_s));
        QCOMPARE(read.invite->found, std::optional(IcsPreview::EventRefBody { u"c"_s, u"e"_s }));
        QCOMPARE(read.invite->response, std::optional(u"needsAction"_s));
    }

    // Lists are required: no default stands in for a missing one.
    void strictness_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");

        // Turns an object back into bytes, so that rows built from objects and rows written as raw
        // text share one column and take the same route through the parser.
        const auto text
            = [](const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
        QTest::newRow("events null") << QByteArray(R"({"events":null})") << u"events"_s;
        QTest::newRow("events missing") << QByteArray(R"({"name":"x"})") << u"events"_s;
        QTest::newRow("no attendees") << text(preview({ without(eventObject(), u"attendees"_s) }))
                                      << u"events[0].attendees"_s;
        // A day-first date is text, so its type is right; the failure comes from reading it as a
        // date.
        QTest::newRow("not an ISO date") << text(preview({ eventObject(u"u"_s, u"15.12.2026"_s) }))
                                         << u"events[0].start"_s;
        // The organizer itself is optional, but once it is present its email is required. The path
        // therefore goes one level below "organizer".
        QTest::newRow("person without email")
            << text(preview({ with(eventObject(), u"organizer"_s, QJsonObject { { u"name"_s, u"O"_s } }) }))
            << u"events[0].organizer.email"_s;
    }

    void strictness()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        QCOMPARE(failurePath<IcsPreview>(json), path);
    }

    void notAnIsoDateSaysSo()
    {
        try {
            json::decodeValue<IcsPreview>(preview({ eventObject(u"u"_s, u"tomorrow"_s) }));
            // Reached only if decoding did not throw. QFAIL then ends the test, so a silent
            // success cannot pass.
            QFAIL("decoded");
        } catch (const json::DecodeError& error) {
            // The message must quote the rejected text, so that a user can find the bad entry. The
            // full message is printed if the check fails.
            QVERIFY2(QString::fromUtf8(error.what()).contains(u"Not an ISO date: tomorrow"_s), error.what());
        }
    }

    void nullInviteIsNoInvite()
    {
        // The method is REQUEST and there is one event, so the null invite is the only thing that
        // keeps asksForAnswer() from being true.
        const IcsPreview read = json::decodeValue<IcsPreview>(
            with(with(preview({ eventObject() }), u"invite"_s, QJsonValue::Null), u"method"_s, u"REQUEST"_s));
        QVERIFY(!read.invite);
        QVERIFY(!read.asksForAnswer());
    }

    void asksForAnswer_data()
    {
        QTest::addColumn<QJsonValue>("method");
        QTest::addColumn<bool>("invite");
        QTest::addColumn<int>("events");
        QTest::addColumn<bool>("asks");

        // The one row that expects true. Each row below changes a single condition: the method,
        // the presence of an invite, or the number of events. The method is matched exactly, so
        // neither another case nor a leading space is accepted.
        QTest::newRow("request") << QJsonValue(u"REQUEST"_s) << true << 1 << true;
        QTest::newRow("lower case") << QJsonValue(u"request"_s) << true << 1 << false;
        QTest::newRow("padded") << QJsonValue(u" REQUEST"_s) << true << 1 << false;
        QTest::newRow("no method") << QJsonValue() << true << 1 << false;
        QTest::newRow("publish") << QJsonValue(u"PUBLISH"_s) << true << 1 << false;
        QTest::newRow("no invite") << QJsonValue(u"REQUEST"_s) << false << 1 << false;
        QTest::newRow("no events") << QJsonValue(u"REQUEST"_s) << true << 0 << false;
    }

    void asksForAnswer()
    {
        QFETCH(QJsonValue, method);
        QFETCH(bool, invite);
        QFETCH(int, events);
        QFETCH(bool, asks);
        QJsonArray list;
        for (int i = 0; i < events; ++i)
            list.append(eventObject());
        QJsonObject object = preview(list);
        if (!method.isUndefined())
            object.insert(u"method"_s, method);
        // An empty object is enough to count as an invite; asksForAnswer() needs none of its keys.
        if (invite)
            object.insert(u"invite"_s, QJsonObject {});
        QCOMPARE(json::decodeValue<IcsPreview>(object).asksForAnswer(), asks);
    }

    void eventIds_data()
    {
        QTest::addColumn<QJsonValue>("occurrence");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("id");

        // Without a true mark the id is the uid alone and the start plays no part in it.
        QTest::newRow("not marked") << QJsonValue() << u"1970-01-02T00:00:00Z"_s << u"u1"_s;
        QTest::newRow("marked null") << QJsonValue(QJsonValue::Null) << u"1970-01-02T00:00:00Z"_s << u"u1"_s;
        QTest::newRow("marked false") << QJsonValue(false) << u"2026-12-15T09:00:00Z"_s << u"u1"_s;
        // A marked occurrence gets its start in seconds since 1970 after an "@". One day is 24 *
        // 3600 = 86400, and a whole number still carries ".0".
        QTest::newRow("whole second") << QJsonValue(true) << u"1970-01-02T00:00:00Z"_s << u"u1@86400.0"_s;
        QTest::newRow("fraction") << QJsonValue(true) << u"1970-01-01T00:00:01.5Z"_s << u"u1@1.5"_s;
        // Ten digits must be written out in full; a switch to exponent form or to fewer digits
        // would let two occurrences share an id.
        QTest::newRow("recent") << QJsonValue(true) << u"2026-12-15T09:00:00Z"_s << u"u1@1797325200.0"_s;
        // Starts before 1970 give a negative number, here one second before the epoch.
        QTest::newRow("before 1970") << QJsonValue(true) << u"1969-12-31T23:59:59Z"_s << u"u1@-1.0"_s;
    }

    void eventIds()
    {
        QFETCH(QJsonValue, occurrence);
        QFETCH(QString, start);
        QFETCH(QString, id);
        QJsonObject object = eventObject(u"u1"_s, start);
        if (!occurrence.isUndefined())
            object.insert(u"occurrence"_s, occurrence);
        QCOMPARE(decodedEvent(object).id(), id);
    }

    // Occurrences of one series differ; unmarked entries of one uid do not.
    void occurrencesOfOneSeries()
    {
        const auto marked = [](const QString& start) {
            return decodedEvent(with(eventObject(u"s"_s, start), u"occurrence"_s, true));
        };
        // The starts are a week apart, so the ids end in 1797325200.0 and 1797930000.0, a
        // difference of 604800 seconds.
        QVERIFY(marked(u"2026-12-15T09:00:00Z"_s).id() != marked(u"2026-12-22T09:00:00Z"_s).id());
        QCOMPARE(decodedEvent(eventObject(u"s"_s, u"2026-12-15T09:00:00Z"_s)).id(),
            decodedEvent(eventObject(u"s"_s, u"2026-12-22T09:00:00Z"_s)).id());
    }

    void personEquality()
    {
        const IcsPreview::Person bare { u"a@x"_s, std::nullopt, std::nullopt };
        // QString() here fills the optional with an empty name, which is not the same as having no
        // name.
        const IcsPreview::Person empty { u"a@x"_s, QString(), std::nullopt };
        QVERIFY(bare == bare);
        QVERIFY(!(bare == empty));
        // The hash takes the presence of the name into account, and not only its characters.
        QVERIFY(qHash(bare) != qHash(empty));
    }

    void importResult()
    {
        const ImportResult result = json::decode<ImportResult>(QByteArray(
            R"({"added":2,"changed":0,"unchanged":5,"removed":1,"failed":[{"uid":"x","title":"T","message":"M"}]})"));
        QCOMPARE(result.added, qint64(2));
        QCOMPARE(result.unchanged, qint64(5));
        QCOMPARE(result.failed.size(), 1);
        QCOMPARE(result.failed.first().message, u"M"_s);
        // The list of failures is required even when nothing failed; an import without failures
        // has to send an empty list.
        QCOMPARE(
            failurePath<ImportResult>(QByteArray(R"({"added":2,"changed":0,"unchanged":5,"removed":1})")), u"failed"_s);
        // Counts are whole numbers: 1.5 is refused rather than rounded.
        QCOMPARE(
            failurePath<ImportResult>(QByteArray(R"({"added":2,"changed":0,"unchanged":5,"removed":1.5,"failed":[]})")),
            u"removed"_s);
    }

    void subscriptionTitle_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");

        // The title is the name if there is one, even an empty one, then the host of the address,
        // and last the whole address in its shown form.
        QTest::newRow("named") << QJsonValue(u"Holidays"_s) << u"https://x.org/h.ics"_s << u"Holidays"_s;
        QTest::newRow("empty name") << QJsonValue(u""_s) << u"https://x.org/h.ics"_s << QString();
        // Scheme, port, path and query are dropped, which leaves the bare host.
        QTest::newRow("host only") << QJsonValue() << u"webcal://feeds.example.org:8443/a/b.ics?k=1"_s
                                   << u"feeds.example.org"_s;
        QTest::newRow("null name") << QJsonValue(QJsonValue::Null) << u"https://x.org/h.ics"_s << u"x.org"_s;
        // The space keeps the address from being read strictly, so no host is taken from it and
        // the whole text is shown with the space as %20.
        QTest::newRow("space") << QJsonValue() << u"https://x .org/h.ics"_s << u"https://x%20.org/h.ics"_s;
        QTest::newRow("no host") << QJsonValue() << u"feeds/h.ics"_s << u"feeds/h.ics"_s;
        // A host of another script, or of two, reads in its ASCII form.
        QTest::newRow("cyrillic o") << QJsonValue() << u"https://\u043Ervanta.de/cal.ics"_s << u"xn--rvanta-vqf.de"_s;
        QTest::newRow("encoded already") << QJsonValue() << u"https://xn--rvanta-vqf.de/cal.ics"_s
                                         << u"xn--rvanta-vqf.de"_s;
        QTest::newRow("umlaut") << QJsonValue() << u"https://b\u00FCcher.example/cal.ics"_s
                                << u"xn--bcher-kva.example"_s;
        QTest::newRow("empty url") << QJsonValue() << QString() << QString();
        // An address that doesn't read strictly is shown escaped, never as written.
        QTest::newRow("override in the host") << QJsonValue() << u"https://exa\u202Elpmoc.example/a.ics"_s
                                              << u"https://exa%E2%80%AElpmoc.example/a.ics"_s;
        // The space in the path fails the strict reading, so the title is the whole address. Its
        // host can still be converted, so the look-alike letter shows up in the "xn--" form and
        // not as escaped bytes.
        QTest::newRow("look-alike host, space in the path")
            << QJsonValue() << u"https://\u043Ervanta.de/my cal.ics"_s << u"https://xn--rvanta-vqf.de/my%20cal.ics"_s;
    }

    // An address from outside as it is shown: ASCII only, the host of one
    // that reads in its "xn--" form, every control, direction or line
    // character and every other letter as its escaped bytes.
    void shownAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << u"https://x.org/h.ics?k=1"_s << u"https://x.org/h.ics?k=1"_s;
        QTest::newRow("look-alike host") << u"webcal://\u043Ervanta.de/cal.ics"_s
                                         << u"webcal://xn--rvanta-vqf.de/cal.ics"_s;
        // Escapes are the UTF-8 bytes of the character: U+202E becomes E2 80 AE, hence %E2%80%AE.
        QTest::newRow("right-to-left override in the path")
            << u"webcal://x.org/cal\u202Esci.exe"_s << u"webcal://x.org/cal%E2%80%AEsci.exe"_s;
        QTest::newRow("isolate and zero-width joiner")
            << u"https://x.org/\u2067a\u200Db"_s << u"https://x.org/%E2%81%A7a%E2%80%8Db"_s;
        QTest::newRow("newline in the path") << u"https://x.org/a\nFake: line"_s << u"https://x.org/a%0AFake:%20line"_s;
        // With a line break inside it the host cannot be converted, so the text is escaped in
        // place and nothing is cut off at the break.
        QTest::newRow("newline in the host")
            << u"https://x.org\nevil.example/a"_s << u"https://x.org%0Aevil.example/a"_s;
        QTest::newRow("override in the host")
            << u"https://exa\u202Elpmoc.example"_s << u"https://exa%E2%80%AElpmoc.example"_s;
        // The literal keeps its full length, so the text goes on after the zero character and the
        // "x" has to appear in the result.
        QTest::newRow("tab and nul") << u"feeds/\t\u0000x"_s << u"feeds/%09%00x"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << u"a%E2%80%A8b"_s;
        // Without a scheme no host is recognised, so the Cyrillic letter becomes its two bytes D0
        // BE and not an "xn--" name.
        QTest::newRow("no scheme, other script") << u"\u043Ervanta.de/cal"_s << u"%D0%BErvanta.de/cal"_s;
        // In UTF-16 this character is a surrogate pair. The two halves must be encoded together to
        // give the four bytes F0 9F 98 80.
        QTest::newRow("emoji beyond the BMP") << u"x y/\U0001F600"_s << u"x%20y/%F0%9F%98%80"_s;
        // A percent sign already there is neither escaped again nor decoded, so %41 stays as
        // written while the space becomes %20.
        QTest::newRow("percent signs kept") << u"https://x .org/%41"_s << u"https://x%20.org/%41"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void shownAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        const QString made = CalendarSubscription::shownAddress(address);
        QCOMPARE(made, shown);
        // Holds whatever the row expects: both bounds are exclusive, so space (0x20) and delete
        // (0x7F) are ruled out along with control characters and everything beyond ASCII. An empty
        // result passes without a check.
        for (const QChar c : made)
            QVERIFY(c.unicode() > 0x20 && c.unicode() < 0x7F);
    }

    void subscriptionTitle()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QString, url);
        QFETCH(QString, title);
        // calendarId has to be present although the title does not use it, because decoding fails
        // without it.
        QJsonObject object { { u"id"_s, u"s1"_s }, { u"url"_s, url }, { u"calendarId"_s, u"c"_s } };
        if (!name.isUndefined())
            object.insert(u"name"_s, name);
        QCOMPARE(json::decodeValue<CalendarSubscription>(object).title(), title);
    }

    void subscriptionStrictAndEqual()
    {
        QCOMPARE(failurePath<CalendarSubscription>(QByteArray(R"({"id":"s","url":"u"})")), u"calendarId"_s);
        const auto read = [](const char* text) { return json::decode<CalendarSubscription>(QByteArray(text)); };
        const CalendarSubscription a = read(R"({"id":"s","url":"u","calendarId":"c"})");
        // A null error equals a missing one, but an empty error text is a value and makes the
        // subscriptions differ.
        QVERIFY(a == read(R"({"id":"s","url":"u","calendarId":"c","error":null})"));
        QVERIFY(!(a == read(R"({"id":"s","url":"u","calendarId":"c","error":""})")));
        QCOMPARE(qHash(a), qHash(read(R"({"id":"s","url":"u","calendarId":"c"})")));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestImportRecords)
#include "tst_ImportRecords.moc"
