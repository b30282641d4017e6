#pragma once

// The look-up of loaded events through the model's index of event ids: the
// first event in list order with the ref's calendar and event id.

#include "records/CalendarEvent.h"

#include <QHash>
#include <QList>
#include <QString>

inline const CalendarEvent* indexedEvent(
    const QHash<QString, QList<qsizetype>>& index, const QList<CalendarEvent>& events, const EventRef& ref)
{
    for (const qsizetype at : index.value(ref.eventId))
        if (events.at(at).calendarId == ref.calendarId)
            return &events.at(at);
    return nullptr;
}
