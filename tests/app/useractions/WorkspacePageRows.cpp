// The settings pages of a workspace and of a resource: reached from an
// availability's "Resource" button and the page's way back, edited and
// saved, the sharing code renewed at once, and the deletion questions.
#include "../UserActionsScene.h"

#include "app/modal/WindowModal.h"
#include "app/pages/SavedEditorScroll.h"
#include "app/sheets/SheetHeader.h"
#include "app/workspaces/BookingsList.h"
#include "app/workspaces/ResourcePane.h"
#include "app/workspaces/WorkspacePane.h"
#include "model/bookings/BookingsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/live/LiveSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaValueField.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

namespace useractions {

namespace workspacepagerows {

    /// The demo's workspaces loaded and the server quiet.
    void ready(Scene& s)
    {
        QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
        s.server->clearRequests();
    }

    template <typename Pane> Pane* shownPane(Scene& s)
    {
        for (Pane* pane : s.window().findChildren<Pane*>())
            if (pane->isVisible())
                return pane;
        return nullptr;
    }

    SheetHeader* pageHeader(Scene& s)
    {
        for (SheetHeader* header : s.window().findChildren<SheetHeader*>())
            if (header->isVisible() && header->hasDelete())
                return header;
        return nullptr;
    }

    QList<FakeServer::Request> sent(Scene& s, const QString& method, const QString& tail)
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : s.server->requestsTo(FakeServer::adminPath(tail)))
            if (request.method == method)
                found.append(request);
        return found;
    }

    /// Types `text` over what the field holds, as the user does, and leaves it.
    void retype(TolvaValueField* field, const QString& text)
    {
        QVERIFY(field);
        field->editor()->setFocus(Qt::MouseFocusReason);
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), text);
        QTest::keyClick(field->editor(), Qt::Key_Tab);
    }

    void pressSave(Scene& s, SavedEditorScroll* scroll)
    {
        QTRY_VERIFY_WITH_TIMEOUT(scroll->saveButton()->isVisible(), 3'000);
        s.settle(300);
        Scene::click(scroll->saveButton());
    }

    /// Room 4's page, reached from its availability's "Resource" button.
    ResourcePane* openRoom(Scene& s)
    {
        s.model().navigation().openStructure(u"room4-hours"_s);
        TolvaIconButton* button = nullptr;
        const bool found = QTest::qWaitFor(
            [&] {
                for (TolvaIconButton* each : s.window().findChildren<TolvaIconButton*>())
                    if (each->isVisible() && each->toolTip() == u"Resource"_s)
                        button = each;
                return button != nullptr;
            },
            5'000);
        if (!found)
            return nullptr;
        s.settle(300);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->frameRect().center().toPoint());
        ResourcePane* pane = nullptr;
        if (!QTest::qWaitFor([&] { return (pane = shownPane<ResourcePane>(s)) != nullptr; }, 5'000))
            return nullptr;
        QTest::qWait(400); // the page fades in
        return pane;
    }

    /// Room 4's bookings list on its page, once its rows came.
    workspaces::BookingsList* roomBookings(Scene& s)
    {
        ResourcePane* pane = openRoom(s);
        if (!pane)
            return nullptr;
        auto* list = pane->findChild<workspaces::BookingsList*>();
        if (!list || !QTest::qWaitFor([list] { return !list->rowWidgets().isEmpty(); }, 5'000))
            return nullptr;
        return list;
    }

    /// The row of the booking `id` in the list; null when it is not shown.
    QWidget* bookingRow(workspaces::BookingsList* list, const QString& id)
    {
        for (qsizetype i = 0; i < list->rows().size(); ++i)
            if (list->rows().at(i).id == id)
                return list->rowWidgets().value(i);
        return nullptr;
    }

    /// Leaves the page with its draft dropped and nothing in edit, as the
    /// next row expects.
    void closePage(Scene& s)
    {
        s.model().settingsDrafts().discardSettingsDraft();
        s.model().workspaces().setEditing(std::nullopt);
        s.settle();
        s.model().editState().setEdit(std::nullopt);
    }

    /// Waits for a `method` request to `tail`; the server got it once, with `body`.
    void sentOnce(Scene& s, const QString& method, const QString& tail, const QJsonObject& body)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!sent(s, method, tail).isEmpty(), 5'000);
        const QList<FakeServer::Request> requests = sent(s, method, tail);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(requests.first().body).object(), body);
    }

} // namespace workspacepagerows

void addWorkspacePageRows(const Row& row)
{
    using namespace workspacepagerows;

    // Room 4's availability ▸ "Resource": the resource's page; a new name and
    // the colour picked again are only drafted until "Save" sends them.
    row(
        "edit and save a resource's page",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            ResourcePane* pane = openRoom(s);
            QVERIFY2(pane, "no resource page after the availability's Resource button");
            QCOMPARE(pane->resource().id, u"room4"_s);
            // Nothing on the page took the activation from the window: the keys still reach it.
            QCOMPARE(QApplication::activeWindow(), &s.window());
            // The demo's sharing: a code and a public page that is on.
            QVERIFY(pane->codeLine()->isVisible());
            QVERIFY(pane->urlLine()->isVisible());
            s.pictureBothSchemes(u"end-to-end-workspace-resource-page"_s);
            retype(pane->nameField(), u"Room 4 Studio"_s);
            QVERIFY(sent(s, u"PATCH"_s, u"resources/room4"_s).isEmpty());
            pressSave(s, pane->scroll());
        },
        [](Scene& s) {
            sentOnce(s, u"PATCH"_s, u"resources/room4"_s, QJsonObject { { u"name"_s, u"Room 4 Studio"_s } });
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s)->name, u"Room 4 Studio"_s, 5'000);
            QTRY_COMPARE_WITH_TIMEOUT(pageHeader(s)->title(), u"Workspace: Harbour Studios/Room 4 Studio"_s, 3'000);
            QVERIFY(!s.model().settingsDrafts().settingsDirty());
            QVERIFY(!s.model().error());
            // Put back for the other rows.
            s.model().workspaces().renameResource(u"room4"_s, u"Room 4"_s);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s)->name, u"Room 4"_s, 5'000);
            closePage(s);
        });

    // The resource page's way back is its workspace's page; a cleared address
    // is sent as null with the new description, both by one "Save".
    row(
        "edit and save a workspace's page",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(openRoom(s));
            SheetHeader* header = pageHeader(s);
            QVERIFY(header && header->backButton());
            QTest::mouseClick(
                header->backButton(), Qt::LeftButton, {}, header->backButton()->frameRect().center().toPoint());
            WorkspacePane* pane = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((pane = shownPane<WorkspacePane>(s)) != nullptr, 5'000);
            QCOMPARE(pane->workspace().id, u"harbour"_s);
            QCOMPARE(pane->resourceItems().size(), 2);
            QTest::qWait(400);
            s.pictureBothSchemes(u"end-to-end-workspace-page"_s);
            pane->addressField()->editor()->setFocus(Qt::MouseFocusReason);
            pane->addressField()->editor()->selectAll();
            QTest::keyClick(pane->addressField()->editor(), Qt::Key_Backspace);
            QTest::keyClick(pane->addressField()->editor(), Qt::Key_Tab);
            retype(pane->prefixField(), u"hs"_s);
            pressSave(s, pane->scroll());
        },
        [](Scene& s) {
            sentOnce(s, u"PATCH"_s, u"workspaces/harbour"_s,
                QJsonObject { { u"address"_s, QJsonValue::Null }, { u"referencePrefix"_s, u"hs"_s } });
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().workspace(u"harbour"_s)->address, 5'000);
            QCOMPARE(s.model().workspaces().workspace(u"harbour"_s)->referencePrefix, std::optional(u"HS"_s));
            QVERIFY(!s.model().error());
            // Put back for the other rows.
            QJsonObject back { { u"address"_s, u"12 Quay Road"_s }, { u"referencePrefix"_s, QJsonValue::Null } };
            s.model().workspaces().updateWorkspace(u"harbour"_s, back, [](Workspace& workspace) {
                workspace.address = u"12 Quay Road"_s;
                workspace.referencePrefixSet = false;
            });
            QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().workspace(u"harbour"_s)->address, 5'000);
            closePage(s);
        });

    // A description typed on a resource's page, another program clicked, and
    // another client's change of it arriving meanwhile through a live notice:
    // the page keeps what was typed, not the server's, and leaving it back in
    // the window drafts it for "Save".
    row(
        "a description typed, another program clicked, another client's change arrives",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.server->onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::stream());
            s.model().liveUpdates().stopLive(true);
            s.model().liveUpdates().startLive();
            QTRY_VERIFY_WITH_TIMEOUT(s.model().liveUpdates().liveConnected(), 5'000);
            ResourcePane* pane = openRoom(s);
            QVERIFY(pane);
            TolvaArea* area = pane->descriptionArea();
            QTest::mouseClick(area->editor()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            QTRY_VERIFY(area->editor()->hasFocus());
            area->editor()->moveCursor(QTextCursor::End);
            QTest::keyClicks(area->editor(), u" Bring a laptop."_s);
            s.seen.append(area->text());
            s.anotherProgramTakesOver();
            s.demo->workspaceServer().changeResource(
                u"room4"_s, QJsonObject { { u"description"_s, u"Closed for painting."_s } });
            QCOMPARE(s.server->notice({ u"workspaces"_s }, u"another-device"_s, u"19"_s), 1);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.model().workspaces().resource(u"room4"_s)->description, u"Closed for painting."_s, 5'000);
            s.settle();
            s.seen.append(area->text());
            s.backFromTheOtherProgram();
            QTRY_VERIFY(area->editor()->hasFocus());
            QTest::keyClick(area->editor(), Qt::Key_Tab);
            pressSave(s, pane->scroll());
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(1), s.seen.value(0));
            sentOnce(s, u"PATCH"_s, u"resources/room4"_s, QJsonObject { { u"description"_s, s.seen.value(0) } });
            s.model().liveUpdates().stopLive(true);
            s.server->onAdmin(u"GET"_s, u"live"_s, FakeServer::Reply::error(404, u"Not found."_s));
            s.server->endStreams();
            // Put back for the other rows.
            const QString before = u"The quiet room on the first floor, with a screen and a whiteboard."_s;
            s.model().workspaces().updateResource(u"room4"_s, QJsonObject { { u"description"_s, before } },
                [before](Resource& resource) { resource.description = before; });
            QTRY_COMPARE_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s)->description, before, 5'000);
            closePage(s);
        });

    // "New code" beside the sharing code asks for a fresh one at once, with
    // the code's role, and the page shows it; nothing waits for "Save".
    row(
        "renew a resource's sharing code",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            ResourcePane* pane = openRoom(s);
            QVERIFY(pane && pane->newCodeButton());
            s.seen = { s.model().workspaces().resource(u"room4"_s)->shareCode->code };
            QTest::mouseClick(
                pane->newCodeButton(), Qt::LeftButton, {}, pane->newCodeButton()->frameRect().center().toPoint());
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!sent(s, u"PUT"_s, u"resources/room4/share-code"_s).isEmpty(), 5'000);
            QCOMPARE(QJsonDocument::fromJson(sent(s, u"PUT"_s, u"resources/room4/share-code"_s).first().body).object(),
                (QJsonObject { { u"role"_s, u"visitor"_s }, { u"regenerate"_s, true } }));
            QTRY_VERIFY_WITH_TIMEOUT(
                s.model().workspaces().resource(u"room4"_s)->shareCode->code != s.seen.value(0), 5'000);
            ResourcePane* pane = shownPane<ResourcePane>(s);
            QVERIFY(pane);
            QTRY_COMPARE_WITH_TIMEOUT(pane->codeLine()->findChild<QLabel*>(u"code"_s)->text(),
                s.model().workspaces().resource(u"room4"_s)->shareCode->code, 3'000);
            QVERIFY(!s.model().settingsDrafts().settingsDirty());
            closePage(s);
        });

    // "Bookable slots and polls" with a name typed and not saved: the
    // unsaved-changes question first; closing without saving leaves the page
    // for the availability that stands for the resource, and sends nothing.
    row(
        "go to a resource's bookable slots past an unsaved name",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            ResourcePane* pane = openRoom(s);
            QVERIFY(pane);
            QVERIFY(pane->slotsButton()->isVisible());
            retype(pane->nameField(), u"Room Four"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().settingsDrafts().settingsDirty(), 3'000);
            s.seen.clear();
            Scene::click(pane->slotsButton());
            s.answerQuestion(u"Close without saving"_s);
        },
        [](Scene& s) {
            QVERIFY(s.seen.contains(u"Close without saving"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().editing(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().editState().editStructure(), 3'000);
            QCOMPARE(s.model().editState().editStructure()->id, u"room4-hours"_s);
            QVERIFY(!s.model().settingsDrafts().settingsDirty());
            QCOMPARE(s.model().workspaces().resource(u"room4"_s)->name, u"Room 4"_s);
            QVERIFY(sent(s, u"PATCH"_s, u"resources/room4"_s).isEmpty());
            s.model().editState().setEdit(std::nullopt);
            s.settle();
        });

    // A resource's page ▸ Delete: "Delete Resource?"; "Delete" takes the
    // page down and deletes the resource on the server.
    row(
        "delete a resource from its page",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            const QString id = s.makeResource(u"harbour"_s, u"Spare Desk"_s);
            QVERIFY2(!id.isEmpty(), "the new resource never showed");
            s.seen.clear();
            s.seen.append(id);
            s.model().workspaces().openResource(id);
            QTRY_VERIFY_WITH_TIMEOUT(shownPane<ResourcePane>(s) && pageHeader(s), 5'000);
            QTest::qWait(400);
            s.server->clearRequests();
            Scene::click(pageHeader(s)->deleteButton());
            s.answerQuestion(u"Delete"_s, u"end-to-end-workspace-delete-resource"_s);
        },
        [](Scene& s) {
            const QString id = s.seen.value(0);
            QCOMPARE(s.seen.mid(1), (QStringList { u"Delete Resource?"_s, u"Cancel"_s, u"Delete"_s }));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().editing(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(!sent(s, u"DELETE"_s, u"resources/"_s + id).isEmpty(), 5'000);
            QVERIFY(!s.model().workspaces().resource(id));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            QVERIFY(!s.model().workspaces().resource(id));
        });

    // A workspace's page ▸ Delete: "Delete Workspace?"; "Delete, Keep
    // Calendars" deletes it and leaves its calendars.
    row(
        "delete a workspace from its page",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.model().workspaces().createWorkspace(
                u"Pop-up Lab"_s, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt);
            QString id;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const Workspace& workspace : s.model().workspaces().workspaces())
                        if (workspace.name == u"Pop-up Lab"_s)
                            id = workspace.id;
                    return !id.isEmpty();
                }(),
                5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            s.seen.clear();
            s.seen.append(id);
            s.model().workspaces().openWorkspace(id);
            QTRY_VERIFY_WITH_TIMEOUT(shownPane<WorkspacePane>(s) && pageHeader(s), 5'000);
            QTest::qWait(400);
            s.server->clearRequests();
            Scene::click(pageHeader(s)->deleteButton());
            s.answerQuestion(u"Delete, Keep Calendars"_s, u"end-to-end-workspace-delete-workspace"_s);
        },
        [](Scene& s) {
            const QString id = s.seen.value(0);
            QCOMPARE(s.seen.mid(1),
                (QStringList {
                    u"Delete Workspace?"_s, u"Cancel"_s, u"Delete, Keep Calendars"_s, u"Delete with Calendars"_s }));
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().editing(), 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(!sent(s, u"DELETE"_s, u"workspaces/"_s + id).isEmpty(), 5'000);
            QVERIFY(!sent(s, u"DELETE"_s, u"workspaces/"_s + id).first().hasQuery);
            QVERIFY(!s.model().workspaces().workspace(id));
        });

    // A booking's row on the resource's page ▸ its menu ▸ "Confirmed": the
    // state goes to the server, and the row shows the server's word after
    // the room's bookings are read again.
    row(
        "set a booking's state from a resource's page",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            workspaces::BookingsList* list = roomBookings(s);
            QVERIFY2(list, "no bookings on Room 4's page");
            QWidget* row = bookingRow(list, u"rb-kai"_s);
            QVERIFY(row);
            // The state it has now (other rows may have left another), and another one.
            BookingState was = BookingState::Pencilled;
            for (const ResourceBooking& booking : list->rows())
                if (booking.id == u"rb-kai"_s)
                    was = booking.state;
            const BookingState next
                = was == BookingState::Confirmed ? BookingState::Pencilled : BookingState::Confirmed;
            s.seen = { toString(was), toString(next) };
            const QPoint at = row->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
            QApplication::sendEvent(row, &event);
            QMenu* menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            for (const QAction* action : menu->actions())
                s.seen.append(
                    action->isSeparator() ? u"--"_s : action->text() + (action->isChecked() ? u" ✓"_s : QString()));
            QAction* item = endtoend::withText(menu->actions(), bookingState::title(next));
            QVERIFY(item);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        },
        [](Scene& s) {
            const BookingState was = *bookingStateFromString(s.seen.value(0));
            const BookingState next = *bookingStateFromString(s.seen.value(1));
            QStringList expected;
            for (const BookingState state : bookingState::allCases())
                expected.append(bookingState::title(state) + (state == was ? u" ✓"_s : QString()));
            expected << u"--"_s << u"Delete Booking…"_s;
            QCOMPARE(s.seen.mid(2), expected);
            sentOnce(
                s, u"PATCH"_s, u"resources/room4/bookings/rb-kai"_s, QJsonObject { { u"state"_s, toString(next) } });
            if (QTest::currentTestFailed())
                return;
            auto* list = shownPane<ResourcePane>(s)->findChild<workspaces::BookingsList*>();
            QTRY_VERIFY_WITH_TIMEOUT(bookingRow(list, u"rb-kai"_s)
                    && bookingRow(list, u"rb-kai"_s)->findChild<TolvaLabel*>(u"state"_s)
                    && bookingRow(list, u"rb-kai"_s)->findChild<TolvaLabel*>(u"state"_s)->text()
                        == bookingState::title(next),
                5'000);
            QVERIFY(!s.model().error());
            // Put back for the other rows.
            QJsonObject back;
            back.insert(u"state"_s, toString(was));
            for (const ResourceBooking& booking : list->rows())
                if (booking.id == u"rb-kai"_s)
                    s.model().bookings().changeBooking(booking, u"room4"_s, back);
            QTRY_COMPARE_WITH_TIMEOUT(
                s.demo->workspaceServer().booking(u"room4"_s, u"rb-kai"_s).value(u"state"_s).toString(), toString(was),
                5'000);
            closePage(s);
        });

    // Delete on a focused booking row asks "Delete the booking of …?";
    // "Delete" deletes it on the server and the row goes.
    row(
        "delete a booking from a resource's page",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            workspaces::BookingsList* list = roomBookings(s);
            QVERIFY2(list, "no bookings on Room 4's page");
            QWidget* row = bookingRow(list, u"rb-noor"_s);
            QVERIFY(row);
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
            QTRY_VERIFY(row->hasFocus());
            // The booking as the server holds it, to put back afterwards.
            s.seen = { QString::fromUtf8(QJsonDocument(s.demo->workspaceServer().booking(u"room4"_s, u"rb-noor"_s))
                                             .toJson(QJsonDocument::Compact)) };
            QTest::keyClick(row, Qt::Key_Delete);
            s.answerQuestion(u"Delete"_s);
        },
        [](Scene& s) {
            QCOMPARE(
                s.seen.mid(1), (QStringList { u"Delete the booking of “Noor Haddad”?"_s, u"Cancel"_s, u"Delete"_s }));
            const QJsonObject kept = QJsonDocument::fromJson(s.seen.value(0).toUtf8()).object();
            QTRY_VERIFY_WITH_TIMEOUT(!sent(s, u"DELETE"_s, u"resources/room4/bookings/rb-noor"_s).isEmpty(), 5'000);
            auto* list = shownPane<ResourcePane>(s)->findChild<workspaces::BookingsList*>();
            QTRY_VERIFY_WITH_TIMEOUT(!bookingRow(list, u"rb-noor"_s), 5'000);
            QVERIFY(bookingRow(list, u"rb-kai"_s));
            QVERIFY(!s.model().error());
            QVERIFY(s.demo->workspaceServer().booking(u"room4"_s, u"rb-noor"_s).isEmpty());
            // Put back for the other rows.
            if (!kept.isEmpty())
                s.demo->workspaceServer().addBooking(u"room4"_s, kept);
            closePage(s);
        });

    // "Delete Workspace?" still up when the window moves to another server is
    // taken down, and no workspace is deleted on either server.
    row(
        "a workspace's delete question ends with a server switch",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.model().workspaces().openWorkspace(u"harbour"_s);
            QTRY_VERIFY_WITH_TIMEOUT(shownPane<WorkspacePane>(s) && pageHeader(s), 5'000);
            QTest::qWait(400);
            Scene::click(pageHeader(s)->deleteButton());
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
            s.seen = QStringList { WindowModal::shared().questionTitle() };
            s.server->clearRequests();
            s.other->clearRequests();
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"Delete Workspace?"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
            s.settle();
            for (const FakeServer* server : { s.server.get(), s.other.get() })
                for (const FakeServer::Request& request : server->requests())
                    QVERIFY2(request.method != u"DELETE"_s, qPrintable(request.path));
            s.model().workspaces().setEditing(std::nullopt);
        });
}

} // namespace useractions
