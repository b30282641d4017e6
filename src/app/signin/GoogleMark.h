#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

/// The Google "G" mark from the image "GoogleG" (our own drawing, kept as an
/// SVG resource), 16 × 16 when shown on its own.
class GoogleMark : public QWidget {
    Q_OBJECT

public:
    explicit GoogleMark(QWidget* parent = nullptr);

    /// Draws the mark scaled into `frame`.
    static void paint(QPainter& painter, const QRectF& frame);
    /// Whether the image was found and read.
    static bool loaded();

    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
