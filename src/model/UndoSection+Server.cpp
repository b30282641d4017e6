// UndoSection: undo steps made of two opposite server calls, and running a
// structure command on the server.
#include "model/UndoSection.h"

#include "model/CalendarModel.h"
#include "model/ServerScope.h"
#include "model/Tried.h"

#include <QPointer>

namespace {

using ServerCall = UndoSection::ServerCall;

QCoro::Task<std::optional<UndoStep>> runServer(CalendarModel& model, QString name, ServerCall undo, ServerCall redo)
{
    const ServerScope begun = ServerScope::of(&model);
    if (!begun.connection() || !undo)
        co_return std::nullopt;
    const AdminAPI api = begun.api();
    if (!co_await reported(begun, undo(api)))
        co_return std::nullopt;
    co_await begun.run(begun->refreshStructures());
    co_return begun->undoHistory().serverStep(name, redo, undo);
}

/// Runs `operation` with the connection's client. A success on the server
/// that is still the model's reads the structures again; a failure is shown.
QCoro::Task<void> runPerform(QPointer<CalendarModel> model, ServerScope begun, ServerCall operation)
{
    const AdminAPI api = begun.api();
    if (const Tried<void> outcome = co_await tried(begun, operation(api)); !outcome) {
        model->undoHistory().stepFailed(outcome.failure());
        co_return;
    }
    co_await model->refreshStructures();
}

} // namespace

UndoStep UndoSection::serverStep(const QString& name, const ServerCall& undo, const ServerCall& redo)
{
    return UndoStep { name, [=](CalendarModel& model) { return runServer(model, name, undo, redo); } };
}

void UndoSection::perform(const QString& name, const ServerCall& action, const ServerCall& back)
{
    if (!core().connection() || !action)
        return;
    performing(name, action, back);
}

QCoro::Task<bool> UndoSection::performing(QString name, ServerCall action, ServerCall back)
{
    if (!core().connection() || !action)
        co_return false;
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    if (const Tried<void> outcome = co_await tried(begun, action(api)); !outcome) {
        begun->undoHistory().stepFailed(outcome.failure());
        co_return false;
    }
    // Recorded only once the change has happened: a failed call leaves
    // nothing to undo. Inside `asOneStep` the step joins its gathering.
    begun->undoHistory().record(serverStep(name, back, action));
    begun->refreshStructures();
    co_return true;
}

void UndoSection::perform(const ServerCall& operation)
{
    if (!core().connection() || !operation)
        return;
    runPerform(&core(), core().scope(), operation);
}

QCoro::Task<void> UndoSection::stepFailed(QString text)
{
    QPointer<CalendarModel> self(&core());
    if (!core().connection())
        co_return;
    const ServerScope begun = core().scope();
    core().setError(text);
    // What was changed here at once may not be the server's: show its state.
    // A load that ends well clears the error, so the text is set again after it.
    co_await core().refreshStructures();
    if (!begun.ended())
        self->setError(text);
}

QCoro::Task<bool> UndoSection::performed(ServerScope begun, ServerCall operation)
{
    if (!begun.connection() || !operation)
        co_return false;
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = operation(api);
    const Tried<void> done = co_await tried(begun, std::move(call));
    if (!done) {
        begun->undoHistory().stepFailed(done.failure());
        co_return false;
    }
    begun->refreshStructures();
    co_return true;
}
