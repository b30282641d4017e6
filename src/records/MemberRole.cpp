/*
 * Translates roles and permissions between enumerators, the server's texts and the titles shown to
 * people. Two tables are the single source for the raw texts: rawValue(), fromRawValue() and
 * allCases() read them, and the JSON decoders build on fromRawValue(). Role titles derive from the
 * raw text, while permission titles are written out separately.
 */
#include "records/MemberRole.h"

#include "base/EnumText.h"

using namespace Qt::StringLiterals;

namespace {

// A new role needs a row here and a larger table size; without a row, its text can't be decoded.
constexpr enumText::Table<MemberRole, 3> kRoles { {
    { MemberRole::Owner, u"owner" },
    { MemberRole::Editor, u"editor" },
    { MemberRole::Visitor, u"visitor" },
} };

// The rows follow the enumeration, whose order is the one permissions are offered in, so keep the
// two aligned.
constexpr enumText::Table<MemberPermission, 6> kPermissions { {
    { MemberPermission::Book, u"book" },
    { MemberPermission::See, u"see" },
    { MemberPermission::Decide, u"decide" },
    { MemberPermission::Change, u"change" },
    { MemberPermission::Resources, u"resources" },
    { MemberPermission::Members, u"members" },
} };

} // namespace

QString memberRole::rawValue(MemberRole role)
{
    return enumText::text(role, kRoles);
}

std::optional<MemberRole> memberRole::fromRawValue(QStringView text)
{
    return enumText::value(text, kRoles);
}

QString memberRole::title(MemberRole role)
{
    const QString raw = rawValue(role);
    // Raises only the first letter: "owner" splits into "o" and "wner" and becomes "Owner". left()
    // and mid() also accept an empty text, which stays empty.
    return raw.left(1).toUpper() + raw.mid(1);
}

bool memberRole::canEdit(MemberRole role)
{
    return role == MemberRole::Owner;
}

QList<MemberRole> memberRole::allCases()
{
    return enumText::cases(kRoles);
}

QString memberPermission::rawValue(MemberPermission permission)
{
    return enumText::text(permission, kPermissions);
}

std::optional<MemberPermission> memberPermission::fromRawValue(QStringView text)
{
    return enumText::value(text, kPermissions);
}

QString memberPermission::title(MemberPermission permission)
{
    // Titles can't be derived from the raw texts here, as "see" becomes "See bookings". Having no
    // default label lets a compiler warn when a new permission lacks a title.
    switch (permission) {
    case MemberPermission::Book:
        return u"Book"_s;
    case MemberPermission::See:
        return u"See bookings"_s;
    case MemberPermission::Decide:
        return u"Decide bookings"_s;
    case MemberPermission::Change:
        return u"Change bookings"_s;
    case MemberPermission::Resources:
        return u"Manage resources"_s;
    case MemberPermission::Members:
        return u"Manage members"_s;
    }
    // Only a value outside the enumeration gets here and yields a null string.
    return {};
}

QList<MemberPermission> memberPermission::allCases()
{
    return enumText::cases(kPermissions);
}

MemberRole json::Decoding<MemberRole>::decode(const Value& value)
{
    // Reading the text comes first, so a value that is not text fails there, before any role is
    // looked up.
    const QString text = value.toString();
    if (const std::optional<MemberRole> role = memberRole::fromRawValue(text))
        return *role;
    // fail() does not return, which is why no role follows it. The message repeats the refused
    // text, such as "Owner" with a capital, which the exact lookup rejects.
    value.fail(
        DecodeError::Kind::DataCorrupted, u"Cannot initialize MemberRole from invalid String value %1"_s.arg(text));
}

MemberPermission json::Decoding<MemberPermission>::decode(const Value& value)
{
    const QString text = value.toString();
    if (const std::optional<MemberPermission> permission = memberPermission::fromRawValue(text))
        return *permission;
    // Same course as for a role: an unknown permission is an error and is not skipped here.
    value.fail(DecodeError::Kind::DataCorrupted,
        u"Cannot initialize MemberPermission from invalid String value %1"_s.arg(text));
}
