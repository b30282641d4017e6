#pragma once

#include "model/core/ServerScope.h"
#include "model/undo/UndoStep.h"
#include "net/AdminAPI.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class CalendarModel;
class CommandScope;

/// The commands that change the server's structures with one call: the call
/// sent through its command (`CommandScope::send`), once it has succeeded the
/// step that reverses it on the undo stack, then the structures read again
/// (`CalendarModel::refreshStructures`); a failure shows its text and reads
/// them again too, so the views show the server's state.
///
/// A helper, not a section: each section that runs such a command does what
/// it does, the refresh of the structures among it, so the undo history
/// below them all only keeps the steps and replays them.
namespace serverSteps {

/// One server call made with the command's client.
using ServerCall = std::function<QCoro::Task<void>(AdminAPI)>;
/// What a success does on the model before the structures are read again.
using Done = std::function<void(CalendarModel&)>;

/// A step that makes `undo` and gives back the step making `redo`: its one
/// request, sent on its own server now or after a switch
/// (`UndoStep::work`); the structures read again while its scope lasts.
UndoStep step(const QString& name, const ServerCall& undo, const ServerCall& redo);

/// Sends `call` through `command`, finished on its own server whatever
/// follows. While the command's scope lasts, a success runs `done` and reads
/// the structures again without waiting for them; a failure shows as
/// `failed` does. After a switch a failure is told when the command's
/// account is shown again (whose load reads them then) and nothing else is
/// done: the history `done` would record in went with its scope. Answers
/// whether the call succeeded.
QCoro::Task<bool> refreshedAfter(CommandScope command, ServerCall call, Done done = {});
/// The `done` of a call that reverses with `back`: records `step(name, back,
/// call)` (inside `UndoSection::asOneStep`, into its gathering).
Done recording(const QString& name, const ServerCall& call, const ServerCall& back);

/// Shows a failed server step: its text as the error, the structures
/// read again, and the text again once they are.
QCoro::Task<void> failed(CalendarModel& model, QString text);

} // namespace serverSteps
