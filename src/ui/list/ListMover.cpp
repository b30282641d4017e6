// ListMover: the 4-point gesture, the drag state and the drop.
#include "ui/list/ListMover.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

// Turns a vertical mouse drag on a row into a new order for its group. Each mover filters the
// events of one row and writes the distance travelled into a drag state shared by the list, whose
// change signal tells listeners to refresh. Movers then read that state back to find their own
// row's offset or whether it is lifted. On release the drop is measured and the state cleared,
// then the order is reported.
void ListDragState::setDrag(const std::optional<ListDrag>& drag)
{
    if (drag == m_drag)
        return;
    m_drag = drag;
    Q_EMIT changed();
}

ListMover::ListMover(QWidget* row, ListDragState* state, Setup setup)
    : QObject(row)
    , m_row(row)
    , m_state(state)
    , m_setup(std::move(setup))
{
    row->installEventFilter(this);
}

bool ListMover::lifted() const
{
    // Both id and group must match, so an equal id in another group is not lifted.
    return m_state && m_state->drag() && m_state->drag()->id == m_setup.id && m_state->drag()->group == m_setup.group;
}

double ListMover::offset() const
{
    // A handle stays at 0 even while lifted() is true for it.
    if (m_setup.handleOnly || !m_state || !m_state->drag() || m_state->drag()->group != m_setup.group)
        return 0;
    const ListDrag& drag = *m_state->drag();
    return Reorder::offset(m_setup.id, m_setup.items ? m_setup.items() : QList<ReorderItem>(), drag.id, drag.dy);
}

void ListMover::moved(double dy)
{
    if (m_state)
        m_state->setDrag(ListDrag { m_setup.group, m_setup.id, dy });
}

void ListMover::ended()
{
    if (!m_state || !m_state->drag() || m_state->drag()->id != m_setup.id)
        return;
    const double dy = m_state->drag()->dy;
    const QList<ReorderItem> items = m_setup.items ? m_setup.items() : QList<ReorderItem>();
    const QStringList order = Reorder::order(items, m_setup.id, dy);
    const std::optional<double> middle = Reorder::middle(m_setup.id, items, dy);
    bool taken = false;
    // With a total of 120, a middle of 130 or -1 is offered to `beyond`, but exactly 120 is still
    // inside.
    if (middle && outside(*middle, Reorder::total(items)) && m_setup.beyond)
        taken = m_setup.beyond(*middle);
    QStringList ids;
    for (const ReorderItem& item : items)
        ids.append(item.id);
    // Keep what is needed: the drop may rebuild the list and this mover with it.
    const auto reorder = m_setup.reorder;
    QPointer<ListDragState> state = m_state;
    // Cleared before the order is handed over, so listeners to changed() have already dropped the
    // drag when `reorder` runs.
    state->setDrag(std::nullopt);
    if (!taken && order != ids && reorder)
        reorder(order);
}

bool ListMover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_row)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Global coordinates keep the distance independent of where the row itself sits during the
        // drag.
        if (mouse->button() == Qt::LeftButton)
            m_pressY = mouse->globalPosition().y();
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressY || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const double dy = mouse->globalPosition().y() - *m_pressY;
        // The threshold counts only until the drag starts. Pressed at 100, a move to 103 stays a
        // click and 104 starts with dy 4; returning to 101 then still drags, with dy 1.
        if (!m_dragging && std::abs(dy) < threshold)
            return false;
        m_dragging = true;
        moved(dy);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressY.reset();
        if (!m_dragging)
            return false;
        // Reset before ended(), which may destroy this mover; no member is touched afterwards.
        m_dragging = false;
        ended();
        // The release ends the drag; the row never sees it as a click.
        return true;
    }
    default:
        return false;
    }
}

void ListMover::paintLifted(QPainter& painter, const QRectF& rect, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow: black at 15 %, radius 6, two points down.
    for (int i = 6; i >= 1; --i) {
        // 6.375 truncates to alpha 6 per layer; the six layers overlap, so the shadow thins out
        // over its outer 3 points.
        painter.setBrush(QColor(0, 0, 0, int(0.15 * 255 / 6)));
        painter.drawRoundedRect(
            rect.translated(0, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), 11 + i / 2.0, 11 + i / 2.0);
    }
    painter.setBrush(dark ? QColor(0x19, 0x19, 0x19) : QColor(0xff, 0xff, 0xff));
    painter.drawRoundedRect(rect, 11, 11);
    painter.restore();
}
