#include "canvas/ShapeLayer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The rectangles, in the painter's coordinates, that a solid flat-capped
// stroke of `width` along `path` covers wholly, pixel for pixel: when the
// path is level lines alone (one straight segment to each subpath, no
// joins) whose strokes lie on whole device pixels and do not meet. The
// rasteriser then covers every pixel of them fully and no other, so their
// fills are what the stroke paints; none otherwise. An upright line is left
// to the stroke: Qt hands the fill of a rectangle of many rows to its thread
// pool, whose wake-ups cost a frame more than the stroke.
std::optional<std::vector<QRectF>> shapeLineRects(const QPainterPath& path, double width, const QTransform& toDevice)
{
    constexpr int mostLines = 96;
    constexpr double mostRows = 8; // device rows a line's fill may take (Qt fills a few on this thread)
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0 || path.isEmpty()
        || path.elementCount() % 2 != 0 || path.elementCount() > 2 * mostLines)
        return std::nullopt;
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    std::vector<QRectF> rects;
    std::vector<QRect> pixels;
    for (int i = 0; i < path.elementCount(); i += 2) {
        const QPainterPath::Element from = path.elementAt(i);
        const QPainterPath::Element to = path.elementAt(i + 1);
        if (from.type != QPainterPath::MoveToElement || to.type != QPainterPath::LineToElement)
            return std::nullopt;
        if (from.y != to.y || from.x == to.x)
            return std::nullopt;
        const QRectF rect(std::min(from.x, to.x), from.y - width / 2, std::abs(to.x - from.x), width);
        const QRectF device = toDevice.mapRect(rect);
        if (!whole(device.left()) || !whole(device.top()) || !whole(device.right()) || !whole(device.bottom())
            || device.height() > mostRows)
            return std::nullopt;
        const QRect cells(QPoint(int(std::lround(device.left())), int(std::lround(device.top()))),
            QPoint(int(std::lround(device.right())) - 1, int(std::lround(device.bottom())) - 1));
        // Where two strokes meet the stroke covers once what two fills would blend twice.
        for (const QRect& other : pixels) {
            if (other.intersects(cells))
                return std::nullopt;
        }
        pixels.push_back(cells);
        rects.push_back(rect);
    }
    return rects;
}

} // namespace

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
        if (m_dashes.isEmpty() && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
            // Level lines on whole device pixels (a week's hour lines) are
            // filled: the same pixels, without the stroker and the rasteriser.
            if (const auto rects = shapeLineRects(m_path, m_lineWidth, painter.deviceTransform())) {
                for (const QRectF& rect : *rects)
                    painter.fillRect(rect, m_stroke);
                return;
            }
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
