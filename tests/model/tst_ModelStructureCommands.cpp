// Structure and booking-page commands, slot counts, page previews and the
// owner's own booking, against the test server.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/PeeksSection.h"

#include "model/SettingsDraftsSection.h"
#include "model/SlotCountTask.h"
#include "model/StructuresSection.h"
#include "model/UndoSection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Builds a page as it stands in a structure's JSON, with 30 minutes as its one length and its
// default. The address is made from the slug, so intro ends in /book/intro.
QJsonObject pageRecord(const QString& id, const QString& slug, const QString& title)
{
    QJsonObject page { { u"lengths"_s, QJsonArray { 30 } }, { u"defaultLength"_s, 30 },
        { u"url"_s, QString(u"http://127.0.0.1/book/"_s + slug) } };
    // An empty id leaves the key out altogether. Slug and title get no such care: given empty they
    // are stored as empty strings, and a test that wants no slug removes the key itself.
    if (!id.isEmpty())
        page.insert(u"id"_s, id);
    page.insert(u"slug"_s, slug);
    page.insert(u"title"_s, title);
    return page;
}

// The three literals join into one JSON text before parsing. A slip in them would give an empty
// object and no message, because no parse error is asked for.
QJsonObject settingsRecord()
{
    return QJsonDocument::fromJson(
        R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
        R"("pacing":{"gapMinutes":0,"minNoticeHours":0},)"
        R"("limits":{"maxAdvanceDays":60,"requiresConfirmation":false}})")
        .object();
}

// Name and event name start out equal, so a test can change one and see the other keep its value.
// The weight is the integer 3, which saveThatChangesNothing writes again as 3.0.
QJsonObject site(const QString& id, const QString& name, const QJsonArray& pages, const QString& mode = u"auto"_s)
{
    return { { u"id"_s, id }, { u"status"_s, u"live"_s }, { u"name"_s, name }, { u"eventName"_s, name },
        { u"mode"_s, mode }, { u"pages"_s, pages }, { u"settings"_s, settingsRecord() }, { u"weight"_s, 3 } };
}

// Reads what the server holds, as against rawName, which reads the model. An unknown id gives an
// empty object, so a field looked up in it comes back undefined and a comparison fails without a
// crash.
QJsonObject siteOf(const FakeServer& server, const QString& id)
{
    for (const QJsonValue& value : server.sites())
        if (value[u"id"_s].toString() == id)
            return value.toObject();
    return {};
}

// The typed twin of the page setUpTest gives s1. Id, slug, title and length must stay the same in
// both, since the requests carry the id in their path and the booking body carries the slug.
AdminPage introPage()
{
    AdminPage page;
    page.id = u"p1"_s;
    page.slug = u"intro"_s;
    page.title = u"Intro call"_s;
    page.lengths = { Length::ofMinutes(30) };
    page.defaultLength = Length::ofMinutes(30);
    return page;
}

// A time in Berlin on 17 March 2026, given back in UTC. Summer time has not begun by then, so the
// offset is one hour: at(10) is 09:00 UTC. Being in UTC, its ISO text ends in Z.
QDateTime at(int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, 17), QTime(hour, minute, second), QTimeZone("Europe/Berlin"_ba)).toUTC();
}

} // namespace

// Most tests here load a model from the server, give a command and look in three places: the
// model, which shows the change at once; the requests and records of the server; and the undo
// history, which gains its step later. Tests that need no server fill the model by hand.
class TestModelStructureCommands : public ServerModelSuite {
    Q_OBJECT

private:
    // Already carries the admin prefix and goes straight to requestsTo. The paths given to sent()
    // are without it, because sent() adds it.
    const QString m_slotsPath = FakeServer::adminPath(u"structures/s1/pages/p1/slots"_s);

    // The sites are given after the base's set-up and before any model connects, so the first load
    // finds them. A test that wants others calls setSites again before it connects.
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_server.setSites({ site(u"s1"_s, u"Intro calls"_s, { pageRecord(u"p1"_s, u"intro"_s, u"Intro call"_s) }),
            site(u"s2"_s, u"Consults"_s, {}) });
    }

    /// Connects and lets the first load and what follows it end.
    void connectLoaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        // Work timed on the hand-moved clock does not start by itself, so the clock is advanced
        // before waiting for the load.
        m_env.clock->advance(1s);
        // Not loading is also true before the first load has begun, so the load version must have
        // moved as well.
        QVERIFY(nettest::pumpUntil([&] { return model.loadVersion() > 0 && !model.loading(); }));
        quiet();
        // Tests that look for a toast, or for none, start from an empty one.
        model.setToast(std::nullopt);
    }
    /// Waits until the server has heard nothing new for a while.
    void quiet() { settleRequests(); }
    // Takes the path without the admin prefix and keeps the order in which the server lists its
    // requests, which savesInOrder depends on.
    QList<FakeServer::Request> sent(const QString& method, const QString& path) const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(path)))
            if (request.method == method)
                found.append(request);
        return found;
    }
    // Anything other than a GET counts as a write. Call quiet() first if the result should be
    // empty, or a request still on its way is missed.
    QList<FakeServer::Request> writes() const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                found.append(request);
        return found;
    }
    static QStringList stepNames(const CalendarModel& model)
    {
        QStringList names;
        for (const UndoStep& step : model.undoHistory().undoStack())
            names.append(step.name);
        return names;
    }
    // Call it right after undo() or redo(). It waits for the replay to end and then for the
    // requests that follow. False means the replay did not end in time, so callers verify the
    // result.
    bool replayed(CalendarModel& model)
    {
        const bool done = nettest::pumpUntil([&] { return !model.undoHistory().replaying(); });
        quiet();
        return done;
    }
    // Reads the model's own record without waiting. A missing structure or name gives an empty
    // string.
    static QString rawName(const CalendarModel& model, const QString& id = u"s1"_s)
    {
        return model.structures().rawStructures().value(id).value(u"name"_s).toString();
    }
    // Uses the general save with an edit function and not renameStructure, so the name goes in
    // exactly as given, with no trimming.
    static void rename(CalendarModel& model, const QString& name)
    {
        model.structures().saveStructure(u"s1"_s, [name](QJsonObject& raw) { raw.insert(u"name"_s, name); });
    }

