// The workspace settings page: what each row drafts, when the draft goes
// again, what the page offers without the right to edit, and what "Save"
// sends.
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"

#include "app/pages/SavedEditorScroll.h"
#include "app/workspaces/MembersList.h"
#include "app/workspaces/ResourceItem.h"
#include "app/workspaces/WorkspacePane.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaValueField.h"

#include <QApplication>
#include <QEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Lets draftTable() carry a Workspace through its test data columns, which store values as
// QVariant. The declaration has to stay outside the unnamed namespace and ahead of the first use
// as a column type.
Q_DECLARE_METATYPE(Workspace)

namespace {

// The served JSON agrees with paneBase() on the texts, prefix and colour, and adds calendars and
// resources. A role of nullopt leaves the key out altogether rather than sending null; readOnly()
// relies on that to get a page that can't be edited.
QJsonObject paneWorkspaceRecord(const std::optional<QString>& role = u"owner"_s, bool withResources = true)
{
    // The array is sent even when it stays empty. Otherwise "Room" comes before "Van", the order
    // in which resourcesList() expects the items.
    QJsonArray resources;
    if (withResources)
        for (const auto& [id, name] : { std::pair(u"r1"_s, u"Room"_s), std::pair(u"r2"_s, u"Van"_s) })
            resources.append(QJsonObject { { u"id"_s, id }, { u"name"_s, name }, { u"eventName"_s, name } });
    QJsonObject record { { u"id"_s, u"w1"_s }, { u"name"_s, u"HQ"_s }, { u"address"_s, u"1 Quay Road"_s },
        { u"description"_s, u"Main office"_s }, { u"referencePrefix"_s, u"HQ"_s }, { u"referencePrefixSet"_s, false },
        { u"color"_s, u"#238be6"_s }, { u"availabilityCalendarId"_s, u"avail"_s },
        { u"bookingsCalendarId"_s, u"book"_s }, { u"resources"_s, resources } };
    if (role)
        record.insert(u"role"_s, *role);
    return record;
}

/// The workspace the draft table starts from.
Workspace paneBase()
{
    // The calendar ids are not set here, so the "bookings calendar" row of the table can show that
    // apply() writes one.
    Workspace base;
    base.id = u"w1"_s;
    base.name = u"HQ"_s;
    base.address = u"1 Quay Road"_s;
    base.description = u"Main office"_s;
    base.referencePrefix = u"HQ"_s;
    base.referencePrefixSet = false;
    base.color = u"#238be6"_s;
    return base;
}

// The access role decides whether a calendar can be chosen: "owner" and "writer" are offered on
// the page, "reader" is not, as calendarChoices() checks.
CalendarInfo paneCalendar(const QString& id, const QString& summary, const QString& access)
{
    CalendarInfo calendar;
    calendar.id = id;
    calendar.summary = summary;
    calendar.accessRole = access;
    return calendar;
}

/// The page in a window, with a second field to take the focus away.
struct PaneWindow {
    // A value, while the pane and the second field are plain pointers: the layout makes both
    // children of this window, so its destructor deletes them. It is declared first because the
    // members are built in this order.
    QWidget window;
    WorkspacePane* pane;
    QLineEdit* elsewhere = new QLineEdit;

    // Reads workspace "w1" from the model without checking that it is there, so it may be built
    // only after open() has succeeded.
    explicit PaneWindow(CalendarModel& model)
        : pane(new WorkspacePane(model, *model.workspaces().workspace(u"w1"_s)))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        layout->addWidget(pane, 1);
        window.resize(420, 900);
        window.show();
        // Keyboard focus needs an active window. Tests that type or leave a field therefore wait
        // with qWaitForWindowActive() first, while those that only click or send events make do
        // with an exposed window.
        window.activateWindow();
    }
    // Moves the focus as a user going to another field would. What the page does on losing it may
    // come later, so callers run ModelEnvironment::settle() before they look at the field.
    void leave() { elsewhere->setFocus(Qt::OtherFocusReason); }
};

/// The workspace endpoints of a test: once the test is over they stay until
/// the requests its views sent on their way (bookings, members) are answered,
/// so none reaches a server that is gone.
class WorkspacePaneServer : public WorkspaceServer {
public:
    explicit WorkspacePaneServer(FakeServer& server)
        : WorkspaceServer(server)
        , m_server(server)
    {
    }
    // The body of this destructor runs before the base class is torn down, so the endpoints can
    // still answer while it waits.
    ~WorkspacePaneServer() override { nettest::settleRequests({ &m_server }, 100); }

private:
    FakeServer& m_server;
};

} // namespace

