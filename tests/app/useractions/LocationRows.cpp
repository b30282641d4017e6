// The location field of the card, the combined picks over the sidebar's
// foot and a resource row's menu, against the test server: the field offers
// the workspaces' rooms tagged with their availability over the draft's
// span beside the place suggestions, and picks one; the strip spells out
// the picked rooms and drops the one whose pill is clicked; "Copy Invite
// Link" copies the link and says so.
#include "../UserActionsScene.h"
#include "model/overlay/OverlaySection.h"
#include "model/queue/EditQueueSection.h"

#include "app/chrome/CombinedPicks.h"
#include "app/chrome/Sidebar.h"
#include "app/panel/LocationField.h"
#include "app/sidebar/CalendarList.h"
#include "app/sidebar/ResourceMenuItems.h"
#include "app/sidebar/StructureRow.h"
#include "app/sidebar/WorkspaceAvailability.h"
#include "app/when/DropAnchor.h"
#include "model/workspaces/WorkspacesSection.h"
#include "platform/PlaceSearch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace useractions {

namespace locationrows {

    /// Suggests the same two places for every text.
    class HarbourPlaces : public PlaceSearch {
    public:
        QCoro::Task<std::optional<Place>> search(QString) override { co_return std::nullopt; }
        QCoro::Task<QList<Place>> suggest(QString, int) override
        {
            co_return QList<Place> { { u"Harbour Cafe"_s, u"Quay Road 2, Port Town"_s },
                { u"Harbour Museum"_s, std::nullopt } };
        }
    };

    HarbourPlaces& places()
    {
        static HarbourPlaces shared;
        return shared;
    }

    void ready(Scene& s)
    {
        QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
        s.server->clearRequests();
    }

    LocationField* field(Scene& s)
    {
        for (LocationField* each : s.window().findChildren<LocationField*>())
            if (each->isVisible())
                return each;
        return nullptr;
    }

    CombinedPicks* strip(Scene& s)
    {
        for (CombinedPicks* each : s.window().findChildren<CombinedPicks*>())
            if (each->isVisible())
                return each;
        return nullptr;
    }

    /// What the menu put on the clipboard.
    QString& copied()
    {
        static QString text;
        return text;
    }

    QString structureOf(Scene& s, const QString& resourceId)
    {
        return s.model().workspaces().structure(*s.model().workspaces().resource(resourceId)).id;
    }

} // namespace locationrows

