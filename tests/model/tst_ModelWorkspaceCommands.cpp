#include "BookingQuestionsSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "fakeserver/WorkspaceServer.h"
#include "model/bookings/BookingsSection.h"
#include "model/notifications/LinksSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "net/ServerReach.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Reply = FakeServer::Reply;

// Lets the enum travel through the QVariant-based test tables, where setPermissionOrders has a
// column of it. The macro has to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(MemberPermission)

namespace {

// The event name is the same text as the name, so a test that renames a resource starts with the
// two equal.
QJsonObject commandsResource(const QString& id, const QString& name)
{
    return { { u"id"_s, id }, { u"name"_s, name }, { u"eventName"_s, name } };
}

// Each workspace built here has the bookings calendar "wb", the calendar setStateAsks puts its
// event in. Without resources the key is still there, holding an empty array.
QJsonObject commandsWorkspace(const QString& id, const QString& name, const QList<QJsonObject>& resources = {})
{
    QJsonArray list;
    for (const QJsonObject& resource : resources)
        list.append(resource);
    return { { u"id"_s, id }, { u"name"_s, name }, { u"bookingsCalendarId"_s, u"wb"_s }, { u"resources"_s, list } };
}

/// Questions answered only when the test says so.
class HeldDeleteQuestions : public QObject, public Questions {
    Q_OBJECT

public:
    // Goes up before the coroutine suspends, so a test can check right after a command that its
    // question is open.
    int asked = 0;

    // Runs as far as the co_await and stays suspended until `answered` is emitted, which leaves
    // the test free to change the model while the question is open. The buttons are taken by
    // value, so the coroutine's own copy is still there when the answer is looked up in it.
    QCoro::Task<std::optional<int>> ask(
        QString, std::optional<QString>, std::optional<QString>, bool, QList<ModalButton> buttons) override
    {
        ++asked;
        // Turns the next emission of the signal into an awaitable value. An answer emitted before
        // this point is lost, so a test must have the question asked first and emit second.
        QCoro::Task<QString> answering = qCoro(this, &HeldDeleteQuestions::answered);
        const QString answer = co_await std::move(answering);
        co_return Questions::indexOf(buttons, answer);
    }

Q_SIGNALS:
    // Emitted by the test itself with the text of a button, which ask() turns into that button's
    // index.
    void answered(QString answer);
};

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row,
// so the QFETCH names must match the column names exactly. The suite's connect() hides
// QObject::connect inside this class; a signal connection made here needs the qualified name.
class TestModelWorkspaceCommands : public ServerModelSuite {
    Q_OBJECT

private:
    /// HQ ("w1") with the resources Room ("r1") and Van ("r2"), on the test server.
    void serve(WorkspaceServer& workspaces)
    {
        workspaces.addWorkspace(commandsWorkspace(
            u"w1"_s, u"HQ"_s, { commandsResource(u"r1"_s, u"Room"_s), commandsResource(u"r2"_s, u"Van"_s) }));
    }

    /// Connects to `server` and waits for the workspaces to be loaded.
    void connect(CalendarModel& model, const FakeServer& server, const QString& workspaceId = u"w1"_s)
    {
        // Setting the connection only starts the load. The test clock is then moved on by a second
        // instead of waiting in real time, and the loop is pumped until the named workspace is in
        // the store. `workspaceId` must therefore be one that `server` has and that the model
        // doesn't hold yet, or the wait proves nothing.
        model.setConnection(connectionTo(server));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(workspaceId).has_value(); }));
        // The rest of the first load (layers, bookings) arrives before the test goes on.
        settleRequests(50);
    }

    static QString path(const QString& tail) { return FakeServer::adminPath(tail); }

    /// The requests that change something.
    static QList<FakeServer::Request> writesOf(const FakeServer& server)
    {
        // Counts from the last clearRequests() and keeps the order of the log. Anything but a GET
        // is taken as a write, so reloads that follow a command don't disturb the checks.
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : server.requests())
            if (request.method != u"GET"_s)
                found.append(request);
        return found;
    }

