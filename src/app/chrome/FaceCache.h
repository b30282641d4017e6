#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

#include <cstddef>

/// A small widget's face drawn once into an image and copied onto the screen
/// while nothing it is drawn from changes. Antialiased shapes cost far more
/// to fill than a copy, and the chrome is painted again on every frame of a
/// window resize while its faces stay the same.
class FaceCache {
public:
    /// The face for `size` at `ratio` device pixels a point; `key` stands for
    /// everything else the face is drawn from. `draw(QPainter&)` draws it on
    /// a clear image when one of them changed.
    template <typename Draw> const QImage& face(const QSize& size, double ratio, std::size_t key, Draw&& draw)
    {
        if (m_image.isNull() || m_size != size || m_ratio != ratio || m_key != key) {
            m_image = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::transparent);
            {
                QPainter painter(&m_image);
                draw(painter);
            }
            m_size = size;
            m_ratio = ratio;
            m_key = key;
        }
        return m_image;
    }

private:
    QImage m_image;
    QSize m_size;
    double m_ratio = 0;
    std::size_t m_key = 0;
};
