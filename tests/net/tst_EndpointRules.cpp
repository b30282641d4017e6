/*
 * Checks how the API client turns server answers into values, empty results or failures, and how
 * it answers from kept copies when the server can't be reached. A test sets canned replies on the
 * fake server or puts answers in the kept copy, makes a client, runs one call to its end and
 * compares the outcome, which reads "value" on success and a short failure text otherwise. Table
 * tests pair a data function with a body that runs once per row. The server, the clock and the
 * kept answers live in one shared fixture that is reset before each test and each row, so a test
 * must set up what it needs itself.
 */
#include "EndpointSupport.h"
#include "TestMain.h"
#include "base/Perf.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using nettest::jsonObject;
using nettest::jsonText;
using nettest::Outcome;
using Reply = FakeServer::Reply;

namespace {

// Builds one event in the single-quoted shorthand, without passing it through jsonText; eventList
// does that once for the whole answer. Nothing is escaped, so a title or id holding a quote would
// break the text.
QByteArray eventJson(const char* title, const char* eventId, const char* start, const char* end)
{
    QByteArray text = "{'calendarId':'c1','calendar':'Work','allDay':false,'title':'" + QByteArray(title)
        + "','start':'" + start + "','end':'" + end + "'";
    // An empty id leaves the key out altogether instead of sending an empty text, which is how the
    // tests get an event without an id.
    if (qstrlen(eventId) > 0)
        text += ",'eventId':'" + QByteArray(eventId) + "'";
    return text + "}";
}

// Wraps the events as one complete "week-events" answer. An empty list gives a valid answer with
// no events.
QByteArray eventList(const QList<QByteArray>& events)
{
    return jsonText(QByteArray("{'events':[" + events.join(',') + "]}"));
}

// The listing counterpart of eventJson: the calendar fields are absent, and the caller joins the
// pieces and runs jsonText over the whole.
QByteArray listingJson(const char* title, const char* eventId, const char* start, const char* end)
{
    QByteArray text = "{'title':'" + QByteArray(title) + "','start':'" + start + "','end':'" + end + "'";
    if (qstrlen(eventId) > 0)
        text += ",'eventId':'" + QByteArray(eventId) + "'";
    return text + "}";
}

// Sorting makes a comparison independent of the order in which kept answers are walked. Duplicates
// stay in, so a copy too many or too few still shows up as a difference.
QStringList sortedTitles(const QList<CalendarEvent>& events)
{
    QStringList titles;
    for (const CalendarEvent& event : events)
        titles.append(event.title);
    titles.sort();
    return titles;
}

// One fixed hour, 09:00 to 10:00 UTC, for calls that need a start and an end. Being UTC, the two
// values appear in request bodies as '2024-03-05T09:00:00Z' and '2024-03-05T10:00:00Z', whatever
// zone the client reads day texts in.
const QDateTime endpointRulesT0(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);
const QDateTime endpointRulesT1(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A slot ending in "_data" fills the table for the slot of the same name without the
// ending, and init runs again before each row, so replies set for one row don't reach the next.
class TestEndpointRules : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class. It holds the fake server and the clock that the expected
    // times are compared with.
    nettest::EndpointFixture m_fixture;

    // Gives a client by value, so a test usually makes a fresh one per call. In
    // nettest::run(api().x()) the temporary client lives until the end of the full expression, so
    // it is still there while run does its work.
    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }
    // Stores an answer as if it had been fetched earlier. "to" is fixed, so kept answers of one
    // path differ in "from" alone. The tests pass "a" or "b" there instead of days, so a merge
    // that finds them must go by the times inside the answers and not by the stored query.
    void keep(const QString& path, const QString& from, const QByteArray& bytes)
    {
        m_fixture.keep(path, { { u"from"_s, from }, { u"to"_s, u"x"_s } }, bytes);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    // The clock is installed for the whole process, so it is taken out once the last test has run.
    void cleanupTestCase() { Clock::install(nullptr); }
    void init() { m_fixture.reset(); }

    // A day text reads back as local midnight (Berlin is one hour ahead in
    // March); a text that is no day reads as now.
    void dayTexts()
    {
        // Midnight of 5 March at one hour ahead of UTC is 23:00 UTC on 4 March. The ranges in the
        // merge tests below rest on this shift.
        QCOMPARE(AdminAPI::day(u"2024-03-05"_s), QDateTime(QDate(2024, 3, 4), QTime(23, 0), Qt::UTC));
        QCOMPARE(AdminAPI::day(u""_s), m_fixture.clock.now());
        // This text has the right form but names no day, as February 2024 ends on the 29th. It
        // must not roll over to 1 March.
        QCOMPARE(AdminAPI::day(u"2024-02-30"_s), m_fixture.clock.now());
    }

    // Offline, every kept answer of "week-events" is merged for the range:
    // strict bounds, one copy per key, damaged answers skipped.
    void eventsOfflineMerge()
    {
        // The range asked for below runs from 2024-03-04T23:00Z to 2024-03-06T23:00Z. "Ends at
        // from" ends exactly on the lower bound and so falls out.
        keep(u"week-events"_s, u"a"_s,
            eventList({ eventJson("Standup", "e1", "2024-03-05T08:00:00Z", "2024-03-05T08:30:00Z"),
                eventJson("Ends at from", "e2", "2024-03-04T22:00:00Z", "2024-03-04T23:00:00Z"),
                eventJson("No id", "", "2024-03-05T10:00:00Z", "2024-03-05T11:00:00Z") }));
        // "Standup" repeats the id and start of the first answer and is dropped. "No id" differs
        // from its first copy only in its end, 12:00 against 11:00, and still counts as the same
        // event. "Repeat" has one id but two starts, so both stay. "Starts at to" begins exactly
        // on the upper bound and falls out, while "Spans it all" overlaps the range without
        // starting or ending in it.
        keep(u"week-events"_s, u"b"_s,
            eventList({ eventJson("Standup", "e1", "2024-03-05T08:00:00Z", "2024-03-05T08:30:00Z"),
                eventJson("No id", "", "2024-03-05T10:00:00Z", "2024-03-05T12:00:00Z"),
                eventJson("Starts at to", "e3", "2024-03-06T23:00:00Z", "2024-03-07T01:00:00Z"),
                eventJson("Spans it all", "e4", "2024-03-01T00:00:00Z", "2024-03-09T00:00:00Z"),
                eventJson("Repeat", "e5", "2024-03-05T14:00:00Z", "2024-03-05T15:00:00Z"),
                eventJson("Repeat", "e5", "2024-03-06T14:00:00Z", "2024-03-06T15:00:00Z") }));
        // Two kinds of damage: a text that can't be parsed, and valid JSON without the "events"
        // key. Neither may fail the merge or hide the events of the other answers.
        keep(u"week-events"_s, u"c"_s, "not json");
        keep(u"week-events"_s, u"d"_s, jsonText("{'list':[]}"));
        // With a 503 for all requests the client has to fall back on the kept answers.
        server().failAll(Reply::empty(503));

        const auto merged = nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s));
        // The outcome is checked before its value is read, because a failed call has no value to
        // dereference.
        QCOMPARE(merged.failure(), u"value"_s);
        QCOMPARE(sortedTitles(*merged.value),
            (QStringList { u"No id"_s, u"Repeat"_s, u"Repeat"_s, u"Spans it all"_s, u"Standup"_s }));

