/*
 * Computes selection outlines and card heights from the column metrics, without state. frame()
 * looks up an item's container by the item's own times but draws at the `from` and `to` it is
 * given, so the two may differ. cardHeight() relies on tucksUnder() for its one adjustment.
 */
#include "canvas/FocusShapes.h"

#include "grid/GridItem.h"
#include "grid/GridSnapshot.h"

#include <algorithm>
#include <cmath>

bool FocusShapes::blockSelected(bool focusShown, const QList<GridItem>& blocks, double from, double to)
{
    if (!focusShown)
        return false;
    // Touching ends do not overlap: a block from 540 to 600 is not selected for a range starting
    // at 600.
    return std::any_of(blocks.begin(), blocks.end(),
        [&](const GridItem& block) { return block.selected && block.from < to && from < block.to; });
}

QRectF FocusShapes::marqueeRect(
    const ColumnMetrics& m, int day, double left, double right, double from, double to, double lead)
{
    // The exact comparisons pick out the column's outer edges, which use `lead` and the chip gap;
    // inner edges use the marquee inset.
    const double x0 = left == 0 ? m.x(day, 0, lead) : m.x(day, left, m.marqueeInset);
    const double x1 = right == 1 ? m.x(day, 1, -m.chipGap) : m.x(day, right, -m.marqueeInset);
    return QRectF(x0, m.y(from), std::max(8.0, x1 - x0), std::max(8.0, m.y(to) - m.y(from) - m.endGap));
}

std::optional<QRectF> FocusShapes::frame(const GridItem& item, int day, double from, double to,
    const QList<GridContainer>& containers, const QList<GridStripe>& tracks, const ColumnMetrics& m, double lead,
    const Stripes& stripes)
{
    const GridItem::Source::Structure* structure = item.source.structure();
    if (!structure || !structure->id)
        return std::nullopt;
    // The first overlapping container wins, so list order matters.
    for (const GridContainer& container : containers) {
        if (container.from < item.to && item.from < container.to)
            return marqueeRect(m, day, container.left, container.right, from, to, lead);
    }
    if (tracks.isEmpty())
        return std::nullopt;
    const GridStripe& track = tracks.front();
    const double x = m.x(day, 0, stripes.inset + track.lane * stripes.pitch);
    // A selected track widens from its lane to the column's right edge.
    const double width = item.selected ? m.x(day, 1, -m.chipGap) - x : stripes.width;
    return QRectF(x, m.y(from), width, std::max(stripes.width, m.y(to) - m.y(from)));
}

double FocusShapes::cardHeight(const GridItem& item, double from, double to, const ColumnMetrics& m)
{
    const double h = std::max(2.0, m.y(to) - m.y(from));
    if (tucksUnder(item, to))
        return std::max(2.0, h - 1);
    return h;
}

bool FocusShapes::tucksUnder(const GridItem& item, double to)
{
    // The half-minute tolerance absorbs rounding; an end moved further away no longer tucks.
    return item.tuckUnder && std::abs(*item.tuckUnder - to) < 0.5;
}

QPainterPath FocusShapes::eventsPath(const QList<std::pair<QRectF, double>>& boxes, QPointF offset)
{
    QPainterPath path;
    for (const auto& [frame, radius] : boxes) {
        const QRectF r = frame.translated(-offset);
        // Capping each radius at half its side keeps corners from overlapping on very small boxes.
        path.addRoundedRect(r, std::min(radius, r.width() / 2), std::min(radius, r.height() / 2));
    }
    return path;
}
