/*
 * Turns each trigger into an animated number and writes it to the widget's ViewEffect as a
 * sideways offset or a veil. Both animators report to apply(), which sets both values on every
 * frame.
 */
#include "ui/style/Shake.h"

#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/ViewEffect.h"

#include <QWidget>

#include <cmath>
#include <numbers>

Shake* Shake::of(QWidget* widget)
{
    if (auto* shake = widget->findChild<Shake*>(QString(), Qt::FindDirectChildrenOnly))
        return shake;
    // As the widget's direct child it is found by the next call and deleted with the widget.
    return new Shake(widget);
}

Shake::Shake(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
    , m_effect(ViewEffect::on(widget))
{
}

double Shake::offset(double shakes)
{
    // Whole counts give 0, the resting place; 2.25 gives f = 0.25 and 6 * -1 * 0.75 = -4.5.
    const double f = shakes - std::floor(shakes);
    return 6 * std::sin(6 * std::numbers::pi * f) * (1 - f);
}

void Shake::trigger()
{
    const auto frame = [this] { apply(); };
    if (Motion::reduced()) {
        m_flash.animateTo(1, Animation::easeOut(0.12), frame);
        // Every change schedules its own fade; an earlier one may end a later flash.
        QPointer<Shake> self(this);
        FrameClock::shared().schedule(0.35, [self] {
            if (self)
                self->m_flash.animateTo(0, Animation::easeIn(0.25), [raw = self.data()] { raw->apply(); });
        });
        return;
    }
    // Counting from the target, not the value, keeps a retriggered shake ending on a whole number.
    m_shakes.animateTo(m_shakes.target() + 1, Animation::linear(0.4), frame);
}

void Shake::apply()
{
    m_effect->setDx(offset(m_shakes.value()));
    m_effect->setVeil(0.12 * m_flash.value());
}
