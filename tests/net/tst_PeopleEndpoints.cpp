/*
 * Runs the people and group calls of AdminAPI against a fake server and checks both directions:
 * the request each one sends, and how answers are decoded and merged. A table row keeps a call as
 * a function next to the request it must produce; the test slot runs it to its end through nettest
 * and then reads what the FakeServer recorded. Answers come from a gate that stays in force until
 * it is replaced, so init() resets the fixture and the gate before each test and each data row.
 * The static decoding and merging functions are called directly, with no request.
 */
#include "EndpointSupport.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace Qt::StringLiterals;
using nettest::jsonText;
using Reply = FakeServer::Reply;

namespace {

// Joins the keys that the different calls look for into one body, so one reply serves nearly every
// row of requests(). Here "people" is an object of spans by user id, the shape the availability
// call reads.
QByteArray anyPeopleAnswer()
{
    return jsonText("{'person':{'userId':4},'people':{},'token':'t','url':'u',"
                    "'group':{'id':'g1','name':'Band','shares':'work','members':[]}}");
}

// Comparing parsed objects ignores key order and spacing. A body that is empty or not an object
// parses to an empty object, equal to "{}", so requests() also checks that the bytes are not
// empty.
QJsonObject sentBody(const FakeServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The two ends have different fixed offsets, so a row shows each being converted on its own:
// midnight of 1 March at +1 hour is 23:00Z on 28 February, and midnight of 1 April at +2 hours is
// 22:00Z on 31 March.
const QDateTime kFrom(QDate(2025, 3, 1), QTime(0, 0), QTimeZone(3600));
const QDateTime kTo(QDate(2025, 4, 1), QTime(0, 0), QTimeZone(7200));

// Whole hours of one UTC day, because spansText() prints nothing but the hour.
QDateTime at(int hour)
{
    return QDateTime(QDate(2025, 3, 14), QTime(hour, 0), QTimeZone(0));
}

// Keeps three results apart in text: no list is "none", a list without spans is "[]", and spans
// print in list order as UTC hours. Minutes are lost, so 9:00 to 12:30 prints as "9-12".
QString spansText(const std::optional<QList<Span>>& spans)
{
    if (!spans)
        return u"none"_s;
    QStringList texts;
    for (const Span& span : *spans)
        texts.append(u"%1-%2"_s.arg(span.start.toUTC().time().hour()).arg(span.end.toUTC().time().hour()));
    return u"["_s + texts.join(u',') + u"]"_s;
}

} // namespace

class TestPeopleEndpoints : public QObject {
    Q_OBJECT

private:
    // Set up once in initTestCase() and shared by all the slots; whatever one test leaves on the
    // server is there for the next unless init() removes it.
    nettest::EndpointFixture m_fixture;

    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }

