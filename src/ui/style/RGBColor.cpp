/*
 * Carries colours between RGB, whose channels may lie outside 0...1, and QColor, clamping only on
 * the way out.
 */
#include "ui/style/RGBColor.h"

#include <algorithm>
#include <optional>

QColor toColor(const RGB& colour, double alpha)
{
    return QColor::fromRgbF(float(std::clamp(colour.r, 0.0, 1.0)), float(std::clamp(colour.g, 0.0, 1.0)),
        float(std::clamp(colour.b, 0.0, 1.0)), float(std::clamp(alpha, 0.0, 1.0)));
}

const QColor& ovNow()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QColor colour = toColor(RGB::now());
    return colour;
}

RGB builtInColour(QStringView hex)
{
    const std::optional<RGB> colour = RGB::fromHex(hex);
    Q_ASSERT_X(colour, "builtInColour", "a built-in colour literal does not parse");
    return colour.value_or(RGB::fallback());
}

RGB toRGB(const QColor& colour)
{
    return RGB { colour.redF(), colour.greenF(), colour.blueF() };
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    const double way = std::clamp(t, 0.0, 1.0);
    // Alpha is blended separately: from 1 to 0 at t = 0.25 gives 0.75.
    return toColor(toRGB(to).mixed(way, toRGB(from)), to.alphaF() * way + from.alphaF() * (1 - way));
}
