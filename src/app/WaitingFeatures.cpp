#include "app/WaitingFeatures.h"

using namespace Qt::StringLiterals;

namespace waiting {

const QStringList& menuItems()
{
    // Every menu item's target is set.
    static const QStringList items;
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
    // Every host the application knows is read now.
    static const QStringList hosts;
    return hosts;
}

} // namespace waiting
