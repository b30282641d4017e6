// The workspace sections of the sidebar: the clicks of the group headings and
// bookings rows, the heading's menu, rename and delete question, the invite
// link it copies, and the drag that reorders a workspace's resources.
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/calendars/CalendarsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"

#include "app/sidebar/BookingsRow.h"
#include "app/sidebar/CalendarList.h"
#include "app/sidebar/HeadingRow.h"
#include "app/sidebar/RenameField.h"
#include "app/sidebar/SidebarIconButton.h"
#include "app/sidebar/StructureRow.h"
#include "app/sidebar/WorkspaceAvailability.h"
#include "app/sidebar/WorkspaceHeading.h"
#include "app/sidebar/WorkspaceSections.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/list/ListKit.h"
#include "ui/style/Animator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// JSON of one resource in the shape serve() nests under the workspace. The name doubles as the
// event name, and the role is the resource's own: serve() passes none, so its three resources stay
// "owner" even when the workspace itself is served with another role.
QJsonObject sidebarResource(const QString& id, const QString& name, const QString& role = u"owner"_s)
{
    return { { u"id"_s, id }, { u"name"_s, name }, { u"eventName"_s, name }, { u"role"_s, role } };
}

/// The click calls as short texts: "close", "letGo", "active:<id>",
/// "noStructure", "resources:<ids>" or "structures:<ids>" ("+" when adding).
QStringList headingCalls(const QList<HeadingRow::Call>& calls)
{
    using Kind = HeadingRow::Call::Kind;
    // The texts keep the order of the calls, so a comparison with the expected list checks the
    // sequence as well as the content.
    QStringList out;
    for (const HeadingRow::Call& call : calls) {
        switch (call.kind) {
        case Kind::closeSelection:
            out.append(u"close"_s);
            break;
        case Kind::letGoOfPicks:
            out.append(u"letGo"_s);
            break;
        case Kind::setActiveCalendar:
            out.append(u"active:"_s + call.id);
            break;
        case Kind::clearActiveStructure:
            out.append(u"noStructure"_s);
            break;
        case Kind::showResources:
            // The "+" follows the whole joined list once, not each id: bookings:r1 and bookings:r2
            // with adding set give "structures:bookings:r1,bookings:r2+". An empty id list leaves
            // just "resources:", which one row of headingClick_data() expects.
            out.append(u"resources:"_s + call.ids.join(u',') + (call.adding ? u"+"_s : QString()));
            break;
        case Kind::showStructures:
            out.append(u"structures:"_s + call.ids.join(u',') + (call.adding ? u"+"_s : QString()));
            break;
        }
    }
    return out;
}

// The same notation for a bookings row, whose calls carry a single id. A toggle names the resource
// ("toggle:r1") while a pick names its layer ("show:bookings:r1"), so a mix-up of the two ids
// shows in the text.
QStringList bookingsCalls(const QList<BookingsRow::Call>& calls)
{
    using Kind = BookingsRow::Call::Kind;
    QStringList out;
    for (const BookingsRow::Call& call : calls) {
        switch (call.kind) {
        case Kind::toggleBookings:
            out.append(u"toggle:"_s + call.id);
            break;
        case Kind::flash:
            out.append(u"flash"_s);
            break;
        case Kind::closeSelection:
            out.append(u"close"_s);
            break;
        case Kind::letGoOfPicks:
            out.append(u"letGo"_s);
            break;
        case Kind::showStructures:
            out.append(u"show:"_s + call.id + (call.adding ? u"+"_s : QString()));
            break;
        }
    }
    return out;
}

// Turns a test table's list into the optional set the click structs take. The one-element list "-"
// stands for no picks (nullopt); any other list becomes a set, so an empty list would give an
// empty set, which is a different value from nullopt.
std::optional<QSet<QString>> picks(const QStringList& ids)
{
    if (ids == QStringList { u"-"_s })
        return std::nullopt;
    return QSet<QString>(ids.begin(), ids.end());
}

// Flattens menu entries to their titles with "-" for a separator, so one list comparison covers
// which items are there, their order and where the groups are divided. It uses the same "-" as
// menuTitles().
QStringList titlesOf(const QList<WorkspaceHeading::Entry>& entries)
{
    QStringList out;
    for (const WorkspaceHeading::Entry& entry : entries)
        out.append(entry.item == WorkspaceHeading::Item::separator ? u"-"_s : entry.title);
    return out;
}