private Q_SLOTS:
    // An edit that leaves the record as it was (numbers compared by value)
    // records nothing, sends nothing and leaves the settings draft alone.
    void saveThatChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("same name") << u"name"_s << QJsonValue(u"Intro calls"_s);
        // The record holds the integer 3. Writing 3.0 must count as the same value, or each such
        // edit would send a save and add an undo step.
        QTest::newRow("same number as a fraction") << u"weight"_s << QJsonValue(3.0);
    }
    void saveThatChangesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        CalendarModel model;
        connectLoaded(model);
        SettingsDraft draft;
        draft.key = u"structure:s1"_s;
        draft.target = SettingsDraft::Target::structure(u"s1"_s);
        draft.base = model.structures().rawStructures().value(u"s1"_s);
        draft.raw = draft.base;
        // The draft differs from its base in the name. A save that wrote the record over the draft
        // would lose Drafted, and the comparisons at the end would show it.
        draft.raw.insert(u"name"_s, u"Drafted"_s);
        model.settingsDrafts().setSettingsDraft(draft);
        model.structures().saveStructure(u"s1"_s, [key, value](QJsonObject& raw) { raw.insert(key, value); });
        // Waiting first gives a wrongly sent save time to reach the server before the writes are
        // counted.
        quiet();
        QVERIFY(writes().isEmpty());
        QVERIFY(!model.undoHistory().canUndo());
        QVERIFY(model.settingsDrafts().settingsDraft());
        QCOMPARE(model.settingsDrafts().settingsDraft()->raw, draft.raw);
        QCOMPARE(model.settingsDrafts().settingsDraft()->base, draft.base);
    }

    // A save of the structure a settings draft edits carries into the draft,
    // so the editor's unsaved values keep the saved change; another
    // structure's draft stays as it was.
    void saveCarriesIntoDraft_data()
    {
        QTest::addColumn<QString>("drafted");
        QTest::addColumn<bool>("carried");
        QTest::newRow("same structure") << u"s1"_s << true;
        QTest::newRow("other structure") << u"s2"_s << false;
    }
    // The draft changes the name and the save changes the event name, so the two can be told
    // apart. For s1 the draft ends with Drafted and Call; for s2 its event name stays Consults.
    void saveCarriesIntoDraft()
    {
        QFETCH(QString, drafted);
        QFETCH(bool, carried);
        CalendarModel model;
        connectLoaded(model);
        SettingsDraft draft;
        draft.key = u"structure:"_s + drafted;
        draft.target = SettingsDraft::Target::structure(drafted);
        draft.base = model.structures().rawStructures().value(drafted);
        draft.raw = draft.base;
        draft.raw.insert(u"name"_s, u"Drafted"_s);
        model.settingsDrafts().setSettingsDraft(draft);
        model.structures().saveStructure(u"s1"_s, [](QJsonObject& raw) { raw.insert(u"eventName"_s, u"Call"_s); });
        // The draft's own change must outlive the save in both rows, so just the saved change may
        // be carried over, not the whole record. Nothing is waited for: the draft is updated
        // within the call.
        QCOMPARE(model.settingsDrafts().settingsDraft()->raw.value(u"name"_s).toString(), u"Drafted"_s);
        QCOMPARE(model.settingsDrafts().settingsDraft()->raw.value(u"eventName"_s) == QJsonValue(u"Call"_s), carried);
        // The draft's base follows the saved record, so the save is not read as an unsaved change.
        QCOMPARE(model.settingsDrafts().settingsDraft()->base.value(u"eventName"_s) == QJsonValue(u"Call"_s), carried);
    }

    // Saves of one structure less than 1.5 s apart make one step, which puts
    // back the record from before the first; further apart they make two.
    void savesApart_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("afterUndo");
        QTest::newRow("1 s apart") << 1 << 1 << u"Intro calls"_s;
        QTest::newRow("2 s apart") << 2 << 2 << u"First"_s;
    }
    // With a gap of 1 s the saves merge and one undo goes back past First to Intro calls. With 2 s
    // there are two steps, and the same undo goes back to First.
    void savesApart()
    {
        QFETCH(int, gap);
        QFETCH(int, steps);
        QFETCH(QString, afterUndo);
        CalendarModel model;
        connectLoaded(model);
        rename(model, u"First"_s);
        QCOMPARE(rawName(model), u"First"_s);
        // The first save's step must be recorded before the clock moves, so that the gap lies
        // between two finished saves.
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        m_env.clock->advance(std::chrono::seconds(gap));
        rename(model, u"Second"_s);
        // The server's record is the sign that the second save has arrived; the model shows the
        // name too early to tell.
        QVERIFY(nettest::pumpUntil([&] { return siteOf(m_server, u"s1"_s)[u"name"_s] == u"Second"_s; }));
        quiet();
        QCOMPARE(model.undoHistory().undoStack().size(), steps);
        QCOMPARE(stepNames(model).last(), u"Availability Change"_s);

        model.undoHistory().undo();
        QVERIFY(replayed(model));
        // Undo has to reach both sides: the server's record and the model's must show the same
        // name.
        QCOMPARE(siteOf(m_server, u"s1"_s)[u"name"_s].toString(), afterUndo);
        QCOMPARE(rawName(model), afterUndo);
    }

    // A refused save leaves nothing to undo, shows why and reads the
    // structures again, so the server's record is shown.
    void refusedSave()
    {
        CalendarModel model;
        connectLoaded(model);
        // Set after connecting, so the failure meets the rename and not the first load, and before
        // the rename is sent.
        m_server.failNextTo(u"PATCH"_s, FakeServer::adminPath(u"structures/s1"_s),
            FakeServer::Reply::error(422, u"That name is taken."_s));
        rename(model, u"Taken"_s);
        // The model shows the new name before the server has answered. The old one comes back just
        // because of the reading that follows the refusal.
        QCOMPARE(rawName(model), u"Taken"_s);
        QVERIFY(nettest::pumpUntil([&] { return rawName(model) == u"Intro calls"_s; }));
        quiet();
        QCOMPARE(model.error(), std::optional(u"That name is taken."_s));
        QVERIFY(!model.undoHistory().canUndo());
    }

    // Saves of one structure go out one at a time, in the order asked:
    // the second waits for the first's answer.
    void savesInOrder()
    {
        CalendarModel model;
        connectLoaded(model);
        // Holding the first answer keeps the first save unfinished while the second is asked for.
        m_server.holdNext(FakeServer::adminPath(u"structures/s1"_s));
        rename(model, u"First"_s);
        rename(model, u"Second"_s);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        // No condition can be waited on for something that should not happen, so this gives a
        // second request 150 ms of real time to appear wrongly.
        QTest::qWait(150);
        QCOMPARE(sent(u"PATCH"_s, u"structures/s1"_s).size(), 1);
        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return sent(u"PATCH"_s, u"structures/s1"_s).size() == 2; }));
        quiet();
        const QList<FakeServer::Request> saves = sent(u"PATCH"_s, u"structures/s1"_s);
        // The first request still carries First although the model was renamed to Second before it
        // was released, so a save sends the record as it was when asked for.
        QCOMPARE(bodyOf(saves.at(0))[u"name"_s].toString(), u"First"_s);
        QCOMPARE(bodyOf(saves.at(1))[u"name"_s].toString(), u"Second"_s);
        QCOMPARE(siteOf(m_server, u"s1"_s)[u"name"_s].toString(), u"Second"_s);
    }

    // A save asking for the events to be renamed that the server saved but
    // could not rename shows the server's reason.
    void renameErrorShows()
    {
        CalendarModel model;
        connectLoaded(model);
        m_server.answerRenameError(u"Google said no."_s);
        QJsonObject raw = model.structures().rawStructures().value(u"s1"_s);
        raw.insert(u"eventName"_s, u"Call"_s);
        // The last argument asks for the events to be renamed, and the request carries it as
        // renameEvents beside the record.
        model.structures().putStructure(u"s1"_s, raw, true);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QCOMPARE(*model.error(), u"Saved, but its events couldn’t be renamed: Google said no."_s);
        QVERIFY(bodyOf(sent(u"PATCH"_s, u"structures/s1"_s).first())[u"renameEvents"_s].toBool());
        // A save that comes back with a rename error adds no undo step, even though the record
        // itself was saved.
        QVERIFY(!model.undoHistory().canUndo());
    }

    // Signed out, no command changes, records or sends anything.
    void signedOutChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command : { "order", "switch", "rename", "save", "remove", "restore", "duplicate" })
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    // Without a connection there is no load to fill the model, so the overview, the raw records
    // and the order are all set by hand. The commands then have something they could change.
    void signedOutChangesNothing()
    {
        QFETCH(QString, command);
        CalendarModel model;
        Structure structure;
        structure.id = u"s1"_s;
        structure.name = u"Intro calls"_s;
        structure.mode = u"auto"_s;
        Overview overview;
        overview.sites = { structure };
        model.setOverview(overview);
        model.structures().setRawStructures(
            { { u"s1"_s, site(u"s1"_s, u"Intro calls"_s, { pageRecord(u"p1"_s, u"intro"_s, u"Intro"_s) }) } });
        model.structures().setOrder({ u"s1"_s, u"s2"_s });
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        // Joins the raw record, the order, the mode, whether the editor is open and the toast into
        // one text. A change in one of them makes the two texts differ, whichever command ran.
        const auto footprint = [&]() -> QString {
            return QString::fromUtf8(QJsonDocument(model.structures().rawStructures().value(u"s1"_s)).toJson())
                + model.structures().order().join(u',') + model.overview()->sites.first().mode.value_or(QString())
                + (model.editState().edit() ? u"editing"_s : u"closed"_s) + model.toast().value_or(QString());
        };
        const QString before = footprint();

        // The final branch takes any name not matched above it, so a new command row needs a
        // branch of its own or it would run the duplicate.
        if (command == u"order"_s)
            model.structures().setOrderCommand({ u"s2"_s, u"s1"_s });
        else if (command == u"switch"_s)
            model.structures().switchMode(u"s1"_s, true, { u"s2"_s, u"s1"_s });
        else if (command == u"rename"_s)
            model.structures().renameStructure(u"s1"_s, u"Renamed"_s);
        else if (command == u"save"_s)
            rename(model, u"Saved"_s);
        else if (command == u"remove"_s)
            model.structures().removeStructure(u"s1"_s, false);
        else if (command == u"restore"_s)
            model.structures().restoreStructure(u"s1"_s);
        else
            model.structures().duplicatePage(u"s1"_s, u"p1"_s);
        // Lets work that was put off finish, so that a late change is caught as well.
        ModelEnvironment::settle();
        QCOMPARE(footprint(), before);
        QVERIFY(!model.undoHistory().canUndo());
        QVERIFY(!model.error());
    }

    // Switching with the order unchanged records the save alone; with a new
    // order and a changed mode one step named for the move, whose undo puts
    // both back.
    void switchModeNames_data()
    {
        // The step's name depends on what really changed: no new order gives the save's name, a
        // new order with a changed mode gives Make Whole or Make Divided, and a new order alone
        // gives Reorder.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("reorder");
        QTest::addColumn<QString>("name");
        QTest::newRow("same order") << u"auto"_s << true << false << u"Availability Change"_s;
        QTest::newRow("to manual") << u"auto"_s << true << true << u"Make Whole"_s;
        QTest::newRow("to automatic") << u"manual"_s << false << true << u"Make Divided"_s;
        // Manual is false and the mode is already auto, so the mode stays the same and the move is
        // all there is to name.
        QTest::newRow("mode as it was") << u"auto"_s << false << true << u"Reorder"_s;
    }
    void switchModeNames()
    {
        QFETCH(QString, mode);
        QFETCH(bool, manual);
        QFETCH(bool, reorder);
        QFETCH(QString, name);
        // Replaces the sites from setUpTest, because the starting mode of s1 differs by row.
        m_server.setSites({ site(u"s1"_s, u"Intro calls"_s, {}, mode), site(u"s2"_s, u"Consults"_s, {}) });
        CalendarModel model;
        connectLoaded(model);
        const QStringList order = model.structures().order();
        // The loaded order has s2 first although the sites were given with s1 first. Rows that
        // reorder ask for the reverse of this, so a change is certain.
        QCOMPARE(order, QStringList({ u"s2"_s, u"s1"_s }));
        const QStringList wanted = reorder ? QStringList { u"s1"_s, u"s2"_s } : order;
        model.structures().switchMode(u"s1"_s, manual, wanted);
        // The new mode is in the model as soon as the call returns, before the server has
        // answered.
        QCOMPARE(model.structures().structure(u"s1"_s)->mode, std::optional(manual ? u"manual"_s : u"auto"_s));
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        quiet();
        // The whole list is compared, so a move and a save recorded as two separate steps would
        // fail here.
        QCOMPARE(stepNames(model), QStringList { name });

        model.undoHistory().undo();
        QVERIFY(replayed(model));
        // A single undo must restore the mode on the server and the order in the model, also in
        // the rows that changed just one of them.
        QCOMPARE(siteOf(m_server, u"s1"_s)[u"mode"_s].toString(), mode);
        QCOMPARE(model.structures().order(), order);
    }

    // A refused order inside a switch leaves only the save's step.
    void switchWithRefusedOrder()
    {
        CalendarModel model;
        connectLoaded(model);
        // Fails the order's PUT and leaves the PATCH of the mode alone, so one half of the switch
        // succeeds.
        m_server.failNextTo(
            u"PUT"_s, FakeServer::adminPath(u"structures-order"_s), FakeServer::Reply::error(500, u"Down."_s));
        model.structures().switchMode(u"s1"_s, true, { u"s1"_s, u"s2"_s });
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        quiet();
        // The same switch is named Make Whole when both halves succeed. With the order refused,
        // the name of the plain save remains.
        QCOMPARE(stepNames(model), QStringList { u"Availability Change"_s });
    }

    // Archive closes the structure's editor at once; undo restores it on the
    // server, redo archives it again.
    void archiveUndoRedo()
    {
        CalendarModel model;
        connectLoaded(model);
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        // With false the structure is archived and can be restored; with true it is deleted for
        // good.
        model.structures().removeStructure(u"s1"_s, false);
        QVERIFY(!model.editState().edit());
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        quiet();
        QCOMPARE(stepNames(model), QStringList { u"Archive"_s });
        QCOMPARE(sent(u"DELETE"_s, u"structures/s1"_s).size(), 1);
        // Both kinds of removal send DELETE to the same path, and the query tells them apart.
        // Archiving must therefore send none.
        QVERIFY(!sent(u"DELETE"_s, u"structures/s1"_s).first().hasQuery);
        QCOMPARE(siteOf(m_server, u"s1"_s)[u"status"_s].toString(), u"archived"_s);

        model.undoHistory().undo();
        QVERIFY(replayed(model));
        // Undo does not write the old record back; it asks the server to restore the structure.
        QCOMPARE(sent(u"POST"_s, u"structures/s1/restore"_s).size(), 1);
        QCOMPARE(siteOf(m_server, u"s1"_s)[u"status"_s].toString(), u"live"_s);

        model.undoHistory().redo();
        QVERIFY(replayed(model));
        // The count takes in the first archive, so two means that redo sent exactly one more.
        QCOMPARE(sent(u"DELETE"_s, u"structures/s1"_s).size(), 2);
        QCOMPARE(siteOf(m_server, u"s1"_s)[u"status"_s].toString(), u"archived"_s);
    }

    // Deleting for good asks the server so and records nothing; a refused
    // deletion still leaves the editor closed.
    void deleteForGood()
    {
        CalendarModel model;
        connectLoaded(model);
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        // Refusing the deletion shows in one test both what is sent and what the editor does after
        // a failure.
        m_server.failNextTo(
            u"DELETE"_s, FakeServer::adminPath(u"structures/s1"_s), FakeServer::Reply::error(500, u"Down."_s));
        model.structures().removeStructure(u"s1"_s, true);
        QVERIFY(!model.editState().edit());
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        quiet();
        // This query value is what makes the removal permanent on the server.
        QCOMPARE(sent(u"DELETE"_s, u"structures/s1"_s).first().query().value(u"permanently"_s), u"1"_s);
        QVERIFY(!model.undoHistory().canUndo());
        // The editor closed before the answer came, and the refusal does not open it again.
        QVERIFY(!model.editState().edit());
    }

    // Made, undone (archived) and redone (restored).
    void madeUndoRedo()
    {
        CalendarModel model;
        connectLoaded(model);
        // Records the making of a structure that the server already has. The call itself sends
        // nothing; requests begin with the undo.
        model.structures().recordMade(u"s2"_s);
        QCOMPARE(stepNames(model), QStringList { u"New Availability"_s });
        QVERIFY(writes().isEmpty());
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        // Undoing a new structure archives it and does not delete it, which is what lets redo
        // bring the same one back.
        QCOMPARE(siteOf(m_server, u"s2"_s)[u"status"_s].toString(), u"archived"_s);
        model.undoHistory().redo();
        QVERIFY(replayed(model));
        QCOMPARE(siteOf(m_server, u"s2"_s)[u"status"_s].toString(), u"live"_s);
    }

    // A name is saved without blanks around it; one of blanks alone does nothing.
    void renameTrims_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("blanks around") << u" \tTalks  "_s << u"Talks"_s;
        QTest::newRow("blanks only") << u"  \t "_s << u"Intro calls"_s;
        // Just spaces and tabs are taken off the ends, so QString::trimmed, which also removes
        // line breaks, would not do here.
        QTest::newRow("line break kept") << u"Talks\n"_s << u"Talks\n"_s;
    }
    void renameTrims()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        CalendarModel model;
        connectLoaded(model);
        model.structures().renameStructure(u"s1"_s, typed);
        // The name is read right after the call, so it has to be trimmed before it goes into the
        // model and not by the server's answer.
        QCOMPARE(rawName(model), saved);
    }

    // A copy of a page follows it, with the first free slug and " copy" after its title.
    void duplicateSlugs_data()
    {
        QTest::addColumn<QJsonArray>("pages");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("title");
        // intro-copy already belongs to p2, so the copy of intro takes the next number and becomes
        // intro-copy-2.
        QTest::newRow("copy taken") << QJsonArray { pageRecord(u"p1"_s, u"intro"_s, u"Intro call"_s),
            pageRecord(u"p2"_s, u"intro-copy"_s, u"Other"_s) }
                                    << u"intro-copy-2"_s << u"Intro call copy"_s;
        // An empty title falls back to Booking page before the word copy is added.
        QTest::newRow("no title") << QJsonArray { pageRecord(u"p1"_s, u"talk"_s, QString()) } << u"talk-copy"_s
                                  << u"Booking page copy"_s;
        // The helper would store an empty slug, so the key is removed to get a record without one.
        // The copy's slug then starts from book.
        QJsonObject noSlug = pageRecord(u"p1"_s, QString(), u"Talk"_s);
        noSlug.remove(u"slug"_s);
        QTest::newRow("no slug") << QJsonArray { noSlug } << u"book-copy"_s << u"Talk copy"_s;
        const QString forty(40, u'a');
        // A slug of 40 characters gets no -copy: the expected one is the same 40 characters with
        // -2, 42 in all.
        QTest::newRow("40 characters") << QJsonArray { pageRecord(u"p1"_s, forty, u"Long"_s) }
                                       << QString(forty + u"-2"_s) << u"Long copy"_s;
    }
    void duplicateSlugs()
    {
        QFETCH(QJsonArray, pages);
        QFETCH(QString, slug);
        QFETCH(QString, title);
        CalendarModel model;
        connectLoaded(model);
        // The pages go into a copy of the model's records, which is then set back. The server
        // keeps its own pages, so what is checked first is the model's work alone.
        QHash<QString, QJsonObject> raw = model.structures().rawStructures();
        raw[u"s1"_s].insert(u"pages"_s, pages);
        model.structures().setRawStructures(raw);
        model.structures().duplicatePage(u"s1"_s, u"p1"_s);
        const QJsonArray now = model.structures().rawStructures().value(u"s1"_s)[u"pages"_s].toArray();
        QCOMPARE(now.size(), pages.size() + 1);
        // The copied page is at index 0, so its copy must be at 1. In the row with two pages this
        // puts it before p2 and not at the end.
        const QJsonObject copy = now.at(1).toObject();
        QCOMPARE(copy[u"slug"_s].toString(), slug);
        QCOMPARE(copy[u"title"_s].toString(), title);
        // The copy must not take over the id p1, or two pages of one structure would answer to it.
        QVERIFY(!copy.contains(u"id"_s));
        QCOMPARE(model.toast(), std::optional(u"Bookable Slots Duplicated"_s));
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        QCOMPARE(stepNames(model), QStringList { u"Availability Change"_s });
    }

    // A page id no page bears changes nothing and tells nothing.
    void duplicateMissingPage()
    {
        CalendarModel model;
        connectLoaded(model);
        // Kept whole, so that a change to any part of the record shows, not just one in its pages.
        const QJsonObject before = model.structures().rawStructures().value(u"s1"_s);
        model.structures().duplicatePage(u"s1"_s, u"nope"_s);
        QCOMPARE(model.structures().rawStructures().value(u"s1"_s), before);
        QVERIFY(!model.toast());
        quiet();
        QVERIFY(writes().isEmpty());
    }

    // A page switch is sent as it is and undone with the opposite value.
    void pageSwitchUndo()
    {
        CalendarModel model;
        connectLoaded(model);
        // Gives the field, its new value and the name for the undo step, which here replaces the
        // usual Availability Change.
        model.structures().setPage(u"s1"_s, u"p1"_s, u"off"_s, true, u"Turn Off Bookable Slots"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.undoHistory().canUndo(); }));
        quiet();
        QCOMPARE(stepNames(model), QStringList { u"Turn Off Bookable Slots"_s });
        model.undoHistory().undo();
        QVERIFY(replayed(model));
        const QList<FakeServer::Request> patches = sent(u"PATCH"_s, u"structures/s1/pages/p1"_s);
        QCOMPARE(patches.size(), 2);
        // The exact body is compared: a page switch sends the one field and not the whole page.
        QCOMPARE(bodyOf(patches.at(0)), QJsonObject({ { u"off"_s, true } }));
        // The page's record had no off field to begin with, yet undo sends an explicit false and
        // does not leave the field out.
        QCOMPARE(bodyOf(patches.at(1)), QJsonObject({ { u"off"_s, false } }));
    }

    // A page previewed again for the same days and length is shown from the
    // kept answer, with no request.
    void previewKept()
    {
        CalendarModel model;
        connectLoaded(model);
        model.peeks().previewPage(introPage(), u"s1"_s, std::nullopt);
        // The preview opens at once and still without slots; they are filled in when the answer
        // comes.
        QCOMPARE(model.peeks().peekPreview(), std::optional(PeekPreview::page(u"s1"_s, u"intro"_s)));
        QVERIFY(nettest::pumpUntil(
            [&] { return model.peeks().peekPreview() && !model.peeks().peekPreview()->slots.isEmpty(); }));
        QCOMPARE(m_server.requestsTo(m_slotsPath).size(), 1);
        // Closing the preview takes it off the screen but leaves the answer kept, which the next
        // call depends on.
        model.peeks().setPeekPreview(std::nullopt);
        model.peeks().previewPage(introPage(), u"s1"_s, std::nullopt);
        // The two slots are there right after the call, with no waiting, so they cannot have come
        // from a new request.
        QCOMPARE(model.peeks().peekPreview()->slots.size(), 2);
        quiet();
        QCOMPARE(m_server.requestsTo(m_slotsPath).size(), 1);
    }

    // A late answer for a length no longer asked for stays off the screen.
    void previewLateAnswer()
    {
        m_server.onAdmin(u"GET"_s, u"structures/{id}/pages/{id}/slots"_s, [](const FakeServer::Request& request) {
            // The answer's size tells the lengths apart: one slot for 60 minutes, three for 30.
            const int count = request.query().value(u"length"_s).toInt() == 60 ? 1 : 3;
            QJsonArray slots;
            for (int i = 0; i < count; ++i)
                slots.append(
                    QJsonObject { { u"start"_s, u"2026-03-17T09:00:00Z"_s }, { u"end"_s, u"2026-03-17T10:00:00Z"_s } });
            return FakeServer::Reply::json(QJsonDocument(QJsonObject { { u"slots"_s, slots } }).toJson());
        });
        CalendarModel model;
        connectLoaded(model);
        // The request for 30 minutes is held, so the later one for 60 overtakes it.
        m_server.holdNext(m_slotsPath);
        model.peeks().previewPage(introPage(), u"s1"_s, Length::ofMinutes(30));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        model.peeks().previewPage(introPage(), u"s1"_s, Length::ofMinutes(60));
        QVERIFY(nettest::pumpUntil([&] { return model.peeks().peekPreview()->slots.size() == 1; }));
        m_server.release();
        // Both answers are now kept, one for each length. Waiting for the second entry proves that
        // the late answer has been taken in before the screen is checked.
        QVERIFY(nettest::pumpUntil([&] { return model.peeks().peekSlots().size() == 2; }));
        // Three slots here would mean that the late answer for 30 minutes had replaced the one for
        // 60.
        QCOMPARE(model.peeks().peekPreview()->slots.size(), 1);
    }

    // Kept answers are forgotten with a refresh of the structures, a live
    // notice or a change of connection; an answer asked before is not kept.
    void previewForgotten_data()
    {
        // Each way of clearing is tried with the answer already kept and with it still on its way.
        QTest::addColumn<QString>("clear");
        QTest::addColumn<bool>("answerFirst");
        for (const char* clear : { "refresh", "notice" }) {
            QTest::addRow("%s after the answer", clear) << QString::fromLatin1(clear) << true;
            QTest::addRow("%s before the answer", clear) << QString::fromLatin1(clear) << false;
        }
    }
    void previewForgotten()
    {
        QFETCH(QString, clear);
        QFETCH(bool, answerFirst);
        CalendarModel model;
        connectLoaded(model);
        // Without the hold, the answer could arrive before the clearing and the row would test the
        // other case.
        if (!answerFirst)
            m_server.holdNext(m_slotsPath);
        model.peeks().previewPage(introPage(), u"s1"_s, std::nullopt);
        // The request must have reached the server first, so that the clearing really comes after
        // the asking.
        QVERIFY(nettest::pumpUntil([&] { return m_server.requestsTo(m_slotsPath).size() == 1; }));
        if (answerFirst)
            QVERIFY(nettest::pumpUntil([&] { return !model.peeks().peekSlots().isEmpty(); }));
        if (clear == u"refresh"_s)
            model.refreshStructures();
        else
            model.peeks().forgetPagePreviews();
        QVERIFY(model.peeks().peekSlots().isEmpty());
        m_server.release();
        quiet();
        // The answer released after the clearing belongs to a request made before it, so it must
        // not be kept.
        QVERIFY(model.peeks().peekSlots().isEmpty());
        model.peeks().previewPage(introPage(), u"s1"_s, std::nullopt);
        // A second request is the proof from outside that nothing was kept: a kept answer would
        // have been shown without one, as in previewKept.
        QVERIFY(nettest::pumpUntil([&] { return m_server.requestsTo(m_slotsPath).size() == 2; }));
    }

    // A new connection starts with no kept answers.
    void previewForgottenOnNewConnection()
    {
        CalendarModel model;
        connectLoaded(model);
        model.peeks().previewPage(introPage(), u"s1"_s, std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return !model.peeks().peekSlots().isEmpty(); }));
        // The kept answers are gone as soon as the call returns, before the second server has
        // answered anything.
        model.setConnection(connectionTo(m_other));
        QVERIFY(model.peeks().peekSlots().isEmpty());
    }

    // Counting every structure's pages keeps six requests under way at most.
    void slotCountsSixAtOnce()
    {
        // Eight pages against a limit of six leave two that have to wait their turn.
        QJsonArray pages;
        for (int i = 1; i <= 8; ++i)
            pages.append(pageRecord(u"p%1"_s.arg(i), u"page-%1"_s.arg(i), u"Page"_s));
        m_server.setSites({ site(u"s1"_s, u"Many"_s, pages) });
        CalendarModel model;
        connectLoaded(model);
        const QString path = u"/api/v1/availability"_s;
        m_server.holdNext(path, 8);
        // Starts the count without waiting for it, so the test can look at the requests while it
        // is under way.
        auto counting = nettest::startVoid(model.structures().countSlots());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 6; }));
        // Gives a seventh request real time to show itself before the number is checked.
        QTest::qWait(150);
        QCOMPARE(m_server.requestsTo(path).size(), 6);
        // Each answer let go can bring out a waiting page whose request is held in its turn, so
        // releasing is repeated until the count has ended.
        while (!counting->outcome->done) {
            m_server.release(path);
            QTest::qWait(20);
        }
        QCOMPARE(m_server.requestsTo(path).size(), 8);
        QCOMPARE(model.structures().slotCounts().size(), 8);
        // Counts are kept by the page's slug and not by its id, which would be p8.
        const SlotCount count = model.structures().slotCounts().value(u"page-8"_s);
        QCOMPARE(count.count, 1);
        QVERIFY(count.lengths);
        // The page records say 30 minutes, so the 60 here comes from the server's answer. With one
        // slot, the shortest and the longest length are the same.
        QCOMPARE(count.lengths->lo, 60);
        QCOMPARE(count.lengths->hi, 60);
    }

    // A count made for a view stops with it: cancelled, it asks for no
    // further page and stores none of the answers still on their way.
    void slotCountStopsWithItsTask()
    {
        QJsonArray pages;
        for (int i = 1; i <= 8; ++i)
            pages.append(pageRecord(u"p%1"_s.arg(i), u"page-%1"_s.arg(i), u"Page"_s));
        m_server.setSites({ site(u"s1"_s, u"Many"_s, pages) });
        CalendarModel model;
        connectLoaded(model);
        const std::optional<Structure> structure = model.structures().structure(u"s1"_s);
        QVERIFY(structure);
        const QString path = u"/api/v1/availability"_s;
        m_server.holdNext(path, 8);
        // The count is tied to this task and must be able to ask it until the end, so the task is
        // declared before the count and outlives it.
        ModelTask task;
        auto counting = nettest::startVoid(countSlotsWhile(model, *structure, task));
        // Cancelling at this point meets both cases: six pages already asked for and two not yet.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 6; }));
        task.cancel();
        // The held answers are still let go after the cancelling, because the count ends once its
        // open requests have been answered.
        while (!counting->outcome->done) {
            m_server.release(path);
            QTest::qWait(20);
        }
        QTest::qWait(100);
        QCOMPARE(m_server.requestsTo(path).size(), 6);
        QVERIFY(model.structures().slotCounts().isEmpty());
    }

    // A click less than 30 s from a slot's start chooses it; 30 s or more does not.
    void chooseSlot_data()
    {
        // The limit is tested on both sides of the start: 10:00:29 and 09:59:31 choose the slot,
        // 10:00:30 and 09:59:30 do not.
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("29 s after") << 29 << true;
        QTest::newRow("29 s before") << -29 << true;
        QTest::newRow("30 s after") << 30 << false;
        QTest::newRow("30 s before") << -30 << false;
    }
    void chooseSlot()
    {
        QFETCH(int, offset);
        QFETCH(bool, chosen);
        CalendarModel model;
        const Span slot { at(10), at(10, 30) };
        const Span other { at(14), at(14, 30) };
        // The slot at 14:00 comes first in the list, so taking the first slot instead of the
        // nearby one would fail.
        model.editState().setOwnBooking(OwnBooking { u"s1"_s, introPage(), Length::ofMinutes(30), { other, slot } });
        // 11:00 is an hour from the nearest start and must choose nothing. A choice made here
        // would show in the rows that expect none.
        model.structures().chooseBookingSlot(at(11));
        model.structures().chooseBookingSlot(at(10).addSecs(offset));
        QCOMPARE(model.editState().ownBooking()->chosen, chosen ? std::optional(slot) : std::nullopt);
    }

    // Starting a booking closes what was open and loads the page's slots for
    // its default length; the same length again loads nothing, another one
    // drops the choice and loads again.
    void startAndLength()
    {
        CalendarModel model;
        connectLoaded(model);
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt });
        // A drafted selection stands beside the open editor, so that the start has both to close.
        model.editState().setSelection(Selection::draft(at(9), at(10), QRectF()));
        model.structures().startBooking(introPage(), u"s1"_s);
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.editState().selection());
        // No length was given to the call; the 30 minutes are the page's default.
        QCOMPARE(model.editState().ownBooking()->length, Length::ofMinutes(30));
        QVERIFY(nettest::pumpUntil([&] { return !model.editState().ownBooking()->slots.isEmpty(); }));
        QCOMPARE(m_server.requestsTo(m_slotsPath).last().query().value(u"length"_s), u"30"_s);
        quiet();
        // The choice is made so that the two changes of length below can be seen to keep it or to
        // drop it.
        model.structures().chooseBookingSlot(model.editState().ownBooking()->slots.first().start);
        QVERIFY(model.editState().ownBooking()->chosen);

        model.structures().setBookingLength(Length::ofMinutes(30));
        quiet();
        QCOMPARE(m_server.requestsTo(m_slotsPath).size(), 1);
        QVERIFY(model.editState().ownBooking()->chosen);
        model.structures().setBookingLength(Length::ofMinutes(60));
        // The choice goes at once, before the new slots arrive, since a slot of 30 minutes does
        // not fit a booking of 60.
        QVERIFY(!model.editState().ownBooking()->chosen);
        QVERIFY(nettest::pumpUntil([&] { return m_server.requestsTo(m_slotsPath).size() == 2; }));
        QCOMPARE(m_server.requestsTo(m_slotsPath).last().query().value(u"length"_s), u"60"_s);
    }

    // The booking sends no phone or notes when they are empty, never an end,
    // place or guests; once booked the booking ends with "Booked".
    void confirmBody_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("notes");
        QTest::newRow("without phone and notes") << QString() << QString();
        QTest::newRow("with both") << u"+49 30 1234"_s << u"Second floor"_s;
    }
    void confirmBody()
    {
        QFETCH(QString, phone);
        QFETCH(QString, notes);
        CalendarModel model;
        connectLoaded(model);
        const Span slot { at(10), at(10, 30) };
        // The booking is set by hand with its slot both offered and chosen, so no slots need
        // loading before it is confirmed.
        model.editState().setOwnBooking(OwnBooking { u"s1"_s, introPage(), Length::ofMinutes(30), { slot }, slot });
        const nettest::Outcome<bool> booked
            = nettest::run(model.structures().confirmBooking(u"Ann"_s, u"ann@example.com"_s, phone, notes));
        // The outer value tells whether the call finished at all, the inner one whether the
        // booking was made. Both are needed, as the refused case finishes too.
        QVERIFY(booked.value && *booked.value);
        QVERIFY(!model.editState().ownBooking());
        QCOMPARE(model.toast(), std::optional(u"Booked"_s));
        const QList<FakeServer::Request> posts = sent(u"POST"_s, u"bookings"_s);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = bodyOf(posts.first());
        QJsonObject customer { { u"name"_s, u"Ann"_s }, { u"email"_s, u"ann@example.com"_s } };
        if (!phone.isEmpty())
            customer.insert(u"phone"_s, phone);
        // The page goes by its slug, not its id, and the start is in UTC: 10:00 in Berlin is sent
        // as 2026-03-17T09:00:00Z.
        QJsonObject expected { { u"page"_s, u"intro"_s }, { u"length"_s, 30 },
            { u"start"_s, slot.start.toString(Qt::ISODate) }, { u"customer"_s, customer } };
        if (!notes.isEmpty())
            expected.insert(u"notes"_s, notes);
        // Whole objects are compared, so an extra field such as an end would fail just as a
        // missing one would.
        QCOMPARE(body, expected);
    }

    // A refused booking keeps the booking as it was and shows why.
    void confirmRefused()
    {
        CalendarModel model;
        connectLoaded(model);
        const Span slot { at(10), at(10, 30) };
        const OwnBooking booking { u"s1"_s, introPage(), Length::ofMinutes(30), { slot }, slot };
        model.editState().setOwnBooking(booking);
        m_server.failNextTo(
            u"POST"_s, FakeServer::adminPath(u"bookings"_s), FakeServer::Reply::error(409, u"That time is gone."_s));
        const nettest::Outcome<bool> booked
            = nettest::run(model.structures().confirmBooking(u"Ann"_s, u"a@b.c"_s, {}, {}));
        // A refusal is a finished call with the answer false, not a call that failed to finish.
        QVERIFY(booked.value && !*booked.value);
        QCOMPARE(model.error(), std::optional(u"That time is gone."_s));
        QVERIFY(model.editState().ownBooking());
        // The chosen time and the offered slots stay, although the server has just said that the
        // time is gone.
        QCOMPARE(model.editState().ownBooking()->chosen, booking.chosen);
        QCOMPARE(model.editState().ownBooking()->slots, booking.slots);
    }

    // Booking as an event leaves a selected draft of the slot, titled after the page.
    void bookAsEvent()
    {
        CalendarModel model;
        const Span slot { at(10), at(10, 30) };
        // This booking has no chosen slot, so the first call must do nothing and leave it open.
        // The second booking differs just in having one.
        model.editState().setOwnBooking(OwnBooking { u"s1"_s, introPage(), Length::ofMinutes(30), { slot } });
        model.structures().bookAsEvent();
        QVERIFY(model.editState().ownBooking());
        model.editState().setOwnBooking(OwnBooking { u"s1"_s, introPage(), Length::ofMinutes(30), { slot }, slot });
        model.structures().bookAsEvent();
        QVERIFY(!model.editState().ownBooking());
        QVERIFY(model.editState().selection() && model.editState().selection()->isDraft());
        // The keys are compared and not the whole selections, with the expected key made from the
        // same start and end.
        QCOMPARE(model.editState().selection()->key, Selection::draft(slot.start, slot.end, QRectF()).key);
        // The title is offered as the draft's fallback and comes from the page, Intro call, not
        // from the structure, which is called Intro calls.
        QCOMPARE(model.gridDrafts().draftFallbackTitle(), std::optional(u"Intro call"_s));
    }
};

// The moc output is included after the class for the same reason as any Q_OBJECT class declared in
// a .cpp file: its definitions need the full declaration above them.
TOLVA_TEST_MAIN(TestModelStructureCommands)
#include "tst_ModelStructureCommands.moc"
