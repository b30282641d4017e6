#pragma once

#include "model/core/ViewOptions.h"

#include <QList>
#include <QRectF>

#include <memory>

class Layer;
class QWidget;

/// The canvas's element looks for the gallery: every box look, labels, date
/// headers and outlines, at each event text size.
class GalleryCanvas {
public:
    GalleryCanvas() = delete;

    struct Scene {
        std::shared_ptr<Layer> root;
        /// Where each element was placed (root coordinates).
        QList<QRectF> elements;
    };
    /// One row of every look at a text size, in one appearance.
    static Scene scene(bool dark, EventTextSize size, double width);
    /// The gallery section: a row per text size.
    static QWidget* section(bool dark);
};
