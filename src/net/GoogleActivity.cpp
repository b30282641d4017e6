/*
 * Counts overlapping requests through paired begin() and end() calls on one shared object, and
 * delays the switch back to inactive until the count has settled at 0.
 */
#include "net/GoogleActivity.h"

#include <algorithm>

namespace {

std::unique_ptr<GoogleActivity>& instance()
{
    static std::unique_ptr<GoogleActivity> activity;
    return activity;
}

} // namespace

GoogleActivity& GoogleActivity::shared()
{
    std::unique_ptr<GoogleActivity>& activity = instance();
    if (!activity)
        activity.reset(new GoogleActivity);
    return *activity;
}

void GoogleActivity::resetForTesting()
{
    instance().reset();
}

void GoogleActivity::begin()
{
    ++m_count;
    Q_EMIT countChanged();
    // Drops a pending switch-off, so a request within 600 ms of the last end keeps the indicator
    // on.
    m_settle.reset();
    setActive(true);
}

void GoogleActivity::end()
{
    m_count = std::max(0, m_count - 1);
    Q_EMIT countChanged();
    if (m_count > 0)
        return;
    m_settle = Clock::shared().schedule(kSettle, [this] {
        if (m_count == 0)
            setActive(false);
    });
}

void GoogleActivity::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
