#pragma once

// Comparing pictures in tests.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace imagetest {

/// The largest difference of any channel between two pictures (256 when
/// their sizes differ), read as 32-bit pixels whatever their format.
inline int largestDifference(const QImage& first, const QImage& second)
{
    if (first.size() != second.size())
        return 256;
    const QImage a = first.depth() == 32 ? first : first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.depth() == 32 ? second : second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max(
                { largest, std::abs(qRed(left[x]) - qRed(right[x])), std::abs(qGreen(left[x]) - qGreen(right[x])),
                    std::abs(qBlue(left[x]) - qBlue(right[x])), std::abs(qAlpha(left[x]) - qAlpha(right[x])) });
        }
    }
    return largest;
}

} // namespace imagetest
