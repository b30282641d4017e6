#include "app/chrome/RefreshCloud.h"

#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Animation.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/PaintScale.h"
#include "ui/style/Theme.h"

#include <QPainter>

#include <cmath>

RefreshCloud::RefreshCloud(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RefreshCloud::~RefreshCloud()
{
    stop();
}

double RefreshCloud::pulse(double elapsed)
{
    static const Animation curve = Animation::easeInOut(half);
    const double phase = std::fmod(std::max(0.0, elapsed), 2 * half);
    // Down to a quarter, then back up, mirrored.
    const double share = phase < half ? curve.progress(phase) : 1 - curve.progress(phase - half);
    return 1 - 0.75 * share;
}

void RefreshCloud::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    stop();
    m_start = FrameClock::shared().now();
    m_opacity = 1;
    m_tick = FrameClock::shared().subscribe([this](double now) {
        m_opacity = pulse(now - m_start);
        update();
    });
}

void RefreshCloud::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stop();
}

void RefreshCloud::stop()
{
    if (m_tick)
        FrameClock::shared().unsubscribe(m_tick);
    m_tick = 0;
}

void RefreshCloud::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor ink = Theme::icon(ColorScheme::isDark(this));
    // The cloud is drawn once; its pulse only changes how strongly it is laid on.
    const QImage& face = m_face.face(rect().size(), paintScale(painter), ink.rgba(), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        IconView::paint(p, Icon::cloudBold(),
            QRectF(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size), ink);
    });
    painter.setOpacity(m_opacity);
    painter.drawImage(QPointF(0, 0), face);
}
