#pragma once

#include <QImage>
#include <QSize>

/// Enlarges `small` (32 bits a pixel) to `size` pixels into `large` by
/// bilinear interpolation, pixel centres on pixel centres and edges held, as
/// QPainter's smooth scaling does, on the calling thread. `large` is reused
/// when it already has that size and format.
///
/// Qt hands a large smooth scale to its thread pool in bands and waits for
/// them, so a frame's time depends on how soon idle threads wake; this runs in
/// two passes of fixed weights (a row across, then two rows blended down),
/// each source row enlarged across once.
void smoothEnlarge(const QImage& small, QImage& large, QSize size);
