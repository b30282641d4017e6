/*
 * Reads, writes and hashes a page's overrides from four constant tables, each of which ties a JSON
 * key to a struct member. The three group tables serve the nested structs, and the last one ties
 * the groups together into the whole record. Each decode, toJson and qHash hands its table to the
 * shared helpers, so a key is spelled once.
 */
#include "records/PageOverrides.h"

#include "records/FieldTable.h"

using namespace Qt::StringLiterals;

using Calendar = PageOverrides::Calendar;
using OverridePacing = PageOverrides::Pacing;
using OverrideLimits = PageOverrides::Limits;

namespace {

// The keys of each group, in the order they are read and hashed.
constexpr auto overrideCalendarKeys = std::tuple {
    records::key("avoid"_L1, &Calendar::avoid),
    records::key("minutesBefore"_L1, &Calendar::minutesBefore),
    records::key("minutesAfter"_L1, &Calendar::minutesAfter),
};

// minNoticeHours is the one double in this group, so a notice of 1.5 hours can be held; the other
// two are whole numbers.
constexpr auto overridePacingKeys = std::tuple {
    records::key("gapMinutes"_L1, &OverridePacing::gapMinutes),
    records::key("maxPerDay"_L1, &OverridePacing::maxPerDay),
    records::key("minNoticeHours"_L1, &OverridePacing::minNoticeHours),
};

// A member added to the struct needs a row here as well: without one it is neither read, written
// nor hashed, though the defaulted comparison would still look at it.
constexpr auto overrideLimitsKeys = std::tuple {
    records::key("slotStepMinutes"_L1, &OverrideLimits::slotStepMinutes),
    records::key("maxPerWeek"_L1, &OverrideLimits::maxPerWeek),
    records::key("maxAdvanceDays"_L1, &OverrideLimits::maxAdvanceDays),
    records::key("maxAdvanceWeeks"_L1, &OverrideLimits::maxAdvanceWeeks),
    records::key("requiresConfirmation"_L1, &OverrideLimits::requiresConfirmation),
};

// The members named here are whole groups, each optional, so this table relies on the groups' own
// decode, toJson and qHash.
constexpr auto overridesKeys = std::tuple {
    records::key("calendar"_L1, &PageOverrides::calendar),
    records::key("pacing"_L1, &PageOverrides::pacing),
    records::key("limits"_L1, &PageOverrides::limits),
};

} // namespace

Calendar Calendar::decode(const json::Value& value)
{
    return records::decodeKeys<Calendar>(value, overrideCalendarKeys);
}

QJsonObject Calendar::toJson() const
{
    return records::encodeKeys(*this, overrideCalendarKeys);
}

OverridePacing OverridePacing::decode(const json::Value& value)
{
    return records::decodeKeys<OverridePacing>(value, overridePacingKeys);
}

QJsonObject OverridePacing::toJson() const
{
    return records::encodeKeys(*this, overridePacingKeys);
}

OverrideLimits OverrideLimits::decode(const json::Value& value)
{
    return records::decodeKeys<OverrideLimits>(value, overrideLimitsKeys);
}

QJsonObject OverrideLimits::toJson() const
{
    return records::encodeKeys(*this, overrideLimitsKeys);
}

PageOverrides PageOverrides::decode(const json::Value& value)
{
    return records::decodeKeys<PageOverrides>(value, overridesKeys);
}

// Writes the groups under the same keys that decode reads, so the two cannot drift apart.
QJsonObject PageOverrides::toJson() const
{
    return records::encodeKeys(*this, overridesKeys);
}

// The four hashes run over the same tables as the reading, which hold every member the comparisons
// look at.
size_t qHash(const Calendar& calendar, size_t seed) noexcept
{
    return records::hashKeys(calendar, seed, overrideCalendarKeys);
}

size_t qHash(const OverridePacing& pacing, size_t seed) noexcept
{
    return records::hashKeys(pacing, seed, overridePacingKeys);
}

size_t qHash(const OverrideLimits& limits, size_t seed) noexcept
{
    return records::hashKeys(limits, seed, overrideLimitsKeys);
}

size_t qHash(const PageOverrides& overrides, size_t seed) noexcept
{
    return records::hashKeys(overrides, seed, overridesKeys);
}
