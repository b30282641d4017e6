/*
 * Checks how the model reads, shows and saves what the server keeps beside the events: the
 * avoid-overlap choice, the calendars left out, calendar details and structures. The tests that
 * need a server prepare its replies, or hold one back, then call a command on a section of the
 * model, wait with pumpUntil and compare the recorded requests with what the model shows. The
 * others fill the sections through setters, without a connection, and check rules of order and
 * choice. Commands mostly show their effect before the server answers, so many tests check twice:
 * right after the call and once the answer is in. A hold or failure has to be set before the
 * request it is meant for can leave.
 */
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/accounts/AccountsSection.h"
#include "model/bookings/BookingsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/Tried.h"
#include "model/overlay/OverlaySection.h"
#include "model/polls/PollsSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The full path, as the server records it; used both to pick out requests and to hold or fail
// them.
const QString kAvoidPath = u"/api/v1/admin/avoid-overlap"_s;

// The values of the PUT requests in the order they arrived. A value is either an array of ids or
// the string "all", so it stays a QJsonValue and a comparison tells the two apart.
QList<QJsonValue> avoidBodies(const FakeServer& server)
{
    QList<QJsonValue> bodies;
    for (const FakeServer::Request& request : server.requestsTo(kAvoidPath))
        if (request.method == u"PUT"_s)
            bodies.append(QJsonDocument::fromJson(request.body).object().value(u"calendarIds"_s));
    return bodies;
}

/// The structure updates the server received.
QList<FakeServer::Request> structurePatches(const FakeServer& server)
{
    // The prefix ends in a slash, so it matches "structures/s1" but not a sibling path such as
    // "structures-order".
    QList<FakeServer::Request> patches;
    for (const FakeServer::Request& request : server.requests())
        if (request.method == u"PATCH"_s && request.path.startsWith(FakeServer::adminPath(u"structures/"_s)))
            patches.append(request);
    return patches;
}

// Keeps the order of the ids, so comparisons with it also check the order in which they were sent.
QJsonValue idsJson(const QStringList& ids)
{
    return QJsonArray::fromStringList(ids);
}

// Reduces the entries to their ids, so that a test of the order can compare plain lists and check
// colours and flags apart.
QStringList entryIds(const QList<CalendarEntry>& entries)
{
    QStringList ids;
    for (const CalendarEntry& entry : entries)
        ids.append(entry.id);
    return ids;
}

// Pass QJsonValue::Undefined for ownCalendars to leave the key out altogether. A body without the
// key and one with the value false are treated differently, and dropUndodgeable() tests both.
QJsonObject structureBody(const QJsonValue& ownCalendars, const QJsonValue& calendarIds)
{
    QJsonObject calendar { { u"calendarIds"_s, calendarIds } };
    if (!ownCalendars.isUndefined())
        calendar.insert(u"ownCalendars"_s, ownCalendars);
    return QJsonObject { { u"name"_s, u"Talks"_s }, { u"pages"_s, QJsonArray() },
        { u"settings"_s, QJsonObject { { u"calendar"_s, calendar } } } };
}

using CalendarIds = StructureSettings::CalendarIds;

/// A command that reads Google again on its way.
using GoogleCommand = std::function<void(CalendarModel&)>;

} // namespace

// Lets the function type be a column of a data-driven test. It stands outside the unnamed
// namespace because the macro specialises a Qt template, which has to happen at global scope.
Q_DECLARE_METATYPE(GoogleCommand)

class TestModelServerData : public ServerModelSuite {
    Q_OBJECT

private:
    // The first account on the first server. Setting it a second time brings the model back to
    // that account, which saveAnsweredAfterSwitch() relies on.
    Connection connection() { return connectionTo(m_server); }

    /// How often the structures were read again (each refresh reads the overview).
    int structureRefreshes() const { return int(m_server.requestsTo(FakeServer::adminPath(u"overview"_s)).size()); }

    // saving() also covers a choice that waits behind the one under way: savesInOrder() finds both
    // of its requests after this wait. The refresh of the structures that follows a save is not
    // covered and needs its own wait.
    void waitForSaves(CalendarModel& model)
    {
        QVERIFY(nettest::pumpUntil([&] { return !model.avoidOverlap().saving(); }));
    }

private Q_SLOTS:

    // ---- Avoid-overlap ----

