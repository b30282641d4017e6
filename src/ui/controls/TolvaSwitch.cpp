#include "ui/controls/TolvaSwitch.h"

#include "ui/style/Color.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Screen readers hear a button whose value is "On" or "Off", and no name of its own.
class SwitchAccessible : public QAccessibleWidget {
public:
    explicit SwitchAccessible(TolvaSwitch* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const bool on = static_cast<TolvaSwitch*>(widget())->isOn();
            return on ? QCoreApplication::translate("TolvaSwitch", "On")
                      : QCoreApplication::translate("TolvaSwitch", "Off");
        }
        if (t == QAccessible::Name)
            return {};
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* switchFactory(const QString& className, QObject* object)
{
    if (className == u"TolvaSwitch"_s && object && object->isWidgetType())
        return new SwitchAccessible(static_cast<TolvaSwitch*>(object));
    return nullptr;
}

} // namespace

TolvaSwitch::Geometry TolvaSwitch::metrics(Size size)
{
    return size == Size::compact ? Geometry { 16, 9, 5 } : Geometry { 22, 12, 8 };
}

TolvaSwitch::TolvaSwitch(bool isOn, Size size, bool disabled, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_on(isOn)
    , m_size(size)
    , m_disabled(disabled)
    , m_knob(isOn ? 1 : 0)
{
    static const bool installed = [] {
        QAccessible::installFactory(switchFactory);
        return true;
    }();
    Q_UNUSED(installed)
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TolvaSwitch::setOn(bool on)
{
    if (on == m_on && !m_knob.isRunning())
        return;
    m_on = on;
    m_knob.jumpTo(on ? 1 : 0);
    update();
}

void TolvaSwitch::setDisabled(bool disabled)
{
    m_disabled = disabled;
    update();
}

QRectF TolvaSwitch::track() const
{
    const Geometry g = metrics(m_size);
    return { double(hitMargin), double(hitMargin), g.trackWidth, g.trackHeight };
}

QSize TolvaSwitch::sizeHint() const
{
    const Geometry g = metrics(m_size);
    return { int(g.trackWidth) + 2 * hitMargin, int(std::ceil(g.trackHeight)) + 2 * hitMargin };
}

void TolvaSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    const bool fires = isDown() && hitButton(event->position().toPoint());
    TolvaAbstractButton::mouseReleaseEvent(event);
    if (!fires || m_disabled || !isEnabled())
        return;
    m_on = !m_on;
    m_knob.animateTo(m_on ? 1 : 0, Animation::easeOut(0.15), [this] { update(); });
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, m_on);
        QAccessible::updateAccessibility(&change);
    }
    Q_EMIT toggledByUser(m_on);
}

void TolvaSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_disabled || !isEnabled())
        painter.setOpacity(0.5);
    const TolvaPalette palette = TolvaPalette::of(this);
    const Geometry g = metrics(m_size);
    const QRectF box = track();
    const double t = m_knob.value();
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(palette.switchOff(), palette.switchOn(), t));
    painter.drawRoundedRect(box, g.trackHeight / 2, g.trackHeight / 2);
    const double travel = g.trackWidth - g.knob - 2 * g.inset();
    const QRectF knob(box.left() + g.inset() + travel * t, box.top() + g.inset(), g.knob, g.knob);
    painter.setBrush(mix(palette.switchOffKnob(), palette.switchOnKnob(), t));
    painter.drawEllipse(knob);
}
