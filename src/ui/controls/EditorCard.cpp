#include "ui/controls/EditorCard.h"

#include "ui/controls/EditorCardShadow.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

EditorCard::EditorCard(bool filled, QWidget* parent)
    : QWidget(parent)
    , m_filled(filled)
    , m_stack(new QVBoxLayout(this))
{
    m_stack->setContentsMargins(15, 15, 15, 20);
    m_stack->setSpacing(20);
    m_stack->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (filled && parent)
        m_shadow = new EditorCardShadow(this, radius);
}

EditorCard::~EditorCard()
{
    delete m_shadow.data();
}

bool EditorCard::event(QEvent* event)
{
    // The shadow lies in the card's parent, beside it: a new parent takes a new one.
    if (event->type() == QEvent::ParentChange && m_filled) {
        delete m_shadow.data();
        if (parentWidget())
            m_shadow = new EditorCardShadow(this, radius);
    }
    return QWidget::event(event);
}

void EditorCard::addWidget(QWidget* child)
{
    m_stack->addWidget(child);
}

void EditorCard::paintEvent(QPaintEvent*)
{
    if (!m_filled)
        return;
    const bool dark = ColorScheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, TolvaPalette(dark).card());
    if (dark) {
        // Meant to lie just outside the fill; the widget cannot draw past its edge, so it sits on it.
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.09f), 0.5));
        painter.drawRoundedRect(card, radius, radius);
    } else {
        painter.setPen(QPen(Theme::hairline(), 0.5));
        painter.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);
    }
}
