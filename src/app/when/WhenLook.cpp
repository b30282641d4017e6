/*
 * Reads its colours afresh from the palette of the widget passed in and keeps nothing between
 * calls, so a change of scheme shows at the next paint.
 */
#include "app/when/WhenLook.h"

#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

using namespace Qt::StringLiterals;

QFont WhenLook::digits(int pixelSize, QFont::Weight weight)
{
    return TolvaFont::digits(pixelSize, weight);
}

QColor WhenLook::boxFill(const QWidget* widget, bool focused)
{
    const TolvaPalette palette = TolvaPalette::of(widget);
    return focused ? palette.chipFocused() : palette.chip();
}

void WhenLook::paintBox(QPainter& painter, const QRectF& rect, const QWidget* widget, bool focused, double radius)
{
    // The caller's painter gets its own pen, brush and antialiasing back at restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(boxFill(widget, focused));
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

QColor WhenLook::primary(const QWidget* widget, double opacity)
{
    // `opacity` scales the ink's own alpha: 0.8 at 0.5 gives 0.4.
    QColor colour = TolvaPalette::of(widget).header1();
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QColor WhenLook::secondary(const QWidget* widget)
{
    return TolvaPalette::of(widget).caption();
}
