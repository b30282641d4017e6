#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <array>

/// The sign-in backdrop's animated mesh gradient: 16 colours on a 4 × 4 grid
/// of points that drift slowly, blended in linear light.
namespace mesh {

/// The 48 linear-light components of the 16 colours, red, green and blue of each in turn.
using Colors = std::array<float, 48>;

/// A colour in linear light.
struct Linear {
    float r = 0;
    float g = 0;
    float b = 0;
};

/// The sRGB transfer function from encoded to linear light (IEC 61966-2-1).
float linear(double encoded);
/// And back, as an 8-bit component (a table lookup).
int encoded(float linear);

} // namespace mesh

/// The mesh's colour at `pos` of an area of `size` points, `t` seconds into
/// the animation; a `motion` of 0 holds the points still.
mesh::Linear tolvaMesh(QPointF pos, QSizeF size, float t, float motion, const mesh::Colors& colors);

/// Draws the whole area into `image` (whose pixels cover `size` evenly), the
/// same colours as `tolvaMesh` at each pixel's centre, encoded to sRGB.
void paintTolvaMesh(QImage& image, QSizeF size, float t, float motion, const mesh::Colors& colors);
