// LinksSection: what a "tolva" link does. The notifier helper writes day
// and notification links, naming the server and account the notification was
// posted for: they act only while the window shows that account, and
// otherwise only bring the window up. Invitations and joins come from pages
// and mail, so a join asks, naming the server and the code, before it moves
// to another server or sends its code (the workspace and group joins ask
// themselves).
#include "model/notifications/LinksSection.h"

#include "model/core/CalendarModel.h"
#include "model/notifications/NotificationsSection.h"
#include "model/people/PeopleSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/notifications/AppLink.h"
#include "model/notifications/InviteInbox.h"
#include "shared/TolvaNotify.h"

#include <QPointer>

using namespace Qt::StringLiterals;

std::optional<QString> LinksSection::s_joining;

LinksSection::LinksSection(
    CalendarModel& core, WorkspacesSection& workspaces, PeopleSection& people, NotificationsSection& notifications)
    : ModelSection(core)
    , m_workspaces(workspaces)
    , m_people(people)
    , m_notifications(notifications)
{
}

bool LinksSection::forShownAccount(const AppLink& link) const
{
    // A link that names no account (one of a notifier from before links
    // named theirs) can't be told apart from another account's.
    if (!link.server || !link.account)
        return false;
    const std::optional<Connection> connection = core().connection();
    const std::optional<Account> account = core().scope().account();
    if (!connection || !account)
        return false;
    const QVariantMap whose { { u"server"_s, link.server->toString() }, { u"account"_s, *link.account } };
    return TolvaNotify::postedFor(whose, *account, connection->key);
}

QCoro::Task<void> LinksSection::open(QUrl url)
{
    const std::optional<AppLink> link = AppLink::read(url);
    if (!link)
        co_return;
    switch (link->form) {
    case AppLink::Form::Notification:
        // A notification of one account shows nothing of another: the window
        // only comes up (as for every link).
        if (!forShownAccount(*link))
            co_return;
        co_await m_notifications.openNotification(link->argument, link->moment);
        co_return;
    case AppLink::Form::Day:
        // A reminder's day link of a notifier from before links named their
        // account was checked by that notifier against the saved connection.
        if ((link->server || link->account) && !forShownAccount(*link))
            co_return;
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
