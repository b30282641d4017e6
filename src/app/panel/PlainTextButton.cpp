/*
 * Measures and paints a line of text with an optional dot before it. The size hint and the paint
 * share the same two dot constants, so the room reserved and the room used change together.
 */
#include "app/panel/PlainTextButton.h"

#include <QPainter>

#include <algorithm>

PlainTextButton::PlainTextButton(const QString& text, PaletteColour ink, QWidget* parent)
    : QAbstractButton(parent)
    , m_ink(ink)
{
    setText(text);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

QColor PlainTextButton::ink() const
{
    // The ink is resolved against the current palette on each call, so it follows the scheme.
    return m_ink.in(TolvaPalette::of(this));
}

void PlainTextButton::setDot(const QColor& colour)
{
    m_dot = colour;
    // The dot widens the size hint by 14 points, so the layout has to measure again; a repaint
    // alone would leave the title cut short.
    updateGeometry();
    update();
}

namespace {
constexpr int dotSide = 8;
constexpr int dotSpace = 6;
} // namespace

QSize PlainTextButton::sizeHint() const
{
    const int lead = m_dot ? dotSide + dotSpace : 0;
    return { lead + fontMetrics().horizontalAdvance(text()) + 2, std::max(fontMetrics().height(), dotSide) + 2 };
}

void PlainTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF box(rect());
    if (m_dot) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        painter.drawEllipse(QRectF(0, (height() - dotSide) / 2.0, dotSide, dotSide));
        box.setLeft(dotSide + dotSpace);
    }
    painter.setPen(ink());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
