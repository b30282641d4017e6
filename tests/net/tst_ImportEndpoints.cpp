// The calendar-file, invitation and subscription calls: what each sends, and
// how each reads (or leaves unread) the answer.

#include "EndpointSupport.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace nettest;

namespace {

const QString kIcs = u"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"_s;

// One row ties a client call to the request it has to send. requestShapes checks every field,
// while emptyAnswers uses only the name and the call.
struct ImportEndpointsShape {
    const char* name;
    std::function<QCoro::Task<void>(const AdminAPI&)> call;
    const char* method;
    const char* path; ///< as sent, under the admin root
    // Written with single quotes and passed through jsonText before the comparison. A lone "-"
    // means that no body may be sent, which differs from "{}": that expects an empty JSON object
    // with its content type.
    const char* body;
};

// Lets calls with different result types share one list by dropping the result. T has to be named
// at each use, because it cannot be deduced from a lambda. Calls that already return Task<void> go
// into the list without this wrapper.
template <typename T>
std::function<QCoro::Task<void>(const AdminAPI&)> call(std::function<QCoro::Task<T>(const AdminAPI&)> f)
{
    return [f](const AdminAPI& api) { return discard(f(api)); };
}

QList<ImportEndpointsShape> importEndpointsShapes()
{
    // Two ids show the path encoding: "s/1" must go out as s%2F1, still one segment, and "s 1" as
    // s%201. The space in the webcal address stays as it is, since that value travels in the JSON
    // body and not in the path.
    return {
        { "readIcs", call<IcsPreview>([](const AdminAPI& a) { return a.readIcs(kIcs); }), "POST",
            "calendar-import/read", "{'ics':'BEGIN:VCALENDAR\\r\\nEND:VCALENDAR\\r\\n'}" },
        { "importIcs", call<ImportResult>([](const AdminAPI& a) { return a.importIcs(u"x"_s, u"c1"_s); }), "POST",
            "calendar-import", "{'ics':'x','calendarId':'c1'}" },
        { "answerInvite without a calendar",
            call<AdminAPI::InvitationAnswer>([](const AdminAPI& a) { return a.answerInvite(u"x"_s, u"accepted"_s); }),
            "POST", "calendar-import/invite", "{'ics':'x','response':'accepted'}" },
        { "answerInvite with a calendar", call<AdminAPI::InvitationAnswer>([](const AdminAPI& a) {
             return a.answerInvite(u"x"_s, u"declined"_s, u"c2"_s);
         }),
            "POST", "calendar-import/invite", "{'ics':'x','response':'declined','calendarId':'c2'}" },
        { "subscriptions", call<QList<CalendarSubscription>>([](const AdminAPI& a) { return a.subscriptions(); }),
            "GET", "calendar-subscriptions", "-" },
        { "subscribe", [](const AdminAPI& a) { return a.subscribe(u"webcal://x.org/a b.ics"_s, u"c1"_s); }, "POST",
            "calendar-subscriptions", "{'url':'webcal://x.org/a b.ics','calendarId':'c1'}" },
        { "moveSubscription", [](const AdminAPI& a) { return a.moveSubscription(u"s/1"_s, u"c2"_s); }, "PATCH",
            "calendar-subscriptions/s%2F1", "{'calendarId':'c2'}" },
        { "refreshSubscription", [](const AdminAPI& a) { return a.refreshSubscription(u"s 1"_s); }, "POST",
            "calendar-subscriptions/s%201/refresh", "{}" },
        { "unsubscribe", [](const AdminAPI& a) { return a.unsubscribe(u"s1"_s); }, "DELETE",
            "calendar-subscriptions/s1", "{}" },
    };
}

const QByteArray kPreview = jsonText("{'events':[]}");
const QByteArray kResult = jsonText("{'added':1,'changed':0,'unchanged':0,'removed':0,'failed':[]}");

} // namespace

// Each test talks to the fixture's fake server. init gives the paths good answers first, and a
// test that needs another one registers it again for the same method and path, relying on the
// later registration to win.
class TestImportEndpoints : public QObject {
    Q_OBJECT

private:
    EndpointFixture m_fixture;

