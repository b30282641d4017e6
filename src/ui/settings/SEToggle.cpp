/*
 * Joins a label to a switch and keeps the switch on the caller's state. A user's flip emits
 * changed(), and setOn() is the caller's answer.
 */
#include "ui/settings/SEToggle.h"

#include "ui/settings/SESwitch.h"
#include "ui/settings/SEText.h"

#include <QHBoxLayout>

SEToggle::SEToggle(const QString& label, bool isOn, bool disabled, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
    , m_on(isOn)
    , m_label(new SELabel(label, disabled))
    , m_switch(new SESwitch(isOn, color, disabled))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    setMinimumHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_switch, &TolvaSwitch::toggledByUser, this, &SEToggle::clicked);
}

void SEToggle::setOn(bool on)
{
    m_on = on;
    // Within the click's turn the switch already moves towards this value.
    if (m_inClick && m_switch->isOn() == on)
        return;
    m_switch->setOn(on);
}

void SEToggle::setDisabled(bool disabled)
{
    m_label->setOff(disabled);
    m_switch->setDisabled(disabled);
}

// From off, a click passes true. If a handler calls setOn(true), m_on agrees and the switch stays;
// if none does, m_on is still false and the switch goes back.
void SEToggle::clicked(bool flipped)
{
    m_inClick = true;
    Q_EMIT changed(flipped);
    m_inClick = false;
    // The switch flipped itself; the face follows the caller's state only.
    if (m_on != flipped)
        m_switch->setOn(m_on);
}
