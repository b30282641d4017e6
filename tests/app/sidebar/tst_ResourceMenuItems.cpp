// A resource row's menu: which entries show for which role, and what the
// copies put on the clipboard.
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"

#include "app/sidebar/ResourceMenuItems.h"
#include "app/sidebar/StructureRow.h"
#include "model/core/ModelHosts.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

class TestResourceMenuItems : public ModelSuite {
    Q_OBJECT

private:
    static QStringList titles(const QMenu& menu)
    {
        QStringList out;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                out.append(u"—"_s);
            else
                out.append(action->text());
            if (!action->isEnabled())
                out.last() += u" (off)"_s;
        }
        return out;
    }

    static QAction* action(const QMenu& menu, const QString& title)
    {
        for (QAction* one : menu.actions())
            if (one->text() == title)
                return one;
        return nullptr;
    }

private Q_SLOTS:
    // The first four entries only for those who may edit; Hide or Show by `shown`.
    void entries_data()
    {
        QTest::addColumn<std::optional<MemberRole>>("role");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("expected");
        const QStringList all { u"Rename"_s, u"Copy Sharing Code"_s, u"Copy Invite Link"_s, u"Members…"_s };
        QTest::addRow("no role, shown") << std::optional<MemberRole>() << true << (all + QStringList { u"Hide"_s });
        QTest::addRow("owner, hidden") << std::optional(MemberRole::Owner) << false
                                       << (all + QStringList { u"Show"_s });
        QTest::addRow("editor") << std::optional(MemberRole::Editor) << true << QStringList { u"Hide"_s };
        QTest::addRow("visitor") << std::optional(MemberRole::Visitor) << false << QStringList { u"Show"_s };
    }
    void entries()
    {
        QFETCH(std::optional<MemberRole>, role);
        QFETCH(bool, shown);
        QFETCH(QStringList, expected);
        CalendarModel model;
        Resource room = workspacetest::resource(u"r1"_s, u"Room 1"_s);
        room.role = role;
        model.workspaces().replace(workspacetest::workspace({ room }));
        int renames = 0;
        QMenu menu;
        ResourceMenuItems(model, room, shown, [&] { ++renames; }).fill(&menu);
        QCOMPARE(titles(menu), expected);
        QCOMPARE(ResourceMenuItems::titles(room, shown), expected);
        if (QAction* rename = action(menu, u"Rename"_s)) {
            rename->trigger();
            QCOMPARE(renames, 1);
        }
        // The last entry shows or hides the room's availability.
        const bool before = model.workspaces().isShown(room);
        menu.actions().last()->trigger();
        QCOMPARE(model.workspaces().isShown(room), !before);
    }

    // A stored sharing code is copied silently, without a request; without a
    // connection no invite link comes back, so nothing is copied or said.
    void copies()
    {
        QStringList copied;
        Pasteboard::install([&](const QString& text) { copied.append(text); });
        CalendarModel model;
        Resource room = workspacetest::resource(u"r1"_s, u"Room 1"_s);
        room.shareCode = Resource::ShareCode { u"ROOM-1"_s, MemberRole::Visitor, false };
        model.workspaces().replace(workspacetest::workspace({ room }));
        QMenu menu;
        ResourceMenuItems(model, room, true, {}).fill(&menu);
        action(menu, u"Copy Sharing Code"_s)->trigger();
        QTRY_COMPARE(copied, QStringList { u"ROOM-1"_s });
        QVERIFY(!model.toast());
        action(menu, u"Copy Invite Link"_s)->trigger();
        QTest::qWait(20);
        QCOMPARE(copied, QStringList { u"ROOM-1"_s });
        QVERIFY(!model.toast());
        Pasteboard::install(nullptr);
    }

    // A row that stands for a resource carries its entries first in its menu,
    // then the row's own look and deletion, with no second "Rename".
    void onTheRow()
    {
        CalendarModel model;
        const Resource room = workspacetest::resource(u"r1"_s, u"Room 1"_s);
        model.workspaces().replace(workspacetest::workspace({ room }));
        StructureRow row(model, model.workspaces().structure(room), 34, 14, {});
        QMenu plain;
        row.fillMenu(&plain);
        QVERIFY(!titles(plain).contains(u"Copy Invite Link"_s));
        row.setResource(room);
        QMenu menu;
        row.fillMenu(&menu);
        const QStringList entries = ResourceMenuItems::titles(room, true);
        const QStringList all = titles(menu);
        QCOMPARE(all.mid(0, entries.size()), entries);
        QVERIFY(all.contains(u"Stripes"_s));
        QCOMPARE(all.count(u"Rename"_s), entries.count(u"Rename"_s));
        QCOMPARE(all.contains(u"Delete…"_s), room.canEdit());
        action(menu, u"Rename"_s)->trigger();
        QVERIFY(row.renaming());
    }
};

TOLVA_TEST_MAIN(TestResourceMenuItems)
#include "tst_ResourceMenuItems.moc"
