// CalendarModel: opening, creating, changing, sharing and deleting
// workspaces and resources.
//
// Commands end one of three ways: a store change followed by
// `performWorkspaces` (which reports a failure and reloads the whole store);
// a resource write whose answer replaces the stored resource; or an awaited
// creation whose answer goes into the store and back to the caller.
#include "model/CalendarModel.h"

#include "model/ServerScope.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Spaces and tabs only: a line break in a name stays.
QString commandsTrimmedName(const QString& name)
{
    // The second loop stops at `from`, so a name of blanks only gives an empty text. For two
    // spaces, "A b" and a tab, `from` ends at 2 and `to` at 5, which keeps the three characters "A
    // b".
    qsizetype from = 0;
    qsizetype to = name.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(name.at(from)))
        ++from;
    while (to > from && blank(name.at(to - 1)))
        --to;
    return name.mid(from, to - from);
}

QCoro::Task<void> commandsDeletingWorkspace(QPointer<CalendarModel> model, AdminAPI api, QString id, bool calendars)
{
    // If the deletion throws, the reload is skipped and the exception goes on to whoever awaits
    // this. The model is checked afterwards because it may be gone by the time the answer comes.
    co_await api.deleteWorkspace(id, calendars);
    if (calendars && model)
        co_await model->reloadGoogle();
}

QCoro::Task<void> commandsDeletingResource(QPointer<CalendarModel> model, AdminAPI api, QString id)
{
    // Structures are read again only after the server has deleted the resource; an earlier read
    // could still include what belonged to it.
    co_await api.deleteResource(id);
    if (model)
        co_await model->refreshStructures(true);
}

QCoro::Task<void> commandsPatchingWorkspace(AdminAPI api, QString id, QJsonObject patch)
{
    co_await api.patchWorkspace(id, patch);
}

// The client is copied into the request's frame: the caller's copy may be gone
// before the answer comes.
QCoro::Task<Resource> commandsPatchingResource(AdminAPI api, QString id, QJsonObject patch)
{
    co_return co_await api.patchResource(id, patch);
}

QCoro::Task<Resource> commandsSharing(AdminAPI api, QString id, bool on, MemberRole role, bool regenerate)
{
    // Role and regenerate matter only when sharing is turned on; turning it off ignores both.
    if (on)
        co_return co_await api.setShareCode(id, role, regenerate);
    co_return co_await api.removeShareCode(id);
}

} // namespace

// ---- Opening ----

void CalendarModel::openWorkspace(const QString& id)
{
    // The opening is passed as a callback, so the editor changes only when `leaveEditor` runs it.
    // The id is captured by value because the caller's text may be gone by then.
    leaveEditor(u"workspace:"_s + id, [this, id] { openEditing(WorkspaceStore::Editing::workspace(id)); });
}

void CalendarModel::openResource(const QString& id)
{
    leaveEditor(u"resource:"_s + id, [this, id] { openEditing(WorkspaceStore::Editing::resource(id)); });
}

void CalendarModel::openEditing(const WorkspaceStore::Editing& editing)
{
    // Sheet, edit and selection are cleared before the store learns what is being edited, so none
    // of them stays open beside the new editor.
    setSheet(std::nullopt);
    assignEdit(std::nullopt);
    setSelection(std::nullopt);
    m_workspaces.setEditing(editing);
}

// ---- Workspaces ----

