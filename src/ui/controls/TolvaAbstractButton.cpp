/*
 * Folds hover, press, enabled and checked changes into one State value. Pointer events, button
 * signals and enable changes end in refresh(), which builds the state anew and tells the subclass
 * only about a real difference. Hover and presses are both tested with hitButton(), so overriding
 * hitArea() shapes both.
 */
#include "ui/controls/TolvaAbstractButton.h"

#include "ui/controls/ControlAccessibility.h"

#include <QEnterEvent>
#include <QMouseEvent>

TolvaAbstractButton::TolvaAbstractButton(QWidget* parent)
    : QAbstractButton(parent)
{
    controlaccessibility::ensureInstalled();
    // Without tracking, moves arrive only while a mouse button is held, and hover could not follow
    // a hit area smaller than the widget.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::pressed, this, &TolvaAbstractButton::refresh);
    connect(this, &QAbstractButton::released, this, &TolvaAbstractButton::refresh);
    connect(this, &QAbstractButton::toggled, this, &TolvaAbstractButton::refresh);
}

QPainterPath TolvaAbstractButton::hitArea() const
{
    QPainterPath path;
    path.addRect(rect());
    return path;
}

bool TolvaAbstractButton::hitButton(const QPoint& pos) const
{
    // The half-pixel shift tests the pixel's centre: in a box 10 wide, x 9 becomes 9.5 and is
    // inside.
    return hitArea().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void TolvaAbstractButton::enterEvent(QEnterEvent* event)
{
    setOver(hitButton(event->position().toPoint()));
    QAbstractButton::enterEvent(event);
}

void TolvaAbstractButton::leaveEvent(QEvent* event)
{
    setOver(false);
    QAbstractButton::leaveEvent(event);
}

void TolvaAbstractButton::mouseMoveEvent(QMouseEvent* event)
{
    setOver(hitButton(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void TolvaAbstractButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        refresh();
    QAbstractButton::changeEvent(event);
}

void TolvaAbstractButton::paintEvent(QPaintEvent*) { }

void TolvaAbstractButton::setOver(bool over)
{
    if (over == m_over)
        return;
    m_over = over;
    refresh();
}

void TolvaAbstractButton::refresh()
{
    State next;
    next.disabled = !isEnabled();
    // m_over keeps the raw pointer position and is masked only here, so a button enabled under a
    // resting pointer lights without waiting for a move.
    next.over = m_over && !next.disabled;
    next.down = isDown() && !next.disabled;
    next.checked = isChecked();
    if (next == m_state)
        return;
    const State was = m_state;
    // Replaced before the hook runs: onStateChanged() reads the new state from state() and the old
    // one from `was`.
    m_state = next;
    onStateChanged(was);
    update();
}
