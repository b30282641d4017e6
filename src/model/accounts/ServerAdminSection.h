#pragma once

#include "model/core/ModelSection.h"
#include "records/InviteCode.h"
#include "records/SystemInfo.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ServerScope;
template <typename T> class Tried;

/// The server's own administration, for an instance administrator: whether
/// the account is one, the server's invite codes (listing, making, revoking,
/// their links) and the server software's version and updates. It keeps no
/// state: the settings sheet holds what it shows.
///
/// Each command runs under the scope it is given (the one the caller took
/// when the user acted) and says what came of it (`Tried`), for the view to
/// show a failure in its place; nothing of it outlives that scope.
class ServerAdminSection final : private ModelSection {
public:
    explicit ServerAdminSection(CalendarModel& core);

    /// Whether the account runs the server.
    QCoro::Task<Tried<bool>> isInstanceAdmin(ServerScope begun);
    /// The server's invite codes.
    QCoro::Task<Tried<QList<InviteCode>>> inviteCodes(ServerScope begun);
    /// Makes an invite code without a note and copies its link. It, a
    /// revocation, a check for an update and an install are commands:
    /// finished on the server they began on, a refusal after a switch told
    /// to its account when it is shown again, while the sheet's await ends
    /// with `ScopeEnded`.
    QCoro::Task<Tried<InviteCode>> createInviteCode(ServerScope begun);
    QCoro::Task<Tried<void>> revokeInviteCode(ServerScope begun, QString code);
    /// Copies the link that joins the server with `invite`; nothing once the
    /// scope ended.
    void copyInviteLink(const ServerScope& begun, const InviteCode& invite);

    /// The server software's version and updates.
    QCoro::Task<Tried<SystemInfo>> system(ServerScope begun);
    /// Has the server look for an update of its software.
    QCoro::Task<Tried<void>> checkForUpdate(ServerScope begun);
    /// Has the server install the update it found.
    QCoro::Task<Tried<void>> installUpdate(ServerScope begun);
};
