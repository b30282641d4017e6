/*
 * Renders an outline's blurred black shadow into an image. make() pads the bounds by reach(),
 * fills the outline, copies its alpha into floats, blurs these along rows and columns in turn, and
 * writes them back scaled by the opacity.
 */
#include "ui/style/SoftShadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass along rows (or columns) of the alpha channel.
void softShadowBoxPass(std::vector<float>& alpha, int width, int height, int radius, bool rows)
{
    if (radius <= 0)
        return;
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    // Results wait here because the running sum still subtracts unblurred values behind the
    // current one.
    std::vector<float> line(static_cast<std::size_t>(length));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float& {
            return rows ? alpha[std::size_t(l * width + i)] : alpha[std::size_t(i * width + l)];
        };
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? at(i) : 0.0f;
        // The sum slides one step at a time, so the cost does not grow with the radius. With
        // radius 1, the values 3, 0, 0 become 1, 1, 0; places beyond the ends count as 0.
        for (int i = 0; i < length; ++i) {
            line[std::size_t(i)] = sum * scale;
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0)
                sum -= at(out);
            if (in < length)
                sum += at(in);
        }
        for (int i = 0; i < length; ++i)
            at(i) = line[std::size_t(i)];
    }
}

} // namespace

namespace softshadow {

double reach(double blur)
{
    // Three passes of half the blur each spread the alpha about 1.5 times the blur: blur 10
    // reaches 15.
    return std::ceil(std::max(0.0, blur) * 1.5);
}

QImage make(const QPainterPath& outline, double blur, double opacity, double ratio)
{
    const double extra = reach(blur);
    const QRectF bounds = outline.boundingRect().adjusted(-extra, -extra, extra, extra);
    const QSize pixels((bounds.size() * ratio).toSize());
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        // Puts the padded corner at the image's origin, leaving the outline `extra` points in from
        // each edge.
        painter.translate(-bounds.topLeft());
        painter.fillPath(outline, Qt::black);
    }
    const int w = image.width();
    const int h = image.height();
    std::vector<float> alpha(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y * w + x)] = float(qAlpha(row[x]));
    }
    // Three box passes of a third of the radius each way approach a Gaussian.
    const int box = std::max(0, int(std::lround(blur * ratio / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        softShadowBoxPass(alpha, w, h, box, true);
        softShadowBoxPass(alpha, w, h, box, false);
    }
    const float o = float(std::clamp(opacity, 0.0, 1.0));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Black stays valid premultiplied at every alpha, so only alpha is computed.
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(alpha[std::size_t(y * w + x)] * o)), 0, 255));
    }
    // Set only after painting: the painter would otherwise apply the ratio on top of the explicit
    // scale.
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace softshadow