QCoro::Task<std::optional<Workspace>> CalendarModel::createWorkspace(QString name, std::optional<QString> address,
    std::optional<QString> color, bool makeCalendars, std::optional<QString> availabilityCalendarId,
    std::optional<QString> bookingsCalendarId)
{
    if (!m_connection)
        co_return std::nullopt;
    // Taken before the first await, this scope tells afterwards whether the connection the command
    // began on has ended.
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    std::optional<Workspace> made;
    std::exception_ptr failure;
    try {
        made = co_await api.createWorkspace(
            name, address, color, makeCalendars, availabilityCalendarId, bookingsCalendarId);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        // The failure is kept and handled below, after the check for an ended scope, so an error
        // from a connection that is gone is not shown to the user.
        failure = std::current_exception();
    }
    if (begun.ended())
        co_return std::nullopt;
    if (failure) {
        setError(failureText(failure));
        co_return std::nullopt;
    }
    // `made` holds a value here, since the only other way past the request sets `failure`, which
    // has returned above. The new workspace is put in the store before the reloads, so it is there
    // while they run.
    m_workspaces.replace(*made);
    if (makeCalendars) {
        // Calendars made along with the workspace are not known here yet, so they are read before
        // the workspaces are.
        co_await reloadGoogle();
        if (begun.ended())
            co_return std::nullopt;
    }
    co_await reloadWorkspaces();
    co_return made;
}

QCoro::Task<bool> CalendarModel::updateWorkspace(QString id, QJsonObject patch, std::function<void(Workspace&)> change)
{
    // A workspace the store no longer holds (deleted meanwhile) is not saved.
    if (!m_workspaces.workspace(id))
        co_return false;
    // The store changes before the request is sent, so the new values show without waiting for the
    // server.
    m_workspaces.change(id, change);
    if (!m_connection)
        co_return false;
    // The lambda is no coroutine itself: it calls a function that takes its arguments by value, so
    // the coroutine frame owns copies and does not depend on the lambda's captures staying alive.
    const std::function<QCoro::Task<void>(AdminAPI)> operation
        = [id, patch](AdminAPI api) { return commandsPatchingWorkspace(api, id, patch); };
    co_return co_await runWorkspaces(operation);
}

void CalendarModel::renameWorkspace(const QString& id, const QString& name)
{
    const QString trimmed = commandsTrimmedName(name);
    // A name of only spaces and tabs is dropped and the old name stays, both in the store and on
    // the server.
    if (trimmed.isEmpty())
        return;
    QJsonObject patch;
    patch.insert(u"name"_s, trimmed);
    // The patch and the local change use the same trimmed text, so the store shows what the server
    // is sent. The result is not awaited.
    updateWorkspace(id, patch, [trimmed](Workspace& workspace) { workspace.name = trimmed; });
}

void CalendarModel::deleteWorkspace(const QString& id, bool calendars)
{
    m_workspaces.forgetWorkspace(id);
    // A guarded pointer, because the request can outlast the model and the reload after it needs a
    // living one.
    QPointer<CalendarModel> model(this);
    performWorkspaces(
        [model, id, calendars](AdminAPI api) { return commandsDeletingWorkspace(model, api, id, calendars); });
}

void CalendarModel::setResourceOrder(const QStringList& ids, const QString& workspaceId)
{
    m_workspaces.setOrder(ids, workspaceId);
    QJsonObject patch;
    // The whole order is sent as one list, not the single move, so `ids` has to be complete.
    patch.insert(u"resourceOrder"_s, QJsonArray::fromStringList(ids));
    performWorkspaces(
        [workspaceId, patch](AdminAPI api) { return commandsPatchingWorkspace(api, workspaceId, patch); });
}

// ---- Resources ----

