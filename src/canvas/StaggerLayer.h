#pragma once

#include "canvas/Layer.h"

/// A plain layer whose implicit animations follow the Stagger rule.
class StaggerLayer : public Layer {
public:
    static std::shared_ptr<StaggerLayer> make() { return std::shared_ptr<StaggerLayer>(new StaggerLayer); }

    std::optional<Animation> action(LayerKey key) const override;

protected:
    StaggerLayer() = default;
};
