#pragma once

#include "canvas/CanvasHit.h"

#include <QMenu>
#include <QStringList>

#include <memory>

class CalendarModel;

// The menus the canvas asks for. They are built here in the application
// layer, as the model never makes a menu; the context menu and the private
// links menu come with their own views.

/// The context menu for what a right click hit, or none.
std::unique_ptr<QMenu> canvasMenu(CalendarModel& model, const CanvasHit& hit);
/// The menu of the private links `ids`, or none.
std::unique_ptr<QMenu> privateLinkMenu(CalendarModel& model, const QStringList& ids);
