/*
 * Decodes an administrator's invitation and hashes it consistently with its equality.
 */
#include "records/InviteCode.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

InviteCode InviteCode::decode(const json::Value& value)
{
    const json::Object object(value);
    // unused() looks only at whether "usedAt" and "revokedAt" are present, so both must stay
    // absent when the server omits them; a default date would mark the invite as spent.
    return {
        .code = object.required<QString>("code"_L1),
        .link = object.optional<QString>("link"_L1),
        .note = object.optional<QString>("note"_L1),
        .createdAt = object.required<QDateTime>("createdAt"_L1),
        .usedAt = object.optional<QDateTime>("usedAt"_L1),
        .revokedAt = object.optional<QDateTime>("revokedAt"_L1),
    };
}

size_t qHash(const InviteCode& invite, size_t seed) noexcept
{
    // QDateTime hashes by its instant, as it compares.
    return records::hashFields(
        seed, invite.code, invite.link, invite.note, invite.createdAt, invite.usedAt, invite.revokedAt);
}