void addLocationRows(const Row& row)
{
    using namespace locationrows;

    // A draft on Wednesday at 10, when Room 4 is open and free: focusing its
    // location and typing "ha" offers Harbour's two rooms, tagged, then the places;
    // Down twice and Return put Room 4 with its address into the field.
    row(
        "the location field offers tagged rooms and places and picks one",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            PlaceSearch::install(&places());
            s.drawDraft(s.tuesday.addDays(1), 10 * 60);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(field(s), 3'000);
            // A new draft's title takes the keys first.
            QTRY_VERIFY_WITH_TIMEOUT(s.titleField() && s.titleField()->hasFocus(), 3'000);
            LocationField* location = field(s);
            QWidget* text = location->editor()->viewport();
            QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            QTRY_VERIFY(location->focused());
            QTest::keyClicks(location->editor(), u"ha"_s);
            QTRY_COMPARE_WITH_TIMEOUT(location->matches().size(), 4, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(
                location->states().contains(u"room4"_s) && location->states().contains(u"booth"_s), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(location->anchor()->isOpen(), 3'000);
            s.seen.append(LocationField::stateText(location->states().value(u"room4"_s)));
            s.seen.append(LocationField::stateText(location->states().value(u"booth"_s)));
            s.seen.append(QString::number(location->list()->height()));
            // A change of scheme gives the draft's title the keys again: the
            // field takes them back before each picture.
            const std::optional<bool> before = ColorScheme::isDark(&s.window());
            for (const bool dark : { true, false }) {
                ColorScheme::setDark(&s.window(), dark);
                QTest::qWait(400);
                location = field(s);
                QVERIFY(location);
                QWidget* again = location->editor()->viewport();
                QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
                QTRY_VERIFY(location->focused());
                QTRY_VERIFY_WITH_TIMEOUT(location->anchor()->isOpen(), 3'000);
                QTest::qWait(100);
                const QString fault = keepPicture(
                    s.window(), u"end-to-end-location-drop-down-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s));
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
            ColorScheme::setDark(&s.window(), before);
            QTest::qWait(100);
            location = field(s);
            QWidget* back = location->editor()->viewport();
            QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
            QTRY_VERIFY(location->focused());
            QCOMPARE(location->text(), u"ha"_s);
            QTRY_COMPARE(location->matches().size(), 4);
            // Up back to no highlighted row, wherever the pointer left it.
            while (location->highlighted())
                QTest::keyClick(location->editor(), Qt::Key_Up);
            // Equal scores go by name: the booth, then Room 4.
            QCOMPARE(std::get<Resource>(location->matches().value(1)).id, u"room4"_s);
            QTest::keyClick(location->editor(), Qt::Key_Down);
            QTest::keyClick(location->editor(), Qt::Key_Down);
            QTest::keyClick(location->editor(), Qt::Key_Return);
        },
        [](Scene& s) {
            PlaceSearch::install(nullptr);
            // The booth is open only on Tuesday and Thursday afternoons.
            QCOMPARE(s.seen.value(0), u"Available"_s);
            QCOMPARE(s.seen.value(1), u"Closed"_s);
            // Two rooms, a divider and two places: 4 × 26 + 9 + 8.
            QCOMPARE(s.seen.value(2), u"121"_s);
            LocationField* location = field(s);
            QVERIFY(location);
            QCOMPARE(location->text(), u"Room 4, 12 Quay Road"_s);
            QTRY_VERIFY(!location->focused());
            QVERIFY(location->current());
            QCOMPARE(location->current()->id, u"room4"_s);
            QVERIFY(!location->anchor()->shown());
            QVERIFY(!s.server->requestsTo(u"/api/v1/admin/resources/room4/availability"_s).isEmpty());
        });

    // The planning's place backspaced away saves nothing while the user may
    // still type the next one; Return saves the place typed.
    row(
        "an emptied location is saved only when the new one is committed",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.clickEvent(u"planning"_s);
            QTRY_VERIFY_WITH_TIMEOUT(field(s) && field(s)->text() == u"Studio B"_s, 5'000);
            s.server->clearRequests();
            QWidget* text = field(s)->editor()->viewport();
            QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            QTRY_VERIFY(field(s)->focused());
            field(s)->editor()->moveCursor(QTextCursor::End);
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(field(s)->editor(), Qt::Key_Backspace);
            QCOMPARE(field(s)->text(), QString());
            s.settle(EditQueueSection::editWait.count() + 500);
            s.seen = QStringList { describe(writes(*s.server)) };
            QVERIFY(!WindowModal::shared().isUp(&s.window()));
            QTest::keyClicks(field(s)->editor(), u"Pier 4"_s);
            QTest::keyClick(field(s)->editor(), Qt::Key_Return);
        },
        [](Scene& s) {
            QVERIFY2(s.seen.value(0).isEmpty(), qPrintable(s.seen.value(0)));
            const auto sent = [&s] {
                const QList<FakeServer::Request> all = writes(*s.server);
                return std::any_of(all.cbegin(), all.cend(),
                    [](const FakeServer::Request& request) { return request.body.contains("Pier 4"); });
            };
            QTRY_VERIFY2_WITH_TIMEOUT(sent(), qPrintable(describe(writes(*s.server))), 8'000);
            for (const FakeServer::Request& request : writes(*s.server))
                QVERIFY2(!request.body.contains("\"location\":\"\""), qPrintable(describe({ request })));
            s.key(Qt::Key_Escape);
        });

    // Two rooms picked: the sidebar's foot spells them out; a click on Room 4's
    // pill drops it alone, and the clear button the rest.
    row(
        "combined picks show the picked rooms and drop the clicked one",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.model().workspaces().showResources({ structureOf(s, u"room4"_s), structureOf(s, u"booth"_s) }, false);
            QTRY_VERIFY_WITH_TIMEOUT(strip(s), 3'000);
            s.seen = strip(s)->sequence();
            s.settle();
            s.pictureBothSchemes(u"end-to-end-sidebar-combined-picks"_s);
            PickPill* room4 = strip(s)->pills().first();
            Scene::click(room4);
        },
        [](Scene& s) {
            QCOMPARE(s.seen, (QStringList { u"Room 4"_s, u"+"_s, u"Podcast Booth"_s, u"∩"_s, u"Me"_s }));
            QTRY_COMPARE_WITH_TIMEOUT(s.model().workspaces().pickedResources().size(), 1, 3'000);
            QCOMPARE(s.model().workspaces().pickedResources().first().id, u"booth"_s);
            QTRY_COMPARE(strip(s)->sequence(), (QStringList { u"Podcast Booth"_s, u"∩"_s, u"Me"_s }));
            Scene::click(strip(s)->clearButton());
            QTRY_VERIFY_WITH_TIMEOUT(!strip(s), 3'000);
            QVERIFY(!s.model().overlay().shownStructures());
        });

    // Room 4's row in the sidebar: its menu opens with the resource's entries,
    // and "Copy Invite Link" copies the server's link and says so.
    row(
        "a resource row's menu copies an invite link",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            StructureRow* row = nullptr;
            for (Sidebar* bar : s.window().findChildren<Sidebar*>())
                if (bar->isVisible() && bar->list()->workspaceAvailability())
                    row = bar->list()->workspaceAvailability()->row(u"room4"_s);
            QVERIFY(row);
            QVERIFY(row->resource());
            QMenu menu;
            row->fillMenu(&menu);
            for (QAction* action : menu.actions())
                s.seen.append(action->text());
            copied().clear();
            Pasteboard::install([](const QString& text) { copied() = text; });
            for (QAction* action : menu.actions())
                if (action->text() == u"Copy Invite Link"_s)
                    action->trigger();
        },
        [](Scene& s) {
            const QStringList entries = ResourceMenuItems::titles(*s.model().workspaces().resource(u"room4"_s), true);
            // After the availability's own "Edit availability …" when the list is editable.
            const qsizetype first = !s.seen.isEmpty() && s.seen.first().startsWith(u"Edit availability"_s) ? 1 : 0;
            QCOMPARE(s.seen.mid(first, entries.size()), entries);
            QTRY_VERIFY_WITH_TIMEOUT(!copied().isEmpty(), 5'000);
            Pasteboard::install([](const QString& text) { QGuiApplication::clipboard()->setText(text); });
            QTRY_COMPARE_WITH_TIMEOUT(s.model().toast().value_or(QString()), u"Invite Link Copied"_s, 3'000);
            QVERIFY2(copied().startsWith(u"http"_s), qPrintable(copied()));
            // The server made one link invitation for it.
            QVERIFY(!s.server->requestsTo(u"/api/v1/admin/workspaces/harbour/invites"_s).isEmpty());
        });
}

} // namespace useractions
