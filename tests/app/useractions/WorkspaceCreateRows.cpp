// Creating a workspace and a resource from the menu: the form comes up in
// the window's modal with the keys in its name field, Create sends the new
// item to the server, the store holds it and its settings page opens.
#include "../UserActionsScene.h"

#include "app/modal/WindowModal.h"
#include "app/workspaces/NewResourceModal.h"
#include "app/workspaces/NewWorkspaceModal.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"

#include <QJsonDocument>

namespace useractions {

namespace workspacecreaterows {

    /// The demo's workspaces loaded and the server quiet.
    void ready(Scene& s)
    {
        QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().workspace(u"harbour"_s), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
        s.server->clearRequests();
    }

    /// The form of type `Form` once it is up and its name field has the keys.
    template <typename Form> Form* formUp(Scene& s)
    {
        Form* form = nullptr;
        const bool up = QTest::qWaitFor(
            [&] {
                form = WindowModal::shared().isUp(&s.window()) ? qobject_cast<Form*>(WindowModal::shared().content())
                                                               : nullptr;
                return form && QApplication::focusWidget() == form->nameField()->editor();
            },
            5'000);
        if (!up)
            return nullptr;
        QTest::qWait(500); // the card springs in
        return form;
    }

    /// The bodies the server got for POST `tail` of the admin API.
    QList<QJsonObject> posted(Scene& s, const QString& tail)
    {
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : s.server->requestsTo(FakeServer::adminPath(tail)))
            if (request.method == u"POST"_s)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    /// Closes the new item's page and takes the item away again, so the
    /// demo's workspaces are as the other rows know them.
    void tidy(Scene& s, const WorkspaceStore::Editing& made)
    {
        s.model().workspaces().setEditing(std::nullopt);
        if (made.kind == WorkspaceStore::Editing::Kind::Workspace)
            s.model().workspaces().deleteWorkspace(made.id, false);
        else
            s.model().workspaces().deleteResource(made.id);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
    }

} // namespace workspacecreaterows

void addWorkspaceCreateRows(const Row& row)
{
    using namespace workspacecreaterows;

    // File ▸ New Workspace…: a name and an address typed with blanks around
    // them; Create sends them trimmed and opens the new workspace's page.
    row(
        "create a workspace from the menu",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.app->commands().action(u"New Workspace"_s)->trigger();
            NewWorkspaceModal* form = formUp<NewWorkspaceModal>(s);
            QVERIFY2(form, "no workspace form with the keys in its name field");
            QTest::keyClicks(QApplication::focusWidget(), u"  Riverside Lab "_s);
            QTest::keyClicks(form->addressField()->editor(), u" 12 Quay Road  "_s);
            QVERIFY(form->createButton()->isEnabled());
            s.pictureBothSchemes(u"end-to-end-workspace-create-form"_s);
            QTest::mouseClick(form->createButton(), Qt::LeftButton, {}, form->createButton()->rect().center());
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().editing(), 8'000);
            const WorkspaceStore::Editing made = *s.model().workspaces().editing();
            QCOMPARE(made.kind, WorkspaceStore::Editing::Kind::Workspace);
            const QList<QJsonObject> bodies = posted(s, u"workspaces"_s);
            QCOMPARE(bodies.size(), 1);
            QCOMPARE(bodies.first().value(u"name"_s).toString(), u"Riverside Lab"_s);
            QCOMPARE(bodies.first().value(u"address"_s).toString(), u"12 Quay Road"_s);
            QCOMPARE(bodies.first().value(u"createCalendars"_s).toBool(), true);
            const std::optional<Workspace> workspace = s.model().workspaces().workspace(made.id);
            QVERIFY(workspace);
            QCOMPARE(workspace->name, u"Riverside Lab"_s);
            QVERIFY(!s.model().workspaces().flow());
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            tidy(s, made);
        });

    // File ▸ New Resource…: the workspace the user owns is chosen; Create
    // sends the name and opens the new resource's page.
    row(
        "create a resource from the menu",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.app->commands().action(u"New Resource"_s)->trigger();
            NewResourceModal* form = formUp<NewResourceModal>(s);
            QVERIFY2(form, "no resource form with the keys in its name field");
            QCOMPARE(form->workspace(), u"harbour"_s);
            QTest::keyClicks(QApplication::focusWidget(), u"Edit Suite"_s);
            QCOMPARE(form->eventNameField()->editor()->placeholderText(), u"Edit Suite"_s);
            s.pictureBothSchemes(u"end-to-end-resource-create-form"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().editing(), 8'000);
            const WorkspaceStore::Editing made = *s.model().workspaces().editing();
            QCOMPARE(made.kind, WorkspaceStore::Editing::Kind::Resource);
            const QList<QJsonObject> bodies = posted(s, u"workspaces/harbour/resources"_s);
            QCOMPARE(bodies.size(), 1);
            QCOMPARE(bodies.first().value(u"name"_s).toString(), u"Edit Suite"_s);
            QVERIFY(!bodies.first().contains(u"eventName"_s));
            QVERIFY(!s.server->requestsTo(FakeServer::adminPath(u"workspaces/harbour/resources"_s)).isEmpty());
            const std::optional<Resource> resource = s.model().workspaces().resource(made.id);
            QVERIFY(resource);
            QCOMPARE(resource->workspaceId, u"harbour"_s);
            QCOMPARE(s.model().workspaces().resources(u"harbour"_s).last().id, made.id);
            QVERIFY(!s.model().workspaces().flow());
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            tidy(s, made);
        });
}

} // namespace useractions
