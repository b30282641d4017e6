// LinksSection: what a "tolva" link does. The notifier helper writes day
// and notification links, naming the server and account the notification was
// posted for: they act only while the window shows that account, and
// otherwise only bring the window up. Invitations and joins come from pages
// and mail, so a join asks, naming the server and the code, before it moves
// to another server or sends its code (the workspaces and the people ask;
// the move to the link's server, which every section follows, is ordered
// here, above them).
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
    case AppLink::Form::Notification: {
        // A notification of one account shows nothing of another: the window
        // only comes up (as for every link).
        if (!forShownAccount(*link))
            co_return;
        QCoro::Task<void> opening = m_notifications.openNotification(link->argument, link->moment);
        co_await std::move(opening);
        co_return;
    }
    case AppLink::Form::Day:
        // A reminder's day link of a notifier from before links named their
        // account was checked by that notifier against the saved connection.
        // One that names an owner at all, one it can't read too, is that
        // owner's alone.
        if (link->owned && !forShownAccount(*link))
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
        const QString argument = link->argument;
        const std::optional<QUrl> server = link->server;
        if (link->form == AppLink::Form::Join) {
            QCoro::Task<void> joiningWorkspace = joinWorkspace(argument, server);
            co_await std::move(joiningWorkspace);
        } else {
            QCoro::Task<void> joiningGroup = joinGroup(argument, server);
            co_await std::move(joiningGroup);
        }
        co_return;
    }
    case AppLink::Form::Invite:
        InviteInbox::shared().setPending(InviteInbox::Invite { link->argument, link->server });
        if (core().connection())
            core().setConnectShown(true);
        co_return;
    }
}

QCoro::Task<void> LinksSection::joinWorkspace(QString invite, std::optional<QUrl> server)
{
    QCoro::Task<std::optional<QUrl>> asking = m_workspaces.askToJoin(invite, server);
    const std::optional<QUrl> target = co_await std::move(asking);
    if (!target)
        co_return;
    // A change of server or account asked for while the key is read wins:
    // the join then goes nowhere, not to whoever is signed in by then.
    if (!core().connection() || core().connection()->origin != *target) {
        const QUrl origin = *target;
        QCoro::Task<bool> switching = core().switchServer(origin);
        const bool switched = co_await std::move(switching);
        if (!switched)
            co_return;
    }
    QCoro::Task<void> joining = m_workspaces.joinAsked(invite, *target);
    co_await std::move(joining);
}

QCoro::Task<void> LinksSection::joinGroup(QString token, std::optional<QUrl> server)
{
    QCoro::Task<std::optional<Connection>> asking = m_people.askToJoin(token, server);
    const std::optional<Connection> target = co_await std::move(asking);
    if (!target)
        co_return;
    // The model moves to the group's server only once the user has said
    // "Join" to the group itself.
    if (core().connection() != *target) {
        const QUrl origin = target->origin;
        QCoro::Task<bool> switching = core().switchServer(origin);
        const bool switched = co_await std::move(switching);
        if (!switched)
            co_return;
    }
    QCoro::Task<void> joining = m_people.joinAsked(token, *target);
    co_await std::move(joining);
}
