/*
 * Decodes an availability structure, hashes it and answers the questions that depend on its
 * free-text status and mode or on optional settings. Those answers are worked out from the stored
 * fields at each call, so nothing needs refreshing when a field changes.
 */
#include "records/Structure.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

Structure Structure::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .status = object.required<QString>("status"_L1),
        .name = object.required<QString>("name"_L1),
        .description = object.optional<QString>("description"_L1),
        .eventName = object.required<QString>("eventName"_L1),
        .color = object.optional<QString>("color"_L1),
        .icon = object.optional<QString>("icon"_L1),
        .mode = object.optional<QString>("mode"_L1),
        .bookingsCalendarId = object.optional<QString>("bookingsCalendarId"_L1),
        .pages = object.required<QList<AdminPage>>("pages"_L1),
        .settings = object.optional<StructureSettings>("settings"_L1),
        .resourceId = object.optional<QString>("resourceId"_L1),
        .workspaceId = object.optional<QString>("workspaceId"_L1),
        .availabilityCalendarId = object.optional<QString>("availabilityCalendarId"_L1),
    };
}

bool Structure::isDeleted() const
{
    // An exact match: a status this client does not know counts as not deleted.
    return status == u"deleted"_s;
}

QList<AdminPage> Structure::livePages() const
{
    QList<AdminPage> live;
    for (const AdminPage& page : pages) {
        // Only a value equal to true drops the page.
        if (page.archived != true)
            live.append(page);
    }
    return live;
}

std::optional<RGB> Structure::rgb() const
{
    return RGB::fromHex(color);
}

std::optional<qint64> Structure::partMinutes() const
{
    // An absent mode is unequal to "manual" too, so it gives no part length, just like "auto".
    if (mode != u"manual"_s || !settings)
        return std::nullopt;
    const StructureSettings::Limits& limits = settings->limits;
    // Only an explicit false rules parts out. A manual structure with a minimum of 30 gives 30,
    // and gives nothing once partlyBookable is false.
    if (limits.partlyBookable == false)
        return std::nullopt;
    return limits.partMinMinutes;
}

size_t qHash(const Structure& structure, size_t seed) noexcept
{
    return records::hashFields(seed, structure.id, structure.status, structure.name, structure.description,
        structure.eventName, structure.color, structure.icon, structure.mode, structure.bookingsCalendarId,
        structure.pages, structure.settings, structure.resourceId, structure.workspaceId,
        structure.availabilityCalendarId);
}