// Each page test builds its endpoints, then the model, then the page, and calls open() before the
// page. Destruction runs the other way round: the page and model go first, and the endpoints then
// wait for whatever requests are left.
class TestWorkspacePane : public ServerModelSuite {
    Q_OBJECT

private:
    /// Connects with the workspace served and its page open.
    void open(CalendarModel& model, WorkspaceServer& server, const QJsonObject& record = paneWorkspaceRecord())
    {
        // The record must be in place before the model connects, since connecting is what makes
        // the model fetch its workspaces.
        server.addWorkspace(record);
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(1s);
        // A failing QVERIFY leaves this helper but not the test that called it. Callers therefore
        // ask QTest::currentTestFailed() and return, or they would go on to dereference a
        // workspace that never arrived.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(u"w1"_s).has_value(); }));
        settleRequests(50);
        // Four calendars cover the cases of the choice: two that can be written to, one that can
        // only be read, and a holiday calendar that is informational in spite of its "owner" role.
        model.calendars().setCalendarInfos({ paneCalendar(u"avail"_s, u"Availability"_s, u"owner"_s),
            paneCalendar(u"book"_s, u"Bookings"_s, u"writer"_s), paneCalendar(u"ro"_s, u"Shared"_s, u"reader"_s),
            paneCalendar(u"en.german#holiday@group.v.calendar.google.com"_s, u"Holidays"_s, u"owner"_s) });
        // Drafts belong to the open editor, so the workspace has to be opened in the model as well
        // as shown in a pane. The key checked below proves that edits will go to "w1".
        model.workspaces().openWorkspace(u"w1"_s);
        ModelEnvironment::settle();
        QCOMPARE(model.settingsDrafts().editorKey(), std::optional(u"workspace:w1"_s));
        // Drops the requests made while loading, so that a test looking at the server's list sees
        // just what happened after the page was opened.
        m_server.clearRequests();
    }

