/*
 * Turns elapsed seconds into a share of the way done, by evaluating a spring equation or solving a
 * cubic Bézier. The named eases are Béziers with another kind stamped on, so progress() sends them
 * through the same solver. A spring has no length of its own: spring() samples springAt() once to
 * find when it comes to rest and stores that as the duration. progress() relies on the duration to
 * end a curve at exactly 1.
 */
#include "ui/style/Animation.h"

#include "ui/style/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double cubic(double a, double b, double t)
{
    // One axis of the Bézier with end points 0 and 1 and control values a, b.
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double cubicSlope(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

} // namespace

double CubicBezier::yAt(double x) const
{
    x = std::clamp(x, 0.0, 1.0);
    if (x <= 0 || x >= 1)
        return x;
    // Newton first, bisection when the slope is too flat to trust.
    double t = x;
    // x and y both depend on a parameter t, so the t for this x has to be found first. On
    // easeOut's curve at x = 0.5, t = 0.5 gives x 0.3425 and slope 1.185, so the next t is about
    // 0.633.
    for (int i = 0; i < 8; ++i) {
        const double error = cubic(m_c1.x(), m_c2.x(), t) - x;
        if (std::abs(error) < 1e-9)
            return cubic(m_c1.y(), m_c2.y(), t);
        const double slope = cubicSlope(m_c1.x(), m_c2.x(), t);
        if (std::abs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    // Halving relies on x growing with t, which holds while both control points have an x in
    // 0...1.
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = cubic(m_c1.x(), m_c2.x(), t);
        if (std::abs(value - x) < 1e-9)
            break;
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return cubic(m_c1.y(), m_c2.y(), t);
}

Animation Animation::spring(double response, double dampingFraction)
{
    Animation animation(Kind::Spring, 0);
    // springAt() divides by the response, and a spring without damping would never come to rest.
    animation.m_response = std::max(response, 1e-3);
    animation.m_damping = std::max(dampingFraction, 1e-3);
    // Rest: the last moment the spring is still 0.1% or more away from its end.
    constexpr double step = 1.0 / 240.0;
    // A bouncing spring passes through 1 and leaves it again, so the scan can't stop at the first
    // close sample. Response 0.5 with damping 1 gives about 0.74 s; the scan ends at 10 s.
    double rest = 0;
    for (double t = 0; t < 10.0; t += step) {
        if (std::abs(1 - animation.springAt(t)) >= 1e-3)
            rest = t + step;
    }
    animation.m_duration = rest;
    return animation;
}

Animation Animation::linear(double duration)
{
    return Animation(Kind::Linear, duration);
}

Animation Animation::easeIn(double duration)
{
    return bezier(duration, { 0.42, 0 }, { 1, 1 }).withKind(Kind::EaseIn);
}

Animation Animation::easeOut(double duration)
{
    return bezier(duration, { 0, 0 }, { 0.58, 1 }).withKind(Kind::EaseOut);
}

Animation Animation::easeInOut(double duration)
{
    return bezier(duration, { 0.42, 0 }, { 0.58, 1 }).withKind(Kind::EaseInOut);
}

Animation Animation::bezier(double duration, QPointF c1, QPointF c2)
{
    Animation animation(Kind::Bezier, duration);
    animation.m_c1 = c1;
    animation.m_c2 = c2;
    return animation;
}

Animation Animation::ovSlide(double seconds)
{
    const double duration = Motion::reduced() ? 0.0 : Motion::t(seconds);
    return bezier(duration, { 0.32, 0.72 }, { 0, 1 });
}

const Animation& Animation::ovFadeOut()
{
    static const Animation fade = easeOut(Motion::t(0.4)).evenWhenReduced();
    return fade;
}

Animation Animation::evenWhenReduced() const
{
    Animation copy = *this;
    copy.m_evenReduced = true;
    return copy;
}

Animation Animation::withKind(Kind kind) const
{
    // progress() treats the kinds of Bézier alike, but equality compares the tag.
    Animation copy = *this;
    copy.m_kind = kind;
    return copy;
}

double Animation::progress(double elapsed) const
{
    if (elapsed <= 0)
        return 0;
    // This also catches a duration of 0 before the divisions below.
    if (elapsed >= m_duration)
        return 1;
    switch (m_kind) {
    case Kind::Spring:
        return springAt(elapsed);
    case Kind::Linear:
        return elapsed / m_duration;
    case Kind::EaseIn:
    case Kind::EaseOut:
    case Kind::EaseInOut:
    case Kind::Bezier:
        return CubicBezier(m_c1, m_c2).yAt(elapsed / m_duration);
    }
    return 1;
}

// A unit mass on a spring of stiffness (2π / response)², released at 0 with no
// speed towards 1, damped by the given fraction of critical damping.
double Animation::springAt(double t) const
{
    const double omega = 2 * std::numbers::pi / m_response;
    const double zeta = m_damping;
    if (zeta < 1) {
        // Below critical damping the spring overshoots: response 0.5 and damping 0.5 peak about
        // 16% past the end after 0.29 s.
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * t);
        return 1 - envelope * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    // Critical damping needs its own formula, as both others would divide by zero here.
    if (zeta == 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}
