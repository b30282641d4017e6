#include "canvas/ShapeLayer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

void ShapeLayer::setPath(const QPainterPath& path)
{
    if (path != m_path)
        changing([&] { m_path = path; });
}

void ShapeLayer::setFillRule(Qt::FillRule rule)
{
    if (rule != m_fillRule)
        changing([&] { m_fillRule = rule; });
}

void ShapeLayer::setPathFillColor(const QColor& colour)
{
    if (colour != m_pathFill)
        changing([&] { m_pathFill = colour; });
}

void ShapeLayer::setStrokeColor(const QColor& colour)
{
    if (colour != m_stroke)
        changing([&] { m_stroke = colour; });
}

void ShapeLayer::setLineWidth(double width)
{
    if (width != m_lineWidth)
        changing([&] { m_lineWidth = std::max(0.0, width); });
}

void ShapeLayer::setLineDashPattern(const QList<qreal>& dashes, double phase)
{
    if (dashes == m_dashes && phase == m_dashPhase)
        return;
    changing([&] {
        m_dashes = dashes;
        m_dashPhase = phase;
    });
}

void ShapeLayer::draw(QPainter& painter) const
{
    if (m_path.isEmpty())
        return;
    QPainterPath path = m_path;
    path.setFillRule(m_fillRule);
    if (m_pathFill.isValid() && m_pathFill.alpha() > 0)
        painter.fillPath(path, m_pathFill);
    if (m_stroke.isValid() && m_stroke.alpha() > 0 && m_lineWidth > 0) {
        QPen pen(m_stroke, m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!m_dashes.isEmpty()) {
            // QPen counts dashes in line widths; the layer counts them in points.
            QList<qreal> scaled;
            for (qreal d : m_dashes)
                scaled.append(d / m_lineWidth);
            pen.setDashPattern(scaled);
            pen.setDashOffset(m_dashPhase / m_lineWidth);
        }
        painter.strokePath(path, pen);
    }
}

QRectF ShapeLayer::contentsBounds() const
{
    if (m_path.isEmpty())
        return {};
    const double half = m_lineWidth / 2 + 1;
    return m_path.boundingRect().adjusted(-half, -half, half, half);
}
