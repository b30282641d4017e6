#include "app/signin/SmoothEnlarge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Weights are in sixteenths, so that both passes stay within 16 bits a value
// (an enlargement by four falls on them exactly: 2, 6, 10 and 14).
constexpr std::uint16_t whole = 16;

// Where an output pixel's centre falls between two source pixels: the first
// of them and the second's weight in sixteenths.
struct Tap {
    int first = 0;
    int second = 0;
    std::uint16_t weight = 0;
};

std::vector<Tap> taps(int from, int to)
{
    std::vector<Tap> result(std::size_t(std::max(to, 0)));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double at = (i + 0.5) * step - 0.5;
        Tap& tap = result[std::size_t(i)];
        if (at <= 0) {
            tap = { 0, 0, 0 };
        } else if (at >= from - 1) {
            tap = { from - 1, from - 1, 0 };
        } else {
            const int first = int(at);
            tap = { first, first + 1, std::uint16_t(std::lround((at - first) * whole)) };
            if (tap.weight == whole)
                tap = { first + 1, first + 1, 0 };
        }
    }
    return result;
}

// A pixel's four bytes, each in a 16-bit lane of its own, so that one
// multiplication weighs all four (16 × 255 leaves the lanes apart).
std::uint64_t spread(std::uint32_t pixel)
{
    return (std::uint64_t(pixel & 0xffu)) | (std::uint64_t(pixel & 0xff00u) << 8)
        | (std::uint64_t(pixel & 0xff0000u) << 16) | (std::uint64_t(pixel & 0xff000000u) << 24);
}

// A source row enlarged across: each byte times 16, in the lanes of a pixel's
// word (in memory, the bytes' order).
void across(const std::uint32_t* source, int width, const std::vector<Tap>& columns,
    std::vector<std::uint64_t>& spreadRow, std::vector<std::uint64_t>& row)
{
    for (int x = 0; x < width; ++x)
        spreadRow[std::size_t(x)] = spread(source[x]);
    std::uint64_t* out = row.data();
    for (const Tap& tap : columns)
        *out++ = spreadRow[std::size_t(tap.first)] * std::uint64_t(whole - tap.weight)
            + spreadRow[std::size_t(tap.second)] * std::uint64_t(tap.weight);
}

} // namespace

void smoothEnlarge(const QImage& small, QImage& large, QSize size)
{
    if (small.isNull() || small.depth() != 32 || size.isEmpty()) {
        large = QImage();
        return;
    }
    if (large.size() != size || large.format() != small.format())
        large = QImage(size, small.format());
    if (large.isNull())
        return;
    const std::vector<Tap> columns = taps(small.width(), size.width());
    const std::vector<Tap> rows = taps(small.height(), size.height());
    auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(small.constScanLine(y)); };
    const std::size_t values = std::size_t(size.width()) * 4;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "lanes are read as bytes in memory order");
    // The two source rows the output row lies between, enlarged across.
    std::vector<std::uint64_t> spreadRow(std::size_t(small.width()));
    std::vector<std::uint64_t> upper(std::size_t(size.width()));
    std::vector<std::uint64_t> lower(std::size_t(size.width()));
    int upperRow = -1;
    int lowerRow = -1;
    for (int y = 0; y < size.height(); ++y) {
        const Tap& tap = rows[std::size_t(y)];
        if (upperRow != tap.first) {
            if (lowerRow == tap.first) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                across(row(tap.first), small.width(), columns, spreadRow, upper);
                upperRow = tap.first;
            }
        }
        if (lowerRow != tap.second) {
            across(row(tap.second), small.width(), columns, spreadRow, lower);
            lowerRow = tap.second;
        }
        const std::uint16_t down = tap.weight;
        const std::uint16_t keep = whole - down;
        const auto* a = reinterpret_cast<const std::uint16_t*>(upper.data());
        const auto* b = reinterpret_cast<const std::uint16_t*>(lower.data());
        std::uint8_t* out = large.scanLine(y);
        // At most 16 × 16 × 255 + 128: the sums fit 16 bits, eight or more values a step.
        for (std::size_t i = 0; i < values; ++i)
            out[i] = std::uint8_t(std::uint16_t(std::uint16_t(a[i] * keep) + std::uint16_t(b[i] * down) + 128) >> 8);
    }
}
