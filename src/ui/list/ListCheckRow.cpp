/*
 * Paints a list row and sorts its left clicks into box clicks and row clicks, with the content
 * supplied by the subclass through `face` and `ground`. Painting goes from the ground to the
 * outline, the box and the name, each over the one before. A press on the box is remembered until
 * the release, which then picks the handler. Two springs run apart: one scales the whole widget
 * for `flash`, the other only the box, by repainting the row on its frames.
 */
#include "ui/list/ListCheckRow.h"

#include "ui/list/ListMover.h"
#include "ui/style/TolvaPalette.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ListCheckRow::ListCheckRow(double height, double fontSize, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
    , m_fontSize(fontSize)
{
    setAttribute(Qt::WA_Hover);
    setFixedHeight(int(std::round(height)));
    // Only the row's spring is attached to a widget; the box's spring has an effect only through
    // its value, read in `paintEvent`.
    m_rowSpring.attach(this);
}

QAccessible::Role ListCheckRow::accessibleRole() const
{
    return face().box ? QAccessible::CheckBox : QAccessible::ListItem;
}

QAccessible::State ListCheckRow::accessibleState() const
{
    const Face f = face();
    QAccessible::State state;
    if (f.box) {
        state.checkable = true;
        state.checked = *f.box;
    }
    state.selectable = f.selectable;
    state.selected = f.selected;
    return state;
}

bool ListCheckRow::accessibleToggle()
{
    if (!face().box)
        return false;
    boxClicked(nullptr);
    return true;
}

QRectF ListCheckRow::checkboxFrame() const
{
    // Pulled 4 points into the leading padding of 10.
    return { 10 - 4, 0, m_fontSize + 8, m_height };
}

QRectF ListCheckRow::checkboxBox() const
{
    const QRectF frame = checkboxFrame();
    // At font size 14 and height 28 the frame is (6, 0, 22, 28) and the box (10, 7, 14, 14): the
    // box's left edge falls on 10 at any font size.
    return { frame.center().x() - m_fontSize / 2, frame.center().y() - m_fontSize / 2, m_fontSize, m_fontSize };
}

double ListCheckRow::nameStart() const
{
    return face().box ? checkboxFrame().right() + 8 : 10;
}

QColor ListCheckRow::nameInk(bool dark, const Face& face) const
{
    QColor ink = TolvaPalette(dark).label();
    // A row without a box takes the ink of a ticked one, and the opacity multiplies the label
    // colour's own alpha.
    ink.setAlphaF(float(ink.alphaF() * ListName::opacity(face.box.value_or(true))));
    return ink;
}

void ListCheckRow::paintOutline(QPainter&, const QRectF&, bool) const { }

void ListCheckRow::hoverChanged(bool) { }

void ListCheckRow::flash()
{
    // The `false` call comes later and is dropped if the row is gone by then, so capturing `this`
    // holds.
    Press::click(this, [this](bool on) {
        m_pressed = on;
        m_rowSpring.setPressed(on, {});
    });
}

bool ListCheckRow::event(QEvent* event)
{
    // `isDark` answers from a kept value; without these events it would stay stale after a
    // palette, style or parent change.
    m_scheme.heard(event);
    return QWidget::event(event);
}

void ListCheckRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark();
    const Face f = face();
    const QRectF whole(rect());
    if (m_mover && m_mover->lifted())
        ListMover::paintLifted(painter, whole, dark);
    // Most rows have no ground.
    if (const QColor colour = ground(dark); colour.alpha() > 0)
        ListGround::paint(painter, whole, 11, colour);
    paintOutline(painter, whole, dark);
    // Set only now, so that the ground and the outline keep their full strength on a dimmed row.
    painter.setOpacity(f.opacity);
    if (f.box) {
        const QRectF box = checkboxBox();
        const double scale = m_boxSpring.value();
        if (scale == 1) {
            ListCheckbox::paint(painter, box, *f.box, f.colour, f.dashed);
        } else {
            painter.save();
            // Scaling about the box's centre keeps it in place; about the painter's origin it
            // would slide towards the row's corner.
            painter.translate(box.center());
            painter.scale(scale, scale);
            painter.translate(-box.center());
            ListCheckbox::paint(painter, box, *f.box, f.colour, f.dashed);
            painter.restore();
        }
    }
    if (!f.nameShown)
        return;
    const double start = nameStart();
    // A row 200 wide with the name at 36 leaves it 156; with no room left, nothing is drawn.
    FadeTruncated::paint(
        painter, QRectF(start, 0, width() - start - 8, height()), f.name, ListName::font(m_fontSize), nameInk(dark, f));
}

void ListCheckRow::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
    hoverChanged(true);
}

void ListCheckRow::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
    hoverChanged(false);
}

void ListCheckRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && face().box && checkboxFrame().contains(event->position())) {
        m_boxDown = true;
        m_boxSpring.setPressed(true, [this] { update(); });
    }
}

void ListCheckRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_boxDown) {
        // The flag and the spring are settled before `boxClicked` runs, and nothing here touches
        // the row after it. A press that began on the box and ends off it is dropped, and does not
        // count as a row click.
        m_boxDown = false;
        m_boxSpring.setPressed(false, [this] { update(); });
        if (checkboxFrame().contains(event->position()))
            boxClicked(event);
        return;
    }
    if (rect().contains(event->position().toPoint()))
        rowClicked(event);
}
