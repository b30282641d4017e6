/*
 * Paints a rounded ground behind a row of buttons and works out which part of a child its fill may
 * cover. The two match because both take the group's rectangle and the same radius. A fully
 * transparent tint paints nothing, yet children are still cut to the rounded shape.
 */
#include "app/chrome/ToolbarGroup.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

ToolbarGroup::ToolbarGroup(std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_tint(tint)
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    setFixedHeight(int(height));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToolbarGroup::addWidget(QWidget* widget)
{
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

void ToolbarGroup::setTint(std::optional<QColor> tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    update();
}

QColor ToolbarGroup::ground() const
{
    return m_tint.value_or(Theme::group(ColorScheme::isDark(this)));
}

QPainterPath ToolbarGroup::shapeFor(const QWidget* child)
{
    QPainterPath own;
    own.addRect(QRectF(child->rect()));
    const auto* group = qobject_cast<const ToolbarGroup*>(child->parentWidget());
    if (!group)
        return own;
    QPainterPath rounded;
    // The group's shape is moved into the child's coordinates before the cut: for a child at x 46
    // it starts at -46, so a corner rounds only the child it falls in.
    rounded.addRoundedRect(QRectF(group->rect()).translated(-QPointF(child->pos())), radius, radius);
    return own.intersected(rounded);
}

void ToolbarGroup::paintEvent(QPaintEvent*)
{
    const QColor colour = ground();
    if (colour.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
