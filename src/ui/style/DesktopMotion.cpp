/*
 * Keeps one lazily made object that turns the portal's enable-animations value into a
 * reduced-motion flag.
 */
#include "ui/style/DesktopMotion.h"

#include "ui/style/PortalSettings.h"

using namespace Qt::StringLiterals;

namespace {

const QString group = u"org.gnome.desktop.interface"_s;
const QString key = u"enable-animations"_s;

// Never destroyed at exit: the bus connection it listens on may already be gone.
DesktopMotion*& instance()
{
    static DesktopMotion* motion = nullptr;
    return motion;
}

} // namespace

DesktopMotion& DesktopMotion::shared()
{
    // A reference to the static pointer, so the assignment below is kept for later calls.
    DesktopMotion*& motion = instance();
    if (!motion)
        motion = new DesktopMotion;
    return *motion;
}

void DesktopMotion::resetForTesting()
{
    delete instance();
    instance() = nullptr;
}

DesktopMotion::DesktopMotion()
{
    // Parented to this object, so deleting the instance also ends the listener whose callback
    // captures it.
    new PortalSettings(
        group, { key }, [this](const QString&, const QVariant& value) { apply(value); }, this);
}

void DesktopMotion::apply(const QVariant& enableAnimations)
{
    // A value of another type leaves the last known state in place.
    if (enableAnimations.typeId() == QMetaType::Bool)
        m_reduced = !enableAnimations.toBool();
}
