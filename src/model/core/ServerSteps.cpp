// The server steps: one call against the server's structures, its reverse
// recorded once it has succeeded, and the structures read again.
#include "model/core/ServerSteps.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/undo/UndoSection.h"

#include <QPointer>

namespace serverSteps {

namespace {

    /// `call` sent with the command's client, to its end on its own server
    /// whatever follows; a refusal that comes after a switch is told to the
    /// command's account when it is shown again.
    QCoro::Task<Tried<void>> sent(CommandScope command, ServerCall call)
    {
        const auto make = [call](const AdminAPI& api) { return call(api); };
        QCoro::Task<Tried<void>> sending = command.send(make, { OnFailure::Hand, OnSwitch::GoOn });
        co_return co_await std::move(sending);
    }

    /// Replays a step: `undo` with the command's client, finished on its
    /// own server whatever follows. Its reverse joins the history only while
    /// the scope it began in lasts; a refusal after a switch is told when
    /// its account is shown again.
    QCoro::Task<std::optional<UndoStep>> runServer(CalendarModel& model, QString name, ServerCall undo, ServerCall redo)
    {
        const ServerScope begun = ServerScope::of(&model);
        if (!begun.connection() || !undo)
            co_return std::nullopt;
        const CommandScope command(begun);
        QCoro::Task<Tried<void>> sending = sent(command, undo);
        const Tried<void> outcome = co_await std::move(sending);
        if (!command.current())
            co_return std::nullopt;
        if (!outcome) {
            begun->setError(outcome.failure());
            co_return std::nullopt;
        }
        co_await begun.run(begun->refreshStructures());
        co_return step(name, redo, undo);
    }

    /// `call` sent on the server of `command`, whose scope has ended.
    QCoro::Task<void> sendOnItsServer(CommandScope command, ServerCall call)
    {
        QCoro::Task<Tried<void>> sending = sent(command, std::move(call));
        co_await std::move(sending);
    }

    /// Runs `operation` with the command's client, to its end on its own
    /// server whatever follows. A success on the server that is still the
    /// model's runs `done` (the undo step's recording) and reads the
    /// structures again; a failure is shown, or told when the command's
    /// account is shown again (whose load reads them then). After a switch
    /// nothing is recorded: the history it would join went with its scope,
    /// and the next session's is not its.
    QCoro::Task<bool> runPerform(
        CommandScope command, ServerCall operation, std::function<void(CalendarModel&)> done = {})
    {
        QCoro::Task<Tried<void>> sending = sent(command, std::move(operation));
        const Tried<void> outcome = co_await std::move(sending);
        if (!command.current())
            co_return outcome.ok();
        if (!outcome) {
            failed(*command.begun().model(), outcome.failure());
            co_return false;
        }
        if (done)
            done(*command.begun().model());
        command.begun()->refreshStructures();
        co_return true;
    }

} // namespace

UndoStep step(const QString& name, const ServerCall& undo, const ServerCall& redo)
{
    return UndoStep { name, [=](CalendarModel& model) { return runServer(model, name, undo, redo); },
        [undo](const CommandScope& command, const UndoStep::Aliases&) { return sendOnItsServer(command, undo); } };
}

void perform(CalendarModel& model, const QString& name, const ServerCall& action, const ServerCall& back)
{
    if (!model.connection() || !action)
        return;
    performing(model, name, action, back);
}

QCoro::Task<bool> performing(CalendarModel& model, QString name, ServerCall action, ServerCall back)
{
    if (!model.connection() || !action)
        co_return false;
    // Recorded only once the change has happened: a failed call leaves
    // nothing to undo. Inside `asOneStep` the step joins its gathering.
    const auto record
        = [name, back, action](CalendarModel& done) { done.undoHistory().record(step(name, back, action)); };
    QCoro::Task<bool> running = runPerform(model.command(), action, record);
    co_return co_await std::move(running);
}

void perform(CalendarModel& model, const ServerCall& operation)
{
    if (!model.connection() || !operation)
        return;
    runPerform(model.command(), operation);
}

QCoro::Task<void> failed(CalendarModel& model, QString text)
{
    QPointer<CalendarModel> self(&model);
    if (!model.connection())
        co_return;
    const ServerScope begun = model.scope();
    model.setError(text);
    // What was changed here at once may not be the server's: show its state.
    // A load that ends well clears the error, so the text is set again after it.
    co_await model.refreshStructures();
    if (!begun.ended())
        self->setError(text);
}

QCoro::Task<bool> performed(ServerScope begun, ServerCall operation)
{
    if (!begun.connection() || begun.ended() || !operation)
        co_return false;
    QCoro::Task<bool> running = runPerform(CommandScope(begun), std::move(operation));
    co_return co_await std::move(running);
}

} // namespace serverSteps