    AdminAPI api() const { return m_fixture.api(); }
    FakeServer& server() { return m_fixture.server; }

    // Every path answers what its call decodes.
    void answerAll()
    {
        server().onAdmin(u"POST"_s, u"calendar-import/read"_s, FakeServer::Reply::json(kPreview));
        server().onAdmin(u"POST"_s, u"calendar-import"_s, FakeServer::Reply::json(kResult));
        server().onAdmin(
            u"POST"_s, u"calendar-import/invite"_s, FakeServer::Reply::json(jsonText("{'answered':'accepted'}")));
        server().onAdmin(
            u"GET"_s, u"calendar-subscriptions"_s, FakeServer::Reply::json(jsonText("{'subscriptions':[]}")));
        server().onAdmin(u"POST"_s, u"calendar-subscriptions"_s, FakeServer::Reply::empty(204));
        server().onAdmin(u"PATCH"_s, u"calendar-subscriptions/{id}"_s, FakeServer::Reply::empty(204));
        server().onAdmin(u"POST"_s, u"calendar-subscriptions/{id}/refresh"_s, FakeServer::Reply::empty(204));
        server().onAdmin(u"DELETE"_s, u"calendar-subscriptions/{id}"_s, FakeServer::Reply::empty(204));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { Clock::install(nullptr); }
    void init()
    {
        // Qt Test runs init before every data row as well, so each row starts with an empty
        // request log; the count of 1 in requestShapes depends on that. The reset comes first so
        // that it cannot undo the answers registered next.
        m_fixture.reset();
        answerAll();
    }

    void requestShapes_data()
    {
        QTest::addColumn<int>("index");
        const QList<ImportEndpointsShape> all = importEndpointsShapes();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    void requestShapes()
    {
        QFETCH(int, index);
        const ImportEndpointsShape shape = importEndpointsShapes().at(index);
        // The AdminAPI from api() is a temporary that lives until the end of this full expression.
        // Keeping the task and running it in a later statement would run it after that object is
        // gone.
        const Outcome<std::monostate> outcome = runVoid(shape.call(api()));
        QCOMPARE(outcome.failure(), u"value"_s);
        QCOMPARE(server().requests().size(), 1);
        const FakeServer::Request request = server().requests().constLast();
        QCOMPARE(request.method, QString::fromLatin1(shape.method));
        // The raw path is compared because a decoded one would show s%2F1 as s/1 and hide a
        // missing encoding.
        QCOMPARE(request.rawPath, FakeServer::adminPath(QString::fromLatin1(shape.path)));
        QVERIFY(!request.hasQuery);
        // qstrcmp compares the text, not the pointers. Parsing both bodies below makes key order
        // and spacing irrelevant, while an extra or missing key still fails.
        if (qstrcmp(shape.body, "-") == 0) {
            QVERIFY(request.body.isEmpty());
        } else {
            // Exactly these keys: no "calendarId": null stands in for an absent calendar.
            QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(jsonText(shape.body)));
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        }
    }

    // A success without a body: the four calls with an answer fail to
    // decode, the four without one succeed unread.
    void emptyAnswers_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("fails");
        const QList<ImportEndpointsShape> all = importEndpointsShapes();
        for (int i = 0; i < all.size(); ++i) {
            const QString name = QString::fromLatin1(all[i].name);
            // The row name decides what is expected, so a new call that decodes an answer has to
            // be added here. The prefix match covers both answerInvite rows; "subscribe" matches
            // nothing and is expected to succeed.
            const bool answers = name.startsWith(u"readIcs"_s) || name.startsWith(u"importIcs"_s)
                || name.startsWith(u"answerInvite"_s) || name == u"subscriptions"_s;
            QTest::newRow(all[i].name) << i << answers;
        }
    }

