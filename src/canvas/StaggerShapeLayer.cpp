/*
 * Passes the base lookup's result for a key through Stagger::delayed().
 */
#include "canvas/StaggerShapeLayer.h"

#include "canvas/Stagger.h"

std::optional<Animation> StaggerShapeLayer::action(LayerKey key) const
{
    return Stagger::delayed(baseAction(key), key);
}
