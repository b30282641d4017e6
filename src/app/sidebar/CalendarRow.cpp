// CalendarRow: the checkbox, the name and the ground of one calendar.
#include "app/sidebar/CalendarRow.h"

#include "ui/list/ListMover.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

CalendarRow::CalendarRow(double height, double fontSize, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
    , m_fontSize(fontSize)
{
    setAttribute(Qt::WA_Hover);
    setFixedHeight(int(std::round(height)));
    m_rowSpring.attach(this);
}

QAccessible::Role CalendarRow::accessibleRole() const
{
    return m_on ? QAccessible::CheckBox : QAccessible::ListItem;
}

QAccessible::State CalendarRow::accessibleState() const
{
    QAccessible::State state;
    if (m_on) {
        state.checkable = true;
        state.checked = *m_on;
    }
    state.selectable = m_selectable;
    state.selected = m_selected;
    return state;
}

bool CalendarRow::accessiblePress()
{
    if (!m_on || !toggle)
        return false;
    toggle();
    return true;
}

void CalendarRow::setState(const CalendarEntry& entry, std::optional<bool> on, bool selected, bool selectable)
{
    if (entry == m_entry && on == m_on && selected == m_selected && selectable == m_selectable)
        return;
    m_entry = entry;
    m_on = on;
    m_selected = selected;
    m_selectable = selectable;
    update();
}

QRectF CalendarRow::checkboxFrame() const
{
    return { 10 - 4, 0, m_fontSize + 8, m_height };
}

QRectF CalendarRow::checkboxBox() const
{
    const QRectF frame = checkboxFrame();
    return { frame.center().x() - m_fontSize / 2, frame.center().y() - m_fontSize / 2, m_fontSize, m_fontSize };
}

double CalendarRow::nameStart() const
{
    return m_on ? checkboxFrame().right() + 8 : 10;
}

double CalendarRow::groundOpacity() const
{
    const bool dark = m_scheme.isDark(this);
    if (m_selected)
        return Theme::chromeInk(0.16, 0.24, dark);
    if (m_hover && m_selectable)
        return Theme::chromeInk(0.05, 0.08, dark);
    return 0;
}

bool CalendarRow::event(QEvent* event)
{
    m_scheme.heard(event);
    return QWidget::event(event);
}

void CalendarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_scheme.isDark(this);
    const QRectF whole(rect());
    if (m_mover && m_mover->lifted())
        ListMover::paintLifted(painter, whole, dark);
    if (const double opacity = groundOpacity(); opacity > 0) {
        ListGround::paint(painter, whole, 11, m_selected ? toColor(m_entry.rgb, opacity) : listInk(dark, opacity));
    }
    if (m_on) {
        const QRectF box = checkboxBox();
        const double scale = m_boxSpring.value();
        if (scale == 1) {
            ListCheckbox::paint(painter, box, *m_on, m_entry.rgb);
        } else {
            painter.save();
            painter.translate(box.center());
            painter.scale(scale, scale);
            painter.translate(-box.center());
            ListCheckbox::paint(painter, box, *m_on, m_entry.rgb);
            painter.restore();
        }
    }
    const double start = nameStart();
    const QColor ink = TolvaPalette(dark).label();
    QColor name = ink;
    name.setAlphaF(float(ink.alphaF() * ListName::opacity(m_on.value_or(true))));
    FadeTruncated::paint(
        painter, QRectF(start, 0, width() - start - 8, height()), m_entry.name, ListName::font(m_fontSize), name);
}

void CalendarRow::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void CalendarRow::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void CalendarRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_on && checkboxFrame().contains(event->position())) {
        m_boxDown = true;
        m_boxSpring.setPressed(true, [this] { update(); });
    }
}

void CalendarRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_boxDown) {
        m_boxDown = false;
        m_boxSpring.setPressed(false, [this] { update(); });
        if (checkboxFrame().contains(event->position()) && toggle)
            toggle();
        return;
    }
    if (!rect().contains(event->position().toPoint()) || !m_selectable)
        return;
    Press::click(this, [this](bool on) {
        m_pressed = on;
        m_rowSpring.setPressed(on, {});
    });
    if (select)
        select(event);
}

void CalendarRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (contextMenu)
        contextMenu(event->globalPos());
}
