/*
 * Draws a bare icon centred in a square slightly larger than itself, with the caption colour
 * looked up at each paint so that a change of scheme needs no stored state.
 */
#include "app/panel/PlainIconButton.h"

#include "ui/controls/PanelGrab.h"
#include "ui/icons/IconView.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>

PlainIconButton::PlainIconButton(const Icon& icon, double size, const QString& name, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_size(size)
{
    setAccessibleName(name);
    setCursor(Qt::ArrowCursor);
    // A click must not take the keyboard focus from the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    PanelGrab::exempt(this);
}

QSize PlainIconButton::sizeHint() const
{
    // A few points around the icon make it easier to hit.
    const int side = int(std::ceil(m_size + 6));
    return { side, side };
}

void PlainIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    IconView::paint(painter, m_icon, box, TolvaPalette::of(this).caption());
}
