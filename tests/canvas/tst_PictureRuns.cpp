/*
 * Draws pictures over a noisy background twice, once with QPainter and once with PictureRuns
 * writing straight into the image memory, and requires identical pixels. The helpers build the
 * pictures, from random stretches to thin lines and a rounded box, and the data rows place and
 * clip them. A PictureRuns is built from a picture and then given that same picture again to draw.
 */
#include "PaintCheckSupport.h"
#include "TestMain.h"
#include "canvas/PictureRuns.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A picture of every kind of pixel: clear, opaque and translucent, in short
// and long stretches and gaps.
QImage mixedPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The fixed seed repeats the same picture, so a failing row can be reproduced.
    QRandomGenerator random(73);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The outer loop has no step of its own: the inner one advances x and stops at the row's
        // end, which cuts the last stretch short. Since a stretch has at least one pixel, the loop
        // always ends, and every pixel of the uninitialised image gets written.
        for (int x = 0; x < size.width();) {
            const int length = 1 + int(random.bounded(40));
            const int kind = int(random.bounded(3));
            for (int i = 0; i < length && x < size.width(); ++i, ++x) {
                // Kind 0 is clear, kind 1 opaque, and kind 2 draws a new alpha from 1 to 254 for
                // each pixel, so a translucent stretch never holds a clear or opaque one.
                const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + int(random.bounded(254));
                row[x] = qPremultiply(
                    qRgba(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), alpha));
            }
        }
    }
    return image;
}

// A day's grid: thin translucent lines across a large clear picture (its
// pixels are kept packed).
QImage linesPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size is uninitialised, so it has to be cleared before anything is
    // blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
    // A line one point wide at a whole y straddles two pixel rows, and antialiasing gives each
    // about half of the pen's already low alpha.
    for (int y = 0; y < size.height(); y += 48)
        painter.drawLine(QPointF(20, y), QPointF(size.width(), y));
    // The step of 120.4 puts the lines at 20, 140.4, 260.8 and so on, so their coverage of the
    // pixel columns varies.
    for (double x = 20; x < size.width(); x += 120.4)
        painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    return image;
}

// A rounded box with a translucent border.
QImage boxPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 200, 120), 1.5));
    painter.setBrush(QColor(230, 120, 40));
    // The fractional edges give partly covered pixels along the sides as well as in the corners.
    // The inset leaves room for the half of the 1.5-wide pen that falls outside the rectangle.
    painter.drawRoundedRect(QRectF(QPointF(0.7, 0.4), QSizeF(size) - QSizeF(1.6, 1.2)), 6, 6);
    return image;
}

QImage background(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qPremultiply(qRgba(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)),
                int(random.bounded(256))));
    }
    return image;
}

} // namespace

class TestPictureRuns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    // Drawn straight into an image, a picture gives the pixels QPainter's
    // source over gives, wherever it lies and whatever the clip.
    void drawsAsThePainterDoes_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("clip");
        const QRect all(0, 0, 400, 300);
        QTest::newRow("mixed, inside") << mixedPicture(QSize(150, 90)) << QPoint(30, 40) << all;
        QTest::newRow("mixed, off the top left") << mixedPicture(QSize(150, 90)) << QPoint(-37, -21) << all;
        QTest::newRow("mixed, off the bottom right") << mixedPicture(QSize(150, 90)) << QPoint(301, 250) << all;
        QTest::newRow("mixed, clipped") << mixedPicture(QSize(150, 90)) << QPoint(30, 40) << QRect(55, 61, 73, 29);
        QTest::newRow("box") << boxPicture(QSize(71, 41)) << QPoint(12, 9) << all;
        // A clip of three columns, 40 to 42, cuts through the middle of the box, so stretches must
        // be entered and left part way.
        QTest::newRow("box, clipped through") << boxPicture(QSize(71, 41)) << QPoint(12, 9) << QRect(40, 0, 3, 300);
        QTest::newRow("lines") << linesPicture(QSize(390, 290)) << QPoint(4, 3) << all;
        QTest::newRow("lines, clipped") << linesPicture(QSize(390, 290)) << QPoint(-8, -100) << QRect(19, 47, 260, 151);
        QTest::newRow("clipped away") << mixedPicture(QSize(50, 50)) << QPoint(10, 10) << QRect(200, 200, 10, 10);
    }
    void drawsAsThePainterDoes()
    {
        QFETCH(QImage, picture);
        QFETCH(QPoint, at);
        QFETCH(QRect, clip);
        const QImage under = background(QSize(400, 300));

        QImage expected = under;
        {
            QPainter painter(&expected);
            painter.setClipRect(clip);
            painter.drawImage(at, picture);
        }
        QImage drawn = under;
        // The draw call gets a bare pointer and a row length but no image size, so the area is
        // first cut to the picture, the clip and the image. For the picture at (-37, -21) this
        // leaves 113 × 69 pixels from (0, 0).
        const QRect area = QRect(at, picture.size()) & clip & drawn.rect();
        if (!area.isEmpty())
            PictureRuns(picture).draw(picture, drawn.bits(), drawn.bytesPerLine(), at, area);
        QCOMPARE(drawn, expected);
    }

    // A clear picture has no runs and draws nothing.
    void clearPictureDrawsNothing()
    {
        QImage picture(64, 32, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const QImage under = background(QSize(80, 40));
        QImage drawn = under;
        // The area is the whole picture at (3, 4). It ends at 67 × 36, inside the 80 × 40 image,
        // so no cutting is needed.
        PictureRuns(picture).draw(picture, drawn.bits(), drawn.bytesPerLine(), QPoint(3, 4), QRect(3, 4, 64, 32));
        QCOMPARE(drawn, under);
    }
};

TOLVA_TEST_MAIN(TestPictureRuns)
#include "tst_PictureRuns.moc"
