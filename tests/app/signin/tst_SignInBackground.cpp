#include "TestMain.h"
#include "app/signin/SignInBackground.h"
#include "app/signin/TolvaMesh.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include "ImageDifference.h"

#include <QPainter>
#include <QTest>

#include <cmath>

class SignInBackgroundTest : public QObject {
    Q_OBJECT

    static void run(double seconds) { FrameClock::shared().advance(seconds); }

private Q_SLOTS:
    void initTestCase()
    {
        FrameClock::shared().setManual(true);
        Motion::setReducedOverride(false);
    }
    void init()
    {
        FrameClock::shared().reset();
        Motion::setReducedOverride(false);
    }

    // The sRGB transfer function, both sides of its joint.
    void linear_data()
    {
        QTest::addColumn<double>("encoded");
        QTest::addColumn<double>("linear");
        QTest::newRow("black") << 0.0 << 0.0;
        QTest::newRow("the joint") << 0.04045 << 0.04045 / 12.92;
        QTest::newRow("half") << 0.5 << 0.21404114;
        QTest::newRow("the salmon's red") << 0.9 << 0.78741235;
        QTest::newRow("white") << 1.0 << 1.0;
    }
    void linear()
    {
        QFETCH(double, encoded);
        QFETCH(double, linear);
        QVERIFY(std::abs(mesh::linear(encoded) - linear) < 1e-6);
        QVERIFY(std::abs(mesh::encoded(float(linear)) - encoded * 255) <= 1);
    }

    // The colour table: 16 colours in order, in linear light.
    void colors()
    {
        const mesh::Colors& colors = SignInBackground::colors();
        QCOMPARE(colors[0], 0.0f);
        QCOMPARE(colors[6 * 3], mesh::linear(0.9));
        QCOMPARE(colors[6 * 3 + 1], mesh::linear(0.45));
        QCOMPARE(colors[13 * 3 + 2], mesh::linear(0.0217));
        QCOMPARE(colors[15 * 3 + 2], 0.0f);
    }

    // The drawn picture is the mesh at each pixel's centre, blended in linear light.
    void pictureFollowsTheMesh()
    {
        QImage picture;
        const QSizeF size(1400, 900);
        SignInBackground::render(picture, size, 3.5, false);
        QCOMPARE(picture.size(), QSize(350, 225));
        for (const QPoint pixel : { QPoint(0, 0), QPoint(120, 80), QPoint(349, 224), QPoint(200, 30) }) {
            const QPointF pos((pixel.x() + 0.5) * 4, (pixel.y() + 0.5) * 4);
            const mesh::Linear c = tolvaMesh(pos, size, 3.5f, 1.0f, SignInBackground::colors());
            const QRgb drawn = picture.pixel(pixel);
            QCOMPARE(qRed(drawn), mesh::encoded(c.r));
            QCOMPARE(qGreen(drawn), mesh::encoded(c.g));
            QCOMPARE(qBlue(drawn), mesh::encoded(c.b));
        }
        // A blend of the table's colours: never brighter than its brightest.
        const mesh::Linear c = tolvaMesh(QPointF(700, 450), size, 3.5f, 1.0f, SignInBackground::colors());
        QVERIFY(c.r >= 0 && c.r <= mesh::linear(0.9));
        QVERIFY(c.g >= 0 && c.g <= mesh::linear(0.45));
    }

    // The widget shows its picture enlarged smoothly over all of itself,
    // after a resize too.
    void showsThePictureEnlarged()
    {
        SignInBackground backdrop;
        backdrop.resize(400, 300);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        backdrop.resize(416, 240);
        QImage expected(backdrop.size(), QImage::Format_RGB32);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(expected.rect()), backdrop.picture());
        }
        const QImage shown = backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int most = imagetest::largestDifference(shown, expected);
        QVERIFY2(most <= 2, qPrintable(QString::number(most)));

        // Hidden, it lets go of its pixels; shown again, it paints them anew.
        backdrop.hide();
        QVERIFY(backdrop.shownPixels().isNull());
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        backdrop.grab();
        QCOMPARE(backdrop.shownPixels().size(), backdrop.size());
    }

    // The mesh moves with time, and holds still with no motion.
    void motion()
    {
        QImage a;
        QImage b;
        SignInBackground::render(a, QSizeF(400, 300), 1, false);
        SignInBackground::render(b, QSizeF(400, 300), 5, false);
        QVERIFY(a != b);
        SignInBackground::render(a, QSizeF(400, 300), 1, true);
        SignInBackground::render(b, QSizeF(400, 300), 5, true);
        QCOMPARE(a, b);
    }

    // Frames come at most 30 times a second, only while the window can be
    // seen; the clock runs on while hidden.
    void frames()
    {
        SignInBackground backdrop;
        backdrop.resize(400, 300);
        QVERIFY(backdrop.testAttribute(Qt::WA_TransparentForMouseEvents));
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        QVERIFY(backdrop.animating());
        int pictures = 0;
        double shown = backdrop.shownTime();
        for (int i = 0; i < 60; ++i) {
            run(1.0 / 60.0);
            if (backdrop.shownTime() != shown)
                ++pictures;
            shown = backdrop.shownTime();
        }
        QVERIFY2(pictures <= 30 && pictures >= 25, qPrintable(QString::number(pictures)));

        backdrop.hide();
        QVERIFY(!backdrop.animating());
        shown = backdrop.shownTime();
        run(2);
        QCOMPARE(backdrop.shownTime(), shown);

        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        run(0.1);
        QVERIFY(backdrop.shownTime() > shown + 2); // it goes on from the clock's time

        backdrop.setWindowState(Qt::WindowMinimized);
        QVERIFY(!backdrop.animating());
    }

    // Under reduced motion the picture stands still, and moves again after.
    void reducedMotion()
    {
        SignInBackground backdrop;
        backdrop.resize(200, 100);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        Motion::setReducedOverride(true);
        run(0.1);
        QVERIFY(!backdrop.animating());
        const double shown = backdrop.shownTime();
        run(0.5);
        QCOMPARE(backdrop.shownTime(), shown);
        Motion::setReducedOverride(false);
        run(1.1);
        QVERIFY(backdrop.animating());
    }
};

TOLVA_TEST_MAIN(SignInBackgroundTest)
#include "tst_SignInBackground.moc"
