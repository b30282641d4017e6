// A launch with a saved connection: the application made afresh opens the
// server the user was signed in to, and its menus offer what it can do.
// These rows come last: the application they leave is the relaunched one.
#include "UserActionsScene.h"
#include "model/workspaces/WorkspacesSection.h"

namespace useractions {

namespace launchrows {

    /// Every menu item by name, in menu order, and whether it is on after a
    /// launch signed in to the demo: at once as the application is made, and
    /// once its lists are `loaded`. An item of the Server menu that names a
    /// server is "server". Only New Workspace and New Resource wait for the
    /// lists (the workspaces); Undo and Redo are off with nothing to undo.
    QList<std::pair<QString, bool>> everyItem(bool loaded)
    {
        QList<std::pair<QString, bool>> items {
            { u"Settings"_s, true },
            { u"Make Tolva the Default Calendar App"_s, true },
            { u"server"_s, true },
            { u"server"_s, true },
            { u"Connect to Another Server"_s, true },
            { u"Sign Out"_s, true },
            { u"Quit"_s, true },
            { u"New Event"_s, true },
            { u"New Workspace"_s, loaded },
            { u"New Resource"_s, loaded },
            { u"Import"_s, true },
            { u"Calendar Subscriptions"_s, true },
            { u"Open Profile"_s, true },
            { u"Undo"_s, false },
            { u"Redo"_s, false },
            { u"Cut"_s, true },
            { u"Copy"_s, true },
            { u"Paste"_s, true },
            { u"Duplicate"_s, true },
            { u"Select All"_s, true },
        };
        for (int days = 1; days <= 10; ++days)
            items.append({ u"Days "_s + QString::number(days), true });
        for (const QString& name : { u"Zoom In"_s, u"Zoom Out"_s, u"Reset Zoom"_s })
            items.append({ name, true });
        for (const QString& size : { u"Default"_s, u"Large"_s, u"Larger"_s })
            items.append({ u"Event Text Size "_s + size, true });
        for (const QString& context : { u"on Calendar"_s, u"in \u2318 Overlay"_s, u"in Pinned Overlay"_s })
            for (const QString& style : { u"Classic"_s, u"Soft"_s, u"White"_s, u"Filled"_s })
                items.append({ u"Event Style "_s + context + u' ' + style, true });
        for (const QString& name :
            { u"Grid Over Events"_s, u"Refresh"_s, u"Setup"_s, u"Availability"_s, u"Sidebar"_s, u"Links"_s,
                u"Bookings"_s, u"Availability Layer"_s, u"Create Poll"_s, u"Notifications"_s, u"Back"_s, u"Today"_s,
                u"Next"_s, u"Previous"_s, u"Minimise"_s, u"Zoom Window"_s, u"Full Screen"_s, u"Sharing"_s })
            items.append({ name, true });
        return items;
    }

    /// Where the menus differ from `expected`: an item in the wrong state, one
    /// missing, one not expected, or the items in another order.
    QStringList differences(const CalendarCommands& commands, const QList<std::pair<QString, bool>>& expected)
    {
        QList<std::pair<QString, bool>> shown;
        for (const QAction* item : commands.allActions())
            shown.append({ item->objectName().isEmpty() ? u"server"_s : item->objectName(), item->isEnabled() });
        QStringList wrong;
        for (qsizetype i = 0; i < std::max(shown.size(), expected.size()); ++i) {
            if (i >= shown.size())
                wrong.append(expected.at(i).first + u" (missing)"_s);
            else if (i >= expected.size())
                wrong.append(shown.at(i).first + u" (not expected)"_s);
            else if (shown.at(i).first != expected.at(i).first)
                wrong.append(shown.at(i).first + u" (where "_s + expected.at(i).first + u" was expected)"_s);
            else if (shown.at(i).second != expected.at(i).second)
                wrong.append(shown.at(i).first + (expected.at(i).second ? u" (off)"_s : u" (on)"_s));
        }
        return wrong;
    }

} // namespace launchrows

void addLaunchRows(const Row& row)
{
    using namespace launchrows;

    row(
        "a launch with a saved connection offers every menu item it can run",
        [](Scene& s) {
            QVERIFY(s.model().connection());
            const QUrl origin = s.model().connection()->origin;
            s.app.reset();
            s.app = std::make_unique<OVCalendarApp>(LaunchOptions {});
            // As made, before anything the model tells has reached the menus:
            // every item reads the targets set during the making.
            const QStringList atOnce = differences(s.app->commands(), everyItem(false));
            QVERIFY2(atOnce.isEmpty(), qPrintable(atOnce.join(u", "_s)));
            endtoend::showWindow(*s.app);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().connection() && s.model().connection()->origin == origin, 10'000);
            s.waitForLoad();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().workspaces().isEmpty(), 10'000);
        },
        [](Scene& s) {
            CalendarCommands& commands = s.app->commands();
            QVERIFY2(
                commands.targets().unsetItems().isEmpty(), qPrintable(commands.targets().unsetItems().join(u", "_s)));
            const QStringList wrong = differences(commands, everyItem(true));
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", "_s)));
            s.pictureBothSchemes(u"end-to-end-relaunch"_s);
        });
}

} // namespace useractions
