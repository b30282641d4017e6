#pragma once

#include "base/Json.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// A booking page's rule for hiding slots by weekday and time of day. The
/// values are kept as the server gives them: no time format, weekday range,
/// order or uniqueness is demanded.
struct PageHide {
    bool on = false; ///< the other fields stay stored while the rule is off
    std::optional<QString> before; ///< "HH:mm"; slots before it are hidden
    std::optional<QString> after; ///< "HH:mm"; slots after it are hidden
    std::optional<QList<qint64>> weekdays; ///< 1 = Monday ... 7 = Sunday

    static PageHide decode(const json::Value& value);
    /// Present fields only; never null.
    QJsonObject toJson() const;

    friend bool operator==(const PageHide&, const PageHide&) = default;
};

size_t qHash(const PageHide& hide, size_t seed = 0) noexcept;
