// CalendarModel: the questions a workspace's or a resource's settings page
// asks before deleting it, and the deletion their answer starts.
#include "model/CalendarModel.h"

#include "model/ServerScope.h"

using namespace Qt::StringLiterals;

namespace {

/// The name between typographic quotes, as the questions show it.
QString workspaceQuestionSubtitle(const QString& name)
{
    return u"\u201c"_s + name + u"\u201d"_s;
}

} // namespace

void CalendarModel::askDeleteWorkspace(const Workspace& workspace)
{
    runAskDeleteWorkspace(workspace);
}

void CalendarModel::askDeleteResource(const Resource& resource)
{
    runAskDeleteResource(resource);
}

QCoro::Task<void> CalendarModel::runAskDeleteWorkspace(Workspace workspace)
{
    Questions* questions = this->questions();
    if (!questions)
        co_return;
    const ServerScope begun = scope();
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Delete, Keep Calendars"_s));
    buttons.append(ModalButton(u"Delete with Calendars"_s, ModalButtonKind::destructive));
    const QString title = u"Delete Workspace?"_s;
    const std::optional<QString> subtitle = workspaceQuestionSubtitle(workspace.name);
    const std::optional<int> answer = co_await questions->ask(title, subtitle, std::nullopt, true, buttons);
    // A question answered after the server changed deletes nothing there.
    if (begun.ended() || !answer || *answer <= 0)
        co_return;
    begun->deleteWorkspace(workspace.id, *answer == 2);
}

QCoro::Task<void> CalendarModel::runAskDeleteResource(Resource resource)
{
    Questions* questions = this->questions();
    if (!questions)
        co_return;
    const ServerScope begun = scope();
    const QString title = u"Delete Resource?"_s;
    const std::optional<QString> subtitle = workspaceQuestionSubtitle(resource.name);
    const bool confirmed = co_await questions->askDelete(title, subtitle);
    if (begun.ended() || !confirmed)
        co_return;
    begun->deleteResource(resource.id);
}
