// The resource settings page: what its fields and sharing switches draft,
// the display switches and sharing code that act at once, and what it shows
// of the sharing and public page, with and without the right to edit.
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "app/pages/SavedEditorScroll.h"
#include "app/workspaces/CopyButton.h"
#include "app/workspaces/MembersList.h"
#include "app/workspaces/ResourcePane.h"
#include "app/workspaces/RoleMenu.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/SwitchRow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

// Most tests here run a pane against a fake server: a workspace record goes to the server, a
// CalendarModel connects and loads resource r1, and a ResourcePane is built from the model's copy.
// Clicks on the pane then show up in the model's settings draft, in the requests the server
// recorded, or in the pane's own rows, and the tests read all three. draftTable() needs no server:
// it runs the pane's edit functions on a plain Resource, which the metatype lets travel as a table
// column. The pane is built after the resource has loaded, because its constructor takes the
// loaded resource.
Q_DECLARE_METATYPE(Resource)

namespace {

// Holds no visitorsSeeBookings, public or share code entry, so a test that needs one inserts it
// and the others cover the case without it.
QJsonObject resourcePaneRecord()
{
    return { { u"id"_s, u"r1"_s }, { u"name"_s, u"Room"_s }, { u"eventName"_s, u"Room"_s },
        { u"description"_s, u"Quiet"_s }, { u"color"_s, u"#238be6"_s }, { u"role"_s, u"owner"_s } };
}

// The workspace role stays owner in all tests. readOnly() changes just the resource's own role, so
// that role alone must take the right to edit away.
QJsonObject resourcePaneWorkspace(const QJsonObject& resource)
{
    return { { u"id"_s, u"w1"_s }, { u"name"_s, u"HQ"_s }, { u"role"_s, u"owner"_s },
        { u"resources"_s, QJsonArray { resource } } };
}

// Only "on" depends on the argument. The address is the same either way, so a page stored as off
// can later be compared with the address of one that is on.
QJsonObject resourcePagePublic(bool on)
{
    return { { u"on"_s, on }, { u"slug"_s, u"room"_s }, { u"lengths"_s, QJsonArray { 30 } },
        { u"url"_s, u"https://book.tolva.test/hq/room-with-a-rather-long-address-that-will-not-fit"_s } };
}

// The same values as resourcePaneRecord(), set on the model's type without going through JSON.
// Fields not set here keep their defaults, and the table's expected results start from this too.
Resource resourcePaneBase()
{
    Resource base;
    base.id = u"r1"_s;
    base.workspaceId = u"w1"_s;
    base.name = u"Room"_s;
    base.eventName = u"Room"_s;
    base.description = u"Quiet"_s;
    base.color = u"#238be6"_s;
    return base;
}

// Clicks the toggle inside the row, not the row, so the change takes the path of a real click and
// the row's handlers run.
void resourcePaneFlip(SwitchRow* row)
{
    QTest::mouseClick(row->toggle(), Qt::LeftButton, {}, row->toggle()->rect().center());
}

/// The workspace endpoints of a test: once the test is over they stay until
/// the requests its views sent on their way (bookings, members) are answered,
/// so none reaches a server that is gone.
class ResourcePaneServer : public WorkspaceServer {
public:
    explicit ResourcePaneServer(FakeServer& server)
        : WorkspaceServer(server)
        , m_server(server)
    {
    }
    // A derived destructor body runs before the base destructor, so the endpoints still answer
    // during this wait. Tests declare this object before the model and the pane, which are
    // therefore destroyed first, and the wait covers what they leave under way.
    ~ResourcePaneServer() override { nettest::settleRequests({ &m_server }, 100); }

private:
    // A reference, so the FakeServer has to outlive this object; the destructor still uses it.
    FakeServer& m_server;
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name. The
// helpers stand under plain private so that they are not run as tests.
class TestResourcePane : public ServerModelSuite {
    Q_OBJECT

private:
    // A failed QVERIFY or QCOMPARE in here returns from this helper only. Callers therefore check
    // currentTestFailed() before they dereference resource r1, which may not have loaded.
    void open(CalendarModel& model, WorkspaceServer& server, const QJsonObject& resource = resourcePaneRecord())
    {
        server.addWorkspace(resourcePaneWorkspace(resource));
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s).has_value(); }));
        settleRequests(50);
        model.workspaces().openResource(u"r1"_s);
        ModelEnvironment::settle();
        // The open editor is keyed by kind and id, here "resource:" and "r1". A draft made by the
        // pane belongs to this editor.
        QCOMPARE(model.settingsDrafts().editorKey(), std::optional(u"resource:r1"_s));
        // Drops the requests made while loading, so that later counts, first() and the check for
        // GET only see what the test itself caused.
        m_server.clearRequests();
    }

    // Gives nullopt when there is no draft, which is different from a draft with an empty body.
    static std::optional<QJsonObject> draftBody(const CalendarModel& model)
    {
        return model.settingsDrafts().settingsDraft() ? std::optional(model.settingsDrafts().settingsDraft()->body)
                                                      : std::nullopt;
    }

    // Matches by path alone, so PUT and DELETE both appear, in one list. Clear the log before a
    // step whose request is read with first().
    QList<FakeServer::Request> shareCodeRequests() const
    {
        return m_server.requestsTo(FakeServer::adminPath(u"resources/r1/share-code"_s));
    }