QCoro::Task<std::optional<Resource>> CalendarModel::createResource(
    QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color)
{
    if (!m_connection)
        co_return std::nullopt;
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    std::optional<Resource> made;
    std::exception_ptr failure;
    try {
        made = co_await api.createResource(workspaceId, name, eventName, color);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (begun.ended())
        co_return std::nullopt;
    if (failure) {
        setError(failureText(failure));
        co_return std::nullopt;
    }
    m_workspaces.replace(*made);
    co_await reloadResources();
    // The resource exists on the server by now, so the creation's answer is still returned if the
    // connection ends during the reload.
    if (begun.ended())
        co_return made;
    // The reloaded copy is preferred, as it is what the store now holds; if the reload did not
    // bring the resource, the creation's answer is returned.
    if (const std::optional<Resource> reloaded = m_workspaces.resource(made->id))
        co_return reloaded;
    co_return made;
}

QCoro::Task<bool> CalendarModel::updateResource(QString id, QJsonObject patch, std::function<void(Resource&)> change)
{
    // Kept so a refused change can be taken back.
    const std::optional<Resource> before = m_workspaces.resource(id);
    // A resource the store does not hold is not written, and there would be no earlier state to go
    // back to.
    if (!before)
        co_return false;
    m_workspaces.changeResource(id, change);
    const std::function<QCoro::Task<Resource>(AdminAPI)> write
        = [id, patch](AdminAPI api) { return commandsPatchingResource(api, id, patch); };
    co_return co_await writeResource(write, before);
}

void CalendarModel::renameResource(const QString& id, const QString& name)
{
    const QString trimmed = commandsTrimmedName(name);
    if (trimmed.isEmpty())
        return;
    QJsonObject patch;
    patch.insert(u"name"_s, trimmed);
    updateResource(id, patch, [trimmed](Resource& resource) { resource.name = trimmed; });
}

void CalendarModel::deleteResource(const QString& id)
{
    m_workspaces.forgetResource(id);
    QPointer<CalendarModel> model(this);
    performWorkspaces([model, id](AdminAPI api) { return commandsDeletingResource(model, api, id); });
}

QCoro::Task<std::optional<QString>> CalendarModel::sharingCode(QString resourceId)
{
    // A code already in the store is returned without asking the server, so this path also works
    // with no connection.
    if (const std::optional<Resource> resource = m_workspaces.resource(resourceId); resource && resource->shareCode)
        co_return resource->shareCode->code;
    if (!m_connection)
        co_return std::nullopt;
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    std::optional<Resource> answered;
    std::exception_ptr failure;
    try {
        // Asked with the visitor role and without regenerating, as this call is meant to read a
        // code and not to replace one.
        answered = co_await api.setShareCode(resourceId, MemberRole::Visitor, false);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (begun.ended())
        co_return std::nullopt;
    if (failure) {
        setError(failureText(failure));
        co_return std::nullopt;
    }
    // Stored with its code, so the next call for this resource is answered from the store.
    m_workspaces.replace(*answered);
    if (!answered->shareCode)
        co_return std::nullopt;
    co_return answered->shareCode->code;
}

void CalendarModel::setShareCode(const QString& resourceId, bool on, MemberRole role, bool regenerate)
{
    const std::function<QCoro::Task<Resource>(AdminAPI)> write = [resourceId, on, role, regenerate](AdminAPI api) {
        return commandsSharing(api, resourceId, on, role, regenerate);
    };
    // Nothing was changed in the store beforehand, so there is no earlier state to hand over; a
    // failure then only shows its error.
    writeResource(write, std::nullopt);
}

QCoro::Task<bool> CalendarModel::writeResource(
    std::function<QCoro::Task<Resource>(AdminAPI)> write, std::optional<Resource> before)
{
    if (!m_connection)
        co_return false;
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    std::optional<Resource> answered;
    std::exception_ptr failure;
    try {
        answered = co_await write(api);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before failure and answer alike: once the connection has ended, neither may touch
    // the store or show an error.
    if (begun.ended())
        co_return false;
    if (failure) {
        setError(failureText(failure));
        // The refused edit must not stay on screen as if saved: the resource
        // goes back as it was, and the store reads the server's state again.
        if (before) {
            // Put back before the awaited load, so the old values show while the server is being
            // read.
            m_workspaces.replace(*before);
            co_await m_workspaces.load(api, range());
        }
        co_return false;
    }
    // The server's answer replaces the local guess, including fields the server set itself.
    m_workspaces.replace(*answered);
    // Only a resource with a structure can affect the drawn structures, so others skip this
    // reload. The caller gets true after it has ended.
    if (answered->structureId)
        co_await refreshStructures(true);
    co_return true;
}