    // The setting is every calendar until a read succeeds.
    void readAvoidOverlap()
    {
        CalendarModel model;
        model.setConnection(connection());
        QVERIFY(model.avoidOverlap().ids().isAll());
        // Fails every request until it is cleared with nullopt further down, so the first read
        // cannot succeed.
        m_server.failAll(FakeServer::Reply::error(500, u"down"_s));
        nettest::runVoid(model.avoidOverlap().read(connection().unscopedClient()));
        // A failed read must not leave an empty or half-read choice: every calendar is still
        // avoided.
        QVERIFY(model.avoidOverlap().ids().isAll());
        m_server.failAll(std::nullopt);
        nettest::runVoid(model.avoidOverlap().read(connection().unscopedClient()));
        // The two ids are what the test server holds, so this shows the read took its value.
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s, u"c2"_s }));
    }

    // A refused save puts the previous choice back and shows the server's message.
    void refusedSaveReverts()
    {
        CalendarModel model;
        model.setConnection(connection());
        // assign() sets the value without sending anything; it stands for the choice the server is
        // known to have.
        model.avoidOverlap().assign(CalendarIds::some({ u"c1"_s }));
        m_server.failNext(FakeServer::Reply::error(422, u"Calendar not found"_s));
        model.avoidOverlap().set(CalendarIds::some({ u"c9"_s }));
        // The new choice shows before the server has answered.
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c9"_s }));
        waitForSaves(model);
        // "c9" was refused, so the value goes back to "c1", the one from before the save.
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s }));
        QVERIFY2(model.error() && model.error()->contains(u"Calendar not found"_s),
            qPrintable(model.error().value_or(u"none"_s)));
        // Nothing changed on the server, so a refused save gives no reason to read the structures
        // again.
        QCOMPARE(structureRefreshes(), 0);
    }

    // Quick saves go out in order, one at a time; a failed earlier one restores nothing over a later choice.
    void savesInOrder()
    {
        CalendarModel model;
        model.setConnection(connection());
        // Meant for the save of "c1"; the save of "c2" behind it is accepted.
        m_server.failNext(FakeServer::Reply::error(500, u"busy"_s));
        model.avoidOverlap().set(CalendarIds::some({ u"c1"_s }));
        model.avoidOverlap().set(CalendarIds::some({ u"c2"_s }));
        waitForSaves(model);
        // The failure of the first save does not cancel the second: both requests arrive, in the
        // order they were made.
        QCOMPARE(avoidBodies(m_server), (QList<QJsonValue> { idsJson({ u"c1"_s }), idsJson({ u"c2"_s }) }));
        // By the time "c1" fails, "c2" is the shown choice, so putting back the value from before
        // "c1" would undo a newer pick.
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c2"_s }));
        // One refresh for two saves, since the first failed. It starts after the last save, so it
        // is waited for and not checked at once.
        QTRY_COMPARE(structureRefreshes(), 1);
    }

    // Only the newest of several waiting choices is sent after the one under way.
    void onlyNewestWaitingChoiceIsSent()
    {
        CalendarModel model;
        model.setConnection(connection());
        // This save leaves at once; the two that follow find it under way and have to wait.
        model.avoidOverlap().set(CalendarIds::some({ u"c1"_s }));
        model.avoidOverlap().set(CalendarIds::some({ u"c2"_s }));
        model.avoidOverlap().set(CalendarIds::all());
        waitForSaves(model);
        // "c2" was replaced by "all" before its turn came, so two requests go out for three
        // choices. Every calendar is sent as the string "all", not as a list of ids.
        QCOMPARE(avoidBodies(m_server), (QList<QJsonValue> { idsJson({ u"c1"_s }), QJsonValue(u"all"_s) }));
        QVERIFY(model.avoidOverlap().ids().isAll());
    }

    void saveAnsweredAfterSwitch_data()
    {
        // The first column picks how the account is left (another key on the same server, or
        // another server), the second whether the model returns before the answer comes.
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<bool>("back");
        QTest::addRow("another server, then back") << false << true;
        QTest::addRow("another account, then back") << true << true;
        QTest::addRow("another server") << false << false;
    }

    // A save refused after the model left its account is told to that
    // account's own session once it is shown again, which then shows the
    // server's value; the next account never shows the old one's setting or
    // hears of its save.
    void saveAnsweredAfterSwitch()
    {
        QFETCH(bool, sameServer);
        QFETCH(bool, back);
        CalendarModel model;
        model.setConnection(connection());
        // Read first, so that the session knows the server's value, "c1" and "c2"; that is what
        // must be shown again after the refusal.
        nettest::runVoid(model.avoidOverlap().read(model.scope().api()));
        m_server.failNextTo(u"PUT"_s, kAvoidPath, FakeServer::Reply::error(422, u"Calendar not found"_s));
        // The hold and the failure meet in the same PUT: the server keeps it until release() and
        // then refuses it. The hold takes one request, so the later read on this path is answered
        // while the PUT still waits.
        m_server.holdNext(kAvoidPath);
        model.avoidOverlap().set(CalendarIds::some({ u"c9"_s }));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(kAvoidPath) == 1; }));

        // The same origin with another key is a different account, and must be kept as far apart
        // as a different server.
        model.setConnection(sameServer ? Connection { m_server.origin(), u"k2"_s } : connectionTo(m_other));
        // The save still under way belongs to the account left behind, so the one now shown is not
        // saving.
        QVERIFY(!model.avoidOverlap().saving());
        if (!back)
            QVERIFY(model.avoidOverlap().ids().isAll());
        // The return and the new read both happen while the save is still unanswered, so its
        // refusal arrives in a session that is shown again.
        if (back) {
            model.setConnection(connection());
            nettest::runVoid(model.avoidOverlap().read(model.scope().api()));
        }
        m_server.release(kAvoidPath);
        // Gives the late answer time to do harm; checking at once would pass even if it went to
        // the wrong account.
        settleRequests();
        if (!back) {
            QVERIFY(!model.error());
            // The other account shows neither an error nor "c9", the choice refused to the first.
            QVERIFY(!(model.avoidOverlap().ids() == CalendarIds::some({ u"c9"_s })));
            return;
        }
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QVERIFY2(model.error()->contains(u"Calendar not found"_s), qPrintable(*model.error()));
        // The server never took "c9", so its own value is back, not the refused pick.
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s, u"c2"_s }));
    }

    // When every save fails, the value shown is the one the server had.
    void failuresShowServersValue()
    {
        CalendarModel model;
        model.setConnection(connection());
        m_server.failAll(FakeServer::Reply::error(500, u"down"_s));
        model.avoidOverlap().set(CalendarIds::some({ u"c1"_s }));
        model.avoidOverlap().set(CalendarIds::some({ u"c2"_s }));
        waitForSaves(model);
        // When "c2" fails, the value before it on screen was "c1", which failed too. Going back
        // one step would show a choice the server never had; the fallback is the last value it is
        // known to hold, here every calendar.
        QVERIFY(model.avoidOverlap().ids().isAll());
    }

    // ---- Calendars left out ----

    // Sets go out one at a time, only the newest waiting one next; once the
    // server took the last, Google is read again, and a set asked for while
    // that read is on its way is sent at once. A refusal drops the set
    // waiting behind it and shows again the set the server last took, with
    // the server's words as the account's refusal, not the model's error.
    void calendarsLeftOut()
    {
        const QString path = FakeServer::adminPath(u"google/disabled-calendars"_s);
        const QString google = FakeServer::adminPath(u"google"_s);
        // Gives the ids of each request as a set, because their order within one request does not
        // matter, while the order of the requests does.
        const auto sent = [&] {
            QList<QSet<QString>> sets;
            for (const FakeServer::Request& request : m_server.requestsTo(path)) {
                QSet<QString> ids;
                for (const QJsonValue& id : QJsonDocument::fromJson(request.body).object().value(u"ids"_s).toArray())
                    ids.insert(id.toString());
                sets.append(ids);
            }
            return sets;
        };
        CalendarModel model;
        model.setConnection(connection());
        // Empty until the first set is asked for in this session.
        QVERIFY(!model.accounts().calendarsLeftOut());
        // Keeps the first set under way, so that the next two find it unanswered and have to wait.
        m_server.holdNext(path);
        model.accounts().leaveOutCalendars({ u"a"_s });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        model.accounts().leaveOutCalendars({ u"b"_s });
        model.accounts().leaveOutCalendars({ u"c"_s });
        // The newest set shows at once, although the server still has the first one in hand.
        QCOMPARE(model.accounts().calendarsLeftOut()->off, QSet<QString> { u"c"_s });
        // The hold on the Google read must be in place before the first set is released; otherwise
        // the read that follows could be answered before the test gets to "d".
        m_server.holdNext(google);
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(google) == 1; }));
        // "b" was replaced by "c" while it waited, so it is not sent.
        QCOMPARE(sent(), (QList<QSet<QString>> { { u"a"_s }, { u"c"_s } }));
        // The sets are done and only the Google read is open. "d" must go out while that read is
        // still held, which is why the release comes after the wait for the third request.
        model.accounts().leaveOutCalendars({ u"d"_s });
        QVERIFY(nettest::pumpUntil([&] { return sent().size() == 3; }));
        m_server.release(google);
        settleRequests();

        m_server.failNextTo(u"PUT"_s, path, FakeServer::Reply::error(409, u"Google is out of step."_s));
        m_server.holdNext(path);
        model.accounts().leaveOutCalendars({ u"e"_s });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        // "f" waits behind "e", which is about to be refused.
        model.accounts().leaveOutCalendars({ u"f"_s });
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return model.accounts().calendarsLeftOut()->refusal.has_value(); }));
        settleRequests();
        // The four are "a", "c", "d" and "e". The refusal of "e" drops "f", so it must not follow
        // later.
        QCOMPARE(sent().size(), 4);
        // Back to the last set the server accepted, neither the refused "e" nor the dropped "f".
        QCOMPARE(model.accounts().calendarsLeftOut()->off, QSet<QString> { u"d"_s });
        QVERIFY2(model.accounts().calendarsLeftOut()->refusal->contains(u"Google is out of step."_s),
            qPrintable(*model.accounts().calendarsLeftOut()->refusal));
        // The refusal is kept with the account, so the model's general error has to stay empty.
        QCOMPARE(model.error(), std::nullopt);
    }

    // Availability and workspace bookings calendars leave the lists, saved once; other lists stay.
    void dropUndodgeable()
    {
        CalendarModel model;
        model.setConnection(connection());
        // The third argument is the workspace's bookings calendar, which cannot be avoided, just
        // like the availability calendar.
        model.workspaces().setWorkspaces({ workspacetest::workspace({}, std::nullopt, u"wsb"_s) });
        // Mixes two calendars that may stay with two that may not, so the result also shows that
        // the order of the others is kept.
        model.avoidOverlap().assign(CalendarIds::some({ u"c1"_s, u"av"_s, u"wsb"_s, u"c2"_s }));
        // Three cases: a list that is in use no longer (ownCalendars false), a list in a body
        // without the key, and "all" instead of a list. The second is the one that must be
        // changed.
        model.structures().setRawStructures({
            { u"own-false"_s, structureBody(false, idsJson({ u"av"_s })) },
            { u"own-missing"_s, structureBody(QJsonValue::Undefined, idsJson({ u"av"_s, u"c1"_s })) },
            { u"all"_s, structureBody(true, QJsonValue(u"all"_s)) },
        });

        model.avoidOverlap().dropUndodgeable(); // no Google status yet: nothing
        QCOMPARE(avoidBodies(m_server).size(), 0);
        QVERIFY(structurePatches(m_server).isEmpty());

        // From here on "av" is known as the availability calendar. Without any Google status the
        // call above left even "wsb" in place.
        model.calendars().setGoogle(googleWith(u"av"_s));
        model.avoidOverlap().dropUndodgeable();
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s, u"c2"_s }));
        // Read before the saved setting's structures refresh brings the server's copies.
        const QJsonObject cleaned = model.structures().rawStructures().value(u"own-missing"_s);
        // The changed choice is saved by the drop itself; the test does not call set().
        waitForSaves(model);
        QCOMPARE(avoidBodies(m_server), QList<QJsonValue> { idsJson({ u"c1"_s, u"c2"_s }) });
        // A body without ownCalendars is treated as if the list were in use, so "av" leaves it and
        // "c1" stays.
        QCOMPARE(cleaned[u"settings"_s][u"calendar"_s][u"calendarIds"_s], idsJson({ u"c1"_s }));
        QVERIFY(nettest::pumpUntil([&] { return !structurePatches(m_server).isEmpty(); }));
        // Leaves room for a second update to arrive, so that the count of one below means
        // something.
        ModelEnvironment::settle();
        const QList<FakeServer::Request> patches = structurePatches(m_server);
        // "own-false" still lists "av" but does not use its list, and "all" has no ids to remove,
        // so neither is sent.
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().path, FakeServer::adminPath(u"structures/own-missing"_s));
        // What was sent is the cleaned body in the form AdminAPI gives a structure, not a body
        // with the calendar ids alone.
        QCOMPARE(QJsonDocument::fromJson(patches.first().body).object(), AdminAPI::structureBody(cleaned));
    }

    // Reading Google again drops the calendars its status makes unavoidable;
    // without a connection nothing is read or dropped.
    void reloadGoogleDropsUndodgeable()
    {
        CalendarModel model;
        model.avoidOverlap().assign(CalendarIds::some({ u"c1"_s, u"av"_s }));
        // No connection is set yet, so this has to return without a request and leave "av" in the
        // choice.
        nettest::runVoid(model.accounts().reloadGoogle());
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s, u"av"_s }));

        model.setConnection(connection());
        // Assigned again because the choice belongs to the account shown, and connecting has just
        // changed that.
        model.avoidOverlap().assign(CalendarIds::some({ u"c1"_s, u"av"_s }));
        m_server.onAdmin(
            u"GET"_s, u"google"_s, FakeServer::Reply::json(R"({"connected":true,"availabilityCalendar":{"id":"av"}})"));
        nettest::runVoid(model.accounts().reloadGoogle());
        QCOMPARE(model.calendars().google()->availabilityCalendar->id, u"av"_s);
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s }));
        waitForSaves(model);
        // The choice without "av" also reaches the server, in a single save.
        QCOMPARE(avoidBodies(m_server), QList<QJsonValue> { idsJson({ u"c1"_s }) });
    }

    // Every command that reads Google again drops, right after the read, the
    // calendars its status makes unavoidable: not only once a later load or
    // refresh of the structures gets that far (here each such read fails).
    void googleReadsDropUndodgeable_data()
    {
        // Each row is a command that gets the model as its argument, so one test body serves them
        // all.
        QTest::addColumn<GoogleCommand>("command");
        QTest::newRow("workspace made with its calendars") << GoogleCommand([](CalendarModel& m) {
            m.workspaces().createWorkspace(u"HQ"_s, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt);
        });
        QTest::newRow("workspace deleted with its calendars")
            << GoogleCommand([](CalendarModel& m) { m.workspaces().deleteWorkspace(u"w1"_s, true); });
        QTest::newRow("own calendars made")
            << GoogleCommand([](CalendarModel& m) { m.accounts().createOwnCalendars(); });
        QTest::newRow("Google settings saved")
            << GoogleCommand([](CalendarModel& m) { m.accounts().saveGoogleSettings(m.scope(), QJsonObject()); });
    }
    void googleReadsDropUndodgeable()
    {
        QFETCH(GoogleCommand, command);
        // Used for reading the status and for making the calendars, so every command learns in its
        // own way that "av" is the availability calendar.
        const FakeServer::Reply google
            = FakeServer::Reply::json(R"({"connected":true,"availabilityCalendar":{"id":"av"}})");
        m_server.onAdmin(u"GET"_s, u"google"_s, google);
        m_server.onAdmin(u"POST"_s, u"google/create-calendars"_s, google);
        m_server.onAdmin(u"POST"_s, u"workspaces"_s,
            FakeServer::Reply::json(R"({"workspace":{"id":"w9","name":"HQ","resources":[],"role":"owner"}})"));
        m_server.onAdmin(u"DELETE"_s, u"workspaces/w1"_s, FakeServer::Reply::empty(204));
        // Makes each read of the structures fail. Such a read would drop "av" as well, and the
        // test could then not tell whether the command did it.
        m_server.onAdmin(u"GET"_s, u"overview"_s, FakeServer::Reply::error(500, u"down"_s));
        CalendarModel model;
        model.setConnection(connection());
        // Lets the requests of the new connection finish before "av" is assigned; a Google read
        // among them would otherwise do the drop before the command runs.
        settleRequests();
        model.avoidOverlap().assign(CalendarIds::some({ u"c1"_s, u"av"_s }));

        command(model);
        settleRequests();

        QCOMPARE(model.calendars().google()->availabilityCalendar->id, u"av"_s);
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s }));
        waitForSaves(model);
        // One save in all: the drop takes place once, however many reads the command starts.
        QCOMPARE(avoidBodies(m_server), QList<QJsonValue> { idsJson({ u"c1"_s }) });
    }

    // Each read of the structures from the server drops the calendars that
    // cannot be avoided, also a read that finds them as they were.
    void structuresReadDropsUndodgeable()
    {
        CalendarModel model;
        model.setConnection(connection());
        model.calendars().setGoogle(googleWith(u"av"_s));
        // The second round finds the same structures as the first. A drop tied to a change in them
        // would do nothing then and leave "av" in the choice.
        for (int read = 1; read <= 2; ++read) {
            // Puts "av" back, since the round before removed it.
            model.avoidOverlap().assign(CalendarIds::some({ u"c1"_s, u"av"_s }));
            nettest::runVoid(model.refreshStructures(true));
            QVERIFY2(model.avoidOverlap().ids() == CalendarIds::some({ u"c1"_s }), qPrintable(QString::number(read)));
            waitForSaves(model);
            // Each round adds one save, so the count equals the number of the round: 1, then 2.
            QCOMPARE(avoidBodies(m_server).size(), read);
        }
    }

    // A structure's body is stored at once and sent; a refusal becomes the
    // error text. Either way the structures are read again.
    void putStructure_data()
    {
        // Renaming events is tried with an accepted body only; the refused row is about the error
        // text.
        QTest::addColumn<bool>("renameEvents");
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false << false;
        QTest::newRow("accepted, renaming events") << true << false;
        QTest::newRow("refused") << false << true;
    }
    void putStructure()
    {
        QFETCH(bool, renameEvents);
        QFETCH(bool, refused);
        CalendarModel model;
        model.setConnection(connection());
        // Applies to the next request, which is the update of the structure; the refresh behind it
        // is answered as usual.
        if (refused)
            m_server.failNext(FakeServer::Reply::error(422, u"Name taken"_s));
        // Settings the server can read back with the structures.
        const QJsonObject settings = QJsonDocument::fromJson(
            R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
            R"("pacing":{"gapMinutes":0,"minNoticeHours":0},"limits":{"maxAdvanceDays":60,"requiresConfirmation":false}})")
                                         .object();
        const QJsonObject body { { u"name"_s, u"Focus"_s }, { u"pages"_s, QJsonArray() }, { u"settings"_s, settings } };

        model.structureCommands().putStructure(u"s1"_s, body, renameEvents);

        // Checked right after the call, before the event loop has run: the body is stored without
        // waiting for the server. The refresh that follows may replace it, so this check cannot
        // move further down.
        QCOMPARE(model.structures().rawStructures().value(u"s1"_s), body);
        // The refresh comes after a refusal as well, which replaces the stored body by what the
        // server really has.
        QVERIFY(nettest::pumpUntil([&] { return structureRefreshes() > 0; }));
        ModelEnvironment::settle();
        const QList<FakeServer::Request> patches = structurePatches(m_server);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().path, FakeServer::adminPath(u"structures/s1"_s));
        const QJsonObject sent = QJsonDocument::fromJson(patches.first().body).object();
        QCOMPARE(sent[u"name"_s].toString(), u"Focus"_s);
        // The flag travels inside the sent body, next to the structure's own keys; the stored body
        // compared above does not have it.
        QCOMPARE(sent[u"renameEvents"_s].toBool(), renameEvents);
        // An error appears in the refused row alone; the text is printed if the two disagree.
        QVERIFY2(model.error().has_value() == refused, qPrintable(model.error().value_or(QString())));
        if (refused)
            QVERIFY2(model.error()->contains(u"Name taken"_s), qPrintable(*model.error()));
    }

    // Without a connection nothing is stored or sent.
    void putStructureOffline()
    {
        // No connection is set, so a stored body would show a change that no server will ever hear
        // of.
        CalendarModel model;
        const QJsonObject body { { u"name"_s, u"Focus"_s }, { u"pages"_s, QJsonArray() },
            { u"settings"_s, QJsonObject() } };
        model.structureCommands().putStructure(u"s1"_s, body, false);
        QVERIFY(model.structures().rawStructures().isEmpty());
        ModelEnvironment::settle();
        QVERIFY(structurePatches(m_server).isEmpty());
    }

    // A list of nothing but undodgeable calendars becomes an empty choice, not every calendar.
    void onlyUndodgeableBecomesEmpty()
    {
        CalendarModel model;
        model.setConnection(connection());
        model.calendars().setGoogle(googleWith(u"av"_s));
        model.avoidOverlap().assign(CalendarIds::some({ u"av"_s }));
        model.avoidOverlap().dropUndodgeable();
        // some({}) means that no calendar is avoided and all() that every one is. Taking an empty
        // list for "all" would turn the choice into its opposite.
        QVERIFY(model.avoidOverlap().ids() == CalendarIds::some({}));
        // Waits for the save that the drop started, so the test does not end with it under way.
        waitForSaves(model);
    }

    // ---- Calendars ----

    // The calendar new events go to.
    void defaultCalendar_data()
    {
        // The rules behind the rows, in order: the picked calendar if it can be written to, the
        // primary if it can, the first one that can, then the primary even if it is read-only, and
        // otherwise none. Owner and writer can write, reader cannot.
        QTest::addColumn<QList<CalendarInfo>>("infos");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("writable beats read-only primary")
            << QList<CalendarInfo> { calendarOf(u"p"_s, u"reader"_s, true), calendarOf(u"w"_s, u"writer"_s) }
            << QString() << u"w"_s;
        QTest::newRow("writable primary first")
            << QList<CalendarInfo> { calendarOf(u"w"_s, u"owner"_s), calendarOf(u"p"_s, u"owner"_s, true) } << QString()
            << u"p"_s;
        QTest::newRow("only a read-only primary")
            << QList<CalendarInfo> { calendarOf(u"p"_s, u"reader"_s, true), calendarOf(u"r"_s, u"reader"_s) }
            << QString() << u"p"_s;
        QTest::newRow("no primary") << QList<CalendarInfo> { calendarOf(u"r"_s, u"reader"_s),
            calendarOf(u"w"_s, u"owner"_s) }
                                    << QString() << u"w"_s;
        QTest::newRow("nothing writable")
            << QList<CalendarInfo> { calendarOf(u"r"_s, u"reader"_s) } << QString() << QString();
        QTest::newRow("picked writable") << QList<CalendarInfo> { calendarOf(u"p"_s, u"owner"_s, true),
            calendarOf(u"w"_s, u"writer"_s) }
                                         << u"w"_s << u"w"_s;
        // A read-only pick is passed over for new events: "r" is picked, but "p" gets them.
        QTest::newRow("picked read-only")
            << QList<CalendarInfo> { calendarOf(u"p"_s, u"owner"_s, true), calendarOf(u"r"_s, u"reader"_s) } << u"r"_s
            << u"p"_s;
        // A pick that is no longer in the list counts as no pick.
        QTest::newRow("picked gone") << QList<CalendarInfo> { calendarOf(u"p"_s, u"owner"_s, true) } << u"gone"_s
                                     << u"p"_s;
    }
    void defaultCalendar()
    {
        QFETCH(QList<CalendarInfo>, infos);
        QFETCH(QString, active);
        QFETCH(QString, expected);
        CalendarModel model;
        model.calendars().setCalendarInfos(infos);
        // An empty column means that nothing is picked, so the setter is not called and the empty
        // text is not taken for an id.
        if (!active.isEmpty())
            model.calendars().setActiveCalendar(active);
        QCOMPARE(model.calendars().defaultCalendar(), expected.isEmpty() ? std::nullopt : std::optional(expected));
    }

    // Normal picks reach the settings and remember the calendar left.
    void activeCalendarSettings()
    {
        CalendarModel model;
        model.calendars().setActiveCalendar(u"a"_s);
        model.calendars().setActiveCalendar(u"b"_s);
        // The pick is stored at once under its key, and "a", the calendar just left, is
        // remembered.
        QCOMPARE(m_env.settings().string(u"activeCalendar"_s), std::optional(u"b"_s));
        QCOMPARE(model.overlay().previousCalendar(), std::optional(u"a"_s));
        model.calendars().setActiveCalendar(std::nullopt);
        // Picking none removes the key instead of storing an empty text, so a later start finds no
        // pick at all.
        QVERIFY(!m_env.settings().contains(u"activeCalendar"_s));
        // Leaving "b" for no calendar counts as leaving it, so it becomes the previous one.
        QCOMPARE(model.overlay().previousCalendar(), std::optional(u"b"_s));
    }

    // The sidebar order: the user's order, then the rest as listed, then gone calendars by name.
    void calendarEntries()
    {
        CalendarModel model;
        model.calendars().setGoogle(googleWith(u"C"_s));
        // "A" has a readable colour, "B" one that cannot be read, and "C" is the availability
        // calendar set above.
        model.calendars().setCalendarInfos({ calendarOf(u"A"_s, u"owner"_s, false, u"#ff0000"_s),
            calendarOf(u"B"_s, u"owner"_s, false, u"nonsense"_s), calendarOf(u"C"_s, u"owner"_s) });
        // Calendars seen before but no longer listed. By name "Alpha" comes before "Zeta", so "Y"
        // stands ahead of "Z".
        model.calendars().setSeenCalendars({ { u"Z"_s, CalendarEntry { u"Z"_s, u"Zeta"_s, RGB {}, false } },
            { u"Y"_s, CalendarEntry { u"Y"_s, u"Alpha"_s, RGB {}, true } } });
        // "B" appears twice; the second mention must not give a second entry.
        model.preferences().setCalendarOrder({ u"B"_s, u"A"_s, u"B"_s });
        const QList<CalendarEntry> entries = model.calendars().calendarEntries();
        // "B" and "A" come from the user's order, "C" is the rest of the list, and "Y" and "Z" are
        // the gone ones by name.
        QCOMPARE(entryIds(entries), (QStringList { u"B"_s, u"A"_s, u"C"_s, u"Y"_s, u"Z"_s }));
        // A colour that cannot be read gives the fallback and does not hide the calendar.
        QCOMPARE(entries[0].rgb, RGB::fallback());
        QCOMPARE(entries[1].rgb, *RGB::fromHex(QStringView(u"#ff0000")));
        QVERIFY(entries[2].availability);
        // "C" is marked through the Google status; "Y" has the mark from its remembered entry, as
        // the list no longer has it.
        QVERIFY(entries[3].availability);
        // The user's order also applies to calendars that are gone: "Z" moves to the front, while
        // "Y" stays at the end.
        model.preferences().setCalendarOrder({ u"Z"_s });
        QCOMPARE(
            entryIds(model.calendars().calendarEntries()), (QStringList { u"Z"_s, u"A"_s, u"B"_s, u"C"_s, u"Y"_s }));
    }

    // Moving down lands after the target, moving up before it.
    void moveCalendar_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("order"); // empty: unchanged
        // From A B C D, moving "A" down to "C" gives B C A D: it lands behind its target.
        QTest::newRow("down") << u"A"_s << u"C"_s << QStringList { u"B"_s, u"C"_s, u"A"_s, u"D"_s };
        // Moving "D" up to "B" gives A D B C: it lands in front of its target.
        QTest::newRow("up") << u"D"_s << u"B"_s << QStringList { u"A"_s, u"D"_s, u"B"_s, u"C"_s };
        // A move onto itself, or to an unknown target, must not store an order at all, so the
        // empty list is expected and not A B C D.
        QTest::newRow("itself") << u"B"_s << u"B"_s << QStringList {};
        QTest::newRow("unknown") << u"B"_s << u"X"_s << QStringList {};
    }
    void moveCalendar()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(QStringList, order);
        CalendarModel model;
        model.calendars().setCalendarInfos({ calendarOf(u"A"_s, u"owner"_s), calendarOf(u"B"_s, u"owner"_s),
            calendarOf(u"C"_s, u"owner"_s), calendarOf(u"D"_s, u"owner"_s) });
        // No order is stored beforehand, so the move starts from the calendars as listed and then
        // stores all four ids, not just the moved one.
        model.calendars().moveCalendar(moved, target);
        QCOMPARE(model.preferences().calendarOrder(), order);
    }

    // A rename shows at once and takes the server's list; a recolour loads again; a failure re-reads.
    void changeCalendar()
    {
        CalendarModel model;
        model.setConnection(connection());
        // One calendar is set by hand because the test server lists more than one: a count above 1
        // later shows that its list has been taken over.
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s) });
        // A made-up marker. A new load would drop it, so finding it unchanged shows that the
        // rename did not load again.
        model.setLoadedRange(u"range"_s);
        model.calendars().changeCalendar(u"work"_s, u"Job"_s, std::nullopt);
        QCOMPARE(model.calendars().calendarInfos().first().summary, u"Job"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.calendars().calendarInfos().size() > 1; }));
        // The colours on screen do not depend on the name, so a rename gets by with the new list
        // of calendars.
        QCOMPARE(model.loadedRange(), std::optional(u"range"_s));

        // The load drops the loaded range and may set it again within one
        // pass of the event loop, so the new load is seen by its version.
        const int loadsBefore = model.loadVersion();
        // The id is taken from the list the server sent, as the hand-made calendar has been
        // replaced by now.
        model.calendars().changeCalendar(model.calendars().calendarInfos().first().id, std::nullopt, u"#00ff00"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.loadVersion() > loadsBefore; }));
        // The load that follows, with its background reads, ends before a failure is set up.
        QVERIFY(
            nettest::pumpUntil([&] { return model.loadedRange() && !model.structures().privateLinks().isEmpty(); }));

        // Back to a single calendar, so that the count can show once more that the list was read,
        // this time after the failure.
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s) });
        // The change itself fails; the live stream's attempts after the load go their own way.
        m_server.failNextTo(
            u"PATCH"_s, FakeServer::adminPath(u"google/calendars"_s), FakeServer::Reply::error(403, u"Not yours"_s));
        model.calendars().changeCalendar(u"work"_s, u"Job"_s, std::nullopt);
        // The failed rename has already shown "Job"; reading the list again is what removes it.
        QVERIFY(nettest::pumpUntil([&] { return model.calendars().calendarInfos().size() > 1; }));
        QVERIFY(model.error() && model.error()->contains(u"Not yours"_s));

        // Clears the record, so that any request from here on belongs to the change of an unknown
        // calendar.
        m_server.clearRequests();
        model.calendars().changeCalendar(u"nothing-here"_s, u"X"_s, std::nullopt);
        // The condition never holds, so the event loop runs for the whole wait and a request that
        // should not exist has time to arrive.
        nettest::pumpUntil([] { return false; }, 50);
        QVERIFY(m_server.requests().isEmpty());
    }

    // An event's own colour, else its calendar's, else the fallback.
    void eventColor()
    {
        CalendarModel model;
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, false, u"#00ff00"_s) });
        CalendarEvent event = eventOf(u"e"_s, u"work"_s, QDateTime(), QDateTime());
        // The event has no colour of its own yet, so its calendar's applies.
        QCOMPARE(model.calendars().color(event), *RGB::fromHex(QStringView(u"#00ff00")));
        event.color = u"#0000ff"_s;
        QCOMPARE(model.calendars().color(event), *RGB::fromHex(QStringView(u"#0000ff")));
        // A colour name cannot be read as a hex value, and the calendar is changed to an unknown
        // one too, so both sources fail and the fallback is left.
        event.color = u"blue"_s;
        event.calendarId = u"elsewhere"_s;
        QCOMPARE(model.calendars().color(event), RGB::fallback());
    }

    // Every calendar that holds bookings: workspaces', Google's and the structures' and pages'.
    void bookingsCalendars()
    {
        CalendarModel model;
        // Every source gets its own id, so the comparison at the end shows which one was passed
        // over.
        model.workspaces().setWorkspaces({ workspacetest::workspace({}, std::nullopt, u"ws"_s) });
        GoogleStatus google;
        // Google's status can name a single bookings calendar and a list of them; both count.
        google.bookingsCalendar = GoogleStatus::Calendar { u"g"_s, std::nullopt };
        google.bookingsCalendars = QList<GoogleStatus::Calendar> { { u"g2"_s, std::nullopt } };
        model.calendars().setGoogle(google);
        Overview overview;
        Structure structure = structureOf(u"s"_s);
        structure.bookingsCalendarId = u"sb"_s;
        AdminPage page;
        page.bookingsCalendarId = u"pb"_s;
        // A page can have a bookings calendar that differs from its structure's, so "pb" is
        // expected beside "sb".
        structure.pages = { page };
        overview.sites = { structure };
        model.setOverview(overview);
        QCOMPARE(
            model.bookings().bookingsCalendarIds(), (QSet<QString> { u"ws"_s, u"g"_s, u"g2"_s, u"sb"_s, u"pb"_s }));
    }

    // Going back to the previous calendar skips the default and read-only ones.
    void pickPreviousCalendar()
    {
        CalendarModel model;
        model.calendars().setCalendarInfos(
            { calendarOf(u"p"_s, u"owner"_s, true), calendarOf(u"w"_s, u"writer"_s), calendarOf(u"r"_s, u"reader"_s) });
        // Picks "r" and then "p", which makes "r" the previous calendar. It is read-only, so going
        // back must leave "p" active.
        model.calendars().setActiveCalendar(u"r"_s);
        model.calendars().setActiveCalendar(u"p"_s);
        model.overlay().pickPreviousCalendar();
        QCOMPARE(model.calendars().activeCalendar(), std::optional(u"p"_s));
        // From "p" to "w" to "r": the previous calendar is now "w", which can be written to and is
        // not the default, so going back picks it.
        model.calendars().setActiveCalendar(u"w"_s);
        model.calendars().setActiveCalendar(u"r"_s);
        model.overlay().pickPreviousCalendar();
        QCOMPARE(model.calendars().activeCalendar(), std::optional(u"w"_s));
    }

    // A structure's own availability calendar comes before the one from Google's status.
    void availabilityCalendarOf()
    {
        CalendarModel model;
        model.calendars().setGoogle(googleWith(u"auto-cal"_s));
        // The structure is a manual one, but the status names no separate calendar for those, so
        // it falls under the general one.
        QCOMPARE(
            model.calendars().availabilityCalendar(structureOf(u"s"_s, {}, u"manual"_s)), std::optional(u"auto-cal"_s));
        Structure own = structureOf(u"o"_s);
        own.availabilityCalendarId = u"own-cal"_s;
        QCOMPARE(model.calendars().availabilityCalendar(own), std::optional(u"own-cal"_s));
        // An absent calendar id is not an availability calendar; the question may be asked without
        // checking for one first.
        QVERIFY(!model.calendars().isAvailabilityCalendar(std::nullopt));
    }

    // ---- Structures ----

    // Ordered by the server's order, the rest by name; deleted ones never.
    void structuresOrder()
    {
        CalendarModel model;
        Overview overview;
        // Deleted, yet still in the overview, as the server may send it.
        Structure deleted = structureOf(u"D"_s, u"Delta"_s);
        deleted.status = u"deleted"_s;
        overview.sites = { structureOf(u"A"_s, u"Beta"_s), structureOf(u"B"_s, u"Alpha"_s),
            structureOf(u"C"_s, u"Gamma"_s), deleted, structureOf(u"E"_s, u"Aardvark"_s) };
        model.setOverview(overview);
        // Names "C" twice and an id that does not exist; neither may add an entry.
        model.structures().setOrder({ u"C"_s, u"A"_s, u"C"_s, u"gone"_s });
        // "C" and "A" follow the server's order. The rest go by name, so "E" (Aardvark) comes
        // before "B" (Alpha), and "D" is left out.
        QCOMPARE(idsOf(model.structures().list()), (QStringList { u"C"_s, u"A"_s, u"E"_s, u"B"_s }));
        QVERIFY(!model.structures().structure(u"D"_s));
        // The same id now comes from a workspace layer. The lookup also searches those, so "D" is
        // found there although the account's own one is deleted.
        model.workspaces().setLayers({ StructureLayer { structureOf(u"D"_s, u"Resource"_s), {}, {} } });
        QCOMPARE(model.structures().structure(u"D"_s)->name, u"Resource"_s);
    }

    // The account's own structures under an availability calendar.
    void structuresUnder()
    {
        CalendarModel model;
        model.calendars().setGoogle(googleWith(u"auto"_s));
        Overview overview;
        // Archived structures and those that belong to a resource are left out under any calendar;
        // each of the two below has one of these marks.
        Structure archived = structureOf(u"arch"_s, u"b"_s);
        archived.status = u"archived"_s;
        Structure resource = structureOf(u"res"_s, u"c"_s);
        resource.resourceId = u"r1"_s;
        overview.sites = { structureOf(u"auto1"_s, u"d"_s, u"auto"_s), structureOf(u"man"_s, u"e"_s, u"manual"_s),
            archived, resource };
        model.setOverview(overview);
        // Without a calendar for manual structures, they stand under the general one together with
        // the automatic ones.
        QCOMPARE(idsOf(model.structures().structuresUnder(u"auto"_s)), (QStringList { u"auto1"_s, u"man"_s }));
        // With a second calendar for manual structures the two kinds part, and neither list shows
        // the other's.
        model.calendars().setGoogle(googleWith(u"auto"_s, u"manual"_s));
        QCOMPARE(idsOf(model.structures().structuresUnder(u"auto"_s)), QStringList { u"auto1"_s });
        QCOMPARE(idsOf(model.structures().structuresUnder(u"manual"_s)), QStringList { u"man"_s });
    }

    // Only polls that are still open and belong to the structure are found.
    void pollsOfStructure()
    {
        CalendarModel model;
        Poll open;
        open.id = u"open"_s;
        open.status = u"open"_s;
        open.bookingType.id = u"s1"_s;
        // The copies differ from the open poll in one respect each: "booked" in its status,
        // "other" in its structure. Each therefore tests one condition alone.
        Poll booked = open;
        booked.id = u"booked"_s;
        booked.status = u"booked"_s;
        Poll other = open;
        other.id = u"other"_s;
        other.bookingType.id = u"s2"_s;
        model.polls().setPolls({ open, booked, other });
        const QList<Poll> found = model.polls().of(structureOf(u"s1"_s));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, u"open"_s);
    }

    // Touching an event of a picked structure keeps the pick.
    void touchedStructureEvent()
    {
        CalendarModel model;
        // The structure's layer lists the event "ev1", which is how a touched event is recognised
        // as belonging to the pick.
        StructureLayer layer { structureOf(u"s1"_s), { listingOf(QDateTime(), QDateTime(), u"ev1"_s) }, {} };
        model.setLayers({ layer });
        model.editState().setActiveStructure(u"s1"_s);
        // A pick lapses by itself after a while. At 9 s it still stands; the touch of an unrelated
        // event does not prolong it, so at 11 s it is gone.
        m_env.clock->advance(9s);
        model.overlay().touchedStructureEvent(EventRef { u"cal"_s, u"other"_s });
        m_env.clock->advance(2s);
        QVERIFY(!model.editState().activeStructure());
        // Picked again, since the first pick has lapsed; the time starts from zero.
        model.editState().setActiveStructure(u"s1"_s);
        m_env.clock->advance(9s);
        // This event is in the layer, so the time starts anew at 9 s. At 11 s just 2 s have passed
        // since, and the pick is still there.
        model.overlay().touchedStructureEvent(EventRef { u"cal"_s, u"ev1"_s });
        m_env.clock->advance(2s);
        QCOMPARE(model.editState().activeStructure(), std::optional(u"s1"_s));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelServerData)
#include "tst_ModelServerData.moc"
