/*
 * Holds a widget in a padded row and paints a rounded ground behind it, whose colour follows the
 * hover flag and the current scheme at each paint.
 */
#include "ui/controls/TolvaListItemCard.h"

#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QPainter>

TolvaListItemCard::TolvaListItemCard(QWidget* content, bool hover, QWidget* parent)
    : QWidget(parent)
    , m_hover(hover)
{
    setFont(TolvaFont::listItem());
    setMinimumHeight(minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(0);
    // The stretch gives the content's cell the whole row, while the alignment keeps the content
    // itself at its preferred width on the left.
    if (content)
        layout->addWidget(content, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

void TolvaListItemCard::setHover(bool hover)
{
    // An unchanged state costs no repaint.
    if (hover == m_hover)
        return;
    m_hover = hover;
    update();
}

QColor TolvaListItemCard::ground() const
{
    const TolvaPalette palette = TolvaPalette::of(this);
    return m_hover ? palette.cardHover() : palette.card();
}

void TolvaListItemCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

TolvaListItemCard* tolvaListItem(QWidget* content, bool hover)
{
    // The card is made without a parent, so the caller has to place it in one or delete it.
    return new TolvaListItemCard(content, hover);
}
