/*
 * Handles scrolling, hovering, painting of row grounds and clicks for a list whose rows a subclass
 * supplies. All geometry comes from one fixed row height, the padding and the scroll bar's value,
 * so painting and hit testing agree without any stored row positions. Painting works out which
 * rows the exposed area touches, draws their grounds and then hands that range to the subclass.
 */
#include "app/when/DropRowList.h"

#include "app/when/WhenLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

DropRowList::DropRowList(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A press in the list must not take the focus from the field that owns it.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

// With the list scrolled by 10, row 3 starts at 4 + 3 * 26 - 10 = 72.
int DropRowList::rowTop(qsizetype row) const
{
    return pad + int(row) * rowHeight - verticalScrollBar()->value();
}

QRect DropRowList::rowRect(qsizetype row) const
{
    return { 0, rowTop(row), viewport()->width(), rowHeight };
}

std::optional<qsizetype> DropRowList::rowAt(const QPoint& point) const
{
    const int y = point.y() + verticalScrollBar()->value() - pad;
    // Tested before the division, which rounds towards zero and would turn a point in the top
    // padding into row 0.
    if (y < 0)
        return std::nullopt;
    const qsizetype row = y / rowHeight;
    if (row >= rowCount())
        return std::nullopt;
    return row;
}

// Ten rows need 10 * 26 + 2 * 4 = 268 pixels, so a viewport 200 high scrolls from 0 to 68.
// Resizing calls this by itself; a change in the number of rows needs a call of its own.
void DropRowList::updateRange()
{
    const int total = int(rowCount()) * rowHeight + 2 * pad;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight);
}

void DropRowList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

void DropRowList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    const int offset = verticalScrollBar()->value();
    const qsizetype first = std::max<qsizetype>(0, (area.top() + offset - pad) / rowHeight);
    const qsizetype last = std::min<qsizetype>(rowCount(), (area.bottom() + offset - pad) / rowHeight + 1);
    // An exposed strip below the last row gives a first beyond last, for example 5 and 2; it is
    // stored as the empty range 5 to 5.
    m_painted = { first, std::max(first, last) };
    painter.setPen(Qt::NoPen);
    for (qsizetype i = first; i < last; ++i) {
        const double opacity = m_hovered == i ? 0.12 : isMarked(i) ? 0.07 : 0;
        if (opacity > 0) {
            painter.setBrush(WhenLook::primary(this, opacity));
            painter.drawRoundedRect(QRectF(rowRect(i)).adjusted(4, 0, -4, 0), 5, 5);
        }
    }
    if (first < last)
        paintRows(painter, first, last);
}

void DropRowList::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<qsizetype> row = rowAt(event->position().toPoint());
    if (row != m_hovered) {
        m_hovered = row;
        viewport()->update();
    }
}

void DropRowList::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_hovered.reset();
    viewport()->update();
}

void DropRowList::mousePressEvent(QMouseEvent* event)
{
    // Accepted for every button, so that a press which picks nothing is not passed on to the
    // parent widgets.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<qsizetype> row = rowAt(event->position().toPoint()))
        pickRow(*row);
}
