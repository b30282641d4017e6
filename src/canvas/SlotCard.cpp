/*
 * Dresses two layers as a card: a thin coloured band along the rounded top and a shadow seen just
 * outside it. prepare() has to run first, because configure() reshapes the caster sublayer made
 * there; after that configure() can be repeated for each size or colour. configureSeam() works
 * alone on a third layer.
 */
#include "canvas/SlotCard.h"

#include "canvas/Layer.h"
#include "canvas/ShapeLayer.h"
#include "canvas/TextLayer.h"
#include "ui/style/Color.h"

#include <QPainterPath>

#include <algorithm>

namespace {

void stillActions(Layer& layer)
{
    layer.setAction(LayerKey::Frame, nullptr);
    layer.setAction(LayerKey::ShadowOpacity, nullptr);
}

QPainterPath slotRoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QFont SlotCard::textFont()
{
    return TextLayer::systemFont(10, QFont::Medium);
}

void SlotCard::prepare(ShapeLayer& edge, Layer& shade)
{
    stillActions(edge);
    edge.setStrokeColor(QColor());
    // Odd-even filling leaves the overlap of configure()'s two rounded rects unpainted; a plain
    // winding fill would colour the whole card top.
    edge.setFillRule(Qt::OddEvenFill);
    edge.setMasksToBounds(true);
    edge.setHidden(true);

    stillActions(shade);
    shade.setMasksToBounds(true);
    shade.setHidden(true);
    auto caster = Layer::make();
    caster->setName(QStringLiteral("cardCaster"));
    stillActions(*caster);
    caster->setShadowColor(QColor(0, 0, 0));
    caster->setShadowOpacity(0.8);
    caster->setShadowRadius(2.5);
    caster->setShadowOffset(QPointF(0, 0));
    shade.addSublayer(caster);
}

void SlotCard::configureSeam(Layer& seam, QSizeF size, const std::optional<QColor>& ground)
{
    seam.setHidden(!ground);
    if (!ground)
        return;
    seam.setFrame(QRectF(0, size.height(), size.width(), seamHeight));
    seam.setFillColor(*ground);
}

void SlotCard::configure(
    ShapeLayer& edge, Layer& shade, QSizeF size, double radius, const std::optional<RGB>& edgeColor, double depth)
{
    if (!edgeColor) {
        edge.setHidden(true);
        shade.setHidden(true);
        return;
    }
    const double w = size.width();
    const double h = size.height();
    // A 100 by 12 card with radius 8 gets min(8, 50, 6) = 6.
    const double r = std::max(1.0, std::min({ radius, w / 2, h / 2 }));

    edge.setHidden(false);
    // The band is the sliver between the card's shape and the same shape 1 point lower. The frame
    // ends below the top corners, which cuts the rest away.
    edge.setFrame(QRectF(0, 0, w, r + 1));
    QPainterPath band = slotRoundedRect(QRectF(0, 0, w, h), r);
    band.addPath(slotRoundedRect(QRectF(0, 1, w, h), r));
    edge.setPath(band);
    edge.setPathFillColor(toColor(*edgeColor));

    const double d = std::min(shadeReach, depth);
    if (d < 0.5) {
        shade.setHidden(true);
        return;
    }
    // Without the caster there is nothing to fit, and the shade stays as it was.
    if (shade.sublayers().empty())
        return;
    Layer& caster = *shade.sublayers().front();
    shade.setHidden(false);
    // The shade starts d above the card and the caster sits d down inside it, so the caster lies
    // exactly on the card. With d = 4 and r = 6 the shade spans -4 to 6.
    shade.setFrame(QRectF(0, -d, w, d + r));
    caster.setFrame(QRectF(0, d, w, h));
    caster.setShadowPath(slotRoundedRect(QRectF(0, 0, w, h), r));
    // The band outside the card: the caster's shadow shows only beyond the card's own shape.
    QPainterPath mask;
    // A new QPainterPath is odd-even, so the card's shape cuts a hole in this rectangle.
    mask.addRect(QRectF(0, 0, w, d + r));
    mask.addPath(slotRoundedRect(QRectF(0, d, w, h), r));
    shade.setMask(mask);
}
