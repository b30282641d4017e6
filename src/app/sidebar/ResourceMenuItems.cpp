/*
 * Fills a menu with the actions for one workspace resource and runs the two copying ones as
 * coroutines that ask the model for a string and put it on the clipboard when it arrives. The
 * actions capture values and a guarded model pointer, not the object that filled the menu, so a
 * temporary can call fill and be gone before an entry is chosen. titles and fill spell out the
 * same entries separately, so a change to one needs the same change in the other.
 */
#include "app/sidebar/ResourceMenuItems.h"

#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QMenu>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// The copies outlive the menu: each waits for the model and copies once its answer comes.
QCoro::Task<void> resourceMenuCopyCode(QPointer<CalendarModel> model, QString resourceId)
{
    if (!model)
        co_return;
    QCoro::Task<std::optional<QString>> reading = model->workspaces().sharingCode(resourceId);
    const std::optional<QString> code = co_await std::move(reading);
    // No code means nothing is copied. The model is not needed after the wait, so the code is
    // still copied if the model has gone meanwhile.
    if (code)
        Pasteboard::copy(*code);
}

QCoro::Task<void> resourceMenuCopyInvite(QPointer<CalendarModel> model, QString workspaceId, QString resourceId)
{
    if (!model)
        co_return;
    QCoro::Task<std::optional<QString>> making = model->workspaces().inviteLink(workspaceId, resourceId);
    const std::optional<QString> link = co_await std::move(making);
    // A link may have been made on the server for this: say it is on the clipboard.
    if (link && model)
        model->copy(*link, ResourceMenuItems::inviteToast());
}

} // namespace

ResourceMenuItems::ResourceMenuItems(CalendarModel& model, Resource resource, bool shown, std::function<void()> rename)
    : m_model(&model)
    , m_resource(std::move(resource))
    , m_shown(shown)
    , m_rename(std::move(rename))
{
}

QStringList ResourceMenuItems::titles(const Resource& resource, bool shown)
{
    QStringList out;
    if (resource.canEdit())
        out << u"Rename"_s << u"Copy Sharing Code"_s << u"Copy Invite Link"_s << u"Members…"_s;
    out << (shown ? u"Hide"_s : u"Show"_s);
    return out;
}

void ResourceMenuItems::fill(QMenu* menu) const
{
    // Local copies let the lambdas capture by value instead of through `this`.
    const QPointer<CalendarModel> model = m_model;
    const QString id = m_resource.id;
    const QString workspaceId = m_resource.workspaceId;
    if (m_resource.canEdit()) {
        menu->addAction(u"Rename"_s, menu, [rename = m_rename] {
            if (rename)
                rename();
        });
        menu->addAction(u"Copy Sharing Code"_s, menu, [model, id] { resourceMenuCopyCode(model, id); });
        menu->addAction(
            u"Copy Invite Link"_s, menu, [model, workspaceId, id] { resourceMenuCopyInvite(model, workspaceId, id); });
        menu->addAction(u"Members…"_s, menu, [model, id] {
            if (model)
                model->workspaces().openResource(id);
        });
    }
    // The title uses the state given at construction, while the click toggles whatever state the
    // model has by then.
    menu->addAction(m_shown ? u"Hide"_s : u"Show"_s, menu, [model, id] {
        if (model)
            model->workspaces().toggleShownResource(id);
    });
}
