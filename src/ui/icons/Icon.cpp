/*
 * Turns SVG path data into an outline at construction, and fits it into a rectangle on request
 * without changing the stored path.
 */
#include "ui/icons/Icon.h"

#include "ui/icons/SVGPath.h"

Icon::Icon(QStringView pathData, double box)
    : path(SVGPath::parse(pathData))
    , box(box)
{
}

Icon::Icon(QByteArrayView pathData, double box)
    : path(SVGPath::parse(pathData))
    , box(box)
{
}

Icon::Icon(QStringView pathData, double box, double dx, double dy)
    : Icon(pathData, box)
{
    path.translate(dx, dy);
}

Icon::Icon(QByteArrayView pathData, double box, double dx, double dy)
    : Icon(pathData, box)
{
    path.translate(dx, dy);
}

size_t qHash(const Icon& icon, size_t seed) noexcept
{
    // Different outlines of equal width in equal boxes share a hash, and operator== tells them
    // apart.
    return qHashMulti(seed, icon.box, icon.path.controlPointRect().width());
}

QTransform IconShape::transform(const QRectF& rect) const
{
    // A 256 box in a 32 by 16 rectangle gives 16 / 256 = 0.0625 and a side of 16, so the icon is
    // shifted 8 right and 0 down.
    const double scale = std::min(rect.width(), rect.height()) / icon.box;
    const double side = icon.box * scale;
    // Points are scaled first and then moved, so the offset is in the rectangle's units.
    return QTransform::fromTranslate(rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2)
        .scale(scale, scale);
}

QPainterPath IconShape::path(const QRectF& rect) const
{
    return transform(rect).map(icon.path);
}
