// WorkspacesSection: the members and invites of a workspace or of one of its
// resources, and joining a workspace from an invite link. No command edits
// the cached membership itself: each change ends in a reload of its pair.
#include "model/workspaces/WorkspacesSection.h"

#include "base/QuotedText.h"

#include "model/core/Ask.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"

using namespace Qt::StringLiterals;

namespace {

// The client is copied into each request's frame: the command's copy may be
// gone before the answer comes.
QCoro::Task<void> membersSettingRole(AdminAPI api, MemberRole role, QString member)
{
    QCoro::Task<void> setting = api.setRole(role, member);
    co_await std::move(setting);
}

QCoro::Task<void> membersSettingPermissions(AdminAPI api, QList<MemberPermission> permissions, QString member)
{
    QCoro::Task<void> setting = api.setPermissions(permissions, member);
    co_await std::move(setting);
}

QCoro::Task<void> membersRemoving(AdminAPI api, QString member)
{
    QCoro::Task<void> removing = api.removeMember(member);
    co_await std::move(removing);
}

QCoro::Task<void> membersCancelling(AdminAPI api, QString invite)
{
    QCoro::Task<void> cancelling = api.cancelInvite(invite);
    co_await std::move(cancelling);
}

// One reusable visitor link per workspace or resource, made when the server
// lists none (or its list can't be read): an invite by address, a named one
// or one granting another role is never handed on.
QCoro::Task<QString> membersVisitorLink(AdminAPI api, QString workspaceId, std::optional<QString> resourceId)
{
    QCoro::Task<std::optional<Membership>> reading = orNone(api.membership(workspaceId, resourceId));
    const std::optional<Membership> listed = co_await std::move(reading);
    for (const Invite& invite : listed ? listed->invites : QList<Invite>())
        if (!invite.email && !invite.name && invite.role == MemberRole::Visitor)
            co_return invite.url;
    QCoro::Task<Invite> inviting = api.invite(workspaceId, resourceId, std::nullopt, MemberRole::Visitor);
    const Invite made = co_await std::move(inviting);
    co_return made.url;
}

} // namespace

// ---- Loading ----

QCoro::Task<void> WorkspacesSection::loadMembers(QString workspaceId, std::optional<QString> resourceId)
{
    if (!core().connection())
        co_return;
    const AdminAPI reader = core().scope().api();
    QCoro::Task<void> loading = loadMembers(reader, workspaceId, resourceId);
    co_await std::move(loading);
}

// ---- Invites and new members ----

QCoro::Task<std::optional<Invite>> WorkspacesSection::invite(
    QString workspaceId, std::optional<QString> resourceId, std::optional<QString> email, MemberRole role)
{
    if (!core().connection())
        co_return std::nullopt;
    // Sent on its own server whatever the user does next; once another
    // account is shown, its error text and its members stay as they are (a
    // refusal is told when this one is shown again) and the caller's await
    // ends with the scope.
    const CommandScope command = core().command();
    QCoro::Task<Tried<Invite>> sending
        = command.send([=](const AdminAPI& api) { return api.invite(workspaceId, resourceId, email, role); },
            { OnFailure::Tell, OnSwitch::Stop });
    const std::optional<Invite> made = (co_await std::move(sending)).take();
    // Not awaited: the caller has the answer before the list is refreshed.
    const AdminAPI reader = command.begun().api();
    loadMembers(reader, workspaceId, resourceId);
    co_return made;
}

QCoro::Task<void> WorkspacesSection::addMember(
    QString workspaceId, std::optional<QString> resourceId, QString login, MemberRole role)
{
    if (!core().connection())
        co_return;
    const CommandScope command = core().command();
    QCoro::Task<Tried<Member>> sending
        = command.send([=](const AdminAPI& api) { return api.addMember(workspaceId, resourceId, login, role); });
    co_await std::move(sending);
    if (!command.current())
        co_return;
    const AdminAPI reader = command.begun().api();
    loadMembers(reader, workspaceId, resourceId);
}

QCoro::Task<std::optional<QString>> WorkspacesSection::inviteLink(
    QString workspaceId, std::optional<QString> resourceId)
{
    if (!core().connection())
        co_return std::nullopt;
    // Read and made as one command on its own server: a switch while the
    // invites are read still leaves the pair its link there, made once for
    // whenever it is asked for again. The caller's await ends with the scope.
    const CommandScope command = core().command();
    QCoro::Task<Tried<QString>> finding = command.send(
        [workspaceId, resourceId](const AdminAPI& api) { return membersVisitorLink(api, workspaceId, resourceId); },
        { OnFailure::Tell, OnSwitch::Stop });
    const std::optional<QString> link = (co_await std::move(finding)).take();
    // Not awaited: the caller has the link before the list is refreshed.
    const AdminAPI reader = command.begun().api();
    loadMembers(reader, workspaceId, resourceId);
    co_return link;
}

// ---- Changes of members and invites ----

