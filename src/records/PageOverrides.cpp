#include "records/PageOverrides.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

using Calendar = PageOverrides::Calendar;
using OverridePacing = PageOverrides::Pacing;
using OverrideLimits = PageOverrides::Limits;

namespace {

template <typename Group> void insertGroup(QJsonObject& object, const QString& key, const std::optional<Group>& group)
{
    if (group)
        object.insert(key, group->toJson());
}

} // namespace

Calendar Calendar::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .avoid = object.optional<bool>("avoid"_L1),
        .minutesBefore = object.optional<qint64>("minutesBefore"_L1),
        .minutesAfter = object.optional<qint64>("minutesAfter"_L1),
    };
}

QJsonObject Calendar::toJson() const
{
    QJsonObject object;
    json::insertIfPresent(object, u"avoid"_s, avoid);
    json::insertIfPresent(object, u"minutesBefore"_s, minutesBefore);
    json::insertIfPresent(object, u"minutesAfter"_s, minutesAfter);
    return object;
}

OverridePacing OverridePacing::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .gapMinutes = object.optional<qint64>("gapMinutes"_L1),
        .maxPerDay = object.optional<qint64>("maxPerDay"_L1),
        .minNoticeHours = object.optional<double>("minNoticeHours"_L1),
    };
}

QJsonObject OverridePacing::toJson() const
{
    QJsonObject object;
    json::insertIfPresent(object, u"gapMinutes"_s, gapMinutes);
    json::insertIfPresent(object, u"maxPerDay"_s, maxPerDay);
    json::insertIfPresent(object, u"minNoticeHours"_s, minNoticeHours);
    return object;
}

OverrideLimits OverrideLimits::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .slotStepMinutes = object.optional<qint64>("slotStepMinutes"_L1),
        .maxPerWeek = object.optional<qint64>("maxPerWeek"_L1),
        .maxAdvanceDays = object.optional<qint64>("maxAdvanceDays"_L1),
        .maxAdvanceWeeks = object.optional<qint64>("maxAdvanceWeeks"_L1),
        .requiresConfirmation = object.optional<bool>("requiresConfirmation"_L1),
    };
}

QJsonObject OverrideLimits::toJson() const
{
    QJsonObject object;
    json::insertIfPresent(object, u"slotStepMinutes"_s, slotStepMinutes);
    json::insertIfPresent(object, u"maxPerWeek"_s, maxPerWeek);
    json::insertIfPresent(object, u"maxAdvanceDays"_s, maxAdvanceDays);
    json::insertIfPresent(object, u"maxAdvanceWeeks"_s, maxAdvanceWeeks);
    json::insertIfPresent(object, u"requiresConfirmation"_s, requiresConfirmation);
    return object;
}

PageOverrides PageOverrides::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .calendar = object.optional<Calendar>("calendar"_L1),
        .pacing = object.optional<OverridePacing>("pacing"_L1),
        .limits = object.optional<OverrideLimits>("limits"_L1),
    };
}

QJsonObject PageOverrides::toJson() const
{
    QJsonObject object;
    insertGroup(object, u"calendar"_s, calendar);
    insertGroup(object, u"pacing"_s, pacing);
    insertGroup(object, u"limits"_s, limits);
    return object;
}

size_t qHash(const Calendar& calendar, size_t seed) noexcept
{
    return records::hashFields(seed, calendar.avoid, calendar.minutesBefore, calendar.minutesAfter);
}

size_t qHash(const OverridePacing& pacing, size_t seed) noexcept
{
    return records::hashFields(seed, pacing.gapMinutes, pacing.maxPerDay, pacing.minNoticeHours);
}

size_t qHash(const OverrideLimits& limits, size_t seed) noexcept
{
    return records::hashFields(seed, limits.slotStepMinutes, limits.maxPerWeek, limits.maxAdvanceDays,
        limits.maxAdvanceWeeks, limits.requiresConfirmation);
}

size_t qHash(const PageOverrides& overrides, size_t seed) noexcept
{
    return records::hashFields(seed, overrides.calendar, overrides.pacing, overrides.limits);
}
