/*
 * Splits each row of a premultiplied picture into opaque and blended runs, and draws them into an
 * image's pixels. The constructor scans the rows in order and records where the runs of each
 * begin, which lets draw() go straight to the rows inside the clip. Large, mostly clear pictures
 * also get their run pixels copied into one array, read in place of the picture. Otherwise draw()
 * reads the picture it is given, which must hold the same pixels as the one scanned.
 */
#include "canvas/PictureRuns.h"

#include <QImage>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Each of the four channels of `x` times `a` / 255, rounded as QPainter rounds.
inline std::uint32_t runsByteMul(std::uint32_t x, std::uint32_t a)
{
    // Two channels are multiplied at once, each with 16 bits of room, so neither spills into the
    // other.
    std::uint32_t t = (x & 0xff00ff) * a;
    // Divides by 255 with shifts and rounds to nearest: 128 × 127 = 16256, plus 63 and 128 is
    // 16447, and shifted by 8 that gives 64 (the exact quotient is 63.75).
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Source over for `n` premultiplied pixels.
void runsBlend(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0x00ff);
    const __m128i half = _mm_set1_epi16(0x0080);
    // Takes four pixels at a time from unaligned addresses, since a run may start at any pixel;
    // the loop below finishes the last few.
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i alpha = _mm_srli_epi32(src, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        alpha = _mm_sub_epi16(low, alpha); // 255 - alpha, in each half of a pixel
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), alpha);
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, low), alpha);
        ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
        rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
        const __m128i under = _mm_or_si128(_mm_andnot_si128(low, ag), _mm_srli_epi16(rb, 8));
        // Byte sums cannot overflow for premultiplied pixels: a source channel is at most alpha,
        // and the scaled one under it at most 255 - alpha.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(src, under));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t p = s[i];
        if (p >= 0xff000000)
            d[i] = p;
        else if (p != 0)
            d[i] = p + runsByteMul(d[i], 255 - (p >> 24));
    }
}

// Opaque stretches shorter than this are blended with the pixels around them;
// clear gaps shorter than the other are blended over (a clear pixel changes nothing).
constexpr int shortestCopy = 16;
constexpr int shortestGap = 8;
// Pictures of this many pixels or more keep the pixels of their runs together
// when those are a quarter of them or fewer.
constexpr qsizetype packedFrom = 256 * 256;

} // namespace

PictureRuns::PictureRuns(const QImage& picture)
{
    Q_ASSERT(picture.format() == QImage::Format_ARGB32_Premultiplied);
    const int w = picture.width();
    const int h = picture.height();
    m_rowStart.reserve(std::size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        // A row without runs gets the same start as the next one: starts 0, 2, 2 mean that row 1
        // is empty.
        m_rowStart.push_back(std::uint32_t(m_runs.size()));
        const auto* p = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        int x = 0;
        while (x < w) {
            while (x < w && p[x] == 0)
                ++x;
            if (x == w)
                break;
            const int start = x;
            int end = x;
            while (end < w) {
                if (p[end] != 0) {
                    ++end;
                    continue;
                }
                int gap = end;
                while (gap < w && p[gap] == 0 && gap - end < shortestGap)
                    ++gap;
                // Clear pixels that reach the row's end are not joined, so a run ends on a pixel
                // that is not clear.
                if (gap < w && p[gap] != 0) {
                    end = gap;
                    continue;
                }
                break;
            }
            // Splits the stretch by opacity. 10 translucent, 20 opaque and 5 translucent pixels
            // become three runs; with only 12 opaque ones in the middle, all 27 stay one blended
            // run.
            int blendFrom = start;
            for (int i = start; i < end;) {
                if (p[i] < 0xff000000) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && p[j] >= 0xff000000)
                    ++j;
                if (j - i >= shortestCopy) {
                    if (i > blendFrom)
                        m_runs.push_back({ blendFrom, i - blendFrom, false, 0 });
                    m_runs.push_back({ i, j - i, true, 0 });
                    blendFrom = j;
                }
                i = j;
            }
            if (end > blendFrom)
                m_runs.push_back({ blendFrom, end - blendFrom, false, 0 });
            x = end;
        }
    }
    // The closing entry lets the last row find its end at row + 1 like the others.
    m_rowStart.push_back(std::uint32_t(m_runs.size()));
    qsizetype covered = 0;
    for (const Run& run : m_runs)
        covered += run.length;
    // Both limits must hold: a 1000 × 1000 picture is packed when its runs cover 250000 pixels or
    // fewer, bridged clear ones included.
    if (qsizetype(w) * h >= packedFrom && covered * 4 <= qsizetype(w) * h) {
        m_packed.reserve(std::size_t(covered));
        for (int y = 0; y < h; ++y) {
            const auto* p = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
            for (std::uint32_t r = m_rowStart[std::size_t(y)]; r < m_rowStart[std::size_t(y) + 1]; ++r) {
                Run& run = m_runs[r];
                run.packed = std::uint32_t(m_packed.size());
                m_packed.insert(m_packed.end(), p + run.x, p + run.x + run.length);
            }
        }
    }
}

void PictureRuns::draw(const QImage& picture, uchar* bits, qsizetype stride, QPoint at, const QRect& clip) const
{
    // A default-made object has no row entries, so this is -1 and the loop is not entered.
    const int rows = int(m_rowStart.size()) - 1;
    const int top = std::max(clip.top(), at.y());
    // QRect's bottom and right are inclusive; adding 1 makes them exclusive ends.
    const int bottom = std::min(clip.bottom() + 1, at.y() + rows);
    const int left = clip.left();
    const int right = clip.right() + 1;
    const uchar* source = picture.constBits();
    const qsizetype sourceStride = picture.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        const int row = y - at.y();
        const auto* s = reinterpret_cast<const std::uint32_t*>(source + row * sourceStride);
        auto* d = reinterpret_cast<std::uint32_t*>(bits + y * stride);
        for (std::uint32_t r = m_rowStart[std::size_t(row)]; r < m_rowStart[std::size_t(row) + 1]; ++r) {
            const Run& run = m_runs[r];
            const int from = std::max(left, at.x() + run.x);
            const int to = std::min(right, at.x() + run.x + run.length);
            if (to <= from) {
                // Runs lie left to right, so one starting past the clip ends the row, while one
                // wholly left of it is just skipped.
                if (at.x() + run.x >= right)
                    break;
                continue;
            }
            // With the picture at x 10, a run at 5 and from = 20, this is column 10 of the
            // picture's row, or pixel 5 of the packed run.
            const std::uint32_t* sp
                = m_packed.empty() ? s + (from - at.x()) : m_packed.data() + run.packed + (from - at.x() - run.x);
            if (run.opaque)
                std::memcpy(d + from, sp, std::size_t(to - from) * sizeof(std::uint32_t));
            else
                runsBlend(d + from, sp, to - from);
        }
    }
}

qsizetype PictureRuns::bytes() const
{
    // Counts reserved capacity, not just the entries in use, and leaves out the object itself.
    return qsizetype(m_runs.capacity() * sizeof(Run) + m_rowStart.capacity() * sizeof(std::uint32_t)
        + m_packed.capacity() * sizeof(std::uint32_t));
}
