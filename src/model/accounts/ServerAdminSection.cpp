// ServerAdminSection: the server's invite codes and software updates.
#include "model/accounts/ServerAdminSection.h"
#include "model/core/CommandScope.h"

#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"

using namespace Qt::StringLiterals;

ServerAdminSection::ServerAdminSection(CalendarModel& core)
    : ModelSection(core)
{
}

// Reading whether the account is an administrator changes nothing on the server, so this and the
// other reads go straight through `tried`, bound to `begun`, and not through `CommandScope`.
QCoro::Task<Tried<bool>> ServerAdminSection::isInstanceAdmin(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<bool> call = api.isInstanceAdmin();
    QCoro::Task<Tried<bool>> trying = tried(begun, std::move(call));
    co_return co_await std::move(trying);
}

QCoro::Task<Tried<QList<InviteCode>>> ServerAdminSection::inviteCodes(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<QList<InviteCode>> call = api.inviteCodes();
    QCoro::Task<Tried<QList<InviteCode>>> trying = tried(begun, std::move(call));
    co_return co_await std::move(trying);
}

QCoro::Task<Tried<InviteCode>> ServerAdminSection::createInviteCode(ServerScope begun)
{
    const auto make = [](const AdminAPI& api) { return api.createInviteCode(std::nullopt); };
    // `Hand` gives a refusal back in the `Tried` for the caller to show. With `Stop` the await
    // ends with `ScopeEnded` after a switch, so the copying below is not reached for an account
    // that was left.
    QCoro::Task<Tried<InviteCode>> making = CommandScope(begun).send(make, { OnFailure::Hand, OnSwitch::Stop });
    Tried<InviteCode> made = co_await std::move(making);
    // A refused request has no code to copy. The made code is returned even when `copyInviteLink`
    // finds nothing to do.
    if (made)
        copyInviteLink(begun, *made);
    co_return made;
}

QCoro::Task<Tried<void>> ServerAdminSection::revokeInviteCode(ServerScope begun, QString code)
{
    // `code` is captured by value, so the request holds its own copy.
    const auto revoke = [code](const AdminAPI& api) { return api.revokeInviteCode(code); };
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(revoke, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}

void ServerAdminSection::copyInviteLink(const ServerScope& begun, const InviteCode& invite)
{
    // Callers can come here directly, long after the invite was listed, so the scope is tested
    // again before its connection, API or model is used.
    if (begun.ended() || !begun.connection())
        return;
    begun->copy(begun.api().inviteLink(invite), u"Copied Invite Link"_s);
}

QCoro::Task<Tried<SystemInfo>> ServerAdminSection::system(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<SystemInfo> call = api.system();
    QCoro::Task<Tried<SystemInfo>> trying = tried(begun, std::move(call));
    co_return co_await std::move(trying);
}

QCoro::Task<Tried<void>> ServerAdminSection::checkForUpdate(ServerScope begun)
{
    // The server acts on it: a command, as the install is.
    const auto check = [](const AdminAPI& api) { return api.checkForUpdate(); };
    // Success carries no version or update; a caller that wants the new state reads `system`
    // again.
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(check, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}

QCoro::Task<Tried<void>> ServerAdminSection::installUpdate(ServerScope begun)
{
    const auto install = [](const AdminAPI& api) { return api.installUpdate(); };
    QCoro::Task<Tried<void>> sending = CommandScope(begun).send(install, { OnFailure::Hand, OnSwitch::Stop });
    co_return co_await std::move(sending);
}
