/*
 * Lays out a card as a row inside a list-item ground and opens its menu from a click, a
 * context-menu event or a screen reader's press. Each of these asks the menu maker for fresh items
 * and hands them to popUp, which shows them without blocking. The off look is a single animated
 * value from 0 to 1 that drives both the leading part's opacity and the ground's grey.
 */
#include "app/sheets/LinkCard.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/style/Animation.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"
#include "ui/style/ViewEffect.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

/// The 8 × 8 dot in the card's colour.
class LinkCardDot : public QWidget {
public:
    explicit LinkCardDot(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(8, 8);
        // Presses on the dot reach the card beneath, so the dot is part of its click area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

} // namespace

// The off look starts at its end value, so a card built off appears so at once, without a fade.
LinkCard::LinkCard(std::optional<RGB> color, bool off, MenuMaker menu, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_off(off)
    , m_menu(std::move(menu))
    , m_offLook(off ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A reader hears the card as a menu button named by its texts.
    controlaccessibility::setRole(this, QAccessible::ButtonMenu);
    m_row = new QWidget;
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_leading = new QWidget;
    auto* leading = new QHBoxLayout(m_leading);
    leading->setContentsMargins(0, 0, 0, 0);
    leading->setSpacing(6);
    auto* dot = new LinkCardDot;
    dot->setColor(toColor(dotColor(color)));
    m_dot = dot;
    leading->addWidget(dot, 0, Qt::AlignVCenter);
    m_text = new QHBoxLayout;
    m_text->setContentsMargins(0, 0, 0, 0);
    m_text->setSpacing(3);
    leading->addLayout(m_text);
    row->addWidget(m_leading, 0, Qt::AlignVCenter);

    row->addSpacing(8);
    row->addStretch(1);
    m_end = new QHBoxLayout;
    m_end->setContentsMargins(0, 0, 0, 0);
    m_end->setSpacing(8);
    row->addLayout(m_end);

    m_ground = tolvaListItem(m_row);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ground);
    // Comes last because it puts effects on the leading part and the ground, which must both exist
    // by now.
    applyOffLook();
}

RGB LinkCard::dotColor(const std::optional<RGB>& color)
{
    return color.value_or(Theme::gray().at(5));
}

void LinkCard::setColor(std::optional<RGB> color)
{
    if (color == m_color)
        return;
    m_color = color;
    // The cast holds because the constructor stores a LinkCardDot here and nothing reassigns it;
    // the type is local to this file, so the header knows it as a plain QWidget.
    static_cast<LinkCardDot*>(m_dot)->setColor(toColor(dotColor(color)));
}

void LinkCard::setOff(bool off)
{
    if (off == m_off)
        return;
    m_off = off;
    // The animation's step goes through a guarded pointer, so one that arrives after the card is
    // destroyed does nothing.
    const QPointer<LinkCard> self = this;
    m_offLook.animateTo(off ? 1 : 0, Animation::easeOut(Motion::t(0.25)), [self] {
        if (self)
            self->applyOffLook();
    });
    applyOffLook();
}

void LinkCard::applyOffLook()
{
    const double t = m_offLook.value();
    // At t = 0.5 the leading part is at 0.7, at t = 1 at 0.4. Only that part fades, so the
    // trailing controls keep their full opacity.
    ViewEffect::on(m_leading)->setOpacity(1 - 0.6 * t);
    ViewEffect::on(m_ground)->setGrey(t);
}

void LinkCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hover = true;
    m_ground->setHover(true);
}

void LinkCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    m_ground->setHover(false);
}

void LinkCard::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the primary one is held clears the flag too, so the release
    // that follows opens no menu.
    m_pressed = event->button() == Qt::LeftButton;
    // A secondary press is left to the context-menu event that follows it.
    event->setAccepted(m_pressed);
}

void LinkCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs both ends on the card: a press dragged off it and released outside opens
    // nothing.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        popUp(menu(), event->globalPosition().toPoint());
}

void LinkCard::accessiblePress()
{
    popUp(menu(), mapToGlobal(rect().center()));
}

void LinkCard::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    popUp(menu(), event->globalPos());
}

QMenu* LinkCard::popUp(const LinkMenu& items, const QPoint& at)
{
    if (!QApplication::activeWindow())
        return nullptr;
    // Held by the window, so a rebuild of the list while it is open leaves it be.
    QMenu* shown = linkmenu::render(items, window());
    // The menu deletes itself on closing, which clears this guarded pointer; the point stored next
    // to it stays.
    m_shown = shown;
    m_shownAt = at;
    shown->popup(at);
    return shown;
}
