#pragma once

#include "base/RGB.h"

#include <QColor>
#include <QStringView>

// The colour values' conversions to Qt's colours, without widgets: the theme
// and the grid's picture use them; ui/style/Color.h adds the rules that read
// a widget's palette.

/// The platform colour of `colour` in sRGB; channels outside 0...1 are clamped
/// here, where the colour is drawn, never in the value itself.
QColor toColor(const RGB& colour, double alpha = 1.0);

/// The current-time colour (`RGB::now()`) as a platform colour.
const QColor& ovNow();

/// Parses a built-in hex literal; such literals always parse, so a failure is
/// a programming error (asserted), with the fallback colour as the safe path.
RGB builtInColour(QStringView hex);

/// The sRGB channels of a platform colour, without its alpha.
RGB toRGB(const QColor& colour);

/// The colour `t` of the way from `from` to `to`, alpha included, each channel
/// blended linearly in sRGB by `RGB::mixed`; `t` is clamped to 0...1. An
/// unset colour counts as the colour it holds (opaque black): a caller that
/// means something else by it says so before mixing.
QColor mix(const QColor& from, const QColor& to, double t);
