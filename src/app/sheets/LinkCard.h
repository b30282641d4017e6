#pragma once

#include "app/sheets/LinkMenu.h"
#include "base/RGB.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
#include <QMenu>
class TolvaListItemCard;

/// One card of the links page: a colour dot and the caller's leading content
/// on the left, the caller's trailing controls on the right, on a list-item
/// ground that lights while the pointer is over it. An item that is off
/// shows its leading part at 0.4 and the whole card without colour, faded
/// over a quarter second. A primary click on the card (not on one of its
/// controls) and a secondary click anywhere on it open the same menu, built
/// afresh, at the pointer.
class LinkCard : public QWidget {
    Q_OBJECT

public:
    using MenuMaker = std::function<LinkMenu()>;

    LinkCard(std::optional<RGB> color, bool off, MenuMaker menu, QWidget* parent = nullptr);

    /// The leading content's row (3 apart) and the trailing row (8 apart).
    QHBoxLayout* text() const { return m_text; }
    QHBoxLayout* end() const { return m_end; }
    QWidget* leading() const { return m_leading; }
    TolvaListItemCard* ground() const { return m_ground; }

    std::optional<RGB> color() const { return m_color; }
    void setColor(std::optional<RGB> color);
    /// The dot's colour: the given one, else the neutral grey "#adb5bd".
    static RGB dotColor(const std::optional<RGB>& color);
    bool off() const { return m_off; }
    void setOff(bool off);
    /// How far the off look has come in (0 on, 1 off).
    double offLook() const { return m_offLook.value(); }
    bool hover() const { return m_hover; }
    void setMenu(MenuMaker menu) { m_menu = std::move(menu); }
    /// The card's menu as it would open now.
    LinkMenu menu() const { return m_menu ? m_menu() : LinkMenu(); }

    /// Pops `menu` up at the global point `at` without waiting for it; does
    /// nothing without an active window. Returns the menu shown.
    QMenu* popUp(const LinkMenu& menu, const QPoint& at);
    /// The last menu popped up, while it is open.
    QMenu* shownMenu() const { return m_shown; }
    /// Where the last menu was asked to pop up (global); the desktop may move
    /// it to fit the screen.
    QPoint shownAt() const { return m_shownAt; }
    /// A screen reader's press: the card's menu at its middle, as a click opens it.
    Q_INVOKABLE void accessiblePress();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyOffLook();

    std::optional<RGB> m_color;
    bool m_off;
    bool m_hover = false;
    bool m_pressed = false;
    MenuMaker m_menu;
    TolvaListItemCard* m_ground;
    QWidget* m_row;
    QWidget* m_leading;
    QWidget* m_dot;
    QHBoxLayout* m_text;
    QHBoxLayout* m_end;
    Animator m_offLook;
    QPointer<QMenu> m_shown;
    QPoint m_shownAt;
};
