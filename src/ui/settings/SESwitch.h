#pragma once

#include "ui/controls/TolvaSwitch.h"

#include <optional>

/// The settings kit's switch: the design system's switch (a click flips it
/// and reports through toggledByUser) in the kit's look: a 30 × 16 track,
/// on in `color` or the kit's on colour, off with a border, and a 12-point
/// white knob with a faint shadow in the dark scheme. Clicks count on the
/// whole 30 × 16 rectangle.
class SESwitch : public TolvaSwitch {
    Q_OBJECT

public:
    SESwitch(bool isOn, std::optional<QColor> color, bool disabled = false, QWidget* parent = nullptr);

    /// The kit's look with `color` (none: the kit's on colour) as the on track.
    static Look seLook(std::optional<QColor> color);
};
