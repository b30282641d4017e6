// The workspace sections of the sidebar as the user meets them: a click on a
// workspace's "Bookings" heading and on its bookings rows, a resource's
// availability row dragged into another place, a resource deleted from its
// row's menu, and a workspace renamed and its invite link copied from its
// heading's menu. Each row puts the demo's workspaces back as the other rows
// know them.
#include "../UserActionsScene.h"
#include "model/calendars/CalendarsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/chrome/Sidebar.h"
#include "app/modal/WindowModal.h"
#include "app/sidebar/BookingsRow.h"
#include "app/sidebar/CalendarList.h"
#include "app/sidebar/HeadingRow.h"
#include "app/sidebar/RenameField.h"
#include "app/sidebar/StructureRow.h"
#include "app/sidebar/WorkspaceAvailability.h"
#include "app/sidebar/WorkspaceHeading.h"
#include "app/sidebar/WorkspaceSections.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollBar>

namespace useractions {

namespace workspacesidebarrows {

    /// The demo's workspaces loaded, the sidebar drawn and the server quiet.
    Sidebar* sidebar(Scene& s)
    {
        for (Sidebar* each : s.window().findChildren<Sidebar*>())
            if (each->isVisible())
                return each;
        return nullptr;
    }

    /// The demo's workspaces loaded, nothing picked, and the sidebar in sight
    /// again after a page a row before closed.
    void ready(Scene& s)
    {
        QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().resource(u"booth"_s), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(sidebar(s), 5'000);
        s.model().navigation().letGoOfPicks();
        s.settle();
        s.server->clearRequests();
    }

    WorkspaceSections* sections(Scene& s)
    {
        Sidebar* bar = sidebar(s);
        return bar ? bar->list()->workspaceSections() : nullptr;
    }

    WorkspaceAvailability* availability(Scene& s)
    {
        Sidebar* bar = sidebar(s);
        return bar ? bar->list()->workspaceAvailability() : nullptr;
    }

    /// Scrolls the sidebar's list until `widget` is in view, clear of the mini month and the foot.
    void inView(Scene& s, QWidget* widget)
    {
        QVERIFY(widget);
        Sidebar* bar = sidebar(s);
        QVERIFY(bar);
        bar->scrollArea()->ensureWidgetVisible(widget, 0, int(bar->monthHeight()) + 40);
        QTest::qWait(100);
    }

    /// `ready`, then what `find` picks of the workspace sections scrolled into
    /// view; a failure on the way fails the row.
    template <typename Find> auto readyInView(Scene& s, Find find) -> decltype(find(sections(s)))
    {
        ready(s);
        if (QTest::currentTestFailed())
            return nullptr;
        WorkspaceSections* list = sections(s);
        [&] { QVERIFY(list); }();
        if (!list)
            return nullptr;
        const auto widget = find(list);
        inView(s, widget);
        return widget;
    }

    /// Opens `widget`'s context menu and chooses `text` with the mouse.
    void choose(QWidget* widget, const QString& text)
    {
        QVERIFY(widget);
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())), 3'000);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* item = endtoend::withText(menu->actions(), text);
        QVERIFY2(item, qPrintable(text));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    QStringList resourceOrder(Scene& s, const QString& workspaceId)
    {
        QStringList ids;
        if (const std::optional<Workspace> workspace = s.model().workspaces().workspace(workspaceId))
            for (const Resource& resource : workspace->resources)
                ids.append(resource.id);
        return ids;
    }

