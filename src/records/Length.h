#pragma once

#include "base/Json.h"

#include <QJsonValue>
#include <QString>

#include <optional>

/// The short text of a number of minutes: "45m", "1h", "1h30".
QString minutesText(qint64 minutes);

/// The length of a booking: a number of minutes, or the whole slot.
class Length {
public:
    enum class Kind {
        Minutes,
        Whole,
    };

    /// The whole slot, so records holding a length can be default-constructed.
    Length() = default;
    /// A fixed length of `minutes` (any number, zero and negative included).
    static Length ofMinutes(qint64 minutes) { return Length(Kind::Minutes, minutes); }
    /// The whole slot.
    static Length whole() { return Length(Kind::Whole, 0); }

    Kind kind() const { return m_kind; }
    bool isWhole() const { return m_kind == Kind::Whole; }
    /// The number of minutes; absent for the whole slot.
    std::optional<qint64> minutes() const;
    /// "Whole", or minutesText() of the minutes.
    QString label() const;
    /// The JSON form: the number of minutes, or the text "whole".
    QJsonValue json() const;

    /// Reads an integer as minutes and any text (whatever it says) as the
    /// whole slot; anything else fails as the text reading fails.
    static Length decode(const json::Value& value);

    friend bool operator==(const Length&, const Length&) = default;

private:
    Length(Kind kind, qint64 minutes)
        : m_kind(kind)
        , m_minutes(minutes)
    {
    }

    Kind m_kind = Kind::Whole;
    qint64 m_minutes = 0; ///< 0 for the whole slot, so equality is per case
};

size_t qHash(const Length& length, size_t seed = 0) noexcept;
