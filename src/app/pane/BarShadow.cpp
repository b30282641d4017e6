#include "app/pane/BarShadow.h"

#include "app/window/WindowShadow.h"
#include "ui/style/ColorScheme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

BarShadow::BarShadow(QWidget* bar, double radius, double blur, double drop, double opacity)
    : QWidget(bar->parentWidget())
    , m_bar(bar)
    , m_radius(radius)
    , m_blur(blur)
    , m_drop(drop)
    , m_opacity(opacity)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    bar->installEventFilter(this);
    follow();
}

double BarShadow::margin() const
{
    return windowshadow::reach(m_blur) + m_drop;
}

bool BarShadow::casts() const
{
    return m_opacity > 0 && ColorScheme::isDark(this);
}

void BarShadow::setStrength(double strength)
{
    strength = std::clamp(strength, 0.0, 1.0);
    if (strength == m_strength)
        return;
    m_strength = strength;
    update();
}

void BarShadow::follow()
{
    if (!m_bar)
        return;
    const int m = int(std::ceil(margin()));
    const QRect frame = m_bar->geometry().adjusted(-m, -m, m, m);
    if (frame.size() != size())
        m_shadow = {};
    setGeometry(frame);
    setVisible(!m_bar->isHidden());
    stackUnder(m_bar);
}

bool BarShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void BarShadow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

void BarShadow::paintEvent(QPaintEvent*)
{
    if (!m_bar || m_strength <= 0 || !casts())
        return;
    const double m = std::ceil(margin());
    const QSizeF card = QSizeF(m_bar->size());
    if (m_shadow.isNull() || !qFuzzyCompare(m_shadow.devicePixelRatio(), devicePixelRatioF())) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(0, 0), card), m_radius, m_radius);
        m_shadow = windowshadow::make(outline, m_blur, m_opacity, devicePixelRatioF());
    }
    QPainter painter(this);
    painter.setOpacity(m_strength);
    const double reach = windowshadow::reach(m_blur);
    painter.drawImage(QPointF(m - reach, m + m_drop - reach), m_shadow);
}
