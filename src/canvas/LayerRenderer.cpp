#include "canvas/LayerRenderer.h"

#include "canvas/BackdropLayer.h"
#include "canvas/Layer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The border of a plain or evenly rounded layer as the ring between its
// outline and the outline inset by the border's width: filled, it is the
// clipped double-width stroke's shape at a fraction of its cost (a clip to
// a curved path and a stroke per bordered box made most of a week's paint).
// None for masked corners, where the clipped stroke stays.
std::optional<QPainterPath> borderRing(const Layer& layer, const Layer::Presentation& p)
{
    const QRectF rect(QPointF(0, 0), p.frame.size());
    if (rect.isEmpty())
        return std::nullopt;
    const double r = std::clamp(p.cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r > 0 && layer.maskedCorners() != Layer::AllCorners)
        return std::nullopt;
    const double width = p.borderWidth;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    if (r > 0)
        ring.addRoundedRect(rect, r, r);
    else
        ring.addRect(rect);
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (!inner.isEmpty()) {
        const double innerRadius = std::max(0.0, r - width);
        if (innerRadius > 0)
            ring.addRoundedRect(inner, innerRadius, innerRadius);
        else
            ring.addRect(inner);
    }
    return ring;
}

void paintLayer(QPainter& painter, const Layer& layer, const QRectF& dirty)
{
    if (layer.isHidden())
        return;
    const Layer::Presentation p = layer.presentation();
    const double opacity = std::clamp(p.opacity, 0.0, 1.0);
    if (opacity <= 0)
        return;
    const QRectF local = dirty.translated(-p.frame.topLeft());
    if (!layer.paintedBounds().intersects(local))
        return;

    painter.save();
    painter.translate(p.frame.topLeft());
    painter.setOpacity(painter.opacity() * opacity);

    if (p.shadowOpacity > 0 && layer.shadowColor().alpha() > 0) {
        const auto [image, at] = layer.shadowImage();
        const double before = painter.opacity();
        painter.setOpacity(before * std::clamp(p.shadowOpacity, 0.0, 1.0));
        painter.drawImage(at, image);
        painter.setOpacity(before);
    }
    if (!layer.mask().isEmpty())
        painter.setClipPath(layer.mask(), Qt::IntersectClip);

    const QPainterPath outline = layer.outline();
    if (const auto* backdrop = dynamic_cast<const BackdropLayer*>(&layer))
        backdrop->paintBackdrop(painter);
    if (p.fillColor.isValid() && p.fillColor.alpha() > 0)
        painter.fillPath(outline, p.fillColor);
    if (const std::optional<LayerPattern>& pattern = layer.fillPattern();
        pattern && pattern->period > 0 && pattern->width > 0 && pattern->stripe.alpha() > 0) {
        // Lines rising at 45°, `period` apart across them, clipped to the outline.
        painter.save();
        painter.setClipPath(outline, Qt::IntersectClip);
        painter.setPen(QPen(pattern->stripe, pattern->width, Qt::SolidLine, Qt::FlatCap));
        const QRectF box = outline.boundingRect();
        const double step = pattern->period * std::sqrt(2.0);
        for (double x = box.left() - box.height(); x < box.right() + step; x += step)
            painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
        painter.restore();
    }
    if (layer.masksToBounds())
        painter.setClipPath(outline, Qt::IntersectClip);

    if (layer.cachesContents()) {
        const auto [image, at] = layer.contentsImage(painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        if (!image.isNull())
            painter.drawImage(at, image);
    } else {
        painter.save();
        layer.draw(painter);
        painter.restore();
    }

    for (const auto& sub : layer.sublayersInPaintOrder())
        paintLayer(painter, *sub, local);

    if (p.borderWidth > 0 && p.borderColor.isValid() && p.borderColor.alpha() > 0) {
        if (const std::optional<QPainterPath> ring = borderRing(layer, p)) {
            painter.fillPath(*ring, p.borderColor);
        } else {
            // The border lies inside the outline (masked corners included): twice as wide, clipped to it.
            painter.save();
            painter.setClipPath(outline, Qt::IntersectClip);
            painter.strokePath(outline, QPen(p.borderColor, 2 * p.borderWidth));
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace

void LayerRenderer::render(const Layer& root, QPainter& painter, const QRectF& dirty)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintLayer(painter, root, dirty);
}

void LayerRenderer::render(const Layer& root, QImage& image)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    render(root, painter, QRectF(image.rect()));
}
