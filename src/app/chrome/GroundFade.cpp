#include "app/chrome/GroundFade.h"

#include "app/chrome/ChromeGround.h"
#include "app/window/ViewEnvironment.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QLinearGradient>
#include <QPainter>

GroundFade::GroundFade(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroundFade::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    update();
}

void GroundFade::setStops(const QGradientStops& stops)
{
    if (stops == m_stops)
        return;
    m_stops = stops;
    update();
}

QColor GroundFade::colour() const
{
    const CalendarModel* model = ViewEnvironment::model(this);
    if (ChromeGround::clear(ChromeGround::translucent(model), ChromeGround::replaced(model)))
        return Qt::transparent;
    return toColor(Theme::window(m_dark));
}

void GroundFade::paintEvent(QPaintEvent*)
{
    const QColor ground = colour();
    if (ground.alpha() == 0 || m_stops.isEmpty())
        return;
    QLinearGradient fade(0, 0, 0, height());
    for (const auto& [position, stop] : m_stops) {
        QColor colour = ground;
        colour.setAlphaF(float(stop.alphaF()));
        fade.setColorAt(position, colour);
    }
    QPainter painter(this);
    painter.fillRect(rect(), fade);
}
