/*
 * Builds workspaces, their resources and the nested sharing and page records from JSON, and hashes
 * them. Decoding runs from the outside in: a workspace reads its resource list, and each resource
 * reads its own share code and public page. Optional fields are kept as absent rather than filled
 * with a default, because the accessors in the header give absence its meaning. The hash functions
 * take in the same fields that the defaulted equality operators compare, so a field added to a
 * record belongs in its decode() and its qHash() as well.
 */
#include "records/Workspace.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

Resource::ShareCode Resource::ShareCode::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .code = object.required<QString>("code"_L1),
        .role = object.required<MemberRole>("role"_L1),
        .seeBookings = object.required<bool>("seeBookings"_L1),
    };
}

Resource::Public Resource::Public::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .on = object.required<bool>("on"_L1),
        .slug = object.required<QString>("slug"_L1),
        .lengths = object.required<QList<qint64>>("lengths"_L1),
        .url = object.required<QString>("url"_L1),
    };
}

// An absent `role` has to stay absent here: effectiveRole() then answers owner, so canEdit() and
// canBook() are true. With role visitor and no `seeBookings`, showsBookings() is false.
Resource Resource::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .workspaceId = object.required<QString>("workspaceId"_L1),
        .name = object.required<QString>("name"_L1),
        .eventName = object.required<QString>("eventName"_L1),
        .description = object.optional<QString>("description"_L1),
        .color = object.optional<QString>("color"_L1),
        .icon = object.optional<QString>("icon"_L1),
        .shareCode = object.optional<ShareCode>("shareCode"_L1),
        .visitorsSeeBookings = object.optional<bool>("visitorsSeeBookings"_L1),
        .publicPage = object.optional<Public>("public"_L1),
        .role = object.optional<MemberRole>("role"_L1),
        .seeBookings = object.optional<bool>("seeBookings"_L1),
        .permissions = object.optional<QList<MemberPermission>>("permissions"_L1),
        .structureId = object.optional<QString>("structureId"_L1),
    };
}

QString Resource::layerPrefix()
{
    return u"resource:"_s;
}

// Differs from layerPrefix() so that one resource can have two ids side by side: id "r1" gives
// "resource:r1" for its availability and "bookings:r1" for its bookings.
QString Resource::bookingsPrefix()
{
    return u"bookings:"_s;
}

// Absence of `role` means the opposite of what it means on a resource: Workspace::canEdit() and
// isOwner() are both false without one.
Workspace Workspace::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .name = object.required<QString>("name"_L1),
        .description = object.optional<QString>("description"_L1),
        .address = object.optional<QString>("address"_L1),
        .color = object.optional<QString>("color"_L1),
        .availabilityCalendarId = object.optional<QString>("availabilityCalendarId"_L1),
        .bookingsCalendarId = object.optional<QString>("bookingsCalendarId"_L1),
        .resources = object.required<QList<Resource>>("resources"_L1),
        .role = object.optional<MemberRole>("role"_L1),
        .permissions = object.optional<QList<MemberPermission>>("permissions"_L1),
        .referencePrefix = object.optional<QString>("referencePrefix"_L1),
        .referencePrefixSet = object.optional<bool>("referencePrefixSet"_L1),
    };
}

size_t qHash(const Resource::ShareCode& code, size_t seed) noexcept
{
    return records::hashFields(seed, code.code, code.role, code.seeBookings);
}

size_t qHash(const Resource::Public& page, size_t seed) noexcept
{
    return records::hashFields(seed, page.on, page.slug, page.lengths, page.url);
}

// Equal resources must give equal hashes for the same seed, so nothing may be mixed in here that
// operator== does not compare.
size_t qHash(const Resource& r, size_t seed) noexcept
{
    return records::hashFields(seed, r.id, r.workspaceId, r.name, r.eventName, r.description, r.color, r.icon,
        r.shareCode, r.visitorsSeeBookings, r.publicPage, r.role, r.seeBookings, r.permissions, r.structureId);
}

size_t qHash(const Workspace& w, size_t seed) noexcept
{
    return records::hashFields(seed, w.id, w.name, w.description, w.address, w.color, w.availabilityCalendarId,
        w.bookingsCalendarId, w.resources, w.role, w.permissions, w.referencePrefix, w.referencePrefixSet);
}
