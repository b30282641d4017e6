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

QCoro::Task<Tried<bool>> ServerAdminSection::isInstanceAdmin(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<bool> call = api.isInstanceAdmin();
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<QList<InviteCode>>> ServerAdminSection::inviteCodes(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<QList<InviteCode>> call = api.inviteCodes();
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<InviteCode>> ServerAdminSection::createInviteCode(ServerScope begun)
{
    QCoro::Task<Tried<InviteCode>> making
        = triedForSheet(begun, [](const AdminAPI& api) { return api.createInviteCode(std::nullopt); });
    Tried<InviteCode> made = co_await std::move(making);
    if (made)
        copyInviteLink(begun, *made);
    co_return made;
}

QCoro::Task<Tried<void>> ServerAdminSection::revokeInviteCode(ServerScope begun, QString code)
{
    QCoro::Task<Tried<void>> sending
        = triedForSheet(begun, [code](const AdminAPI& api) { return api.revokeInviteCode(code); });
    co_return co_await std::move(sending);
}

void ServerAdminSection::copyInviteLink(const ServerScope& begun, const InviteCode& invite)
{
    if (begun.ended() || !begun.connection())
        return;
    begun->copy(begun.api().inviteLink(invite), u"Copied Invite Link"_s);
}

QCoro::Task<Tried<SystemInfo>> ServerAdminSection::system(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<SystemInfo> call = api.system();
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<void>> ServerAdminSection::checkForUpdate(ServerScope begun)
{
    const AdminAPI api = begun.api();
    QCoro::Task<void> call = api.checkForUpdate();
    co_return co_await tried(begun, std::move(call));
}

QCoro::Task<Tried<void>> ServerAdminSection::installUpdate(ServerScope begun)
{
    QCoro::Task<Tried<void>> sending = triedForSheet(begun, [](const AdminAPI& api) { return api.installUpdate(); });
    co_return co_await std::move(sending);
}
