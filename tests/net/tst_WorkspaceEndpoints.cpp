/*
 * Checks the workspace, resource, booking, invitation and member calls of AdminAPI, from the
 * arguments to the request sent and from the answer to the decoded result. Tables hold each call
 * as a function, and the slots run it through nettest and inspect the FakeServer's record. A gate
 * that gives one answer to everything serves the calls that make a single request. Loading a
 * membership makes two requests and combines them, so its tests script each path separately and
 * cover its scope, its timing and what happens when one half fails. init() resets the fixture and
 * drops the gate before each test and row, as both are shared by the class.
 */
#include "EndpointSupport.h"
#include "TestMain.h"
#include "TestMetaTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace Qt::StringLiterals;
using nettest::jsonObject;
using nettest::jsonText;
using Reply = FakeServer::Reply;

namespace {

// One answer that every endpoint here can read: each wrapper key, and the
// keys of an availability record at the top.
QByteArray anyAnswer()
{
    // Each record carries the fields its decoder insists on, such as the workspace's id and name,
    // and roles and states use accepted words. Without them a row of requests() would end in a
    // decode error although its request was right.
    return jsonText(
        "{'workspaces':[],'bookings':[],'members':[],'invites':[],"
        "'workspace':{'id':'w1','name':'HQ','resources':[]},"
        "'resource':{'id':'r1','workspaceId':'w1','name':'Room','eventName':'Room'},"
        "'booking':{'id':'b1','start':'2025-03-14T07:30:00Z','end':'2025-03-14T08:30:00Z','state':'confirmed'},"
        "'invite':{'id':'i1','workspaceId':'w1','role':'visitor','url':'https://x.test/j/i1'},"
        "'member':{'id':'m1','workspaceId':'w1','name':'Ana','role':'editor'},"
        "'resourceId':'r1','windows':[],'free':[]}");
}

// Half past nine at two hours east of UTC, so a booking made with it must be sent as 07:30Z, and
// kEnd, an hour later, as 08:30Z.
const QDateTime kStart(QDate(2025, 3, 14), QTime(9, 30), QTimeZone(2 * 3600));
const QDateTime kEnd = kStart.addSecs(3600);

} // namespace

