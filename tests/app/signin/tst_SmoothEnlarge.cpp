#include "TestMain.h"
#include "app/signin/SmoothEnlarge.h"

#include "ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Rising and falling slopes, as steep as a mesh's quarter-size picture gets
// and steeper, in every channel.
int slope(int v)
{
    return std::min(255, std::abs(v % 512 - 256));
}

QImage sample(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(slope(x * 13 + y * 5), slope(x * 3 + y * 21 + 100), slope((x + y) * 9 + 300)));
    }
    return image;
}

// What QPainter's smooth scaling makes of it.
QImage scaledByQt(const QImage& small, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), small);
    return image;
}

} // namespace

class SmoothEnlargeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Enlarged by whole and by odd factors, edges included, the picture is
    // QPainter's smooth scaling of it, to the rounding of the weights (in
    // sixteenths: within a thirty-second of the step between two pixels).
    void matchesSmoothScaling_data()
    {
        QTest::addColumn<QSize>("small");
        QTest::addColumn<QSize>("size");
        QTest::newRow("four times") << QSize(35, 23) << QSize(140, 92);
        QTest::newRow("not quite four times") << QSize(36, 23) << QSize(141, 90);
        QTest::newRow("eight times, twice as dense") << QSize(20, 12) << QSize(160, 96);
        QTest::newRow("one way only") << QSize(30, 40) << QSize(30, 160);
        QTest::newRow("a single column") << QSize(1, 9) << QSize(4, 36);
    }
    void matchesSmoothScaling()
    {
        QFETCH(QSize, small);
        QFETCH(QSize, size);
        const QImage picture = sample(small);
        QImage large;
        smoothEnlarge(picture, large, size);
        QCOMPARE(large.size(), size);
        QCOMPARE(large.format(), picture.format());
        QVERIFY2(imagetest::largestDifference(large, scaledByQt(picture, size)) <= 3,
            qPrintable(QString::number(imagetest::largestDifference(large, scaledByQt(picture, size)))));
    }

    // The image of the last frame is written over, not made again.
    void reusesItsImage()
    {
        QImage large;
        smoothEnlarge(sample(QSize(10, 10)), large, QSize(40, 40));
        const uchar* bits = large.constBits();
        smoothEnlarge(sample(QSize(10, 10)), large, QSize(40, 40));
        QCOMPARE(large.constBits(), bits);
    }

    // Nothing to enlarge, or nowhere to: no picture.
    void emptyInputs()
    {
        QImage large(QSize(5, 5), QImage::Format_RGB32);
        smoothEnlarge(QImage(), large, QSize(40, 40));
        QVERIFY(large.isNull());
        smoothEnlarge(sample(QSize(4, 4)), large, QSize(0, 10));
        QVERIFY(large.isNull());
    }
};

TOLVA_TEST_MAIN(SmoothEnlargeTest)
#include "tst_SmoothEnlarge.moc"
