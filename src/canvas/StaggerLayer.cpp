/*
 * Runs each action the base lookup finds through Stagger::delayed().
 */
#include "canvas/StaggerLayer.h"

#include "canvas/Stagger.h"

std::optional<Animation> StaggerLayer::action(LayerKey key) const
{
    return Stagger::delayed(baseAction(key), key);
}
