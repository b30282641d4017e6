// WorkspacesSection: opening, creating, changing, sharing and deleting
// workspaces and resources.
//
// Commands end one of three ways: a store change followed by
// `runWorkspaces` (which tells a failure and reloads the whole store);
// a resource write whose answer replaces the stored resource; or an awaited
// creation whose answer goes into the store and back to the caller.
#include "model/workspaces/WorkspacesSection.h"

#include "base/BlankText.h"

#include "model/accounts/AccountsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// What follows a deletion is read again only while its scope is shown: after
// a switch the model holds the next account's calendars and structures.
QCoro::Task<void> commandsDeletingWorkspace(ServerScope begun, AdminAPI api, QString id, bool calendars)
{
    QCoro::Task<void> deleting = api.deleteWorkspace(id, calendars);
    co_await std::move(deleting);
    if (calendars && !begun.ended()) {
        QCoro::Task<void> googleRead = begun->accounts().reloadGoogle();
        co_await std::move(googleRead);
    }
}

QCoro::Task<void> commandsDeletingResource(ServerScope begun, AdminAPI api, QString id)
{
    QCoro::Task<void> deleting = api.deleteResource(id);
    co_await std::move(deleting);
    if (!begun.ended()) {
        QCoro::Task<void> refreshing = begun->refreshStructures(true);
        co_await std::move(refreshing);
    }
}

QCoro::Task<void> commandsPatchingWorkspace(AdminAPI api, QString id, QJsonObject patch)
{
    QCoro::Task<void> patching = api.patchWorkspace(id, patch);
    co_await std::move(patching);
}

// The client is copied into the request's frame: the caller's copy may be gone
// before the answer comes.
QCoro::Task<Resource> commandsPatchingResource(AdminAPI api, QString id, QJsonObject patch)
{
    QCoro::Task<Resource> patching = api.patchResource(id, patch);
    co_return co_await std::move(patching);
}

QCoro::Task<Resource> commandsSharing(AdminAPI api, QString id, bool on, MemberRole role, bool regenerate)
{
    if (on) {
        QCoro::Task<Resource> setting = api.setShareCode(id, role, regenerate);
        co_return co_await std::move(setting);
    }
    QCoro::Task<Resource> removing = api.removeShareCode(id);
    co_return co_await std::move(removing);
}

} // namespace

// ---- Opening ----

void WorkspacesSection::openWorkspace(const QString& id)
{
    m_editState.leaveEditor(u"workspace:"_s + id, [this, id] { openEditing(WorkspaceStore::Editing::workspace(id)); });
}

void WorkspacesSection::openResource(const QString& id)
{
    m_editState.leaveEditor(u"resource:"_s + id, [this, id] { openEditing(WorkspaceStore::Editing::resource(id)); });
}

void WorkspacesSection::openEditing(const WorkspaceStore::Editing& editing)
{
    core().setSheet(std::nullopt);
    m_editState.assignEdit(std::nullopt);
    m_editState.setSelection(std::nullopt);
    setEditing(editing);
}

// ---- Workspaces ----

QCoro::Task<std::optional<Workspace>> WorkspacesSection::createWorkspace(QString name, std::optional<QString> address,
    std::optional<QString> color, bool makeCalendars, std::optional<QString> availabilityCalendarId,
    std::optional<QString> bookingsCalendarId)
{
    if (!core().connection())
        co_return std::nullopt;
    // Made on its own server whatever the user does next; a refusal after a
    // switch is told when its account is shown again, and the form's await
    // ends with the scope.
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    QCoro::Task<Tried<Workspace>> sending = command.send(
        [=](const AdminAPI& api) {
            return api.createWorkspace(name, address, color, makeCalendars, availabilityCalendarId, bookingsCalendarId);
        },
        { OnFailure::Tell, OnSwitch::Stop });
    const std::optional<Workspace> made = (co_await std::move(sending)).take();
    if (!made)
        co_return std::nullopt;
    replace(*made);
    if (makeCalendars) {
        QCoro::Task<void> googleRead = m_accounts.reloadGoogle();
        co_await std::move(googleRead);
        if (begun.ended())
            co_return std::nullopt;
    }
    QCoro::Task<void> reloading = reloadWorkspaces();
    co_await std::move(reloading);
    co_return made;
}

QCoro::Task<bool> WorkspacesSection::updateWorkspace(
    QString id, QJsonObject patch, std::function<void(Workspace&)> change)
{
    // A workspace the store no longer holds (deleted meanwhile) is not saved.
    if (!workspace(id))
        co_return false;
    this->change(id, change);
    if (!core().connection())
        co_return false;
    const std::function<QCoro::Task<void>(AdminAPI)> operation
        = [id, patch](AdminAPI api) { return commandsPatchingWorkspace(api, id, patch); };
    QCoro::Task<bool> running = runWorkspaces(operation);
    co_return co_await std::move(running);
}

void WorkspacesSection::renameWorkspace(const QString& id, const QString& name)
{
    const QString trimmed = trimmedBlanks(name);
    if (trimmed.isEmpty())
        return;
    QJsonObject patch;
    patch.insert(u"name"_s, trimmed);
    updateWorkspace(id, patch, [trimmed](Workspace& workspace) { workspace.name = trimmed; });
}

