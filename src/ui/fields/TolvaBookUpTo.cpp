/*
 * Edits a booking limit with a number stepper next to a unit menu. shown() turns the stored limits
 * into the count, range and unit on display. User changes leave through saved() as a key and a
 * value, and m_limits stays as it was until the owner calls setLimits(), which may swap the
 * stepper for one with another range.
 */
#include "ui/fields/TolvaBookUpTo.h"

#include "ui/fields/MenuField.h"
#include "ui/fields/UnitStepper.h"

#include <QHBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

TolvaBookUpTo::Shown TolvaBookUpTo::shown(const Limits& limits)
{
    const bool weeks = limits.advanceBy == u"weeks"_s;
    const double count = weeks ? double(limits.maxAdvanceWeeks.value_or(2)) : double(limits.maxAdvanceDays);
    return { weeks, count, weeks ? 104.0 : 730.0, limits.advanceBy.value_or(u"days"_s) };
}

TolvaBookUpTo::TolvaBookUpTo(const Limits& limits, QWidget* parent)
    : QWidget(parent)
    , m_limits(limits)
    , m_unit(new MenuField(
          { { u"days"_s, u"Days"_s }, { u"weeks"_s, u"Working weeks"_s } }, std::nullopt, shown(limits).unit))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    rebuildStepper();
    row->addWidget(m_unit, 1, Qt::AlignVCenter);
    connect(m_unit, &MenuField::changed, this, [this](const QString& id) { Q_EMIT saved(u"advanceBy"_s, id); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TolvaBookUpTo::rebuildStepper()
{
    const Shown now = shown(m_limits);
    // The range goes with the unit: a new unit gets a new stepper.
    if (m_stepper && m_stepper->rules().range.upper == now.maximum) {
        // The units differ in their maximum (730 days, 104 weeks), so an equal maximum means the
        // same unit and the stepper can stay.
        m_stepper->setValue(now.count);
        return;
    }
    auto* stepper = new UnitStepper(now.count, QString(), QString(), false, false, { 1, now.maximum });
    connect(stepper, &UnitStepper::saved, this, [this](std::optional<double> value) {
        if (!value)
            return;
        // Read at the time of the signal, so the key matches the limits held then.
        const bool weeks = shown(m_limits).weeks;
        Q_EMIT saved(weeks ? u"maxAdvanceWeeks"_s : u"maxAdvanceDays"_s, qint64(std::trunc(*value)));
    });
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (m_stepper) {
        stepper->setAccessibleName(m_stepper->accessibleName());
        row->replaceWidget(m_stepper, stepper);
        // Deletion waits for the event loop, so a rebuild reached from one of the old stepper's
        // own signals does not destroy it mid-call.
        m_stepper->deleteLater();
    } else {
        row->insertWidget(0, stepper, 0, Qt::AlignVCenter);
    }
    m_stepper = stepper;
}

void TolvaBookUpTo::setLimits(const Limits& limits)
{
    m_limits = limits;
    rebuildStepper();
    m_unit->setSelected(shown(limits).unit);
}
