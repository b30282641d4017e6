/*
 * Lays children out in wrapping lines, with the static function arrange deciding each break.
 * fitting reduces those lines to a size, which the height and hint queries round up, and
 * setGeometry runs the same arrangement on the final rectangle to place the items. They all
 * measure through shownSizes and use the same spacing, so the height given for a width agrees with
 * the placement at that width.
 */
#include "app/workspaces/FlowRow.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace workspaces {

FlowRow::FlowRow(double spacing, QWidget* parent)
    : FlowLayout(spacing, parent)
{
}

QList<FlowRow::Line> FlowRow::arrange(double width, const QList<QSizeF>& sizes, double spacing)
{
    QList<Line> lines;
    Line current;
    double x = 0;
    double y = 0;
    double height = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width();
        // The x > 0 test keeps a too wide first child from closing an empty line. In a width of
        // 100 with spacing 8, a child of 40 is followed by one of 52 that starts at 48 and ends at
        // 100, so it stays; a third would start at 108 and wraps.
        if (x > 0 && x + w > width) {
            current.y = y;
            // x already stands one spacing past the last child, so that spacing is taken off.
            current.width = x - spacing;
            current.height = height;
            lines.append(std::move(current));
            current = Line();
            y += height + lineGap;
            x = 0;
            height = 0;
        }
        current.items.append(i);
        current.xs.append(x);
        x += w + spacing;
        height = std::max(height, sizes[i].height());
    }
    if (!current.items.isEmpty()) {
        current.y = y;
        current.width = x - spacing;
        current.height = height;
        lines.append(std::move(current));
    }
    return lines;
}

QSizeF FlowRow::fitting(std::optional<double> width, const QList<QSizeF>& sizes, double spacing)
{
    // Nothing ends beyond an infinite width, so without a proposal all children share one line.
    const QList<Line> lines = arrange(width.value_or(std::numeric_limits<double>::infinity()), sizes, spacing);
    double widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    const double height = lines.isEmpty() ? 0 : lines.last().y + lines.last().height;
    return { width.value_or(widest), height };
}

QList<QSizeF> FlowRow::shownSizes(QList<int>* indexes) const
{
    QList<QSizeF> sizes;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        // A hidden child takes no place and no spacing.
        if (item->isEmpty())
            continue;
        sizes.append(QSizeF(item->sizeHint()));
        if (indexes)
            indexes->append(i);
    }
    return sizes;
}

int FlowRow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const double inner = std::max(0, width - margins.left() - margins.right());
    return int(std::ceil(fitting(inner, shownSizes(), rowSpacing()).height())) + margins.top() + margins.bottom();
}

QSize FlowRow::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSizeF size = fitting(std::nullopt, shownSizes(), rowSpacing());
    return { int(std::ceil(size.width())) + margins.left() + margins.right(),
        int(std::ceil(size.height())) + margins.top() + margins.bottom() };
}

QSize FlowRow::minimumSize() const
{
    // Narrower than the widest child the row would only overflow: the
    // surrounding layout is kept from going there. Any width above wraps.
    const QMargins margins = contentsMargins();
    double widest = 0;
    for (const QSizeF& size : shownSizes())
        widest = std::max(widest, size.width());
    const int width = int(std::ceil(widest)) + margins.left() + margins.right();
    return { width, heightForWidth(width) };
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    QList<int> indexes;
    const QList<QSizeF> sizes = shownSizes(&indexes);
    for (const Line& line : arrange(bounds.width(), sizes, rowSpacing()))
        for (int k = 0; k < line.items.size(); ++k) {
            // Arranged positions count shown children only: with item 0 hidden, position 0 stands
            // for item 1, which indexes translates back.
            const int shown = line.items[k];
            const QPointF at(bounds.left() + line.xs[k], bounds.top() + line.y);
            itemAt(indexes[shown])->setGeometry(QRectF(at, sizes[shown]).toAlignedRect());
        }
}

} // namespace workspaces