    // The gate answers whatever path or method arrives. It holds its own copy of the reply because
    // it outlives this call, and calling this again in the same test replaces the earlier answer.
    void answerEverything(const Reply& reply)
    {
        server().setGate([reply](const FakeServer::Request&) { return std::optional(reply); });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { Clock::install(nullptr); }
    void init()
    {
        m_fixture.reset();
        // Removes the gate of the test before, whose fixed answer would otherwise serve this one
        // too.
        server().setGate({});
    }

    // Each call is one request; every write carries an object body, "{}" when it has nothing to say.
    void requests_data()
    {
        // The rows only store the calls. Nothing is sent until requests() invokes one, after
        // init() has run for that row.
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        using nettest::discard;
        // The path is relative to the admin prefix, which requests() puts in front. An empty body
        // text means that no body may be sent, while "{}" means that one must be. Calls that yield
        // a value go through discard(), so that all rows have the same function type.
        const auto row = [](const char* name, EndpointCall call, const char* method, const char* path,
                             const char* query, const char* body) {
            QTest::newRow(name) << call << QString::fromLatin1(method) << QString::fromLatin1(path)
                                << QString::fromLatin1(query) << jsonText(body);
        };
        row(
            "people", [](const AdminAPI& api) { return discard(api.people()); }, "GET", "people", "", "");
        // The spaces round the login are sent as given; nothing is trimmed on the client.
        row(
            "request", [](const AdminAPI& api) { return discard(api.requestPerson(u" ana "_s)); }, "POST",
            "people/requests", "", "{'login':' ana '}");
        row(
            "accept", [](const AdminAPI& api) { return api.acceptPerson(7); }, "POST", "people/7/accept", "", "{}");
        // The sign of a negative id is kept in the path.
        row(
            "decline", [](const AdminAPI& api) { return api.declinePerson(-3); }, "POST", "people/-3/decline", "",
            "{}");
        row(
            "remove", [](const AdminAPI& api) { return api.removePerson(12); }, "DELETE", "people/12", "", "{}");
        row(
            "patch nothing", [](const AdminAPI& api) { return api.patchPerson(5, std::nullopt, std::nullopt); },
            "PATCH", "people/5", "", "{}");
        // An absent argument leaves its key out, but an empty list is a value and is sent as [].
        row(
            "patch tags only", [](const AdminAPI& api) { return api.patchPerson(5, std::nullopt, QStringList()); },
            "PATCH", "people/5", "", "{'tags':[]}");
        // Only the kinds named in the map are written; "work" is not filled in as false.
        row(
            "patch one share",
            [](const AdminAPI& api) {
                return api.patchPerson(5, QMap<QString, bool> { { u"nonWork"_s, true } }, std::nullopt);
            },
            "PATCH", "people/5", "", "{'share':{'nonWork':true}}");
        row(
            "sharing", [](const AdminAPI& api) { return discard(api.peopleSharing()); }, "GET", "people/sharing", "",
            "");
        // A default-constructed PeopleSharing is written out in full, so this row also pins its
        // default values. Changing one of them means changing this text.
        row(
            "put sharing", [](const AdminAPI& api) { return discard(api.putPeopleSharing(PeopleSharing())); }, "PUT",
            "people/sharing", "",
            "{'work':{'structureIds':[]},'nonWork':{'mode':'availabilities','structureIds':[],"
            "'dayStart':'08:00','dayEnd':'22:00','subtractWork':true},'busyOwn':false,"
            "'busyCalendars':'all','horizonDays':182,'discoverable':true}");
        // The query is compared as raw text, so order counts: the parameters run from, ids, kind,
        // to, while the ids stay 12,5,40 as passed and are not sorted.
        row(
            "availability in the order given",
            [](const AdminAPI& api) {
                return discard(api.peopleAvailability({ 12, 5, 40 }, PeopleKind::work, kFrom, kTo));
            },
            "GET", "people/availability", "from=2025-02-28T23:00:00Z&ids=12,5,40&kind=work&to=2025-03-31T22:00:00Z",
            "");
        // An empty id list still makes a request, with "ids=" present and blank.
        row(
            "availability of nobody",
            [](const AdminAPI& api) { return discard(api.peopleAvailability({}, PeopleKind::nonWork, kFrom, kTo)); },
            "GET", "people/availability", "from=2025-02-28T23:00:00Z&ids=&kind=nonWork&to=2025-03-31T22:00:00Z", "");
        row(
            "new group",
            [](const AdminAPI& api) { return discard(api.createGroup(u"Band"_s, PeopleGroup::Shares::nonWork)); },
            "POST", "groups", "", "{'name':'Band','shares':'nonWork'}");
        // The slash inside the id becomes %2F, so the id stays one path segment.
        row(
            "rename a group", [](const AdminAPI& api) { return api.renameGroup(u"g/1"_s, u"Duo"_s); }, "PATCH",
            "groups/g%2F1", "", "{'name':'Duo'}");
        row(
            "add a member", [](const AdminAPI& api) { return api.addGroupMember(u"g1"_s, 9); }, "POST",
            "groups/g1/members", "", "{'userId':9}");
        row(
            "remove a member", [](const AdminAPI& api) { return api.removeGroupMember(u"g 1"_s, 9); }, "DELETE",
            "groups/g%201/members/9", "", "{}");
        row(
            "invite", [](const AdminAPI& api) { return discard(api.groupInvite(u"g1"_s)); }, "POST",
            "groups/g1/invites", "", "{}");
        // Each of these characters would change the meaning of the URL if left bare: a slash
        // splits the segment, a question mark starts the query and a hash starts the fragment.
        row(
            "preview of an odd token",
            [](const AdminAPI& api) { return discard(api.groupInvitePreview(u"a/b?c#d"_s)); }, "GET",
            "groups/invites/a%2Fb%3Fc%23d", "", "");
        // In a JSON body the token needs no percent-encoding, unlike the one in the preview path.
        row(
            "join", [](const AdminAPI& api) { return discard(api.joinGroup(u"a/b"_s)); }, "POST", "groups/join", "",
            "{'token':'a/b'}");
    }
    void requests()
    {
        QFETCH(EndpointCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        // The listing's "people" is a list, the free time's an object.
        server().setGate([](const FakeServer::Request& request) {
            // The suffix matches the listing alone, as paths such as people/sharing end
            // differently. The listing accepts "{}", so a missing list is no failure there.
            return std::optional(
                request.path.endsWith(u"/admin/people"_s) ? Reply::json("{}") : Reply::json(anyPeopleAnswer()));
        });
        // failure() reads "value" when the call succeeded, so a failing comparison prints the
        // actual error.
        const auto outcome = nettest::runVoid(call(api()));
        QCOMPARE(outcome.failure(), u"value"_s);
        // Besides counting, this guards first(), which needs a list that is not empty.
        QCOMPARE(server().requests().size(), 1);
        const FakeServer::Request& sent = server().requests().first();
        QCOMPARE(sent.method, method);
        // The raw path is compared because decoding would hide whether "g/1" was sent as g%2F1.
        QCOMPARE(sent.rawPath, u"/api/v1/admin/"_s + path);
        QCOMPARE(sent.rawQuery, query);
        if (body.isEmpty()) {
            QVERIFY(sent.body.isEmpty());
        } else {
            QCOMPARE(sentBody(sent), QJsonDocument::fromJson(body).object());
            QVERIFY(!sent.body.isEmpty());
        }
    }

    // Both kinds are two requests, one per kind, never one asking for "both".
    void bothKindsAreTwoRequests()
    {
        answerEverything(Reply::json(jsonText("{'people':{}}")));
        const auto outcome = nettest::run(api().peopleAvailability({ 1 }, PeopleKind::both, kFrom, kTo));
        QVERIFY(outcome.value);
        QStringList kinds;
        for (const FakeServer::Request& request : server().requests())
            kinds.append(request.query().value(u"kind"_s));
        // The two requests may arrive in either order, so the kinds are sorted before comparing.
        kinds.sort();
        QCOMPARE(kinds, (QStringList { u"nonWork"_s, u"work"_s }));
    }

    // Keys are decimal user ids; one kind's spans come back as listed.
    void answerKeys()
    {
        // The key "007" is read as 7 and "+8" as 8, while "abc" and the empty key are skipped,
        // which leaves two entries. The overlapping spans of person 7 are neither sorted nor
        // joined at this stage.
        const AdminAPI::PeopleSpans spans = AdminAPI::peopleSpans(
            jsonText("{'people':{'007':[{'start':'2025-03-14T12:00:00Z','end':'2025-03-14T13:00:00Z'},"
                     "{'start':'2025-03-14T09:00:00Z','end':'2025-03-14T12:30:00Z'}],'abc':[],'+8':null,'':[]}}"));
        QCOMPARE(spans.size(), 2);
        QCOMPARE(spansText(spans.value(7)), u"[12-13,9-12]"_s);
        // value() on a missing key would also give an empty optional and print "none", so presence
        // is checked separately.
        QVERIFY(spans.contains(8));
        QCOMPARE(spansText(spans.value(8)), u"none"_s);
        // A bad key is skipped, but a missing "people" object or an unreadable time makes the
        // whole answer fail.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, AdminAPI::peopleSpans(jsonText("{'list':{}}")));
        QVERIFY_THROWS_EXCEPTION(
            json::DecodeError, AdminAPI::peopleSpans(jsonText("{'people':{'1':[{'start':'soon','end':'later'}]}}")));
    }

    // Merging two kinds: per person, both sides' spans merged; no list on either side stays no list.
    void merging_data()
    {
        QTest::addColumn<std::optional<QList<Span>>>("work");
        QTest::addColumn<std::optional<QList<Span>>>("nonWork");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("merged");
        using Spans = std::optional<QList<Span>>;
        const Spans absent;
        // Spans that share an end point are joined: 9-12 and 12-13 give 9-13.
        QTest::newRow("touching kinds") << Spans({ Span { at(9), at(12) } }) << Spans({ Span { at(12), at(13) } })
                                        << true << u"[9-13]"_s;
        // With one side absent, the other side's spans still come out sorted by start.
        QTest::newRow("only non-work") << absent << Spans({ Span { at(15), at(16) }, Span { at(10), at(11) } }) << true
                                       << u"[10-11,15-16]"_s;
        QTest::newRow("null on both") << absent << absent << true << u"none"_s;
        // One empty list is enough to give a list; the result is "none" only when both sides lack
        // one.
        QTest::newRow("empty and null") << Spans(QList<Span>()) << absent << true << u"[]"_s;
        // A span from 9 to 9 has no length and vanishes, yet the list that held it remains.
        QTest::newRow("empty span dropped")
            << Spans({ Span { at(9), at(9) } }) << Spans(QList<Span>()) << true << u"[]"_s;
    }
    void merging()
    {
        QFETCH(std::optional<QList<Span>>, work);
        QFETCH(std::optional<QList<Span>>, nonWork);
        AdminAPI::PeopleSpans a;
        AdminAPI::PeopleSpans b;
        // Both maps hold person 1 even where the optional is empty, so the rows test a missing
        // list and not a missing person.
        a.insert(1, work);
        b.insert(1, nonWork);
        const AdminAPI::PeopleSpans merged = AdminAPI::mergedSpans(a, b);
        QTEST(merged.contains(1), "listed");
        QTEST(spansText(merged.value(1)), "merged");
    }

    void inviteAndJoinAnswers()
    {
        answerEverything(Reply::json(jsonText("{'token':'t1','url':'tolva://group/t1'}")));
        QCOMPARE(nettest::run(api().groupInvite(u"g1"_s)).value, u"tolva://group/t1"_s);
        // The result is the url alone, yet an answer without the token is refused.
        answerEverything(Reply::json(jsonText("{'url':'tolva://group/t1'}")));
        QVERIFY(!nettest::run(api().groupInvite(u"g1"_s)).value);

        // Joining needs the group's name and nothing else: the id may be missing, and an absent
        // alreadyMember reads as false. An id without a name fails.
        answerEverything(Reply::json(jsonText("{'group':{'name':'Band'}}")));
        const auto joined = nettest::run(api().joinGroup(u"t"_s));
        QVERIFY(joined.value);
        QCOMPARE(joined.value->name, u"Band"_s);
        QVERIFY(!joined.value->alreadyMember);
        answerEverything(Reply::json(jsonText("{'group':{'id':'g1'}}")));
        QVERIFY(!nettest::run(api().joinGroup(u"t"_s)).value);
    }

    void alreadyMember_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<bool>("member");
        // Each flag text brings its own leading comma because it is spliced in after the group
        // object; an empty one leaves the key out altogether.
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("null") << QByteArray(",'alreadyMember':null") << false;
        QTest::newRow("false") << QByteArray(",'alreadyMember':false") << false;
        QTest::newRow("true") << QByteArray(",'alreadyMember':true") << true;
    }
    void alreadyMember()
    {
        QFETCH(QByteArray, flag);
        answerEverything(Reply::json(jsonText("{'group':{'id':'g1','name':'Band','shares':'both'}" + flag + "}")));
        const auto preview = nettest::run(api().groupInvitePreview(u"t"_s));
        QVERIFY(preview.value);
        QTEST(preview.value->alreadyMember, "member");
        // Join is given the smaller group it accepts, while the preview above got id, name and
        // shares. Both read the flag beside the group, not inside it.
        answerEverything(Reply::json(jsonText("{'group':{'name':'Band'}" + flag + "}")));
        const auto joined = nettest::run(api().joinGroup(u"t"_s));
        QVERIFY(joined.value);
        QTEST(joined.value->alreadyMember, "member");
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPeopleEndpoints)
#include "tst_PeopleEndpoints.moc"