// A titled section of a QMenu is also a separator action, but one that carries text. Only a
// separator without text becomes "-"; a titled one is listed by its title, so a missing section
// title would not pass for a plain line.
QStringList menuTitles(QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() && action->text().isEmpty())
            out.append(u"-"_s);
        else
            out.append(action->text());
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name with _data
// exists. Each test builds its own model. The tests that check requests follow one order: serve()
// puts the workspace on the server, connect() loads it and empties the request log, the test acts,
// quiet() lets the requests run out, and writesTo() reads what was sent. The other tests fill the
// model's stores directly and need no server data.
class WorkspaceSidebarTest : public ServerModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        // The base suite is set up first. Animations are then turned off so that the checks on
        // looks and positions need not wait for a transition to finish.
        ServerModelSuite::setUpTest();
        Animator::setAnimationsEnabled(false);
    }

    /// HQ ("w1", owned) with the resources Room, Van and Desk, on the test server.
    void serve(WorkspaceServer& workspaces, const QString& role = u"owner"_s)
    {
        // Call this before connect(), which waits for "w1" to appear in the model. The role
        // argument sets the workspace's role only. The ids r1, r2 and r3 stand in this order,
        // which is the starting order reorder() relies on.
        workspaces.addWorkspace(
            { { u"id"_s, u"w1"_s }, { u"name"_s, u"HQ"_s }, { u"role"_s, role }, { u"bookingsCalendarId"_s, u"wb"_s },
                { u"resources"_s,
                    QJsonArray { sidebarResource(u"r1"_s, u"Room"_s), sidebarResource(u"r2"_s, u"Van"_s),
                        sidebarResource(u"r3"_s, u"Desk"_s) } } });
    }

    // Brings the served workspace into the model. Inside this class the name hides
    // QObject::connect, so a signal connection written here needs the QObject:: prefix.
    void connect(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(1s);
        // The workspace being present does not mean that loading is over. The wait is therefore
        // followed by quiet(), and only then is the log cleared; in the other order a late loading
        // request could be counted among those the test causes.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().workspace(u"w1"_s).has_value(); }));
        quiet();
        m_server.clearRequests();
    }

    /// Waits until the server has had no request for a while.
    void quiet() { settleRequests(); }

    QList<FakeServer::Request> writesTo(const QString& tail)
    {
        // Leaves out GET requests, so a reload of the same path does not disturb the tests' counts
        // of exactly one write. Other methods pass alike; a test that cares which one was used, as
        // deleteQuestion() does, checks the method itself.
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(tail)))
            if (request.method != u"GET"_s)
                found.append(request);
        return found;
    }

