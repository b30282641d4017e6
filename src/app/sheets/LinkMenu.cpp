/*
 * Filters, searches and renders menus held as plain lists, and makes the item that opens an
 * address. Hidden items are skipped throughout.
 */
#include "app/sheets/LinkMenu.h"

#include "model/core/CalendarModel.h"

#include <QMenu>
#include <QPointer>
#include <QUrl>

namespace linkmenu {

LinkMenu shown(const LinkMenu& menu)
{
    LinkMenu kept;
    for (const LinkMenuItem& each : menu)
        if (each.shown)
            kept.append(each);
    return kept;
}

// Separators are passed over, so an empty title finds nothing; of two shown items with one title,
// the first wins.
std::optional<LinkMenuItem> item(const LinkMenu& menu, const QString& title)
{
    for (const LinkMenuItem& each : menu)
        if (each.shown && !each.isSeparator() && each.title == title)
            return each;
    return std::nullopt;
}

QMenu* render(const LinkMenu& menu, QWidget* parent)
{
    auto* made = new QMenu(parent);
    made->setAttribute(Qt::WA_DeleteOnClose);
    for (const LinkMenuItem& each : menu) {
        if (!each.shown)
            continue;
        if (each.isSeparator()) {
            made->addSeparator();
            continue;
        }
        QAction* action = made->addAction(each.title);
        action->setEnabled(each.enabled);
        // No value leaves the action without a tick box, while false gives it an empty one.
        if (each.checked) {
            action->setCheckable(true);
            action->setChecked(*each.checked);
        }
        // The action is copied into the connection, so the menu works after the list it was made
        // from is gone.
        QObject::connect(action, &QAction::triggered, made, [run = each.action] {
            if (run)
                run();
        });
    }
    return made;
}

LinkMenuItem openItem(CalendarModel& model, const QString& title, const QString& address)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it into some other
    // one.
    const QUrl url(address, QUrl::StrictMode);
    LinkMenuItem made { title };
    made.enabled = CalendarModel::openable(url);
    if (made.enabled) {
        QPointer<CalendarModel> guarded = &model;
        made.action = [guarded, url] {
            if (guarded)
                guarded->openAddress(url);
        };
    }
    return made;
}

} // namespace linkmenu