    QList<QJsonObject> patches(Scene& s, const QString& tail)
    {
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : s.server->requestsTo(FakeServer::adminPath(tail)))
            if (request.method == u"PATCH"_s)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

} // namespace workspacesidebarrows

void addWorkspaceSidebarRows(const Row& row)
{
    using namespace workspacesidebarrows;

    // A click on Harbour Studios' "Bookings" heading picks the bookings of
    // both its resources; a second click lets go of the pick.
    row(
        "sidebar: the bookings heading picks a workspace's bookings",
        [](Scene& s) {
            HeadingRow* heading
                = readyInView(s, [](WorkspaceSections* list) { return list->bookingsHeading(u"harbour"_s); });
            if (QTest::currentTestFailed())
                return;
            s.seen.append(s.model().calendars().activeCalendar().value_or(QString()));
            s.clickThrough(heading, heading->rect().center());
            const std::optional<QSet<QString>> picked = s.model().overlay().shownStructures();
            s.seen.append(picked ? QStringList(picked->begin(), picked->end()).join(u',') : QString());
            s.seen.append(s.model().calendars().activeCalendar().value_or(QString()));
            s.clickThrough(heading, heading->rect().center());
            s.seen.append(s.model().overlay().shownStructures() ? u"picked"_s : u"let go"_s);
        },
        [](Scene& s) {
            QStringList picked = s.seen.value(1).split(u',');
            picked.sort();
            QCOMPARE(picked, (QStringList { u"bookings:booth"_s, u"bookings:room4"_s }));
            // The demo's bookings calendar is not among the account's: the active calendar stays.
            QCOMPARE(s.seen.value(2), s.seen.value(0));
            QCOMPARE(s.seen.value(3), u"let go"_s);
            if (!s.seen.value(0).isEmpty())
                s.model().calendars().setActiveCalendar(s.seen.value(0));
        });

    // Room 4's box lays its bookings over the calendar and picks nothing; a
    // click on the row picks Room 4's bookings alone, a Ctrl-click on the
    // booth's row adds the booth's.
    row(
        "sidebar: a bookings row's box and click",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            WorkspaceSections* list = sections(s);
            QVERIFY(list);
            BookingsRow* room = list->row(u"room4"_s);
            BookingsRow* booth = list->row(u"booth"_s);
            QVERIFY(room && booth);
            // Both rows clear of the mini month, whatever the list's scroll before.
            inView(s, booth);
            inView(s, room);
            if (QTest::currentTestFailed())
                return;
            s.clickThrough(room, room->checkboxFrame().center().toPoint());
            QTRY_VERIFY(s.model().workspaces().shownBookings().contains(u"room4"_s));
            s.seen.append(s.model().overlay().shownStructures() ? u"picked"_s : u"none"_s);
            s.clickThrough(room, QPoint(room->width() - 30, room->height() / 2));
            s.clickThrough(booth, QPoint(booth->width() - 30, booth->height() / 2), Qt::ControlModifier);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"none"_s);
            QCOMPARE(s.model().overlay().shownStructures(),
                std::optional(QSet<QString> { u"bookings:room4"_s, u"bookings:booth"_s }));
            QTRY_VERIFY(sections(s)->row(u"room4"_s)->picked() && sections(s)->row(u"room4"_s)->shown());
            QVERIFY(!sections(s)->row(u"booth"_s)->shown());
            s.model().navigation().letGoOfPicks();
            s.model().workspaces().setShownBookings({});
        });

    // The Podcast Booth's availability row dragged above Room 4's: the
    // workspace's resources take the new order at once and the server gets it.
    row(
        "sidebar: drag a resource's row to reorder the workspace",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            WorkspaceAvailability* rows = availability(s);
            QVERIFY(rows);
            StructureRow* booth = rows->row(u"booth"_s);
            QVERIFY(booth && rows->row(u"room4"_s));
            inView(s, booth);
            if (QTest::currentTestFailed())
                return;
            s.seen.append(resourceOrder(s, u"harbour"_s).join(u','));
            QWindow* handle = s.window().windowHandle();
            const QPoint from = booth->mapTo(&s.window(), booth->rect().center());
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            for (int dy = 2; dy <= 40; dy += 2)
                QTest::mouseMove(handle, from - QPoint(0, dy), 5);
            QTest::qWait(100);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, 40));
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"room4,booth"_s);
            QCOMPARE(resourceOrder(s, u"harbour"_s), (QStringList { u"booth"_s, u"room4"_s }));
            QTRY_VERIFY_WITH_TIMEOUT(!patches(s, u"workspaces/harbour"_s).isEmpty(), 5'000);
            QCOMPARE(patches(s, u"workspaces/harbour"_s).first().value(u"resourceOrder"_s).toArray(),
                (QJsonArray { u"booth"_s, u"room4"_s }));
            QVERIFY(!s.model().error());
            s.model().workspaces().setResourceOrder({ u"room4"_s, u"booth"_s }, u"harbour"_s);
            s.settle();
            QCOMPARE(resourceOrder(s, u"harbour"_s), (QStringList { u"room4"_s, u"booth"_s }));
        });

    // "Delete…" in a resource's row's menu asks before anything goes;
    // "Delete" deletes the resource on the server and takes its row away.
    row(
        "sidebar: delete a resource from its row's menu",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            const QString id = s.makeResource(u"harbour"_s, u"Spare Desk"_s);
            QVERIFY2(!id.isEmpty(), "the new resource never showed");
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            s.model().workspaces().setEditing(std::nullopt);
            s.settle();
            s.seen.clear();
            s.seen.append(id);
            WorkspaceAvailability* rows = availability(s);
            QVERIFY(rows);
            QTRY_VERIFY_WITH_TIMEOUT(rows->row(id), 5'000);
            StructureRow* spare = rows->row(id);
            inView(s, spare);
            if (QTest::currentTestFailed())
                return;
            s.server->clearRequests();
            choose(spare, u"Delete\u2026"_s);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
            // Nothing is sent while the question is up.
            s.seen.append(writes(*s.server).isEmpty() ? u"nothing sent"_s : describe(writes(*s.server)));
            s.answerQuestion(u"Delete"_s);
        },
        [](Scene& s) {
            const QString id = s.seen.value(0);
            QCOMPARE(
                s.seen.mid(1), (QStringList { u"nothing sent"_s, u"Delete Spare Desk"_s, u"Cancel"_s, u"Delete"_s }));
            QTRY_VERIFY_WITH_TIMEOUT(
                !s.server->requestsTo(FakeServer::adminPath(u"resources/"_s + id)).isEmpty(), 5'000);
            QCOMPARE(s.server->requestsTo(FakeServer::adminPath(u"resources/"_s + id)).first().method, u"DELETE"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().resource(id), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!availability(s)->row(id), 5'000);
            QVERIFY(availability(s)->row(u"booth"_s) && availability(s)->row(u"room4"_s));
            QVERIFY(!s.model().error());
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
            s.settle();
        });

    // "Rename" in the heading's menu turns the name into a field; Return
    // sends the new name once and the heading shows it.
    row(
        "sidebar: rename a workspace from its heading's menu",
        [](Scene& s) {
            WorkspaceHeading* heading
                = readyInView(s, [](WorkspaceSections* list) { return list->heading(u"harbour"_s); });
            if (QTest::currentTestFailed())
                return;
            choose(heading, u"Rename"_s);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY(heading->renameField() && heading->renameField()->hasFocus());
            QTest::keyClick(heading->renameField(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(heading->renameField(), u"Harbour Hall"_s);
            QTest::keyClick(heading->renameField(), Qt::Key_Return);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.model().workspaces().workspace(u"harbour"_s)->name, u"Harbour Hall"_s, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(!patches(s, u"workspaces/harbour"_s).isEmpty(), 5'000);
            s.settle();
            const QList<QJsonObject> sent = patches(s, u"workspaces/harbour"_s);
            QVERIFY2(sent.size() == 1, qPrintable(describe(writes(*s.server))));
            QCOMPARE(sent.first().value(u"name"_s).toString(), u"Harbour Hall"_s);
            WorkspaceHeading* heading = sections(s)->heading(u"harbour"_s);
            QVERIFY(!heading->renaming());
            QTRY_COMPARE(heading->label()->text(), u"Harbour Hall"_s);
            s.model().workspaces().renameWorkspace(u"harbour"_s, u"Harbour Studios"_s);
            s.settle();
            QTRY_COMPARE(s.model().workspaces().workspace(u"harbour"_s)->name, u"Harbour Studios"_s);
        });

    // "Copy Invite Link" in the heading's menu puts the workspace's link on
    // the clipboard and says so.
    row(
        "sidebar: copy a workspace's invite link from its heading's menu",
        [](Scene& s) {
            WorkspaceHeading* heading
                = readyInView(s, [](WorkspaceSections* list) { return list->heading(u"harbour"_s); });
            if (QTest::currentTestFailed())
                return;
            // What reaches the clipboard, seen by the row.
            Pasteboard::install([&s](const QString& text) { s.seen.append(text); });
            choose(heading, u"Copy Invite Link"_s);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(s.model().toast(), std::optional(u"Invite Link Copied"_s), 5'000);
            Pasteboard::install([](const QString& text) { QGuiApplication::clipboard()->setText(text); });
            QCOMPARE(s.seen.size(), 1);
            QVERIFY2(s.seen.first().contains(u"://"_s), qPrintable(s.seen.first()));
            QVERIFY(!s.model().error());
        });

    // The workspace sections and the resources' rows, pictured in both schemes.
    row(
        "sidebar: the workspace sections pictured",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.model().workspaces().setShownBookings({ u"room4"_s });
            s.settle(300, 2'000);
            WorkspaceSections* list = sections(s);
            QVERIFY(list);
            inView(s, list->heading(u"guild"_s));
        },
        [](Scene& s) {
            Sidebar* bar = sidebar(s);
            QVERIFY(bar);
            s.pictureBothSchemes(u"end-to-end-workspace-sidebar-sections"_s);
            s.model().navigation().letGoOfPicks();
            s.model().workspaces().setShownBookings({});
            bar->scrollArea()->verticalScrollBar()->setValue(0);
        });
}

} // namespace useractions
