#include "TestMain.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/PanelSlide.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMotion : public QObject {
    Q_OBJECT

    FrameClock& clock() { return FrameClock::shared(); }

private Q_SLOTS:
    void init()
    {
        clock().setManual(true);
        clock().reset();
        PanelSlide::resetForTesting();
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(true);
    }

    void cleanup() { Motion::setReducedOverride(std::nullopt); }

    // Durations over 0.2 s run 1.5 times faster; shorter ones stay.
    void scaling_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<double>("scaled");
        QTest::newRow("0.2 stays") << 0.2 << 0.2;
        QTest::newRow("0.21 speeds up") << 0.21 << 0.14;
        QTest::newRow("0.5") << 0.5 << 0.5 / 1.5;
        QTest::newRow("0.3 becomes 0.2") << 0.3 << 0.2;
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void scaling()
    {
        QFETCH(double, nominal);
        QFETCH(double, scaled);
        QVERIFY(qFuzzyCompare(1 + Motion::t(nominal), 1 + scaled));
    }

    // The slide curve clamps its input and eases from 0 to 1, rising fast.
    void slideCurve()
    {
        QCOMPARE(Motion::slide(-1), 0.0);
        QCOMPARE(Motion::slide(0), 0.0);
        QCOMPARE(Motion::slide(1), 1.0);
        QCOMPARE(Motion::slide(2), 1.0);
        QVERIFY(Motion::slide(0.25) > 0.6);
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            const double value = Motion::slide(i / 100.0);
            QVERIFY(value >= last - 1e-9);
            last = value;
        }
    }

    // Springs come to rest at 1; a light damping overshoots, full damping does not.
    void springs()
    {
        const Animation bouncy = Animation::spring(0.4, 0.4);
        const Animation firm = Animation::spring(0.4, 1.0);
        QCOMPARE(bouncy.progress(0), 0.0);
        QCOMPARE(bouncy.progress(bouncy.duration()), 1.0);
        double peak = 0;
        double firmPeak = 0;
        for (double t = 0; t < 2; t += 0.005) {
            peak = std::max(peak, bouncy.progress(t));
            firmPeak = std::max(firmPeak, firm.progress(t));
        }
        QVERIFY(peak > 1.1);
        QVERIFY(firmPeak <= 1.0);
        QVERIFY(firm.duration() > 0.3 && firm.duration() < 1.5);
        QVERIFY(qFuzzyCompare(Motion::release().response(), 0.5 / 1.5));
        QCOMPARE(Motion::press().response(), 0.16);
        QCOMPARE(Motion::dim().duration(), 0.18);
    }

    // Reduced motion turns the press scales to 1 and leaves the springs alone.
    void reducedMotion()
    {
        QCOMPARE(Motion::pressScale(), 0.96);
        QCOMPARE(Motion::listPressScale(), 0.82);
        QCOMPARE(Motion::rowPressScale(), 0.985);
        const Animation release = Motion::release();
        Motion::setReducedOverride(true);
        QCOMPARE(Motion::pressScale(), 1.0);
        QCOMPARE(Motion::listPressScale(), 1.0);
        QCOMPARE(Motion::rowPressScale(), 1.0);
        QCOMPARE(Motion::release(), release);
    }

    // The desktop's setting is read from its file, and a change applies at once.
    void desktopSetting()
    {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        Motion::setReducedOverride(std::nullopt);
        QVERIFY(!Motion::reduced());
        {
            QFile file(config.filePath(u"kdeglobals"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[KDE]\nAnimationDurationFactor=0\n");
        }
        QVERIFY(Motion::reduced());
        QVERIFY(QFile::remove(config.filePath(u"kdeglobals"_s)));
        QVERIFY(!Motion::reduced());
        if (previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous);
    }

    // The animator follows the stepped clock along its curve and ends on its target.
    void animatorSteps()
    {
        Animator animator(0);
        int frames = 0;
        animator.start(0, 100, Animation::linear(0.5), [&] { ++frames; });
        QVERIFY(animator.isRunning());
        clock().advance(0.25);
        QVERIFY(std::abs(animator.value() - 50) < 4);
        clock().advance(0.3);
        QCOMPARE(animator.value(), 100.0);
        QVERIFY(!animator.isRunning());
        QVERIFY(frames >= 30);
        const int framesAtEnd = frames;
        clock().advance(0.5);
        QCOMPARE(frames, framesAtEnd);
    }

    // Retargeting starts from where the value stands.
    void animatorRetargets()
    {
        Animator animator(0);
        animator.start(0, 100, Animation::linear(1), {});
        clock().advance(0.5);
        const double midway = animator.value();
        animator.animateTo(0, Animation::linear(1), {});
        clock().advance(1.0 / 60);
        QVERIFY(animator.value() < midway && animator.value() > midway - 5);
    }

    // Under reduced motion, or with animations off, a start jumps to the end.
    void animatorJumps()
    {
        Motion::setReducedOverride(true);
        Animator animator(0);
        int frames = 0;
        animator.start(0, 1, Motion::modalIn(), [&] { ++frames; });
        QCOMPARE(animator.value(), 1.0);
        QVERIFY(!animator.isRunning());
        QCOMPARE(frames, 1);
        Motion::setReducedOverride(false);
        Animator::setAnimationsEnabled(false);
        animator.start(1, 0, Motion::modalIn(), {});
        QCOMPARE(animator.value(), 0.0);
        Animator::setAnimationsEnabled(true);
    }

    // An animator destroyed mid-flight leaves the clock.
    void animatorDestroyed()
    {
        {
            Animator animator;
            animator.start(0, 1, Animation::linear(1), {});
        }
        clock().advance(0.1); // would crash if the frame still called in
    }

    // Overlapping slides merge: active until the newer one ends, settled posted once.
    void overlappingSlides()
    {
        QSignalSpy settled(&PanelSlide::shared(), &PanelSlide::settled);
        QList<double> holds;
        PanelSlide::setRedrawHold([&](double seconds) { holds << seconds; });
        PanelSlide::begin(0.3); // 0.2 s scaled
        clock().advance(0.1);
        PanelSlide::begin(0.3);
        clock().advance(0.15);
        QVERIFY(PanelSlide::active());
        QCOMPARE(settled.count(), 0);
        clock().advance(0.06);
        QVERIFY(!PanelSlide::active());
        QCOMPARE(settled.count(), 1);
        clock().advance(1);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(holds.size(), 2);
        QVERIFY(qFuzzyCompare(holds.first(), 0.25));
    }

    // A short slide is not scaled; its text hold lasts 0.05 s longer than it.
    void shortSlide()
    {
        QSignalSpy settled(&PanelSlide::shared(), &PanelSlide::settled);
        QList<double> holds;
        PanelSlide::setRedrawHold([&](double seconds) { holds << seconds; });
        PanelSlide::begin(0.1);
        QVERIFY(PanelSlide::active());
        QCOMPARE(holds.size(), 1);
        QVERIFY(qFuzzyCompare(holds.first(), 0.15));
        clock().advance(0.09);
        QCOMPARE(settled.count(), 0);
        clock().advance(0.02);
        QCOMPARE(settled.count(), 1);
    }

    // The real clock ticks by itself and runs waiting work (no stepping).
    void realClockRunsWork()
    {
        clock().setManual(false);
        bool ran = false;
        clock().schedule(0, [&] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    }
};

TOLVA_TEST_MAIN(TestMotion)
#include "tst_Motion.moc"
