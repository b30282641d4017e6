// CalendarModel: the workspace store's reloads after workspace commands.
#include "model/CalendarModel.h"

#include "model/ServerScope.h"

void CalendarModel::performWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> operation)
{
    // QCoro tasks start eagerly, so the operation runs up to its first suspension before this
    // returns; the answer is dropped.
    runWorkspaces(std::move(operation));
}

QCoro::Task<bool> CalendarModel::runWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> operation)
{
    if (!m_connection)
        co_return false;
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    // Kept for after the handler, where `co_await` is not allowed: a failed command must still
    // reach the reload below.
    std::exception_ptr failure;
    try {
        co_await operation(api);
    } catch (const ScopeEnded&) {
        // An ended scope is no failure to show, so it skips both the error text and the reload.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // A command that outlived its connection reports and reloads nothing:
    // the store now holds another server's workspaces.
    if (begun.ended())
        co_return false;
    if (failure)
        setError(failureText(failure));
    // Read after the operation, so the reload covers the window as it is now, not as it was when
    // the command began.
    const std::optional<std::pair<QString, QString>> range = this->range();
    co_await m_workspaces.load(api, range);
    co_return !failure;
}

QCoro::Task<void> CalendarModel::reloadWorkspaces()
{
    if (!m_connection)
        co_return;
    const AdminAPI api = m_scope.api();
    const std::optional<std::pair<QString, QString>> range = this->range();
    co_await m_workspaces.load(api, range);
}

QCoro::Task<void> CalendarModel::reloadResources()
{
    const ServerScope begun = scope();
    co_await refreshStructures(true);
    // `reloadWorkspaces` takes the client current at its own start, so without this check it would
    // read from the next server.
    if (begun.ended())
        co_return;
    co_await begun->reloadWorkspaces();
}
