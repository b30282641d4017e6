/*
 * Lays items out from left to right in wrapped rows. The size queries go through measured(), which
 * takes the margins off a given width, runs measure() over the items' ideal sizes and adds the
 * margins back; setGeometry() runs place() over the same sizes. measure() and place() each walk
 * the rows with the same wrap test, so a change to one needs the same change in the other, or the
 * reported height no longer fits the rows.
 */
#include "ui/controls/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

FlowLayout::FlowLayout(double spacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, and the QLayout base doesn't delete them. takeAt() returns null
    // once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QSizeF FlowLayout::measure(const QList<QSizeF>& sizes, double spacing, std::optional<double> width)
{
    const double maxWidth = width.value_or(openWidth);
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    double widest = 0;
    for (const QSizeF& size : sizes) {
        // The x > 0 test keeps an oversize first item from leaving an empty row above it. With
        // widths 100, 100, 100, spacing 4 and maxWidth 250, x goes to 104, then 208, then 308 >
        // 250 wraps; the result is 208 wide.
        if (x > 0 && x + size.width() > maxWidth) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        x += size.width() + spacing;
        widest = std::max(widest, x);
        rowHeight = std::max(rowHeight, size.height());
    }
    return { std::min(maxWidth, widest), y + rowHeight };
}

QList<QRectF> FlowLayout::place(const QList<QSizeF>& sizes, double spacing, const QRectF& bounds)
{
    QList<QRectF> frames;
    frames.reserve(sizes.size());
    double x = bounds.left();
    double y = bounds.top();
    double rowHeight = 0;
    for (const QSizeF& size : sizes) {
        if (x > bounds.left() && x + size.width() > bounds.right()) {
            y += rowHeight + spacing;
            x = bounds.left();
            rowHeight = 0;
        }
        // The wrap test above uses the full ideal width, as measure() does; only the placed width
        // is cut.
        const double placed = std::min(size.width(), bounds.width());
        frames.append(QRectF(x, y, placed, size.height()));
        x += placed + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return frames;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

QList<QSizeF> FlowLayout::idealSizes() const
{
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    // An empty item still gets an entry, since setGeometry() matches frames to items by index.
    for (QLayoutItem* item : m_items)
        sizes.append(item->isEmpty() ? QSizeF() : QSizeF(item->sizeHint()));
    return sizes;
}

QSize FlowLayout::measured(std::optional<double> width) const
{
    const QMargins margins = contentsMargins();
    if (width)
        *width = std::max(0.0, *width - margins.left() - margins.right());
    const QSizeF size = measure(idealSizes(), m_spacing, width);
    // Fractions round up, so the whole-number size is never smaller than the rows need.
    return { int(std::ceil(size.width())) + margins.left() + margins.right(),
        int(std::ceil(size.height())) + margins.top() + margins.bottom() };
}

int FlowLayout::heightForWidth(int width) const
{
    return measured(double(width)).height();
}

QSize FlowLayout::sizeHint() const
{
    return measured(std::nullopt);
}

QSize FlowLayout::minimumSize() const
{
    // Any width works: the flow wraps, and an oversize item shortens itself.
    const QMargins margins = contentsMargins();
    return { margins.left() + margins.right(), measured(std::nullopt).height() };
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRectF bounds = QRectF(rect.marginsRemoved(contentsMargins()));
    const QList<QRectF> frames = place(idealSizes(), m_spacing, bounds);
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(frames[i].toAlignedRect());
}
