/*
 * Moves one number along a curve by subscribing frame() to the shared clock until the curve's
 * duration has passed. The subscription id doubles as the running flag, so stop() serves to
 * cancel, to restart and to finish.
 */
#include "ui/style/Animator.h"

#include "ui/style/Motion.h"

namespace {

bool& enabledFlag()
{
    static bool enabled = true;
    return enabled;
}

} // namespace

Animator::~Animator()
{
    // The clock's subscription captures this object, so it must not outlive it.
    stop();
}

void Animator::start(double from, double to, const Animation& curve, std::function<void()> onFrame)
{
    stop();
    m_from = from;
    m_to = to;
    m_curve = curve;
    m_onFrame = std::move(onFrame);
    if (!animationsEnabled() || (Motion::reduced() && !curve.runsWhenReduced()) || curve.duration() <= 0
        || from == to) {
        // On a jump the callback runs before start() returns, and no subscription is made.
        m_value = to;
        if (m_onFrame)
            m_onFrame();
        return;
    }
    m_value = from;
    m_start = FrameClock::shared().now();
    m_subscription = FrameClock::shared().subscribe([this](double now) { frame(now); });
}

void Animator::animateTo(double to, const Animation& curve, std::function<void()> onFrame)
{
    start(m_value, to, curve, std::move(onFrame));
}

void Animator::jumpTo(double value)
{
    stop();
    m_value = value;
    m_to = value;
}

void Animator::stop()
{
    if (m_subscription) {
        FrameClock::shared().unsubscribe(m_subscription);
        m_subscription = 0;
    }
}

void Animator::frame(double now)
{
    const double elapsed = now - m_start;
    const bool done = elapsed >= m_curve.duration();
    m_value = done ? m_to : m_from + (m_to - m_from) * m_curve.progress(elapsed);
    // Unsubscribing comes before the callback: done afterwards, it would cancel an animation the
    // callback had just started.
    if (done)
        stop();
    // A copy: the callback may start a new animation here, replacing m_onFrame.
    const std::function<void()> callback = m_onFrame;
    if (callback)
        callback();
}

void Animator::setAnimationsEnabled(bool enabled)
{
    enabledFlag() = enabled;
}

bool Animator::animationsEnabled()
{
    return enabledFlag();
}
