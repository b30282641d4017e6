#pragma once

#include "records/EventRef.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// One event to be made by a paste or a duplicate.
struct EventCopy {
    /// The calendar the new event is made in.
    QString calendarId;
    QString title;
    /// For an all-day copy, the start of its first day.
    QDateTime start;
    /// For an all-day copy, the start of the day after its last day.
    QDateTime end;
    bool allDay = false;
    /// The event the copy was taken from; its detail gives the new event's
    /// location, description and resource.
    std::optional<EventRef> source;

    friend bool operator==(const EventCopy&, const EventCopy&) = default;
};
