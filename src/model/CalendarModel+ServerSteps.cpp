// CalendarModel: undo steps made of two opposite server calls, and running a
// structure command on the server.
#include "model/CalendarModel.h"

#include "model/ServerScope.h"

#include <QPointer>

namespace {

using ServerCall = CalendarModel::ServerCall;

QCoro::Task<std::optional<UndoStep>> runServer(CalendarModel& model, QString name, ServerCall undo, ServerCall redo)
{
    QPointer<CalendarModel> guard(&model);
    const ServerScope begun = ServerScope::of(&model);
    if (!begun.connection() || !undo)
        co_return std::nullopt;
    const AdminAPI api = begun.api();
    try {
        co_await undo(api);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (guard)
            guard->setError(CalendarModel::failureText(std::current_exception()));
        co_return std::nullopt;
    }
    co_await begun.run(begun->refreshStructures());
    co_return begun->serverStep(name, redo, undo);
}

/// Runs `operation` with the connection's client. A success on the server
/// that is still the model's reads the structures again; a failure is shown.
QCoro::Task<void> runPerform(QPointer<CalendarModel> model, ServerScope begun, ServerCall operation)
{
    const AdminAPI api = begun.api();
    try {
        co_await operation(api);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (!begun.ended())
            model->stepFailed(CalendarModel::failureText(std::current_exception()));
        co_return;
    }
    if (begun.ended())
        co_return;
    co_await model->refreshStructures();
}

} // namespace

UndoStep CalendarModel::serverStep(const QString& name, const ServerCall& undo, const ServerCall& redo)
{
    return UndoStep { name, [=](CalendarModel& model) { return runServer(model, name, undo, redo); } };
}

void CalendarModel::perform(const QString& name, const ServerCall& action, const ServerCall& back)
{
    if (!m_connection || !action)
        return;
    performing(name, action, back);
}

QCoro::Task<bool> CalendarModel::performing(QString name, ServerCall action, ServerCall back)
{
    if (!m_connection || !action)
        co_return false;
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    try {
        co_await action(api);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        if (!begun.ended())
            begun->stepFailed(failureText(std::current_exception()));
        co_return false;
    }
    if (begun.ended())
        co_return false;
    // Recorded only once the change has happened: a failed call leaves
    // nothing to undo. Inside `asOneStep` the step joins its gathering.
    begun->record(serverStep(name, back, action));
    begun->refreshStructures();
    co_return true;
}

void CalendarModel::perform(const ServerCall& operation)
{
    if (!m_connection || !operation)
        return;
    runPerform(this, scope(), operation);
}

QCoro::Task<void> CalendarModel::stepFailed(QString text)
{
    QPointer<CalendarModel> self(this);
    if (!m_connection)
        co_return;
    const ServerScope begun = scope();
    setError(text);
    // What was changed here at once may not be the server's: show its state.
    // A load that ends well clears the error, so the text is set again after it.
    co_await refreshStructures();
    if (!begun.ended())
        self->setError(text);
}
