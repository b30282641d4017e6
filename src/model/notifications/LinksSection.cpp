// LinksSection: what a "tolva" link does. The notifier helper writes day
// and notification links; invitations and joins come from pages and mail, so
// a join asks, naming the server and the code, before it moves to another
// server or sends its code (the workspace and group joins ask themselves).
#include "model/notifications/LinksSection.h"

#include "model/core/CalendarModel.h"
#include "model/notifications/NotificationsSection.h"
#include "model/people/PeopleSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/notifications/AppLink.h"
#include "model/notifications/InviteInbox.h"

#include <QPointer>

std::optional<QString> LinksSection::s_joining;

LinksSection::LinksSection(
    CalendarModel& core, WorkspacesSection& workspaces, PeopleSection& people, NotificationsSection& notifications)
    : ModelSection(core)
    , m_workspaces(workspaces)
    , m_people(people)
    , m_notifications(notifications)
{
}

QCoro::Task<void> LinksSection::open(QUrl url)
{
    const std::optional<AppLink> link = AppLink::read(url);
    if (!link)
        co_return;
    switch (link->form) {
    case AppLink::Form::Notification:
        co_await m_notifications.openNotification(link->argument, link->moment);
        co_return;
    case AppLink::Form::Day:
        core().go(*link->moment);
        co_return;
    case AppLink::Form::Join:
    case AppLink::Form::Group: {
        // The same join while it runs is not started again. However the join
        // ends (its question taken down with its scope, a failure), the next
        // link is taken again.
        if (s_joining == link->argument)
            co_return;
        s_joining = link->argument;
        const struct JoiningGuard {
            QString argument;
            ~JoiningGuard()
            {
                if (s_joining == argument)
                    s_joining.reset();
            }
        } joining { link->argument };
        if (link->form == AppLink::Form::Join)
            co_await m_workspaces.joinWorkspace(link->argument, link->server);
        else
            co_await m_people.join(link->argument, link->server);
        co_return;
    }
    case AppLink::Form::Invite:
        InviteInbox::shared().setPending(InviteInbox::Invite { link->argument, link->server });
        if (core().connection())
            core().setConnectShown(true);
        co_return;
    }
}
