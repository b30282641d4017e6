#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

/// A colour of three sRGB channels, each nominally 0...1. Channels are not
/// clamped on construction.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    /// Reads "#rrggbb" or "rrggbb" (spaces and tabs around it are ignored);
    /// anything else gives no colour. Never fails loudly.
    static std::optional<RGB> fromHex(QStringView text);
    static std::optional<RGB> fromHex(const std::optional<QString>& text);

    /// "#rrggbb" with lower-case digits, each channel rounded half away from zero.
    QString hex() const;

    friend bool operator==(const RGB&, const RGB&) = default;
};

size_t qHash(const RGB& colour, size_t seed = 0) noexcept;
