/*
 * Draws a symbol centred in a fixed square, over a faint rounded veil while isOver() holds. The
 * glyph is looked up when the name is set and kept for painting, and hitArea reports the inner
 * frame, which is smaller than the widget.
 */
#include "ui/controls/TolvaIconButton.h"

#include "ui/controls/PanelGrab.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>

TolvaIconButton::TolvaIconButton(const QString& systemName, const QString& tip, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_systemName(systemName)
    , m_glyph(SystemSymbol::icon(systemName))
{
    setToolTip(tip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PanelGrab::exempt(this);
}

void TolvaIconButton::setSystemName(const QString& systemName)
{
    if (systemName == m_systemName)
        return;
    m_systemName = systemName;
    m_glyph = SystemSymbol::icon(systemName);
    update();
}

QRectF TolvaIconButton::frameRect() const
{
    // Inset by the spill, the frame runs from 2 to 18 in a widget 20 wide.
    return { double(spill), double(spill), double(frame), double(frame) };
}

QSize TolvaIconButton::sizeHint() const
{
    return { frame + 2 * spill, frame + 2 * spill };
}

QPainterPath TolvaIconButton::hitArea() const
{
    QPainterPath path;
    path.addRect(frameRect());
    return path;
}

void TolvaIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    if (isOver()) {
        // The primary label colour of the scheme, faintly.
        QColor veil = palette.dark() ? QColor(Qt::white) : QColor(Qt::black);
        veil.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(veil);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // Set after the veil is drawn, so a disabled button fades its glyph alone.
    if (!isEnabled())
        painter.setOpacity(0.5);
    // Without a glyph nothing but the veil is drawn.
    if (m_glyph) {
        // The centre (10, 10) less 6 puts the 12 by 12 glyph from 4 to 16.
        const QRectF glyph(frameRect().center() - QPointF(6, 6), QSizeF(12, 12));
        IconView::paint(painter, *m_glyph, glyph, palette.header1());
    }
}
