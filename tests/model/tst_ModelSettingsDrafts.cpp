// The settings draft of the editor column: editor keys, the edit target, the
// builders that make and change a draft, the drafted values, and saving it
// (with what comes back when the server refuses).

#include "ModelServerSupport.h"
#include "TestMain.h"
#include "TestMetaTypes.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"

#include "model/grid/EditStateSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/polls/PollsSection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Builds the JSON of one page as the admin side would hold it. The slug feeds both the slug field
// and the address, so "intro" and "demo" pages differ there without extra arguments, while length
// and default length are 30 for all.
QJsonObject modelSettingsDraftsPageRecord(const QString& id, const QString& slug, const QString& title)
{
    QJsonObject page { { u"slug"_s, slug }, { u"title"_s, title }, { u"lengths"_s, QJsonArray { 30 } },
        { u"defaultLength"_s, 30 }, { u"url"_s, QString(u"https://book.example/"_s + slug) } };
    // An empty id leaves the key out altogether instead of storing an empty text. The page "fresh"
    // depends on this: with no id in its record it can be found only through its slug.
    if (!id.isEmpty())
        page.insert(u"id"_s, id);
    return page;
}

// The settings block is the same for every structure built here, so "s1" and "s2" differ only in
// id and name, and a difference seen in a test comes from the change that the test made.
QJsonObject settingsRecord()
{
    return QJsonObject {
        { u"calendar"_s,
            QJsonObject { { u"avoid"_s, true }, { u"calendarIds"_s, u"all"_s }, { u"minutesBefore"_s, 0 },
                { u"minutesAfter"_s, 0 } } },
        { u"pacing"_s, QJsonObject { { u"gapMinutes"_s, 0 }, { u"minNoticeHours"_s, 2 } } },
        { u"limits"_s, QJsonObject { { u"maxAdvanceDays"_s, 60 }, { u"requiresConfirmation"_s, false } } },
    };
}

/// Structure "s1" with the pages "p1" (intro), "p2" (demo), an archived "p3"
/// and a page not saved yet, known by its slug "fresh".
QJsonObject structureRecord(const QString& id = u"s1"_s, const QString& name = u"Intro calls"_s)
{
    // Starts as an ordinary page and then gets the archived flag, so the flag is the only thing
    // that keeps editPage from finding "p3" by its id.
    QJsonObject archived = modelSettingsDraftsPageRecord(u"p3"_s, u"old"_s, u"Old page"_s);
    archived.insert(u"archived"_s, true);
    // The order of the pages matters. Several tests read pages.first() as "p1" and pages.last() as
    // the unsaved "fresh", so a page added at either end would make them check the wrong one.
    return QJsonObject { { u"id"_s, id }, { u"status"_s, u"live"_s }, { u"name"_s, name },
        { u"eventName"_s, u"Intro"_s },
        { u"pages"_s,
            QJsonArray { modelSettingsDraftsPageRecord(u"p1"_s, u"intro"_s, u"Intro call"_s),
                modelSettingsDraftsPageRecord(u"p2"_s, u"demo"_s, u"Demo"_s), archived,
                modelSettingsDraftsPageRecord({}, u"fresh"_s, u"Fresh page"_s) } },
        { u"settings"_s, settingsRecord() } };
}

