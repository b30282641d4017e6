/*
 * Saves the gallery as a PNG in a temporary directory, reads the file back and checks its size,
 * how many colours it holds and one pixel near each top corner, then keeps a copy as an artefact.
 */
#include "Gallery.h"
#include "TestArtefacts.h"
#include "TestMain.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The gallery draws both schemes with real content and saves a PNG.
    void screenshot()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"gallery.png"_s);
        QVERIFY(Gallery::saveScreenshot(path));
        QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 800 && image.height() > 600);
        // Drawn, not blank: both grounds and many colours appear.
        QSet<QRgb> colours;
        // Reading each third pixel both ways is enough to count colours, at a ninth of the reads.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 200, qPrintable(QString::number(colours.size())));
        QCOMPARE(QColor(image.pixel(4, 4)).name(), u"#191919"_s);
        QCOMPARE(QColor(image.pixel(image.width() - 4, 4)).name(), u"#ffffff"_s);
        QVERIFY(Artefacts::keep(image, u"gallery.png"_s));
    }
};

TOLVA_TEST_MAIN(TestGallery)
#include "tst_Gallery.moc"
