#include "records/CalendarInfo.h"

#include "records/Hashing.h"

using namespace Qt::StringLiterals;

CalendarInfo CalendarInfo::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .id = object.required<QString>("id"_L1),
        .summary = object.required<QString>("summary"_L1),
        .accessRole = object.optional<QString>("accessRole"_L1),
        .primary = object.optional<bool>("primary"_L1),
        .backgroundColor = object.optional<QString>("backgroundColor"_L1),
    };
}

bool CalendarInfo::writable() const
{
    return accessRole == u"owner"_s || accessRole == u"writer"_s;
}

bool CalendarInfo::informational() const
{
    // Google generates these calendars in its group-calendar domain, with the
    // kind just before the at sign: "en.german#holiday@group.v.calendar.google.com".
    // Three exact, case-sensitive suffix tests say the same as the pattern
    // "#(holiday|contacts|weeknum)@group\.v\.calendar\.google\.com" anchored at
    // the very end of the id, and stay cheap on a path that runs per calendar.
    static constexpr QLatin1StringView domain = "@group.v.calendar.google.com"_L1;
    if (!id.endsWith(domain))
        return false;
    const QStringView local = QStringView(id).chopped(domain.size());
    return local.endsWith("#holiday"_L1) || local.endsWith("#contacts"_L1) || local.endsWith("#weeknum"_L1);
}

size_t qHash(const CalendarInfo& info, size_t seed) noexcept
{
    return records::hashFields(seed, info.id, info.summary, info.accessRole, info.primary, info.backgroundColor);
}
