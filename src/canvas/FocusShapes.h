#pragma once

#include "canvas/OutlineFrames.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>

struct GridContainer;
struct GridItem;
struct GridStripe;

/// The geometry of the focus view, where a structure's containers become
/// marquees spanning their part of a day column and its blocks lie over their
/// container or beside their track. Pure functions of what the canvas passes in.
class FocusShapes {
public:
    FocusShapes() = delete;

    /// Where availability stripes sit in a column.
    struct Stripes {
        double inset = 0;
        double pitch = 5;
        double width = 6;
    };

    /// Whether a selected block of `blocks` (one structure's blocks on one day)
    /// overlaps the span; never while the focus view is hidden. Touching is not overlapping.
    static bool blockSelected(bool focusShown, const QList<GridItem>& blocks, double from, double to);
    /// A marquee between two fractions of a column: from `lead` (past the stripe
    /// lanes) when left is 0, to the chip gap when right is 1; never under 8 × 8.
    static QRectF marqueeRect(
        const ColumnMetrics& metrics, int day, double left, double right, double from, double to, double lead);
    /// A block over the first of its structure's containers that day overlapping its
    /// own span; without one, beside the first track (as wide as a stripe unless
    /// selected); none without either. `day`, `from`, `to`: where the block is drawn now.
    static std::optional<QRectF> frame(const GridItem& item, int day, double from, double to,
        const QList<GridContainer>& containers, const QList<GridStripe>& tracks, const ColumnMetrics& metrics,
        double lead, const Stripes& stripes);
    /// A card's height: its span, at least 2, one point less when it tucks under the next card.
    static double cardHeight(const GridItem& item, double from, double to, const ColumnMetrics& metrics);
    /// Whether a card ending at `to` tucks under the next card, which starts there.
    static bool tucksUnder(const GridItem& item, double to);
    /// The event boxes (frame and corner radius) as one path, moved by -offset.
    static QPainterPath eventsPath(const QList<std::pair<QRectF, double>>& boxes, QPointF offset);
};