private Q_SLOTS:
    // ---- Booking actions ----

    // Without a connection or on a failure the cached bookings answer, without a message.
    void loadBookingsFallsBack()
    {
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        workspaces.addBooking(u"r1"_s,
            { { u"start"_s, u"2026-12-17T09:00:00Z"_s }, { u"end"_s, u"2026-12-17T10:00:00Z"_s },
                { u"state"_s, u"confirmed"_s } });
        CalendarModel model;
        // Has nothing but an id, which serves as a marker: a list starting with "cached" came from
        // the store, any other id from the server.
        ResourceBooking cached;
        cached.id = u"cached"_s;
        model.workspaces().setBookings({ cached }, u"r1"_s);
        QCOMPARE(nettest::run(model.bookings().loadBookings(u"r1"_s)).value->first().id, u"cached"_s);
        // A resource with nothing cached gives an empty list, not a missing value.
        QVERIFY(nettest::run(model.bookings().loadBookings(u"never"_s)).value->isEmpty());

        connect(model, m_server);
        // The first load may have put the server's booking in the store for "r1", so the marker
        // goes back in before the failing request.
        model.workspaces().setBookings({ cached }, u"r1"_s);
        // Only the next GET fails. The first load below gets the 500 and falls back to the marker;
        // the second one goes through and brings the server's single booking.
        m_server.failNextTo(u"GET"_s, path(u"resources/r1/bookings"_s), Reply::error(500, u"Down"_s));
        QCOMPARE(nettest::run(model.bookings().loadBookings(u"r1"_s)).value->first().id, u"cached"_s);
        QVERIFY(!model.error());
        const QList<ResourceBooking> loaded = *nettest::run(model.bookings().loadBookings(u"r1"_s)).value;
        QCOMPARE(loaded.size(), 1);
        QVERIFY(loaded.first().id != u"cached"_s);
        // A successful load also replaces the cached list, so the marker is gone from the store as
        // well as from the result.
        QCOMPARE(model.workspaces().bookings().value(u"r1"_s), loaded);
    }

    // A refused cancel shows the refusal and still reloads bookings and layers.
    void failingCancelStillRefreshes()
    {
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        connect(model, m_server);
        // The server holds no booking with this id, which is what makes it refuse the cancel.
        ResourceBooking gone;
        gone.id = u"missing"_s;
        m_server.clearRequests();
        model.bookings().cancelBooking(gone, u"r1"_s);
        // The availability of "r2" is part of the layer reload and has nothing to do with the
        // cancelled booking's own resource, so seeing it shows that the refresh went beyond "r1".
        QVERIFY(
            nettest::pumpUntil([&] { return !m_server.requestsTo(path(u"resources/r2/availability"_s)).isEmpty(); }));
        QVERIFY(model.error());
        // One request each: the refused cancel isn't sent again, and the bookings are reloaded
        // once. The paths are matched whole, or the cancel below ".../bookings/missing" would
        // count as a second request to ".../bookings".
        QCOMPARE(m_server.requestsTo(path(u"resources/r1/bookings/missing"_s)).size(), 1);
        QCOMPARE(m_server.requestsTo(path(u"resources/r1/bookings"_s)).size(), 1);
    }

    // A member's booking asks before its state changes; the same state sends at once.
    void setStateAsks_data()
    {
        // `answer` is the text of the button pressed. It is empty in the "same state" row because
        // no question comes up there, yet that row still expects the change to be sent.
        QTest::addColumn<BookingState>("to");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("sent");
        QTest::newRow("confirm, go ahead") << BookingState::Confirmed << u"Confirm"_s << 1 << true;
        QTest::newRow("confirm, declined") << BookingState::Confirmed << u"Cancel"_s << 1 << false;
        QTest::newRow("same state") << BookingState::Pencilled << QString() << 0 << true;
    }
    void setStateAsks()
    {
        QFETCH(BookingState, to);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        QFETCH(bool, sent);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        // The server picks the id, so it is read from the returned object; the event and the
        // expected path both need it.
        const QJsonObject booking = workspaces.addBooking(u"r1"_s,
            { { u"start"_s, u"2026-12-17T09:00:00Z"_s }, { u"end"_s, u"2026-12-17T10:00:00Z"_s },
                { u"state"_s, u"pencilled"_s }, { u"memberId"_s, u"m1"_s }, { u"who"_s, u"Ada"_s } });
        const QString id = booking.value(u"id"_s).toString();
        CalendarModel model;
        ButtonQuestions asked;
        asked.answers = { answer };
        model.setQuestions(&asked);
        connect(model, m_server);
        CalendarEvent event = eventOf(u"Room booking"_s, u"wb"_s, ModelEnvironment::local(2026, 12, 17, 10),
            ModelEnvironment::local(2026, 12, 17, 11), false, id);
        // The event starts out pencilled like the booking on the server. That makes Confirmed a
        // real change and Pencilled the row where nothing differs.
        workspacetest::book(event, u"r1"_s, BookingState::Pencilled, u"Ada"_s);
        // Marks the booking as a member's, the case in which a change of state has to be confirmed
        // first.
        event.resourceBooking->memberId = u"m1"_s;
        m_server.clearRequests();
        model.bookings().setState(to, event);
        const QString bookingPath = path(u"resources/r1/bookings/"_s + id);
        if (sent) {
            // The overview is fetched as part of the refresh after the change. Once it is in the
            // log, the change itself and the reload of the bookings are expected there too, so
            // they can be counted without another wait.
            QVERIFY(nettest::pumpUntil([&] { return !m_server.requestsTo(path(u"overview"_s)).isEmpty(); }));
            const QList<FakeServer::Request> patches = m_server.requestsTo(bookingPath);
            QCOMPARE(patches.size(), 1);
            // Compares the whole body, so any field sent along with the state fails the test.
            QCOMPARE(bodyOf(patches.first()), (QJsonObject { { u"state"_s, toString(to) } }));
            QCOMPARE(m_server.requestsTo(path(u"resources/r1/bookings"_s)).size(), 1);
        } else {
            // There is no event to wait for when nothing should happen, so a stray request gets
            // 100 ms to show up. Even a GET counts here: a declined question must not cause a
            // reload.
            QTest::qWait(100);
            QVERIFY(m_server.requests().isEmpty());
        }
        QCOMPARE(asked.asked.size(), questions);
    }

    // ---- Workspace and resource commands ----

    // A refused resource change goes back to what it was; a refused workspace
    // change is replaced by the server's state on the reload.
    void refusedChangesSpringBack_data()
    {
        QTest::addColumn<bool>("resource");
        QTest::newRow("resource") << true;
        QTest::newRow("workspace") << false;
    }
    void refusedChangesSpringBack()
    {
        QFETCH(bool, resource);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        // Taking away the ownership of the item is what makes the server refuse the rename.
        workspaces.setOwned(resource ? u"r1"_s : u"w1"_s, false);
        CalendarModel model;
        connect(model, m_server);
        // Reads the store anew on each call, so the same check works before the refusal, after it
        // and once things have settled.
        const auto name = [&] {
            return resource ? model.workspaces().resource(u"r1"_s)->name : model.workspaces().workspace(u"w1"_s)->name;
        };
        if (resource)
            model.workspaces().renameResource(u"r1"_s, u"  Big room\t"_s);
        else
            model.workspaces().renameWorkspace(u"w1"_s, u" Head office "_s);
        // Checked without pumping the loop: the new name must be in the store before the server
        // can answer, and already trimmed, "  Big room\\t" becoming "Big room".
        QCOMPARE(name(), resource ? u"Big room"_s : u"Head office"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        // Waited for apart from the error, since the old name needn't be back when the error
        // shows: a workspace gets it only from the reload.
        QVERIFY(nettest::pumpUntil([&] { return name() == (resource ? u"Room"_s : u"HQ"_s); }));
        // Leaves time for a late answer that could bring the refused name back.
        QTest::qWait(50);
        QCOMPARE(name(), resource ? u"Room"_s : u"HQ"_s);
    }

    // A name of blanks sends nothing; a good one is trimmed and sent under "name".
    void renameTrims()
    {
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        connect(model, m_server);
        m_server.clearRequests();
        // Trims to an empty name. It is sent off before the good rename, so by the time that one
        // has reached the server, a request for "r1" would have had its chance to be logged.
        model.workspaces().renameResource(u"r1"_s, u" \t "_s);
        model.workspaces().renameResource(u"r2"_s, u" Cargo van "_s);
        // Looks at the server's own copy, which changes only if the request carried the trimmed
        // text under the key the server reads.
        QVERIFY(nettest::pumpUntil([&] { return workspaces.resource(u"r2"_s).value(u"name"_s) == u"Cargo van"_s; }));
        QVERIFY(m_server.requestsTo(path(u"resources/r1"_s)).isEmpty());
        QCOMPARE(model.workspaces().resource(u"r2"_s)->name, u"Cargo van"_s);
    }

    // ---- Members ----

    // The whole list goes, in the fixed order.
    void setPermissionOrders_data()
    {
        // A QJsonValue rather than a list, so that a row can say "no permissions given" with null,
        // which differs from an empty array.
        QTest::addColumn<QJsonValue>("current");
        QTest::addColumn<MemberPermission>("permission");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("none listed, one on")
            << QJsonValue() << MemberPermission::Decide << true << QStringList { u"decide"_s };
        // Taking "see" from change, book, see leaves change, book, but "book" is expected first:
        // the order is fixed and doesn't follow the list the server gave. In the next row "book"
        // is switched on although it is there already, and must appear once, ahead of "members".
        QTest::newRow("see off") << QJsonValue(QJsonArray { u"change"_s, u"book"_s, u"see"_s }) << MemberPermission::See
                                 << false << QStringList { u"book"_s, u"change"_s };
        QTest::newRow("on again, no repeat")
            << QJsonValue(QJsonArray { u"members"_s, u"book"_s }) << MemberPermission::Book << true
            << QStringList { u"book"_s, u"members"_s };
    }
    void setPermissionOrders()
    {
        QFETCH(QJsonValue, current);
        QFETCH(MemberPermission, permission);
        QFETCH(bool, on);
        QFETCH(QStringList, sent);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        QJsonObject member { { u"id"_s, u"m1"_s }, { u"workspaceId"_s, u"w1"_s }, { u"name"_s, u"Ada"_s },
            { u"role"_s, u"editor"_s } };
        // For a null row the key is left out altogether, so the member arrives without any
        // permissions and switching on "decide" must send just that one.
        if (!current.isUndefined() && !current.isNull())
            member.insert(u"permissions"_s, current);
        workspaces.addMember(member);
        CalendarModel model;
        connect(model, m_server);
        // setPermission gets the member as loaded and builds the new list from its permissions, so
        // the members have to be in the store first.
        nettest::runVoid(model.workspaces().loadMembers(u"w1"_s, std::nullopt));
        const Member loaded = model.workspaces().members().value(u"w1"_s).members.first();
        m_server.clearRequests();
        model.workspaces().setPermission(permission, on, loaded, u"w1"_s, std::nullopt);
        // The list of members is reloaded after the change, so this request in the log means the
        // change was sent before it.
        QVERIFY(nettest::pumpUntil([&] { return !m_server.requestsTo(path(u"workspaces/w1/members"_s)).isEmpty(); }));
        const QList<FakeServer::Request> patches = m_server.requestsTo(path(u"members/m1"_s));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(bodyOf(patches.first()).value(u"permissions"_s).toVariant().toStringList(), sent);
    }

    // One reusable visitor link: made once, then handed on again; other invites are never it.
    void inviteLinkReuse()
    {
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        // Two invites that must not be handed out: one has the right role but is bound to an
        // e-mail address, the other has no address but the wrong role.
        workspaces.addInvite({ { u"workspaceId"_s, u"w1"_s }, { u"role"_s, u"visitor"_s },
            { u"email"_s, u"ada@example.com"_s }, { u"url"_s, u"https://x/by-mail"_s } });
        workspaces.addInvite(
            { { u"workspaceId"_s, u"w1"_s }, { u"role"_s, u"editor"_s }, { u"url"_s, u"https://x/editor"_s } });
        CalendarModel model;
        connect(model, m_server);
        // Two layers: the outer value is the result of the finished task, the inner optional says
        // whether there is a link at all.
        const std::optional<QString> first = *nettest::run(model.workspaces().inviteLink(u"w1"_s, std::nullopt)).value;
        QVERIFY(first);
        QVERIFY(*first != u"https://x/by-mail"_s && *first != u"https://x/editor"_s);
        // The two planted invites plus the one just made. The second call must leave it at 3 and
        // give the same link.
        QCOMPARE(workspaces.invites().size(), 3);
        m_server.clearRequests();
        QCOMPARE(*nettest::run(model.workspaces().inviteLink(u"w1"_s, std::nullopt)).value, first);
        QCOMPARE(workspaces.invites().size(), 3);
        // The second call may look up the invites, but must not write anything.
        for (const FakeServer::Request& request : m_server.requests())
            QCOMPARE(request.method, u"GET"_s);
    }

    // Joining from a link asks first, and goes only to the server the link names.
    void join_data()
    {
        QTest::addColumn<QString>("link"); // "current", "other", "unsaved", "none"
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("joinedOn"); // "current", "other" or "" (nothing sent)
        QTest::newRow("current server") << u"current"_s << u"good"_s << u"Join"_s << 1 << QString() << u"current"_s;
        QTest::newRow("no server named") << u"none"_s << u"good"_s << u"Join"_s << 1 << QString() << u"current"_s;
        QTest::newRow("saved other") << u"other"_s << u"good"_s << u"Join"_s << 1 << QString() << u"other"_s;
        // The answer would be "Join", but no question may come up: without a saved account for
        // that server there is nothing to join with, so only the error is shown.
        QTest::newRow("unsaved") << u"unsaved"_s << u"good"_s << u"Join"_s << 0 << u"Not signed in to "_s << QString();
        QTest::newRow("cancelled") << u"other"_s << u"good"_s << u"Cancel"_s << 1 << QString() << QString();
        QTest::newRow("dismissed") << u"current"_s << u"good"_s << QString() << 1 << QString() << QString();
        // The server is asked and refuses, so a request is expected even though the join fails.
        QTest::newRow("bad code") << u"current"_s << u"bad"_s << u"Join"_s << 1
                                  << u"This invitation is no longer valid."_s << u"current"_s;
        // Two questions: the usual one before joining, then the notice that the user is a member
        // already.
        QTest::newRow("already a member") << u"current"_s << u"twice"_s << u"Join"_s << 2 << QString() << u"current"_s;
    }
    void join()
    {
        QFETCH(QString, link);
        QFETCH(QString, code);
        QFETCH(QString, answer);
        QFETCH(int, questions);
        QFETCH(QString, error);
        QFETCH(QString, joinedOn);
        WorkspaceServer here(m_server);
        serve(here);
        WorkspaceServer there(m_other);
        there.addWorkspace(commandsWorkspace(u"w9"_s, u"Annex"_s));
        // Both servers know the same invite codes, so a join sent to the wrong one would succeed
        // there. Only the counts of requests on each server tell the two apart. The code "bad" is
        // planted on neither.
        for (WorkspaceServer* server : { &here, &there })
            for (const QString& id : { u"good"_s, u"twice"_s }) {
                const QString workspaceId = server == &here ? u"w1"_s : u"w9"_s;
                const QString url = u"https://x/"_s + id;
                server->addInvite(QJsonObject { { u"id"_s, id }, { u"workspaceId"_s, workspaceId },
                    { u"role"_s, u"visitor"_s }, { u"url"_s, url } });
            }
        // Saves an account for the second server without connecting to it. This is the difference
        // between the "saved other" and "unsaved" rows.
        QVERIFY(connectionTo(m_other).save());
        CalendarModel model;
        ButtonQuestions asked;
        // The second answer closes the notice that may follow the join question.
        asked.answers = { answer, u"OK"_s };
        model.setQuestions(&asked);
        connect(model, m_server);
        // Uses the code once beforehand, so that the call under test is the second join with it.
        // No server is named, which means the current one.
        if (code == u"twice"_s)
            QCOMPARE(nettest::runVoid(model.links().joinWorkspace(u"twice"_s, std::nullopt)).failure(), u"value"_s);
        // The join above may have used up answers and left questions, an error and requests
        // behind. All of it is reset so that the counts below cover the call under test alone.
        asked.asked.clear();
        asked.answers = { answer, u"OK"_s };
        model.setError(std::nullopt);
        m_server.clearRequests();
        m_other.clearRequests();

        // Stays empty for "none", the link that names no server.
        std::optional<QUrl> server;
        if (link == u"current"_s)
            server = m_server.origin();
        else if (link == u"other"_s)
            server = m_other.origin();
        else if (link == u"unsaved"_s)
            server = QUrl(u"https://elsewhere.example:8443"_s);
        // Expected in each row, also for a bad code or a cancelled question: the task itself
        // finishes normally, and problems are reported through the model's error.
        QCOMPARE(nettest::runVoid(model.links().joinWorkspace(code, server)).failure(), u"value"_s);

        QCOMPARE(asked.asked.size(), questions);
        if (questions > 0)
            QVERIFY(asked.asked.first().title.startsWith(u"Join a workspace on "_s));
        if (code == u"twice"_s)
            QCOMPARE(asked.asked.last().title, u"You are already a member of workspace “HQ”"_s);
        if (error.isEmpty())
            QVERIFY(!model.error());
        else
            QVERIFY2(model.error()->startsWith(error), qPrintable(*model.error()));
        // The row holds only the start of the message; here the host is checked too, with its
        // port.
        if (link == u"unsaved"_s)
            QCOMPARE(*model.error(), u"Not signed in to elsewhere.example:8443"_s);
        const QString joinPath = path(u"workspaces/join"_s);
        // Both servers are checked in each row, so a join that went to the wrong one shows up as 1
        // where 0 is expected.
        QCOMPARE(m_server.requestsTo(joinPath).size(), joinedOn == u"current"_s ? 1 : 0);
        QCOMPARE(m_other.requestsTo(joinPath).size(), joinedOn == u"other"_s ? 1 : 0);
        // Only "Join" switches accounts.
        QCOMPARE(model.connection()->origin, joinedOn == u"other"_s ? m_other.origin() : m_server.origin());
        // After a join on the other server its workspace "w9" has to load, which shows that the
        // model really works with the new connection.
        if (!joinedOn.isEmpty())
            QVERIFY(nettest::pumpUntil(
                [&] { return model.workspaces().workspace(joinedOn == u"other"_s ? u"w9"_s : u"w1"_s).has_value(); }));
    }

    // ---- The deletion questions ----

    // The settings pages' questions: their texts, and which answers delete
    // what (with or without the calendars). Asked while edits are off too.
    void deletionQuestions_data()
    {
        // `item` is both the id to delete and the switch between the workspace and the resource
        // question. `deleted` is the end of the expected path; when empty, nothing may be sent.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("query");
        QTest::newRow("workspace: Cancel") << u"w1"_s << u"Cancel"_s << false << QString() << QString();
        QTest::newRow("workspace: dismissed") << u"w1"_s << QString() << false << QString() << QString();
        QTest::newRow("workspace: keep calendars")
            << u"w1"_s << u"Delete, Keep Calendars"_s << false << u"workspaces/w1"_s << QString();
        QTest::newRow("workspace: with calendars")
            << u"w1"_s << u"Delete with Calendars"_s << false << u"workspaces/w1"_s << u"deleteCalendars=1"_s;
        QTest::newRow("workspace: offline still asks")
            << u"w1"_s << u"Delete, Keep Calendars"_s << true << u"workspaces/w1"_s << QString();
        QTest::newRow("resource: Cancel") << u"r1"_s << u"Cancel"_s << false << QString() << QString();
        QTest::newRow("resource: dismissed") << u"r1"_s << QString() << false << QString() << QString();
        QTest::newRow("resource: Delete") << u"r1"_s << u"Delete"_s << false << u"resources/r1"_s << QString();
        QTest::newRow("resource: offline still asks")
            << u"r1"_s << u"Delete"_s << true << u"resources/r1"_s << QString();
    }
    void deletionQuestions()
    {
        QFETCH(QString, item);
        QFETCH(QString, answer);
        QFETCH(bool, offline);
        QFETCH(QString, deleted);
        QFETCH(QString, query);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        ScriptedQuestions questions;
        questions.answers = { answer };
        model.setQuestions(&questions);
        connect(model, m_server);
        m_server.clearRequests();
        // Done after the load, so the model has its data first. Only the app's idea of the
        // connection changes: the fake server still answers, which is why the offline rows expect
        // the deletion to arrive.
        if (offline)
            ServerReach::shared().unreachable();
        const bool workspace = item == u"w1"_s;
        if (workspace)
            model.workspaces().askDeleteWorkspace(*model.workspaces().workspace(u"w1"_s));
        else
            model.workspaces().askDeleteResource(*model.workspaces().resource(u"r1"_s));
        // No pumping before this check: the question must be asked within the call itself.
        QCOMPARE(questions.asked.size(), 1);
        const ScriptedQuestions::Asked& asked = questions.asked.first();
        if (workspace) {
            QCOMPARE(asked.title, u"Delete Workspace?"_s);
            QCOMPARE(asked.message, u"\u201cHQ\u201d"_s);
            QCOMPARE(
                asked.buttons, (QStringList { u"Cancel"_s, u"Delete, Keep Calendars"_s, u"Delete with Calendars"_s }));
        } else {
            QCOMPARE(asked.title, u"Delete Resource?"_s);
            QCOMPARE(asked.message, u"\u201cRoom\u201d"_s);
            QCOMPARE(asked.buttons, (QStringList { u"Cancel"_s, u"Delete"_s }));
        }
        // Cancel and a dismissed question end here. The resource must still be in the store, also
        // when the workspace holding it was the one asked about.
        if (deleted.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(writesOf(m_server).isEmpty());
            QVERIFY(model.workspaces().resource(u"r1"_s));
            return;
        }
        // Gone from the store at once, before the server answers.
        QVERIFY(workspace ? !model.workspaces().workspace(u"w1"_s) : !model.workspaces().resource(u"r1"_s));
        QVERIFY(nettest::pumpUntil([&] { return !writesOf(m_server).isEmpty(); }));
        const QList<FakeServer::Request> writes = writesOf(m_server);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().method, u"DELETE"_s);
        QCOMPARE(writes.first().path, path(deleted));
        // The choice about the calendars travels in the query alone: "deleteCalendars=1" with
        // them, no query at all when they are kept.
        QCOMPARE(writes.first().rawQuery, query);
    }

    // A name-less item is asked about with the quotes alone.
    void deletionQuestionOfNoName()
    {
        // Neither a server nor a connection is set up, and the store is empty, so the question has
        // to be built from the object passed in.
        CalendarModel model;
        ScriptedQuestions questions;
        model.setQuestions(&questions);
        Workspace nameless;
        nameless.id = u"w1"_s;
        model.workspaces().askDeleteWorkspace(nameless);
        Resource unnamed;
        unnamed.id = u"r1"_s;
        model.workspaces().askDeleteResource(unnamed);
        QCOMPARE(questions.asked.size(), 2);
        QCOMPARE(questions.asked[0].message, u"\u201c\u201d"_s);
        QCOMPARE(questions.asked[1].message, u"\u201c\u201d"_s);
    }

    // A question answered after the user switched servers deletes nothing on
    // either: the id belongs to the server it was asked on.
    void deletionQuestionAcrossAConnectionChange()
    {
        WorkspaceServer here(m_server);
        serve(here);
        WorkspaceServer there(m_other);
        // The same id on purpose: a deletion that went by the id alone would hit this workspace
        // after the switch.
        there.addWorkspace(commandsWorkspace(u"w1"_s, u"Same id elsewhere"_s));
        CalendarModel model;
        HeldDeleteQuestions questions;
        model.setQuestions(&questions);
        connect(model, m_server);
        model.workspaces().askDeleteWorkspace(*model.workspaces().workspace(u"w1"_s));
        // The command is now suspended inside ask(), holding the workspace of the first server.
        QCOMPARE(questions.asked, 1);
        // The connect() helper won't do here, as it waits for an id that both servers have. The
        // name is what shows that the second server's data has arrived.
        model.setConnection(connectionTo(m_other));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] {
            const std::optional<Workspace> shown = model.workspaces().workspace(u"w1"_s);
            return shown && shown->name == u"Same id elsewhere"_s;
        }));
        QTest::qWait(100);
        m_server.clearRequests();
        m_other.clearRequests();
        // Resumes the old command with the answer that would delete the most.
        Q_EMIT questions.answered(u"Delete with Calendars"_s);
        QTest::qWait(150);
        QVERIFY(writesOf(m_server).isEmpty());
        QVERIFY(writesOf(m_other).isEmpty());
        // The store is checked as well, because a confirmed deletion normally removes the
        // workspace there before the server answers.
        QVERIFY(model.workspaces().workspace(u"w1"_s));
    }

    // A command still on its way when the connection changes applies and reloads nothing there.
    void commandsHeldAcrossAConnectionChange_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("booking") << u"booking"_s;
        QTest::newRow("members") << u"members"_s;
        QTest::newRow("invite") << u"invite"_s;
    }
    void commandsHeldAcrossAConnectionChange()
    {
        QFETCH(QString, command);
        WorkspaceServer here(m_server);
        serve(here);
        here.addMember({ { u"id"_s, u"m1"_s }, { u"workspaceId"_s, u"w1"_s }, { u"name"_s, u"Ada"_s },
            { u"role"_s, u"editor"_s } });
        WorkspaceServer there(m_other);
        there.addWorkspace(commandsWorkspace(u"w9"_s, u"Annex"_s));
        CalendarModel model;
        connect(model, m_server);
        QString held;
        // Lives outside the branches so that the invite's task object is kept until the end of the
        // test, past the switch and the late answer.
        std::optional<QCoro::Task<std::optional<Invite>>> inviting;
        if (command == u"booking"_s) {
            held = path(u"resources/r1/bookings/b1"_s);
            // Has to come before the command, so that its request is the one held back.
            m_server.holdNext(held);
            ResourceBooking booking;
            booking.id = u"b1"_s;
            model.bookings().cancelBooking(booking, u"r1"_s);
        } else if (command == u"members"_s) {
            held = path(u"members/m1"_s);
            m_server.holdNext(held);
            Member member;
            member.id = u"m1"_s;
            model.workspaces().removeMember(member, u"w1"_s, std::nullopt);
        } else {
            held = path(u"workspaces/w1/invites"_s);
            m_server.holdNext(held);
            inviting = model.workspaces().invite(u"w1"_s, std::nullopt, u"a@b.c"_s, MemberRole::Visitor);
        }
        // The request has reached the first server and waits there unanswered, so the switch below
        // happens in the middle of the command.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(held) == 1; }));
        // Only the second server has "w9", so finding it means the new connection's data is in
        // place.
        connect(model, m_other, u"w9"_s);
        m_server.clearRequests();
        m_other.clearRequests();
        // Lets the first server's answer through to a model that has moved on. In the booking row
        // it is a refusal, since "b1" was never added, and even that must not show as an error on
        // the new connection.
        m_server.release(held);
        QTest::qWait(150);
        QVERIFY(!model.error());
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(m_other.requests().isEmpty());
        // A reload after the command would have filled the members or the bookings. The second
        // server has neither, so anything found here would come from the old command.
        QVERIFY(model.workspaces().members().isEmpty());
        QVERIFY(model.workspaces().bookings().isEmpty());
    }
};

// Supplies a main() that runs the suite without a GUI. The moc output is included after it because
// classes with Q_OBJECT are declared in this source file and not in a header.
TOLVA_TEST_GUILESS_MAIN(TestModelWorkspaceCommands)
#include "tst_ModelWorkspaceCommands.moc"
