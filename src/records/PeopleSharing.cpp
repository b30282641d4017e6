/*
 * Converts the user's sharing settings between their nested JSON form and a flat record. Decoding
 * starts from a record with its default values and overwrites them section by section, so a
 * section of the wrong shape leaves its defaults in place. Writing puts out every key, and
 * "busyCalendars" takes two shapes: the text "all" or a list of ids.
 */
#include "records/PeopleSharing.h"

#include "base/EnumText.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

constexpr enumText::Table<PeopleSharing::NonWorkMode, 2> kNonWorkModes { {
    { PeopleSharing::NonWorkMode::availabilities, u"availabilities" },
    { PeopleSharing::NonWorkMode::outsideWork, u"outsideWork" },
} };

/// "busyCalendars" as a list of texts, or none for any other shape.
std::optional<QStringList> calendarList(const json::Value& value)
{
    // The text "all" ends here too: the caller then keeps busyAll at its initial true.
    if (!value.isArray())
        return std::nullopt;
    // Starts true, so an empty array passes as an empty list. One element that is not a text
    // rejects the whole array: ["a", 5] gives none, not ["a"].
    bool texts = true;
    value.forEachElement([&](const json::Value& element) { texts = texts && element.isString(); });
    if (!texts)
        return std::nullopt;
    return value.as<QStringList>();
}

} // namespace

QString nonWorkMode::rawValue(PeopleSharing::NonWorkMode mode)
{
    return enumText::text(mode, kNonWorkModes);
}

std::optional<PeopleSharing::NonWorkMode> nonWorkMode::fromRawValue(QStringView text)
{
    return enumText::value(text, kNonWorkModes);
}

PeopleSharing PeopleSharing::decode(const json::Value& value)
{
    const json::Object object(value);
    // The fallbacks below repeat the struct's initial values and have to change with them. busyOwn
    // is the exception: it starts as false in a new record but reads as true when the key is
    // absent.
    PeopleSharing sharing;
    object.with("work"_L1, [&](const json::Value& work) {
        if (!work.isObject())
            return;
        const json::Object fields(work);
        sharing.workIds = fields.optional<QStringList>("structureIds"_L1).value_or(QStringList());
    });
    object.with("nonWork"_L1, [&](const json::Value& nonWork) {
        if (!nonWork.isObject())
            return;
        const json::Object fields(nonWork);
        const std::optional<QString> mode = fields.optional<QString>("mode"_L1);
        // An absent mode and an unknown one both end as availabilities.
        sharing.nonWorkMode
            = (mode ? nonWorkMode::fromRawValue(*mode) : std::nullopt).value_or(NonWorkMode::availabilities);
        sharing.nonWorkIds = fields.optional<QStringList>("structureIds"_L1).value_or(QStringList());
        sharing.dayStart = fields.optional<QString>("dayStart"_L1).value_or(u"08:00"_s);
        sharing.dayEnd = fields.optional<QString>("dayEnd"_L1).value_or(u"22:00"_s);
        sharing.subtractWork = fields.optional<bool>("subtractWork"_L1).value_or(true);
    });
    // A stored object without the key carries its own choice of calendars.
    sharing.busyOwn = object.optional<bool>("busyOwn"_L1).value_or(true);
    object.with("busyCalendars"_L1, [&](const json::Value& busy) {
        if (const std::optional<QStringList> ids = calendarList(busy)) {
            // A valid list, even an empty one, switches busyAll off; with an empty list no
            // calendar counts.
            sharing.busyAll = false;
            sharing.busyIds = *ids;
        }
    });
    sharing.horizonDays = object.optional<qint64>("horizonDays"_L1).value_or(182);
    sharing.discoverable = object.optional<bool>("discoverable"_L1).value_or(true);
    return sharing;
}

// Ids held in busyIds are not written while busyAll is set, so they do not survive a round trip in
// that state.
QJsonObject PeopleSharing::json() const
{
    const QJsonObject work { { u"structureIds"_s, QJsonArray::fromStringList(workIds) } };
    const QJsonObject nonWork {
        { u"mode"_s, nonWorkMode::rawValue(nonWorkMode) },
        { u"structureIds"_s, QJsonArray::fromStringList(nonWorkIds) },
        { u"dayStart"_s, dayStart },
        { u"dayEnd"_s, dayEnd },
        { u"subtractWork"_s, subtractWork },
    };
    return {
        { u"work"_s, work },
        { u"nonWork"_s, nonWork },
        { u"busyOwn"_s, busyOwn },
        { u"busyCalendars"_s, busyAll ? QJsonValue(u"all"_s) : QJsonValue(QJsonArray::fromStringList(busyIds)) },
        { u"horizonDays"_s, horizonDays },
        { u"discoverable"_s, discoverable },
    };
}
