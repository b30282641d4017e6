/*
 * Draws one icon centred in a fixed square and turns clicks into an optional callback. Enter and
 * leave flip a hover flag and ask for a repaint; the paint reads that flag and the palette of the
 * moment, so nothing about colours is stored.
 */
#include "app/panel/PanelIconButton.h"

#include "ui/controls/PanelGrab.h"
#include "ui/icons/IconView.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>

InspectorIconButton::InspectorIconButton(
    const Icon& icon, const QString& tip, double size, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_size(size)
{
    setToolTip(tip);
    setAccessibleName(tip);
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
    // An empty `action` is never connected, as calling an empty function would throw; callers can
    // still connect to `clicked` themselves.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    PanelGrab::exempt(this);
}

QSize InspectorIconButton::sizeHint() const
{
    // Five points are left on each side of the icon: the default size of 14 gives a square of 24,
    // and a fractional size rounds up.
    const int side = int(std::ceil(m_size + 10));
    return { side, side };
}

void InspectorIconButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void InspectorIconButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void InspectorIconButton::paintEvent(QPaintEvent*)
{
    const TolvaPalette palette = TolvaPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hover) {
        QColor ground = palette.label();
        ground.setAlphaF(0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    IconView::paint(painter, m_icon, box, palette.caption());
}
