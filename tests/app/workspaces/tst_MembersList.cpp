// The members list against the test server: what it shows of a workspace's
// and a resource's people and invitations, how the invite row routes its
// text, and the questions asked before anything hands out or takes away
// access (answered yes and no).
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "TestArtefacts.h"
#include "app/modal/WindowModal.h"
#include "app/workspaces/CopyButton.h"
#include "app/workspaces/MembersList.h"
#include "app/workspaces/PermissionsList.h"
#include "app/workspaces/RoleMenu.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>

using workspaces::MembersList;

namespace {

// The one workspace the server starts with: w1 "HQ", holding one resource r1 "Room", both with the
// role owner. The ids matter beyond this function: request paths name w1, and the list's key for
// the room is "w1/r1".
QJsonObject membersWorkspace()
{
    const QJsonArray resources { QJsonObject {
        { u"id"_s, u"r1"_s }, { u"name"_s, u"Room"_s }, { u"eventName"_s, u"Room"_s }, { u"role"_s, u"owner"_s } } };
    return { { u"id"_s, u"w1"_s }, { u"name"_s, u"HQ"_s }, { u"role"_s, u"owner"_s }, { u"resources"_s, resources } };
}

// Seeds the server with two members and three invitations, split so that the workspace's list and
// the room's list differ. Order counts: readOnlyRows takes invites()[1] to be i2, and linkByReturn
// expects a fourth entry after these three.
void membersServe(WorkspaceServer& server)
{
    server.addWorkspace(membersWorkspace());
    // Ada belongs to the whole workspace; Bo to the room only.
    server.addMember(
        { { u"id"_s, u"m1"_s }, { u"workspaceId"_s, u"w1"_s }, { u"name"_s, u"Ada"_s }, { u"email"_s, u"ada@x.test"_s },
            { u"role"_s, u"owner"_s }, { u"permissions"_s, QJsonArray { u"members"_s, u"book"_s } } });
    // The resourceId is what ties Bo to the room. He has no email, so his row shows how a missing
    // address is handled, and his only permission is "see", which permissionAndCancel adds to.
    server.addMember({ { u"id"_s, u"m2"_s }, { u"workspaceId"_s, u"w1"_s }, { u"resourceId"_s, u"r1"_s },
        { u"name"_s, u"Bo"_s }, { u"role"_s, u"editor"_s }, { u"permissions"_s, QJsonArray { u"see"_s } } });
    // Neither address nor name, so the row has to fall back to "Link". Without a resourceId it
    // belongs to the workspace's list alone.
    server.addInvite({ { u"id"_s, u"i1"_s }, { u"workspaceId"_s, u"w1"_s }, { u"role"_s, u"visitor"_s } });
    // Carries both an address and a name, which lets resourceRows tell that the address wins as
    // the label.
    server.addInvite({ { u"id"_s, u"i2"_s }, { u"workspaceId"_s, u"w1"_s }, { u"resourceId"_s, u"r1"_s },
        { u"role"_s, u"editor"_s }, { u"email"_s, u"kai@x.test"_s }, { u"name"_s, u"Kai"_s } });
    // A name but no address: the label is then the name.
    server.addInvite({ { u"id"_s, u"i3"_s }, { u"workspaceId"_s, u"w1"_s }, { u"resourceId"_s, u"r1"_s },
        { u"role"_s, u"visitor"_s }, { u"name"_s, u"Front desk"_s } });
}

// Rows are recognised by object names such as "member:m1" or "invite:i2". The order of the rows is
// kept, so comparing the result checks the sorting as well as the contents.
QStringList membersRowNames(const QList<QWidget*>& rows)
{
    QStringList names;
    for (const QWidget* row : rows)
        names.append(row->objectName());
    return names;
}

// Looks a row up by object name among members and invitations together; the "member:" and
// "invite:" prefixes keep the two apart. Gives null when there is no such row. A row found earlier
// may be gone after a reload, so tests that wait for a change call this again instead of keeping
// the pointer.
QWidget* membersRow(const MembersList& list, const QString& name)
{
    for (QWidget* row : list.memberRows() + list.inviteRows())
        if (row->objectName() == name)
            return row;
    return nullptr;
}

QString membersText(QWidget* row, const QString& name)
{
    const TolvaLabel* label = row ? row->findChild<TolvaLabel*>(name) : nullptr;
    return label ? label->text() : u"<none>"_s;
}

} // namespace

