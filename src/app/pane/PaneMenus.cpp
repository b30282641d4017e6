// The canvas's menus: the context menu from the inspector host; none yet for the private links.
#include "app/pane/PaneMenus.h"

#include "app/panel/CanvasMenu.h"

std::unique_ptr<QMenu> canvasMenu(CalendarModel& model, const CanvasHit& hit)
{
    return CanvasMenu::menu(model, hit);
}

std::unique_ptr<QMenu> privateLinkMenu(CalendarModel&, const QStringList&)
{
    return nullptr;
}
