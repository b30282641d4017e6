#pragma once

#include "base/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The full detail of one server event, fetched on demand for the inspector
/// and read ahead for events in view. It is identified by `calendarId` and
/// `eventId` (the event's EventRef) and has no equality.
struct EventDetail {
    /// One reminder: "popup" or "email", some minutes before the start.
    struct Reminder {
        QString method;
        qint64 minutes = 0; ///< 0 is at the time of the event

        static Reminder decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Reminder&, const Reminder&) = default;
    };

    /// The calendar's default reminders, or reminders of the event's own.
    struct Reminders {
        bool useDefault = false;
        QList<Reminder> overrides; ///< apply while useDefault is false

        static Reminders decode(const json::Value& value);
    };

    /// One guest, identified by e-mail address.
    struct Attendee {
        QString email;
        std::optional<QString> name;
        std::optional<QString> response; ///< "accepted", "tentative", "declined" or "needsAction"
        std::optional<bool> isSelf; ///< read from the key "self"
        std::optional<bool> organizer;
        std::optional<bool> optional;

        static Attendee decode(const json::Value& value);

        friend bool operator==(const Attendee&, const Attendee&) = default;
    };

    struct Organizer {
        std::optional<QString> email;
        std::optional<QString> name;
        std::optional<bool> isSelf; ///< read from the key "self"

        static Organizer decode(const json::Value& value);
    };

    QString calendarId;
    QString eventId;
    QString title;
    QString description; ///< may be empty
    QString location; ///< may be empty
    std::optional<QString> colorId; ///< an id of EventColors::all()
    bool free = false;
    QString visibility; ///< "default", "public", "private", "confidential" (passed through unchecked)
    bool allDay = false;
    QDateTime start;
    QDateTime end;
    std::optional<QString> startDate; ///< all-day: first day, "yyyy-MM-dd"
    std::optional<QString> endDate; ///< all-day: the day after the last, "yyyy-MM-dd"
    std::optional<QString> timeZone; ///< a zone id for showing the times
    std::optional<QStringList> recurrence; ///< its first "RRULE:" line is the repeat rule
    std::optional<QString> recurringEventId;
    Reminders reminders;
    QList<Reminder> defaultReminders;
    QList<Attendee> attendees;
    std::optional<Organizer> organizer;
    std::optional<QString> meet; ///< Google Meet link
    std::optional<QString> zoom; ///< Zoom meeting link
    std::optional<QString> labelColor; ///< hex colour shown while colorId is absent
    std::optional<QString> link;
    bool canEdit = false;

    static EventDetail decode(const json::Value& value);
};

size_t qHash(const EventDetail::Reminder& reminder, size_t seed = 0) noexcept;
size_t qHash(const EventDetail::Attendee& attendee, size_t seed = 0) noexcept;