        // A client that reads only the kept copy merges the same way.
        const auto kept = nettest::run(api().kept().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(kept.value->size(), 5);

        // A day text that is no day starts the range now (12:00 UTC).
        const auto fromNow = nettest::run(api().events(u""_s, u"2024-03-07"_s));
        // "Standup" ended at 08:30. Both copies of "No id" are out as well: one ended at 11:00,
        // the other ends at 12:00, exactly on the strict lower bound. Both copies of "Repeat"
        // start later and stay.
        QCOMPARE(sortedTitles(*fromNow.value), (QStringList { u"Repeat"_s, u"Repeat"_s, u"Spans it all"_s }));
    }

    // Two merges of one range in a row share the work, but a kept answer
    // written between them is in the second.
    void eventsOfflineMergeSeesNewAnswers()
    {
        // The 503 set after this leaves the kept copy as the sole source, so a change in the
        // result can come from nothing but a change in what is kept.
        keep(u"week-events"_s, u"a"_s,
            eventList({ eventJson("Standup", "e1", "2024-03-05T08:00:00Z", "2024-03-05T08:30:00Z") }));
        server().failAll(Reply::empty(503));
        const auto first = nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(sortedTitles(*first.value), QStringList { u"Standup"_s });
        // Asks for the same range by the other route, so both the falling-back client and the one
        // reading only the kept copy have merged once before anything changes.
        const auto again = nettest::run(api().kept().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(sortedTitles(*again.value), QStringList { u"Standup"_s });
        // The new answer is written only after both merges. A result remembered from them without
        // regard to new answers would still hold "Standup" alone and fail the two checks that
        // follow.
        keep(u"week-events"_s, u"b"_s,
            eventList({ eventJson("Review", "e2", "2024-03-06T08:00:00Z", "2024-03-06T09:00:00Z") }));
        const auto after = nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(sortedTitles(*after.value), (QStringList { u"Review"_s, u"Standup"_s }));
        const auto keptAfter = nettest::run(api().kept().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(sortedTitles(*keptAfter.value), (QStringList { u"Review"_s, u"Standup"_s }));
    }

    // The merge keeps the first copy in walking order.
    void eventsFirstCopyWins()
    {
        // Calls the merge directly, with no server or kept copy in between, so the walking order
        // is simply the order of the list. "Second" shares both id and start with "First" and is
        // dropped; "Other" shares the start but has its own id and stays.
        const QList<CalendarEvent> merged = AdminAPI::mergeEvents(
            { eventList({ eventJson("First", "e1", "2024-03-05T08:00:00Z", "2024-03-05T09:00:00Z") }),
                eventList({ eventJson("Second", "e1", "2024-03-05T08:00:00Z", "2024-03-05T09:00:00Z"),
                    eventJson("Other", "e2", "2024-03-05T08:00:00Z", "2024-03-05T09:00:00Z") }) },
            AdminAPI::day(u"2024-03-05"_s), AdminAPI::day(u"2024-03-06"_s));
        // The titles are compared by position and not through sortedTitles, since the order is
        // part of what is checked here.
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged[0].title, u"First"_s);
        QCOMPARE(merged[1].title, u"Other"_s);
    }

    // With nothing kept the offline answer is empty; other failures are not
    // hidden behind the kept copy.
    void eventsOfflineEdges()
    {
        // Being offline with nothing kept is no failure: the caller gets a value holding an empty
        // list.
        server().failAll(Reply::empty(503));
        const auto none = nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s));
        QCOMPARE(none.failure(), u"value"_s);
        QVERIFY(none.value->isEmpty());

