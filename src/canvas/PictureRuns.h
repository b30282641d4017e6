#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

class QImage;

/// A premultiplied picture's rows as runs of opaque pixels (copied) and of
/// translucent ones (blended), its clear pixels left out, and the source-over
/// drawing of it straight into a premultiplied image. The pixels come out as
/// QPainter's source-over draws them at full opacity; what it saves is the
/// per-call and per-row work of the paint engine, and reading and blending the
/// clear parts of a mostly clear picture (a day's grid lines).
class PictureRuns {
public:
    PictureRuns() = default;
    /// The runs of `picture`, which must be `QImage::Format_ARGB32_Premultiplied`.
    explicit PictureRuns(const QImage& picture);

    /// Draws the picture these runs were made of, its top left pixel at `at`,
    /// into the pixels of a premultiplied image (`bits`, `stride` bytes a row),
    /// within `clip` (the image's pixels; it must lie inside the image).
    void draw(const QImage& picture, uchar* bits, qsizetype stride, QPoint at, const QRect& clip) const;

    qsizetype bytes() const;

private:
    struct Run {
        std::int32_t x;
        std::int32_t length;
        bool opaque;
        std::uint32_t packed; // where its pixels start in m_packed, if kept there
    };
    std::vector<Run> m_runs;
    // The runs' pixels one after another, kept when they are a small part of a
    // large picture: read in order, rather than a few pixels a row far apart.
    std::vector<std::uint32_t> m_packed;
    std::vector<std::uint32_t> m_rowStart; // a row's first run; one more entry than rows
};
