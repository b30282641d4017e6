#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <utility>

class Layer;
class QImage;
class QPainter;
class QRegion;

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

    /// True when the tree was painted in bands (see setBands).
    static bool render(const Layer& root, QPainter& painter, const QRectF& dirty);
    /// Paints the tree over the image (root coordinates are the image's pixels).
    /// Under the paint check the result is compared with the tree painted
    /// from nothing over the image as it was; a difference is a finding, which
    /// tells whether the bands painted the frame. True when they did.
    static bool render(const Layer& root, QImage& image);
    /// The deepest named layers whose painted bounds meet `region` (root
    /// coordinates), for a paint check's finding; empty for none.
    static QString layersIn(const Layer& root, const QRegion& region);

    /// A large area painted into an image is painted in bands of rows, one
    /// thread each, when every layer over it is drawn from a kept picture, a
    /// fill or its kept contents: a pass on this thread makes and notes what
    /// the paint draws, and the bands draw the notes. Up to `count` bands (0:
    /// as many as the machine has cores, up to four), from `fewestPixels`
    /// device pixels up; other trees are painted on this thread.
    static void setBands(int count, qsizetype fewestPixels);

    /// The subtree pictures held now, and their bytes (the benchmarks).
    static std::pair<qsizetype, qsizetype> picturesHeld();

    /// Whether subtrees are kept as pictures (on by default; off paints every layer every time).
    static bool keepsPictures();
    static void setKeepsPictures(bool keeps);
};
