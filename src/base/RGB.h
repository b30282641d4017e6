#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

/// A colour of three sRGB channels, each nominally 0...1. Channels are not
/// clamped on construction or by blending; only `vivid` clamps.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    /// Reads "#rrggbb" or "rrggbb" (spaces, tabs and other space separators
    /// around it are ignored; line breaks are not); anything else gives no
    /// colour. Never fails loudly.
    static std::optional<RGB> fromHex(QStringView text);
    static std::optional<RGB> fromHex(const std::optional<QString>& text);

    /// "#rrggbb" with lower-case digits, each channel rounded half away from zero.
    QString hex() const;

    /// This colour weighted by `weight` plus `other` weighted by 1 - weight;
    /// weights outside 0...1 extrapolate, and nothing is clamped.
    RGB mixed(double weight, const RGB& other) const;
    /// BT.601 luma.
    double luminance() const;
    /// The relative luminance (WCAG 2.x) of the colour, its channels clamped to 0...1.
    double relativeLuminance() const;
    /// The contrast ratio (WCAG 2.x) of two colours, from 1 to 21.
    static double contrast(const RGB& a, const RGB& b);
    /// This colour, or the nearest shade of it toward black (on a light
    /// `ground`) or white (on a dark one) that, laid over `ground` at
    /// `alpha`, reads at `ratio` against it: a coloured text that reads, or
    /// a coloured ground that white or black text reads on.
    RGB readableOn(const RGB& ground, double ratio, double alpha = 1) const;
    /// The least opacity from `from`, in hundredths, at which this colour
    /// laid over `ground` reads at `ratio` against it: a text dimmed on
    /// purpose by its opacity, raised only as far as it takes. 1 when none
    /// below it does.
    double readableAlpha(const RGB& ground, double from, double ratio) const;
    /// The grey of the same luminance.
    RGB grey() const;
    /// A more saturated, slightly lighter variant (clamped to 0...1).
    RGB vivid() const;

    static const RGB& black();
    static const RGB& white();
    /// What callers show when a calendar or event colour is absent or unreadable.
    static const RGB& fallback();
    /// The current-time line and today's marks.
    static const RGB& now();

    /// The contrast a text needs against its ground to be read (WCAG 2.x
    /// ratios): a colour of the design stays as it is when its text reads at
    /// this or more, and is changed no further than to reach it.
    static constexpr double readableRatio = 3.0;
    /// The same for a text its look dims on purpose (a placeholder, a
    /// disabled control, a day or an event past).
    static constexpr double dimmedRatio = 2.0;

    friend bool operator==(const RGB&, const RGB&) = default;
};

size_t qHash(const RGB& colour, size_t seed = 0) noexcept;
