/*
 * Drops the animation of a frame or corner radius change under reduced motion, passing others
 * through.
 */
#include "canvas/Stagger.h"

#include "ui/style/Motion.h"

bool Stagger::isMotionKey(LayerKey key)
{
    return key == LayerKey::Frame || key == LayerKey::CornerRadius;
}

std::optional<Animation> Stagger::delayed(std::optional<Animation> action, LayerKey key)
{
    if (action && isMotionKey(key) && Motion::reduced())
        return std::nullopt;
    return action;
}
