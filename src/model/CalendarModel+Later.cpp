// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> laterDeletingResource(QPointer<CalendarModel> model, AdminAPI api, QString id)
{
    co_await api.deleteResource(id);
    if (model)
        co_await model->refreshStructures(true);
}

} // namespace

// ---- Live updates, offline reading, workspaces, people ----

QCoro::Task<void> CalendarModel::joinWorkspace(QString, std::optional<QUrl>)
{
    co_return;
}

// ---- Workspace screens: what the settings drafts call ----

QCoro::Task<bool> CalendarModel::updateWorkspace(QString id, QJsonObject, std::function<void(Workspace&)> change)
{
    // Until the workspace screens bring their calls, the store's copy changes
    // and nothing is sent; a workspace the store no longer has is not saved.
    if (!m_workspaces.workspace(id))
        co_return false;
    m_workspaces.change(id, change);
    co_return true;
}

QCoro::Task<bool> CalendarModel::updateResource(QString id, QJsonObject, std::function<void(Resource&)> change)
{
    if (!m_workspaces.resource(id))
        co_return false;
    m_workspaces.changeResource(id, change);
    co_return true;
}

// Until the workspace commands land: the store forgets the resource at once,
// the server deletes it, the structures are read again once it is gone, and
// the workspaces are reloaded whatever the answer.
void CalendarModel::deleteResource(const QString& id)
{
    m_workspaces.forgetResource(id);
    QPointer<CalendarModel> model(this);
    performWorkspaces([model, id](AdminAPI api) { return laterDeletingResource(model, api, id); });
}
