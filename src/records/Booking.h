#pragma once

#include "base/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// A booking that a client made on one of the owner's booking pages,
/// identified by `id`. Values are stored as the server sends them: `status`
/// may hold any text and `end` may lie before `start`.
struct Booking {
    /// The customer or one further guest.
    struct Person {
        QString name; ///< may be empty
        std::optional<QString> email;
        std::optional<QString> phone;

        static Person decode(const json::Value& value);

        friend bool operator==(const Person&, const Person&) = default;
    };

    QString id;
    std::optional<QString> reference; ///< short code of letters and digits
    QString bookingTypeId; ///< the structure whose page was booked
    QDateTime start;
    QDateTime end;
    QString status; ///< "pending", "confirmed", "cancelled", or any other text
    Person customer;
    std::optional<QList<Person>> attendees;
    std::optional<QString> page; ///< the booked page's slug
    std::optional<QString> pageTitle;
    std::optional<double> price;
    std::optional<QString> manageUrl; ///< the client's own page for the booking
    std::optional<QString> notes; ///< what the client wrote
    std::optional<QString> hostNotes; ///< the owner's private notes
    std::optional<QString> cancelReason;
    std::optional<QString> calendarEventId; ///< the event standing for it in the owner's calendar

    static Booking decode(const json::Value& value);

    friend bool operator==(const Booking&, const Booking&) = default;
};

size_t qHash(const Booking::Person& person, size_t seed = 0) noexcept;
size_t qHash(const Booking& booking, size_t seed = 0) noexcept;
