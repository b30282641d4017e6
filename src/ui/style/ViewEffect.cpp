#include "ui/style/ViewEffect.h"

#include <QPainter>
#include <QWidget>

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

void ViewEffect::changed()
{
    // At rest the widget draws as if there were no effect at all.
    setEnabled(m_dx != 0 || m_scale != 1 || m_opacity < 1 || m_veil > 0);
    updateBoundingRect();
    update();
}

QRectF ViewEffect::boundingRectFor(const QRectF& rect) const
{
    // Room for the sideways swing and for a spring that overshoots past 1.
    const double grow = std::max(0.0, m_scale - 1);
    const double mx = std::abs(m_dx) + rect.width() * grow / 2;
    const double my = rect.height() * grow / 2;
    return rect.adjusted(-mx, -my, mx, my);
}

void ViewEffect::draw(QPainter* painter)
{
    if (m_opacity <= 0)
        return;
    if (m_dx == 0 && m_scale == 1 && m_opacity >= 1 && m_veil <= 0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pixmap.isNull())
        return;
    QPixmap shown = pixmap;
    if (m_veil > 0) {
        QPainter veil(&shown);
        veil.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        veil.fillRect(shown.rect(), QColor::fromRgbF(1, 1, 1, float(std::min(1.0, m_veil))));
    }
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF centre = source.center();
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(centre + QPointF(m_dx, 0));
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, shown);
    painter->restore();
}
