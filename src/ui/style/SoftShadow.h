#pragma once

#include <QImage>
#include <QPainterPath>

/// A soft shadow for an outline: the outline filled black in an image with
/// room for the blur, blurred (three box passes, about a Gaussian of the blur
/// radius). Drawn at the outline's place minus `reach`.
namespace softshadow {

/// How far the shadow reaches beyond the outline.
double reach(double blur);
/// The shadow of `outline` (its bounds starting at 0, 0), black with alpha
/// `opacity`, at `ratio` device pixels per point.
QImage make(const QPainterPath& outline, double blur, double opacity, double ratio);

} // namespace softshadow
