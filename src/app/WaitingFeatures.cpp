#include "app/WaitingFeatures.h"

using namespace Qt::StringLiterals;

namespace waiting {

const QStringList& menuItems()
{
    static const QStringList items {
        // Workspaces and resources.
        u"New Workspace"_s,
        u"New Resource"_s,
    };
    return items;
}

const QStringList& keyTargets()
{
    // Every key target is set.
    static const QStringList targets;
    return targets;
}

const QStringList& linkHosts()
{
    // In-app notifications, days from the notifier, joining a workspace.
    static const QStringList hosts { u"notification"_s, u"day"_s, u"join"_s };
    return hosts;
}

} // namespace waiting
