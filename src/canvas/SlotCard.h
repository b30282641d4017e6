#pragma once

#include "base/RGB.h"

#include <QColor>
#include <QFont>
#include <QSizeF>

#include <memory>
#include <optional>

class Layer;
class ShapeLayer;

/// The look of a booking slot drawn as a card: a thin coloured edge along its
/// rounded top and a soft shade falling outside its top edge. A box makes the
/// two layers once (prepare) and fits them on every configuration (configure).
class SlotCard {
public:
    SlotCard() = delete;

    /// The greatest depth of the shade, in points.
    static constexpr double shadeReach = 4;
    /// The distance of a card's title from its top edge.
    static constexpr double textTop = 2;
    /// The font of a card's title.
    static QFont textFont();

    /// The height of the seam between a card and the next card tucked over its end.
    static constexpr double seamHeight = 1;

    static void prepare(ShapeLayer& edge, Layer& shade);
    /// Fits edge and shade to a card of `size` and corner `radius`; no edge colour
    /// hides both and leaves the rest as it was. `depth` is how far the shade reaches.
    static void configure(
        ShapeLayer& edge, Layer& shade, QSizeF size, double radius, const std::optional<RGB>& edgeColor, double depth);
    /// Lays the seam under the end of a card of `size`, in the colour of the
    /// ground under the cards (none: no seam). The next card's shade falls on
    /// it, and what lies under the cards (the events stepping back) does not
    /// show between them.
    static void configureSeam(Layer& seam, QSizeF size, const std::optional<QColor>& ground);
};
