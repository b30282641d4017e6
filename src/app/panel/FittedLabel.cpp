/*
 * Cuts the text afresh on each paint to the width the layout gave, while the Ignored policy and
 * the zero minimum width keep the full text from widening the layout; the height stays
 * LineLabel's.
 */
#include "app/panel/FittedLabel.h"

#include <QPainter>

FittedLabel::FittedLabel(const QString& text, Ink ink, QWidget* parent)
    : LineLabel(text, parent)
    , m_ink(std::move(ink))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize FittedLabel::minimumSizeHint() const
{
    return { 0, LineLabel::minimumSizeHint().height() };
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_ink ? m_ink(TolvaPalette::of(this)) : palette().color(foregroundRole()));
    painter.setFont(font());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
