#pragma once

#include <QPoint>
#include <QPointF>
#include <Qt>

#include <optional>

/// One scroll event as the canvas reads it, whatever device sent it.
struct WheelInput {
    enum class Phase { None, Began, Changed, Ended, Cancelled };

    /// Points for a precise device (touchpad), notches for a wheel. Positive
    /// dy scrolls toward earlier hours, positive dx toward earlier days.
    double dx = 0;
    double dy = 0;
    bool precise = false;
    Phase phase = Phase::None;
    bool momentum = false; ///< inertia the platform sends after the fingers lift
    bool command = false; ///< Ctrl
    bool option = false; ///< Alt
    double time = 0; ///< seconds
};

/// Turns Qt's wheel deltas into a WheelInput. Touchpads give pixel deltas,
/// or on X11 angle deltas in fractions of a notch; mice give whole notches of
/// 120. Some compositors send begin/update/end phases for a mouse wheel too,
/// so the deltas decide the device, not the phases.
namespace wheelclassifier {

/// Points scrolled per notch when a touchpad reports only angle deltas.
inline constexpr double pointsPerNotch = 30;

inline WheelInput classify(
    QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase, Qt::KeyboardModifiers modifiers, double time)
{
    WheelInput input;
    input.command = modifiers.testFlag(Qt::ControlModifier);
    input.option = modifiers.testFlag(Qt::AltModifier);
    input.time = time;
    const bool wholeNotches
        = !angleDelta.isNull() && angleDelta.x() % 120 == 0 && angleDelta.y() % 120 == 0 && pixelDelta.isNull();
    if (!pixelDelta.isNull()) {
        input.precise = true;
        input.dx = pixelDelta.x();
        input.dy = pixelDelta.y();
    } else if (wholeNotches) {
        input.dx = angleDelta.x() / 120.0;
        input.dy = angleDelta.y() / 120.0;
    } else {
        input.precise = true;
        input.dx = angleDelta.x() / 120.0 * pointsPerNotch;
        input.dy = angleDelta.y() / 120.0 * pointsPerNotch;
    }
    if (!input.precise)
        return input; // a wheel: its phases, if any, mean nothing
    switch (phase) {
    case Qt::ScrollBegin:
        input.phase = WheelInput::Phase::Began;
        break;
    case Qt::ScrollUpdate:
        input.phase = WheelInput::Phase::Changed;
        break;
    case Qt::ScrollEnd:
        input.phase = WheelInput::Phase::Ended;
        break;
    case Qt::ScrollMomentum:
        input.momentum = true;
        break;
    case Qt::NoScrollPhase:
        break;
    }
    return input;
}

} // namespace wheelclassifier

/// The state of the scroll gesture in progress.
struct WheelTracker {
    enum class Axis { None, Vertical, Horizontal };

    Axis trackAxis = Axis::None; ///< the lock of a precise gesture
    Axis axis = Axis::None; ///< the lock of wheel notches
    bool sideways = false; ///< a horizontal swipe is followed
    double swipeVelocity = 0; ///< points per second
    double swipeAt = 0; ///< time of the last horizontal swipe event
    double lastAt = -1; ///< time of the last precise event
    bool phased = false; ///< the device sends phases
    quint64 idleEnd = 0; ///< the pending end of a swipe without phases
    quint64 zoomEnd = 0; ///< the pending end of an Alt+wheel zoom

    /// Seconds without events that end a swipe whose device sends no end.
    static constexpr double idle = 0.12;
};
