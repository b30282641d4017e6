#include "app/window/PanelGround.h"

#include "app/window/WindowShadow.h"
#include "ui/style/Color.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

QPainterPath DockOverhang::path(const QRectF& rect) const
{
    QPainterPath outline;
    outline.addRect(rect);
    if (width > 0 && above > 0) {
        QPainterPath band;
        band.addRect(QRectF(rect.left() + x, rect.top() - above, width, above));
        outline = outline.united(band);
    }
    return outline;
}

PanelGround::PanelGround(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QPainterPath PanelGround::roundedPath(const QRectF& rect, double radius, double bottomTrailing)
{
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double r = std::clamp(radius, 0.0, limit);
    const double br = std::clamp(bottomTrailing, 0.0, limit);
    QPainterPath path;
    path.moveTo(rect.left() + r, rect.top());
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + r, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

double PanelGround::margin() const
{
    return windowshadow::reach(m_blur);
}

void PanelGround::set(double radius, double bottomTrailing, const RGB& fill, double shadow, double blur)
{
    const bool shape = radius != m_radius || bottomTrailing != m_bottomTrailing;
    const bool look = shadow != m_shadow || blur != m_blur;
    m_fill = fill;
    m_radius = radius;
    m_bottomTrailing = bottomTrailing;
    m_shadow = shadow;
    m_blur = blur;
    if (shape)
        rebuildOutline();
    else if (look)
        m_shadowImage = {};
    update();
}

void PanelGround::setPanel(const QRectF& panel)
{
    const double m = margin();
    setGeometry(panel.adjusted(-m, -m, m, m).toAlignedRect());
}

void PanelGround::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size() != event->oldSize())
        rebuildOutline();
}

void PanelGround::rebuildOutline()
{
    const double m = margin();
    const QSizeF size = QSizeF(width() - 2 * m, height() - 2 * m).expandedTo(QSizeF(0, 0));
    m_panelSize = size;
    m_outline = roundedPath(QRectF(QPointF(0, 0), size), m_radius, m_bottomTrailing);
    m_shadowImage = {};
    ++m_outlineBuilds;
}

void PanelGround::paintEvent(QPaintEvent*)
{
    if (m_panelSize.isEmpty())
        return;
    QPainter painter(this);
    const double m = margin();
    if (m_shadow > 0) {
        if (m_shadowImage.isNull()) {
            m_shadowImage = windowshadow::make(m_outline, m_blur, m_shadow, devicePixelRatioF());
            ++m_shadowBuilds;
        }
        painter.drawImage(QPointF(0, 0), m_shadowImage);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m, m);
    painter.fillPath(m_outline, toColor(m_fill));
}
