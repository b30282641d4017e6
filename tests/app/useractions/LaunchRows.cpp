// A launch with a saved connection: the application made afresh opens the
// server the user was signed in to, and its menus offer what it can do.
// These rows come last: the application they leave is the relaunched one.
#include "UserActionsScene.h"
#include "model/WorkspacesSection.h"

namespace useractions {

namespace launchrows {

    /// Every menu item whose state follows the connection and its targets,
    /// by name, and whether it is on after a launch signed in to the demo.
    QList<std::pair<QString, bool>> signedInItems()
    {
        return {
            { u"New Event"_s, true },
            { u"New Workspace"_s, true },
            { u"New Resource"_s, true },
            { u"Import"_s, true },
            { u"Calendar Subscriptions"_s, true },
            { u"Setup"_s, true },
            { u"Create Poll"_s, true },
            { u"Notifications"_s, true },
            { u"Sharing"_s, true },
            { u"Refresh"_s, true },
            { u"Undo"_s, false },
            { u"Redo"_s, false },
        };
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
            endtoend::showWindow(*s.app);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().connection() && s.model().connection()->origin == origin, 10'000);
            s.waitForLoad();
            QTRY_VERIFY_WITH_TIMEOUT(!s.model().workspaces().workspaces().isEmpty(), 10'000);
        },
        [](Scene& s) {
            CalendarCommands& commands = s.app->commands();
            QVERIFY2(
                commands.targets().unsetItems().isEmpty(), qPrintable(commands.targets().unsetItems().join(u", "_s)));
            QStringList wrong;
            for (const auto& [name, on] : signedInItems()) {
                QAction* item = commands.action(name);
                if (!item)
                    wrong.append(name + u" (missing)"_s);
                else if (item->isEnabled() != on)
                    wrong.append(name + (on ? u" (off)"_s : u" (on)"_s));
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", "_s)));
            s.pictureBothSchemes(u"end-to-end-relaunch"_s);
        });
}

} // namespace useractions
