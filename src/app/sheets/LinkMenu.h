#pragma once

// A card's context menu as a list of items, built afresh at every click and
// only then turned into a QMenu, so the items can be read (and run) as data.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CalendarModel;
class QMenu;
class QWidget;

struct LinkMenuItem {
    QString title; ///< empty for a separator
    bool shown = true;
    /// Ticked (true) or not (false); none for an item without a tick.
    std::optional<bool> checked;
    bool enabled = true;
    std::function<void()> action;

    bool isSeparator() const { return title.isEmpty(); }
    static LinkMenuItem separator() { return {}; }
};

using LinkMenu = QList<LinkMenuItem>;

namespace linkmenu {

/// The shown items, in order.
LinkMenu shown(const LinkMenu& menu);
/// The first shown item titled `title`; none when there is none.
std::optional<LinkMenuItem> item(const LinkMenu& menu, const QString& title);
/// The QMenu of the shown items; deleted once it closes.
QMenu* render(const LinkMenu& menu, QWidget* parent = nullptr);
/// An item that opens `address` in the browser. An address from the server
/// goes to the desktop only when the model counts it openable (https, or
/// http on this machine); for any other the item is there but disabled.
LinkMenuItem openItem(CalendarModel& model, const QString& title, const QString& address);

} // namespace linkmenu