    // Gives nullopt when there is no draft, which keeps that case apart from a draft with an empty
    // body. Callers that go straight to a key with -> need a draft to exist.
    static std::optional<QJsonObject> draftBody(const CalendarModel& model)
    {
        return model.settingsDrafts().settingsDraft() ? std::optional(model.settingsDrafts().settingsDraft()->body)
                                                      : std::nullopt;
    }

private Q_SLOTS:
    // Each row's edit: the key sent, with a text or null, and the same change
    // of the local copy; an empty name is no edit at all.
    void draftTable_data()
    {
        // The row travels as an int, which needs no metatype of its own, and is cast back in
        // draftTable(). An empty "changes" object means that no edit is expected.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<Workspace>("applied");
        using Row = WorkspacePane::Row;
        // Each expected result is a copy of this one with the edited fields changed, so an edit
        // that touches some other field fails the comparison too.
        const Workspace base = paneBase();
        Workspace named = base;
        named.name = u"Annex"_s;
        QTest::newRow("name") << int(Row::Name) << u"Annex"_s << QJsonObject { { u"name"_s, u"Annex"_s } } << named;
        // The last column is not looked at here: draftTable() returns as soon as it has seen that
        // there is no edit.
        QTest::newRow("empty name: nothing") << int(Row::Name) << QString() << QJsonObject() << base;
        Workspace moved = base;
        moved.address = u"2 Dock Street"_s;
        QTest::newRow("address") << int(Row::Address) << u"2 Dock Street"_s
                                 << QJsonObject { { u"address"_s, u"2 Dock Street"_s } } << moved;
        Workspace unplaced = base;
        unplaced.address.reset();
        QTest::newRow("address cleared: null")
            << int(Row::Address) << QString() << QJsonObject { { u"address"_s, QJsonValue::Null } } << unplaced;
        Workspace undescribed = base;
        undescribed.description.reset();
        QTest::newRow("description cleared: null")
            << int(Row::Description) << QString() << QJsonObject { { u"description"_s, QJsonValue::Null } }
            << undescribed;
        Workspace prefixed = base;
        // What is sent and what is kept differ on purpose: the JSON carries "ab", while the local
        // copy gets "AB" and is marked as having a prefix of its own.
        prefixed.referencePrefix = u"AB"_s;
        prefixed.referencePrefixSet = true;
        QTest::newRow("prefix: sent as typed, kept in upper case")
            << int(Row::ReferencePrefix) << u"ab"_s << QJsonObject { { u"referencePrefix"_s, u"ab"_s } } << prefixed;
        Workspace unprefixed = base;
        unprefixed.referencePrefixSet = false;
        QTest::newRow("prefix cleared: null, the prefix itself stays")
            << int(Row::ReferencePrefix) << QString() << QJsonObject { { u"referencePrefix"_s, QJsonValue::Null } }
            << unprefixed;
        Workspace calendared = base;
        calendared.bookingsCalendarId = u"book"_s;
        QTest::newRow("bookings calendar") << int(Row::BookingsCalendar) << u"book"_s
                                           << QJsonObject { { u"bookingsCalendarId"_s, u"book"_s } } << calendared;
    }
    void draftTable()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QJsonObject, changes);
        QFETCH(Workspace, applied);
        Workspace base = paneBase();
        // paneBase() has no prefix of its own, which is already the result expected from clearing
        // one. Starting from true makes the test fail if apply() does nothing.
        if (row == int(WorkspacePane::Row::ReferencePrefix) && text.isEmpty())
            base.referencePrefixSet = true;
        // A static call, so the table needs neither a page nor a model: the row and the text alone
        // decide the edit.
        const std::optional<WorkspacePane::Edit> edit = WorkspacePane::edit(WorkspacePane::Row(row), text);
        QCOMPARE(edit.has_value(), !changes.isEmpty());
        if (!edit)
            return;
        QCOMPARE(edit->changes, changes);
        // Works in place on the local copy. For "address cleared", the JSON above holds null for
        // the address and this call resets the optional to match.
        edit->apply(base);
        QVERIFY(base == applied);
    }

    // Typed live into the page, each change goes into the model's draft;
    // typing the stored name back drops the draft and the "Save" button.
    void typingBackDropsTheDraft()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        PaneWindow shown(model);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        WorkspacePane* pane = shown.pane;
        QVERIFY(!pane->scroll()->saveButton()->isVisible());
        // This focus reason leaves the text unselected with the cursor at its end, so typing X
        // turns "HQ" into "HQX". Focus by Tab would select the name, and the X would replace it.
        pane->nameField()->editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(pane->nameField()->editor(), u"X"_s);
        QCOMPARE(draftBody(model), std::optional(QJsonObject { { u"name"_s, u"HQX"_s } }));
        // The draft is compared directly after the key press, but the button may follow only once
        // events have run, so it is polled.
        QTRY_VERIFY(pane->scroll()->saveButton()->isVisible());
        // The page's own workspace already includes the draft, although nothing has been saved.
        QCOMPARE(pane->workspace().name, u"HQX"_s);
        QTest::keyClick(pane->nameField()->editor(), Qt::Key_Backspace);
        QVERIFY(!model.settingsDrafts().settingsDraft());
        QTRY_VERIFY(!pane->scroll()->saveButton()->isVisible());
        // Emptied, the name drafts nothing.
        pane->nameField()->editor()->selectAll();
        // The text goes from "HQ" to empty, and an empty name is no edit, so the stored name is
        // neither cleared nor sent as null.
        QTest::keyClick(pane->nameField()->editor(), Qt::Key_Backspace);
        QVERIFY(!model.settingsDrafts().settingsDraft());
        // The page's views may still load data on their own, so reads are allowed here. A PATCH or
        // other write would mean that typing alone had saved something.
        for (const FakeServer::Request& request : m_server.requests())
            QCOMPARE(request.method, u"GET"_s);
    }

    // The prefix is drafted as typed and shown in upper case once the field
    // is left; cleared, it drafts null and the old prefix is the placeholder.
    void prefixShowsUpperCase()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        PaneWindow shown(model);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        TolvaValueField* prefix = shown.pane->prefixField();
        // Never set: an empty field under the server's prefix.
        QCOMPARE(prefix->draft(), QString());
        QCOMPARE(prefix->editor()->placeholderText(), u"HQ"_s);
        prefix->editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(prefix->editor(), u"ab"_s);
        QCOMPARE(draftBody(model), std::optional(QJsonObject { { u"referencePrefix"_s, u"ab"_s } }));
        // While the field has the focus its text stays as typed; changing the case under the
        // cursor would disturb the typing.
        QCOMPARE(prefix->draft(), u"ab"_s);
        shown.leave();
        ModelEnvironment::settle();
        QCOMPARE(prefix->draft(), u"AB"_s);
        QCOMPARE(shown.pane->workspace().referencePrefixSet, std::optional(true));
        prefix->editor()->setFocus(Qt::OtherFocusReason);
        prefix->editor()->selectAll();
        // Clearing with selection and Backspace takes the path of a real edit, which setting the
        // text from code might not.
        QTest::keyClick(prefix->editor(), Qt::Key_Backspace);
        shown.leave();
        ModelEnvironment::settle();
        // A key missing from a QJsonObject reads as Undefined, not Null, so this proves that null
        // was really drafted. The draft stays even though the stored workspace never had a prefix
        // of its own.
        QCOMPARE(draftBody(model)->value(u"referencePrefix"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(prefix->draft(), QString());
        // Clearing turns off just the flag and keeps the text, so the placeholder is the "AB"
        // typed before and no longer the server's "HQ".
        QCOMPARE(prefix->editor()->placeholderText(), u"AB"_s);
    }

    // The description area, the swatches and the calendar choices draft too:
    // the area trimmed once left, the chosen swatch again clears the colour.
    void otherControlsDraft()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        PaneWindow shown(model);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        WorkspacePane* pane = shown.pane;
        QPlainTextEdit* area = pane->descriptionArea()->editor();
        area->setFocus(Qt::OtherFocusReason);
        area->selectAll();
        // The typed text replaces the selected "Main office". With the Return below, the area
        // holds two leading spaces and a trailing line break, and both are gone from the draft
        // after the field is left.
        QTest::keyClicks(area, u"  Two floors"_s);
        QTest::keyClick(area, Qt::Key_Return);
        shown.leave();
        ModelEnvironment::settle();
        QCOMPARE(draftBody(model)->value(u"description"_s).toString(), u"Two floors"_s);
        // The chosen swatch: the colour goes.
        QVERIFY(pane->swatches()->markedIndex());
        const int marked = *pane->swatches()->markedIndex();
        QTest::mouseClick(
            pane->swatches(), Qt::LeftButton, {}, pane->swatches()->swatchRect(marked).center().toPoint());
        QCOMPARE(draftBody(model)->value(u"color"_s), QJsonValue(QJsonValue::Null));
        // The draft holds the null at once, while the page's own copy may take it over a little
        // later. After that no swatch is marked.
        QTRY_VERIFY(!pane->workspace().color);
        QVERIFY(!pane->swatches()->markedIndex());
        // Emitting the signal does what a pick from the list would, without opening the dropdown.
        // The record starts on "avail", so "book" is a real change.
        Q_EMIT pane->availabilityChoice()->chosen(u"book"_s);
        QCOMPARE(draftBody(model)->value(u"availabilityCalendarId"_s).toString(), u"book"_s);
        QTRY_COMPARE(pane->availabilityChoice()->selected(), std::optional(u"book"_s));
        for (const FakeServer::Request& request : m_server.requests())
            QCOMPARE(request.method, u"GET"_s);
    }

    // Both calendar rows offer the writable calendars that aren't
    // informational; a workspace on another calendar shows an empty face.
    void calendarChoices()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        QJsonObject record = paneWorkspaceRecord();
        // "ro" can only be read and so is not among the options. The dropdown has no title to show
        // for it, which is why its face is empty rather than reading "Shared".
        record.insert(u"bookingsCalendarId"_s, u"ro"_s);
        open(model, server, record);
        if (QTest::currentTestFailed())
            return;
        // No window is needed, as options and face text can be read from a page that was never
        // shown.
        WorkspacePane pane(model, *model.workspaces().workspace(u"w1"_s));
        const QList<TolvaOptionsDropdown::Option> offered { { u"avail"_s, u"Availability"_s },
            { u"book"_s, u"Bookings"_s } };
        QCOMPARE(pane.availabilityChoice()->options(), offered);
        QCOMPARE(pane.bookingsChoice()->options(), offered);
        QCOMPARE(pane.availabilityChoice()->faceText(), u"Availability"_s);
        QCOMPARE(pane.bookingsChoice()->faceText(), QString());
    }

    // The resources in their order open their pages; "New resource" asks for
    // the form with this workspace chosen. Without resources: the header alone.
    void resourcesList()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        PaneWindow shown(model);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        const QList<ResourceItem*> items = shown.pane->resourceItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->nameLabel()->text(), u"Room"_s);
        QCOMPARE(items[1]->nameLabel()->text(), u"Van"_s);
        // The name has the card's width beside its dot.
        QVERIFY(items[0]->nameLabel()->width() >= items[0]->nameLabel()->sizeHint().width());
        // The card lights while the pointer is over the row.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent straight to the item, so the result doesn't depend on where the real pointer is.
        QApplication::sendEvent(items[0], &enter);
        QVERIFY(items[0]->card()->hover());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(items[0], &leave);
        QVERIFY(!items[0]->card()->hover());
        QVERIFY(shown.pane->newResourceButton()->isVisible());
        QTest::mouseClick(shown.pane->newResourceButton(), Qt::LeftButton, {},
            shown.pane->newResourceButton()->frameRect().center().toPoint());
        QCOMPARE(model.workspaces().flow(), std::optional(WorkspaceStore::Flow::newResource(u"w1"_s)));
        // The second item is clicked so that a page that opened the first resource whatever was
        // clicked would fail.
        QTest::mouseClick(items[1], Qt::LeftButton, {}, items[1]->rect().center());
        ModelEnvironment::settle();
        QCOMPARE(model.workspaces().editing(), std::optional(WorkspaceStore::Editing::resource(u"r2"_s)));

        // A second server and model keep this case apart from the page still open above. It does
        // without open(), which is tied to m_server, because nothing is edited here.
        WorkspacePaneServer bare(m_other);
        bare.addWorkspace(paneWorkspaceRecord(u"owner"_s, false));
        CalendarModel empty;
        empty.setConnection(connectionTo(m_other));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return empty.workspaces().workspace(u"w1"_s).has_value(); }));
        WorkspacePane none(empty, *empty.workspaces().workspace(u"w1"_s));
        QVERIFY(none.resourceItems().isEmpty());
    }

    // Without a role: every row off, no "New resource"; the resources still open.
    void readOnly()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        // With no role in the record, canEdit() is false, and the other checks follow from that.
        open(model, server, paneWorkspaceRecord(std::nullopt));
        if (QTest::currentTestFailed())
            return;
        PaneWindow shown(model);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        WorkspacePane* pane = shown.pane;
        QVERIFY(!pane->canEdit());
        QVERIFY(!pane->textRows()->isEnabled());
        QVERIFY(!pane->swatches()->isEnabled());
        QVERIFY(pane->availabilityChoice()->isDisabled());
        QVERIFY(pane->bookingsChoice()->isDisabled());
        QVERIFY(!pane->newResourceButton()->isVisible());
        QVERIFY(pane->membersList());
        QVERIFY(!pane->membersList()->editable());
        QCOMPARE(pane->membersList()->key(), u"w1"_s);
        // Opening a resource is not an edit of the workspace, so the items take clicks although
        // the rows around them are off.
        QTest::mouseClick(pane->resourceItems()[0], Qt::LeftButton, {}, pane->resourceItems()[0]->rect().center());
        ModelEnvironment::settle();
        QCOMPARE(model.workspaces().editing(), std::optional(WorkspaceStore::Editing::resource(u"r1"_s)));
    }

    // "Save" sends the drafted keys as one change; the store then holds them.
    void saveSends()
    {
        WorkspacePaneServer server(m_server);
        CalendarModel model;
        open(model, server);
        if (QTest::currentTestFailed())
            return;
        PaneWindow shown(model);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        WorkspacePane* pane = shown.pane;
        // The signals are emitted directly, in place of typing. Both edits gather in one draft,
        // with the empty address becoming null.
        Q_EMIT pane->nameField()->saved(u"Annex"_s);
        Q_EMIT pane->addressField()->saved(QString());
        QTRY_VERIFY(pane->scroll()->saveButton()->isVisible());
        TolvaButton* save = pane->scroll()->saveButton();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QVERIFY(nettest::pumpUntil(
            [&] { return !m_server.requestsTo(FakeServer::adminPath(u"workspaces/w1"_s)).isEmpty(); }));
        // open() cleared the earlier requests, so the first one to this path has to be the save
        // itself.
        const FakeServer::Request sent = m_server.requestsTo(FakeServer::adminPath(u"workspaces/w1"_s)).first();
        QCOMPARE(sent.method, u"PATCH"_s);
        // The whole body is compared, so sending an untouched field such as the description or
        // colour along would fail.
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(),
            (QJsonObject { { u"name"_s, u"Annex"_s }, { u"address"_s, QJsonValue::Null } }));
        QVERIFY(!model.settingsDrafts().settingsDraft());
        // The stored address was "1 Quay Road", so its absence shows that the store has taken over
        // the change. It is waited for because the draft is already gone before this point.
        QVERIFY(nettest::pumpUntil([&] { return !model.workspaces().workspace(u"w1"_s)->address; }));
        QCOMPARE(model.workspaces().workspace(u"w1"_s)->name, u"Annex"_s);
        QCOMPARE(pane->nameField()->value(), u"Annex"_s);
        QVERIFY(!model.error());
    }
};

TOLVA_TEST_MAIN(TestWorkspacePane)
#include "tst_WorkspacePane.moc"
