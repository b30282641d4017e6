// The creation forms of workspaces and resources and what shows them: when
// Create is on, what a create sends and opens, and how a form ends when the
// modal or the connection changed under it.
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"

#include "app/modal/WindowModal.h"
#include "app/workspaces/NewResourceModal.h"
#include "app/workspaces/NewWorkspaceModal.h"
#include "app/workspaces/WorkspaceFlows.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/Animator.h"

#include <QJsonArray>
#include <QJsonDocument>

using Reply = FakeServer::Reply;
using Flow = WorkspaceStore::Flow;

namespace {

// Goes straight into the store, without a server. The role decides whether the resource form
// offers the workspace, and std::nullopt stands for having no role.
Workspace formsWorkspace(const QString& id, const QString& name, std::optional<MemberRole> role)
{
    Workspace workspace;
    workspace.id = id;
    workspace.name = name;
    workspace.role = role;
    return workspace;
}

// The summary is made from the id, so "c1" shows as "Calendar c1" in the menus that
// workspaceCreateEnabled() compares.
CalendarInfo formsCalendar(const QString& id, const QString& role)
{
    CalendarInfo info;
    info.id = id;
    info.summary = u"Calendar "_s + id;
    info.accessRole = role;
    return info;
}

// Served with the owner role, so that the resource form can choose the workspace by itself, and
// with no resources, so a new one is easy to tell.
QJsonObject formsServedWorkspace(const QString& id, const QString& name)
{
    return { { u"id"_s, id }, { u"name"_s, name }, { u"role"_s, u"owner"_s }, { u"resources"_s, QJsonArray() } };
}

// A body that is not a JSON object gives an empty object, which then fails the comparison of its
// values.
QJsonObject formsBody(const FakeServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Tests of a form's own state build the form directly on a CalendarModel. Tests of showing and
// finishing set the store's flow and let a WorkspaceFlows object bring the form up in
// WindowModal::shared(). That modal is shared by the whole process, so it is reset after each
// test.
class TestCreationForms : public ServerModelSuite {
    Q_OBJECT

private:
    // Made anew for each test in setUpTest() and dropped in cleanup(), after the shared modal has
    // been reset.
    std::unique_ptr<QWidget> m_window;

    // Animations are off for the whole suite. The tests read isUp() right after a click or
    // goBack(), without waiting for a closing animation.
    void setUpSuite() override
    {
        ServerModelSuite::setUpSuite();
        Animator::setAnimationsEnabled(false);
    }
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(u"main"_s);
        m_window->resize(900, 700);
        m_window->show();
    }

    /// Connects to `server` and waits for workspace "w1" to be loaded.
    void connect(CalendarModel& model, const FakeServer& server)
    {
        // The workspace is awaited by id, so a server passed in here has to serve a "w1". The logs
        // of both servers are cleared once the requests of connecting have settled, so what a test
        // finds later was caused by the test.
        model.setConnection(connectionTo(server));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(u"w1"_s).has_value(); }));
        settleRequests(50);
        m_server.clearRequests();
        m_other.clearRequests();
    }

    /// Asks the store for `flow` and returns the form it brings up.
    template <typename Form> Form* ask(CalendarModel& model, const Flow& flow)
    {
        // Needs a living WorkspaceFlows on the same model, as that is what turns the flow into a
        // form. The result is null when the modal is empty or holds another kind of content, so
        // callers check it. The form stays the modal's content and is not the caller's to delete.
        model.workspaces().setFlow(flow);
        ModelEnvironment::settle();
        return qobject_cast<Form*>(WindowModal::shared().content());
    }

    static QString path(const QString& tail) { return FakeServer::adminPath(tail); }

