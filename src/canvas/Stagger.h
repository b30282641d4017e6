#pragma once

#include "canvas/Layer.h"

#include <optional>

/// The canvas's rule for implicit animations under reduced motion: a change of
/// place, size or corner radius applies at once, while fades and colour changes
/// still animate as they would anyway. Structure shapes and texts follow it.
class Stagger {
public:
    Stagger() = delete;

    /// Whether a change of `key` moves or reshapes a layer.
    static bool isMotionKey(LayerKey key);
    /// The action a layer answers with, given what its base lookup found for `key`:
    /// none for motion keys while motion is reduced, else that action unchanged.
    static std::optional<Animation> delayed(std::optional<Animation> action, LayerKey key);
};