    void emptyAnswers()
    {
        QFETCH(int, index);
        QFETCH(bool, fails);
        const ImportEndpointsShape shape = importEndpointsShapes().at(index);
        // Takes the place of the answers from init, whatever path the row uses. In spite of the
        // name, this reply has a success status and merely lacks a body.
        server().failAll(FakeServer::Reply::empty(200));
        const Outcome<std::monostate> outcome = runVoid(shape.call(api()));
        QCOMPARE(outcome.failure() != u"value"_s, fails);
        if (fails)
            QVERIFY2(outcome.failure().startsWith(u"decode:"_s), qPrintable(outcome.failure()));
    }

    void answersDecode()
    {
        server().onAdmin(u"POST"_s, u"calendar-import/invite"_s,
            FakeServer::Reply::json(jsonText("{'answered':'tentative','reply':{'to':'o@x.org','ics':'R'}}")));
        const auto answer = run(api().answerInvite(u"x"_s, u"tentative"_s));
        QCOMPARE(answer.value->answered, u"tentative"_s);
        QCOMPARE(answer.value->reply->to, u"o@x.org"_s);
        QCOMPARE(answer.value->reply->ics, u"R"_s);

        server().onAdmin(
            u"POST"_s, u"calendar-import/invite"_s, FakeServer::Reply::json(jsonText("{'answered':'accepted'}")));
        const auto noReply = run(api().answerInvite(u"x"_s, u"accepted"_s));
        QVERIFY(noReply.value && !noReply.value->reply);
        // The reply may be absent, but one that is present must have its "to". section keeps the
        // first two colon-separated parts, so "decode:reply.to:more" is compared as
        // "decode:reply.to" and the detail after it is free to change.
        server().onAdmin(u"POST"_s, u"calendar-import/invite"_s,
            FakeServer::Reply::json(jsonText("{'answered':'accepted','reply':{'ics':'R'}}")));
        QCOMPARE(run(api().answerInvite(u"x"_s, u"accepted"_s)).failure().section(u':', 0, 1), u"decode:reply.to"_s);

        // The entries have to come back in the order sent, "b" before "a". The first leaves out
        // name and error, which must not stop it from decoding.
        server().onAdmin(u"GET"_s, u"calendar-subscriptions"_s,
            FakeServer::Reply::json(
                jsonText("{'subscriptions':[{'id':'b','url':'https://x.org/b.ics','calendarId':'c1'},"
                         "{'id':'a','url':'u','calendarId':'c2','name':'A','error':'404'}]}")));
        const auto list = run(api().subscriptions());
        QCOMPARE(list.value->size(), 2);
        QCOMPARE(list.value->at(0).id, u"b"_s);
        QCOMPARE(list.value->at(1).error, std::optional(u"404"_s));
        // Without the "subscriptions" key the call has to fail and not pass for an empty list.
        server().onAdmin(u"GET"_s, u"calendar-subscriptions"_s, FakeServer::Reply::json(jsonText("{'items':[]}")));
        QCOMPARE(run(api().subscriptions()).failure().section(u':', 0, 1), u"decode:subscriptions"_s);
    }

    // An id that would name another resource is refused before anything is sent.
    void dotIdsAreRefused()
    {
        // Percent-encoding leaves dots alone, so these ids would act as path steps:
        // calendar-subscriptions/.. leads to the admin root, and calendar-subscriptions/. to the
        // collection itself.
        QVERIFY(runVoid(api().unsubscribe(u".."_s)).failure().startsWith(u"api:server:"_s));
        QVERIFY(runVoid(api().moveSubscription(u"."_s, u"c"_s)).failure().startsWith(u"api:server:"_s));
        QCOMPARE(server().requests().size(), 0);
    }

    // The server's message reaches the caller unchanged.
    void serverMessages()
    {
        server().onAdmin(u"POST"_s, u"calendar-import/read"_s, FakeServer::Reply::error(422, u"Not a calendar file"_s));
        QCOMPARE(run(api().readIcs(u"nonsense"_s)).failure(), u"api:server:Not a calendar file"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestImportEndpoints)
#include "tst_ImportEndpoints.moc"
