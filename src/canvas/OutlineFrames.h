#pragma once

#include <QList>
#include <QRectF>

#include <optional>

struct GridContainer;
struct GridOutline;

/// The day-column geometry structure shapes are framed in: x(day, fraction,
/// points) = (day + fraction) × day width + points; y(minutes) = minutes ÷ 60 × hour height.
struct ColumnMetrics {
    double dayWidth = 1;
    double hourHeight = 48;
    /// Inset of marquees and containers from their fractions (0 in the compact style).
    double marqueeInset = 4;
    /// Width kept free at the right end of a column.
    double chipGap = 11;
    /// Gap below a shape (0 in the compact style).
    double endGap = 1;

    double x(int day, double fraction, double points) const { return (day + fraction) * dayWidth + points; }
    double y(double minutes) const { return minutes / 60 * hourHeight; }
};

/// Where outlines and containers are drawn, and the small rules of their layout.
class OutlineFrames {
public:
    OutlineFrames() = delete;

    /// An outline's rectangle. `focus`: the focus view is shown and this is the
    /// outline's focus rectangle (used for marquees). Never under 8 × 8.
    static QRectF outline(const GridOutline& outline, const ColumnMetrics& metrics, std::optional<QRectF> focus = {});
    /// A container's rectangle: its focus rectangle while the focus view is shown;
    /// otherwise its own fractions, stretched or narrowed to the marquees of its
    /// structure and day that overlap it in time. Never under 8 × 8.
    static QRectF container(const GridContainer& container, const ColumnMetrics& metrics,
        const QList<GridOutline>& marquees, std::optional<QRectF> focus = {});
    /// Where the overhang colour starts, from the outline's left edge; none without an overhang.
    static std::optional<double> split(const GridOutline& outline, const ColumnMetrics& metrics, const QRectF& frame);
    /// The corners that curve inward for an outline over a block span (minutes, 0.5 tolerance):
    /// the top ones when it starts no later than the block, the bottom ones when it ends no earlier.
    static int corners(double from, double to, std::optional<std::pair<double, double>> block);
};
