#pragma once

#include "canvas/Layer.h"

class QPainter;

/// A layer that shows, within its frame, a blurred copy of everything painted
/// behind it: what lies below is taken from the painting device, reduced to
/// `scale`, blurred by `radius` points there and drawn back at full size. It
/// needs an image to paint on (LayerView paints through one); on any other
/// device it shows nothing.
class BackdropLayer : public Layer {
public:
    static std::shared_ptr<BackdropLayer> make() { return std::shared_ptr<BackdropLayer>(new BackdropLayer); }

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double scale() const { return m_scale; }
    void setScale(double scale);

    /// Paints the blurred backdrop; `painter` is set to the layer's coordinates.
    void paintBackdrop(QPainter& painter) const;

protected:
    BackdropLayer() = default;

private:
    double m_radius = 4;
    double m_scale = 0.25;
};
