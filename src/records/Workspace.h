#pragma once

#include "base/Json.h"
#include "base/RGB.h"
#include "records/MemberRole.h"

#include <QList>
#include <QString>

#include <optional>

/// A bookable resource of a workspace: its own availability, bookings,
/// sharing code and optional public booking page. Plain value; the user's
/// role and permissions on it are the server's answer for the signed-in user.
struct Resource {
    /// The code that hands the resource on, with what it grants.
    struct ShareCode {
        QString code;
        MemberRole role = MemberRole::Visitor;
        bool seeBookings = false;

        static ShareCode decode(const json::Value& value);
        friend bool operator==(const ShareCode&, const ShareCode&) = default;
    };

    /// The resource's public booking page.
    struct Public {
        bool on = false;
        QString slug;
        QList<qint64> lengths; ///< the server's, carried unchanged
        QString url;

        static Public decode(const json::Value& value);
        friend bool operator==(const Public&, const Public&) = default;
    };

    QString id;
    QString workspaceId;
    QString name;
    QString eventName; ///< the title its booking events begin with
    std::optional<QString> description;
    std::optional<QString> color; ///< hex text; read through rgb()
    std::optional<QString> icon;
    std::optional<ShareCode> shareCode;
    std::optional<bool> visitorsSeeBookings;
    std::optional<Public> publicPage; ///< JSON "public"
    std::optional<MemberRole> role; ///< absent counts as owner
    std::optional<bool> seeBookings;
    std::optional<QList<MemberPermission>> permissions;
    std::optional<QString> structureId; ///< an own structure that stands for it

    static Resource decode(const json::Value& value);

    /// "resource:": the prefix of every resource availability layer id.
    static QString layerPrefix();
    /// "bookings:": the prefix under which a resource's bookings are overlaid.
    static QString bookingsPrefix();

    std::optional<RGB> rgb() const { return RGB::fromHex(color); }
    /// The role the display gates read: the server's, or owner without one.
    /// These gates only decide what is offered; the server decides the write.
    MemberRole effectiveRole() const { return role.value_or(MemberRole::Owner); }
    bool canEdit() const { return effectiveRole() == MemberRole::Owner; }
    bool canBook() const { return effectiveRole() != MemberRole::Visitor; }
    bool showsBookings() const { return effectiveRole() != MemberRole::Visitor || seeBookings.value_or(false); }
    /// layerPrefix() + id
    QString layerId() const { return layerPrefix() + id; }
    /// bookingsPrefix() + id
    QString bookingsId() const { return bookingsPrefix() + id; }

    friend bool operator==(const Resource&, const Resource&) = default;
};

/// A shared organisation on the server, as listed for the signed-in user,
/// with its resources inline in the server's order.
struct Workspace {
    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> address;
    std::optional<QString> color;
    std::optional<QString> availabilityCalendarId;
    std::optional<QString> bookingsCalendarId; ///< events in it are the resources' bookings
    QList<Resource> resources;
    std::optional<MemberRole> role;
    std::optional<QList<MemberPermission>> permissions;
    std::optional<QString> referencePrefix;
    std::optional<bool> referencePrefixSet;

    static Workspace decode(const json::Value& value);

    std::optional<RGB> rgb() const { return RGB::fromHex(color); }
    bool canEdit() const { return role && memberRole::canEdit(*role); }
    bool isOwner() const { return role == MemberRole::Owner; }

    friend bool operator==(const Workspace&, const Workspace&) = default;
};

size_t qHash(const Resource::ShareCode& code, size_t seed = 0) noexcept;
size_t qHash(const Resource::Public& page, size_t seed = 0) noexcept;
size_t qHash(const Resource& resource, size_t seed = 0) noexcept;
size_t qHash(const Workspace& workspace, size_t seed = 0) noexcept;
