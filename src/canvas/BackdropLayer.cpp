/*
 * Blurs what an image already holds under the layer's frame and paints the result back in the same
 * place. paintBackdrop() copies that area, shrinks it, runs boxPass() over the small copy along
 * rows and columns, and stretches it to full size. The painter must already have drawn everything
 * that should appear in the blur.
 */
#include "canvas/BackdropLayer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box-blur pass along rows (horizontal) or columns, `r` pixels each side, edges repeated.
void boxPass(QImage& image, int r, bool horizontal)
{
    // The sums slide along the line: each step adds the pixel entering the window and takes away
    // the one leaving it, so the cost does not grow with `r`. With r = 1, the values 0, 90, 0
    // become 30, 30, 30.
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<QRgb> line(static_cast<std::size_t>(length), 0);
    const auto at = [&](int lineIndex, int i) -> QRgb& {
        return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(lineIndex))[i]
                          : reinterpret_cast<QRgb*>(image.scanLine(i))[lineIndex];
    };
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        // The line is copied first because results overwrite the image while later windows still
        // need the old values.
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = at(l, i);
        int sums[4] = { 0, 0, 0, 0 };
        const auto add = [&](QRgb px, int sign) {
            sums[0] += sign * qAlpha(px);
            sums[1] += sign * qRed(px);
            sums[2] += sign * qGreen(px);
            sums[3] += sign * qBlue(px);
        };
        const auto pixel = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
        for (int i = -r; i <= r; ++i)
            add(pixel(i), 1);
        for (int i = 0; i < length; ++i) {
            at(l, i) = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            add(pixel(i + r + 1), 1);
            add(pixel(i - r), -1);
        }
    }
}

} // namespace

void BackdropLayer::setRadius(double radius)
{
    if (radius != m_radius)
        changing([&] { m_radius = radius; });
}

void BackdropLayer::setScale(double scale)
{
    if (scale != m_scale)
        changing([&] { m_scale = scale; });
}

void BackdropLayer::paintBackdrop(QPainter& painter) const
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return;
    const QImage& target = *static_cast<QImage*>(device);
    const QSizeF size = frame().size();
    const QTransform toDevice = painter.deviceTransform();
    const QRect source = toDevice.mapRect(QRectF(QPointF(0, 0), size)).toAlignedRect().intersected(target.rect());
    if (source.isEmpty())
        return;
    const double reduce = std::clamp(m_scale, 0.05, 1.0);
    // At least one pixel each way, so boxPass() never gets an empty line.
    const QSize small(std::max(1, int(std::lround(source.width() * reduce))),
        std::max(1, int(std::lround(source.height() * reduce))));
    QImage blurred = target.copy(source)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Three box passes each way come close to a Gaussian of the radius.
    const double pixelsPerPoint = toDevice.m11() > 0 ? toDevice.m11() : 1;
    // The radius is turned into pixels of the reduced copy: 4 points at one pixel per point and
    // scale 0.25 give 0.59, rounded to 1.
    const int r = std::max(1, int(std::lround(m_radius * pixelsPerPoint * reduce / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(blurred, r, true);
        boxPass(blurred, r, false);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // `source` is already in device coordinates, so the layer's transform must not apply to it
    // again.
    painter.setWorldTransform(QTransform());
    painter.drawImage(QRectF(source), blurred);
    painter.restore();
}
