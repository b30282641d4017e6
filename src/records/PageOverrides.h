#pragma once

#include "base/Json.h"

#include <QJsonObject>

#include <optional>

/// A booking page's own values for some of its structure's settings, in the
/// same three groups and under the same keys. An absent field, an absent
/// group and absent overrides all mean the page follows its structure; an
/// empty group is kept apart from an absent one (the page editor leaves an
/// emptied group in place).
struct PageOverrides {
    struct Calendar {
        std::optional<bool> avoid;
        std::optional<qint64> minutesBefore;
        std::optional<qint64> minutesAfter;

        static Calendar decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Calendar&, const Calendar&) = default;
    };

    struct Pacing {
        std::optional<qint64> gapMinutes;
        std::optional<qint64> maxPerDay;
        std::optional<double> minNoticeHours; ///< fractions of an hour allowed

        static Pacing decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Pacing&, const Pacing&) = default;
    };

    struct Limits {
        std::optional<qint64> slotStepMinutes;
        std::optional<qint64> maxPerWeek;
        std::optional<qint64> maxAdvanceDays;
        std::optional<qint64> maxAdvanceWeeks;
        std::optional<bool> requiresConfirmation;

        static Limits decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Limits&, const Limits&) = default;
    };

    std::optional<Calendar> calendar;
    std::optional<Pacing> pacing;
    std::optional<Limits> limits;

    static PageOverrides decode(const json::Value& value);
    QJsonObject toJson() const;

    friend bool operator==(const PageOverrides&, const PageOverrides&) = default;
};

size_t qHash(const PageOverrides::Calendar& calendar, size_t seed = 0) noexcept;
size_t qHash(const PageOverrides::Pacing& pacing, size_t seed = 0) noexcept;
size_t qHash(const PageOverrides::Limits& limits, size_t seed = 0) noexcept;
size_t qHash(const PageOverrides& overrides, size_t seed = 0) noexcept;
