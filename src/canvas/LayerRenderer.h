#pragma once

#include <QRectF>

class Layer;
class QImage;
class QPainter;

/// Paints a layer tree with QPainter, in z order: shadows from cached blurred
/// images, fills, contents, sublayers, borders; even-odd masks and clipping to
/// bounds; opacity multiplied down the tree. Only layers whose painted bounds
/// meet `dirty` (root coordinates) are drawn.
class LayerRenderer {
public:
    LayerRenderer() = delete;

    static void render(const Layer& root, QPainter& painter, const QRectF& dirty);
    /// Paints the tree over the image (root coordinates are the image's pixels).
    static void render(const Layer& root, QImage& image);
};
