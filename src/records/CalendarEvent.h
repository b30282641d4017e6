#pragma once

#include "base/Json.h"
#include "records/EventRef.h"
#include "records/ResourceBookingRef.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

/// A new random identifier for a local copy of a record. Cheap: it runs for
/// every decoded event.
QUuid makeLocalId();

/// One event as the server lists it for a range of days. Besides the user's
/// own events the server lists page bookings ("bookings" calendar), poll holds
/// ("hold:<poll id>"), availability-calendar events and resource bookings.
///
/// It has no equality: `id` tells copies apart within one loaded list and is
/// new for every construction and decoding; the same server event across
/// loads is recognised by `ref()`.
struct CalendarEvent {
    QUuid id = makeLocalId(); ///< local identity; never assign it
    QString calendarId;
    QString calendar; ///< the calendar's display name
    std::optional<QString> color; ///< hex colour; else the calendar's colour
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    std::optional<QString> startDate; ///< all-day: first day, "yyyy-MM-dd"
    std::optional<QString> endDate; ///< all-day: the day after the last, "yyyy-MM-dd"
    std::optional<bool> hold; ///< a time held by a poll
    std::optional<bool> availability; ///< an event of an availability calendar
    std::optional<QString> eventId;
    std::optional<QString> recurringEventId;
    std::optional<bool> free;
    std::optional<QString> response; ///< the user's answer to the invitation
    std::optional<ResourceBookingRef> resourceBooking;
    std::optional<QString> resourceLink; ///< "<resource id>/<booking event id>"
    std::optional<QList<qint64>> reminders; ///< minutes before start
    std::optional<QString> bookingId;

    static CalendarEvent decode(const json::Value& value);

    /// The server event this is a copy of; absent without an `eventId`.
    std::optional<EventRef> ref() const;
    /// The text that names the event in views, selections, snapshots and the
    /// workspace bookings: "e:" + calendar id + ":" + event id, or the
    /// upper-case local id without one, so two placeholders never share a key.
    QString key() const;
};
