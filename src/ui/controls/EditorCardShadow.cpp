#include "ui/controls/EditorCardShadow.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/SoftShadow.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

EditorCardShadow::EditorCardShadow(QWidget* card, double radius)
    : ShadowUnder(card)
    , m_radius(radius)
{
    follow();
}

int EditorCardShadow::margin()
{
    return int(std::ceil(softshadow::reach(blur)));
}

bool EditorCardShadow::casts() const
{
    return !ColorScheme::isDark(this);
}

void EditorCardShadow::paintEvent(QPaintEvent* event)
{
    if (!caster() || !casts())
        return;
    const double ratio = devicePixelRatioF();
    // A corner slice: the card's corner and the reach beyond it, in whole points.
    const int corner = margin() + int(std::ceil(m_radius));
    if (m_slices.isNull() || !qFuzzyCompare(m_slices.devicePixelRatio(), ratio)) {
        QPainterPath outline;
        const double side = 2 * (corner - margin()) + 1;
        outline.addRoundedRect(QRectF(0, 0, side, side), m_radius, m_radius);
        m_slices = softshadow::make(outline, blur, opacity, ratio);
    }
    const int w = width();
    const int h = height();
    if (w < 2 * corner + 1 || h < 2 * corner + 1 || m_slices.isNull())
        return;
    // Source rectangles in the image's pixels, targets in points: the
    // corners as they are, the edges stretched from the one-point band
    // between them (the blur is the same all along a straight edge). The
    // card covers the middle.
    const double c = corner * ratio;
    const double one = ratio;
    const double far = (corner + 1) * ratio;
    const QList<std::pair<QRectF, QRectF>> slices {
        { QRectF(0, 0, corner, corner), QRectF(0, 0, c, c) },
        { QRectF(w - corner, 0, corner, corner), QRectF(far, 0, c, c) },
        { QRectF(0, h - corner, corner, corner), QRectF(0, far, c, c) },
        { QRectF(w - corner, h - corner, corner, corner), QRectF(far, far, c, c) },
        { QRectF(corner, 0, w - 2 * corner, margin()), QRectF(c, 0, one, margin() * ratio) },
        { QRectF(corner, h - margin(), w - 2 * corner, margin()),
            QRectF(c, (2 * corner + 1 - margin()) * ratio, one, margin() * ratio) },
        { QRectF(0, corner, margin(), h - 2 * corner), QRectF(0, c, margin() * ratio, one) },
        { QRectF(w - margin(), corner, margin(), h - 2 * corner),
            QRectF((2 * corner + 1 - margin()) * ratio, c, margin() * ratio, one) },
    };
    QPainter painter(this);
    const QRect asked = event->rect();
    for (const auto& [target, source] : slices)
        if (target.intersects(asked))
            painter.drawImage(target, m_slices, source);
}
