// PendingRepeat: the held change of an event's repeat rule and what it covers.
#include "model/queue/PendingRepeat.h"

using namespace Qt::StringLiterals;

QString PendingRepeat::standInPrefix() const
{
    return ref.eventId + u"-shown-"_s;
}

bool PendingRepeat::isStandIn(const std::optional<QString>& eventId) const
{
    return eventId && eventId->startsWith(standInPrefix());
}

bool PendingRepeat::covers(const EventRef& event) const
{
    if (event.calendarId != ref.calendarId)
        return false;
    return event.eventId == ref.eventId || isStandIn(event.eventId);
}

QString PendingRepeat::seriesKey() const
{
    return series.value_or(ref.eventId);
}
