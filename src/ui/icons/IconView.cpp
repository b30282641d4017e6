/*
 * Draws an Icon as a widget in two ways: IconView fills the outline, LineIconView strokes it. Each
 * paintEvent() centres a square in the widget and passes it to the static paint(), which asks
 * IconShape for the path fitted to that frame. The setters store a value and request a repaint.
 */
#include "ui/icons/IconView.h"

#include <QPainter>

#include <cmath>

namespace {

QRectF centredSquare(const QRect& bounds, double size)
{
    // A square of 20 in a widget of 24 starts 2 in from each side; one larger than the widget
    // overhangs equally.
    return QRectF(bounds.left() + (bounds.width() - size) / 2, bounds.top() + (bounds.height() - size) / 2, size, size);
}

} // namespace

IconView::IconView(const Icon& icon, double size, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconView::setIcon(const Icon& icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void IconView::setIconSize(double size)
{
    m_size = size;
    // The size policy is fixed, so the layout has to ask sizeHint() again.
    updateGeometry();
    update();
}

void IconView::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

QSize IconView::sizeHint() const
{
    // Rounded up so that a size of 14.5 gets 15 pixels and is not clipped.
    const int side = int(std::ceil(m_size));
    return { side, side };
}

void IconView::paint(QPainter& painter, const Icon& icon, const QRectF& frame, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path = IconShape { icon }.path(frame);
    // QPainterPath defaults to odd-even, which would punch holes where subpaths overlap.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, color);
    painter.restore();
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_icon, centredSquare(rect(), m_size), m_color.value_or(palette().color(QPalette::WindowText)));
}

LineIconView::LineIconView(const Icon& icon, double size, double width, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_size(size)
    , m_width(width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LineIconView::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

QSize LineIconView::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return { side, side };
}

void LineIconView::paint(QPainter& painter, const Icon& icon, const QRectF& frame, double width, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With width 1.5, an 18-unit box and a frame of 24, the pen is 1.5 × 24 / 18 = 2 wide.
    QPen pen(color, lineWidth(icon, std::min(frame.width(), frame.height()), width), Qt::SolidLine, Qt::RoundCap,
        Qt::RoundJoin);
    painter.strokePath(IconShape { icon }.path(frame), pen);
    painter.restore();
}

void LineIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_icon, centredSquare(rect(), m_size), m_width,
        m_color.value_or(palette().color(QPalette::WindowText)));
}
