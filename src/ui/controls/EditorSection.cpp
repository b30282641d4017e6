/*
 * Lays out a titled form section: a header with an optional accessory and switch, above a body
 * that takes the rows. A user's toggle and setOn() both store the state in m_on and then call
 * applyDim(), which enables or disables the body and moves its opacity. Sections other than the
 * first also paint a divider along their top edge.
 */
#include "ui/controls/EditorSection.h"

#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/ViewEffect.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

EditorSection::EditorSection(
    const QString& title, bool first, std::optional<bool> isOn, QWidget* accessory, QWidget* parent)
    : QWidget(parent)
    , m_first(first)
    , m_on(isOn)
    , m_title(new TolvaLabel(
          title, TolvaFont::sectionTitle(), [](const TolvaPalette& p) { return p.header2(); },
          TolvaLabel::Lines::OneCut))
    , m_body(new QWidget)
    , m_rows(new QVBoxLayout(m_body))
    , m_opacity(1)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, first ? 0 : 20, 0, 0);
    stack->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    // The title takes what it needs; the spare room goes to the space before the switch.
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(m_title, 0);
    if (accessory)
        header->addWidget(accessory, 0, Qt::AlignVCenter);
    // The stretch pushes the switch to the far end; the fixed 4 stays between them when the
    // stretch has shrunk to nothing.
    header->addStretch(1);
    header->addSpacing(4);
    if (isOn) {
        m_switch = new TolvaSwitch(*isOn, TolvaSwitch::Size::compact);
        // The switch turns the section on: a reader hears it by the section's title.
        m_switch->setAccessibleName(m_title->text());
        header->addWidget(m_switch, 0, Qt::AlignVCenter);
        // The state and the dimming are updated before toggled goes out, so a slot that reads the
        // section finds the new state.
        connect(m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) {
            m_on = on;
            applyDim(true);
            Q_EMIT toggled(on);
        });
    }
    stack->addLayout(header);

    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(15);
    stack->addWidget(m_body);
    // The first state is set at once, not faded in from the starting opacity of 1.
    applyDim(false);
}

void EditorSection::addWidget(QWidget* child)
{
    m_rows->addWidget(child);
}

void EditorSection::setOn(bool on)
{
    // A section made without isOn has no switch and ignores the call.
    if (!m_switch)
        return;
    m_on = on;
    m_switch->setOn(on);
    applyDim(false);
}

void EditorSection::applyDim(bool animated)
{
    const bool dimmed = isDimmed();
    // Only the body is disabled; the switch sits in the header outside it, so it can still turn
    // the section on again.
    m_body->setEnabled(!dimmed);
    const double target = dimmed ? dimmedOpacity : 1.0;
    ViewEffect* effect = ViewEffect::on(m_body);
    // Reads m_opacity when called, so each animation step hands the effect the value of that
    // moment.
    const auto frame = [this, effect] { effect->setOpacity(m_opacity.value()); };
    if (animated) {
        // The same ease-out as the switch's own slide.
        m_opacity.animateTo(target, Animation::easeOut(0.15), frame);
    } else {
        m_opacity.jumpTo(target);
        frame();
    }
}

void EditorSection::paintEvent(QPaintEvent*)
{
    if (m_first)
        return;
    // The line lies within the 20 of top margin the layout leaves in these sections, clear of the
    // header.
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), TolvaPalette::of(this).divider());
}
