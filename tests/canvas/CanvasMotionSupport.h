#pragma once

// Scrolling the hours and shifting the days as the user does, through the
// canvas's wheel handling, for suites that need a canvas scrolled or its
// days part-way shifted before they look.

#include "canvas/CalendarCanvas.h"
#include "canvas/WheelClassifier.h"
#include "ui/style/FrameClock.h"

namespace canvasmotion {

/// Scrolls the hours with two fingers on a touchpad until `scrollY` is at the
/// body's top edge (the canvas clamps it to the day), then lifts them.
inline void scrollTo(CalendarCanvas& canvas, double scrollY)
{
    const double at = FrameClock::shared().now();
    const double dy = canvas.viewport().scrollY - scrollY;
    canvas.scrolled({ 0, dy, true, WheelInput::Phase::Began, false, false, false, at });
    canvas.scrolled({ 0, 0, true, WheelInput::Phase::Ended, false, false, false, at });
}

/// Swipes the days `days` columns on (toward later days) with two fingers on
/// a touchpad and keeps the fingers down: the days stand where the swipe left
/// them, part of a day included. A swipe of 3 days or more settles its whole
/// days with the host on the way.
inline void swipeBy(CalendarCanvas& canvas, double days)
{
    const double at = FrameClock::shared().now();
    canvas.scrolled({ -days * canvas.dayWidth(), 0, true, WheelInput::Phase::Began, false, false, false, at });
}

/// Lifts the fingers of a swipe after they rested: the days fling to the
/// nearest whole day without speed.
inline void liftFingers(CalendarCanvas& canvas)
{
    const double at = FrameClock::shared().now() + 1;
    canvas.scrolled({ 0, 0, true, WheelInput::Phase::Ended, false, false, false, at });
}

} // namespace canvasmotion
