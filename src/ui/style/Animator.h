#pragma once

#include "ui/style/Animation.h"
#include "ui/style/FrameClock.h"

#include <functional>

/// One animated number, driven by the shared frame clock. A view keeps one
/// per animated property, starts it when its state changes, and reads value()
/// when it paints. Under reduced motion, or with animations switched off,
/// start() jumps straight to the end. Main thread only.
class Animator {
public:
    Animator() = default;
    explicit Animator(double value)
        : m_value(value)
        , m_to(value)
    {
    }
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    /// Animates from `from` to `to`; `onFrame` runs after every step (and once
    /// at the end), typically to ask for a repaint.
    void start(double from, double to, const Animation& curve, std::function<void()> onFrame);
    /// Animates from the current value.
    void animateTo(double to, const Animation& curve, std::function<void()> onFrame);
    /// Stops where it is and holds `value`.
    void jumpTo(double value);
    void stop();

    double value() const { return m_value; }
    /// Where the running (or last) animation ends.
    double target() const { return m_to; }
    bool isRunning() const { return m_subscription != 0; }

    /// Switches every animation off (tests, or a preference): start() jumps.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

private:
    void frame(double now);

    double m_value = 0;
    double m_from = 0;
    double m_to = 0;
    double m_start = 0;
    Animation m_curve = Animation::linear(0);
    std::function<void()> m_onFrame;
    FrameClock::Id m_subscription = 0;
};
