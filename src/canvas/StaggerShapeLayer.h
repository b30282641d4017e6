#pragma once

#include "canvas/ShapeLayer.h"

/// A shape layer whose implicit animations follow the Stagger rule.
class StaggerShapeLayer : public ShapeLayer {
public:
    static std::shared_ptr<StaggerShapeLayer> make()
    {
        return std::shared_ptr<StaggerShapeLayer>(new StaggerShapeLayer);
    }

    std::optional<Animation> action(LayerKey key) const override;

protected:
    StaggerShapeLayer() = default;
};
