/*
 * Draws a widget shifted, scaled, faded, whitened or greyed without touching its layout. The
 * setters store a value and call changed(), which enables the effect only away from rest and asks
 * for new bounds and a repaint. Qt then takes the area from boundingRectFor() and calls draw(),
 * which alters a pixmap of the widget first and applies movement, scale and opacity while painting
 * it.
 */
#include "ui/style/ViewEffect.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

ViewEffect::ViewEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

ViewEffect* ViewEffect::on(QWidget* widget)
{
    if (auto* effect = qobject_cast<ViewEffect*>(widget->graphicsEffect()))
        return effect;
    auto* effect = new ViewEffect(widget);
    effect->setEnabled(false);
    // The widget takes ownership and deletes an effect of another type that it had before.
    widget->setGraphicsEffect(effect);
    return effect;
}

void ViewEffect::setDx(double dx)
{
    if (dx == m_dx)
        return;
    m_dx = dx;
    changed();
}

void ViewEffect::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    changed();
}

void ViewEffect::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    changed();
}

void ViewEffect::setVeil(double veil)
{
    if (veil == m_veil)
        return;
    m_veil = veil;
    changed();
}

void ViewEffect::setGrey(double grey)
{
    grey = std::clamp(grey, 0.0, 1.0);
    if (grey == m_grey)
        return;
    m_grey = grey;
    changed();
}

QImage ViewEffect::greyed(const QImage& image, double amount)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The share of colour kept, in 256ths: an amount of 0.5 gives 128.
    const int keep = int(std::lround((1 - std::clamp(amount, 0.0, 1.0)) * 256));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            // Rec. 709 luma on the premultiplied values keeps them premultiplied.
            const int luma = (r * 54 + g * 183 + b * 19) >> 8;
            // Opaque red (255, 0, 0) at an amount of 0.5 has a luma of 53 and becomes (154, 26,
            // 26).
            line[x] = qRgba(luma + (((r - luma) * keep) >> 8), luma + (((g - luma) * keep) >> 8),
                luma + (((b - luma) * keep) >> 8), qAlpha(pixel));
        }
    }
    return out;
}

void ViewEffect::changed()
{
    // At rest the widget draws as if there were no effect at all.
    setEnabled(m_dx != 0 || m_scale != 1 || m_opacity < 1 || m_veil > 0 || m_grey > 0);
    updateBoundingRect();
    update();
}

QRectF ViewEffect::boundingRectFor(const QRectF& rect) const
{
    // Room for the sideways swing and for a spring that overshoots past 1.
    const double grow = std::max(0.0, m_scale - 1);
    // A width of 200 at scale 1.1 with a shift of 10 needs 10 + 10 = 20 on either side.
    const double mx = std::abs(m_dx) + rect.width() * grow / 2;
    const double my = rect.height() * grow / 2;
    return rect.adjusted(-mx, -my, mx, my);
}

void ViewEffect::draw(QPainter* painter)
{
    if (m_opacity <= 0)
        return;
    if (m_dx == 0 && m_scale == 1 && m_opacity >= 1 && m_veil <= 0 && m_grey <= 0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pixmap.isNull())
        return;
    QPixmap shown = pixmap;
    if (m_grey > 0) {
        const qreal ratio = shown.devicePixelRatio();
        shown = QPixmap::fromImage(greyed(shown.toImage(), m_grey));
        // Keeps the logical size unchanged on high-density screens.
        shown.setDevicePixelRatio(ratio);
    }
    if (m_veil > 0) {
        QPainter veil(&shown);
        // Whitens only where the widget has painted, so transparent corners stay transparent.
        veil.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        veil.fillRect(shown.rect(), QColor::fromRgbF(1, 1, 1, float(std::min(1.0, m_veil))));
    }
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF centre = source.center();
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling happens about the widget's centre, and the shift, applied outside it, is not scaled.
    painter->translate(centre + QPointF(m_dx, 0));
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, shown);
    painter->restore();
}
