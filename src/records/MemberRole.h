#pragma once

#include "base/Json.h"

#include <QList>
#include <QString>

#include <optional>

/// The role of a person in a workspace or on one of its resources.
enum class MemberRole {
    Owner,
    Editor,
    Visitor,
};

/// One permission of a member, in the order permission lists are offered.
enum class MemberPermission {
    Book,
    See,
    Decide,
    Change,
    Resources,
    Members,
};

inline size_t qHash(MemberRole role, size_t seed = 0) noexcept
{
    return ::qHash(int(role), seed);
}
inline size_t qHash(MemberPermission permission, size_t seed = 0) noexcept
{
    return ::qHash(int(permission), seed);
}

namespace memberRole {
/// "owner", "editor", "visitor"
QString rawValue(MemberRole role);
/// The role of an exact, case-sensitive text; none for any other.
std::optional<MemberRole> fromRawValue(QStringView text);
/// "Owner", "Editor", "Visitor"
QString title(MemberRole role);
/// Only an owner edits.
bool canEdit(MemberRole role);
/// owner, editor, visitor
QList<MemberRole> allCases();
} // namespace memberRole

namespace memberPermission {
QString rawValue(MemberPermission permission);
std::optional<MemberPermission> fromRawValue(QStringView text);
/// "Book", "See bookings", "Decide bookings", "Change bookings", "Manage resources", "Manage members"
QString title(MemberPermission permission);
/// book, see, decide, change, resources, members
QList<MemberPermission> allCases();
} // namespace memberPermission

namespace json {
/// Only the exact texts of the role table; anything else fails as corrupted data.
template <> struct Decoding<MemberRole> {
    static MemberRole decode(const Value& value);
};
template <> struct Decoding<MemberPermission> {
    static MemberPermission decode(const Value& value);
};
} // namespace json
