/*
 * Decodes members and open invitations, builds the key under which a scope's membership is cached,
 * and hashes all three types in step with their equality. Roles and permissions are turned from
 * text into enumerators on the way, by the decoders declared with MemberRole.
 */
#include "records/Member.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

Member Member::decode(const json::Value& value)
{
    const json::Object object(value);
    // A role text outside the role table fails the whole member; it is not replaced by the default
    // Visitor.
    return {
        .id = object.required<QString>("id"_L1),
        .workspaceId = object.required<QString>("workspaceId"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
        .name = object.required<QString>("name"_L1),
        .email = object.optional<QString>("email"_L1),
        .role = object.required<MemberRole>("role"_L1),
        .seeBookings = object.optional<bool>("seeBookings"_L1),
        .permissions = object.optional<QList<MemberPermission>>("permissions"_L1),
    };
}

Invite Invite::decode(const json::Value& value)
{
    const json::Object object(value);
    // Unlike the email, "url" is required, so an invitation without a link to hand on is refused.
    return {
        .id = object.required<QString>("id"_L1),
        .workspaceId = object.required<QString>("workspaceId"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
        .role = object.required<MemberRole>("role"_L1),
        .name = object.optional<QString>("name"_L1),
        .email = object.optional<QString>("email"_L1),
        .url = object.required<QString>("url"_L1),
        .uses = object.optional<qint64>("uses"_L1),
    };
}

QString Membership::key(const QString& workspaceId, const std::optional<QString>& resourceId)
{
    // A resource id that is present but empty still adds the slash, giving "w1/", which differs
    // from the workspace's own key "w1".
    return resourceId ? workspaceId + u'/' + *resourceId : workspaceId;
}

size_t qHash(const Member& m, size_t seed) noexcept
{
    return records::hashFields(
        seed, m.id, m.workspaceId, m.resourceId, m.name, m.email, m.role, m.seeBookings, m.permissions);
}

size_t qHash(const Invite& i, size_t seed) noexcept
{
    return records::hashFields(seed, i.id, i.workspaceId, i.resourceId, i.role, i.name, i.email, i.url, i.uses);
}

size_t qHash(const Membership& m, size_t seed) noexcept
{
    // Both lists compare in order, so the same members in another order make an unequal
    // Membership.
    return records::hashFields(seed, m.members, m.invites);
}
