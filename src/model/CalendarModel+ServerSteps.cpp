// CalendarModel: undo steps made of two opposite server calls, and running a
// structure command on the server.
#include "model/CalendarModel.h"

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

/// Runs `operation` with the connection's client; a failure becomes the error
/// text. Once it has succeeded on the server that is still the model's,
/// `succeeded` runs and the structures are read again.
QCoro::Task<void> runPerform(
    QPointer<CalendarModel> model, Connection connection, ServerCall operation, std::function<void()> succeeded)
{
    const AdminAPI api = connection.api();
    try {
        co_await operation(api);
    } catch (...) {
        if (model && model->connection() == connection)
            model->setError(CalendarModel::failureText(std::current_exception()));
        co_return;
    }
    if (!model || model->connection() != connection)
        co_return;
    if (succeeded)
        succeeded();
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
    QPointer<CalendarModel> self(this);
    const UndoStep step = serverStep(name, back, action);
    // Recorded only once the change has happened: a failed call leaves
    // nothing to undo.
    runPerform(this, *m_connection, action, [self, step] {
        if (self)
            self->record(step);
    });
}

void CalendarModel::perform(const ServerCall& operation)
{
    if (!m_connection || !operation)
        return;
    runPerform(this, *m_connection, operation, {});
}

void CalendarModel::putStructure(const QString& id, const QJsonObject& body, bool renameEvents)
{
    if (editsRefused())
        return;
    m_rawStructures.insert(id, body);
    markChanged(Field::RawStructures);
    perform([id, body, renameEvents](AdminAPI api) -> QCoro::Task<void> {
        if (renameEvents)
            co_await api.patchStructureRenamingEvents(id, body);
        else
            co_await api.patchStructure(id, body);
    });
}
