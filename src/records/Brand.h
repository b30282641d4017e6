#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>

/// The name and contact details under which the server presents its owner.
struct Brand {
    std::optional<QString> name;
    std::optional<QString> contactEmail;
    std::optional<QString> contactPhone;

    static Brand decode(const json::Value& value);

    friend bool operator==(const Brand&, const Brand&) = default;
};

size_t qHash(const Brand& brand, size_t seed = 0) noexcept;