void WorkspacesSection::deleteWorkspace(const QString& id, bool calendars)
{
    forgetWorkspace(id);
    const ServerScope begun = core().scope();
    runWorkspaces(
        [begun, id, calendars](AdminAPI api) { return commandsDeletingWorkspace(begun, api, id, calendars); });
}

void WorkspacesSection::setResourceOrder(const QStringList& ids, const QString& workspaceId)
{
    setOrder(ids, workspaceId);
    QJsonObject patch;
    patch.insert(u"resourceOrder"_s, QJsonArray::fromStringList(ids));
    runWorkspaces([workspaceId, patch](AdminAPI api) { return commandsPatchingWorkspace(api, workspaceId, patch); });
}

// ---- Resources ----

QCoro::Task<std::optional<Resource>> WorkspacesSection::createResource(
    QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color)
{
    if (!core().connection())
        co_return std::nullopt;
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    QCoro::Task<Tried<Resource>> sending
        = command.send([=](const AdminAPI& api) { return api.createResource(workspaceId, name, eventName, color); },
            { OnFailure::Tell, OnSwitch::Stop });
    const std::optional<Resource> made = (co_await std::move(sending)).take();
    if (!made)
        co_return std::nullopt;
    replace(*made);
    QCoro::Task<void> reloading = reloadResources();
    co_await std::move(reloading);
    if (begun.ended())
        co_return made;
    if (const std::optional<Resource> reloaded = resource(made->id))
        co_return reloaded;
    co_return made;
}

QCoro::Task<bool> WorkspacesSection::updateResource(
    QString id, QJsonObject patch, std::function<void(Resource&)> change)
{
    // Kept so a refused change can be taken back.
    const std::optional<Resource> before = resource(id);
    if (!before)
        co_return false;
    changeResource(id, change);
    const std::function<QCoro::Task<Resource>(AdminAPI)> write
        = [id, patch](AdminAPI api) { return commandsPatchingResource(api, id, patch); };
    QCoro::Task<bool> writing = writeResource(write, before);
    co_return co_await std::move(writing);
}

void WorkspacesSection::renameResource(const QString& id, const QString& name)
{
    const QString trimmed = trimmedBlanks(name);
    if (trimmed.isEmpty())
        return;
    QJsonObject patch;
    patch.insert(u"name"_s, trimmed);
    updateResource(id, patch, [trimmed](Resource& resource) { resource.name = trimmed; });
}

void WorkspacesSection::deleteResource(const QString& id)
{
    forgetResource(id);
    const ServerScope begun = core().scope();
    runWorkspaces([begun, id](AdminAPI api) { return commandsDeletingResource(begun, api, id); });
}

QCoro::Task<std::optional<QString>> WorkspacesSection::sharingCode(QString resourceId)
{
    if (const std::optional<Resource> resource = this->resource(resourceId); resource && resource->shareCode)
        co_return resource->shareCode->code;
    if (!core().connection())
        co_return std::nullopt;
    // A code made on the server stays made: it is finished there whatever the
    // user does next, and the menu's await ends with the scope.
    QCoro::Task<Tried<Resource>> sending = core().command().send(
        [resourceId](const AdminAPI& api) { return api.setShareCode(resourceId, MemberRole::Visitor, false); },
        { OnFailure::Tell, OnSwitch::Stop });
    const std::optional<Resource> answered = (co_await std::move(sending)).take();
    if (!answered)
        co_return std::nullopt;
    replace(*answered);
    if (!answered->shareCode)
        co_return std::nullopt;
    co_return answered->shareCode->code;
}

void WorkspacesSection::setShareCode(const QString& resourceId, bool on, MemberRole role, bool regenerate)
{
    const std::function<QCoro::Task<Resource>(AdminAPI)> write = [resourceId, on, role, regenerate](AdminAPI api) {
        return commandsSharing(api, resourceId, on, role, regenerate);
    };
    writeResource(write, std::nullopt);
}

QCoro::Task<bool> WorkspacesSection::writeResource(
    std::function<QCoro::Task<Resource>(AdminAPI)> write, std::optional<Resource> before)
{
    if (!core().connection())
        co_return false;
    // Finished on its own server with its own key; after a switch the store
    // is the next account's: a refused edit is not put back into it (the
    // account's own load reads the resource again when it is shown), only
    // its refusal is told then.
    const CommandScope command = core().command();
    const ServerScope& begun = command.begun();
    QCoro::Task<Tried<Resource>> sending = command.send(std::move(write));
    const std::optional<Resource> answered = (co_await std::move(sending)).take();
    // Its caller still hears what came of it (a refused settings draft goes
    // back to its account).
    if (begun.ended())
        co_return answered.has_value();
    if (!answered) {
        // The refused edit must not stay on screen as if saved: the resource
        // goes back as it was, and the store reads the server's state again.
        if (before) {
            replace(*before);
            const AdminAPI reader = begun.api();
            QCoro::Task<void> loading = load(reader, core().range());
            co_await std::move(loading);
        }
        co_return false;
    }
    replace(*answered);
    if (answered->structureId) {
        QCoro::Task<void> refreshing = core().refreshStructures(true);
        co_await std::move(refreshing);
    }
    co_return true;
}
