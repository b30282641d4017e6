// The server steps: one call against the server's structures, its reverse
// recorded once it has succeeded, and the structures read again.
#include "model/core/ServerSteps.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/undo/UndoSection.h"

#include <QPointer>

namespace serverSteps {

namespace {

    QCoro::Task<std::optional<UndoStep>> runServer(CalendarModel& model, QString name, ServerCall undo, ServerCall redo)
    {
        const ServerScope begun = ServerScope::of(&model);
        if (!begun.connection() || !undo)
            co_return std::nullopt;
        const AdminAPI api = begun.api();
        if (!co_await reported(begun, undo(api)))
            co_return std::nullopt;
        co_await begun.run(begun->refreshStructures());
        co_return step(name, redo, undo);
    }

    /// Runs `operation` with the connection's client. A success on the server
    /// that is still the model's reads the structures again; a failure is shown.
    QCoro::Task<void> runPerform(QPointer<CalendarModel> model, ServerScope begun, ServerCall operation)
    {
        const AdminAPI api = begun.api();
        if (const Tried<void> outcome = co_await tried(begun, operation(api)); !outcome) {
            failed(*model, outcome.failure());
            co_return;
        }
        co_await model->refreshStructures();
    }

} // namespace

UndoStep step(const QString& name, const ServerCall& undo, const ServerCall& redo)
{
    return UndoStep { name, [=](CalendarModel& model) { return runServer(model, name, undo, redo); } };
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
    const ServerScope begun = model.scope();
    const AdminAPI api = begun.api();
    if (const Tried<void> outcome = co_await tried(begun, action(api)); !outcome) {
        failed(*begun.model(), outcome.failure());
        co_return false;
    }
    // Recorded only once the change has happened: a failed call leaves
    // nothing to undo. Inside `asOneStep` the step joins its gathering.
    begun->undoHistory().record(step(name, back, action));
    begun->refreshStructures();
    co_return true;
}

void perform(CalendarModel& model, const ServerCall& operation)
{
    if (!model.connection() || !operation)
        return;
    runPerform(&model, model.scope(), operation);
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
    if (!begun.connection() || !operation)
        co_return false;
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = operation(api);
    const Tried<void> done = co_await tried(begun, std::move(call));
    if (!done) {
        failed(*begun.model(), done.failure());
        co_return false;
    }
    begun->refreshStructures();
    co_return true;
}

} // namespace serverSteps
