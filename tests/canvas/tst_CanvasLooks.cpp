/*
 * Draws the gallery scene offscreen for each pairing of light or dark with an event text size,
 * then counts the distinct colours inside each element's rectangle. Qt Test runs init before every
 * data row, so each starts from a reset, manually driven frame clock. One scene supplies both the
 * layer tree to render and the rectangles to inspect, which are scaled by two to match the image's
 * pixels.
 */
#include "GalleryCanvas.h"
#include "PaintCheckSupport.h"
#include "TestMain.h"

#include "canvas/Layer.h"
#include "canvas/LayerRenderer.h"
#include "model/core/ViewOptions.h"
#include "ui/style/FrameClock.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// Lets the enum travel through QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(EventTextSize)

// Every element look drawn offscreen: fails when drawing fails (nothing drawn,
// or an element left blank), never on pixel differences.
class TestCanvasLooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every frame and every render of a tree equals the same state painted from nothing.
    void initTestCase() { painttest::turnOn(); }
    void init()
    {
        FrameClock::shared().setManual(true);
        FrameClock::shared().reset();
    }

    void everyLookDraws_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<EventTextSize>("size");
        for (bool dark : { false, true }) {
            for (EventTextSize size : allEventTextSizes())
                QTest::addRow("%s, %s", dark ? "dark" : "light", qPrintable(title(size))) << dark << size;
        }
    }

    void everyLookDraws()
    {
        QFETCH(bool, dark);
        QFETCH(EventTextSize, size);
        const GalleryCanvas::Scene scene = GalleryCanvas::scene(dark, size, 560);
        const QSize pixels = scene.root->frame().size().toSize() * 2;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!image.isNull());
        image.setDevicePixelRatio(2);
        // A new QImage holds uninitialised pixels, which would count as colours below.
        image.fill(Qt::transparent);
        LayerRenderer::render(*scene.root, image);
        // Without this, an empty element list would pass the loop unchecked.
        QVERIFY(scene.elements.size() > 10);
        for (const QRectF& element : scene.elements) {
            // Rounds outwards to whole pixels: x 10.3 and width 5 become 20.6 to 30.6, so columns
            // 20 to 30 are read.
            const QRect area = QRectF(element.topLeft() * 2, element.size() * 2).toAlignedRect();
            QSet<QRgb> colours;
            for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
                for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
            }
            // A flat fill over a flat ground gives two colours, so a blank element fails.
            QVERIFY2(colours.size() > 2,
                qPrintable(
                    u"element at %1, %2 drew %3 colours"_s.arg(element.x()).arg(element.y()).arg(colours.size())));
        }
    }
};

TOLVA_TEST_MAIN(TestCanvasLooks)
#include "tst_CanvasLooks.moc"
