#pragma once

#include "base/Json.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

/// The settings block of a structure: which calendar events take time away
/// from its availability, how bookings are spaced, and what limits them.
/// The structure editor changes these key by key on the raw JSON; the
/// encoders serve the places that write a whole block.
struct StructureSettings {
    /// A choice of calendars: all of the account's, or some by id. Read
    /// leniently: anything but a list of texts means all calendars.
    class CalendarIds {
    public:
        /// Every calendar of the account (also what a default value holds).
        static CalendarIds all() { return {}; }
        /// The calendars with these ids, in this order (an empty list is a
        /// choice of none, not of all).
        static CalendarIds some(QStringList ids);

        bool isAll() const { return !m_ids.has_value(); }
        /// The chosen ids; empty for `all`.
        QStringList ids() const { return m_ids.value_or(QStringList()); }

        /// Never fails: a list of texts is `some`, any other value (null
        /// included) is `all`.
        static CalendarIds decode(const json::Value& value);
        /// `some` as a list of ids, `all` as the text "all".
        QJsonValue toJson() const;

        friend bool operator==(const CalendarIds&, const CalendarIds&) = default;

    private:
        std::optional<QStringList> m_ids;
    };

    struct CalendarAwareness {
        bool avoid = false; ///< whether calendar events block availability at all
        CalendarIds calendarIds;
        std::optional<bool> ownCalendars; ///< use `calendarIds` rather than the account's; absent counts as true
        qint64 minutesBefore = 0;
        qint64 minutesAfter = 0;
        std::optional<QStringList> excludeTitles; ///< titles of events that never block
        std::optional<QString> overlap; ///< "cancel", "shrink" or "divide"; absent counts as "cancel"

        static CalendarAwareness decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const CalendarAwareness&, const CalendarAwareness&) = default;
    };

    struct Pacing {
        qint64 gapMinutes = 0;
        std::optional<qint64> maxPerDay; ///< absent: no daily limit
        double minNoticeHours = 0;

        static Pacing decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Pacing&, const Pacing&) = default;
    };

    struct Limits {
        std::optional<qint64> slotStepMinutes; ///< absent: start times follow the length
        std::optional<qint64> maxPerWeek; ///< absent: no weekly limit
        std::optional<QString> advanceBy; ///< "weeks" counts in working weeks; anything else in days
        qint64 maxAdvanceDays = 0;
        std::optional<qint64> maxAdvanceWeeks; ///< shown as 2 when absent
        bool requiresConfirmation = false;
        std::optional<bool> partlyBookable; ///< absent counts as true
        std::optional<qint64> partMinMinutes; ///< shown as 30 when absent

        static Limits decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Limits&, const Limits&) = default;
    };

    CalendarAwareness calendar;
    Pacing pacing;
    Limits limits;

    static StructureSettings decode(const json::Value& value);
    QJsonObject toJson() const;

    friend bool operator==(const StructureSettings&, const StructureSettings&) = default;
};

size_t qHash(const StructureSettings::CalendarIds& ids, size_t seed = 0) noexcept;
size_t qHash(const StructureSettings::CalendarAwareness& calendar, size_t seed = 0) noexcept;
size_t qHash(const StructureSettings::Pacing& pacing, size_t seed = 0) noexcept;
size_t qHash(const StructureSettings::Limits& limits, size_t seed = 0) noexcept;
size_t qHash(const StructureSettings& settings, size_t seed = 0) noexcept;
