/*
 * Paints one flat tint over the widget, with rounded corners if a radius was given. Each paint
 * works the colour out again from the scheme, the window's translucency attribute and, if asked to
 * follow the window, its activation, so a repaint is enough to pick up a change.
 */
#include "app/chrome/BehindBlur.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QEvent>
#include <QPainter>

BehindBlur::BehindBlur(Material material, double radius, bool followsWindow, QWidget* parent)
    : QWidget(parent)
    , m_material(material)
    , m_radius(radius)
    , m_followsWindow(followsWindow)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor BehindBlur::tint(bool dark, bool windowTranslucent, bool active)
{
    if (!windowTranslucent)
        return toColor(Theme::window(dark));
    return toColor(Theme::window(dark), active ? activeAlpha : inactiveAlpha);
}

QColor BehindBlur::currentTint() const
{
    const QWidget* top = window();
    const bool translucent = top && top->testAttribute(Qt::WA_TranslucentBackground);
    // A tint that doesn't follow the window counts as active throughout: over a translucent window
    // it stays at 0.82 instead of going to 0.92.
    const bool active = !m_followsWindow || (top && top->isActiveWindow());
    return tint(ColorScheme::isDark(this), translucent, active);
}

void BehindBlur::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && m_followsWindow)
        update();
    QWidget::changeEvent(event);
}

void BehindBlur::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces the pixels, alpha included, instead of blending the tint over what is
    // already there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentTint());
    if (m_radius > 0)
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    else
        painter.drawRect(rect());
}
