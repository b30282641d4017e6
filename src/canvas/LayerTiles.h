#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

class QPainter;

/// Paints the body of a rounded layer (its fill, the plain fills of sublayers
/// within it, its border) from tiles drawn once at device pixels and kept.
///
/// A path fill costs Qt several microseconds however small the shape, and a
/// week of boxes is three fills each (box, bar, border). The body is cut at
/// whole device pixels into a left tile (left corners, bar), a run of equal
/// middle columns and a right tile: each depends only on the body's height and
/// its edges' positions within a device pixel, so a box that widens or moves
/// sideways (a window slide) reuses them. A narrow body is kept whole. Edges
/// are placed to an eighth of a device pixel. Every device pixel is drawn by
/// one tile only, and a tile is painted over clear pixels with the same
/// fills at the same opacity, so the result is that of painting directly.
class LayerTiles {
public:
    LayerTiles() = delete;

    /// A plain fill of a sublayer inside the body, painted over the body's fill.
    struct Part {
        QRectF frame; ///< in the body's coordinates
        double radius = 0; ///< already limited to the frame
        int corners = 0; ///< the rounded ones (Layer::Corner)
        QColor colour;
        double opacity = 1;
        bool clipped = false; ///< cut to the body's outline
    };

    /// What the body paints, in its own coordinates.
    struct Body {
        QSizeF size;
        double radius = 0; ///< already limited to the size
        int corners = 0; ///< the rounded ones (Layer::Corner)
        QColor fill; ///< invalid: none
        double borderWidth = 0;
        QColor border; ///< invalid: none
        static constexpr std::size_t maxParts = 3;
        std::array<Part, maxParts> parts;
        std::size_t partCount = 0;
    };

    /// Paints `body` with its origin at the painter's origin. False, having
    /// painted nothing, when the painter is rotated or sheared, scales other than
    /// to its device's pixels, composes other than over, or the body is too small.
    static bool paint(QPainter& painter, const Body& body);
    /// The same, `ratio` being the painter's device's pixel ratio (read once
    /// for a whole paint: a widget's answers through its screen).
    static bool paint(QPainter& painter, const Body& body, double ratio);
    /// Paints `body` with path fills (what the tiles hold).
    static void draw(QPainter& painter, const Body& body);

    /// Draws a border inside `outline` (of `size`, rounded by `radius` at
    /// `corners`): the ring for an evenly rounded outline, else a stroke
    /// twice as wide clipped to it.
    static void drawBorder(QPainter& painter, const QPainterPath& outline, QSizeF size, double radius, int corners,
        double width, const QColor& colour);
    /// The ring of a border inside an evenly rounded outline (all or no corners
    /// rounded); none for other corners, which need a clipped stroke.
    static std::optional<QPainterPath> borderRing(QSizeF size, double radius, int corners, double width);
    /// Whether `rect` lies inside the outline of `frame` rounded by `radius` at `corners`.
    static bool inside(const QRectF& frame, double radius, int corners, const QRectF& rect);

    /// Whether bodies are painted from tiles (on by default; off draws them with path fills).
    static bool enabled();
    static void setEnabled(bool enabled);
    /// Whether a tall tile's rows between its corners are drawn once and
    /// repeated (on by default; off draws every row, for tests).
    static void setRowsRepeated(bool repeated);
    /// What the tiles kept now hold, in bytes; never more than 16 MB.
    static qsizetype bytesKept();
    /// Tiles not drawn for `age` are let go when the next tile is made (two
    /// minutes by default; shorter for tests).
    static void setUnusedAge(std::chrono::milliseconds age);
    /// Lets go of every tile.
    static void clear();
};