private Q_SLOTS:
    // Each control's edit; an empty name or event name is none.
    void draftTable_data()
    {
        // "control" picks the edit function, and "text" is the field's text or on/off for a
        // switch. An empty "changes" object means that no edit is expected.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<Resource>("applied");
        const Resource base = resourcePaneBase();
        Resource named = base;
        named.name = u"Studio"_s;
        QTest::newRow("name") << u"name"_s << u"Studio"_s << QJsonObject { { u"name"_s, u"Studio"_s } } << named;
        QTest::newRow("empty name: nothing") << u"name"_s << QString() << QJsonObject() << base;
        Resource titled = base;
        titled.eventName = u"Studio time"_s;
        QTest::newRow("event name") << u"eventName"_s << u"Studio time"_s
                                    << QJsonObject { { u"eventName"_s, u"Studio time"_s } } << titled;
        QTest::newRow("empty event name: nothing") << u"eventName"_s << QString() << QJsonObject() << base;
        // The reset field is the local side of the JSON null. Clearing has to name the key with
        // null: without the key the changes would be empty, which this table reads as no edit.
        Resource undescribed = base;
        undescribed.description.reset();
        QTest::newRow("description cleared: null")
            << u"description"_s << QString() << QJsonObject { { u"description"_s, QJsonValue::Null } } << undescribed;
        Resource uncoloured = base;
        uncoloured.color.reset();
        QTest::newRow("colour cleared: null")
            << u"color"_s << QString() << QJsonObject { { u"color"_s, QJsonValue::Null } } << uncoloured;
        Resource hidden = base;
        hidden.visitorsSeeBookings = false;
        QTest::newRow("visitors see bookings off")
            << u"visitors"_s << u"off"_s << QJsonObject { { u"visitorsSeeBookings"_s, false } } << hidden;
        QTest::newRow("public page on, without a page: sent, no page made")
            << u"public"_s << u"on"_s << QJsonObject { { u"public"_s, QJsonObject { { u"on"_s, true } } } } << base;
    }
    void draftTable()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QJsonObject, changes);
        QFETCH(Resource, applied);
        std::optional<ResourcePane::Edit> edit;
        // The last branch takes any name not listed before it, so a new row with a new control
        // needs its own branch or it will be tested as the public switch.
        if (control == u"name"_s)
            edit = ResourcePane::edit(ResourcePane::Row::Name, text);
        else if (control == u"eventName"_s)
            edit = ResourcePane::edit(ResourcePane::Row::EventName, text);
        else if (control == u"description"_s)
            edit = ResourcePane::edit(ResourcePane::Row::Description, text);
        else if (control == u"color"_s)
            edit = ResourcePane::colourEdit(text.isEmpty() ? std::nullopt : std::optional(text));
        else if (control == u"visitors"_s)
            edit = ResourcePane::visitorsSeeBookingsEdit(text == u"on"_s);
        else
            edit = ResourcePane::publicEdit(text == u"on"_s);
        // Checks both directions: an edit where changes are expected, and none where they are not.
        // Rows without an edit end just below, and their "applied" value is not compared.
        QCOMPARE(edit.has_value(), !changes.isEmpty());
        if (!edit)
            return;
        QCOMPARE(edit->changes, changes);
        // The edit is applied to a fresh resource and the whole value compared, so an edit that
        // also alters another compared field fails.
        Resource resource = resourcePaneBase();
        edit->apply(resource);
        QVERIFY(resource == applied);
    }

    // The display switches change the user's own view at once, never the draft.
    void displaySwitchesActAtOnce()
    {
        ResourcePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        ResourcePane pane(model, *model.workspaces().resource(u"r1"_s));
        pane.show();
        // One copy serves both isShown() calls. As it does not change, the different answer after
        // the flip has to come from the model's display state.
        const Resource room = *model.workspaces().resource(u"r1"_s);
        QVERIFY(model.workspaces().isShown(room));
        QVERIFY(pane.shownRow()->isOn());
        resourcePaneFlip(pane.shownRow());
        QVERIFY(!model.workspaces().isShown(room));
        // The model has changed as soon as the click returns, but the row may follow later, hence
        // the retrying check.
        QTRY_VERIFY(!pane.shownRow()->isOn());
        QVERIFY(!pane.bookingsShownRow()->isOn());
        resourcePaneFlip(pane.bookingsShownRow());
        QVERIFY(model.workspaces().shownBookings().contains(u"r1"_s));
        QTRY_VERIFY(pane.bookingsShownRow()->isOn());
        QVERIFY(!model.settingsDrafts().settingsDraft());
        // No structure stands for it: no way to its slots.
        QVERIFY(pane.slotsButton()->isHidden() || !pane.slotsButton()->isVisibleTo(&pane));
    }

    // The sharing code acts at once: on asks for a visitors' code, "New code"
    // a fresh one with the same role, off takes it away.
    void sharingCodeActsAtOnce()
    {
        ResourcePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        ResourcePane pane(model, *model.workspaces().resource(u"r1"_s));
        pane.show();
        QVERIFY(!pane.codeRow()->isOn());
        QVERIFY(!pane.codeLine()->isVisibleTo(&pane));
        resourcePaneFlip(pane.codeRow());
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s)->shareCode.has_value(); }));
        // One click may send one request only.
        QCOMPARE(shareCodeRequests().size(), 1);
        QCOMPARE(shareCodeRequests().first().method, u"PUT"_s);
        QCOMPARE(QJsonDocument::fromJson(shareCodeRequests().first().body).object(),
            (QJsonObject { { u"role"_s, u"visitor"_s }, { u"regenerate"_s, false } }));
        QTRY_VERIFY(pane.codeLine()->isVisibleTo(&pane));
        // Kept as a copy, because the later steps compare against this first code after the
        // model's own has moved on.
        const QString first = model.workspaces().resource(u"r1"_s)->shareCode->code;
        QCOMPARE(pane.codeLine()->findChild<QLabel*>(u"code"_s)->text(), first);
        QVERIFY(!model.settingsDrafts().settingsDraft());

        // Another role keeps the code; "New code" keeps the role.
        m_server.clearRequests();
        auto* role = pane.codeLine()->findChild<workspaces::RoleMenu*>();
        QVERIFY(role);
        QCOMPARE(role->role(), MemberRole::Visitor);
        role->choose(u"editor"_s);
        // Waits for the role in the model, not just for the request, so the code compared below is
        // the one that came with the new role.
        QVERIFY(nettest::pumpUntil(
            [&] { return model.workspaces().resource(u"r1"_s)->shareCode->role == MemberRole::Editor; }));
        QCOMPARE(QJsonDocument::fromJson(shareCodeRequests().first().body).object(),
            (QJsonObject { { u"role"_s, u"editor"_s }, { u"regenerate"_s, false } }));
        QCOMPARE(model.workspaces().resource(u"r1"_s)->shareCode->code, first);
        // The menu is looked up again on each try, so the check holds whether the pane updates the
        // old menu or builds a new one.
        QTRY_COMPARE(pane.codeLine()->findChild<workspaces::RoleMenu*>()->role(), MemberRole::Editor);
        m_server.clearRequests();
        QTest::mouseClick(
            pane.newCodeButton(), Qt::LeftButton, {}, pane.newCodeButton()->frameRect().center().toPoint());
        // With "regenerate" true the code must differ from the first, while the request still
        // carries editor, the role chosen a step earlier.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s)->shareCode->code != first; }));
        QCOMPARE(QJsonDocument::fromJson(shareCodeRequests().first().body).object(),
            (QJsonObject { { u"role"_s, u"editor"_s }, { u"regenerate"_s, true } }));
        QTRY_COMPARE(pane.codeLine()->findChild<QLabel*>(u"code"_s)->text(),
            model.workspaces().resource(u"r1"_s)->shareCode->code);
        // Its copy button copies the code as it is now.
        QCOMPARE(pane.codeLine()->findChild<workspaces::CopyButton*>()->text(),
            model.workspaces().resource(u"r1"_s)->shareCode->code);

        // Without this, first() below would find the PUT of "New code" instead of the DELETE.
        m_server.clearRequests();
        resourcePaneFlip(pane.codeRow());
        QVERIFY(nettest::pumpUntil([&] { return !model.workspaces().resource(u"r1"_s)->shareCode; }));
        QCOMPARE(shareCodeRequests().first().method, u"DELETE"_s);
        QTRY_VERIFY(!pane.codeLine()->isVisibleTo(&pane));
        QVERIFY(!model.error());
    }

    // "Visitors see bookings" shows on without the field; off and on again
    // leaves no change when it was stored on, and a change to on when it was
    // not stored at all.
    void visitorsSwitchBackAndForth_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("pending");
        // Stored true: the first click drafts false, the second returns to the stored true, so
        // nothing is left to save and the draft goes.
        QTest::newRow("stored on") << true << false;
        // Nothing stored: the first click drafts false, the second drafts true. The row looked on
        // from the start, but there is no stored value for true to match.
        QTest::newRow("not stored") << false << true;
    }
    void visitorsSwitchBackAndForth()
    {
        QFETCH(bool, stored);
        QFETCH(bool, pending);
        ResourcePaneServer server(m_server);
        QJsonObject record = resourcePaneRecord();
        if (stored)
            record.insert(u"visitorsSeeBookings"_s, true);
        CalendarModel model;
        open(model, server, record);
        if (QTest::currentTestFailed())
            return;
        ResourcePane pane(model, *model.workspaces().resource(u"r1"_s));
        pane.show();
        QVERIFY(pane.visitorsRow()->isOn());
        resourcePaneFlip(pane.visitorsRow());
        QCOMPARE(draftBody(model), std::optional(QJsonObject { { u"visitorsSeeBookings"_s, false } }));
        QTRY_VERIFY(!pane.visitorsRow()->isOn());
        resourcePaneFlip(pane.visitorsRow());
        QCOMPARE(model.settingsDrafts().settingsDraft().has_value(), pending);
        if (pending)
            QCOMPARE(draftBody(model), std::optional(QJsonObject { { u"visitorsSeeBookings"_s, true } }));
        // Neither click may write to the server, as the switch only drafts. GET requests are
        // allowed, since the views load data of their own.
        for (const FakeServer::Request& request : m_server.requests())
            QCOMPARE(request.method, u"GET"_s);
    }

    // The public page's switch shows only with a page, its address only while
    // it is on; the switch drafts {"on"} and "Save" sends it.
    void publicPage()
    {
        ResourcePaneServer server(m_server);
        QJsonObject record = resourcePaneRecord();
        record.insert(u"public"_s, resourcePagePublic(false));
        CalendarModel model;
        open(model, server, record);
        if (QTest::currentTestFailed())
            return;
        ResourcePane pane(model, *model.workspaces().resource(u"r1"_s));
        // Narrow on purpose: the long address does not fit, which gives the copy check further
        // down its meaning.
        pane.resize(420, 1200);
        pane.show();
        QVERIFY(pane.publicRow()->isVisibleTo(&pane));
        QVERIFY(!pane.publicRow()->isOn());
        QVERIFY(!pane.urlLine()->isVisibleTo(&pane));
        resourcePaneFlip(pane.publicRow());
        QCOMPARE(draftBody(model), std::optional(QJsonObject { { u"public"_s, QJsonObject { { u"on"_s, true } } } }));
        // The server still has the page off at this point, so the address line follows the draft
        // and not the stored value.
        QTRY_VERIFY(pane.urlLine()->isVisibleTo(&pane));
        QTRY_VERIFY(pane.scroll()->saveButton()->isVisible());
        TolvaButton* save = pane.scroll()->saveButton();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QVERIFY(nettest::pumpUntil(
            [&] { return !m_server.requestsTo(FakeServer::adminPath(u"resources/r1"_s)).isEmpty(); }));
        const FakeServer::Request sent = m_server.requestsTo(FakeServer::adminPath(u"resources/r1"_s)).first();
        QCOMPARE(sent.method, u"PATCH"_s);
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(),
            (QJsonObject { { u"public"_s, QJsonObject { { u"on"_s, true } } } }));
        // The draft goes away once the save is through, so the stored page is read only after this
        // wait.
        QVERIFY(nettest::pumpUntil([&] { return !model.settingsDrafts().settingsDraft(); }));
        // The server's answer keeps the page's address.
        QTRY_VERIFY(model.workspaces().resource(u"r1"_s)->publicPage->on);
        // The PATCH carried nothing but "on", so the address must survive from the stored page.
        QCOMPARE(model.workspaces().resource(u"r1"_s)->publicPage->url, resourcePagePublic(true).value(u"url"_s));
        QVERIFY(pane.urlLine()->isVisibleTo(&pane));
        // The whole address is copied, whatever the line shows of it.
        QCOMPARE(pane.urlLine()->findChild<workspaces::CopyButton*>()->text(),
            resourcePagePublic(true).value(u"url"_s).toString());
        QVERIFY(!model.error());

        // Without a page: neither the switch nor the address.
        ResourcePaneServer bare(m_other);
        // Uses the second server and a second model, so the record with a page plays no part.
        // open() connects to the first server, so its loading steps are repeated here.
        bare.addWorkspace(resourcePaneWorkspace(resourcePaneRecord()));
        CalendarModel plain;
        plain.setConnection(connectionTo(m_other));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return plain.workspaces().resource(u"r1"_s).has_value(); }));
        ResourcePane none(plain, *plain.workspaces().resource(u"r1"_s));
        // isVisibleTo() tells whether the row would be visible if the pane were shown, so this
        // pane needs no show().
        QVERIFY(!none.publicRow()->isVisibleTo(&none));
        QVERIFY(!none.urlLine()->isVisibleTo(&none));
    }

    // An editor's page: the fields are off and there is no sharing, but the
    // display switches still work; an empty name drafts nothing.
    void readOnly()
    {
        ResourcePaneServer server(m_server);
        QJsonObject record = resourcePaneRecord();
        record.insert(u"role"_s, u"editor"_s);
        CalendarModel model;
        open(model, server, record);
        if (QTest::currentTestFailed())
            return;
        ResourcePane pane(model, *model.workspaces().resource(u"r1"_s));
        pane.show();
        QVERIFY(!pane.canEdit());
        QVERIFY(!pane.textRows()->isEnabled());
        QVERIFY(!pane.swatches()->isEnabled());
        QVERIFY(!pane.sharingSection()->isVisibleTo(&pane));
        // The members list is still there without the right to edit, but cannot be changed. Its
        // key joins the workspace id and the resource id.
        QVERIFY(pane.membersList());
        QVERIFY(!pane.membersList()->editable());
        QCOMPARE(pane.membersList()->key(), u"w1/r1"_s);
        QVERIFY(pane.shownRow()->isEnabled());
        resourcePaneFlip(pane.shownRow());
        QVERIFY(!model.workspaces().isShown(*model.workspaces().resource(u"r1"_s)));
        // The text rows are disabled, so the signal is emitted by hand to reach the handler behind
        // the name field.
        Q_EMIT pane.nameField()->saved(QString());
        QVERIFY(!model.settingsDrafts().settingsDraft());
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so its moc output is included after it, at the
// end.
TOLVA_TEST_MAIN(TestResourcePane)
#include "tst_ResourcePane.moc"
