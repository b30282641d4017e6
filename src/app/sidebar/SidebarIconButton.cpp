// SidebarIconButton: the sidebar's plain icon button.
#include "app/sidebar/SidebarIconButton.h"

#include "ui/icons/IconView.h"
#include "ui/list/ListKit.h"
#include "ui/style/ColorScheme.h"

#include <QPainter>

SidebarIconButton::SidebarIconButton(
    const Icon& icon, double size, const QString& help, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_size(size)
{
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // sizeHint reads m_size, which the initialiser list has already set.
    setFixedSize(sizeHint());
    // An empty action is not connected, because calling an empty std::function throws.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

QSize SidebarIconButton::sizeHint() const
{
    // Rounds up so that a fractional size is not cut: 13.5 + 9 = 22.5 gives a side of 23.
    const int side = int(std::ceil(m_size + 9));
    return { side, side };
}

void SidebarIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double glyph = glyphSize();
    // QRectF keeps a fractional centre: with size 14 the side is 23, the centre 11.5 and the 13
    // wide glyph spans 5 to 18.
    const QRectF frame(rect());
    const QRectF box(frame.center().x() - glyph / 2, frame.center().y() - glyph / 2, glyph, glyph);
    IconView::paint(painter, m_icon, box, listInk(ColorScheme::isDark(this), 0.5));
}
