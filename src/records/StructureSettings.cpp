#include "records/StructureSettings.h"

#include "records/Hashing.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

using CalendarIds = StructureSettings::CalendarIds;
using CalendarAwareness = StructureSettings::CalendarAwareness;
using Pacing = StructureSettings::Pacing;
using Limits = StructureSettings::Limits;

CalendarIds CalendarIds::some(QStringList ids)
{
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
        if (!element.isString())
            return all();
        ids.append(element.toString());
    }
    return some(std::move(ids));
}

QJsonValue CalendarIds::toJson() const
{
    if (!m_ids)
        return u"all"_s;
    return QJsonArray::fromStringList(*m_ids);
}

CalendarAwareness CalendarAwareness::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .avoid = object.required<bool>("avoid"_L1),
        .calendarIds = object.required<CalendarIds>("calendarIds"_L1),
        .ownCalendars = object.optional<bool>("ownCalendars"_L1),
        .minutesBefore = object.required<qint64>("minutesBefore"_L1),
        .minutesAfter = object.required<qint64>("minutesAfter"_L1),
        .excludeTitles = object.optional<QStringList>("excludeTitles"_L1),
        .overlap = object.optional<QString>("overlap"_L1),
    };
}

QJsonObject CalendarAwareness::toJson() const
{
    QJsonObject object {
        { u"avoid"_s, avoid },
        { u"calendarIds"_s, calendarIds.toJson() },
        { u"minutesBefore"_s, minutesBefore },
        { u"minutesAfter"_s, minutesAfter },
    };
    json::insertIfPresent(object, u"ownCalendars"_s, ownCalendars);
    if (excludeTitles)
        object.insert(u"excludeTitles"_s, QJsonArray::fromStringList(*excludeTitles));
    json::insertIfPresent(object, u"overlap"_s, overlap);
    return object;
}

Pacing Pacing::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .gapMinutes = object.required<qint64>("gapMinutes"_L1),
        .maxPerDay = object.optional<qint64>("maxPerDay"_L1),
        .minNoticeHours = object.required<double>("minNoticeHours"_L1),
    };
}

QJsonObject Pacing::toJson() const
{
    QJsonObject object {
        { u"gapMinutes"_s, gapMinutes },
        { u"minNoticeHours"_s, minNoticeHours },
    };
    json::insertIfPresent(object, u"maxPerDay"_s, maxPerDay);
    return object;
}

Limits Limits::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .slotStepMinutes = object.optional<qint64>("slotStepMinutes"_L1),
        .maxPerWeek = object.optional<qint64>("maxPerWeek"_L1),
        .advanceBy = object.optional<QString>("advanceBy"_L1),
        .maxAdvanceDays = object.required<qint64>("maxAdvanceDays"_L1),
        .maxAdvanceWeeks = object.optional<qint64>("maxAdvanceWeeks"_L1),
        .requiresConfirmation = object.required<bool>("requiresConfirmation"_L1),
        .partlyBookable = object.optional<bool>("partlyBookable"_L1),
        .partMinMinutes = object.optional<qint64>("partMinMinutes"_L1),
    };
}

QJsonObject Limits::toJson() const
{
    QJsonObject object {
        { u"maxAdvanceDays"_s, maxAdvanceDays },
        { u"requiresConfirmation"_s, requiresConfirmation },
    };
    json::insertIfPresent(object, u"slotStepMinutes"_s, slotStepMinutes);
    json::insertIfPresent(object, u"maxPerWeek"_s, maxPerWeek);
    json::insertIfPresent(object, u"advanceBy"_s, advanceBy);
    json::insertIfPresent(object, u"maxAdvanceWeeks"_s, maxAdvanceWeeks);
    json::insertIfPresent(object, u"partlyBookable"_s, partlyBookable);
    json::insertIfPresent(object, u"partMinMinutes"_s, partMinMinutes);
    return object;
}

StructureSettings StructureSettings::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .calendar = object.required<CalendarAwareness>("calendar"_L1),
        .pacing = object.required<Pacing>("pacing"_L1),
        .limits = object.required<Limits>("limits"_L1),
    };
}

QJsonObject StructureSettings::toJson() const
{
    return {
        { u"calendar"_s, calendar.toJson() },
        { u"pacing"_s, pacing.toJson() },
        { u"limits"_s, limits.toJson() },
    };
}

size_t qHash(const CalendarIds& ids, size_t seed) noexcept
{
    return records::hashFields(seed, ids.isAll(), ids.ids());
}

size_t qHash(const CalendarAwareness& calendar, size_t seed) noexcept
{
    return records::hashFields(seed, calendar.avoid, calendar.calendarIds, calendar.ownCalendars,
        calendar.minutesBefore, calendar.minutesAfter, calendar.excludeTitles, calendar.overlap);
}

size_t qHash(const Pacing& pacing, size_t seed) noexcept
{
    return records::hashFields(seed, pacing.gapMinutes, pacing.maxPerDay, pacing.minNoticeHours);
}

size_t qHash(const Limits& limits, size_t seed) noexcept
{
    return records::hashFields(seed, limits.slotStepMinutes, limits.maxPerWeek, limits.advanceBy, limits.maxAdvanceDays,
        limits.maxAdvanceWeeks, limits.requiresConfirmation, limits.partlyBookable, limits.partMinMinutes);
}

size_t qHash(const StructureSettings& settings, size_t seed) noexcept
{
    return records::hashFields(seed, settings.calendar, settings.pacing, settings.limits);
}