class TestWorkspaceEndpoints : public QObject {
    Q_OBJECT

private:
    nettest::EndpointFixture m_fixture;

    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }

    // Serves any request with the same reply, whatever its path. The gate keeps its own copy of
    // the reply, since it goes on answering after this function returns.
    void answerEverything(const Reply& reply)
    {
        server().setGate([reply](const FakeServer::Request&) { return std::optional(reply); });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    // The clock is installed through a static function and is not tied to the fixture's lifetime,
    // so the class gives it up explicitly at the end.
    void cleanupTestCase() { Clock::install(nullptr); }
    void init()
    {
        m_fixture.reset();
        // Tests that script single paths with onAdmin() must not find a catch-all gate left by an
        // earlier test.
        server().setGate({});
    }

    // Each call is one request: its method, path (ids as one segment each),
    // query and body, with arguments left out when absent.
    void requests_data()
    {
        // The calls are stored here and invoked later by requests(), with the AdminAPI of the
        // running fixture.
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        using nettest::discard;
        // Paths leave out the admin prefix that requests() adds. An empty body text demands a
        // request with no body; "{}" demands an object without keys.
        const auto row = [](const char* name, EndpointCall call, const char* method, const char* path,
                             const char* query, const char* body) {
            QTest::newRow(name) << call << QString::fromLatin1(method) << QString::fromLatin1(path)
                                << QString::fromLatin1(query) << jsonText(body);
        };
        row(
            "workspaces", [](const AdminAPI& api) { return discard(api.workspaces()); }, "GET", "workspaces", "", "");
        // When the server is to make the calendars, the ids "a" and "b" are dropped although they
        // were passed. The absent address and color leave no keys.
        row(
            "new workspace with calendars made",
            [](const AdminAPI& api) {
                return discard(api.createWorkspace(u"HQ"_s, std::nullopt, std::nullopt, true, u"a"_s, u"b"_s));
            },
            "POST", "workspaces", "", "{'name':'HQ','createCalendars':true}");
        // Without new calendars both calendar ids are written, as null where absent. An absent
        // address, in contrast, is left out.
        row(
            "new workspace on no calendars",
            [](const AdminAPI& api) {
                return discard(
                    api.createWorkspace(u"HQ"_s, u"1 Main St"_s, u"#abcdef"_s, false, std::nullopt, std::nullopt));
            },
            "POST", "workspaces", "",
            "{'name':'HQ','createCalendars':false,'address':'1 Main St','color':'#abcdef',"
            "'availabilityCalendarId':null,'bookingsCalendarId':null}");
        // The two ids are independent: the chosen one is sent and the other goes as null.
        row(
            "new workspace on chosen calendars",
            [](const AdminAPI& api) {
                return discard(api.createWorkspace(u"HQ"_s, std::nullopt, std::nullopt, false, u"a"_s, std::nullopt));
            },
            "POST", "workspaces", "",
            "{'name':'HQ','createCalendars':false,'availabilityCalendarId':'a','bookingsCalendarId':null}");
        // The caller's object is sent unchanged, and the slash in the id is encoded as %2F to keep
        // the id one segment.
        row(
            "rename a workspace",
            [](const AdminAPI& api) {
                return api.patchWorkspace(u"w/1"_s, QJsonObject { { u"resourceOrder"_s, QJsonArray { u"b"_s } } });
            },
            "PATCH", "workspaces/w%2F1", "", "{'resourceOrder':['b']}");
        row(
            "delete a workspace", [](const AdminAPI& api) { return api.deleteWorkspace(u"w1"_s, false); }, "DELETE",
            "workspaces/w1", "", "{}");
        // The wish to delete the calendars travels in the query and only when true; with false
        // there is no query at all, and the body is "{}" in both cases.
        row(
            "delete a workspace and its calendars",
            [](const AdminAPI& api) { return api.deleteWorkspace(u"w1"_s, true); }, "DELETE", "workspaces/w1",
            "deleteCalendars=1", "{}");
        row(
            "new resource",
            [](const AdminAPI& api) {
                return discard(api.createResource(u"w1"_s, u"Room"_s, std::nullopt, std::nullopt));
            },
            "POST", "workspaces/w1/resources", "", "{'name':'Room'}");
        // The last two arguments are both optional strings, so the distinct values "R" and
        // "#000000" show that each lands under its own key.
        row(
            "new resource with its event name",
            [](const AdminAPI& api) { return discard(api.createResource(u"w1"_s, u"Room"_s, u"R"_s, u"#000000"_s)); },
            "POST", "workspaces/w1/resources", "", "{'name':'Room','eventName':'R','color':'#000000'}");
        row(
            "change a resource",
            [](const AdminAPI& api) {
                return discard(api.patchResource(u"r1"_s, QJsonObject { { u"name"_s, u"Hall"_s } }));
            },
            "PATCH", "resources/r1", "", "{'name':'Hall'}");
        row(
            "delete a resource", [](const AdminAPI& api) { return api.deleteResource(u"r 1"_s); }, "DELETE",
            "resources/r%201", "", "{}");
        // Leaving out the last argument means no regeneration, yet the key is still written as
        // false.
        row(
            "share code", [](const AdminAPI& api) { return discard(api.setShareCode(u"r1"_s, MemberRole::Editor)); },
            "PUT", "resources/r1/share-code", "", "{'role':'editor','regenerate':false}");
        row(
            "new share code",
            [](const AdminAPI& api) { return discard(api.setShareCode(u"r1"_s, MemberRole::Visitor, true)); }, "PUT",
            "resources/r1/share-code", "", "{'role':'visitor','regenerate':true}");
        row(
            "no share code", [](const AdminAPI& api) { return discard(api.removeShareCode(u"r1"_s)); }, "DELETE",
            "resources/r1/share-code", "", "{}");
        // These bounds are text and pass through unchanged, with no time zone applied, unlike the
        // start and end of a booking.
        row(
            "availability",
            [](const AdminAPI& api) {
                return discard(api.resourceAvailability(u"r1"_s, u"2025-03-01"_s, u"2025-04-01"_s));
            },
            "GET", "resources/r1/availability", "from=2025-03-01&to=2025-04-01", "");
        row(
            "bookings",
            [](const AdminAPI& api) {
                return discard(api.resourceBookings(u"r1"_s, u"2025-03-01"_s, u"2025-04-01"_s));
            },
            "GET", "resources/r1/bookings", "from=2025-03-01&to=2025-04-01", "");
        // Both times are converted from the +2 hour offset to UTC, and the three absent arguments
        // leave no keys.
        row(
            "book with nothing more",
            [](const AdminAPI& api) {
                return discard(api.bookResource(u"r1"_s, kStart, kEnd, std::nullopt, std::nullopt, std::nullopt));
            },
            "POST", "resources/r1/bookings", "", "{'start':'2025-03-14T07:30:00Z','end':'2025-03-14T08:30:00Z'}");
        // The extra 250 milliseconds are cut off: an end of 08:30:00.250Z is sent as 08:30:00Z.
        row(
            "book for someone",
            [](const AdminAPI& api) {
                return discard(
                    api.bookResource(u"r1"_s, kStart, kEnd.addMSecs(250), u"Ana"_s, BookingState::Confirmed, u"n"_s));
            },
            "POST", "resources/r1/bookings", "",
            "{'start':'2025-03-14T07:30:00Z','end':'2025-03-14T08:30:00Z','who':'Ana','state':'confirmed','notes':'n'"
            "}");
        // The booking id comes first in the arguments but last in the path. Both are strings, so
        // swapping them compiles, and the distinct ids "b1" and "r1" are what would reveal it
        // here.
        row(
            "change a booking",
            [](const AdminAPI& api) {
                return discard(
                    api.patchResourceBooking(u"b1"_s, u"r1"_s, QJsonObject { { u"state"_s, u"pencilled"_s } }));
            },
            "PATCH", "resources/r1/bookings/b1", "", "{'state':'pencilled'}");
        row(
            "delete a booking", [](const AdminAPI& api) { return api.deleteResourceBooking(u"b1"_s, u"r1"_s); },
            "DELETE", "resources/r1/bookings/b1", "", "{}");
        // With neither a resource nor an email, the role is all that is sent.
        row(
            "link invitation",
            [](const AdminAPI& api) {
                return discard(api.invite(u"w1"_s, std::nullopt, std::nullopt, MemberRole::Visitor));
            },
            "POST", "workspaces/w1/invites", "", "{'role':'visitor'}");
        // The resource goes into the body; the path stays that of the workspace. Adding a member
        // works in the same way.
        row(
            "invitation to a resource",
            [](const AdminAPI& api) {
                return discard(api.invite(u"w1"_s, u"r1"_s, u"a@x.test"_s, MemberRole::Editor));
            },
            "POST", "workspaces/w1/invites", "", "{'role':'editor','resourceId':'r1','email':'a@x.test'}");
        row(
            "member of a resource",
            [](const AdminAPI& api) { return discard(api.addMember(u"w1"_s, u"r1"_s, u"ana"_s, MemberRole::Owner)); },
            "POST", "workspaces/w1/members", "", "{'login':'ana','role':'owner','resourceId':'r1'}");
        row(
            "join", [](const AdminAPI& api) { return discard(api.join(u"CODE"_s)); }, "POST", "workspaces/join", "",
            "{'invite':'CODE'}");
        // Invitations and members are addressed by their own id, with no workspace in the path.
        row(
            "cancel an invitation", [](const AdminAPI& api) { return api.cancelInvite(u"i1"_s); }, "DELETE",
            "invites/i1", "", "{}");
        // setRole() and setPermissions() patch the same path and send only their own key, so
        // changing one says nothing about the other.
        row(
            "role", [](const AdminAPI& api) { return api.setRole(MemberRole::Editor, u"m1"_s); }, "PATCH", "members/m1",
            "", "{'role':'editor'}");
        // An empty set of permissions is sent as [], which tells it apart from not mentioning
        // permissions.
        row(
            "no permissions", [](const AdminAPI& api) { return api.setPermissions({}, u"m1"_s); }, "PATCH",
            "members/m1", "", "{'permissions':[]}");
        // The order of the list is kept, neither sorted nor put in the order of the enum.
        row(
            "permissions in the order given",
            [](const AdminAPI& api) {
                return api.setPermissions({ MemberPermission::Members, MemberPermission::Book }, u"m1"_s);
            },
            "PATCH", "members/m1", "", "{'permissions':['members','book']}");
        row(
            "remove a member", [](const AdminAPI& api) { return api.removeMember(u"m1"_s); }, "DELETE", "members/m1",
            "", "{}");
    }
    void requests()
    {
        QFETCH(EndpointCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        // One reply must suit every row here, because the row describes just the request.
        answerEverything(Reply::json(anyAnswer()));
        const auto outcome = nettest::runVoid(call(api()));
        QCOMPARE(outcome.failure(), u"value"_s);
        // One call must not turn into two requests. The check also protects first() below from an
        // empty list.
        QCOMPARE(server().requests().size(), 1);
        const FakeServer::Request& sent = server().requests().first();
        QCOMPARE(sent.method, method);
        // Compared undecoded, so that the rows with %2F and %20 really test the encoding.
        QCOMPARE(sent.rawPath, u"/api/v1/admin/"_s + path);
        QCOMPARE(sent.rawQuery, query);
        // An empty query text alone would not tell a URL ending in a bare question mark from one
        // without a query.
        QCOMPARE(sent.hasQuery, !query.isEmpty());
        if (body.isEmpty()) {
            QVERIFY(sent.body.isEmpty());
        } else {
            // Both sides are parsed, so the order of keys does not matter, while the order inside
            // an array still does.
            QCOMPARE(bodyOf(sent), QJsonDocument::fromJson(body).object());
            QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        }
    }

    // An id that would name another path is refused before anything is sent.
    void dotIds()
    {
        // Percent-encoding leaves dots as they are, so this id cannot be made harmless as "w/1"
        // is. The path resources/r1/bookings/.. would resolve to the resource itself, and the
        // request is a DELETE.
        const auto outcome = nettest::runVoid(api().deleteResourceBooking(u".."_s, u"r1"_s));
        QVERIFY(outcome.failure().startsWith(u"api:server:"_s));
        QVERIFY(server().requests().isEmpty());
    }

    // Answers: what a call needs must be there; writes without an answer need none.
    void answers_data()
    {
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        using nettest::discard;
        const EndpointCall create = [](const AdminAPI& api) {
            return discard(api.createResource(u"w1"_s, u"Room"_s, std::nullopt, std::nullopt));
        };
        // The error names the key that was missing, so the expected prefixes below also show which
        // part of the answer each call insists on.
        QTest::newRow("empty object for a new resource") << create << QByteArray("{}") << 200 << u"decode:resource:"_s;
        // Calls that return nothing accept an empty body, with 204 here and with 200 in the row
        // for a role.
        QTest::newRow("no body for a changed workspace")
            << EndpointCall([](const AdminAPI& api) { return api.patchWorkspace(u"w1"_s, {}); }) << QByteArray() << 204
            << u"value"_s;
        QTest::newRow("no body for a deleted workspace")
            << EndpointCall([](const AdminAPI& api) { return api.deleteWorkspace(u"w1"_s, true); }) << QByteArray()
            << 204 << u"value"_s;
        QTest::newRow("no body for a role")
            << EndpointCall([](const AdminAPI& api) { return api.setRole(MemberRole::Owner, u"m1"_s); }) << QByteArray()
            << 200 << u"value"_s;
        // For a call that returns something, an empty body is reported as the missing wrapper key,
        // as an empty object is, and not as broken JSON.
        QTest::newRow("no body for an invitation") << EndpointCall([](const AdminAPI& api) {
            return discard(api.invite(u"w1"_s, std::nullopt, std::nullopt, MemberRole::Visitor));
        }) << QByteArray() << 200 << u"decode:invite:"_s;
        QTest::newRow("no body for a member") << EndpointCall([](const AdminAPI& api) {
            return discard(api.addMember(u"w1"_s, std::nullopt, u"a"_s, MemberRole::Visitor));
        }) << QByteArray() << 200 << u"decode:member:"_s;
        QTest::newRow("no body for a join")
            << EndpointCall([](const AdminAPI& api) { return discard(api.join(u"c"_s)); }) << QByteArray() << 200
            << u"decode:workspace:"_s;
        // The key must be there even when there is nothing to list; workspaceLists() shows that an
        // empty array under it is fine.
        QTest::newRow("workspaces missing")
            << EndpointCall([](const AdminAPI& api) { return discard(api.workspaces()); })
            << QByteArray("{\"list\":[]}") << 200 << u"decode:workspaces:"_s;
        // The availability record is read at the top level. Wrapped in a key it is not found, and
        // the first field looked for, resourceId, is reported missing.
        QTest::newRow("availability under a key") << EndpointCall([](const AdminAPI& api) {
            return discard(api.resourceAvailability(u"r1"_s, u"a"_s, u"b"_s));
        }) << jsonText("{'availability':{'resourceId':'r1','windows':[],'free':[]}}")
                                                  << 200 << u"decode:resourceId:"_s;
        QTest::newRow("bookings missing")
            << EndpointCall([](const AdminAPI& api) { return discard(api.resourceBookings(u"r1"_s, u"a"_s, u"b"_s)); })
            << QByteArray("{}") << 200 << u"decode:bookings:"_s;
        // Although it is a DELETE, this call returns the changed resource and so needs an answer,
        // unlike the other deletions.
        QTest::newRow("a share code needs the resource")
            << EndpointCall([](const AdminAPI& api) { return discard(api.removeShareCode(u"r1"_s)); })
            << QByteArray("{}") << 200 << u"decode:resource:"_s;
    }
    void answers()
    {
        QFETCH(EndpointCall, call);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, failure);
        // An empty table entry stands for a reply with no body, so it goes out through
        // Reply::empty() and not as JSON.
        answerEverything(answer.isEmpty() ? Reply::empty(status) : Reply::json(answer, status));
        const auto outcome = nettest::runVoid(call(api()));
        // The rows give the kind of error and the key; the wording after them is not pinned.
        QVERIFY2(outcome.failure().startsWith(failure), qPrintable(outcome.failure()));
    }

    void workspaceLists()
    {
        answerEverything(Reply::json("{\"workspaces\":[]}"));
        const auto empty = nettest::run(api().workspaces());
        // The value is tested first, since a failed call leaves nothing to look into.
        QVERIFY(empty.value && empty.value->isEmpty());
    }

    void joining_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("alreadyMember");
        // In the successful rows, an absent, null or false alreadyMember all mean false; only true
        // marks a member.
        QTest::newRow("new member") << jsonText("{'workspace':{'id':'w1','name':'HQ'}}") << u"value"_s << false;
        QTest::newRow("member already") << jsonText("{'workspace':{'id':'w1','name':'HQ'},'alreadyMember':true}")
                                        << u"value"_s << true;
        QTest::newRow("null") << jsonText("{'workspace':{'id':'w1','name':'HQ'},'alreadyMember':null}") << u"value"_s
                              << false;
        QTest::newRow("false") << jsonText("{'workspace':{'id':'w1','name':'HQ'},'alreadyMember':false}") << u"value"_s
                               << false;
        // The flag does not replace the workspace: even someone who is already a member needs it
        // in the answer.
        QTest::newRow("no workspace") << jsonText("{'alreadyMember':true}") << u"decode:workspace:"_s << false;
        // The error gives the path down to the nested field, so a missing id and a missing name
        // can be told apart.
        QTest::newRow("no id") << jsonText("{'workspace':{'name':'HQ'}}") << u"decode:workspace.id:"_s << false;
        QTest::newRow("no name") << jsonText("{'workspace':{'id':'w1'}}") << u"decode:workspace.name:"_s << false;
    }
    void joining()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, failure);
        QFETCH(bool, alreadyMember);
        answerEverything(Reply::json(answer));
        const auto outcome = nettest::run(api().join(u"CODE"_s));
        QVERIFY2(outcome.failure().startsWith(failure), qPrintable(outcome.failure()));
        // In the rows that expect a failure there is no value, so their alreadyMember column is
        // not looked at.
        if (outcome.value) {
            QCOMPARE(outcome.value->name, u"HQ"_s);
            QCOMPARE(outcome.value->alreadyMember, alreadyMember);
        }
    }

    // A membership reads the members of its scope and the workspace's invites,
    // and keeps the invites of the same scope in the server's order.
    void membershipScope_data()
    {
        QTest::addColumn<std::optional<QString>>("resource");
        QTest::addColumn<QString>("membersPath");
        QTest::addColumn<QStringList>("invites");
        // Of the five invitations, i1 and i4 name no resource and belong to the workspace, i2 and
        // i5 name r1, and i3 names r2 and must appear in neither row.
        QTest::newRow("workspace") << std::optional<QString>() << u"workspaces/w1/members"_s
                                   << QStringList { u"i1"_s, u"i4"_s };
        QTest::newRow("resource") << std::optional(u"r1"_s) << u"resources/r1/members"_s
                                  << QStringList { u"i2"_s, u"i5"_s };
    }
    void membershipScope()
    {
        QFETCH(std::optional<QString>, resource);
        QFETCH(QString, membersPath);
        QFETCH(QStringList, invites);
        // Only the members path depends on the scope. The invitations are read from the workspace
        // even for a resource and are filtered after they arrive.
        server().onAdmin(u"GET"_s, membersPath,
            Reply::json(jsonText("{'members':[{'id':'m1','workspaceId':'w1','name':'Ana','role':'owner'}]}")));
        // The scopes are interleaved, so a filter that regrouped or re-sorted the list would show
        // up in the order of the ids kept.
        server().onAdmin(u"GET"_s, u"workspaces/w1/invites"_s,
            Reply::json(jsonText("{'invites':["
                                 "{'id':'i1','workspaceId':'w1','role':'visitor','url':'u'},"
                                 "{'id':'i2','workspaceId':'w1','resourceId':'r1','role':'visitor','url':'u'},"
                                 "{'id':'i3','workspaceId':'w1','resourceId':'r2','role':'visitor','url':'u'},"
                                 "{'id':'i4','workspaceId':'w1','role':'editor','url':'u'},"
                                 "{'id':'i5','workspaceId':'w1','resourceId':'r1','role':'owner','url':'u'}]}")));
        const auto outcome = nettest::run(api().membership(u"w1"_s, resource));
        QCOMPARE(outcome.failure(), u"value"_s);
        QCOMPARE(outcome.value->members.size(), 1);
        QStringList kept;
        for (const Invite& invite : outcome.value->invites)
            kept.append(invite.id);
        QCOMPARE(kept, invites);
        // Confirms that the members came from the path of the row's scope and were asked for once.
        QCOMPARE(server().requestsTo(FakeServer::adminPath(membersPath)).size(), 1);
    }

    // Both requests are under way before either answers.
    void membershipAsksAtOnce()
    {
        server().onAdmin(u"GET"_s, u"workspaces/w1/members"_s, Reply::json("{\"members\":[]}"));
        server().onAdmin(u"GET"_s, u"workspaces/w1/invites"_s, Reply::json("{\"invites\":[]}"));
        // Both holds are placed before the call starts; a request that arrived earlier would be
        // answered at once.
        server().holdNext(FakeServer::adminPath(u"workspaces/w1/members"_s));
        server().holdNext(FakeServer::adminPath(u"workspaces/w1/invites"_s));
        // start() returns while the call is still running and gives a handle to its outcome; run()
        // would wait for an end that cannot come while the answers are held.
        auto call = nettest::start(api().membership(u"w1"_s, std::nullopt));
        // If the second request waited for the first answer, the count would stay at one and this
        // wait would fail.
        QVERIFY(nettest::pumpUntil([&] { return server().held() == 2; }));
        QVERIFY(!call->outcome->done);
        // Lets both answers go, after which the call can finish.
        server().release();
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));
        QCOMPARE(call->outcome->failure(), u"value"_s);
    }

    void membershipFailures_data()
    {
        QTest::addColumn<Reply>("members");
        QTest::addColumn<Reply>("invites");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("inviteCount");
        const Reply members
            = Reply::json(jsonText("{'members':[{'id':'m1','workspaceId':'w1','name':'A','role':'owner'}]}"));
        const Reply invites
            = Reply::json(jsonText("{'invites':[{'id':'i1','workspaceId':'w1','role':'visitor','url':'u'}]}"));
        // The two halves are not equal: failing to get invitations, whether by a 500, a 404 or a
        // missing key, still gives a membership, with an empty list of invitations.
        QTest::newRow("invites fail") << members << Reply::error(500, u"Broken"_s) << u"value"_s << 0;
        QTest::newRow("invites not found") << members << Reply::error(404, u"No"_s) << u"value"_s << 0;
        QTest::newRow("invites without their key") << members << Reply::json("{}") << u"value"_s << 0;
        // Without the members there is no result, and the server's own message is passed on even
        // though the invitations arrived.
        QTest::newRow("members fail") << Reply::error(403, u"Not yours."_s) << invites << u"api:server:Not yours."_s
                                      << 0;
        // An unknown role is not skipped or replaced: it fails the whole list, and the error
        // points at the entry by its index.
        QTest::newRow("members unreadable")
            << Reply::json(jsonText("{'members':[{'id':'m1','workspaceId':'w1','name':'A','role':'chief'}]}"))
            << invites << u"decode:members[0].role:"_s << 0;
    }
    void membershipFailures()
    {
        QFETCH(Reply, members);
        QFETCH(Reply, invites);
        QFETCH(QString, failure);
        QFETCH(int, inviteCount);
        server().onAdmin(u"GET"_s, u"workspaces/w1/members"_s, members);
        server().onAdmin(u"GET"_s, u"workspaces/w1/invites"_s, invites);
        const auto outcome = nettest::run(api().membership(u"w1"_s, std::nullopt));
        QVERIFY2(outcome.failure().startsWith(failure), qPrintable(outcome.failure()));
        // The count is checked only where a membership came back; in the failing rows the 0 is a
        // filler.
        if (outcome.value)
            QCOMPARE(outcome.value->invites.size(), inviteCount);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestWorkspaceEndpoints)
#include "tst_WorkspaceEndpoints.moc"
