/*
 * Shows one on/off setting as an optional mark, a label and a switch, and passes a user's flip to
 * the caller without storing it. The flip goes from the switch through changed() to the caller,
 * whose setOn() updates m_on; until then m_on keeps the old value. The ink callbacks of the mark
 * and the label work out their opacity from m_on and m_disabled, so the setters change the state
 * first and then ask for a repaint.
 */
#include "ui/fields/SwitchRow.h"

#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/Color.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>

QFont SwitchRow::markFont()
{
    QFont font = TolvaFont::label();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

SwitchRow::SwitchRow(const QString& label, bool isOn, bool disabled, std::optional<Mark> mark, QWidget* parent)
    : QWidget(parent)
    , m_on(isOn)
    , m_disabled(disabled)
    , m_switch(new TolvaSwitch(isOn, TolvaSwitch::Size::standard, disabled))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (mark) {
        // Set before the mark is made, since its ink callback reads the colour through markInk().
        m_markColour = mark->colour;
        m_mark = new TolvaLabel(
            mark->text, markFont(),
            [this](const TolvaPalette& palette) {
                QColor ink = markInk(palette);
                ink.setAlphaF(float(ink.alphaF() * markOpacity(palette)));
                return ink;
            },
            TolvaLabel::Lines::OneWhole);
        row->addWidget(m_mark, 0, Qt::AlignVCenter);
    }
    m_label = new TolvaLabel(
        label, TolvaFont::label(),
        [this](const TolvaPalette& palette) {
            QColor ink = palette.label();
            ink.setAlphaF(float(ink.alphaF() * labelOpacity()));
            return ink;
        },
        TolvaLabel::Lines::OneCut);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    // A disabled row's label is dimmed on purpose.
    TextInk::setDimmed(m_label, disabled);
    row->addSpacing(8);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // A reader hears the switch by the row's label.
    m_switch->setAccessibleName(label);
    setMinimumHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) {
        // The caller has to call setOn() before this signal returns to keep the flip. With m_on
        // false and a flip to true, a caller that does nothing leaves m_on false, and the switch
        // is set back to false.
        Q_EMIT changed(on);
        // A caller that keeps the old value leaves the switch showing it.
        if (m_on != on)
            m_switch->setOn(m_on);
    });
}

QColor SwitchRow::markInk(const TolvaPalette& palette) const
{
    // The mark's own colour, deepened where it would not read on the card.
    return readableOn(m_markColour, palette.card());
}

double SwitchRow::markOpacity() const
{
    return markOpacity(TolvaPalette::of(this));
}

double SwitchRow::markOpacity(const TolvaPalette& palette) const
{
    if (m_on)
        return 1.0;
    // Without a mark there is no colour to measure, so the plain constant is returned.
    if (!m_mark)
        return offMarkOpacity;
    return toRGB(markInk(palette)).readableAlpha(toRGB(palette.card()), offMarkOpacity, RGB::dimmedRatio);
}

void SwitchRow::setOn(bool on)
{
    m_on = on;
    // A flip the user just made animates on to its end.
    if (m_switch->isOn() != on)
        m_switch->setOn(on);
    if (m_mark)
        m_mark->update();
}

void SwitchRow::setDisabled(bool disabled)
{
    m_disabled = disabled;
    m_switch->setDisabled(disabled);
    TextInk::setDimmed(m_label, disabled);
    m_label->update();
}
