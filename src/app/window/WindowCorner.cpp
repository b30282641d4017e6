/*
 * Keeps one corner radius for the whole process, which starts at the extra-rounded value;
 * setRadius() passes each write on by signal, resetForTesting() changes it silently.
 */
#include "app/window/WindowCorner.h"

#include "app/window/WindowGeometry.h"

WindowCorner& WindowCorner::shared()
{
    static WindowCorner* corner = [] {
        auto* made = new WindowCorner;
        made->m_radius = windowmetrics::cornerRadius;
        return made;
    }();
    return *corner;
}

void WindowCorner::setRadius(double radius)
{
    m_radius = radius;
    Q_EMIT radiusChanged(radius);
}

void WindowCorner::resetForTesting()
{
    shared().m_radius = windowmetrics::cornerRadius;
}