private Q_SLOTS:
    // ---- The group heading's click ----

    void headingClick_data()
    {
        // The order of the columns is the order in which each row below streams its values. In
        // "shown" the list "-" means no picks (see picks()), and "active" is compared with the
        // fixed entry id "cal" that headingClick() sets.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("resources");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("command");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("calls");
        const QStringList two { u"bookings:r1"_s, u"bookings:r2"_s };
        const QStringList none { u"-"_s };
        QTest::newRow("plain click picks the group") << two << false << false << false << false << none << u""_s
                                                     << QStringList { u"structures:bookings:r1,bookings:r2"_s };
        // The picks equal the heading's ids exactly, so the plain click acts as a toggle and drops
        // them.
        QTest::newRow("plain click on the group picked alone lets go")
            << two << false << false << false << false << two << u""_s << QStringList { u"letGo"_s };
        // The same picks with the command key do not give "letGo". The click asks for the ids with
        // adding set and leaves it to the model to take them out.
        QTest::newRow("command click on the group picked alone takes it out")
            << two << false << false << false << true << two << u""_s
            << QStringList { u"structures:bookings:r1,bookings:r2+"_s };
        QTest::newRow("a selection closes first")
            << two << false << false << true << false << none << u""_s
            << QStringList { u"close"_s, u"structures:bookings:r1,bookings:r2"_s };
        // The calendar is made active first and the active structure cleared next, before the
        // picks are asked for. The row after this one has the same flags but for resources, and
        // there "noStructure" is absent.
        QTest::newRow("an account calendar becomes active, no structure")
            << two << false << true << false << false << none << u""_s
            << QStringList { u"active:cal"_s, u"noStructure"_s, u"structures:bookings:r1,bookings:r2"_s };
        QTest::newRow("resources keep the active structure")
            << QStringList { u"s1"_s, u"s2"_s } << true << true << false << false << none << u""_s
            << QStringList { u"active:cal"_s, u"resources:s1,s2"_s };
        // Unlike the bookings group above, a resource group that is already picked alone does not
        // let go; the click asks for the same resources again.
        QTest::newRow("resources picked alone pick again")
            << QStringList { u"s1"_s } << true << false << false << false << QStringList { u"s1"_s } << u""_s
            << QStringList { u"resources:s1"_s };
        // Without rows there is nothing to pick, so the active calendar decides: "cal" is already
        // active here and the click only lets go. In the next row another calendar is active, so
        // "cal" takes its place and the empty resource list is shown.
        QTest::newRow("no rows on the active calendar lets go")
            << QStringList() << true << true << false << false << none << u"cal"_s << QStringList { u"letGo"_s };
        QTest::newRow("no rows on another calendar makes it active")
            << QStringList() << true << true << false << false << none << u"other"_s
            << QStringList { u"active:cal"_s, u"resources:"_s };
        // The heading stands for an account calendar and another one is active, which would make a
        // plain click switch. With the command key only the adding call is left.
        QTest::newRow("a command click never changes the active calendar")
            << two << false << true << false << true << none << u"other"_s
            << QStringList { u"structures:bookings:r1,bookings:r2+"_s };
        // The picks hold the group's two ids and "x" besides. Containing the group is not enough
        // to let go; only an exact match is, so the click narrows the picks to the group.
        QTest::newRow("picked among others, a plain click picks the group alone")
            << two << false << false << false << false << QStringList { u"bookings:r1"_s, u"bookings:r2"_s, u"x"_s }
            << u""_s << QStringList { u"structures:bookings:r1,bookings:r2"_s };
    }
    // What a click on a group heading asks of the model, in order.
    void headingClick()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, resources);
        QFETCH(bool, calendar);
        QFETCH(bool, selection);
        QFETCH(bool, command);
        QFETCH(QStringList, shown);
        QFETCH(QString, active);
        QFETCH(QStringList, calls);
        HeadingRow::Click click;
        // The entry id is the same for all rows, so a row chooses between "already active" and
        // "another is active" through its "active" column alone.
        click.entryId = u"cal"_s;
        click.ids = ids;
        click.resources = resources;
        click.calendar = calendar;
        click.selectionPresent = selection;
        click.command = command;
        click.shownStructures = picks(shown);
        // When the column is empty the optional stays unset, which means no active calendar rather
        // than a calendar with an empty id.
        if (!active.isEmpty())
            click.activeCalendar = active;
        QCOMPARE(headingCalls(HeadingRow::click(click)), calls);
    }

    // A heading over no rows takes clicks only for an account calendar; it is
    // drawn selected only for the active calendar while no structure is active.
    void headingLooks()
    {
        // The first argument holds the ids of the rows beneath, the second tells whether the
        // heading stands for an account calendar. Either one is enough to make it clickable.
        QVERIFY(!HeadingRow::selectableFor({}, false));
        QVERIFY(HeadingRow::selectableFor({}, true));
        QVERIFY(HeadingRow::selectableFor({ u"a"_s }, false));
        QVERIFY(HeadingRow::selectedFor(true, false, u"cal"_s, u"cal"_s));
        QVERIFY(!HeadingRow::selectedFor(true, true, u"cal"_s, u"cal"_s));
        // The two ids are equal here and no structure is active, yet the heading is not selected,
        // because the first flag says it is no account calendar. Equal ids alone do not select.
        QVERIFY(!HeadingRow::selectedFor(false, false, u"w1:Bookings"_s, u"w1:Bookings"_s));
    }

    // ---- The bookings row's click ----

    void bookingsClick_data()
    {
        QTest::addColumn<bool>("onBox");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("command");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("calls");
        const QStringList none { u"-"_s };
        const QStringList alone { u"bookings:r1"_s };
        // Selection, command key and an existing pick are all set on purpose: a click on the box
        // overrules them. It neither flashes the row nor closes the selection nor touches the
        // picks.
        QTest::newRow("the box only toggles") << true << true << true << alone << QStringList { u"toggle:r1"_s };
        QTest::newRow("plain click picks the layer")
            << false << false << false << none << QStringList { u"flash"_s, u"show:bookings:r1"_s };
        // The order is part of the check: the flash comes first, then the selection closes, then
        // the layer is picked.
        QTest::newRow("a selection closes first")
            << false << true << false << none << QStringList { u"flash"_s, u"close"_s, u"show:bookings:r1"_s };
        QTest::newRow("plain click on the only pick lets go")
            << false << false << false << alone << QStringList { u"flash"_s, u"letGo"_s };
        QTest::newRow("plain click among other picks picks it alone")
            << false << false << false << QStringList { u"bookings:r1"_s, u"s1"_s }
            << QStringList { u"flash"_s, u"show:bookings:r1"_s };
        // With the command key the only pick is not let go of directly. The call is the same as
        // for adding a layer that is not picked, so the two command rows here expect equal texts
        // from different picks.
        QTest::newRow("command click on the only pick takes it out")
            << false << false << true << alone << QStringList { u"flash"_s, u"show:bookings:r1+"_s };
        QTest::newRow("command click with nothing picked adds it")
            << false << false << true << none << QStringList { u"flash"_s, u"show:bookings:r1+"_s };
    }
    // What a click on a bookings row asks of the model; the box acts apart from the row.
    void bookingsClick()
    {
        QFETCH(bool, onBox);
        QFETCH(bool, selection);
        QFETCH(bool, command);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, calls);
        BookingsRow::Click click;
        // The two ids differ so that the test can tell which one a call uses: the box toggles by
        // resource id, the row picks by layer id.
        click.resourceId = u"r1"_s;
        click.layerId = u"bookings:r1"_s;
        click.onBox = onBox;
        click.selectionPresent = selection;
        click.command = command;
        click.shownStructures = picks(shown);
        QCOMPARE(bookingsCalls(BookingsRow::click(click)), calls);
    }

    // Clicks on a real row: the box lays the bookings over the calendar
    // without picking; the row picks its layer, a second click lets go; the
    // tint follows the pick, the box the shown bookings.
    void bookingsRowClicks()
    {
        CalendarModel model;
        Resource room;
        room.id = u"r1"_s;
        room.workspaceId = u"w1"_s;
        room.name = u"Room"_s;
        BookingsRow row(model, room, 34, 14);
        row.resize(240, 34);
        // The room is given no colour in this test, so this is the colour a row has by default.
        QCOMPARE(BookingsRow::rowColor(room).hex(), u"#238be6"_s);
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.checkboxFrame().center().toPoint());
        // Shown bookings and picks are separate state. The box changes the first and must leave
        // the second unset, and the last check below shows the reverse: letting go of the pick
        // keeps the bookings shown.
        QVERIFY(model.workspaces().shownBookings().contains(u"r1"_s));
        QVERIFY(!model.overlay().shownStructures());
        ModelEnvironment::settle();
        // The row stands alone here, outside a WorkspaceSections, so the test calls refresh()
        // itself before it reads what the row shows.
        row.refresh();
        QVERIFY(row.shown() && !row.picked());
        // The point is at half the height of the 240 by 34 row and away from the box, so the click
        // counts as one on the row itself.
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 17));
        QCOMPARE(model.overlay().shownStructures(), std::optional(QSet<QString> { u"bookings:r1"_s }));
        row.refresh();
        QVERIFY(row.picked());
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 17));
        QVERIFY(!model.overlay().shownStructures());
        QVERIFY(model.workspaces().shownBookings().contains(u"r1"_s));
    }

    // The bookings row's menu: the box's toggle, the settings and the exclusive "Show as" choice.
    void bookingsRowMenu()
    {
        CalendarModel model;
        Resource room;
        room.id = u"r1"_s;
        room.name = u"Room"_s;
        BookingsRow row(model, room, 34, 14);
        QMenu menu;
        row.fillMenu(&menu);
        QStringList titles = menuTitles(menu);
        QCOMPARE(titles, (QStringList { u"Show"_s, u"Setup"_s, u"-"_s, u"Show as"_s, u"Events"_s, u"Marquee"_s }));
        const QList<QAction*> actions = menu.actions();
        QVERIFY(actions[4]->isChecked() && !actions[5]->isChecked());
        actions[5]->trigger();
        QVERIFY(model.preferences().bookingsAsMarquee(u"r1"_s));
        actions[0]->trigger();
        QVERIFY(model.workspaces().shownBookings().contains(u"r1"_s));
        // The menu's state is read when it is filled, so the changed choice is checked on a second
        // menu. There the first item has turned from "Show" to "Hide" and the check mark has moved
        // from index 4 to 5.
        QMenu again;
        row.fillMenu(&again);
        QCOMPARE(again.actions().first()->text(), u"Hide"_s);
        QVERIFY(!again.actions()[4]->isChecked() && again.actions()[5]->isChecked());
    }

    // ---- The workspace heading ----

    void menuPresence_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<bool>("allHidden");
        QTest::addColumn<QStringList>("titles");
        // Setup, Members and New Workspace come with "editable". Rename, Copy Invite Link and
        // Delete appear where canEdit and isOwner are both set, and New Resource only where all
        // three are. The last flag picks "Show" or "Hide". Separators stand only between groups
        // that have items, so the single "Show" of the last row has none around it.
        QTest::newRow("owner, editing") << true << true << true << false
                                        << QStringList { u"Setup"_s, u"Rename"_s, u"Copy Invite Link"_s,
                                               u"Members\u2026"_s, u"Hide"_s, u"-"_s, u"New Resource\u2026"_s,
                                               u"New Workspace\u2026"_s, u"-"_s, u"Delete\u2026"_s };
        QTest::newRow("no role, editing")
            << true << false << false << false
            << QStringList { u"Setup"_s, u"Members\u2026"_s, u"Hide"_s, u"-"_s, u"New Workspace\u2026"_s };
        QTest::newRow("owner, not editing")
            << false << true << true << true
            << QStringList { u"Rename"_s, u"Copy Invite Link"_s, u"Show"_s, u"-"_s, u"Delete\u2026"_s };
        QTest::newRow("no role, not editing") << false << false << false << true << QStringList { u"Show"_s };
    }
    // Which items the heading's menu holds: present or absent, never disabled.
    void menuPresence()
    {
        QFETCH(bool, editable);
        QFETCH(bool, canEdit);
        QFETCH(bool, isOwner);
        QFETCH(bool, allHidden);
        QFETCH(QStringList, titles);
        QCOMPARE(titlesOf(WorkspaceHeading::menuEntries(editable, canEdit, isOwner, allHidden)), titles);
    }

    // The menu reads the workspace's own role: a visitor, and a workspace
    // without a role, see no editing items; "Show" only once every
    // resource is hidden; a workspace without resources hides nothing.
    void menuFromTheWorkspace()
    {
        CalendarModel model;
        Workspace visiting = workspacetest::workspace(
            { workspacetest::resource(u"r1"_s, u"Room"_s), workspacetest::resource(u"r2"_s, u"Van"_s) });
        // The role is set on the workspace. The heading is editable all the same, so the list
        // below matches the "no role, editing" row of menuPresence_data().
        visiting.role = MemberRole::Visitor;
        model.workspaces().setWorkspaces({ visiting });
        WorkspaceHeading heading(model, visiting, 12, true);
        QMenu menu;
        heading.fillMenu(&menu);
        QCOMPARE(menuTitles(menu),
            (QStringList { u"Setup"_s, u"Members\u2026"_s, u"Hide"_s, u"-"_s, u"New Workspace\u2026"_s }));
        QVERIFY(heading.roleTag().width() > 0);
        // Toggling the workspace hides its resources one by one in the preferences: Room and Van
        // give two hidden structures. allHidden() then reports the change without a refresh of the
        // heading.
        model.workspaces().toggleShownWorkspace(u"w1"_s);
        QCOMPARE(model.preferences().hiddenStructures().size(), 2);
        QVERIFY(heading.allHidden());

        Workspace empty = workspacetest::workspace({}, std::nullopt, std::nullopt, u"w2"_s);
        WorkspaceHeading bare(model, empty, 12, false);
        QVERIFY(bare.roleTag().isEmpty());
        // With no resources at all, "every resource is hidden" would hold trivially. The heading
        // has to answer false, or the menu would offer "Show" for a workspace that has nothing to
        // show.
        QVERIFY(!bare.allHidden());
        // The set is not empty at this point, since Room and Van of the other workspace are still
        // hidden. Comparing before and after shows that the toggle on the empty workspace neither
        // adds to it nor clears it.
        const QSet<QString> before = model.preferences().hiddenStructures();
        bare.choose(WorkspaceHeading::Item::toggleShown);
        QCOMPARE(model.preferences().hiddenStructures(), before);
        bare.choose(WorkspaceHeading::Item::newWorkspace);
        QCOMPARE(model.workspaces().flow(), std::optional(WorkspaceStore::Flow::newWorkspace()));
    }

    // The gear shows under the pointer or while the workspace's page is open, never while renaming.
    void gear()
    {
        CalendarModel model;
        Workspace hq = workspacetest::workspace({});
        hq.role = MemberRole::Owner;
        model.workspaces().setWorkspaces({ hq });
        WorkspaceHeading heading(model, hq, 12, true);
        // The gear button exists from the start in an editable heading; whether it is shown is a
        // separate matter.
        QVERIFY(heading.gear() && !heading.gearShown());
        model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        heading.refresh();
        QVERIFY(heading.gearShown());
        heading.beginRename();
        QVERIFY(!heading.gearShown());
        // "Rename" while renaming goes on with the same field.
        RenameField* field = heading.renameField();
        heading.beginRename();
        QCOMPARE(heading.renameField(), field);
        // The workspace's page is still set as being edited, so the gear comes back as soon as the
        // renaming ends.
        heading.cancelRename();
        QVERIFY(!heading.renaming() && heading.gearShown());
        // A heading built as not editable has no gear button at all, although the page of the same
        // workspace is still open in the model.
        WorkspaceHeading reading(model, hq, 12, false);
        reading.refresh();
        QVERIFY(!reading.gear() && !reading.gearShown());
    }

    void rename_data()
    {
        // "end" tells how the renaming stops: "return" and "escape" press that key, any other
        // value moves the focus to the second field. "sent" is the name expected in the request;
        // when it is empty, no request may be made.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("sent");
        QTest::newRow("return sends the trimmed name") << u"  Head Office "_s << u"return"_s << u"Head Office"_s;
        QTest::newRow("a click elsewhere commits") << u"Annex"_s << u"focus"_s << u"Annex"_s;
        QTest::newRow("escape keeps the name") << u"Annex"_s << u"escape"_s << QString();
        QTest::newRow("an unchanged name sends nothing") << u"HQ"_s << u"return"_s << QString();
        QTest::newRow("blanks send nothing") << u"   "_s << u"return"_s << QString();
    }
    // Renaming in place ends once: Return, then the focus loss that follows
    // (and any later finish), renames at most once.
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, end);
        QFETCH(QString, sent);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        connect(model);
        // The rename field and its rival for the focus need a real window. The layout places both,
        // and the line edit is there only to take the focus away in the "focus" row.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* heading = new WorkspaceHeading(model, *model.workspaces().workspace(u"w1"_s), 12, true, &window);
        auto* elsewhere = new QLineEdit(&window);
        layout->addWidget(heading);
        layout->addWidget(elsewhere);
        window.resize(260, 100);
        window.show();
        // A widget reports focus only in an active window, so the window has to be exposed and
        // activated before the renaming starts. The focus may still arrive a little later, which
        // is why it is polled for below.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        heading->choose(WorkspaceHeading::Item::rename);
        RenameField* field = heading->renameField();
        QVERIFY(field && heading->renaming());
        // The field opens with the current name; setText() then replaces all of it, so the typed
        // text of the row is the whole new name.
        QCOMPARE(field->text(), u"HQ"_s);
        QTRY_VERIFY(field->hasFocus());
        field->setText(typed);
        if (end == u"return"_s)
            QTest::keyClick(field, Qt::Key_Return);
        else if (end == u"escape"_s)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            elsewhere->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!heading->renaming());
        // A further finish() after the end has to change nothing. After Return it must not send
        // the name a second time, and after Escape it must not send the name that was dropped.
        heading->finish();
        quiet();
        const QList<FakeServer::Request> patches = writesTo(u"workspaces/w1"_s);
        // Nothing sent is only half of the check: the model must also still hold "HQ", or the
        // sidebar would show a name the server does not have.
        if (sent.isEmpty()) {
            QVERIFY2(patches.isEmpty(), qPrintable(QString::number(patches.size())));
            QCOMPARE(model.workspaces().workspace(u"w1"_s)->name, u"HQ"_s);
            return;
        }
        // Exactly one request proves that Return and the loss of focus after it did not both
        // commit. "  Head Office " arrives as "Head Office" in the request body and in the model
        // alike.
        QCOMPARE(patches.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(patches.first().body).object().value(u"name"_s).toString(), sent);
        QCOMPARE(model.workspaces().workspace(u"w1"_s)->name, sent);
    }

    // "Copy Invite Link" copies the workspace's link invitation (made on
    // first use, the same one after) and says so with a toast.
    void copyInviteLink()
    {
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        connect(model);
        QStringList copied;
        // The handler collects each copied text in order, so the test can wait for a copy by the
        // length of the list and compare the two links.
        Pasteboard::install([&](const QString& text) { copied.append(text); });
        WorkspaceHeading heading(model, *model.workspaces().workspace(u"w1"_s), 12, true);
        heading.choose(WorkspaceHeading::Item::copyInviteLink);
        // The link depends on an answer from the server, so the copy happens some time after
        // choose() returns. Reading the list straight away would find it empty.
        QVERIFY(nettest::pumpUntil([&] { return !copied.isEmpty(); }));
        QCOMPARE(model.toast(), std::optional(u"Invite Link Copied"_s));
        QVERIFY2(copied.first().startsWith(u"http"_s), qPrintable(copied.first()));
        quiet();
        heading.choose(WorkspaceHeading::Item::copyInviteLink);
        QVERIFY(nettest::pumpUntil([&] { return copied.size() == 2; }));
        QCOMPARE(copied.last(), copied.first());
        // Two copies but one write: the first use creates the invitation, the second finds it
        // again. The equal texts above and this count together rule out a new invitation per copy.
        QCOMPARE(writesTo(u"workspaces/w1/invites"_s).size(), 1);
        QVERIFY(!model.error());
    }

    void deleteQuestion_data()
    {
        // The answer is the title of the button the scripted question presses, or a null string
        // for a question dismissed without one. "query" is null when nothing may be deleted.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("query");
        QTest::newRow("cancel deletes nothing") << u"Cancel"_s << QString();
        QTest::newRow("dismissed deletes nothing") << QString() << QString();
        QTest::newRow("keep the calendars") << u"Delete Workspace, Keep Calendars"_s << u""_s;
        QTest::newRow("with the calendars") << u"Delete Workspace and Its Calendars"_s << u"deleteCalendars=1"_s;
    }
    // The sidebar's own question before deleting a workspace, and what each answer deletes.
    void deleteQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(QString, query);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        ScriptedQuestions questions;
        questions.answers = { answer };
        // The scripted questions have to be in place before the heading asks, as they supply the
        // answer and record what was asked.
        model.setQuestions(&questions);
        connect(model);
        WorkspaceHeading heading(model, *model.workspaces().workspace(u"w1"_s), 12, true);
        heading.choose(WorkspaceHeading::Item::deleteWorkspace);
        QVERIFY(nettest::pumpUntil([&] { return !questions.asked.isEmpty(); }));
        QCOMPARE(questions.asked.first().title, u"Delete HQ"_s);
        // The titles are compared in order, with "Cancel" first. The rows of the table answer with
        // these same texts, so a changed button title has to be changed in both places.
        QCOMPARE(questions.asked.first().buttons,
            (QStringList {
                u"Cancel"_s, u"Delete Workspace, Keep Calendars"_s, u"Delete Workspace and Its Calendars"_s }));
        quiet();
        const QList<FakeServer::Request> deletes = writesTo(u"workspaces/w1"_s);
        // The test is for null, not for empty: an empty but non-null query stands for a deletion
        // that keeps the calendars and therefore does expect a request.
        if (query.isNull()) {
            QVERIFY(deletes.isEmpty());
            QVERIFY(model.workspaces().workspace(u"w1"_s));
            return;
        }
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().method, u"DELETE"_s);
        // Both sides are yes or no: does the request carry deleteCalendars=1, and does the row
        // expect it. They must agree, so keeping the calendars also fails when the parameter is
        // sent.
        QCOMPARE(deletes.first().query().value(u"deleteCalendars"_s) == u"1"_s, !query.isEmpty());
        QVERIFY(!model.workspaces().workspace(u"w1"_s));
    }

    // ---- The sections and the availability rows ----

    // A workspace whose bookings the user may not see shows its heading
    // alone; one without a bookings calendar heads its rows with an entry
    // no calendar of the account matches; the leaves follow the shown bookings.
    void sections()
    {
        CalendarModel model;
        // The user is a mere visitor of this resource, which is what leaves the second workspace
        // without a bookings heading and without a row for the vault below.
        Resource hidden = workspacetest::resource(u"v1"_s, u"Vault"_s, u"w2"_s);
        hidden.role = MemberRole::Visitor;
        Workspace closed = workspacetest::workspace({ hidden }, std::nullopt, std::nullopt, u"w2"_s);
        Workspace open = workspacetest::workspace(
            { workspacetest::resource(u"r1"_s, u"Room"_s), workspacetest::resource(u"r2"_s, u"Van"_s) });
        model.workspaces().setWorkspaces({ open, closed });
        model.workspaces().setShownBookings({ u"r2"_s });
        // The pending changes are delivered before the sections are built, so they start from the
        // two workspaces and the shown bookings of r2.
        model.deliverChanges();
        WorkspaceSections sections(model, 34, 14, true);
        sections.resize(260, sections.sizeHint().height());
        QVERIFY(sections.heading(u"w1"_s) && sections.heading(u"w2"_s));
        QVERIFY(!sections.bookingsHeading(u"w2"_s));
        QVERIFY(!sections.row(u"v1"_s));
        HeadingRow* bookings = sections.bookingsHeading(u"w1"_s);
        QVERIFY(bookings);
        // Without a bookings calendar the id is put together from the workspace id and the
        // section's title. It cannot equal a calendar's id by being one, so the heading never
        // counts as the active calendar.
        QCOMPARE(bookings->entry().id, u"w1:Bookings"_s);
        QCOMPARE(bookings->entry().name, u"Bookings"_s);
        QCOMPARE(bookings->ids(), (QStringList { u"bookings:r1"_s, u"bookings:r2"_s }));
        QList<BranchLeaf> leaves = sections.leaves(u"w1"_s);
        QCOMPARE(leaves.size(), 2);
        QVERIFY(!leaves[0].shown && leaves[1].shown);
        BookingsRow* room = sections.row(u"r1"_s);
        model.workspaces().toggleBookings(u"r1"_s);
        ModelEnvironment::settle();
        // The same widget is still there after the toggle: the change updates the row in place.
        // Pointers held to a row, such as this one, depend on that.
        QCOMPARE(sections.row(u"r1"_s), room);
        QVERIFY(room->shown());
        QVERIFY(sections.leaves(u"w1"_s)[0].shown);
        // These are exactly the ids of the heading, so the click below meets the case "picked
        // alone" and lets go. The heading is still not selected before it, since being picked and
        // being selected are different states.
        model.overlay().showStructures({ u"bookings:r1"_s, u"bookings:r2"_s }, false);
        ModelEnvironment::settle();
        QVERIFY(!bookings->selected());
        QTest::mouseClick(bookings, Qt::LeftButton, {}, bookings->rect().center());
        QVERIFY(!model.overlay().shownStructures());
    }

    void workspaceEntry_data()
    {
        QTest::addColumn<QString>("calendarId");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("rgb");
        // The model knows one calendar, "wb" in #ef4444, and the workspace has #a855f7. The
        // calendar's colour wins when the id is known. An unknown id is kept as the entry's id,
        // but the colour comes from the workspace; a text that is no colour falls through to the
        // general fallback.
        QTest::newRow("the calendar's colour") << u"wb"_s << u"#a855f7"_s << u"wb"_s << u"#ef4444"_s;
        QTest::newRow("no calendar: the workspace's") << QString() << u"#a855f7"_s << u"w1:Bookings"_s << u"#a855f7"_s;
        QTest::newRow("an unknown calendar: the workspace's") << u"gone"_s << u"#a855f7"_s << u"gone"_s << u"#a855f7"_s;
        QTest::newRow("no colour at all: the fallback")
            << QString() << u"not a colour"_s << u"w1:Bookings"_s << RGB::fallback().hex();
    }
    // The entry a group heading shows: its id, its name and its colour.
    void workspaceEntry()
    {
        QFETCH(QString, calendarId);
        QFETCH(QString, colour);
        QFETCH(QString, id);
        QFETCH(QString, rgb);
        CalendarModel model;
        CalendarInfo bookings = calendarOf(u"wb"_s, u"owner"_s);
        bookings.backgroundColor = u"#ef4444"_s;
        model.calendars().setCalendarInfos({ bookings });
        Workspace hq = workspacetest::workspace({});
        hq.color = colour;
        const CalendarEntry entry = model.workspaces().workspaceEntry(
            calendarId.isNull() ? std::nullopt : std::optional(calendarId), u"Bookings"_s, hq, std::nullopt);
        QCOMPARE(entry.id, id);
        QCOMPARE(entry.name, u"Bookings"_s);
        QCOMPARE(entry.rgb.hex(), rgb);
        QVERIFY(entry.availability);
        // The last argument replaces the title as the entry's name, so the heading can read "HQ"
        // instead of "Availability".
        QCOMPARE(model.workspaces().workspaceEntry(std::nullopt, u"Availability"_s, hq, u"HQ"_s).name, u"HQ"_s);
    }

    void reorder_data()
    {
        // "dy" is the distance of the drag, downwards when positive. The rows are built with a
        // height of 34, half of which is 17: a move of 18 passes the middle of the neighbour and
        // swaps, one of 16 does not. Moves far past either end stop at the last or first place.
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("the second past the third's middle")
            << u"r2"_s << 18.0 << QStringList { u"r1"_s, u"r3"_s, u"r2"_s };
        QTest::newRow("under half sends nothing") << u"r2"_s << 16.0 << QStringList();
        QTest::newRow("far beyond the last") << u"r1"_s << 400.0 << QStringList { u"r2"_s, u"r3"_s, u"r1"_s };
        QTest::newRow("far above the first") << u"r3"_s << -400.0 << QStringList { u"r3"_s, u"r1"_s, u"r2"_s };
    }
    // Dragging a resource's availability row reorders the workspace's
    // resources at once and sends the order, only when it changed.
    void reorder()
    {
        QFETCH(QString, dragged);
        QFETCH(double, dy);
        QFETCH(QStringList, sent);
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        connect(model);
        WorkspaceAvailability rows(model, 34, 14, true, {});
        // The rows are sized to their hint so that they are laid out before the drag, which is
        // judged by their positions.
        rows.resize(260, rows.sizeHint().height());
        StructureRow* row = rows.row(dragged);
        QVERIFY(row && row->resource());
        ListMover* mover = rows.mover(dragged);
        mover->moved(dy);
        // The drag's group carries the workspace id, so it belongs to the resources of this one
        // workspace. Once ended, no drag may be left over.
        QCOMPARE(rows.drag().drag()->group, u"r:w1"_s);
        mover->ended();
        QVERIFY(!rows.drag().drag());
        QStringList order;
        // The order is read before quiet() waits for the server, which is how the test sees that
        // the model changes at once and not only with the answer.
        const std::optional<Workspace> workspace = model.workspaces().workspace(u"w1"_s);
        QVERIFY(workspace);
        for (const Resource& resource : workspace->resources)
            order.append(resource.id);
        quiet();
        const QList<FakeServer::Request> patches = writesTo(u"workspaces/w1"_s);
        if (sent.isEmpty()) {
            QVERIFY(patches.isEmpty());
            QCOMPARE(order, (QStringList { u"r1"_s, u"r2"_s, u"r3"_s }));
            return;
        }
        QCOMPARE(order, sent);
        // One request for the whole drag, with the full list of ids in the new order and not just
        // the moved one: dragging r2 past r3 sends r1, r3, r2.
        QCOMPARE(patches.size(), 1);
        QStringList body;
        for (const QJsonValue& id :
            QJsonDocument::fromJson(patches.first().body).object().value(u"resourceOrder"_s).toArray())
            body.append(id.toString());
        QCOMPARE(body, sent);
        ModelEnvironment::settle();
        // The dragged row is the same widget afterwards; reordering moves rows and does not build
        // new ones.
        QCOMPARE(rows.row(dragged), row);
    }

    // The availability heading: the workspace's name over its resources,
    // their structures as ids, and a "+" only for an editor of the workspace.
    void availabilityHeading()
    {
        CalendarModel model;
        Workspace owned = workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room"_s) });
        owned.role = MemberRole::Owner;
        owned.name = u"HQ"_s;
        Workspace visited = workspacetest::workspace({}, std::nullopt, std::nullopt, u"w2"_s);
        visited.role = MemberRole::Visitor;
        model.workspaces().setWorkspaces({ owned, visited });
        model.deliverChanges();
        WorkspaceAvailability rows(model, 34, 14, true, {});
        HeadingRow* heading = rows.heading(u"w1"_s);
        QCOMPARE(heading->text(), u"HQ"_s);
        QCOMPARE(heading->entry().id, u"w1:Availability"_s);
        // The ids are those of the structures the model derives from the resources, not the
        // resource ids themselves.
        QCOMPARE(
            heading->ids(), QStringList { model.workspaces().structure(*model.workspaces().resource(u"r1"_s)).id });
        QVERIFY(heading->resources());
        auto* add = qobject_cast<ListAddButton*>(heading->accessory());
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        // The "+" opens the flow for a new resource in the workspace of its own heading, here
        // "w1".
        QCOMPARE(model.workspaces().flow(), std::optional(WorkspaceStore::Flow::newResource(u"w1"_s)));
        QVERIFY(!rows.heading(u"w2"_s)->accessory());
        // The second workspace has no resources and its heading is no account calendar, so it has
        // nothing to pick and takes no clicks (see headingLooks()).
        QVERIFY(!rows.heading(u"w2"_s)->selectable());
        // The same owner gets no "+" when the list is built as not editable: the role and the
        // editable flag are both needed.
        WorkspaceAvailability reading(model, 34, 14, false, {});
        QVERIFY(!reading.heading(u"w1"_s)->accessory());
        // Rows stand for their resources; only the editable ones offer editing.
        QVERIFY(rows.row(u"r1"_s)->clickState(false).resourcePresent);
        QVERIFY(rows.row(u"r1"_s)->clickState(false).openPresent);
        QVERIFY(!reading.row(u"r1"_s)->clickState(false).openPresent);
        // A hidden availability draws its leaf in the hidden look.
        QCOMPARE(rows.leaves().size(), 1);
        QVERIFY(rows.leaves().first().shown);
        model.workspaces().toggleShownResource(u"r1"_s);
        ModelEnvironment::settle();
        QVERIFY(!rows.leaves().first().shown);
    }

    // A change of the picks redraws the rows picked before and now: the row
    // let go is drawn unlit again, the new one lit, in both views.
    void picksRedrawTheRows()
    {
        CalendarModel model;
        Workspace hq = workspacetest::workspace(
            { workspacetest::resource(u"r1"_s, u"Room"_s), workspacetest::resource(u"r2"_s, u"Van"_s) });
        model.workspaces().setWorkspaces({ hq });
        model.deliverChanges();
        WorkspaceAvailability rows(model, 34, 14, true, {});
        WorkspaceSections sections(model, 34, 14, true);
        // Availability rows are picked by the id of their structure, which is why it is read from
        // the rows instead of being written out.
        const QString room = rows.row(u"r1"_s)->structure().id;
        const QString van = rows.row(u"r2"_s)->structure().id;
        model.workspaces().showResources({ room }, false);
        ModelEnvironment::settle();
        QVERIFY(rows.row(u"r1"_s)->drawnLit() && !rows.row(u"r2"_s)->drawnLit());
        // With adding false the new pick replaces the old one, so one change has to redraw two
        // rows. If only the newly picked row were redrawn, Room would stay lit.
        model.workspaces().showResources({ van }, false);
        ModelEnvironment::settle();
        QVERIFY(!rows.row(u"r1"_s)->drawnLit() && rows.row(u"r2"_s)->drawnLit());
        model.overlay().showStructures({ u"bookings:r1"_s }, false);
        ModelEnvironment::settle();
        QVERIFY(sections.row(u"r1"_s)->picked() && !sections.row(u"r2"_s)->picked());
        // The picks are shared by both views: picking Room's bookings replaces the pick of Van's
        // availability, so a row in the other widget has to go dark as well.
        QVERIFY(!rows.row(u"r2"_s)->drawnLit());
        model.overlay().showStructures({ u"bookings:r2"_s }, false);
        ModelEnvironment::settle();
        QVERIFY(!sections.row(u"r1"_s)->picked() && sections.row(u"r2"_s)->picked());
        model.navigation().letGoOfPicks();
        ModelEnvironment::settle();
        QVERIFY(!sections.row(u"r2"_s)->picked());
    }

    // A resource's availability row renames the resource, not a structure.
    void resourceRowRenames()
    {
        WorkspaceServer workspaces(m_server);
        serve(workspaces);
        CalendarModel model;
        connect(model);
        WorkspaceAvailability rows(model, 34, 14, true, {});
        StructureRow* row = rows.row(u"r1"_s);
        row->beginRename();
        row->renameField()->setText(u"Big Room"_s);
        // Ending with true commits the text, so no window or key press is needed here; rename()
        // covers those paths.
        row->renameField()->end(true);
        quiet();
        // The write goes to the resource's own path. It is the only one, and the model has the new
        // name too.
        QCOMPARE(writesTo(u"resources/r1"_s).size(), 1);
        QCOMPARE(model.workspaces().resource(u"r1"_s)->name, u"Big Room"_s);
    }

    // Inside the calendar list: the resources' rows are leaves of the
    // Availability tree, the workspace sections come below it.
    void inTheList()
    {
        CalendarModel model;
        Workspace hq = workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room"_s) });
        model.workspaces().setWorkspaces({ hq });
        model.deliverChanges();
        // The callback for a structure does nothing, as this test only looks at the layout.
        CalendarList list(model, 34, 14, [](const Structure&) {});
        list.resize(260, list.sizeHint().height());
        QVERIFY(list.availabilityHeading()->isVisibleTo(&list));
        WorkspaceAvailability* rows = list.workspaceAvailability();
        WorkspaceSections* sections = list.workspaceSections();
        QVERIFY(rows->isVisibleTo(&list) && rows->row(u"r1"_s));
        // The rows are set in by exactly the tree's indent, which puts them where the branches
        // expect their leaves.
        QCOMPARE(rows->x(), int(Branched::indent));
        QVERIFY(sections->y() >= rows->geometry().bottom());
        QCOMPARE(Branched::leaves(&list).size(), 1);
        // The list's height hint has to reach past the sections at the bottom, or the last rows
        // would be cut off in a list sized by it.
        QVERIFY(list.sizeHint().height() >= sections->geometry().bottom());
    }
};

// The class is declared in a .cpp file, so its moc code has to be included after the declaration;
// without that the Q_OBJECT functions have no definition and the test does not link.
TOLVA_TEST_MAIN(WorkspaceSidebarTest)
#include "tst_WorkspaceSidebar.moc"
