// WorkspacesSection: the questions a workspace's or a resource's settings page
// asks before deleting it, and the deletion their answer starts.
#include "model/workspaces/WorkspacesSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"

using namespace Qt::StringLiterals;

namespace {

/// The name between typographic quotes, as the questions show it.
QString workspaceQuestionSubtitle(const QString& name)
{
    return u"\u201c"_s + name + u"\u201d"_s;
}

} // namespace

void WorkspacesSection::askDeleteWorkspace(const Workspace& workspace)
{
    runAskDeleteWorkspace(workspace);
}

void WorkspacesSection::askDeleteResource(const Resource& resource)
{
    runAskDeleteResource(resource);
}

QCoro::Task<void> WorkspacesSection::runAskDeleteWorkspace(Workspace workspace)
{
    Questions* questions = core().questions();
    if (!questions)
        co_return;
    const ServerScope begun = core().scope();
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Delete, Keep Calendars"_s));
    buttons.append(ModalButton(u"Delete with Calendars"_s, ModalButtonKind::destructive));
    const QString title = u"Delete Workspace?"_s;
    const std::optional<QString> subtitle = workspaceQuestionSubtitle(workspace.name);
    QCoro::Task<std::optional<int>> asking = questions->ask(title, subtitle, std::nullopt, true, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    // A question answered after the server changed deletes nothing there.
    if (begun.ended() || !answer || *answer <= 0)
        co_return;
    begun->workspaces().deleteWorkspace(workspace.id, *answer == 2);
}

QCoro::Task<void> WorkspacesSection::runAskDeleteResource(Resource resource)
{
    Questions* questions = core().questions();
    if (!questions)
        co_return;
    const ServerScope begun = core().scope();
    const QString title = u"Delete Resource?"_s;
    const std::optional<QString> subtitle = workspaceQuestionSubtitle(resource.name);
    QCoro::Task<bool> asking = questions->askDelete(title, subtitle);
    const bool confirmed = co_await std::move(asking);
    if (begun.ended() || !confirmed)
        co_return;
    begun->workspaces().deleteResource(resource.id);
}
