/*
 * Draws a line of text as a button, with its colour chosen at each paint from the hover state.
 */
#include "app/signin/TextLink.h"

#include "app/signin/SignInPalette.h"

#include <QPainter>

#include <cmath>

TextLink::TextLink(const QString& title, QWidget* parent)
    : TolvaAbstractButton(parent)
{
    setText(title);
    QFont font = this->font();
    font.setPixelSize(10);
    font.setWeight(QFont::Light);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize TextLink::sizeHint() const
{
    // Fractional widths are rounded up and given 2 to spare, so the last glyph is not clipped:
    // 40.2 becomes 43.
    const QFontMetricsF metrics(font());
    return { int(std::ceil(metrics.horizontalAdvance(text()))) + 2, int(std::ceil(metrics.height())) };
}

void TextLink::onStateChanged(State)
{
    // Hover changes nothing but the colour, so a repaint is enough.
    update();
}

void TextLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SignInPalette palette = SignInPalette::of(this);
    painter.setPen(isOver() ? palette.linkHover() : palette.link());
    painter.setFont(font());
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}
