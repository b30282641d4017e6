#pragma once

#include "base/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// The server's reading of a calendar file: its events and, when the file
/// invites the signed-in user, what the server knows of that invitation.
/// Decoded only; every list is required, so an answer that lacks one fails
/// whole.
struct IcsPreview {
    /// An organiser or an invitee.
    struct Person {
        QString email;
        std::optional<QString> name;
        std::optional<QString> partstat; ///< the participation status as the file gives it

        static Person decode(const json::Value& value);

        friend bool operator==(const Person&, const Person&) = default;
    };

    /// One event of the file, or one occurrence of a repeating one.
    struct Event {
        QString uid;
        QString title; ///< may be empty
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        bool repeats = false;
        /// The entry stands for one occurrence of a series; several entries
        /// then share one `uid`.
        std::optional<bool> occurrence;
        std::optional<QString> location;
        std::optional<QString> description;
        std::optional<QString> status;
        std::optional<Person> organizer;
        QList<Person> attendees;

        static Event decode(const json::Value& value);

        /// The entry's identity: the `uid`, and for an occurrence "@" and its
        /// start in seconds since 1970 ("uid@86400.0"), so occurrences of one
        /// series differ.
        QString id() const;
    };

    /// A stored event that an invitation matches.
    struct EventRefBody {
        QString calendarId;
        QString eventId;

        static EventRefBody decode(const json::Value& value);

        friend bool operator==(const EventRefBody&, const EventRefBody&) = default;
    };

    /// What the server found out about an invitation to the signed-in user.
    struct Invite {
        /// The stored event the invitation matches; without it an answer
        /// names the calendar that is to receive the event.
        std::optional<EventRefBody> found;
        std::optional<QString> me; ///< the invitee address taken for the user
        std::optional<QString> response; ///< that invitee's current answer

        static Invite decode(const json::Value& value);
    };

    std::optional<QString> method; ///< the file's METHOD; "REQUEST" invites
    std::optional<QString> name; ///< the calendar's name, when the file gives one
    QList<Event> events;
    std::optional<Invite> invite;

    static IcsPreview decode(const json::Value& value);

    /// The file asks the user for an answer: the method is exactly
    /// "REQUEST", the server found an invitation and there is an event.
    bool asksForAnswer() const;
};

size_t qHash(const IcsPreview::Person& person, size_t seed = 0) noexcept;
