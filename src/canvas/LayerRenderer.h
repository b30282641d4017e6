#pragma once

#include <QRectF>

class Layer;
class QImage;
class QPainter;

/// Paints a layer tree with QPainter, in z order: shadows from cached blurred
/// images, fills, contents, sublayers, borders; even-odd masks and clipping to
/// bounds; opacity multiplied down the tree. Only layers whose painted bounds
/// meet `dirty` (root coordinates) are drawn.
///
/// A small subtree (a box, a date, a stripe) is kept as a picture at the
/// device's pixel ratio and its position within a device pixel, and painted from
/// it until something in it changes; one that changes paint after paint (an
/// animation) is drawn directly and keeps no picture meanwhile.
class LayerRenderer {
public:
    LayerRenderer() = delete;

    static void render(const Layer& root, QPainter& painter, const QRectF& dirty);
    /// Paints the tree over the image (root coordinates are the image's pixels).
    static void render(const Layer& root, QImage& image);

    /// Whether subtrees are kept as pictures (on by default; off paints every layer every time).
    static bool keepsPictures();
    static void setKeepsPictures(bool keeps);
};
