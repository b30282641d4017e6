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
        // Its name is the row's that labels it, when the row gives one.
        if (t == QAccessible::Name)
            return widget()->accessibleName();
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

TolvaSwitch::Look TolvaSwitch::look(Size size)
{
    return { metrics(size), hitMargin, [](bool dark) {
                const TolvaPalette palette(dark);
                return Colours { palette.switchOn(), palette.switchOff(), Qt::transparent, Qt::transparent,
                    palette.switchOnKnob(), palette.switchOffKnob(), Qt::transparent };
            } };
}

TolvaSwitch::TolvaSwitch(bool isOn, Size size, bool disabled, QWidget* parent)
    : TolvaSwitch(isOn, look(size), disabled, parent)
{
    m_size = size;
}

TolvaSwitch::TolvaSwitch(bool isOn, Look look, bool disabled, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_on(isOn)
    , m_size(Size::standard)
    , m_look(std::move(look))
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
    const Geometry g = m_look.geometry;
    return { double(m_look.margin), double(m_look.margin), g.trackWidth, g.trackHeight };
}

QSize TolvaSwitch::sizeHint() const
{
    const Geometry g = m_look.geometry;
    return { int(g.trackWidth) + 2 * m_look.margin, int(std::ceil(g.trackHeight)) + 2 * m_look.margin };
}

TolvaSwitch::Colours TolvaSwitch::colours() const
{
    return m_look.colours(TolvaPalette::of(this).dark());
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
    const Colours c = colours();
    const Geometry g = m_look.geometry;
    const QRectF box = track();
    const double t = m_knob.value();
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(c.offTrack, c.onTrack, t));
    painter.drawRoundedRect(box, g.trackHeight / 2, g.trackHeight / 2);
    const QColor border = mix(c.offBorder, c.onBorder, t);
    if (border.alpha() > 0) {
        const double r = g.trackHeight / 2 - 0.5;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        painter.setPen(Qt::NoPen);
    }
    const double travel = g.trackWidth - g.knob - 2 * g.inset();
    const QRectF knob(box.left() + g.inset() + travel * t, box.top() + g.inset(), g.knob, g.knob);
    if (c.knobShadow.alpha() > 0) {
        // A faint shadow half a point below, softened by a ring around it.
        QColor soft = c.knobShadow;
        soft.setAlphaF(soft.alphaF() / 2);
        painter.setBrush(soft);
        painter.drawEllipse(knob.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
        painter.setBrush(c.knobShadow);
        painter.drawEllipse(knob.translated(0, 0.5));
    }
    painter.setBrush(mix(c.offKnob, c.onKnob, t));
    painter.drawEllipse(knob);
}
