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

    /// A step's work: `undo` sent through the command, to its end on its
    /// own server whatever follows, a refusal told in its account. Its
    /// reverse joins the history only while the scope it began in lasts.
    QCoro::Task<std::optional<UndoStep>> runServer(CommandScope command, QString name, ServerCall undo, ServerCall redo)
    {
        if (!command.connection() || !undo)
            co_return std::nullopt;
        QCoro::Task<Tried<void>> sending = command.send(undo);
        const Tried<void> sent = co_await std::move(sending);
        if (!sent || !command.current())
            co_return std::nullopt;
        QCoro::Task<void> reading = command.begun()->refreshStructures();
        co_await std::move(reading);
        if (!command.current())
            co_return std::nullopt;
        co_return step(name, redo, undo);
    }

} // namespace

UndoStep step(const QString& name, const ServerCall& undo, const ServerCall& redo)
{
    return UndoStep { name, [name, undo, redo](const CommandScope& command, const UndoStep::Aliases&) {
                         return runServer(command, name, undo, redo);
                     } };
}

QCoro::Task<bool> refreshedAfter(CommandScope command, ServerCall call, Done done)
{
    if (!command.connection() || !call)
        co_return false;
    // Handed back while the scope lasts, for `failed` to show with the
    // structures read again; told in its account after a switch.
    QCoro::Task<Tried<void>> sending = command.send(call, { OnFailure::Hand, OnSwitch::GoOn });
    const Tried<void> sent = co_await std::move(sending);
    if (!command.current())
        co_return sent.ok();
    CalendarModel& model = *command.begun().model();
    if (!sent) {
        failed(model, sent.failure());
        co_return false;
    }
    if (done)
        done(model);
    model.refreshStructures();
    co_return true;
}

Done recording(const QString& name, const ServerCall& call, const ServerCall& back)
{
    // Recorded only once the change has happened: a failed call leaves
    // nothing to undo.
    return [name, call, back](CalendarModel& model) { model.undoHistory().record(step(name, back, call)); };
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
    QCoro::Task<void> refreshing = model.refreshStructures();
    co_await std::move(refreshing);
    if (!begun.ended())
        self->setError(text);
}

} // namespace serverSteps
