// The canvas's menus: the context menu from the inspector host, and the
// menu of the private links drawn at one place.
#include "app/pane/PaneMenus.h"

#include "app/panel/CanvasMenu.h"
#include "app/panel/ClosureMenuItem.h"
#include "model/core/CalendarModel.h"
#include "model/range/RangePanelSection.h"

#include <QPointer>

std::unique_ptr<QMenu> canvasMenu(CalendarModel& model, const CanvasHit& hit)
{
    return CanvasMenu::menu(model, hit);
}

std::unique_ptr<QMenu> privateLinkMenu(CalendarModel& model, const QStringList& ids)
{
    const std::optional<QList<RangePanelSection::PrivateLinkItem>> items = model.rangePanel().privateLinkMenu(ids);
    if (!items)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    QPointer<CalendarModel> weak(&model);
    for (const RangePanelSection::PrivateLinkItem& item : *items) {
        const QString token = item.token;
        menu->addAction(new ClosureMenuItem(
            item.title,
            [weak, token] {
                if (weak)
                    weak->rangePanel().showPrivateLink(token);
            },
            menu.get()));
    }
    return menu;
}
