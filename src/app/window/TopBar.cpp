/*
 * Stacks a title widget over a drag area and lays both out again on each resize or change of
 * title.
 */
#include "app/window/TopBar.h"

#include "app/window/WindowDragArea.h"

#include <QResizeEvent>

#include <algorithm>

TopBar::TopBar(QWidget* parent)
    : QWidget(parent)
    , m_drag(new WindowDragArea(true, this))
{
    setFixedHeight(int(height));
}

void TopBar::setTitleWidget(QWidget* title)
{
    if (m_title == title)
        return;
    // The bar owns its title, so the old one is deleted; the test above keeps the same widget from
    // being deleted and then reused.
    delete m_title.data();
    m_title = title;
    if (title) {
        title->setParent(this);
        title->show();
    }
    layoutChildren();
}

QRect TopBar::titleSlot() const
{
    // A bar narrower than the buttons' room gives an empty slot, not a negative width.
    return { int(lights), 0, std::max(0, width() - int(lights)), int(height) };
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TopBar::layoutChildren()
{
    m_drag->setGeometry(rect());
    m_drag->lower();
    if (m_title)
        m_title->setGeometry(titleSlot());
}
