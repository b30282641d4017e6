#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <optional>

/// Where the month view's rows and cells lie for a view size, a scroll
/// position (in weeks, fractional) and a device pixel ratio. Every row and
/// column edge is snapped to device pixels, the same way for painting and for
/// hit-testing. Lengths are device-independent pixels, y grows downward.
struct MonthGeometry {
    QSizeF size;
    double position = 0;
    double scale = 2;

    struct Cell {
        qint64 week = 0;
        int column = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    /// Halves away from zero, as the snapping needs.
    static double nearest(double x) { return std::round(x); }

    /// Six rows fill the view, each a whole number of device pixels high.
    double rowHeight() const { return std::max(1.0, nearest(size.height() / 6 * scale) / scale); }
    /// The snapped y of a week's top edge.
    double top(qint64 week) const { return nearest((double(week) - position) * rowHeight() * scale) / scale; }
    double px(double length) const { return nearest(length * scale) / scale; }
    double columnWidth() const { return size.width() / 7; }

    /// The rows that are placed: the visible ones plus one above and one below.
    qint64 firstPlaced() const { return qint64(std::floor(position)) - 1; }
    qint64 lastPlaced() const { return qint64(std::floor(position + size.height() / rowHeight())) + 1; }

    /// The week and column under a point (columns clamped to 0...6).
    Cell cell(QPointF point) const;
    /// The snapped rectangle of a cell.
    QRectF cellRect(qint64 week, int column) const;
    /// The rectangle of columns `first`...`last` of a week's row.
    QRectF spanRect(qint64 week, int first, int last) const;
};
