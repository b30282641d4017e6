#pragma once

#include "base/Json.h"
#include "records/MemberRole.h"

#include <QList>
#include <QString>

#include <optional>

/// One person's membership of a workspace, or of one of its resources.
struct Member {
    QString id; ///< the id in "members/<id>"
    QString workspaceId;
    std::optional<QString> resourceId; ///< present for a member of one resource
    QString name;
    std::optional<QString> email;
    MemberRole role = MemberRole::Visitor;
    std::optional<bool> seeBookings;
    /// Absent is not the same as empty: the server said nothing of them.
    std::optional<QList<MemberPermission>> permissions;

    static Member decode(const json::Value& value);

    friend bool operator==(const Member&, const Member&) = default;
};

/// An open invitation to a workspace or to one of its resources.
struct Invite {
    QString id; ///< the id in "invites/<id>"
    QString workspaceId;
    std::optional<QString> resourceId;
    MemberRole role = MemberRole::Visitor;
    std::optional<QString> name;
    std::optional<QString> email; ///< absent for a link invitation
    QString url; ///< the link to hand on, never parsed here
    std::optional<qint64> uses;

    static Invite decode(const json::Value& value);

    friend bool operator==(const Invite&, const Invite&) = default;
};

/// The members and open invites of one workspace or one resource.
struct Membership {
    QList<Member> members;
    QList<Invite> invites; ///< only those of the same scope

    /// The cache key of a scope: "w1" for a workspace, "w1/r9" for one of its resources.
    static QString key(const QString& workspaceId, const std::optional<QString>& resourceId);

    friend bool operator==(const Membership&, const Membership&) = default;
};

size_t qHash(const Member& member, size_t seed = 0) noexcept;
size_t qHash(const Invite& invite, size_t seed = 0) noexcept;
size_t qHash(const Membership& membership, size_t seed = 0) noexcept;
