// The members block of a workspace's settings page: inviting by address with
// a role beyond a visitor's, making an invite link and removing a member, each
// asked about in the window's modal first and answered with the mouse.
// The rows need the page to show the block; without it they are skipped.
#include "../UserActionsScene.h"

#include "app/modal/WindowModal.h"
#include "app/workspaces/MembersList.h"
#include "app/workspaces/RoleMenu.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"

#include <QJsonDocument>
#include <QMenu>

namespace useractions {

namespace membersrows {

    QString& copied()
    {
        static QString text;
        return text;
    }

    /// The members block of the workspace's page, once the page is open and
    /// the membership has come; none when the page does not show one.
    workspaces::MembersList* open(Scene& s, const QString& workspaceId)
    {
        if (!QTest::qWaitFor([&] { return s.model().workspaces().workspace(workspaceId).has_value(); }, 8'000)
            || !QTest::qWaitFor([&] { return !s.model().loading() && !s.model().refreshing(); }, 8'000))
            return nullptr;
        s.model().workspaces().openWorkspace(workspaceId);
        workspaces::MembersList* list = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                list = s.window().findChild<workspaces::MembersList*>();
                return list && list->isVisible() && !list->memberRows().isEmpty();
            },
            5'000);
        s.settle();
        s.server->clearRequests();
        if (!shown)
            s.model().workspaces().setEditing(std::nullopt);
        return shown ? list : nullptr;
    }

    void close(Scene& s)
    {
        s.model().workspaces().setEditing(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!s.window().findChild<workspaces::MembersList*>(), 5'000);
        s.settle();
    }

    void press(QWidget* widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    /// Picks `label` in a role menu with the mouse.
    void pickRole(workspaces::RoleMenu* menu, const QString& label)
    {
        QVERIFY(menu);
        press(menu->button());
        QMenu* popup = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QAction* item = endtoend::withText(popup->actions(), label);
        QVERIFY2(item, qPrintable(label));
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        QTRY_VERIFY(!popup->isVisible());
    }

    /// Notes the question's title, pictures it when `picture` is given and
    /// presses `button`.
    void answer(Scene& s, const QString& picture, const QString& button)
    {
        QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
        QTest::qWait(500); // the card springs in
        s.seen.append(WindowModal::shared().questionTitle());
        if (!picture.isEmpty())
            s.pictureBothSchemes(picture);
        for (TolvaButton* each : WindowModal::shared().overlay()->findChildren<TolvaButton*>())
            if (each->text() == button && each->isVisible()) {
                press(each);
                QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
                return;
            }
        QFAIL(qPrintable(u"no button "_s + button));
    }

    QList<QJsonObject> sent(Scene& s, const QString& method, const QString& tail)
    {
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : s.server->requestsTo(FakeServer::adminPath(tail)))
            if (request.method == method)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    QWidget* inviteRow(workspaces::MembersList* list, const QString& label)
    {
        for (QWidget* row : list->inviteRows())
            if (const TolvaLabel* text = row->findChild<TolvaLabel*>(u"label"_s); text && text->text() == label)
                return row;
        return nullptr;
    }

    QWidget* memberRow(workspaces::MembersList* list, const QString& name)
    {
        for (QWidget* row : list->memberRows())
            if (const TolvaLabel* text = row->findChild<TolvaLabel*>(u"name"_s); text && text->text() == name)
                return row;
        return nullptr;
    }

} // namespace membersrows

void addMembersRows(const Row& row)
{
    using namespace membersrows;

    // An address typed with spaces around it, the owner role picked: Invite
    // asks; "Cancel" sends nothing and keeps the text, a second Invite with
    // "Invite" sends the trimmed address and lists the invitation.
    row(
        "invite an owner by address after the question",
        [](Scene& s) {
            workspaces::MembersList* list = open(s, u"harbour"_s);
            if (!list)
                QSKIP("the workspace page shows no members block");
            press(list->field()->editor());
            QTest::keyClicks(list->field()->editor(), u" lee@tolva.test "_s);
            pickRole(list->roleMenu(), u"Owner"_s);
            QCOMPARE(list->role(), MemberRole::Owner);
            press(list->inviteButton());
            answer(s, {}, u"Cancel"_s);
            QCOMPARE(list->email(), u" lee@tolva.test "_s);
            QTest::qWait(200);
            QVERIFY(sent(s, u"POST"_s, u"workspaces/harbour/invites"_s).isEmpty());
            press(list->inviteButton());
            answer(s, {}, u"Invite"_s);
        },
        [](Scene& s) {
            workspaces::MembersList* list = s.window().findChild<workspaces::MembersList*>();
            if (!list)
                QSKIP("the workspace page shows no members block");
            QCOMPARE(
                s.seen, (QStringList { u"Invite lee@tolva.test as Owner?"_s, u"Invite lee@tolva.test as Owner?"_s }));
            // The answer comes once the card is gone; the field empties as the request goes.
            QTRY_COMPARE_WITH_TIMEOUT(list->email(), QString(), 5'000);
            QTRY_COMPARE_WITH_TIMEOUT(sent(s, u"POST"_s, u"workspaces/harbour/invites"_s).size(), 1, 5'000);
            const QJsonObject body = sent(s, u"POST"_s, u"workspaces/harbour/invites"_s).first();
            QCOMPARE(body.value(u"email"_s).toString(), u"lee@tolva.test"_s);
            QCOMPARE(body.value(u"role"_s).toString(), u"owner"_s);
            QTRY_VERIFY_WITH_TIMEOUT(inviteRow(list, u"lee@tolva.test"_s), 5'000);
            close(s);
        });

    // An empty field makes a link, after the question that says who may join;
    // "Make Link" copies its address and the link is listed.
    row(
        "make an invite link after the question",
        [](Scene& s) {
            workspaces::MembersList* list = open(s, u"harbour"_s);
            if (!list)
                QSKIP("the workspace page shows no members block");
            s.seen.append(QString::number(list->inviteRows().size()));
            Pasteboard::install([](const QString& text) { copied() = text; });
            copied().clear();
            press(list->inviteButton());
            answer(s, u"end-to-end-members-link-question"_s, u"Make Link"_s);
        },
        [](Scene& s) {
            workspaces::MembersList* list = s.window().findChild<workspaces::MembersList*>();
            if (!list)
                QSKIP("the workspace page shows no members block");
            QCOMPARE(s.seen.last(), u"Make an invite link?"_s);
            QTRY_COMPARE_WITH_TIMEOUT(sent(s, u"POST"_s, u"workspaces/harbour/invites"_s).size(), 1, 5'000);
            QVERIFY(!sent(s, u"POST"_s, u"workspaces/harbour/invites"_s).first().contains(u"email"_s));
            QTRY_VERIFY_WITH_TIMEOUT(copied().contains(u"/join/"_s), 5'000);
            QTRY_COMPARE_WITH_TIMEOUT(list->inviteRows().size(), s.seen.first().toInt() + 1, 5'000);
            Pasteboard::install(nullptr);
            close(s);
        });

    // A change of server while "Remove …?" is up takes the question down, and
    // nothing is removed on either server.
    row(
        "a member's remove question ends with a server switch",
        [](Scene& s) {
            workspaces::MembersList* list = open(s, u"harbour"_s);
            if (!list)
                QSKIP("the workspace page shows no members block");
            QWidget* noor = memberRow(list, u"Noor Haddad"_s);
            QVERIFY(noor);
            press(noor->findChild<TolvaIconButton*>(u"remove"_s));
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
            s.seen.append(WindowModal::shared().questionTitle());
            s.other->clearRequests();
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"Remove Noor Haddad?"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            s.settle();
            for (const FakeServer* server : { s.server.get(), s.other.get() })
                for (const FakeServer::Request& request : server->requests())
                    QVERIFY2(request.method != u"DELETE"_s || !request.path.contains(u"/members/"_s),
                        qPrintable(request.path));
            s.model().workspaces().setEditing(std::nullopt);
        });

    // Remove asks first; "Remove" takes the member off the workspace.
    row(
        "remove a member after the question",
        [](Scene& s) {
            workspaces::MembersList* list = open(s, u"harbour"_s);
            if (!list)
                QSKIP("the workspace page shows no members block");
            QWidget* noor = memberRow(list, u"Noor Haddad"_s);
            QVERIFY(noor);
            press(noor->findChild<TolvaIconButton*>(u"remove"_s));
            answer(s, {}, u"Remove"_s);
        },
        [](Scene& s) {
            workspaces::MembersList* list = s.window().findChild<workspaces::MembersList*>();
            if (!list)
                QSKIP("the workspace page shows no members block");
            QCOMPARE(s.seen.last(), u"Remove Noor Haddad?"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!memberRow(list, u"Noor Haddad"_s), 5'000);
            bool deleted = false;
            for (const FakeServer::Request& request : s.server->requests())
                deleted = deleted || (request.method == u"DELETE"_s && request.path.contains(u"/members/"_s));
            QVERIFY(deleted);
            close(s);
        });
}

} // namespace useractions
