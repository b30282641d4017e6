/*
 * Turns day, fraction and minute spans into rectangles in column coordinates, and settles which
 * corners curve and where the overhang colour begins. container() frames the marquees it meets
 * through outline(), so both follow the same geometry. Nothing is kept between calls.
 */
#include "canvas/OutlineFrames.h"

#include "canvas/Layer.h"
#include "grid/GridSnapshot.h"

#include <algorithm>

QRectF OutlineFrames::outline(const GridOutline& o, const ColumnMetrics& m, std::optional<QRectF> focus)
{
    if (o.marquee && focus)
        return *focus;
    if (o.filled) {
        const double x0 = m.x(o.day, o.left, 1);
        // A right edge at fraction 1 leaves chipGap free, an inner one stops 1 point short: at
        // dayWidth 200 and chipGap 11, day 0 ends at 189 for fraction 1 and at 99 for 0.5.
        const double x1 = o.right == 1 ? m.x(o.day, o.right, -m.chipGap) : m.x(o.day, o.right, -1);
        return QRectF(x0, m.y(o.from), std::max(8.0, x1 - x0), std::max(8.0, m.y(o.to) - m.y(o.from)));
    }
    const double x0 = m.x(o.day, o.left, o.leftPts);
    const double x1 = m.x(o.day, o.right, o.rightPts);
    return QRectF(x0, m.y(o.from), std::max(8.0, x1 - x0), std::max(8.0, m.y(o.to) - m.y(o.from) - m.endGap));
}

QRectF OutlineFrames::container(
    const GridContainer& c, const ColumnMetrics& m, const QList<GridOutline>& marquees, std::optional<QRectF> focus)
{
    if (focus)
        return *focus;
    double x0 = m.x(c.day, c.left, m.marqueeInset);
    double x1 = c.right == 1 ? m.x(c.day, c.right, -m.chipGap) : m.x(c.day, c.right, -m.marqueeInset);
    bool met = false;
    double least = 0;
    double greatest = 0;
    for (const GridOutline& marquee : marquees) {
        // Both comparisons are strict, so a marquee ending at minute 600 does not meet a container
        // starting at 600.
        if (!(marquee.from < c.to && c.from < marquee.to))
            continue;
        const QRectF frame = outline(marquee, m);
        // The first match replaces the zero start values, which would otherwise pull the left edge
        // to 0.
        least = met ? std::min(least, frame.left()) : frame.left();
        greatest = met ? std::max(greatest, frame.right()) : frame.right();
        met = true;
    }
    if (met) {
        x0 = least;
        x1 = greatest;
    }
    return QRectF(x0, m.y(c.from), std::max(8.0, x1 - x0), std::max(8.0, m.y(c.to) - m.y(c.from) - m.endGap));
}

std::optional<double> OutlineFrames::split(const GridOutline& o, const ColumnMetrics& m, const QRectF& frame)
{
    if (!o.overhang)
        return std::nullopt;
    return m.x(o.day, o.overhang->eventRight, o.overhang->eventRightPts) - frame.left();
}

int OutlineFrames::corners(double from, double to, std::optional<std::pair<double, double>> block)
{
    const bool top = !block || from <= block->first + 0.5;
    const bool bottom = !block || to >= block->second - 0.5;
    return (top ? Layer::TopLeft | Layer::TopRight : 0) | (bottom ? Layer::BottomLeft | Layer::BottomRight : 0);
}