        keep(u"week-events"_s, u"a"_s,
            eventList({ eventJson("Standup", "e1", "2024-03-05T08:00:00Z", "2024-03-05T08:30:00Z") }));
        // A matching answer is kept by now, so falling back would succeed. A 401 must reach the
        // caller all the same.
        server().failAll(Reply::error(401, u"No."_s));
        QCOMPARE(nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s)).failure(), u"api:unauthorized:"_s);
        // A readable answer that lacks "events" is a decode failure, and the kept answer doesn't
        // stand in for it either.
        server().failAll(Reply::json("{}"));
        QVERIFY(nettest::run(api().events(u"2024-03-05"_s, u"2024-03-07"_s)).failure().startsWith(u"decode:"_s));
    }

    // Offline listings merge per structure: listings and open spans each
    // with their own keys; "open" is always given.
    void listingsOfflineMerge()
    {
        const QString path = u"structures/s1/listings"_s;
        // The range below is one local day, 2024-03-04T23:00Z to 2024-03-05T23:00Z. "Before" ends
        // exactly at its start and falls out.
        keep(path, u"a"_s,
            jsonText(
                QByteArray("{'listings':[" + listingJson("Busy", "e1", "2024-03-05T09:00:00Z", "2024-03-05T10:00:00Z")
                    + "," + listingJson("Same", "", "2024-03-05T11:00:00Z", "2024-03-05T12:00:00Z") + ","
                    + listingJson("Before", "e9", "2024-03-04T20:00:00Z", "2024-03-04T23:00:00Z")
                    + "],'open':[{'start':'2024-03-05T09:00:00Z','end':'2024-03-05T11:00:00Z'}]}")));
        // The second "Busy" starts on 6 March, outside the range. "Same" has no id and differs
        // only in its end, so the first copy stands for both. Of the open spans one repeats the
        // first answer and one is new, which leaves two.
        keep(path, u"b"_s,
            jsonText(
                QByteArray("{'listings':[" + listingJson("Busy", "e1", "2024-03-05T09:00:00Z", "2024-03-05T10:00:00Z")
                    + "," + listingJson("Busy", "e1", "2024-03-06T09:00:00Z", "2024-03-06T10:00:00Z") + ","
                    + listingJson("Same", "", "2024-03-05T11:00:00Z", "2024-03-05T13:00:00Z") + ","
                    + listingJson("After", "e8", "2024-03-05T23:00:00Z", "2024-03-06T01:00:00Z")
                    + "],'open':[{'start':'2024-03-05T09:00:00Z','end':'2024-03-05T11:00:00Z'},"
                      "{'start':'2024-03-05T14:00:00Z','end':'2024-03-05T15:00:00Z'}]}")));
        // An answer without "listings" must not fail the merge.
        keep(path, u"c"_s, jsonText("{'open':[]}"));
        // Another structure's kept answer with a start inside the range. If the merge didn't keep
        // structures apart, "Elsewhere" would turn up among the titles for s1.
        keep(u"structures/s2/listings"_s, u"a"_s,
            jsonText(QByteArray("{'listings':["
                + listingJson("Elsewhere", "e7", "2024-03-05T09:00:00Z", "2024-03-05T10:00:00Z") + "]}")));
        server().failAll(Reply::empty(503));

        // A page is named in this call, though the kept answers were stored without one; they are
        // merged all the same.
        const auto merged = nettest::run(api().listings(u"s1"_s, u"2024-03-05"_s, u"2024-03-06"_s, u"pg1"_s));
        QCOMPARE(merged.failure(), u"value"_s);
        QStringList titles;
        // The start hour goes into the compared text so that two listings with the same title can
        // be told apart. The hours read 9 and 11, the UTC hours written in the answers.
        for (const Listings::Listing& item : merged.value->listings)
            titles.append(item.title + u'@' + QString::number(item.start.time().hour()));
        titles.sort();
        // Busy once per start; "Same" once; the edges out; the day ends at
        // 2024-03-05T23:00Z, so the listing starting then is out too.
        QCOMPARE(titles, (QStringList { u"Busy@9"_s, u"Same@11"_s }));
        QVERIFY(merged.value->open.has_value());
        // The size is read only after the check that "open" is there, as the list is optional and
        // must not be dereferenced when absent.
        QCOMPARE(merged.value->open->size(), 2);

        server().failAll(Reply::empty(503));
        // Nothing is kept for s3, so the result is empty although s1 and s2 have answers. "open"
        // is an empty list and not missing.
        const auto none = nettest::run(api().listings(u"s3"_s, u"2024-03-05"_s, u"2024-03-06"_s, std::nullopt));
        QCOMPARE(none.failure(), u"value"_s);
        QVERIFY(none.value->listings.isEmpty());
        QVERIFY(none.value->open.has_value() && none.value->open->isEmpty());

        // As with events, a 401 is passed on even though answers for s1 are kept.
        server().failAll(Reply::error(401, u"No."_s));
        QCOMPARE(nettest::run(api().listings(u"s1"_s, u"2024-03-05"_s, u"2024-03-06"_s, std::nullopt)).failure(),
            u"api:unauthorized:"_s);
    }

    // The body of a structure change, and its refusals of a source that would
    // wipe pages or settings on the server.
    void structureBody_data()
    {
        // Each row gives a structure as the server sent it and either the body to be sent back or
        // the path of the field that makes the client refuse. In the second case the test takes
        // the text after "refuse:" as the path.
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("body"); // or "refuse:<path>"

        // The fields that come before "pages" when the source gives nothing but a name. It is a
        // fragment without braces or a trailing comma, so the rows have to add both around it.
        const QByteArray least = "'name':'N','eventName':'','color':null,'icon':null,'bookingsCalendarId':null,"
                                 "'mode':'auto','description':null";
        QTest::newRow("least source") << jsonText("{'name':'N','pages':[],'settings':{}}")
                                      << jsonText(QByteArray(
                                             "{" + least + ",'pages':[],'calendar':{},'pacing':{},'limits':{}}"));
        // All three required keys are missing here, and the refusal names "name", so that one is
        // checked first.
        QTest::newRow("empty object") << QByteArray("{}") << QByteArray("refuse:name");
        QTest::newRow("no pages") << jsonText("{'name':'N','settings':{}}") << QByteArray("refuse:pages");
        QTest::newRow("pages not a list")
            << jsonText("{'name':'N','pages':{},'settings':{}}") << QByteArray("refuse:pages");
        // Pages are counted from zero: in [{},3] the empty object at 0 is accepted and the number
        // at 1 is refused, giving pages[1].
        QTest::newRow("a page not an object")
            << jsonText("{'name':'N','pages':[{},3],'settings':{}}") << QByteArray("refuse:pages[1]");
        QTest::newRow("no settings") << jsonText("{'name':'N','pages':[]}") << QByteArray("refuse:settings");
        // A null counts as missing here. Reading it as empty settings would send empty groups in
        // place of the ones on the server.
        QTest::newRow("settings null") << jsonText("{'name':'N','pages':[],'settings':null}")
                                       << QByteArray("refuse:settings");
        // Absent and null differ: a missing "eventName" becomes '' and a missing "mode" becomes
        // 'auto', but a null written in the source is sent on as null.
        QTest::newRow("null stays null")
            << jsonText("{'name':null,'eventName':null,'mode':null,'color':null,'pages':[],'settings':{}}")
            << jsonText("{'name':null,'eventName':null,'color':null,'icon':null,'bookingsCalendarId':null,"
                        "'mode':null,'description':null,'pages':[],'calendar':{},'pacing':{},'limits':{}}");
        // A blank icon becomes null and the description is trimmed to 'Hi', while an empty color
        // stays an empty text. "id", "status" and "resourceId" are not sent back. The calendar
        // group moves from "settings" to the top level, the unlisted key "other" is dropped, and
        // missing groups are filled in as empty objects.
        QTest::newRow("cleaning") << jsonText("{'name':'N','icon':'  ','description':' \\n Hi \\n','color':'',"
                                              "'bookingsCalendarId':null,'id':'s1','status':'live','resourceId':'r',"
                                              "'pages':[],'settings':{'calendar':{'avoid':true},'other':1}}")
                                  << jsonText("{'name':'N','eventName':'','color':'','icon':null,"
                                              "'bookingsCalendarId':null,'mode':'auto','description':'Hi','pages':[],"
                                              "'calendar':{'avoid':true},'pacing':{},'limits':{}}");
        // The blanks and the line break around the word go, and the word itself is kept, in
        // contrast to the all-blank icon above.
        QTest::newRow("icon word") << jsonText("{'name':'N','icon':' \\n star ','pages':[],'settings':{}}")
                                   << jsonText("{'name':'N','eventName':'','color':null,'icon':'star',"
                                               "'bookingsCalendarId':null,'mode':'auto','description':null,"
                                               "'pages':[],'calendar':{},'pacing':{},'limits':{}}");
        // The body a page gets from an empty object, with a default for each of these fields. "id"
        // and "off" are not among them, as they are sent only when the source has them.
        const QByteArray emptyPage
            = "{'slug':'book','title':null,'description':null,'lengths':[60],'defaultLength':60,"
              "'allowPreference':false,'listed':true,'showSoonest':false,'showLocation':true,'showHost':true,"
              "'hostFirstName':false,'hide':null,'overrides':{},'bookingsCalendarId':null,'bookTo':null}";
        QTest::newRow("empty page") << jsonText("{'name':'N','pages':[{}],'settings':{}}")
                                    << jsonText(QByteArray("{" + least + ",'pages':[" + emptyPage
                                           + "],'calendar':{},'pacing':{},'limits':{}}"));
        // The lengths under "auto" win over the page's own: [30] is sent and not [45,90]. A null
        // or a text in place of a boolean falls back to the default, so 'no' for "showLocation"
        // gives true and 'yes' for "showSoonest" gives false. "archived" and "url" are dropped,
        // whereas "id" and "off" pass through because the source names them, even as null and
        // false.
        QTest::newRow("auto lengths")
            << jsonText("{'name':'N','pages':[{'auto':{'lengths':[30],'defaultLength':30},'lengths':[45,90],"
                        "'allowPreference':true,'id':null,'listed':null,'showLocation':'no','showSoonest':'yes',"
                        "'archived':true,'url':'x','title':' T ','off':false}],'settings':{}}")
            << jsonText(QByteArray("{" + least
                   + ",'pages':[{'slug':'book','title':'T','description':null,'lengths':[30],'defaultLength':30,"
                     "'allowPreference':true,'listed':true,'showSoonest':false,'showLocation':true,'showHost':true,"
                     "'hostFirstName':false,'hide':null,'overrides':{},'bookingsCalendarId':null,'bookTo':null,"
                     "'id':null,'off':false}],'calendar':{},'pacing':{},'limits':{}}"));
    }

    void structureBody()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, body);
        const QJsonObject source = QJsonDocument::fromJson(raw).object();
        if (body.startsWith("refuse:")) {
            try {
                // Returning normally is the error in these rows, so the line after the call fails
                // the test. Only a DecodeError is caught; an exception of another type would not
                // pass as a refusal.
                AdminAPI::structureBody(source);
                QFAIL("a source that would wipe the server's structure was accepted");
            } catch (const json::DecodeError& error) {
                // "refuse:" is seven characters long, so mid(7) leaves just the path, such as
                // pages[1].
                QCOMPARE(error.pathText(), QString::fromLatin1(body.mid(7)));
            }
            return;
        }
        const QJsonObject made = AdminAPI::structureBody(source);
        // Both sides are compared as parsed JSON, so key order and spacing don't matter, but a key
        // too many or a null in place of a missing key does.
        QCOMPARE(QJsonDocument(made), QJsonDocument::fromJson(body));
    }

    // A structure the server made but whose answer can't be read is reported
    // as made; a refusal stays the server's own error.
    void createStructureAnswers_data()
    {
        // The first three rows answer 200 with a body that yields no structure: the key missing,
        // an id of the wrong type, and no JSON at all. In the last row the status says that
        // nothing was made, so the server's message comes without the sentence about a made
        // structure.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome"); // a prefix
        QTest::newRow("no structure") << QByteArray("{}") << 200
                                      << u"api:server:The structure was made, but its answer couldn’t be read: "_s;
        QTest::newRow("bad structure") << jsonText("{'structure':{'id':5}}") << 200
                                       << u"api:server:The structure was made, but its answer couldn’t be read: "_s;
        QTest::newRow("not json") << QByteArray("<html>") << 200
                                  << u"api:server:The structure was made, but its answer couldn’t be read: "_s;
        QTest::newRow("refused") << jsonText("{'error':{'message':'Too many'}}") << 422 << u"api:server:Too many"_s;
    }

    void createStructureAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        server().onAdmin(u"POST"_s, u"structures"_s, Reply::json(answer, status));
        const auto made = nettest::run(api().createStructure(u"N"_s, std::nullopt));
        // Only the beginning is compared, because the reading error follows the fixed sentence and
        // its wording isn't what is checked here. The full text is printed when the check fails.
        QVERIFY2(made.failure().startsWith(outcome), qPrintable(made.failure()));
    }

    // A rename that failed after the save fails with the server's reason.
    void renameAnswers_data()
    {
        // The first three rows are successes: no body, no key, and a null.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("empty") << QByteArray() << u"value"_s;
        QTest::newRow("{}") << QByteArray("{}") << u"value"_s;
        QTest::newRow("null") << jsonText("{'renameError':null}") << u"value"_s;
        QTest::newRow("text") << jsonText("{'renameError':'Quota reached'}")
                              << u"api:server:Saved, but its events couldn’t be renamed: Quota reached"_s;
        // An empty text still reports a failure. What counts is that the key holds a text, not
        // that the text says something.
        QTest::newRow("empty text") << jsonText("{'renameError':''}")
                                    << u"api:server:Saved, but its events couldn’t be renamed: "_s;
    }

    void renameAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        // The row without a body is sent as a 204, since that is how a server answers with no
        // content; the others go out as JSON with the default status.
        server().onAdmin(u"PATCH"_s, u"structures/{id}"_s, answer.isEmpty() ? Reply::empty(204) : Reply::json(answer));
        QCOMPARE(nettest::runVoid(api().patchStructureRenamingEvents(u"s1"_s, {})).failure(), outcome);
    }

    // The server's error body gives its message only when it reads strictly
    // as {"error": {"message": text}}; otherwise the status speaks.
    void errorBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty expected message stands for "none read", so a row in this table can't describe
        // a body whose message is itself an empty text.
        QTest::addColumn<QString>("message"); // empty: none read
        QTest::newRow("message") << jsonText("{'error':{'message':'Too many'}}") << u"Too many"_s;
        QTest::newRow("blanks around") << jsonText(" {'error':{'message':'Too many'}}\r\n") << u"Too many"_s;
        // The second "error" object replaces the first as a whole, so the result is 'Third' and
        // not 'Second', although 'Second' would win within the first object.
        QTest::newRow("key twice: the last holds")
            << jsonText("{'error':{'message':5,'message':'Second'},'error':{'message':'Third'}}") << u"Third"_s;
        // The last value also holds when it is unusable: the null replaces 'First', and there is
        // no going back to the earlier text.
        QTest::newRow("key twice: the last is no text")
            << jsonText("{'error':{'message':'First','message':null}}") << QString();
        // A readable object at the start isn't enough; anything but blanks after it makes the
        // whole body unread.
        QTest::newRow("text after the object") << jsonText("{'error':{'message':'Too many'}} <html>") << QString();
        QTest::newRow("two objects") << jsonText("{'error':{'message':'A'}}{'error':{'message':'B'}}") << QString();
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf") + jsonText("{'error':{'message':'A'}}")
                                         << QString();
        // The byte 0xff never occurs in valid UTF-8. The body is refused as a whole instead of
        // showing a replacement character in the message.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"error\":{\"message\":\"\xff\"}}") << QString();
        QTest::newRow("error a text") << jsonText("{'error':'maintenance'}") << QString();
        QTest::newRow("a list") << jsonText("[{'error':{'message':'A'}}]") << QString();
        QTest::newRow("not json") << QByteArray("<html>") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void errorBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // Each body is checked twice: here straight through the parser, and then through a real
        // call, to see that the call uses the same reading.
        QCOMPARE(AdminAPI::errorMessage(body), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        server().onAdmin(u"GET"_s, u"sync"_s, Reply::text(409, body, "application/json"));
        const auto feed = nettest::run(api().sync(3, u"a"_s, u"b"_s));
        // The type is given as JSON for all rows, even for "<html>", so the fallback sentence with
        // the status depends on the body alone.
        QCOMPARE(feed.failure(), u"api:server:"_s + (message.isEmpty() ? u"The server answered 409."_s : message));
    }

    // The change feed: the two "no feed" answers give nothing, every other
    // failure reaches the caller.
    void syncFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // empty: no error body
        QTest::addColumn<QString>("outcome"); // "none", "feed" or a failure
        // A 404 without a message and a 500 with the server's own sentence both mean that there is
        // no feed.
        QTest::newRow("404 bare") << 404 << QString() << u"none"_s;
        QTest::newRow("not answering") << 500 << u"The change feed isn’t answering."_s << u"none"_s;
        QTest::newRow("gateway") << 502 << QString() << u"api:unreachable:"_s;
        // The words "answered 404" inside a longer message are enough, even though the status is
        // 500. With a 404 and a message that lacks them, as in the next row, the call fails with
        // that message.
        QTest::newRow("answered 404 in a message") << 500 << u"Upstream answered 404 twice"_s << u"none"_s;
        QTest::newRow("own message") << 404 << u"No such route."_s << u"api:server:No such route."_s;
        QTest::newRow("401") << 401 << QString() << u"api:unauthorized:"_s;
    }

    void syncFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, outcome);
        server().onAdmin(u"GET"_s, u"sync"_s, message.isEmpty() ? Reply::empty(status) : Reply::error(status, message));
        const auto feed = nettest::run(api().sync(3, u"a"_s, u"b"_s));
        if (outcome == u"none"_s) {
            // The result is an optional inside an outcome. Having no feed is a successful call
            // whose optional is empty, so both layers are checked, the outer one first.
            QCOMPARE(feed.failure(), u"value"_s);
            QVERIFY(!feed.value->has_value());
        } else {
            QCOMPARE(feed.failure(), outcome);
        }
    }

    // A feed answer must be whole; an empty one is a feed, not "no feed".
    void syncAnswers()
    {
        // The call passes cursor 3 and the answer says 9; the caller must get the server's 9 back
        // even though there are no changes.
        server().onAdmin(u"GET"_s, u"sync"_s, Reply::json(jsonText("{'events':[],'gone':[],'cursor':9}")));
        const auto empty = nettest::run(api().sync(3, u"a"_s, u"b"_s));
        QVERIFY(empty.value->has_value());
        QCOMPARE((*empty.value)->cursor, 9);
        server().onAdmin(u"GET"_s, u"sync"_s, Reply::json(jsonText("{'events':[],'gone':[]}")));
        QVERIFY(nettest::run(api().sync(3, u"a"_s, u"b"_s)).failure().startsWith(u"decode:cursor:"_s));
        // The failure names the exact place, here the first entry of "gone" and the field it
        // lacks.
        server().onAdmin(
            u"GET"_s, u"sync"_s, Reply::json(jsonText("{'events':[],'gone':[{'calendarId':'c1'}],'cursor':1}")));
        QVERIFY(nettest::run(api().sync(3, u"a"_s, u"b"_s)).failure().startsWith(u"decode:gone[0].eventId"_s));
    }

    // Google health: "ok" wins; the first problem and "since" in milliseconds.
    void googleHealth_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message"); // "-" for none, "decode" for a failure
        QTest::addColumn<qint64>("sinceMs"); // -1 for no date
        // The listed problem is ignored because "ok" is true, so no lapse is reported.
        QTest::newRow("ok with problems")
            << jsonText("{'ok':true,'problems':[{'message':'x'}]}") << u"-"_s << qint64(-1);
        // With "ok" false and no problem to quote, a lapse is still reported, with a fixed
        // sentence as its message.
        QTest::newRow("no problems") << jsonText("{'ok':false,'problems':[]}") << u"Out of step with Google"_s
                                     << qint64(-1);
        QTest::newRow("since null") << jsonText("{'ok':false,'since':null,'problems':[{'message':'x'}]}") << u"x"_s
                                    << qint64(-1);
        // The number is 2024-03-05T12:00:00.250Z in milliseconds. The 250 at the end would be lost
        // if the value were cut to whole seconds, and it needs 64 bits.
        QTest::newRow("since") << jsonText("{'ok':false,'since':1709640000250,'problems':[{'message':'x'}]}") << u"x"_s
                               << qint64(1709640000250);
        // An empty list of problems is accepted above, but a missing one is a decode failure, as
        // is a missing "ok".
        QTest::newRow("no problems key") << jsonText("{'ok':false}") << u"decode"_s << qint64(-1);
        QTest::newRow("no ok") << jsonText("{'problems':[]}") << u"decode"_s << qint64(-1);
    }

    void googleHealth()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(qint64, sinceMs);
        server().onAdmin(u"GET"_s, u"google/health"_s, Reply::json(answer));
        const auto lapse = nettest::run(api().googleHealth());
        if (message == u"decode"_s) {
            QVERIFY(lapse.failure().startsWith(u"decode:"_s));
            return;
        }
        QCOMPARE(lapse.failure(), u"value"_s);
        if (message == u"-"_s) {
            QVERIFY(!lapse.value->has_value());
            return;
        }
        QCOMPARE((*lapse.value)->message, message);
        // The date must be present exactly when the row gives one, which also covers a null
        // "since". Only then is it dereferenced below.
        QCOMPARE((*lapse.value)->since.has_value(), sinceMs >= 0);
        if (sinceMs >= 0)
            QCOMPARE(*(*lapse.value)->since, QDateTime::fromMSecsSinceEpoch(sinceMs, Qt::UTC));
    }

    // Answers read leniently: a made event without a readable reference, a
    // missing repeat rule, absent preferences.
    void lenientAnswers()
    {
        // Even a body that is no JSON counts as success here: the call gives a value without a
        // reference instead of a failure.
        for (const QByteArray& answer : { QByteArray("{}"), jsonText("{'event':null}"), QByteArray("oops") }) {
            server().onAdmin(u"POST"_s, u"calendar-events"_s, Reply::json(answer));
            const auto made
                = nettest::run(api().addEvent(u"c1"_s, u"T"_s, endpointRulesT0, endpointRulesT1, std::nullopt));
            QCOMPARE(made.failure(), u"value"_s);
            QVERIFY(!made.value->has_value());
        }
        server().onAdmin(u"GET"_s, u"calendar-events/repeat"_s, Reply::json("{}"));
        QVERIFY(nettest::run(api().eventRepeat({ u"c"_s, u"e"_s })).value->isEmpty());

        // Absent and null preferences both mean that none are stored.
        for (const QByteArray& answer : { QByteArray("{}"), jsonText("{'prefs':null}") }) {
            server().onAdmin(u"GET"_s, u"display-prefs"_s, Reply::json(answer));
            QVERIFY(!nettest::run(api().displayPrefs()).value->has_value());
        }
        // The leniency ends once "prefs" is an object: one that lacks required fields fails, with
        // a path beginning at "prefs.".
        server().onAdmin(u"GET"_s, u"display-prefs"_s, Reply::json(jsonText("{'prefs':{'hiddenCalendars':[]}}")));
        QVERIFY(nettest::run(api().displayPrefs()).failure().startsWith(u"decode:prefs."_s));

        // A value that is no list, be it the word 'all' or a number, reads as all calendars. A
        // missing key is a failure, as the check after the loop shows.
        for (const QByteArray& answer : { jsonText("{'calendarIds':'all'}"), jsonText("{'calendarIds':5}") }) {
            server().onAdmin(u"GET"_s, u"avoid-overlap"_s, Reply::json(answer));
            QVERIFY(nettest::run(api().avoidOverlap()).value->isAll());
        }
        server().onAdmin(u"GET"_s, u"avoid-overlap"_s, Reply::json("{}"));
        QVERIFY(nettest::run(api().avoidOverlap()).failure().startsWith(u"decode:calendarIds"_s));

        // The script bytes are read as UTF-8, and an invalid byte becomes U+FFFD without failing
        // the call. The literal is split because 'b' is a hex digit: written together, "\xffb"
        // would be taken as one escape.
        server().onAdmin(u"GET"_s, u"workbench.js"_s,
            Reply::text(200,
                "a\xff"
                "b",
                "application/javascript"));
        QCOMPARE(*nettest::run(api().workbenchScript()).value, u"a\uFFFDb"_s);
    }

    // The user's titles and places stay out of the log above debug level,
    // also when the timing log is asked for.
    void addEventLogsNoTitle()
    {
        // Static because a message handler is a plain function pointer: the lambda can't capture a
        // local, but it can reach static storage. It is cleared first since it outlives the call.
        static QStringList messages;
        messages.clear();
        Perf::enable();
        // Clears the logging filter rules on whichever way the test is left, including the early
        // return of a failed check.
        const auto logOff = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
                  // Debug messages are skipped, as a title is allowed at that level.
                  if (type != QtDebugMsg)
                      messages.append(message);
              });
        const auto made = nettest::run(api().addEvent(u"c1"_s, u"Secret title"_s, endpointRulesT0, endpointRulesT1,
            std::nullopt, jsonObject("{'location':'Secret place'}")));
        // The handler is put back before the first check. A failing check returns at once and
        // would otherwise leave the capturing handler in place for the tests that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(made.failure(), u"value"_s);
        // Shows that messages were captured at all. If logging were silent, the loop below would
        // pass without having looked at anything.
        QVERIFY(messages.contains(u"event made as e-new-01"_s));
        for (const QString& message : std::as_const(messages))
            QVERIFY2(!message.contains(u"Secret"_s), qPrintable(message));
    }

    // "isAdmin" is true only when it says true.
    void instanceAdmin_data()
    {
        // A missing key, a null and a plain false all read as no admin. A text is a decode failure
        // and isn't taken for false, so a malformed answer can be told from a refusal.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("{}") << QByteArray("{}") << u"false"_s;
        QTest::newRow("null") << jsonText("{'isAdmin':null}") << u"false"_s;
        QTest::newRow("false") << jsonText("{'isAdmin':false}") << u"false"_s;
        QTest::newRow("true") << jsonText("{'isAdmin':true}") << u"true"_s;
        QTest::newRow("text") << jsonText("{'isAdmin':'yes'}") << u"decode"_s;
    }

    void instanceAdmin()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        server().onAdmin(u"GET"_s, u"me"_s, Reply::json(answer));
        const auto admin = nettest::run(api().isInstanceAdmin());
        // The failure is looked at first, because a row that fails to decode has no value to
        // dereference in the other branch.
        if (outcome == u"decode"_s)
            QVERIFY(admin.failure().startsWith(u"decode:isAdmin"_s));
        else
            QCOMPARE(*admin.value ? u"true"_s : u"false"_s, outcome);
    }

    // Connect addresses: Zoom gives nothing for a text that is no address,
    // Google fails as no server of ours.
    void connectAddresses()
    {
        // Both services get the same unusable address, an empty text, so the difference in outcome
        // comes from the two calls and not from the answers.
        server().onAdmin(u"POST"_s, u"zoom/connect"_s, Reply::json(jsonText("{'url':''}")));
        server().onAdmin(u"POST"_s, u"google/connect"_s, Reply::json(jsonText("{'url':''}")));
        const auto zoom = nettest::run(api().zoomConnect());
        QCOMPARE(zoom.failure(), u"value"_s);
        QVERIFY(!zoom.value->has_value());
        QCOMPARE(nettest::run(api().googleConnectURL()).failure(), u"api:notOrvanta:"_s);

        // A missing "url" differs from an empty one: both calls now fail in the same way, at the
        // decode step.
        server().onAdmin(u"POST"_s, u"zoom/connect"_s, Reply::json("{}"));
        server().onAdmin(u"POST"_s, u"google/connect"_s, Reply::json("{}"));
        QVERIFY(nettest::run(api().zoomConnect()).failure().startsWith(u"decode:url"_s));
        QVERIFY(nettest::run(api().googleConnectURL()).failure().startsWith(u"decode:url"_s));

        // "configured" alone is not enough for a status; "connected" must be there too.
        server().onAdmin(u"GET"_s, u"zoom/status"_s, Reply::json(jsonText("{'configured':true}")));
        QVERIFY(nettest::run(api().zoomStatus()).failure().startsWith(u"decode:connected"_s));
    }

    // A new poll: one request without populating, two with; a failed fill
    // returns the poll and says so.
    void newPoll()
    {
        const auto bare = nettest::run(api().newPoll(u"Lunch"_s, u"pg1"_s, std::nullopt, false));
        QCOMPARE(bare.failure(), u"value"_s);
        // Counting requests relies on the reset in init, which leaves the list empty. Later steps
        // in this test clear it themselves before they count or index.
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(QJsonDocument::fromJson(server().requests().constLast().body),
            QJsonDocument::fromJson(jsonText("{'title':'Lunch','page':'pg1'}")));
        // A poll that was never meant to be populated counts as filled, since no fill failed.
        QVERIFY(bare.value->filled());
        QCOMPARE(bare.value->poll.shareUrl, u"https://share.example/p1"_s);

        server().clearRequests();
        // An explicitly empty list of options is sent as 'options':[], whereas in the call above,
        // where the argument was left out, the key is missing from the body.
        nettest::run(api().newPoll(u"Lunch"_s, u"pg1"_s, std::nullopt, false, std::nullopt, QList<QDateTime>()));
        QCOMPARE(QJsonDocument::fromJson(server().requests().constLast().body),
            QJsonDocument::fromJson(jsonText("{'title':'Lunch','page':'pg1','options':[]}")));

        server().clearRequests();
        // With a range given, it goes out twice: as "suggest" in the request that makes the poll
        // and as "populate" in the one that fills it. Length and option are part of the first
        // request only.
        const auto ranged = nettest::run(api().newPoll(u"Lunch"_s, u"pg1"_s, Length::ofMinutes(30), true,
            Span { endpointRulesT0, endpointRulesT1 }, QList<QDateTime> { endpointRulesT1 }));
        QCOMPARE(ranged.failure(), u"value"_s);
        QCOMPARE(server().requests().size(), 2);
        QCOMPARE(QJsonDocument::fromJson(server().requests().at(0).body),
            QJsonDocument::fromJson(jsonText("{'title':'Lunch','page':'pg1','length':30,"
                                             "'options':['2024-03-05T10:00:00Z'],'suggest':{'from':"
                                             "'2024-03-05T09:00:00Z','to':'2024-03-05T10:00:00Z','count':30}}")));
        // The id p1 in this path comes from the first answer, so the second request can't be sent
        // before the first has been read.
        QCOMPARE(server().requests().at(1).path, FakeServer::adminPath(u"polls/p1/options"_s));
        QCOMPARE(QJsonDocument::fromJson(server().requests().at(1).body),
            QJsonDocument::fromJson(
                jsonText("{'populate':{'from':'2024-03-05T09:00:00Z','to':'2024-03-05T10:00:00Z'}}")));
        QVERIFY(ranged.value->filled());
        QCOMPARE(ranged.value->poll.options.size(), 1);

        server().clearRequests();
        // Leaving out the remaining arguments populates without a range, which is sent as
        // 'populate':true instead of an object.
        nettest::run(api().newPoll(u"Lunch"_s, u"pg1"_s));
        QCOMPARE(QJsonDocument::fromJson(server().requests().at(1).body),
            QJsonDocument::fromJson(jsonText("{'populate':true}")));

        // Only the filling request fails. The poll has been made by then, so the call still gives
        // a value, with the poll's id and no options, and carries the reason in fillFailure.
        server().onAdmin(u"POST"_s, u"polls/{id}/options"_s, Reply::error(500, u"Boom"_s));
        const auto unfilled = nettest::run(api().newPoll(u"Lunch"_s, u"pg1"_s));
        QCOMPARE(unfilled.failure(), u"value"_s);
        QCOMPARE(unfilled.value->poll.id, u"p1"_s);
        QVERIFY(unfilled.value->poll.options.isEmpty());
        QVERIFY(!unfilled.value->filled());
        // The stored error is put into an empty outcome to get the same short text from failure()
        // as for a failed call; the int is never used.
        nettest::Outcome<int> why;
        why.error = unfilled.value->fillFailure;
        QCOMPARE(why.failure(), u"api:server:Boom"_s);
    }

    // The share address is the answer's own, never the nested poll's.
    void pollShareAddress()
    {
        // "shareUrl" stands inside "poll" here and is missing at the top level, so the poll must
        // come back without an address.
        server().onAdmin(u"POST"_s, u"polls/{id}/finalize"_s,
            Reply::json(jsonText("{'poll':{'id':'p1','title':'T','status':'booked','bookingType':{'id':'s1'},"
                                 "'options':[],'shareUrl':'nested'}}")));
        const auto poll = nettest::run(api().finalizePoll(u"p1"_s, u"o1"_s));
        QCOMPARE(poll.failure(), u"value"_s);
        QVERIFY(!poll.value->shareUrl);
    }

    // A link needs at least one range; without one nothing is sent.
    void privateLinkWithoutRanges()
    {
        const auto link = nettest::run(api().createPrivateLink(u"s1"_s, u"pg1"_s, Length::whole(), {}));
        // The call fails on the client's side, before a request is made, which the empty request
        // list confirms.
        QCOMPARE(link.failure(), u"net:badURL"_s);
        QVERIFY(server().requests().isEmpty());

        // Unlike a link without ranges, an empty list of links is a normal answer.
        server().onAdmin(u"GET"_s, u"private-links"_s, Reply::json(jsonText("{'links':[]}")));
        QVERIFY(nettest::run(api().privateLinks()).value->isEmpty());
    }

    // Raw structures: every key kept, the later of two equal ids wins.
    void overviewWithRaw()
    {
        // Two sites share the id s1. The typed list keeps both, while the raw copies are stored by
        // id and end up with one entry, the later 'B'. "weight" is a key that must survive in the
        // raw copy with its fraction.
        server().onAdmin(u"GET"_s, u"overview"_s,
            Reply::json(jsonText("{'timezone':'UTC','sites':[{'id':'s1','status':'live','name':'A','eventName':'A',"
                                 "'pages':[],'extra':{'n':[1,2]}},{'id':'s1','status':'paused','name':'B',"
                                 "'eventName':'B','pages':[],'weight':2.5}]}")));
        const auto both = nettest::run(api().overviewWithRaw());
        QCOMPARE(both.failure(), u"value"_s);
        QCOMPARE(both.value->overview.sites.size(), 2);
        QCOMPARE(both.value->raw.size(), 1);
        QCOMPARE(both.value->raw.value(u"s1"_s).value(u"name"_s).toString(), u"B"_s);
        QCOMPARE(both.value->raw.value(u"s1"_s).value(u"weight"_s).toDouble(), 2.5);

        // A key written twice holds its last value in the raw copy as in the record.
        server().onAdmin(u"GET"_s, u"overview"_s,
            Reply::json(jsonText("{'timezone':'UTC','sites':[{'id':'s0','id':'s2','status':'live','name':'A',"
                                 "'name':'C','eventName':'A','pages':[]}]}")));
        const auto twice = nettest::run(api().overviewWithRaw());
        QCOMPARE(twice.failure(), u"value"_s);
        QCOMPARE(twice.value->overview.sites.value(0).id, u"s2"_s);
        // The raw copy is filed under the last id, s2. An entry under s0 would leave the record
        // without its raw counterpart.
        QCOMPARE(twice.value->raw.keys(), QStringList { u"s2"_s });
        QCOMPARE(twice.value->raw.value(u"s2"_s).value(u"name"_s).toString(), u"C"_s);

        // Drops the replies set above, so the call below gets the fixture's own overview, whose
        // site s1 holds a nested value that must come through unchanged.
        m_fixture.reset();
        const auto fixture = nettest::run(api().overviewWithRaw());
        QCOMPARE(fixture.value->raw.value(u"s1"_s).value(u"extra"_s).toObject(), jsonObject("{'kept':[1,2]}"));

        // A 404 and a 401 on the overview are told apart: the second asks for a new sign-in, the
        // first says that the address is no server of the expected kind.
        server().onAdmin(u"GET"_s, u"overview"_s, Reply::empty(404));
        QCOMPARE(nettest::run(api().overviewWithRaw()).failure(), u"api:notOrvanta:"_s);
        server().onAdmin(u"GET"_s, u"overview"_s, Reply::empty(401));
        QCOMPARE(nettest::run(api().overview()).failure(), u"api:unauthorized:"_s);
    }

    // The address of an invitation: its own link, else one under the origin.
    void inviteLink()
    {
        // The slash in the code is written as %2F. Left as it is, it would split the code into two
        // path segments.
        InviteCode invite { u"a/b"_s, std::nullopt, std::nullopt, endpointRulesT0, std::nullopt, std::nullopt };
        QCOMPARE(api().inviteLink(invite), m_fixture.server.origin().toString() + u"/invite/a%2Fb"_s);
        // An empty link is still a link of its own: it is returned as it stands, and the address
        // under the origin is used only when there is none.
        invite.link = u""_s;
        QCOMPARE(api().inviteLink(invite), u""_s);
    }

    // Calendar writes wait out a Google lapse; other writes don't.
    void googleLapseRefusesCalendarWrites()
    {
        // The lapse is set on the shared object and not on a client, so the clients made
        // afterwards by api() all see it.
        ServerReach::shared().google(GoogleLapse { u"Out of step"_s, std::nullopt });
        QCOMPARE(nettest::run(api().addEvent(u"c"_s, u"T"_s, endpointRulesT0, endpointRulesT1, std::nullopt)).failure(),
            u"api:googleLapsed:"_s);
        // A range is given on purpose: without one the call would be refused for that reason and
        // would say nothing about the lapse.
        QCOMPARE(nettest::run(api().createPrivateLink(
                                  u"s"_s, u"p"_s, Length::whole(), { Span { endpointRulesT0, endpointRulesT1 } }))
                     .failure(),
            u"api:googleLapsed:"_s);
        QCOMPARE(nettest::run(api().changeCalendar(u"c"_s, u"N"_s, std::nullopt)).failure(), u"api:googleLapsed:"_s);
        // The refusals come before anything is sent. The lapse is still in force for the two
        // writes that follow, and they succeed.
        QVERIFY(server().requests().isEmpty());
        QCOMPARE(nettest::runVoid(api().saveLinksOrder({})).failure(), u"value"_s);
        QCOMPARE(nettest::runVoid(api().deletePrivateLink(u"t"_s)).failure(), u"value"_s);
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header; without it the meta-object code would be missing at link time.
TOLVA_TEST_GUILESS_MAIN(TestEndpointRules)
#include "tst_EndpointRules.moc"