void WorkspacesSection::setRole(
    MemberRole role, const Member& member, const QString& workspaceId, const std::optional<QString>& resourceId)
{
    const QString id = member.id;
    membersWrite(workspaceId, resourceId, [role, id](AdminAPI api) { return membersSettingRole(api, role, id); });
}

void WorkspacesSection::setPermission(MemberPermission permission, bool on, const Member& member,
    const QString& workspaceId, const std::optional<QString>& resourceId)
{
    const QList<MemberPermission> current = member.permissions.value_or(QList<MemberPermission>());
    // The whole list goes, always in the fixed order of the permissions.
    QList<MemberPermission> wanted;
    for (const MemberPermission each : memberPermission::allCases())
        if (each == permission ? on : current.contains(each))
            wanted.append(each);
    const QString id = member.id;
    membersWrite(
        workspaceId, resourceId, [wanted, id](AdminAPI api) { return membersSettingPermissions(api, wanted, id); });
}

void WorkspacesSection::removeMember(
    const Member& member, const QString& workspaceId, const std::optional<QString>& resourceId)
{
    const QString id = member.id;
    membersWrite(workspaceId, resourceId, [id](AdminAPI api) { return membersRemoving(api, id); });
}

void WorkspacesSection::cancelInvite(
    const Invite& invite, const QString& workspaceId, const std::optional<QString>& resourceId)
{
    const QString id = invite.id;
    membersWrite(workspaceId, resourceId, [id](AdminAPI api) { return membersCancelling(api, id); });
}

void WorkspacesSection::membersWrite(const QString& workspaceId, const std::optional<QString>& resourceId,
    std::function<QCoro::Task<void>(AdminAPI)> make)
{
    if (!core().connection())
        return;
    const auto run = [](CommandScope command, QString workspaceId, std::optional<QString> resourceId,
                         std::function<QCoro::Task<void>(AdminAPI)> make) -> QCoro::Task<void> {
        // Finished on its own server with its own key; after a switch the
        // cached members are the next account's, so only a refusal is left,
        // told when this account is shown again.
        QCoro::Task<Tried<void>> sending = command.send(std::move(make));
        co_await std::move(sending);
        if (!command.current())
            co_return;
        const ServerScope& begun = command.begun();
        const AdminAPI reader = begun.api();
        QCoro::Task<void> loading = begun->workspaces().loadMembers(reader, workspaceId, resourceId);
        co_await std::move(loading);
    };
    run(core().command(), workspaceId, resourceId, std::move(make));
}

// ---- Joining from a link ----

QCoro::Task<std::optional<QUrl>> WorkspacesSection::askToJoin(QString invite, std::optional<QUrl> server)
{
    // Where the code would go: the server the link names, else the current one.
    QUrl target;
    if (server && (!core().connection() || core().connection()->origin != *server)) {
        const QUrl linked = *server;
        std::optional<Connection> saved;
        if (core().servers().contains(linked)) {
            QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(linked);
            saved = co_await std::move(loading);
        }
        if (!saved) {
            core().setError(u"Not signed in to "_s + Connection::label(*server));
            co_return std::nullopt;
        }
        target = *server;
    } else if (core().connection()) {
        target = core().connection()->origin;
    } else {
        co_return std::nullopt;
    }

    // A link from anywhere must not switch accounts or join without a word.
    const ServerScope asking = core().scope();
    const QString label = Connection::label(target);
    const Ask question { u"Join a workspace on "_s + label + u"?"_s,
        u"The link sends the code “%1” to %2 and adds your account there to a workspace."_s.arg(
            quotedText(invite), label),
        u"Join"_s };
    QCoro::Task<bool> confirming = confirm(core().scope(), question);
    const bool join = co_await std::move(confirming);
    if (!join || asking.ended())
        co_return std::nullopt;
    co_return target;
}

QCoro::Task<void> WorkspacesSection::joinAsked(QString invite, QUrl target)
{
    if (!core().connection() || core().connection()->origin != target) {
        core().setError(u"Not signed in to "_s + Connection::label(target));
        co_return;
    }

    // The join is finished on the server it went to whatever the user does
    // next; its refusal after a switch is told when the account is shown again.
    const CommandScope command = core().command();
    QCoro::Task<Tried<AdminAPI::Joined>> sending
        = command.send([invite](const AdminAPI& api) { return api.join(invite); });
    const std::optional<AdminAPI::Joined> joined = (co_await std::move(sending)).take();
    if (!command.current())
        co_return;
    const ServerScope& begun = command.begun();
    if (joined && joined->alreadyMember && core().questions()) {
        QCoro::Task<void> telling = core().questions()->tell(
            u"You are already a member of workspace “"_s + joined->name + u"”"_s, std::nullopt);
        co_await std::move(telling);
        if (begun.ended())
            co_return;
    }
    const AdminAPI reader = begun.api();
    QCoro::Task<void> loading = load(reader, core().range());
    co_await std::move(loading);
}
