/*
 * Paints a blurred, rounded shadow beneath a bar from one cached image. The image carries the
 * fixed opacity and the painter adds the changing strength, so a fade repaints without blurring
 * again. A resize empties the cache through resizing(), and the next paint that draws rebuilds it.
 */
#include "app/pane/BarShadow.h"

#include "app/window/WindowShadow.h"
#include "ui/style/ColorScheme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

BarShadow::BarShadow(QWidget* bar, double radius, double blur, double drop, double opacity)
    : ShadowUnder(bar)
    , m_radius(radius)
    , m_blur(blur)
    , m_drop(drop)
    , m_opacity(opacity)
{
    follow();
}

double BarShadow::margin() const
{
    return windowshadow::reach(m_blur) + m_drop;
}

int BarShadow::reach() const
{
    return int(std::ceil(margin()));
}

bool BarShadow::casts() const
{
    return m_opacity > 0 && ColorScheme::isDark(this);
}

void BarShadow::setStrength(double strength)
{
    strength = std::clamp(strength, 0.0, 1.0);
    if (strength == m_strength)
        return;
    m_strength = strength;
    update();
}

void BarShadow::paintEvent(QPaintEvent*)
{
    if (!caster() || m_strength <= 0 || !casts())
        return;
    const double m = std::ceil(margin());
    const QSizeF card = QSizeF(caster()->size());
    if (m_shadow.isNull() || !qFuzzyCompare(m_shadow.devicePixelRatio(), devicePixelRatioF())) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(0, 0), card), m_radius, m_radius);
        m_shadow = windowshadow::make(outline, m_blur, m_opacity, devicePixelRatioF());
    }
    QPainter painter(this);
    painter.setOpacity(m_strength);
    const double reach = windowshadow::reach(m_blur);
    // The card's corner lies at (m, m) in this widget, so the image starts `reach` before it and
    // `drop` lower. As m is at least reach + drop, the lowered image still ends inside the widget.
    painter.drawImage(QPointF(m - reach, m + m_drop - reach), m_shadow);
}
