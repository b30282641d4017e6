#pragma once

#include "ui/style/Animation.h"

#include <optional>

/// The application's animation constants: the speed-up of longer animations,
/// the presets that buttons, rows and modals use, the press scales, the
/// window-slide curve, and the desktop's reduce-motion setting.
class Motion {
public:
    Motion() = delete;

    static constexpr double speed = 1.5;
    static constexpr double dimSeconds = 0.18;
    static constexpr double modalOutSeconds = 0.12;

    /// Whether the desktop asks for reduced motion; read on every call.
    static bool reduced();
    /// Overrides the desktop's setting (tests); nullopt reads the desktop again.
    static void setReducedOverride(std::optional<bool> reduced);

    static const Animation& press();
    static const Animation& release();
    static const Animation& listRelease();
    static const Animation& rowRelease();
    static const Animation& dim();
    static const Animation& modalIn();
    static const Animation& backdropIn();
    static const Animation& modalOut();
    static const Animation& morph();
    static const Animation& crossFade();

    /// Scales of pressed buttons, list items and rows; 1 under reduced motion.
    static double pressScale();
    static double listPressScale();
    static double rowPressScale();

    /// The duration to use for a nominal one: longer than 0.2 s runs 1.5 times faster.
    static double t(double seconds);
    /// The window slide's eased progress for a linear one (clamped to 0...1).
    static double slide(double progress);
};
