#pragma once

#include <QPointF>

/// A timing curve: a damped spring, a fixed-length ease, or a cubic Bézier.
/// progress() maps seconds since the start to the share of the way done:
/// 0 at the start, 1 from the end on (a spring may overshoot on the way).
class Animation {
public:
    enum class Kind { Spring, Linear, EaseIn, EaseOut, EaseInOut, Bezier };

    /// A spring that settles in about `response` seconds per oscillation,
    /// with `dampingFraction` 1 for no overshoot and less for a bounce.
    static Animation spring(double response, double dampingFraction);
    static Animation linear(double duration);
    static Animation easeIn(double duration);
    static Animation easeOut(double duration);
    static Animation easeInOut(double duration);
    static Animation bezier(double duration, QPointF c1, QPointF c2);

    // The window's shared curves.
    /// The slide of panels and chrome: Motion::t of `seconds` on the slide
    /// curve (0.32, 0.72, 0, 1); instant under reduced motion.
    static Animation ovSlide(double seconds = 0.5);
    /// The fade with which a hover highlight goes away: an ease-out over
    /// Motion::t(0.4). It runs even under reduced motion.
    static const Animation& ovFadeOut();

    /// The same curve, run by Animator even under reduced motion (fades).
    Animation evenWhenReduced() const;
    bool runsWhenReduced() const { return m_evenReduced; }

    Kind kind() const { return m_kind; }
    /// Seconds until the animation has come to rest (a spring: within 0.1% of its end).
    double duration() const { return m_duration; }
    double response() const { return m_response; }
    double dampingFraction() const { return m_damping; }

    double progress(double elapsed) const;

    friend bool operator==(const Animation&, const Animation&) = default;

private:
    Animation(Kind kind, double duration)
        : m_kind(kind)
        , m_duration(duration)
    {
    }

    double springAt(double t) const;
    Animation withKind(Kind kind) const;

    Kind m_kind;
    double m_duration = 0;
    double m_response = 0;
    double m_damping = 1;
    QPointF m_c1;
    QPointF m_c2;
    bool m_evenReduced = false;
};

/// The unit cubic Bézier from (0, 0) to (1, 1), as CSS cubic-bezier() reads it.
class CubicBezier {
public:
    CubicBezier(QPointF c1, QPointF c2)
        : m_c1(c1)
        , m_c2(c2)
    {
    }
    /// The curve's y where its x is `x` (clamped to 0...1).
    double yAt(double x) const;

private:
    QPointF m_c1;
    QPointF m_c2;
};
