/*
 * Paints card grounds in both schemes, handing the light one to the floating card's painter and
 * drawing the dark one here. A widget enters through paintGround, which first offers its shadows
 * to the layer behind the panel and draws them itself when that is refused. The layer comes back
 * through paintShadows, so both routes share one table of dark pictures, keyed by rounded size and
 * density.
 */
#include "app/range/RangeCardShape.h"

#include "app/range/RangeCardShadows.h"

#include "app/window/WindowShadow.h"
#include "ui/controls/TolvaFloatingCard.h"
#include "ui/style/TolvaPalette.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

// Whole numbers let nearly equal sizes share a picture: width and height count quarter points, the
// ratio hundredths. A 200 by 50 card at ratio 2 gives 800, 200 and 200.
struct RangeCardShadowKey {
    int width;
    int height;
    int ratio;
    bool operator==(const RangeCardShadowKey&) const = default;
};

size_t qHash(const RangeCardShadowKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.width, key.height, key.ratio);
}

// The two dark shadows of one card size, drawn together into one picture.
const QImage& rangeCardDarkShadow(const QSizeF& size, double ratio)
{
    static QHash<RangeCardShadowKey, QImage> kept;
    const RangeCardShadowKey key { int(std::lround(size.width() * 4)), int(std::lround(size.height() * 4)),
        int(std::lround(ratio * 100)) };
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    if (kept.size() > 64)
        kept.clear();
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size), RangeCardShape::radius, RangeCardShape::radius);
    const QImage strong = windowshadow::make(outline, 3.4, 0.54, ratio);
    const QImage soft = windowshadow::make(outline, 2, 0.12, ratio);
    const double reachStrong = windowshadow::reach(3.4);
    const double reachSoft = windowshadow::reach(2);
    const double m = RangeCardShape::margin;
    // The margin is added on each side before scaling: 200 by 50 at ratio 2 becomes 440 by 140
    // pixels.
    QImage image(QSize(int(std::ceil((size.width() + 2 * m) * ratio)), int(std::ceil((size.height() + 2 * m) * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, and the shadows are blended over what is there.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Both fall 4 points below the card.
    p.drawImage(QPointF(m - reachStrong, m - reachStrong + 4), strong);
    p.drawImage(QPointF(m - reachSoft, m - reachSoft + 4), soft);
    p.end();
    return *kept.insert(key, image);
}

} // namespace

namespace RangeCardShape {

void paintShadows(QPainter& painter, const QRectF& card, bool dark)
{
    if (!dark) {
        TolvaFloatingCardShape::paintShadows(painter, card, false);
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawImage(card.topLeft() - QPointF(margin, margin), rangeCardDarkShadow(card.size(), ratio));
}

void paint(QPainter& painter, const QRectF& card, bool dark, std::optional<QColor> fill, bool shadows)
{
    if (!dark) {
        std::optional<PaletteColour> colour;
        if (fill)
            colour = PaletteColour(*fill);
        TolvaFloatingCardShape::paint(painter, card, false, colour, shadows);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadows)
        paintShadows(painter, card, true);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, fill.value_or(TolvaPalette(true).card()));
    QPainterPath edge;
    // The half-point pen is centred on this path, so moving it out by a quarter puts the whole
    // line outside the card, from its edge to 0.5 beyond.
    edge.addRoundedRect(card.adjusted(-0.25, -0.25, 0.25, 0.25), radius + 0.25, radius + 0.25);
    painter.setPen(QPen(QColor(255, 255, 255, int(0.09 * 255)), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    painter.restore();
}

void paintGround(QPainter& painter, const QRectF& card, QWidget* widget, bool lit)
{
    const TolvaPalette palette = TolvaPalette::of(widget);
    const bool behind = RangeCardShadows::take(widget, card, palette.dark());
    paint(painter, card, palette.dark(), lit ? std::optional(palette.cardHover()) : std::nullopt, !behind);
}

// The reference holds only until the next shadow is requested, since that may clear or grow the
// table; copy the image to keep it longer.
const QImage& darkShadow(const QSizeF& size, double ratio)
{
    return rangeCardDarkShadow(size, ratio);
}

} // namespace RangeCardShape
