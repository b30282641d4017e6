// The canvas's menus: none yet, until the context menu and the private links menu exist.
#include "app/pane/PaneMenus.h"

std::unique_ptr<QMenu> canvasMenu(CalendarModel&, const CanvasHit&)
{
    return nullptr;
}

std::unique_ptr<QMenu> privateLinkMenu(CalendarModel&, const QStringList&)
{
    return nullptr;
}
