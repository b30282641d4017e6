// CalendarModel: undo steps made of two opposite server calls, and running a
// structure command on the server.
#include "model/CalendarModel.h"

#include "model/BegunOn.h"

#include <QPointer>

namespace {

using ServerCall = CalendarModel::ServerCall;

QCoro::Task<std::optional<UndoStep>> runServer(CalendarModel& model, QString name, ServerCall undo, ServerCall redo)
{
    QPointer<CalendarModel> guard(&model);
    const std::optional<Connection> connection = model.connection();
    if (!connection || !undo)
        co_return std::nullopt;
    const AdminAPI api = connection->api();
    try {
        co_await undo(api);
    } catch (...) {
        if (guard)
            guard->setError(CalendarModel::failureText(std::current_exception()));
        co_return std::nullopt;
    }
    if (!guard)
        co_return std::nullopt;
    co_await guard->refreshStructures();
    if (!guard)
        co_return std::nullopt;
    co_return guard->serverStep(name, redo, undo);
}

/// Runs `operation` with the connection's client. A success on the server
/// that is still the model's reads the structures again; a failure is shown.
QCoro::Task<void> runPerform(QPointer<CalendarModel> model, Connection connection, ServerCall operation)
{
    const AdminAPI api = connection.api();
    try {
        co_await operation(api);
    } catch (...) {
        if (model && model->connection() == connection)
            model->stepFailed(CalendarModel::failureText(std::current_exception()));
        co_return;
    }
    if (!model || model->connection() != connection)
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
    const BegunOn begun(this);
    const AdminAPI api = begun.connection()->api();
    try {
        co_await action(api);
    } catch (...) {
        if (!begun.lost())
            begun->stepFailed(failureText(std::current_exception()));
        co_return false;
    }
    if (begun.lost())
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
    runPerform(this, *m_connection, operation);
}

QCoro::Task<void> CalendarModel::stepFailed(QString text)
{
    QPointer<CalendarModel> self(this);
    if (!m_connection)
        co_return;
    const Connection connection = *m_connection;
    setError(text);
    // What was changed here at once may not be the server's: show its state.
    // A load that ends well clears the error, so the text is set again after it.
    co_await refreshStructures();
    if (self && self->stillOn(connection))
        self->setError(text);
}
