/*
 * Stacks rows in a column whose padding and painted ground both hang on drawn(), with applyForm()
 * bringing the margins back in line whenever an input of that answer may have changed.
 */
#include "ui/settings/SECard.h"

#include "ui/controls/SettingsEditor.h"
#include "ui/settings/SE.h"
#include "ui/style/ColorScheme.h"

#include <QPainter>
#include <QVBoxLayout>

SECard::SECard(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setSpacing(7);
    m_rows->setAlignment(Qt::AlignTop);
    applyForm();
}

void SECard::addWidget(QWidget* row)
{
    m_rows->addWidget(row);
}

void SECard::setBare(bool bare)
{
    m_bare = bare;
    applyForm();
}

bool SECard::drawn() const
{
    return !m_bare && !SettingsEditor::seInline(this);
}

bool SECard::event(QEvent* event)
{
    // The inline state depends on where the card sits, so the margins are worked out again when it
    // is polished, moved to another parent or told of a change.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange
        || event->type() == SettingsEditor::inlineChanged())
        applyForm();
    return QWidget::event(event);
}

void SECard::applyForm()
{
    // The margins are stored while paintEvent asks drawn() afresh; without this call after a
    // change, the ground would vanish but its 14 points of padding would stay.
    const int pad = drawn() ? padding : 0;
    m_rows->setContentsMargins(pad, pad, pad, pad);
    update();
}

void SECard::paintEvent(QPaintEvent*)
{
    if (!drawn())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SE::card(ColorScheme::isDark(this)));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
