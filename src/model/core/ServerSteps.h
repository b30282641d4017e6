#pragma once

#include "model/core/ServerScope.h"
#include "model/undo/UndoStep.h"
#include "net/AdminAPI.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class CalendarModel;

/// The commands that change the server's structures with one call: the call,
/// once it has succeeded the step that reverses it on the undo stack, then the
/// structures read again (`CalendarModel::refreshStructures`); a failure shows
/// its text and reads them again too, so the views show the server's state.
///
/// A helper, not a section: each section that runs such a command does what
/// it does, the refresh of the structures among it, so the undo history
/// below them all only keeps the steps and replays them.
namespace serverSteps {

/// One server call made with the current connection's client.
using ServerCall = std::function<QCoro::Task<void>(AdminAPI)>;

/// A step that makes `undo` and gives back the step making `redo`.
UndoStep step(const QString& name, const ServerCall& undo, const ServerCall& redo);
/// Runs `action`, and once it has succeeded records the step that runs `back`.
void perform(CalendarModel& model, const QString& name, const ServerCall& action, const ServerCall& back);
/// `perform(model, name, action, back)`, answering whether the action succeeded.
QCoro::Task<bool> performing(CalendarModel& model, QString name, ServerCall action, ServerCall back);
/// Runs `operation` in a task with the current connection's command client
/// (`CalendarModel::command`): it ends on that server whatever follows. A
/// success refreshes the structures, a failure becomes the error text and
/// then refreshes them too, so the views show the server's state again;
/// after a switch, a failure is told when its account is shown again.
void perform(CalendarModel& model, const ServerCall& operation);
/// `perform(model, operation)` under `begun`, the scope the caller took when
/// the user acted, answering whether the call succeeded. The structures
/// are read again without waiting for them.
QCoro::Task<bool> performed(ServerScope begun, ServerCall operation);
/// Shows a failed server step: its text as the error, the structures
/// read again, and the text again once they are.
QCoro::Task<void> failed(CalendarModel& model, QString text);

} // namespace serverSteps
