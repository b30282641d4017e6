#pragma once

#include "base/Json.h"
#include "records/Length.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A scheduling poll: proposed times that a group answers, one of which the
/// owner then books. Only ever decoded; requests that change a poll build
/// their own bodies.
struct Poll {
    /// Minutes to leave free around other events.
    struct Avoid {
        qint64 minutesBefore = 0;
        qint64 minutesAfter = 0;

        static Avoid decode(const json::Value& value);

        friend bool operator==(const Avoid&, const Avoid&) = default;
    };

    /// What the poll books into: a structure's id, or quickType() for a quick poll.
    struct BookingType {
        QString id;
        std::optional<QString> name;

        static BookingType decode(const json::Value& value);

        friend bool operator==(const BookingType&, const BookingType&) = default;
    };

    /// One proposed time.
    struct Option {
        QString optionId;
        QDateTime start;
        QDateTime end;
        QStringList yes; ///< voters who answered yes
        std::optional<QStringList> maybe; ///< voters who answered "If need be"
        std::optional<QStringList> no;
        std::optional<bool> past; ///< the server's word that the time has passed
        std::optional<bool> disabled; ///< switched off by the owner
        std::optional<bool> available; ///< only false counts: absent is available
        std::optional<bool> custom;

        static Option decode(const json::Value& value);

        /// The identity for lists of times: the option id.
        const QString& id() const { return optionId; }
        /// Past when the server says so, or when its end is at or before `now`.
        bool isPast(const QDateTime& now) const;
        /// Whether anyone answered yes or "If need be" ("No" never counts).
        bool voted() const;

        friend bool operator==(const Option&, const Option&) = default;
    };

    /// Someone who answered the poll.
    struct Participant {
        QString id;
        QString name;

        static Participant decode(const json::Value& value);

        friend bool operator==(const Participant&, const Participant&) = default;
    };

    QString id; ///< "draft" for the model's local draft
    std::optional<QString> kind; ///< "quick" marks a quick poll
    std::optional<Avoid> avoid; ///< absent: clash avoidance is off
    QString title;
    std::optional<QString> description;
    QString status; ///< "open", "booked", "draft" locally, or any other text
    std::optional<QDateTime> deadline; ///< when the poll closes by itself
    std::optional<QString> page; ///< slug of the page whose slots supply the times
    std::optional<QString> pageTitle;
    std::optional<Length> length;
    std::optional<QString> holdMode; ///< "none", "voted", "any" or "all"; absent reads as "none"
    std::optional<bool> allowNo; ///< only true allows "No"
    std::optional<bool> allowMaybe; ///< only true allows "If need be"
    std::optional<bool> holdMaybe; ///< only true turns it on
    std::optional<bool> holdBusy; ///< only false turns it off
    std::optional<qint64> customMinutes; ///< the length when lengthMode is "fixed"
    std::optional<QString> lengthMode; ///< "page", "fixed" or "free"; absent reads as "page"
    BookingType bookingType;
    QList<Option> options; ///< in the server's order
    std::optional<QList<Participant>> participants;
    std::optional<QString> shareUrl; ///< the voters' link
    std::optional<QString> hostUrl; ///< the owner's administration page

    static Poll decode(const json::Value& value);

    /// The booking-type id of quick polls: "quick-poll".
    static const QString& quickType();
    /// A kind of exactly "quick", or else a booking type of quickType().
    bool isQuick() const;

    friend bool operator==(const Poll&, const Poll&) = default;
};

size_t qHash(const Poll::Avoid& avoid, size_t seed = 0) noexcept;
size_t qHash(const Poll::BookingType& type, size_t seed = 0) noexcept;
size_t qHash(const Poll::Option& option, size_t seed = 0) noexcept;
size_t qHash(const Poll::Participant& participant, size_t seed = 0) noexcept;
size_t qHash(const Poll& poll, size_t seed = 0) noexcept;