// Turns the record into the typed structure by way of its JSON bytes, so the typed and the raw
// form given to the model in prepare come from one source and cannot drift apart.
Structure decoded(const QJsonObject& record)
{
    return AdminAPI::decode<Structure>(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// These values are what poll drafts are compared with: a change to "Bring ideas" or to 60 minutes
// counts as no change. Fields not set here, such as allowMaybe, stay unset, which
// draftPollBackAndShown needs.
Poll pollRecord(const QString& id, const QString& title)
{
    Poll poll;
    poll.id = id;
    poll.title = title;
    poll.status = u"open"_s;
    poll.description = u"Bring ideas"_s;
    poll.bookingType.id = u"s1"_s;
    poll.customMinutes = 60;
    return poll;
}

// The four parts are the structure, the view, the page id and the poll id. Each constant fills
// only the id that its view uses, and the ids match the records that prepare puts in the model.
const EditState structureEdit { u"s1"_s, EditView::Structure, std::nullopt, std::nullopt };
const EditState pageEdit { u"s1"_s, EditView::Page, u"p1"_s, std::nullopt };
const EditState pollEdit { u"s1"_s, EditView::Poll, std::nullopt, u"q1"_s };

// Changes the record in place. The tests call it inside the function they hand to draftStructure,
// which applies it to the draft's record and not to the saved one.
void rename(QJsonObject& record, const QString& name)
{
    record.insert(u"name"_s, name);
}

} // namespace

// Each private slot is one test, and a slot with a "_data" partner runs once for each row of it.
// The models are local to their slots, so no draft or undo step is carried from one test or row to
// the next. Fixture values such as "Intro calls", "Team lunch" and "Studio" are used as the saved
// values throughout, so changing one in a helper means changing the expectations too.
class TestModelSettingsDrafts : public ServerModelSuite {
    Q_OBJECT

private:
    /// The model with structures "s1" and "s2", the poll "q1", workspace "w1"
    /// with resource "r1", the view's days known, and `edit` open. With
    /// `connected`, on the test server (nothing loaded).
    void prepare(CalendarModel& model, const std::optional<EditState>& edit, bool connected = false)
    {
        // By default the model has no connection, which is the state saveWithoutConnection checks.
        // Tests that expect a request to go out must pass true.
        if (connected)
            model.setConnection(connectionTo(m_server));
        // The raw records are kept in variables because they are needed twice: decoded for the
        // overview, and as they are for the raw structures. Drafts work on the raw form, while
        // drafted() hands back the typed one.
        const QJsonObject s1 = structureRecord();
        const QJsonObject s2 = structureRecord(u"s2"_s, u"Demos"_s);
        Overview overview;
        overview.timezone = u"Europe/Berlin"_s;
        overview.sites = { decoded(s1), decoded(s2) };
        model.setOverview(overview);
        model.structures().setRawStructures({ { u"s1"_s, s1 }, { u"s2"_s, s2 } });
        model.structures().setOrder({ u"s1"_s, u"s2"_s });
        model.polls().setPolls({ pollRecord(u"q1"_s, u"Team lunch"_s) });
        Workspace studio;
        studio.id = u"w1"_s;
        studio.name = u"Studio"_s;
        studio.role = MemberRole::Owner;
        Resource room;
        room.id = u"r1"_s;
        room.workspaceId = u"w1"_s;
        room.name = u"Room 4"_s;
        studio.resources = { room };
        model.workspaces().setWorkspaces({ studio });
        // assignEdit puts the editor state in place directly. Unlike setEdit it does not stop at
        // the leave prompt, so the tests also use it to change editors while a draft is pending.
        model.editState().assignEdit(edit);
        model.workbench().noteDrawing({});
    }

    static QString drawnName(CalendarModel& model)
    {
        // The answer is empty both when nothing has been drawn and when the drawn body has no
        // name, so the tests that expect a drawing compare with the exact name.
        const std::optional<WorkbenchHolder::Drawing> drawing = model.workbench().lastDrawing();
        return drawing ? drawing->body.value(u"name"_s).toString() : QString();
    }

    /// The admin requests that change something, as "METHOD path".
    QStringList writes() const
    {
        // Reads are left out because the model may fetch again at times a test does not control.
        // The path is cut after the first "/admin/", so ".../admin/structures/s1" becomes "PATCH
        // structures/s1". The order is the one in which the server lists the requests, and tests
        // compare it.
        QStringList found;
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                found.append(request.method + u' ' + request.path.section(u"/admin/"_s, 1));
        return found;
    }

    static QStringList stepNames(const CalendarModel& model)
    {
        // Keeps the order of the undo stack and every entry, so comparing the list with one name
        // also proves that a save left a single step.
        QStringList names;
        for (const UndoStep& step : model.undoHistory().undoStack())
            names.append(step.name);
        return names;
    }

    /// Lets the requests and their answers go back and forth until `done`.
    bool finish(const std::function<bool()>& done)
    {
        // Each round moves the test clock by 200 ms and then lets events run for a short time, so
        // timers and network answers both get their turn. At most 40 rounds are made, 8 seconds on
        // the test clock; a condition that is never met ends the loop instead of hanging the test.
        for (int i = 0; i < 40 && !done(); ++i) {
            m_env.clock->advance(200ms);
            nettest::pumpUntil(done, 25);
        }
        // Asks once more, because the last round may have met the condition after the loop's own
        // check. The tests wrap the result in QVERIFY, so a wait that ran out fails there.
        return done();
    }

    /// Waits until the test server has heard nothing new for a while.
    void quiet() { settleRequests(); }

    /// Fails every write to a path ending in `tail`.
    void refuse(const QString& tail)
    {
        // The match is on the end of the path, so "structures/s1" refuses the structure's own
        // write but not ".../structures/s1/pages/p1". Reads pass, which lets the model load the
        // structures again after a failure. The text is captured by value because the gate is used
        // after this method has returned.
        m_server.setGate([tail](const FakeServer::Request& request) -> std::optional<FakeServer::Reply> {
            if (request.method != u"GET"_s && request.path.endsWith(tail))
                return FakeServer::Reply::error(422, u"Refused by the server"_s);
            // No reply from the gate means that the server answers the request in its usual way.
            return std::nullopt;
        });
    }

private Q_SLOTS:
    // Numbers compare by value at every depth; kinds never mix.
    void jsonEquality_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        // The rows are JSON text and not ready-made objects, so that 1 and 1.0 reach the
        // comparison in the form the parser gives them.
        QTest::newRow("1 and 1.0") << R"({"n":1})"_ba
                                   << R"({"n":1.0})"_ba << true;
        QTest::newRow("nested 1 and 1.0") << R"({"a":[{"n":1}]})"_ba
                                          << R"({"a":[{"n":1.0}]})"_ba << true;
        QTest::newRow("key order") << R"({"a":1,"b":"x"})"_ba
                                   << R"({"b":"x","a":1})"_ba << true;
        QTest::newRow("1 and 1.5") << R"({"n":1})"_ba
                                   << R"({"n":1.5})"_ba << false;
        QTest::newRow("number and text") << R"({"n":1})"_ba
                                         << R"({"n":"1"})"_ba << false;
        QTest::newRow("true and 1") << R"({"n":true})"_ba
                                    << R"({"n":1})"_ba << false;
        // A key that holds null is still a key. If the two were treated as equal, a change that
        // sets a value to null could be taken for no change.
        QTest::newRow("null and missing") << R"({"n":null})"_ba
                                          << R"({})"_ba << false;
        QTest::newRow("array order") << R"({"a":[1,2]})"_ba
                                     << R"({"a":[2,1]})"_ba << false;
        // The two numbers are 2^53 + 1 and 2^53. As doubles both become 9007199254740992, so a
        // comparison through doubles would call them equal; the row passes only if whole numbers
        // are compared as integers.
        QTest::newRow("large whole numbers") << R"({"n":9007199254740993})"_ba
                                             << R"({"n":9007199254740992})"_ba << false;
    }
    void jsonEquality()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        const QJsonObject left = QJsonDocument::fromJson(a).object();
        const QJsonObject right = QJsonDocument::fromJson(b).object();
        QCOMPARE(jsonequal::equal(left, right), equal);
        // Compared the other way round as well, so that a key found on only one side is noticed
        // whichever side it is on.
        QCOMPARE(jsonequal::equal(right, left), equal);
    }

    // The key of each editor; a full-screen workspace or resource page comes first.
    void editorKeys_data()
    {
        QTest::addColumn<std::optional<EditState>>("edit");
        QTest::addColumn<std::optional<WorkspaceStore::Editing>>("page");
        QTest::addColumn<std::optional<QString>>("key");
        const std::optional<WorkspaceStore::Editing> none;
        QTest::newRow("nothing") << std::optional<EditState>() << none << std::optional<QString>();
        QTest::newRow("structure") << std::optional(structureEdit) << none << std::optional(u"structure:s1"_s);
        QTest::newRow("page") << std::optional(pageEdit) << none << std::optional(u"page:s1:p1"_s);
        // A missing id leaves the last part of the key empty but keeps the colon. The editor still
        // has a key, so it is not confused with having no editor open, where there is none.
        QTest::newRow("page without an id")
            << std::optional(EditState { u"s1"_s, EditView::Page, std::nullopt, std::nullopt }) << none
            << std::optional(u"page:s1:"_s);
        QTest::newRow("poll") << std::optional(pollEdit) << none << std::optional(u"poll:q1"_s);
        QTest::newRow("poll without an id")
            << std::optional(EditState { u"s1"_s, EditView::Poll, std::nullopt, std::nullopt }) << none
            << std::optional(u"poll:"_s);
        // Both an edit and a workspace page are set here, and the expected key names only the
        // workspace.
        QTest::newRow("workspace over an edit")
            << std::optional(structureEdit) << std::optional(WorkspaceStore::Editing::workspace(u"w1"_s))
            << std::optional(u"workspace:w1"_s);
        QTest::newRow("resource") << std::optional<EditState>()
                                  << std::optional(WorkspaceStore::Editing::resource(u"r1"_s))
                                  << std::optional(u"resource:r1"_s);
    }
    void editorKeys()
    {
        QFETCH(std::optional<EditState>, edit);
        QFETCH(std::optional<WorkspaceStore::Editing>, page);
        QFETCH(std::optional<QString>, key);
        CalendarModel model;
        model.editState().assignEdit(edit);
        model.workspaces().setEditing(page);
        QCOMPARE(model.settingsDrafts().editorKey(), key);
        // The free function sees nothing but the edit state. It can agree with the model only
        // while no workspace or resource page is open, so it is checked just for those rows.
        if (!page)
            QCOMPARE(editorKey(edit), key);
    }

    // Dirty only in the editor that made the draft; the prompt names what it edits.
    void dirtyAndName()
    {
        CalendarModel model;
        prepare(model, pageEdit);
        QVERIFY(!model.settingsDrafts().settingsDirty());
        QCOMPARE(model.settingsDrafts().settingsDraftName(), QString());
        // Discarding with no draft present has to be harmless, since callers may do it without
        // asking first.
        model.settingsDrafts().discardSettingsDraft();
        QVERIFY(!model.settingsDrafts().settingsDraft());

        model.settingsDrafts().draftPage(
            u"s1"_s, u"p1"_s, [](QJsonObject& page) { page.insert(u"title"_s, u"Welcome"_s); });
        QVERIFY(model.settingsDrafts().settingsDirty());
        // The page's saved title: the prompt names what is edited, not the new text.
        QCOMPARE(model.settingsDrafts().settingsDraftName(), u"Intro call"_s);
        // The draft was made under the key "page:s1:p1" and the open editor is now "structure:s1".
        // The keys differ, so nothing counts as dirty.
        model.editState().assignEdit(structureEdit);
        QVERIFY(!model.settingsDrafts().settingsDirty());

        // From here the drafts are put in directly, with only a key and a target, while the
        // structure editor stays open. The name is therefore looked up from the target alone,
        // whatever editor is showing.
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"structure:s1"_s, .target = SettingsDraft::Target::structure(u"s1"_s) });
        QCOMPARE(model.settingsDrafts().settingsDraftName(), u"Intro calls"_s);
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"poll:q1"_s, .target = SettingsDraft::Target::poll(u"q1"_s) });
        QCOMPARE(model.settingsDrafts().settingsDraftName(), u"Team lunch"_s);
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"workspace:w1"_s, .target = SettingsDraft::Target::workspace(u"w1"_s) });
        QCOMPARE(model.settingsDrafts().settingsDraftName(), u"Studio"_s);
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"resource:r1"_s, .target = SettingsDraft::Target::resource(u"r1"_s) });
        QCOMPARE(model.settingsDrafts().settingsDraftName(), u"Room 4"_s);
        // No resource has the id "r9", so the lookup finds nothing and the name is empty.
        model.settingsDrafts().setSettingsDraft(
            SettingsDraft { .key = u"resource:r9"_s, .target = SettingsDraft::Target::resource(u"r9"_s) });
        QCOMPARE(model.settingsDrafts().settingsDraftName(), QString());
    }

    // Another page of the same structure waits for the answer about the
    // open page's draft; discarding opens it with no draft left.
    void setEditWithDraft()
    {
        CalendarModel model;
        prepare(model, pageEdit);
        model.settingsDrafts().draftPage(
            u"s1"_s, u"p1"_s, [](QJsonObject& page) { page.insert(u"title"_s, u"Welcome"_s); });
        const EditState other { u"s1"_s, EditView::Page, u"p2"_s, std::nullopt };

        // Setting the edit that is already open leaves nothing behind, so no prompt comes up even
        // though a draft is pending.
        model.editState().setEdit(pageEdit);
        QCOMPARE(model.editState().edit(), std::optional(pageEdit));
        QVERIFY(!model.editState().leaving());

        // The new target is held back: the old editor stays open, the leaving state is set and the
        // draft is untouched until confirmLeave gives the answer.
        model.editState().setEdit(other);
        QCOMPARE(model.editState().edit(), std::optional(pageEdit));
        QVERIFY(model.editState().leaving());
        QVERIFY(model.settingsDrafts().settingsDraft());

        // The answer false means discard. It drops the draft first and then carries out the
        // waiting change to "p2".
        model.settingsDrafts().confirmLeave(false);
        QCOMPARE(model.editState().edit(), std::optional(other));
        QVERIFY(!model.editState().leaving());
        QVERIFY(!model.settingsDrafts().settingsDraft());
    }

    // The switch closes an open editor through the prompt, and opens the
    // remembered structure, else the first, closing a sheet.
    void toggleEdit_data()
    {
        QTest::addColumn<bool>("withStructures");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("opened");
        QTest::newRow("no structures") << false << QString() << QString();
        QTest::newRow("remembered") << true << u"s2"_s << u"s2"_s;
        // "s9" is not among the structures, so the remembered id cannot be used and the first in
        // the order, "s1", is opened.
        QTest::newRow("remembered one is gone") << true << u"s9"_s << u"s1"_s;
    }
    void toggleEdit()
    {
        QFETCH(bool, withStructures);
        QFETCH(QString, remembered);
        QFETCH(QString, opened);
        CalendarModel model;
        // For the row without structures the model stays as constructed, so the switch has nothing
        // it could open.
        if (withStructures)
            prepare(model, std::nullopt);
        if (!remembered.isEmpty())
            model.editState().setLastStructureId(remembered);
        model.setSheet(Sheet::Links);
        model.editState().toggleEdit();
        // With nothing to open the switch leaves everything alone, including the sheet. The sheet
        // is closed only when an editor really opens.
        if (opened.isEmpty()) {
            QVERIFY(!model.editState().edit());
            QCOMPARE(model.sheet(), std::optional(Sheet::Links));
            return;
        }
        QCOMPARE(model.editState().edit(),
            std::optional(EditState { opened, EditView::Structure, std::nullopt, std::nullopt }));
        QVERIFY(!model.sheet());

        // Closing with a draft of the open editor asks first.
        model.settingsDrafts().draftStructure(opened, [](QJsonObject& record) { rename(record, u"Renamed"_s); });
        // The second switch only asks. The editor must still be there together with the leaving
        // state, and closes once the answer below discards the draft.
        model.editState().toggleEdit();
        QVERIFY(model.editState().edit());
        QVERIFY(model.editState().leaving());
        model.settingsDrafts().confirmLeave(false);
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.settingsDrafts().settingsDraft());
    }

    // A page is found among the live ones, by its id or, unsaved, by its slug.
    void editPage_data()
    {
        QTest::addColumn<QString>("pageId");
        QTest::addColumn<QString>("title");
        QTest::newRow("by id") << u"p2"_s << u"Demo"_s;
        QTest::newRow("new page by its slug") << u"fresh"_s << u"Fresh page"_s;
        // The page exists in the record and its id matches, yet the empty title expects no page to
        // be found, because it is archived.
        QTest::newRow("archived") << u"p3"_s << QString();
    }
    void editPage()
    {
        QFETCH(QString, pageId);
        QFETCH(QString, title);
        CalendarModel model;
        // The unsaved page is addressed by putting its slug where the page id normally goes, so
        // one field serves both kinds of lookup.
        prepare(model, EditState { u"s1"_s, EditView::Page, pageId, std::nullopt });
        const std::optional<AdminPage> page = model.editState().editPage();
        QCOMPARE(page ? page->title : QString(), title);
    }

    // A change shows at once and again after each further change; changed
    // back, the draft ends and the calendar is drawn from the saved record.
    void structureChangeAndBack()
    {
        CalendarModel model;
        prepare(model, structureEdit);
        // A copy taken before any draft. It is passed to drafted() later, which gives back either
        // this value or the version with the draft's changes.
        const Structure saved = *model.structures().structure(u"s1"_s);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        QVERIFY(model.settingsDrafts().settingsDirty());
        QCOMPARE(model.settingsDrafts().drafted(saved).name, u"Advice"_s);
        QCOMPARE(drawnName(model), u"Advice"_s);
        // The structure read back is renewed with each change.
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice hour"_s); });
        QCOMPARE(model.settingsDrafts().drafted(saved).name, u"Advice hour"_s);
        // A rename must leave the rest of the record in place, so the number of pages is checked
        // as well as the name.
        QCOMPARE(model.settingsDrafts().drafted(saved).pages.size(), saved.pages.size());

        // The third change sets the name to the saved "Intro calls" again. The drafted record then
        // equals the one it started from, and the draft is removed instead of being kept with
        // nothing in it.
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Intro calls"_s); });
        QVERIFY(!model.settingsDrafts().settingsDraft());
        QCOMPARE(drawnName(model), u"Intro calls"_s);
        QCOMPARE(model.settingsDrafts().drafted(saved), saved);
    }

    // Drafts are made only in the open editor, and shown only there.
    void changesOutsideTheirEditor()
    {
        CalendarModel model;
        prepare(model, structureEdit);
        // The open editor belongs to "s1", so a change for "s2" is ignored: it neither starts a
        // draft nor reports an error.
        model.settingsDrafts().draftStructure(u"s2"_s, [](QJsonObject& record) { rename(record, u"Other"_s); });
        QVERIFY(!model.settingsDrafts().settingsDraft());

        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        const Structure saved = *model.structures().structure(u"s1"_s);
        model.editState().assignEdit(pageEdit);
        QCOMPARE(model.settingsDrafts().drafted(saved).name, u"Intro calls"_s);

        // A change in the poll editor drops the structure's draft (drawn as
        // saved again) and starts the poll's.
        model.editState().assignEdit(pollEdit);
        // The last name drawn for the structure was "Advice". The "Intro calls" read further down
        // can therefore come only from the redraw that draftPoll causes when it drops the
        // structure's draft.
        model.workbench().noteDrawing({});
        model.settingsDrafts().draftPoll(pollRecord(u"q1"_s, QString()), QJsonObject { { u"title"_s, u"Brunch"_s } });
        QCOMPARE(model.settingsDrafts().settingsDraft()->target, SettingsDraft::Target::poll(u"q1"_s));
        QCOMPARE(drawnName(model), u"Intro calls"_s);

        // And a structure change drops the poll's.
        model.editState().assignEdit(structureEdit);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        QCOMPARE(model.settingsDrafts().settingsDraft()->target, SettingsDraft::Target::structure(u"s1"_s));
        // A poll draft keeps its changes in the body, a structure draft in its raw record. The
        // title "Brunch" left over from the poll must not travel into the new draft.
        QVERIFY(model.settingsDrafts().settingsDraft()->body.isEmpty());
    }

    // A record that no longer reads as a structure shows the structure as saved.
    void unreadableRecordShowsSaved()
    {
        CalendarModel model;
        prepare(model, structureEdit);
        const Structure saved = *model.structures().structure(u"s1"_s);
        // A number where the event name should be text makes the record undecodable. The draft
        // itself is kept, and only the typed view falls back to the saved structure.
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { record.insert(u"eventName"_s, 7); });
        QVERIFY(model.settingsDrafts().settingsDraft());
        QCOMPARE(model.settingsDrafts().drafted(saved), saved);
    }

    // The page's own fields: the link switch shows in the record at once and
    // goes when set back; a password lives only in the patch.
    void pagePatches()
    {
        CalendarModel model;
        prepare(model, pageEdit);
        const Structure saved = *model.structures().structure(u"s1"_s);
        // Reads the first page, "p1", afresh at each call, so every check sees the draft as it
        // stands at that moment.
        const auto shownPage = [&] { return model.settingsDrafts().drafted(saved).pages.first(); };
        // The change lands in two places: in the patches under the page's id, to be sent to the
        // page's own path, and in the record, so that the page shows it.
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"linkOff"_s, QJsonValue(true));
        QCOMPARE(model.settingsDrafts().settingsDraft()->pagePatches.value(u"p1"_s),
            QJsonObject({ { u"linkOff"_s, true } }));
        QCOMPARE(shownPage().linkOff, std::optional(true));
        QVERIFY(!drawnName(model).isEmpty() == false);

        // The saved page has no linkOff at all. Setting it to false takes the field out again, so
        // the record equals the saved one, the shown value is unset and not false, and the draft
        // ends.
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"linkOff"_s, QJsonValue(false));
        QVERIFY(!model.settingsDrafts().settingsDraft());
        QCOMPARE(shownPage().linkOff, std::nullopt);

        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"password"_s, QJsonValue(u"secret"_s));
        QVERIFY(model.settingsDrafts().settingsDraft());
        // The drafted record still equals its base although a draft exists. Whether a draft is
        // needed thus depends on the patches as well as on the record, and the password never gets
        // into the record that is shown.
        QVERIFY(jsonequal::equal(
            model.settingsDrafts().settingsDraft()->raw, model.settingsDrafts().settingsDraft()->base));
        // Passing no value takes the field out of the patch. It was the only one, and the record
        // is unchanged, so nothing is left to keep the draft alive.
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"password"_s, std::nullopt);
        QVERIFY(!model.settingsDrafts().settingsDraft());

        // A page no record holds: the record stays, the patch is kept.
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p9"_s, u"password"_s, QJsonValue(u"secret"_s));
        QCOMPARE(model.settingsDrafts().settingsDraft()->pagePatches.keys(), QStringList { u"p9"_s });
    }

    // A page change reaches every page with the id, and one known by its slug.
    void pageChange()
    {
        CalendarModel model;
        prepare(model, EditState { u"s1"_s, EditView::Page, u"fresh"_s, std::nullopt });
        model.settingsDrafts().draftPage(
            u"s1"_s, u"fresh"_s, [](QJsonObject& page) { page.insert(u"title"_s, u"Brand new"_s); });
        const Structure shown = model.settingsDrafts().drafted(*model.structures().structure(u"s1"_s));
        // "fresh" is the last page and takes the new title. The first page is checked too, because
        // a lookup that matched pages without care for their ids would change it as well.
        QCOMPARE(shown.pages.last().title, u"Brand new"_s);
        QCOMPARE(shown.pages.first().title, u"Intro call"_s);
    }

    // Values equal to the poll's own are no change, numbers by value.
    void draftPollDropsEqual_data()
    {
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<QStringList>("drafted");
        QTest::newRow("same title") << R"({"title":"Team lunch"})"_ba << QStringList();
        // Only the title differs from the stored poll. The description is the same "Bring ideas",
        // so it is dropped and will not be sent.
        QTest::newRow("new title, same description")
            << R"({"title":"Brunch","description":"Bring ideas"})"_ba << QStringList { u"title"_s };
        QTest::newRow("same minutes as 60.0") << R"({"customMinutes":60.0})"_ba << QStringList();
        QTest::newRow("other minutes") << R"({"customMinutes":45})"_ba << QStringList { u"customMinutes"_s };
    }
    void draftPollDropsEqual()
    {
        QFETCH(QByteArray, changes);
        QFETCH(QStringList, drafted);
        CalendarModel model;
        prepare(model, pollEdit);
        // The poll passed in has an empty title, yet "Team lunch" counts as unchanged in the first
        // row. The comparison is therefore made with the poll the model holds under that id, not
        // with the argument.
        model.settingsDrafts().draftPoll(pollRecord(u"q1"_s, QString()), QJsonDocument::fromJson(changes).object());
        const QStringList keys = model.settingsDrafts().settingsDraft()
            ? model.settingsDrafts().settingsDraft()->body.keys()
            : QStringList();
        QCOMPARE(keys, drafted);
        if (!drafted.isEmpty())
            QVERIFY(model.settingsDrafts().settingsDirty());
    }

    // A change back to the poll's own value ends the draft; the drafted poll shows the rest.
    void draftPollBackAndShown()
    {
        CalendarModel model;
        prepare(model, pollEdit);
        const Poll poll = model.polls().list().first();
        model.settingsDrafts().draftPoll(poll, QJsonObject { { u"title"_s, u"Brunch"_s }, { u"allowMaybe"_s, true } });
        QCOMPARE(model.settingsDrafts().drafted(poll).title, u"Brunch"_s);
        QCOMPARE(model.settingsDrafts().drafted(poll).allowMaybe, std::optional(true));
        // Only the title goes back to its stored value, so only that key leaves the body. The
        // earlier allowMaybe is kept, which shows that successive changes are merged.
        model.settingsDrafts().draftPoll(poll, QJsonObject { { u"title"_s, u"Team lunch"_s } });
        QCOMPARE(model.settingsDrafts().settingsDraft()->body.keys(), QStringList { u"allowMaybe"_s });
        // The stored poll has no allowMaybe. A change to false counts as equal to unset, so the
        // last key goes and the draft ends with it.
        model.settingsDrafts().draftPoll(poll, QJsonObject { { u"allowMaybe"_s, false } });
        QVERIFY(!model.settingsDrafts().settingsDraft());
        // Not the open editor's poll: ignored.
        model.settingsDrafts().draftPoll(pollRecord(u"q2"_s, QString()), QJsonObject { { u"title"_s, u"Brunch"_s } });
        QVERIFY(!model.settingsDrafts().settingsDraft());
    }

    // Applies settings to a poll directly, with no model involved. A "-" in the last column stands
    // for a value that ended up unset. The title cannot be unset, so null keeps it, whereas null
    // or a value of the wrong kind clears the optional fields.
    void applyingPollSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null title keeps it") << R"({"title":null})"_ba << u"title"_s << u"Team lunch"_s;
        QTest::newRow("title") << R"({"title":"Brunch"})"_ba << u"title"_s << u"Brunch"_s;
        QTest::newRow("null description clears it") << R"({"description":null})"_ba << u"description"_s << u"-"_s;
        QTest::newRow("deadline") << R"({"deadline":"2027-01-04T09:00:00Z"})"_ba << u"deadline"_s
                                  << u"2027-01-04T09:00:00Z"_s;
        // 10:00 at an offset of +01:00 is 09:00 in UTC, and the result is converted to UTC before
        // it is compared.
        QTest::newRow("deadline with an offset")
            << R"({"deadline":"2027-01-04T10:00:00+01:00"})"_ba << u"deadline"_s << u"2027-01-04T09:00:00Z"_s;
        // This row and the next fix the accepted form of a deadline: whole seconds must be given,
        // without a fraction. Other forms do not keep the old deadline; they clear it.
        QTest::newRow("fractional deadline clears it")
            << R"({"deadline":"2027-01-04T09:00:00.500Z"})"_ba << u"deadline"_s << u"-"_s;
        QTest::newRow("deadline without seconds")
            << R"({"deadline":"2027-01-04T09:00Z"})"_ba << u"deadline"_s << u"-"_s;
        // The poll starts with 5 and 5. The result 15/0 shows that the object is replaced as a
        // whole: the missing minutesAfter becomes 0 and does not keep its old 5.
        QTest::newRow("avoid before only") << R"({"avoid":{"minutesBefore":15}})"_ba << u"avoid"_s << u"15/0"_s;
        // One value of the wrong kind clears the whole pair, not just the part that could not be
        // read.
        QTest::newRow("avoid with a text") << R"({"avoid":{"minutesBefore":"15"}})"_ba << u"avoid"_s << u"-"_s;
        QTest::newRow("minutes as text clear them") << R"({"customMinutes":"30"})"_ba << u"customMinutes"_s << u"-"_s;
        QTest::newRow("minutes") << R"({"customMinutes":30})"_ba << u"customMinutes"_s << u"30"_s;
        QTest::newRow("flag") << R"({"holdBusy":false})"_ba << u"holdBusy"_s << u"false"_s;
        QTest::newRow("flag as number clears it") << R"({"holdBusy":0})"_ba << u"holdBusy"_s << u"-"_s;
    }
    void applyingPollSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        Poll poll = pollRecord(u"q1"_s, u"Team lunch"_s);
        // Each optional field under test starts with a value, description and customMinutes
        // through pollRecord. A "-" in the result therefore means that the settings cleared it,
        // not that it was never there.
        poll.deadline = QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC);
        poll.avoid = Poll::Avoid { 5, 5 };
        poll.holdBusy = true;
        const Poll out = PollsSection::applyingPollSettings(QJsonDocument::fromJson(settings).object(), poll);
        QString value;
        if (field == u"title"_s)
            value = out.title;
        else if (field == u"description"_s)
            value = out.description.value_or(u"-"_s);
        else if (field == u"deadline"_s)
            value = out.deadline ? out.deadline->toUTC().toString(Qt::ISODate) : u"-"_s;
        else if (field == u"avoid"_s)
            value = out.avoid ? u"%1/%2"_s.arg(out.avoid->minutesBefore).arg(out.avoid->minutesAfter) : u"-"_s;
        else if (field == u"customMinutes"_s)
            value = out.customMinutes ? QString::number(*out.customMinutes) : u"-"_s;
        else if (field == u"holdBusy"_s)
            value = out.holdBusy ? (*out.holdBusy ? u"true"_s : u"false"_s) : u"-"_s;
        QCOMPARE(value, shown);
    }

    // The decision compares the changed value with the stored one, not the body.
    void workspaceAndResourceDrafts()
    {
        CalendarModel model;
        prepare(model, std::nullopt);
        model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        // Makes the function that carries out the change on the typed workspace. The text is
        // captured by value, because the returned function is called after the parameter has gone.
        const auto name = [](const QString& text) { return [text](Workspace& workspace) { workspace.name = text; }; };
        // The body holds a name, but applying the change gives the stored "Studio" again, so no
        // draft is made.
        model.settingsDrafts().draftWorkspace(u"w1"_s, QJsonObject { { u"name"_s, u"Studio"_s } }, name(u"Studio"_s));
        QVERIFY(!model.settingsDrafts().settingsDraft());
        model.settingsDrafts().draftWorkspace(u"w1"_s, QJsonObject { { u"name"_s, u"Atelier"_s } }, name(u"Atelier"_s));
        QVERIFY(model.settingsDrafts().settingsDirty());
        const Workspace stored = *model.workspaces().workspace(u"w1"_s);
        QCOMPARE(model.settingsDrafts().drafted(stored).name, u"Atelier"_s);
        QCOMPARE(model.settingsDrafts().settingsDraft()->body, QJsonObject({ { u"name"_s, u"Atelier"_s } }));

        // Another editor's change is ignored; in the resource's page it replaces the draft.
        model.settingsDrafts().draftResource(u"r1"_s, QJsonObject { { u"name"_s, u"Room 5"_s } },
            [](Resource& resource) { resource.name = u"Room 5"_s; });
        QCOMPARE(model.settingsDrafts().settingsDraft()->target, SettingsDraft::Target::workspace(u"w1"_s));
        // With the resource's page open the same call is accepted, and the workspace's draft gives
        // way to it. There is one draft at a time.
        model.workspaces().setEditing(WorkspaceStore::Editing::resource(u"r1"_s));
        model.settingsDrafts().draftResource(u"r1"_s, QJsonObject { { u"name"_s, u"Room 5"_s } },
            [](Resource& resource) { resource.name = u"Room 5"_s; });
        QCOMPARE(model.settingsDrafts().settingsDraft()->target, SettingsDraft::Target::resource(u"r1"_s));
        QCOMPARE(model.settingsDrafts().drafted(*model.workspaces().resource(u"r1"_s)).name, u"Room 5"_s);
        // Not shown while the workspace's page is open.
        model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        QCOMPARE(model.settingsDrafts().drafted(*model.workspaces().resource(u"r1"_s)).name, u"Room 4"_s);
    }

    // Discarding at the prompt draws the saved record, then goes on.
    void confirmLeaveDiscards()
    {
        CalendarModel model;
        prepare(model, structureEdit);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        model.editState().setEdit(std::nullopt);
        QVERIFY(model.editState().leaving());
        model.settingsDrafts().confirmLeave(false);
        QVERIFY(!model.editState().edit());
        QCOMPARE(drawnName(model), u"Intro calls"_s);
        // The stored record never took the drafted name. A draft keeps its own copy, so discarding
        // needs no repair of the saved data.
        QCOMPARE(model.structures().rawStructures().value(u"s1"_s).value(u"name"_s).toString(), u"Intro calls"_s);

        // With no draft the prompt's answer only goes on.
        model.settingsDrafts().confirmLeave(true);
        QVERIFY(!model.editState().leaving());
        QVERIFY(writes().isEmpty());
    }

    // What a save sends, in order, and the one step it leaves.
    void saveOrderAndSteps_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("steps");
        const QString structure = u"PATCH structures/s1"_s;
        // The structure's own write goes first even when a page field is all that was changed. The
        // switch also altered the record, so this save leaves an undo step.
        QTest::newRow("link off only") << u"link off"_s << QStringList { structure, u"PATCH structures/s1/pages/p1"_s }
                                       << QStringList { u"Availability Change"_s };
        // The same two writes as above, but the record did not change, so there is nothing for an
        // undo to put back and no step is expected.
        QTest::newRow("password only") << u"password"_s << QStringList { structure, u"PATCH structures/s1/pages/p1"_s }
                                       << QStringList();
        QTest::newRow("name and two links")
            << u"name and links"_s
            << QStringList { structure, u"PATCH structures/s1/pages/p1"_s, u"PATCH structures/s1/pages/p2"_s }
            << QStringList { u"Availability Change"_s };
        QTest::newRow("name") << u"name"_s << QStringList { structure } << QStringList { u"Availability Change"_s };
    }
    void saveOrderAndSteps()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, steps);
        CalendarModel model;
        prepare(model, pageEdit, true);
        // The open editor is the page "p1", and a change to the structure's name is accepted there
        // too, because the page belongs to "s1". The patch for "p2" further down is taken for the
        // same reason.
        if (change.startsWith(u"name"_s))
            model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        if (change == u"link off"_s || change == u"name and links"_s)
            model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"linkOff"_s, QJsonValue(true));
        if (change == u"name and links"_s)
            model.settingsDrafts().draftPagePatch(u"s1"_s, u"p2"_s, u"linkOff"_s, QJsonValue(true));
        if (change == u"password"_s)
            model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"password"_s, QJsonValue(u"secret"_s));
        // Copied before the save, because saving takes the draft out of the model and its record
        // could not be read afterwards.
        const QJsonObject drafted = model.settingsDrafts().settingsDraft()->raw;

        model.settingsDrafts().saveSettingsDraft();
        QVERIFY(!model.settingsDrafts().settingsDraft());
        // The saved values show at once.
        QVERIFY(jsonequal::equal(model.structures().rawStructures().value(u"s1"_s), drafted));
        // Waits for the number of writes and for the undo stack together, since the step may be
        // recorded only after the last answer. In the password row no step is expected, so the
        // stack has to stay empty.
        QVERIFY(finish([&] {
            return writes().size() == sent.size() && !model.undoHistory().undoStack().isEmpty() == !steps.isEmpty();
        }));
        // Reaching the expected count does not show that no more is coming. After this pause the
        // exact lists below also catch an extra request or step.
        quiet();
        QCOMPARE(writes(), sent);
        QCOMPARE(stepNames(model), steps);
        QVERIFY(!model.error());
        if (change == u"password"_s) {
            const FakeServer::Request patch
                = m_server.requestsTo(FakeServer::adminPath(u"structures/s1/pages/p1"_s)).first();
            // The patch carries the password and nothing else, so the save does not touch page
            // fields that were not changed.
            QCOMPARE(bodyOf(patch), QJsonObject({ { u"password"_s, u"secret"_s } }));
        }
    }

    // Undoing a link switched off puts the record back and switches the link on again.
    void undoLinkOff()
    {
        CalendarModel model;
        prepare(model, pageEdit, true);
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"linkOff"_s, QJsonValue(true));
        model.settingsDrafts().saveSettingsDraft();
        QVERIFY(finish([&] { return model.undoHistory().canUndo(); }));
        quiet();
        // Forgets the requests of the save, so the writes checked below come from the undo alone.
        m_server.clearRequests();
        model.undoHistory().undo();
        // Waits for the end of the replay and for the redo step. The undo makes several writes,
        // and looking after the first would miss the rest.
        QVERIFY(finish([&] { return !model.undoHistory().replaying() && model.undoHistory().canRedo(); }));
        quiet();
        QVERIFY2(writes().contains(u"PATCH structures/s1/pages/p1"_s), qPrintable(writes().join(u", "_s)));
        QVERIFY(writes().contains(u"PATCH structures/s1"_s));
        const FakeServer::Request patch
            = m_server.requestsTo(FakeServer::adminPath(u"structures/s1/pages/p1"_s)).first();
        // The link was unset before the save, but the undo has to send false outright. Leaving the
        // field out of a patch would not switch the link on again.
        QCOMPARE(bodyOf(patch), QJsonObject({ { u"linkOff"_s, false } }));
    }

    // Signed out, a save keeps the draft and the saved record, and sends nothing.
    void saveWithoutConnection()
    {
        CalendarModel model;
        prepare(model, structureEdit);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        model.settingsDrafts().saveSettingsDraft();
        QVERIFY(model.settingsDrafts().settingsDirty());
        QCOMPARE(model.structures().rawStructures().value(u"s1"_s).value(u"name"_s).toString(), u"Intro calls"_s);
        quiet();
        QVERIFY(writes().isEmpty());
        QVERIFY(!model.undoHistory().canUndo());
    }

    // A refused body: the draft and the saved record come back, no page
    // patch goes out, nothing is undoable, the reason shows.
    void bodyRefused()
    {
        CalendarModel model;
        prepare(model, pageEdit, true);
        model.settingsDrafts().draftPage(
            u"s1"_s, u"p1"_s, [](QJsonObject& page) { page.insert(u"title"_s, u"Welcome"_s); });
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"password"_s, QJsonValue(u"secret"_s));
        // This ending matches the structure's own path only. If a page patch went out after the
        // refusal it would reach the server and appear in writes().
        refuse(u"structures/s1"_s);
        model.settingsDrafts().saveSettingsDraft();
        QVERIFY(finish([&] { return model.error().has_value(); }));
        quiet();
        QCOMPARE(writes(), QStringList { u"PATCH structures/s1"_s });
        QVERIFY(model.settingsDrafts().settingsDirty());
        QCOMPARE(model.settingsDrafts().settingsDraft()->pagePatches.keys(), QStringList { u"p1"_s });
        // The saved structure is passed in and the refused title comes out, so the user's text is
        // still shown from the draft that was brought back.
        QCOMPARE(
            model.settingsDrafts().drafted(*model.structures().structure(u"s1"_s)).pages.first().title, u"Welcome"_s);
        // The refused title is not kept as saved (after a failure the
        // structures are read again, so the record is the server's).
        const QJsonArray pages = model.structures().rawStructures().value(u"s1"_s).value(u"pages"_s).toArray();
        // The structures read again may come without pages for "s1", and an empty list is accepted
        // for that reason. What must not happen is that "Welcome" is left in the saved record.
        QVERIFY(pages.isEmpty() || pages.first().toObject().value(u"title"_s).toString() != u"Welcome"_s);
        QVERIFY(!model.undoHistory().canUndo());
    }

    // A refused page patch: the body stays saved (and undoable), the patches
    // not sent come back as the draft.
    void patchRefused()
    {
        CalendarModel model;
        prepare(model, pageEdit, true);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p1"_s, u"password"_s, QJsonValue(u"secret"_s));
        model.settingsDrafts().draftPagePatch(u"s1"_s, u"p2"_s, u"password"_s, QJsonValue(u"other"_s));
        refuse(u"pages/p1"_s);
        model.settingsDrafts().saveSettingsDraft();
        QVERIFY(finish([&] { return model.error().has_value(); }));
        quiet();
        // The patches go out one after another and stop at the first refusal: "p1" was tried and
        // "p2" was never sent. That is why both keys are back in the draft below.
        QCOMPARE(writes(), QStringList({ u"PATCH structures/s1"_s, u"PATCH structures/s1/pages/p1"_s }));
        QVERIFY(model.settingsDrafts().settingsDraft());
        QCOMPARE(model.settingsDrafts().settingsDraft()->pagePatches.keys(), QStringList({ u"p1"_s, u"p2"_s }));
        QCOMPARE(model.structures().rawStructures().value(u"s1"_s).value(u"name"_s).toString(), u"Advice"_s);
        QCOMPARE(stepNames(model), QStringList { u"Availability Change"_s });
    }

    // A change made while the refused save was on its way wins.
    void newerDraftStays()
    {
        CalendarModel model;
        prepare(model, structureEdit, true);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Advice"_s); });
        const QString path = FakeServer::adminPath(u"structures/s1"_s);
        // Holding the request must be arranged before the save sends it. Otherwise the refusal
        // could arrive before the newer change is made, and the test would no longer cover the
        // overlap.
        m_server.holdNext(path);
        refuse(u"structures/s1"_s);
        model.settingsDrafts().saveSettingsDraft();
        // Goes on only when the server holds the request, so the next change is certain to fall
        // between sending and answer.
        QTRY_COMPARE(m_server.held(path), 1);
        model.settingsDrafts().draftStructure(u"s1"_s, [](QJsonObject& record) { rename(record, u"Newer"_s); });
        m_server.release(path);
        QVERIFY(finish([&] { return model.error().has_value(); }));
        // When the refusal arrives a draft exists already. Putting the refused one back would
        // replace "Newer" with "Advice" and lose the later input.
        QCOMPARE(model.settingsDrafts().settingsDraft()->raw.value(u"name"_s).toString(), u"Newer"_s);
    }

    // A poll shows its new settings before the answer; refused, the poll
    // and the draft come back and nothing is undoable.
    void pollSave_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void pollSave()
    {
        QFETCH(bool, refused);
        CalendarModel model;
        prepare(model, pollEdit, true);
        const Poll poll = model.polls().list().first();
        model.settingsDrafts().draftPoll(poll, QJsonObject { { u"title"_s, u"Brunch"_s } });
        if (refused)
            refuse(u"polls/q1"_s);
        model.settingsDrafts().saveSettingsDraft();
        // Checked straight after the save, before any waiting, so the title can only have been set
        // by the model itself and not by an answer.
        QCOMPARE(model.polls().list().first().title, u"Brunch"_s);
        QVERIFY(!model.settingsDrafts().settingsDraft());
        QVERIFY(finish([&] { return !m_server.requestsTo(FakeServer::adminPath(u"polls/q1"_s)).isEmpty(); }));
        // Either outcome ends the wait. The two checks that follow then require that exactly one
        // of them happened: an undo step after success, an error after a refusal.
        QVERIFY(finish([&] { return model.error().has_value() || model.undoHistory().canUndo(); }));
        QCOMPARE(model.undoHistory().canUndo(), !refused);
        QCOMPARE(model.error().has_value(), refused);
        if (refused) {
            // Compares the whole poll with the copy taken before the draft, so a field other than
            // the title left changed by the failed save would be noticed too.
            QCOMPARE(model.polls().list().first(), poll);
            QVERIFY(model.settingsDrafts().settingsDirty());
            QCOMPARE(model.settingsDrafts().drafted(poll).title, u"Brunch"_s);
        } else {
            QCOMPARE(stepNames(model), QStringList { u"Poll Change"_s });
        }
    }

    // A workspace save whose call reports failure brings the draft back.
    void workspaceSave_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("saved") << false;
        QTest::newRow("not saved") << true;
    }
    void workspaceSave()
    {
        QFETCH(bool, gone);
        CalendarModel model;
        prepare(model, std::nullopt, true);
        model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        model.settingsDrafts().draftWorkspace(u"w1"_s, QJsonObject { { u"name"_s, u"Atelier"_s } },
            [](Workspace& workspace) { workspace.name = u"Atelier"_s; });
        if (gone) {
            // With the list emptied after the draft was made, the save no longer finds "w1". This
            // makes it fail inside the model, without a refusal from the server.
            model.workspaces().setWorkspaces({});
        }
        model.settingsDrafts().saveSettingsDraft();
        // Read without waiting: a save that cannot be applied has put its draft back by the time
        // the call returns, while a started one has already taken it away.
        QCOMPARE(model.settingsDrafts().settingsDraft().has_value(), gone);
        if (!gone)
            QCOMPARE(model.workspaces().workspace(u"w1"_s)->name, u"Atelier"_s);
        // Unlike structure and poll saves, a workspace save is expected to leave no undo step at
        // this point, whether it was applied or not.
        QVERIFY(!model.undoHistory().canUndo());
    }
};

TOLVA_TEST_MAIN(TestModelSettingsDrafts)
#include "tst_ModelSettingsDrafts.moc"