private Q_SLOTS:
    // Qt Test calls this after each test function and each of its data rows, also when one fails.
    // A form left up by one row therefore does not reach the next.
    void cleanup()
    {
        WindowModal::resetShared();
        m_window.reset();
    }

    // ---- When Create is on ----

    // The workspace given is chosen (loaded is enough, editable or not), else
    // the first editable one; Create needs a loaded workspace and a name.
    void resourceCreateEnabled_data()
    {
        // An empty `given` becomes std::nullopt in the test. `chosen` is the workspace id the form
        // holds, `face` the text its dropdown shows; the two can differ, as a chosen workspace
        // need not be among the options.
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("enabled");
        // "w1" comes first in the store but has the Editor role, which the form does not offer.
        // The first one offered is "w2", Beta.
        QTest::newRow("none given: the first editable")
            << QString() << true << u"Van"_s << u"w2"_s << u"Beta"_s << true;
        QTest::newRow("given and offered") << u"w3"_s << true << u"Van"_s << u"w3"_s << u"Gamma"_s << true;
        // "w1" is loaded, so Create is on, yet it is not among the options and the dropdown's face
        // stays empty.
        QTest::newRow("given, not offered") << u"w1"_s << true << u"Van"_s << u"w1"_s << QString() << true;
        // The id is kept as the choice although no such workspace is in the store, and that keeps
        // Create off despite the name.
        QTest::newRow("given, not loaded") << u"gone"_s << true << u"Van"_s << u"gone"_s << QString() << false;
        // A space, a no-break space and an em space: blanks beyond ASCII count as blanks too.
        QTest::newRow("name of blanks") << QString() << true << u" \u00a0\u2003"_s << u"w2"_s << u"Beta"_s << false;
        // Without a role on "w2" and "w3" the form has no option, chooses nothing and cannot
        // create.
        QTest::newRow("nothing editable") << QString() << false << u"Van"_s << QString() << QString() << false;
    }
    void resourceCreateEnabled()
    {
        QFETCH(QString, given);
        QFETCH(bool, editable);
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, face);
        QFETCH(bool, enabled);
        CalendarModel model;
        // Sets the role of "w2" and "w3" alone. "w1" stays an Editor in each row of the data.
        const std::optional<MemberRole> owner = editable ? std::optional(MemberRole::Owner) : std::nullopt;
        model.workspaces().setWorkspaces({ formsWorkspace(u"w1"_s, u"Alpha"_s, MemberRole::Editor),
            formsWorkspace(u"w2"_s, u"Beta"_s, owner), formsWorkspace(u"w3"_s, u"Gamma"_s, owner) });
        NewResourceModal form(model, given.isEmpty() ? std::nullopt : std::optional(given), {});
        QCOMPARE(form.workspace(), chosen);
        // The two options are "w2" and "w3"; "w1" is missing also where it is the one given.
        QCOMPARE(form.workspaces()->options().size(), editable ? 2 : 0);
        QCOMPARE(form.workspaces()->faceText(), face);
        // No name has been entered yet, so Create is off here even in the rows that enable it
        // later.
        QVERIFY(!form.createButton()->isEnabled());
        // As typed (key clicks carry no spaces beyond ASCII).
        form.setName(name);
        // The field keeps its blanks. They are disregarded when deciding on Create, not removed
        // from what the user typed.
        QCOMPARE(form.nameField()->text(), name);
        QCOMPARE(form.createButton()->isEnabled(), enabled);
    }

    // The event name's placeholder is the name as typed, or "As its name";
    // Create goes off when the chosen workspace leaves the store.
    void resourceFollowsNameAndStore()
    {
        CalendarModel model;
        model.workspaces().setWorkspaces({ formsWorkspace(u"w1"_s, u"Alpha"_s, MemberRole::Owner) });
        // With no workspace given, "w1" is chosen as the first one offered.
        NewResourceModal form(model, std::nullopt, {});
        QCOMPARE(form.eventNameField()->editor()->placeholderText(), u"As its name"_s);
        QTest::keyClicks(form.nameField()->editor(), u" Van "_s);
        // The placeholder follows the name with its blanks, although a create sends the name
        // without them, as createsResource() shows.
        QCOMPARE(form.eventNameField()->editor()->placeholderText(), u" Van "_s);
        QVERIFY(form.createButton()->isEnabled());
        model.workspaces().forgetWorkspace(u"w1"_s);
        // The form learns of the store's change when the pending events run, so the button is read
        // after settling.
        ModelEnvironment::settle();
        QVERIFY(!form.createButton()->isEnabled());
        // The choice stays on the forgotten workspace and does not move elsewhere; Create being
        // off is what keeps it from being used.
        QCOMPARE(form.workspace(), u"w1"_s);
        form.setName(QString());
        QCOMPARE(form.eventNameField()->editor()->placeholderText(), u"As its name"_s);
    }

    // Only a name while the server makes the calendars; with the switch off
    // both calendars must be chosen too, among the writable, not informational ones.
    void workspaceCreateEnabled_data()
    {
        // `make` is the final position of the switch. Empty calendar ids mean that nothing is
        // chosen in that menu.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("make");
        QTest::addColumn<QString>("availability");
        QTest::addColumn<QString>("bookings");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a name, calendars made") << u"Studio"_s << true << QString() << QString() << true;
        QTest::newRow("blanks only") << u"  \t"_s << true << QString() << QString() << false;
        QTest::newRow("switch off, nothing chosen") << u"Studio"_s << false << QString() << QString() << false;
        QTest::newRow("switch off, one chosen") << u"Studio"_s << false << u"c1"_s << QString() << false;
        QTest::newRow("switch off, both chosen") << u"Studio"_s << false << u"c1"_s << u"c2"_s << true;
        // One calendar is missing, but with the switch back on the server makes the calendars and
        // the incomplete choice no longer counts.
        QTest::newRow("chosen, then switched on") << u"Studio"_s << true << u"c1"_s << QString() << true;
    }
    void workspaceCreateEnabled()
    {
        QFETCH(QString, name);
        QFETCH(bool, make);
        QFETCH(QString, availability);
        QFETCH(QString, bookings);
        QFETCH(bool, enabled);
        CalendarModel model;
        // Two of the four must not be offered: "ro", because a reader cannot write to it, and the
        // public holiday calendar, which is left out by its id even though its role here is owner.
        // What remains is "c1" and "c2".
        model.calendars().setCalendarInfos({ formsCalendar(u"c1"_s, u"owner"_s), formsCalendar(u"ro"_s, u"reader"_s),
            formsCalendar(u"c2"_s, u"writer"_s),
            formsCalendar(u"en.german#holiday@group.v.calendar.google.com"_s, u"owner"_s) });
        NewWorkspaceModal form(model, {});
        QVERIFY(form.makeCalendars());
        QVERIFY(form.availabilityRow()->isHidden());
        QTest::keyClicks(form.nameField()->editor(), name);
        // Switched off first in each row of the data, so the calendar rows are showing and the
        // menus can be checked before a choice is made.
        form.setMakeCalendars(false);
        QVERIFY(!form.availabilityRow()->isHidden());
        QCOMPARE(form.availabilityMenu()->options(),
            (QList<TolvaOptionsDropdown::Option> { { u"c1"_s, u"Calendar c1"_s }, { u"c2"_s, u"Calendar c2"_s } }));
        if (!availability.isEmpty())
            form.setAvailability(availability);
        if (!bookings.isEmpty())
            form.setBookings(bookings);
        // Brings the switch to the position under test after choosing. In the last data row this
        // turns it back on with "c1" chosen, and the check at the end finds "c1" still there.
        form.setMakeCalendars(make);
        QCOMPARE(form.availabilityRow()->isHidden(), make);
        QCOMPARE(form.createButton()->isEnabled(), enabled);
        // Whatever the switch, what was chosen is kept.
        QCOMPARE(form.availability(), availability);
    }

    // ---- Creating ----

    // Names go without their blanks, an address of blanks as none; the
    // form closes, the flow clears and the new workspace's page opens.
    void createsWorkspace()
    {
        WorkspaceServer server(m_server);
        server.addWorkspace(formsServedWorkspace(u"w1"_s, u"HQ"_s));
        CalendarModel model;
        // Created before the flow is set, because it reacts to changes of the flow and not to a
        // value it finds.
        WorkspaceFlows flows(model);
        connect(model, m_server);
        auto* form = ask<NewWorkspaceModal>(model, Flow::newWorkspace());
        QVERIFY(form);
        QCOMPARE(flows.form(), form);
        QTest::keyClicks(form->nameField()->editor(), u"  Studio \t"_s);
        QTest::keyClicks(form->addressField()->editor(), u"   "_s);
        // Return in the name field starts the create, just as the button does.
        QTest::keyClick(form->nameField()->editor(), Qt::Key_Return);
        // creating() is true as soon as the key is handled, before an answer can be in. The button
        // is off for that time, so a second click does not make a second workspace.
        QVERIFY(form->creating());
        QVERIFY(!form->createButton()->isEnabled());
        // editing() names the item whose page is open, so a value here means that the create has
        // come through.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().editing().has_value(); }));
        const QList<FakeServer::Request> posts = m_server.requestsTo(path(u"workspaces"_s));
        // Guards the first() below and leaves room for further requests to the same path. The log
        // was cleared in connect(), so the first entry is the create.
        QCOMPARE(posts.size() >= 1, true);
        const QJsonObject body = formsBody(posts.first());
        QCOMPARE(body.value(u"name"_s).toString(), u"Studio"_s);
        // The key has to be missing altogether; an address sent as an empty string would fail
        // here.
        QVERIFY(!body.contains(u"address"_s));
        // The switch was not touched, so its starting position, on, goes into the request.
        QCOMPARE(body.value(u"createCalendars"_s).toBool(), true);
        // Looks the opened id up in the store: the page may only open for a workspace that has
        // been loaded by then.
        const std::optional<Workspace> made = model.workspaces().workspace(model.workspaces().editing()->id);
        QVERIFY(made);
        QCOMPARE(made->name, u"Studio"_s);
        QVERIFY(!model.workspaces().flow());
        QVERIFY(!WindowModal::shared().isUp());
    }

    // A refused create keeps the form as typed, Create back on, the error in the model.
    void failedCreateKeepsForm()
    {
        WorkspaceServer server(m_server);
        server.addWorkspace(formsServedWorkspace(u"w1"_s, u"HQ"_s));
        CalendarModel model;
        WorkspaceFlows flows(model);
        connect(model, m_server);
        auto* form = ask<NewResourceModal>(model, Flow::newResource(u"w1"_s));
        QVERIFY(form);
        // Refuses a POST to this path, so reading from the server is not affected.
        m_server.failNextTo(u"POST"_s, path(u"workspaces/w1/resources"_s), Reply::error(422, u"That name is taken."_s));
        form->setName(u"Van"_s);
        form->setEventName(u"Van trip"_s);
        form->create();
        // creating() is set by create() and falls when the answer has been dealt with, here the
        // refusal.
        QVERIFY(nettest::pumpUntil([&] { return !form->creating(); }));
        QVERIFY(model.error());
        // Checks for the server's own words inside the message, whatever text may stand around
        // them.
        QVERIFY(model.error()->contains(u"That name is taken."_s));
        // The same form object must still be up. A new form in its place would have lost what was
        // typed.
        QCOMPARE(WindowModal::shared().content(), form);
        QCOMPARE(form->name(), u"Van"_s);
        QCOMPARE(form->eventName(), u"Van trip"_s);
        QVERIFY(form->createButton()->isEnabled());
        // The flow stays as it was, so the form and the store still agree and another try can
        // finish in the usual way.
        QCOMPARE(model.workspaces().flow(), std::optional(Flow::newResource(u"w1"_s)));
    }

    // An event name of blanks goes as none; the new resource's page opens.
    void createsResource()
    {
        WorkspaceServer server(m_server);
        server.addWorkspace(formsServedWorkspace(u"w1"_s, u"HQ"_s));
        CalendarModel model;
        WorkspaceFlows flows(model);
        connect(model, m_server);
        // No workspace is given. "w1" is the only one served and its role is owner, so the form
        // chooses it.
        auto* form = ask<NewResourceModal>(model, Flow::newResource(std::nullopt));
        QVERIFY(form);
        QCOMPARE(form->workspace(), u"w1"_s);
        QTest::keyClicks(form->nameField()->editor(), u" Van "_s);
        QTest::keyClicks(form->eventNameField()->editor(), u" \t "_s);
        form->setColor(u"#ff0000"_s);
        // A click on a disabled button does nothing, so this also shows that Create came on after
        // typing the name.
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().editing().has_value(); }));
        const QJsonObject body = formsBody(m_server.requestsTo(path(u"workspaces/w1/resources"_s)).first());
        QCOMPARE(body.value(u"name"_s).toString(), u"Van"_s);
        // Left out rather than sent as blanks, like the address of a new workspace.
        QVERIFY(!body.contains(u"eventName"_s));
        QCOMPARE(body.value(u"color"_s).toString(), u"#ff0000"_s);
        const std::optional<Resource> made = model.workspaces().resource(model.workspaces().editing()->id);
        QVERIFY(made);
        QCOMPARE(made->name, u"Van"_s);
        // editing() can name a workspace or a resource, so the id alone does not say which page
        // opened.
        QCOMPARE(model.workspaces().editing()->kind, WorkspaceStore::Editing::Kind::Resource);
        QVERIFY(!model.workspaces().flow());
        QVERIFY(!WindowModal::shared().isUp());
    }

    // ---- Showing and finishing ----

    // Only a change of the flow shows a form; a flow cleared elsewhere leaves
    // it up, and its Cancel then closes it; another flow replaces it.
    void flowChangesShowForms()
    {
        CalendarModel model;
        // Set before the WorkspaceFlows object exists. The first check shows that a flow found at
        // its creation brings up nothing.
        model.workspaces().setFlow(Flow::newWorkspace());
        WorkspaceFlows flows(model);
        ModelEnvironment::settle();
        QVERIFY(!WindowModal::shared().isUp());
        // Cleared first, since setting the same flow again would not be a change and would show no
        // form.
        model.workspaces().setFlow(std::nullopt);
        ModelEnvironment::settle();
        auto* first = ask<NewWorkspaceModal>(model, Flow::newWorkspace());
        QVERIFY(first);
        // The typed name marks this form, so a fresh one in its place would be noticed.
        first->setName(u"Typed"_s);
        // The same value again: nothing new.
        QCOMPARE(ask<NewWorkspaceModal>(model, Flow::newWorkspace()), first);
        QCOMPARE(first->name(), u"Typed"_s);
        // Cleared elsewhere: still up.
        model.workspaces().setFlow(std::nullopt);
        // Settling gives WorkspaceFlows the chance to react to the cleared flow before the form is
        // checked to be still there.
        ModelEnvironment::settle();
        QCOMPARE(WindowModal::shared().content(), first);
        // Another flow: an empty resource form in its place.
        auto* second = ask<NewResourceModal>(model, Flow::newResource(u"w9"_s));
        QVERIFY(second);
        // The model holds no workspaces here, and the id of the flow still reaches the form as its
        // choice.
        QCOMPARE(second->workspace(), u"w9"_s);
        QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
        QVERIFY(!WindowModal::shared().isUp());
        // Closing also clears the flow. If it stayed set, asking for the same form again would be
        // no change and would show nothing.
        QVERIFY(!model.workspaces().flow());
        // Escape (the modal's back) finishes the same way.
        ask<NewWorkspaceModal>(model, Flow::newWorkspace());
        WindowModal::shared().goBack();
        QVERIFY(!WindowModal::shared().isUp());
        QVERIFY(!model.workspaces().flow());
    }

    // A create that succeeds after its form was replaced leaves what replaced
    // it up: a question keeps waiting for its answer, a newer form keeps its
    // flow. The new item's page still opens.
    void lateCreateFinishesOnlyItsForm_data()
    {
        QTest::addColumn<bool>("byQuestion");
        QTest::newRow("replaced by a question") << true;
        QTest::newRow("replaced by another form") << false;
    }
    void lateCreateFinishesOnlyItsForm()
    {
        QFETCH(bool, byQuestion);
        WorkspaceServer server(m_server);
        server.addWorkspace(formsServedWorkspace(u"w1"_s, u"HQ"_s));
        CalendarModel model;
        WorkspaceFlows flows(model);
        connect(model, m_server);
        auto* form = ask<NewWorkspaceModal>(model, Flow::newWorkspace());
        QVERIFY(form);
        // Held after the form is up and before create(), so the request caught is the create
        // itself, and the form can be replaced while it is under way.
        m_server.holdNext(path(u"workspaces"_s));
        form->setName(u"Studio"_s);
        form->create();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));

        // The outer optional stays empty until the question is answered; the inner one is the
        // answer, which may itself be empty. With a single optional, "still waiting" and "answered
        // with nothing" would look the same.
        std::optional<std::optional<int>> answer;
        QCoro::Task<std::optional<int>> asking;
        if (byQuestion) {
            const QList<ModalButton> buttons { ModalButton(u"Cancel"_s, ModalButtonKind::secondary),
                ModalButton(u"Go"_s, ModalButtonKind::primary) };
            auto question = [&answer, buttons]() -> QCoro::Task<void> {
                Questions& questions = WindowModal::shared();
                QCoro::Task<std::optional<int>> questioning
                    = questions.ask(u"Sure?"_s, std::nullopt, std::nullopt, false, buttons);
                answer = co_await std::move(questioning);
            };
            question();
            QCOMPARE(WindowModal::shared().questionTitle(), u"Sure?"_s);
        } else {
            QVERIFY(ask<NewResourceModal>(model, Flow::newResource(u"w1"_s)));
        }
        // Remembered before the answer is let go, to compare with what is up once the create has
        // finished.
        QWidget* replacement = WindowModal::shared().content();
        m_server.release();
        // The late create still opens its page, and this marks the moment after which its form has
        // had the chance to close the modal.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().editing().has_value(); }));
        ModelEnvironment::settle();
        QVERIFY(WindowModal::shared().isUp());
        QCOMPARE(WindowModal::shared().content(), replacement);
        if (byQuestion) {
            // A question closed by the late form would have been given an answer by now.
            QVERIFY(!answer);
            // Buttons count from 0, so 1 is "Go", and the question must return that same number.
            WindowModal::shared().pressButton(1);
            QVERIFY(nettest::pumpUntil([&] { return answer.has_value(); }));
            QCOMPARE(*answer, std::optional(1));
        } else {
            // The first form's finish must not clear a flow that now belongs to the second one.
            QCOMPARE(model.workspaces().flow(), std::optional(Flow::newResource(u"w1"_s)));
        }
    }

    // A change of connection closes the form that is up, so it never creates
    // on the other server; one on its way when the change comes opens nothing.
    void connectionChangeClosesForm_data()
    {
        // `inFlight` says whether a create has already been sent, and is held by the server, when
        // the connection changes.
        QTest::addColumn<bool>("inFlight");
        QTest::newRow("while typing") << false;
        QTest::newRow("while creating") << true;
    }
    void connectionChangeClosesForm()
    {
        QFETCH(bool, inFlight);
        WorkspaceServer server(m_server);
        server.addWorkspace(formsServedWorkspace(u"w1"_s, u"HQ"_s));
        WorkspaceServer other(m_other);
        // Both servers have a "w1", so a create that strayed to the other one would find a fitting
        // workspace there and would not be stopped by an unknown id.
        other.addWorkspace(formsServedWorkspace(u"w1"_s, u"Elsewhere"_s));
        CalendarModel model;
        WorkspaceFlows flows(model);
        connect(model, m_server);
        auto* form = ask<NewResourceModal>(model, Flow::newResource(u"w1"_s));
        QVERIFY(form);
        form->setName(u"Van"_s);
        if (inFlight) {
            // Keeps the answer back until after the change of connection, so it is a late one in
            // any case.
            m_server.holdNext(path(u"workspaces/w1/resources"_s));
            form->create();
            QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        }
        model.setConnection(connectionTo(m_other));
        // The form must be gone once the events have run, before the new connection has loaded its
        // workspaces.
        ModelEnvironment::settle();
        QVERIFY(!WindowModal::shared().isUp());
        QVERIFY(!flows.form());
        QVERIFY(!model.workspaces().flow());
        // Holding ends after the form has been seen to close. In the row "while typing" nothing
        // was held.
        m_server.stopHolding();
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(u"w1"_s).has_value(); }));
        // What follows checks for things that must not happen, so there is no condition to wait
        // for; a short fixed wait gives a stray request or a late answer time to show.
        QTest::qWait(100);
        QVERIFY(m_other.requestsTo(path(u"workspaces/w1/resources"_s)).isEmpty());
        // The create that was under way belongs to the old connection, so its answer must not open
        // a page on the new one.
        QVERIFY(!model.workspaces().editing());
        QVERIFY(!WindowModal::shared().isUp());
    }
};

TOLVA_TEST_MAIN(TestCreationForms)
#include "tst_CreationForms.moc"