// Each test builds its own model, then calls connect() and show(), acts on the list, and checks
// both the rows and the writes the server received. Questions are answered in one of two ways: a
// ScriptedQuestions handed to the model replies from a prepared list, while tests that set none
// get the real question in WindowModal and drive it by hand.
class TestMembersList : public ServerModelSuite {
    Q_OBJECT

private:
    // Built on the suite's m_server and seeded anew for each test, so a member removed or an
    // invitation made in one test is not seen by the next.
    std::unique_ptr<WorkspaceServer> m_workspaces;
    // Parent of the list that show() makes, and so its owner: the list lives until cleanup()
    // resets the window.
    std::unique_ptr<QWidget> m_window;
    // Every text copied since the test was set up, in order; an empty list proves that nothing
    // went on the clipboard.
    QStringList m_copied;

    // Animations are turned off once for the whole suite, so checks need not wait for a transition
    // to end.
    void setUpSuite() override
    {
        ServerModelSuite::setUpSuite();
        Animator::setAnimationsEnabled(false);
    }
    // The base set-up comes first because the workspace server is then put on top of m_server. The
    // pasteboard is replaced by a recorder, so copies land in m_copied and not on the real
    // clipboard.
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_workspaces = std::make_unique<WorkspaceServer>(m_server);
        membersServe(*m_workspaces);
        m_copied.clear();
        Pasteboard::install([this](const QString& text) { m_copied.append(text); });
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(u"main"_s);
        m_window->resize(720, 560);
        m_window->setAutoFillBackground(true);
    }

    // Brings the model to the point where it knows the room, then forgets the requests made on the
    // way, so that sent() finds only what the test itself causes. A failed QVERIFY ends this
    // helper but not the test that called it. Inside this class the name hides QObject::connect.
    void connect(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        // The model runs on the test clock, which moves only when told to; the network replies
        // come through the real event loop, hence the pumping on the next line.
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s).has_value(); }));
        // Lets requests still under way finish before the record is cleared; a late one would
        // otherwise count against the test.
        settleRequests(50);
        m_server.clearRequests();
    }

    /// The list of the workspace, or of its room, shown in the window once
    /// its membership has come.
    MembersList* show(CalendarModel& model, bool ofRoom, bool editable)
    {
        // The optional is dereferenced unchecked, so connect() must have succeeded before show()
        // is called.
        const Workspace workspace = *model.workspaces().workspace(u"w1"_s);
        const std::optional<Resource> room = ofRoom ? model.workspaces().resource(u"r1"_s) : std::nullopt;
        auto* list = new MembersList(model, workspace, room, editable, m_window.get());
        list->setGeometry(10, 10, 680, 520);
        m_window->show();
        // Loading is awaited through the member rows: Ada appears in both lists, so a loaded list
        // is never empty at first. A timeout only warns, because QVERIFY returns without a value
        // and cannot be used in a function that returns a pointer.
        const bool loaded = nettest::pumpUntil([&] { return !list->memberRows().isEmpty(); });
        if (!loaded)
            qWarning("the membership did not come");
        // The new rows are laid out on the next turns of the event loop.
        QTest::qWait(30);
        return list;
    }

    /// The writes the server got to `tail`, with `method`.
    QList<FakeServer::Request> sent(const QString& method, const QString& tail) const
    {
        // The path alone does not settle what was done, since the same path can be read and
        // written; filtering by method leaves, for example, only the POSTs to an address that is
        // also fetched.
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(tail)))
            if (request.method == method)
                found.append(request);
        return found;
    }

    // A body that is not a JSON object gives an empty object, so a later comparison of its fields
    // fails instead of crashing.
    static QJsonObject body(const FakeServer::Request& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, failed ones included, so a
    // question left up does not reach the next test. The shared modal is reset while the window
    // still exists, and the window goes before the server part.
    void cleanup()
    {
        WindowModal::resetShared();
        m_window.reset();
        m_workspaces.reset();
    }

    // ---- What the rows show ----

    // A resource's list: the workspace's people read-only with "Workspace · "
    // and their role, its own people with the role menu, Remove and boxes,
    // then the room's invitations (an address before a name) with copy and cancel.
    void resourceRows()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, true, true);
        // Ada comes first although she has no tie to the room: the workspace's people are
        // inherited by its resources. Invitations are not, so i1 is absent from the next
        // comparison.
        QCOMPARE(membersRowNames(list->memberRows()), (QStringList { u"member:m1"_s, u"member:m2"_s }));
        QCOMPARE(membersRowNames(list->inviteRows()), (QStringList { u"invite:i2"_s, u"invite:i3"_s }));
        // isVisibleTo asks whether the field would show if the list did, so the answer does not
        // depend on the window being on screen yet.
        QVERIFY(list->field()->isVisibleTo(list));
        QCOMPARE(list->field()->editor()->placeholderText(), u"Email, or none for a link"_s);

        QWidget* ada = membersRow(*list, u"member:m1"_s);
        QCOMPARE(membersText(ada, u"name"_s), u"Ada"_s);
        QCOMPARE(membersText(ada, u"email"_s), u"ada@x.test"_s);
        QCOMPARE(membersText(ada, u"roleText"_s), u"Workspace \u00b7 Owner"_s);
        QVERIFY(!ada->findChild<workspaces::RoleMenu*>());
        QVERIFY(!ada->findChild<TolvaIconButton*>(u"remove"_s));
        auto* adaPermissions = ada->findChild<workspaces::PermissionsList*>();
        QVERIFY(!adaPermissions->editable());
        // The seed gives her permissions as members, then book; the text has them in the fixed
        // order.
        QCOMPARE(adaPermissions->text()->text(), u"Book, Manage members"_s);

        QWidget* bo = membersRow(*list, u"member:m2"_s);
        QCOMPARE(membersText(bo, u"email"_s), u"<none>"_s);
        QCOMPARE(bo->findChild<workspaces::RoleMenu*>()->faceText(), u"Editor"_s);
        QVERIFY(bo->findChild<TolvaIconButton*>(u"remove"_s));
        QVERIFY(bo->findChild<workspaces::PermissionsList*>()->editable());

        QWidget* kai = membersRow(*list, u"invite:i2"_s);
        QCOMPARE(membersText(kai, u"label"_s), u"kai@x.test"_s);
        QCOMPARE(membersText(kai, u"roleText"_s), u"Editor"_s);
        QVERIFY(kai->findChild<workspaces::CopyButton*>());
        QVERIFY(kai->findChild<TolvaIconButton*>(u"cancelInvite"_s));
        QCOMPARE(membersText(membersRow(*list, u"invite:i3"_s), u"label"_s), u"Front desk"_s);
    }

    // A workspace's list: nobody is inherited, even without a resource id;
    // the link invitation reads "Link".
    void workspaceRows()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, false, true);
        QCOMPARE(membersRowNames(list->memberRows()), QStringList { u"member:m1"_s });
        QCOMPARE(membersRowNames(list->inviteRows()), QStringList { u"invite:i1"_s });
        QWidget* ada = membersRow(*list, u"member:m1"_s);
        // The same member record counts as inherited in the room's list but not here, where she
        // belongs to the very subject shown. That is why she now has a role menu and editable
        // boxes.
        QVERIFY(!list->inherited(model.workspaces().members().value(u"w1"_s).members.first()));
        QCOMPARE(ada->findChild<workspaces::RoleMenu*>()->faceText(), u"Owner"_s);
        QVERIFY(ada->findChild<workspaces::PermissionsList*>()->editable());
        QCOMPARE(membersText(membersRow(*list, u"invite:i1"_s), u"label"_s), u"Link"_s);
    }

    // Not editable: no invite row, plain roles, no Remove or Cancel invite,
    // permissions as text; the copy buttons stay.
    void readOnlyRows()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, true, false);
        QVERIFY(!list->field()->isVisibleTo(list));
        QWidget* bo = membersRow(*list, u"member:m2"_s);
        QCOMPARE(membersText(bo, u"roleText"_s), u"Editor"_s);
        QVERIFY(!bo->findChild<workspaces::RoleMenu*>());
        QVERIFY(!bo->findChild<TolvaIconButton*>(u"remove"_s));
        QCOMPARE(bo->findChild<workspaces::PermissionsList*>()->text()->text(), u"See bookings"_s);
        QWidget* kai = membersRow(*list, u"invite:i2"_s);
        QVERIFY(kai->findChild<workspaces::CopyButton*>());
        QVERIFY(!kai->findChild<TolvaIconButton*>(u"cancelInvite"_s));
        kai->findChild<workspaces::CopyButton*>()->click();
        // Index 1 is i2, the second invitation seeded. The seed sets no url, so the expected one
        // is read from the server's own record.
        QCOMPARE(m_copied, QStringList { m_workspaces->invites()[1].value(u"url"_s).toString() });
    }

    // ---- The invite row ----

    // Empty (or blank) makes a link, "@" invites the address, anything else
    // adds that login; a link, and an address or login given more than a
    // visitor's role, is asked about first. Declined or dismissed, nothing
    // goes and the field keeps the text.
    void inviteRouting_data()
    {
        // How the columns are read: an empty answer dismisses the question, an empty question
        // means none may be asked, and an empty sentTo means no write may reach the server.
        // sentBody lists only the fields that must match, and fieldAfter is what the field holds
        // once the invitation is over.
        QTest::addColumn<bool>("ofRoom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MemberRole>("role");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sentTo");
        QTest::addColumn<QJsonObject>("sentBody");
        QTest::addColumn<QString>("fieldAfter");

        const QString invites = u"workspaces/w1/invites"_s;
        const QString members = u"workspaces/w1/members"_s;
        QTest::newRow("empty: a link, confirmed")
            << false << QString() << MemberRole::Visitor << u"Make Link"_s << u"Make an invite link?"_s
            << u"Anyone with the link joins as visitor."_s << invites << QJsonObject { { u"role"_s, u"visitor"_s } }
            << QString();
        // The no-break space counts as blank too, so this text is treated as empty and leads to
        // the link question. Declined, the field keeps the blanks exactly as typed.
        QTest::newRow("blanks: a link as owner, declined")
            << false << u" \t\u00a0"_s << MemberRole::Owner << u"Cancel"_s << u"Make an invite link?"_s
            << u"Anyone with the link joins as owner."_s << QString() << QJsonObject() << u" \t\u00a0"_s;
        QTest::newRow("a link for the room, dismissed")
            << true << QString() << MemberRole::Editor << QString() << u"Make an invite link?"_s
            << u"Anyone with the link joins as editor."_s << QString() << QJsonObject() << QString();
        // A visitor can be invited by address without a question. The blanks around the address
        // are dropped before sending, and the "@" decides the route.
        QTest::newRow("an address as visitor: no question, trimmed")
            << false << u"  lee@x.test\t"_s << MemberRole::Visitor << QString() << QString() << QString() << invites
            << QJsonObject { { u"role"_s, u"visitor"_s }, { u"email"_s, u"lee@x.test"_s } } << QString();
        QTest::newRow("an address as editor of the room, confirmed")
            << true << u"lee@x.test"_s << MemberRole::Editor << u"Invite"_s << u"Invite lee@x.test as Editor?"_s
            << u"An editor can change the resource \u201cRoom\u201d."_s << invites
            << QJsonObject { { u"role"_s, u"editor"_s }, { u"email"_s, u"lee@x.test"_s }, { u"resourceId"_s, u"r1"_s } }
            << QString();
        QTest::newRow("an address as owner, declined")
            << false << u"lee@x.test"_s << MemberRole::Owner << u"Cancel"_s << u"Invite lee@x.test as Owner?"_s
            << u"An owner can change and delete the workspace \u201cHQ\u201d, and its members and their roles."_s
            << QString() << QJsonObject() << u"lee@x.test"_s;
        // Without an "@" the text is a login, so it goes to members and not to invites, under the
        // key "login".
        QTest::newRow("a login as visitor: added, no question")
            << false << u" lee "_s << MemberRole::Visitor << QString() << QString() << QString() << members
            << QJsonObject { { u"login"_s, u"lee"_s }, { u"role"_s, u"visitor"_s } } << QString();
        QTest::newRow("a login as owner, confirmed")
            << true << u"lee"_s << MemberRole::Owner << u"Add"_s << u"Add lee as Owner?"_s
            << u"An owner can change and delete the resource \u201cRoom\u201d, and its members and their roles."_s
            << members
            << QJsonObject { { u"login"_s, u"lee"_s }, { u"role"_s, u"owner"_s }, { u"resourceId"_s, u"r1"_s } }
            << QString();
        QTest::newRow("a login as editor, declined")
            << false << u"lee"_s << MemberRole::Editor << u"Cancel"_s << u"Add lee as Editor?"_s
            << u"An editor can change the workspace \u201cHQ\u201d."_s << QString() << QJsonObject() << u"lee"_s;
    }
    // Runs one row from press to request. The number of questions and writes is compared exactly,
    // so an extra question or a second request fails just as a missing one does.
    void inviteRouting()
    {
        QFETCH(bool, ofRoom);
        QFETCH(QString, text);
        QFETCH(MemberRole, role);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QString, message);
        QFETCH(QString, sentTo);
        QFETCH(QJsonObject, sentBody);
        QFETCH(QString, fieldAfter);
        CalendarModel model;
        ScriptedQuestions asked;
        asked.answers = { answer };
        model.setQuestions(&asked);
        connect(model);
        MembersList* list = show(model, ofRoom, true);
        QSignalSpy done(list, &MembersList::invited);
        // Showing the list fetches its membership; those requests are dropped so that only the
        // invitation is looked at.
        m_server.clearRequests();

        list->setRole(role);
        list->setEmail(text);
        QTest::mouseClick(list->inviteButton(), Qt::LeftButton);
        // `invited` is emitted however the attempt ends, declined and dismissed included, so it
        // marks the end of the attempt and does not prove that anything was sent.
        QVERIFY(nettest::pumpUntil([&] { return done.size() == 1; }));
        QCOMPARE(list->email(), fieldAfter);
        QCOMPARE(asked.asked.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(asked.asked.first().title, question);
            QCOMPARE(asked.asked.first().message, message);
            QCOMPARE(asked.asked.first().buttons.first(), u"Cancel"_s);
        }
        // Nothing can be waited for when no request is expected, so a fixed pause gives a wrong
        // one time to arrive.
        QTest::qWait(100);
        const QList<FakeServer::Request> invitesSent = sent(u"POST"_s, u"workspaces/w1/invites"_s);
        const QList<FakeServer::Request> membersSent = sent(u"POST"_s, u"workspaces/w1/members"_s);
        // Both endpoints are added up: an address sent to members would otherwise go unnoticed in
        // a row that expects invites.
        QCOMPARE(invitesSent.size() + membersSent.size(), sentTo.isEmpty() ? 0 : 1);
        if (sentTo.isEmpty()) {
            QVERIFY(m_copied.isEmpty());
            return;
        }
        const QJsonObject got = body(sentTo.endsWith(u"invites"_s) ? invitesSent.first() : membersSent.first());
        // Only the expected fields are compared, so the request may carry others. The two fields
        // that must be absent at times, email and resourceId, are therefore checked separately
        // below.
        for (auto it = sentBody.begin(); it != sentBody.end(); ++it)
            QCOMPARE(got.value(it.key()), it.value());
        QCOMPARE(got.contains(u"email"_s), sentBody.contains(u"email"_s));
        QCOMPARE(got.contains(u"resourceId"_s), ofRoom);
        // Only a link goes on the clipboard; the role chosen stays for the next one.
        QCOMPARE(m_copied.size(), text.trimmed().isEmpty() ? 1 : 0);
        QCOMPARE(list->role(), role);
    }

    // Return in the field invites too; the link made is copied and, after
    // the reload, listed as "Link".
    void linkByReturn()
    {
        CalendarModel model;
        ScriptedQuestions asked;
        asked.answers = { u"Make Link"_s };
        model.setQuestions(&asked);
        connect(model);
        MembersList* list = show(model, false, true);
        QSignalSpy done(list, &MembersList::invited);
        list->field()->editor()->setFocus();
        QTest::keyClick(list->field()->editor(), Qt::Key_Return);
        QVERIFY(nettest::pumpUntil([&] { return done.size() == 1; }));
        // Three invitations were seeded, so the new one is the fourth and last.
        QCOMPARE(m_workspaces->invites().size(), 4);
        const QString url = m_workspaces->invites().last().value(u"url"_s).toString();
        QCOMPARE(m_copied, QStringList { url });
        // `invited` can come before the list has been read again, so the second row is waited for:
        // i1 and the new link. The room's i2 and i3 do not count here.
        QVERIFY(nettest::pumpUntil([&] { return list->inviteRows().size() == 2; }));
        QCOMPARE(membersText(list->inviteRows().last(), u"label"_s), u"Link"_s);
    }

    // A refused add reports the server's words through the model; nothing is copied.
    void refusedAdd()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, false, true);
        QSignalSpy done(list, &MembersList::invited);
        // "nobody" has no "@", so it is added as a login and meets this refusal. The role is still
        // visitor, so no question comes first.
        m_server.onAdmin(u"POST"_s, u"workspaces/w1/members"_s, FakeServer::Reply::error(404, u"No such account."_s));
        list->setEmail(u"nobody"_s);
        list->invite();
        // The field is already empty here, before the event loop has run to bring the server's
        // reply.
        QCOMPARE(list->email(), QString());
        QVERIFY(nettest::pumpUntil([&] { return done.size() == 1; }));
        QVERIFY(model.error().has_value());
        QVERIFY(m_copied.isEmpty());
        QCOMPARE(list->memberRows().size(), 1);
    }

    // ---- Member rows ----

    // Making someone an owner is asked about; other roles go at once.
    void roleChanges_data()
    {
        // `pick` is the raw role value, which serves both as the menu's option id and as the value
        // expected in the PATCH. An empty answer dismisses the question; in the visitor row it is
        // simply not used.
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("sent");
        QTest::newRow("visitor: at once") << u"visitor"_s << QString() << false << true;
        QTest::newRow("owner, confirmed") << u"owner"_s << u"Make Owner"_s << true << true;
        QTest::newRow("owner, declined") << u"owner"_s << u"Cancel"_s << true << false;
        QTest::newRow("owner, dismissed") << u"owner"_s << QString() << true << false;
    }
    // The bool fetched as `sent` hides the method of the same name, which is why that one is
    // called through this->.
    void roleChanges()
    {
        QFETCH(QString, pick);
        QFETCH(QString, answer);
        QFETCH(bool, asks);
        QFETCH(bool, sent);
        CalendarModel model;
        ScriptedQuestions asked;
        asked.answers = { answer };
        model.setQuestions(&asked);
        connect(model);
        MembersList* list = show(model, true, true);
        m_server.clearRequests();
        auto* menu = membersRow(*list, u"member:m2"_s)->findChild<workspaces::RoleMenu*>();
        // Emitting the menu's signal stands in for picking from the open dropdown. The scripted
        // answer comes at once, so the questions can be counted on the next line without waiting.
        Q_EMIT menu->chosen(pick);
        QCOMPARE(asked.asked.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(asked.asked.first().title, u"Make Bo an owner?"_s);
            QCOMPARE(asked.asked.first().buttons, (QStringList { u"Cancel"_s, u"Make Owner"_s }));
        }
        if (sent) {
            QVERIFY(nettest::pumpUntil([&] { return !this->sent(u"PATCH"_s, u"members/m2"_s).isEmpty(); }));
            QCOMPARE(body(this->sent(u"PATCH"_s, u"members/m2"_s).first()).value(u"role"_s).toString(), pick);
            // The row follows the store once the membership is read again.
            QVERIFY(nettest::pumpUntil([&] {
                // The row is looked up on every turn because the reload replaces the rows; a menu
                // kept from before would be the old widget.
                QWidget* row = membersRow(*list, u"member:m2"_s);
                auto* shown = row ? row->findChild<workspaces::RoleMenu*>() : nullptr;
                return shown && shown->selected() == std::optional(pick);
            }));
        } else {
            QTest::qWait(100);
            QVERIFY(this->sent(u"PATCH"_s, u"members/m2"_s).isEmpty());
        }
    }

    // Remove asks first; only "Remove" removes.
    void removeAsks_data()
    {
        // An empty answer stands for closing the question without pressing a button, which must
        // count as a no.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("confirmed") << u"Remove"_s << true;
        QTest::newRow("declined") << u"Cancel"_s << false;
        QTest::newRow("dismissed") << QString() << false;
    }
    void removeAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        CalendarModel model;
        ScriptedQuestions asked;
        asked.answers = { answer };
        model.setQuestions(&asked);
        connect(model);
        MembersList* list = show(model, true, true);
        m_server.clearRequests();
        QTest::mouseClick(membersRow(*list, u"member:m2"_s)->findChild<TolvaIconButton*>(u"remove"_s), Qt::LeftButton);
        QCOMPARE(asked.asked.size(), 1);
        QCOMPARE(asked.asked.first().title, u"Remove Bo?"_s);
        QCOMPARE(asked.asked.first().message, u"They lose access to the resource \u201cRoom\u201d."_s);
        if (removed) {
            // Waiting for the row to go covers the whole round: the DELETE, the new reading and
            // the rebuilt list, where only Ada is left.
            QVERIFY(nettest::pumpUntil([&] { return list->memberRows().size() == 1; }));
            QCOMPARE(sent(u"DELETE"_s, u"members/m2"_s).size(), 1);
        } else {
            QTest::qWait(100);
            QVERIFY(sent(u"DELETE"_s, u"members/m2"_s).isEmpty());
            QCOMPARE(list->memberRows().size(), 2);
        }
    }

    // A box sends the whole new list; Cancel invite acts at once.
    void permissionAndCancel()
    {
        CalendarModel model;
        ScriptedQuestions asked;
        // No answers are prepared: neither a permission nor a cancelled invitation may ask, and
        // the last line of the test checks that nothing did.
        model.setQuestions(&asked);
        connect(model);
        MembersList* list = show(model, true, true);
        m_server.clearRequests();
        auto* permissions = membersRow(*list, u"member:m2"_s)->findChild<workspaces::PermissionsList*>();
        QCheckBox* book = permissions->boxes().first();
        // Clicks near the left edge, on the check mark itself, since the middle of a wide box may
        // lie outside its text.
        QTest::mouseClick(book, Qt::LeftButton, {}, QPoint(8, book->height() / 2));
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"PATCH"_s, u"members/m2"_s).isEmpty(); }));
        // Bo had only "see". Ticking Book sends both, in the fixed order, not just the one that
        // changed.
        QCOMPARE(body(sent(u"PATCH"_s, u"members/m2"_s).first()).value(u"permissions"_s).toArray(),
            (QJsonArray { u"book"_s, u"see"_s }));
        QVERIFY(nettest::pumpUntil([&] {
            QWidget* row = membersRow(*list, u"member:m2"_s);
            return row && row->findChild<workspaces::PermissionsList*>()->boxes().first()->isChecked();
        }));
        QTest::qWait(30); // the rebuilt rows are laid out
        QTest::mouseClick(
            membersRow(*list, u"invite:i3"_s)->findChild<TolvaIconButton*>(u"cancelInvite"_s), Qt::LeftButton);
        // Of the room's two invitations only i2 remains.
        QVERIFY(nettest::pumpUntil([&] { return list->inviteRows().size() == 1; }));
        QVERIFY(asked.asked.isEmpty());
    }

    // While the link question is up another press asks nothing more and
    // sends nothing; the question taken down unanswered sends nothing either.
    void pressWhileAsking()
    {
        // No scripted questions here: the real question has to stay open while the second press is
        // made.
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, false, true);
        QSignalSpy done(list, &MembersList::invited);
        list->invite();
        ModelEnvironment::settle();
        QVERIFY(WindowModal::shared().isUp());
        // The version is noted while the first question is up. A second question would change it,
        // so equal numbers show that the first one was left in place.
        const int version = WindowModal::shared().version();
        list->invite();
        ModelEnvironment::settle();
        QCOMPARE(WindowModal::shared().version(), version);
        // Taking the question down gives no answer. The attempt still ends with `invited`, and the
        // count of one shows that the second press never started an attempt of its own.
        WindowModal::shared().hide();
        QVERIFY(nettest::pumpUntil([&] { return done.size() == 1; }));
        QTest::qWait(100);
        QVERIFY(sent(u"POST"_s, u"workspaces/w1/invites"_s).isEmpty());
        QVERIFY(m_copied.isEmpty());
    }

    // News of the workspaces that leaves the membership as it was keeps the
    // rows (and a role menu the user may have open); a changed one rebuilds them.
    void rowsOutliveOtherNews()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, true, true);
        // A QPointer turns null when its widget is deleted, which makes it a direct test of
        // whether the row survived.
        QPointer<workspaces::RoleMenu> menu = membersRow(*list, u"member:m2"_s)->findChild<workspaces::RoleMenu*>();
        // Changes something in the workspaces section that has no bearing on who the members are.
        model.workspaces().toggleBookings(u"r1"_s);
        ModelEnvironment::settle();
        QVERIFY(menu);
        // Removes Bo through the model directly, so no question is involved. In the membership
        // kept under "w1/r1" he comes last.
        model.workspaces().removeMember(
            model.workspaces().members().value(u"w1/r1"_s).members.last(), u"w1"_s, u"r1"_s);
        QVERIFY(nettest::pumpUntil([&] { return !menu; }));
        QCOMPARE(membersRowNames(list->memberRows()), QStringList { u"member:m1"_s });
    }

    // Another subject loads its own membership and starts its invite row
    // afresh: an address typed for the workspace is not invited into the
    // room, nor a role chosen there given in the workspace.
    void otherSubject()
    {
        // The single prepared answer declines the link question that is expected after the switch.
        // Had the typed address survived, a visitor's invitation would have gone out without
        // asking, and the check for POSTs would find it.
        CalendarModel model;
        ScriptedQuestions asked;
        asked.answers = { u"Cancel"_s };
        model.setQuestions(&asked);
        connect(model);
        MembersList* list = show(model, false, true);
        QSignalSpy done(list, &MembersList::invited);
        list->setEmail(u"lee@x.test"_s);
        list->setSubject(*model.workspaces().workspace(u"w1"_s), model.workspaces().resource(u"r1"_s));
        // The room's list shows Ada, inherited, and Bo; the workspace's list had only Ada, so two
        // rows mean the new membership has loaded.
        QVERIFY(nettest::pumpUntil([&] { return list->memberRows().size() == 2; }));
        QCOMPARE(list->key(), u"w1/r1"_s);
        QTest::mouseClick(list->inviteButton(), Qt::LeftButton);
        QVERIFY(nettest::pumpUntil([&] { return done.size() == 1; }));
        QTest::qWait(100);
        QVERIFY(sent(u"POST"_s, u"workspaces/w1/invites"_s).isEmpty());
        QCOMPARE(list->email(), QString());
        // The other direction: a role chosen for the room falls back to visitor when the subject
        // changes, both in the list's own value and in what the menu shows.
        list->setRole(MemberRole::Editor);
        list->setSubject(*model.workspaces().workspace(u"w1"_s), std::nullopt);
        QCOMPARE(list->role(), MemberRole::Visitor);
        QCOMPARE(list->roleMenu()->role(), MemberRole::Visitor);
    }

    // A question about the workspace answered after the list moved on to the
    // room: what was asked goes to the workspace, and the room's field keeps
    // what is typed there.
    void answeredAfterAnotherSubject()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, false, true);
        QSignalSpy done(list, &MembersList::invited);
        // An editor's invitation is asked about, which keeps it waiting while the subject changes;
        // a visitor's would be sent at once.
        list->setRole(MemberRole::Editor);
        list->setEmail(u"lee@x.test"_s);
        list->invite();
        ModelEnvironment::settle();
        QVERIFY(WindowModal::shared().isUp());
        list->setSubject(*model.workspaces().workspace(u"w1"_s), model.workspaces().resource(u"r1"_s));
        list->setEmail(u"kim@x.test"_s);
        // Button 0 is Cancel, so 1 is the one that confirms.
        WindowModal::shared().pressButton(1);
        QVERIFY(nettest::pumpUntil([&] { return done.size() == 1; }));
        const QList<FakeServer::Request> invites = sent(u"POST"_s, u"workspaces/w1/invites"_s);
        QCOMPARE(invites.size(), 1);
        QCOMPARE(body(invites.first()).value(u"email"_s).toString(), u"lee@x.test"_s);
        // The missing resourceId shows that the request was aimed at the workspace, although the
        // list was showing the room when the answer came.
        QVERIFY(!body(invites.first()).contains(u"resourceId"_s));
        // Finishing the earlier invitation must not empty the field, which by now belongs to
        // another subject.
        QCOMPARE(list->email(), u"kim@x.test"_s);
    }

    // The question before a link, over the window in both schemes; closing
    // it without an answer sends nothing and keeps the field.
    void questionPictures()
    {
        CalendarModel model;
        connect(model);
        MembersList* list = show(model, false, true);
        // Both passes use the same window and list, so each sets the field and role again and
        // takes its question down before the next begins.
        for (const bool dark : { true, false }) {
            ColorScheme::setDark(m_window.get(), dark);
            // The window fills its own background from the palette, so the Window colour has to
            // follow the scheme or the picture would have the wrong ground.
            QPalette ground = m_window->palette();
            ground.setColor(QPalette::Window, TolvaPalette::of(m_window.get()).ground());
            m_window->setPalette(ground);
            m_server.clearRequests();
            list->setEmail(QString());
            list->setRole(MemberRole::Editor);
            list->invite();
            ModelEnvironment::settle();
            QVERIFY(WindowModal::shared().isUp());
            QTest::qWait(400); // the backdrop fades in
            // Grabbing the window renders it with its child widgets, so the list behind the
            // question is in the picture as well.
            const QImage image = m_window->grab().toImage();
            QVERIFY(Artefacts::keep(image, u"members-link-question-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
            WindowModal::shared().hide();
            QTest::qWait(100);
            QVERIFY(sent(u"POST"_s, u"workspaces/w1/invites"_s).isEmpty());
        }
    }
};

// The class carries Q_OBJECT and is defined in a .cpp, so its moc output has to be included here,
// after the definition.
TOLVA_TEST_MAIN(TestMembersList)
#include "tst_MembersList.moc"
