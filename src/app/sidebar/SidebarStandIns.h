#pragma once

// What the sidebar calls of the window's modal service, in a form of its own
// until that service lands: the lead points it at `WindowModal::shared()`.

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class CalendarModel;

namespace sidebarstandins {

/// Asks "Cancel" or "Delete" with `title` (and `subtitle`); true only for "Delete".
/// Stands for `WindowModal::shared().askDelete(title, subtitle, model)`.
QCoro::Task<bool> askDelete(QString title, std::optional<QString> subtitle, QPointer<CalendarModel> model);

} // namespace sidebarstandins
