/*
 * Converts the settings of a structure to and from JSON and hashes them, driven by one key table
 * per group. Each table pairs a JSON name with a member, and the group's decode, toJson and qHash
 * all use that table, so a new field needs one entry here to take part in all three. The calendar
 * choice is handled by hand instead, because its JSON is either the text "all" or an array of ids.
 */
#include "records/StructureSettings.h"

#include "records/FieldTable.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

using CalendarIds = StructureSettings::CalendarIds;
using CalendarAwareness = StructureSettings::CalendarAwareness;
using Pacing = StructureSettings::Pacing;
using Limits = StructureSettings::Limits;

CalendarIds CalendarIds::some(QStringList ids)
{
    // Setting the list is what separates a choice of calendars from all of them, so an empty list
    // stays a choice of none and does not turn into "all".
    CalendarIds result;
    result.m_ids = std::move(ids);
    return result;
}

CalendarIds CalendarIds::decode(const json::Value& value)
{
    // The server and older clients wrote "all" (and worse) in several forms;
    // only an exact list of texts names particular calendars.
    if (!value.raw().isArray())
        return all();
    const QJsonArray array = value.raw().toArray();
    QStringList ids;
    ids.reserve(array.size());
    for (const QJsonValue& element : array) {
        // One element that is not text discards the whole list: ["a", 5] reads as all calendars,
        // not as "a" alone. An empty array has no such element and reads as a choice of none.
        if (!element.isString())
            return all();
        ids.append(element.toString());
    }
    return some(std::move(ids));
}

QJsonValue CalendarIds::toJson() const
{
    // Whatever form was read as all calendars is written back as the plain text "all", so odd
    // input does not survive a round trip. A choice of none is written as [].
    if (!m_ids)
        return u"all"_s;
    return QJsonArray::fromStringList(*m_ids);
}

namespace {

// The keys of each group, in the order they are read and hashed.
constexpr auto awarenessKeys = std::tuple {
    records::key("avoid"_L1, &CalendarAwareness::avoid),
    records::key("calendarIds"_L1, &CalendarAwareness::calendarIds),
    records::key("ownCalendars"_L1, &CalendarAwareness::ownCalendars),
    records::key("minutesBefore"_L1, &CalendarAwareness::minutesBefore),
    records::key("minutesAfter"_L1, &CalendarAwareness::minutesAfter),
    records::key("excludeTitles"_L1, &CalendarAwareness::excludeTitles),
    records::key("overlap"_L1, &CalendarAwareness::overlap),
};

// The names are the JSON keys themselves; changing one changes what is read and what is written
// together.
constexpr auto pacingKeys = std::tuple {
    records::key("gapMinutes"_L1, &Pacing::gapMinutes),
    records::key("maxPerDay"_L1, &Pacing::maxPerDay),
    records::key("minNoticeHours"_L1, &Pacing::minNoticeHours),
};

constexpr auto limitsKeys = std::tuple {
    records::key("slotStepMinutes"_L1, &Limits::slotStepMinutes),
    records::key("maxPerWeek"_L1, &Limits::maxPerWeek),
    records::key("advanceBy"_L1, &Limits::advanceBy),
    records::key("maxAdvanceDays"_L1, &Limits::maxAdvanceDays),
    records::key("maxAdvanceWeeks"_L1, &Limits::maxAdvanceWeeks),
    records::key("requiresConfirmation"_L1, &Limits::requiresConfirmation),
    records::key("partlyBookable"_L1, &Limits::partlyBookable),
    records::key("partMinMinutes"_L1, &Limits::partMinMinutes),
};

// The members here are the groups themselves, so this table ties the three above into one settings
// object under "calendar", "pacing" and "limits".
constexpr auto settingsKeys = std::tuple {
    records::key("calendar"_L1, &StructureSettings::calendar),
    records::key("pacing"_L1, &StructureSettings::pacing),
    records::key("limits"_L1, &StructureSettings::limits),
};

} // namespace

CalendarAwareness CalendarAwareness::decode(const json::Value& value)
{
    // The type is named explicitly because the result is a new object, while encoding starts from
    // an existing one.
    return records::decodeKeys<CalendarAwareness>(value, awarenessKeys);
}

QJsonObject CalendarAwareness::toJson() const
{
    return records::encodeKeys(*this, awarenessKeys);
}

Pacing Pacing::decode(const json::Value& value)
{
    return records::decodeKeys<Pacing>(value, pacingKeys);
}

QJsonObject Pacing::toJson() const
{
    return records::encodeKeys(*this, pacingKeys);
}

Limits Limits::decode(const json::Value& value)
{
    return records::decodeKeys<Limits>(value, limitsKeys);
}

QJsonObject Limits::toJson() const
{
    return records::encodeKeys(*this, limitsKeys);
}

StructureSettings StructureSettings::decode(const json::Value& value)
{
    return records::decodeKeys<StructureSettings>(value, settingsKeys);
}

QJsonObject StructureSettings::toJson() const
{
    return records::encodeKeys(*this, settingsKeys);
}

size_t qHash(const CalendarIds& ids, size_t seed) noexcept
{
    // The flag is hashed beside the list, so telling "all" from a choice of none does not depend
    // on what ids() returns for "all".
    return records::hashFields(seed, ids.isAll(), ids.ids());
}

size_t qHash(const CalendarAwareness& calendar, size_t seed) noexcept
{
    // Uses the table that decoding uses, so a key added there enters the hash as well.
    return records::hashKeys(calendar, seed, awarenessKeys);
}

size_t qHash(const Pacing& pacing, size_t seed) noexcept
{
    return records::hashKeys(pacing, seed, pacingKeys);
}

size_t qHash(const Limits& limits, size_t seed) noexcept
{
    return records::hashKeys(limits, seed, limitsKeys);
}

size_t qHash(const StructureSettings& settings, size_t seed) noexcept
{
    // Hashes the three groups as its fields, so a change to any key in their tables carries
    // through to the hash of the whole settings.
    return records::hashKeys(settings, seed, settingsKeys);
}
