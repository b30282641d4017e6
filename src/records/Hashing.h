#pragma once

// Field-by-field hashing for the records' qHash functions. Optionals hash an
// absent value apart from every present one; enumerations hash their value.

#include <QHashFunctions>

#include <optional>
#include <type_traits>

namespace records {

template <typename T> size_t hashOne(const T& value, size_t seed)
{
    if constexpr (std::is_enum_v<T>)
        return qHash(std::underlying_type_t<T>(value), seed);
    else
        return qHash(value, seed);
}

template <typename T> size_t hashOne(const std::optional<T>& value, size_t seed)
{
    return value ? hashOne(*value, seed ^ 0x9e3779b9u) : seed;
}

/// Combines the hashes of `fields` in order.
template <typename... Fields> size_t hashFields(size_t seed, const Fields&... fields)
{
    ((seed ^= hashOne(fields, 0) + 0x9e3779b9u + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

} // namespace records
