// The sign-in backdrop's mesh gradient, drawn on the CPU.
#include "app/signin/TolvaMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int grid = 4;
constexpr int count = grid * grid;
/// How far a point strays from its place, as a share of the area.
constexpr float drift = 0.16f;
/// The falloff: a colour's weight is 1 / (1 + d² / meshSpread²)³.
constexpr float meshSpread = 0.30f;

/// Where the 16 points are at one moment, in the unit square.
struct Points {
    std::array<float, count> x {};
    std::array<float, count> y {};
    float t = 0;
    float motion = 0;

    Points(float time, float factor)
        : t(time)
        , motion(factor)
    {
        for (int i = 0; i < count; ++i) {
            // Each point circles its place at a speed and phase of its own.
            const float column = float(i % grid) / float(grid - 1);
            const float row = float(i / grid) / float(grid - 1);
            const float speed = 0.11f + 0.037f * float((i * 7) % count);
            const float phase = 1.3f * float(i);
            x[std::size_t(i)] = column + drift * motion * std::sin(t * speed + phase);
            y[std::size_t(i)] = row + drift * motion * std::cos(t * speed * 0.83f + phase * 1.7f);
        }
    }

    /// A slow sideways wave of the rows, so the blend never looks like a grid.
    float warp(float v) const { return 0.05f * motion * std::sin(v * 3.1f + t * 0.27f); }

    /// The blend at (u, v), the row shifted sideways by `shift`.
    mesh::Linear shade(float u, float v, float shift, float aspect, const mesh::Colors& colors) const
    {
        const float k = 1.0f / (meshSpread * meshSpread);
        float r = 0;
        float g = 0;
        float b = 0;
        float total = 0;
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            const float dx = (u - (x[i] - shift)) * aspect;
            const float dy = v - y[i];
            const float dy2 = dy * dy;
            const float q = 1.0f / (1.0f + (dx * dx + dy2) * k);
            const float w = q * q * q;
            r += w * colors[i * 3];
            g += w * colors[i * 3 + 1];
            b += w * colors[i * 3 + 2];
            total += w;
        }
        const float inverse = 1.0f / total;
        return { r * inverse, g * inverse, b * inverse };
    }
};

/// Wider areas keep round falloffs: distances across are measured in heights,
/// up to a limit so very wide areas do not flatten the mesh.
float aspectOf(QSizeF size)
{
    if (size.height() <= 0 || size.width() <= 0)
        return 1;
    return float(std::clamp(size.width() / size.height(), 0.5, 2.5));
}

struct EncodeTable {
    static constexpr int steps = 4096;
    std::array<unsigned char, steps + 1> values {};
    EncodeTable()
    {
        for (int i = 0; i <= steps; ++i) {
            const double x = double(i) / steps;
            const double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
            values[std::size_t(i)] = static_cast<unsigned char>(std::lround(std::clamp(e, 0.0, 1.0) * 255));
        }
    }
};

} // namespace

float mesh::linear(double x)
{
    return float(x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4));
}

int mesh::encoded(float value)
{
    static const EncodeTable table;
    const int index = int(std::clamp(value, 0.0f, 1.0f) * EncodeTable::steps + 0.5f);
    return table.values[std::size_t(index)];
}

mesh::Linear tolvaMesh(QPointF pos, QSizeF size, float t, float motion, const mesh::Colors& colors)
{
    const Points points(t, motion);
    const float u = size.width() > 0 ? float(pos.x() / size.width()) : 0;
    const float v = size.height() > 0 ? float(pos.y() / size.height()) : 0;
    return points.shade(u, v, points.warp(v), aspectOf(size), colors);
}

void paintTolvaMesh(QImage& image, QSizeF size, float t, float motion, const mesh::Colors& colors)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        image = QImage(image.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const Points points(t, motion);
    const float aspect = aspectOf(size);
    const float k = 1.0f / (meshSpread * meshSpread);
    const int width = image.width();
    const int height = image.height();
    const double stepX = size.width() / width;
    const double stepY = size.height() / height;
    // The same sums as `shade`, a row at a time and point by point, so that
    // the inner loops run over plain arrays of pixels.
    const auto columns = static_cast<std::size_t>(width);
    std::vector<float> us(columns);
    std::vector<float> r(columns);
    std::vector<float> g(columns);
    std::vector<float> b(columns);
    std::vector<float> total(columns);
    for (int column = 0; column < width; ++column) {
        const double x = (column + 0.5) * stepX;
        us[std::size_t(column)] = size.width() > 0 ? float(x / size.width()) : 0;
    }
    for (int row = 0; row < height; ++row) {
        const double y = (row + 0.5) * stepY;
        const float v = size.height() > 0 ? float(y / size.height()) : 0;
        const float shift = points.warp(v);
        std::fill(r.begin(), r.end(), 0.0f);
        std::fill(g.begin(), g.end(), 0.0f);
        std::fill(b.begin(), b.end(), 0.0f);
        std::fill(total.begin(), total.end(), 0.0f);
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            const float dy = v - points.y[i];
            const float dy2 = dy * dy;
            const float cx = points.x[i] - shift;
            const float cr = colors[i * 3];
            const float cg = colors[i * 3 + 1];
            const float cb = colors[i * 3 + 2];
            const bool black = cr == 0 && cg == 0 && cb == 0;
            for (std::size_t c = 0; c < columns; ++c) {
                const float dx = (us[c] - cx) * aspect;
                const float q = 1.0f / (1.0f + (dx * dx + dy2) * k);
                const float w = q * q * q;
                total[c] += w;
                if (!black) {
                    r[c] += w * cr;
                    g[c] += w * cg;
                    b[c] += w * cb;
                }
            }
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (std::size_t c = 0; c < columns; ++c) {
            const float inverse = 1.0f / total[c];
            line[c] = qRgb(mesh::encoded(r[c] * inverse), mesh::encoded(g[c] * inverse), mesh::encoded(b[c] * inverse));
        }
    }
}
