#pragma once

#include "base/Calendar.h"
#include "records/CalendarEvent.h"
#include "records/EventDetail.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// What is needed to make a deleted event again through the server's create
/// call: `props` holds the further fields in the form that call takes.
struct EventSnapshot {
    QString calendarId;
    QString title;
    QDateTime start;
    QDateTime end;
    /// The repeat lines; none for a single event.
    std::optional<QStringList> recurrence;
    QJsonObject props;

    EventSnapshot() = default;
    EventSnapshot(QString calendarId, QString title, QDateTime start, QDateTime end,
        std::optional<QStringList> recurrence = std::nullopt, QJsonObject props = {});
    /// The snapshot of a loaded event. With a detail it also carries what the
    /// event's detail holds beyond the event: colour, free/busy, visibility,
    /// place, notes, guests, own reminders, time zone, call links and repeat
    /// lines, so that making it again gives back the event that was deleted.
    EventSnapshot(const CalendarEvent& event, const std::optional<EventDetail>& detail, const Calendar& calendar);

    /// The first day of an all-day event and the day after its last, as
    /// starts of days in `calendar`; at least one day apart.
    static std::pair<QDateTime, QDateTime> allDayDays(const CalendarEvent& event, const Calendar& calendar);
};

/// One side of a field change of an event: a field that is none (or an
/// empty `props`) is left alone.
struct EventChange {
    std::optional<QString> title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    QJsonObject props;
};
