// The window-wide chrome: grounds, stripes, the backdrop tint, hover tips and the tip overlay.

#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/grid/EditStateSection.h"

#include "app/chrome/BehindBlur.h"
#include "app/chrome/ChromeGround.h"
#include "app/chrome/FaceCache.h"
#include "app/chrome/WindowGround.h"
#include "app/window/HoverTip.h"
#include "app/window/TipOverlay.h"
#include "app/window/ViewEnvironment.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Delivers the event synchronously, so its handlers have run by the time this returns. The three
// points are the local, scene and global positions; all are the same dummy (1, 1), so only the
// receiving widget matters.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

// A leave carries no position. Sending it by hand lets a test choose the order of enters and
// leaves freely.
void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Sends a press and a release at the widget's centre.
void chromeClick(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A window with the model in its environment and two tipped buttons.
struct TipStage {
    QWidget window;
    // Both start without a parent; adding them to the window's layout reparents them, so the
    // window deletes them.
    QWidget* a = new QWidget;
    QWidget* b = new QWidget;

    explicit TipStage(CalendarModel& model)
    {
        ViewEnvironment::setModel(&window, &model);
        auto* layout = new QVBoxLayout(&window);
        // The margins keep the buttons away from the window's origin, so a position local to a
        // button can't pass for one in window coordinates.
        layout->setContentsMargins(10, 20, 10, 10);
        a->setFixedSize(40, 20);
        b->setFixedSize(40, 20);
        layout->addWidget(a);
        layout->addWidget(b);
        window.resize(200, 120);
        window.show();
    }
};

} // namespace

// The tests share process-wide state: the theme, the motion override and the frame clock. Where a
// model is used, it is declared before the window so that it outlives the widgets that refer to
// it.
class TestChrome : public ModelSuite {
    Q_OBJECT

protected:
    // With the clock in manual mode, fades move only by the amounts given to advance(), not by
    // real time. The motion override is pinned to false so that the fades run whatever the
    // machine's own setting.
    void setUpTest() override
    {
        Theme::resetForTesting();
        Motion::setReducedOverride(false);
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
    }

private Q_SLOTS:
    // A face is drawn once while its size, ratio and key stay; a change of any
    // one draws it again, on a clear image.
    void faceCacheDrawsOnChange()
    {
        FaceCache cache;
        int draws = 0;
        const auto draw = [&draws](QPainter& painter) {
            ++draws;
            painter.fillRect(QRect(0, 0, 4, 4), Qt::red);
        };
        // A 10×8 face at ratio 2 is 20×16 pixels. The 4×4 fill covers 8×8 of them, so pixel (2, 2)
        // is red and the far corner (19, 15) must stay transparent.
        const QImage first = cache.face(QSize(10, 8), 2, 7, draw);
        QCOMPARE(first.size(), QSize(20, 16));
        QCOMPARE(first.devicePixelRatio(), 2.0);
        QCOMPARE(QColor::fromRgba(first.pixel(2, 2)), QColor(Qt::red));
        QCOMPARE(qAlpha(first.pixel(19, 15)), 0);
        // Equal cache keys mean the same image data was handed back, which a redraw with identical
        // pixels would not give.
        QCOMPARE(cache.face(QSize(10, 8), 2, 7, draw).cacheKey(), first.cacheKey());
        QCOMPARE(draws, 1);
        // From here each call changes one argument: size, then ratio, then key. The last call
        // repeats the one before it to show that the newest face was kept.
        cache.face(QSize(11, 8), 2, 7, draw);
        QCOMPARE(draws, 2);
        cache.face(QSize(11, 8), 1, 7, draw);
        QCOMPARE(draws, 3);
        cache.face(QSize(11, 8), 1, 8, draw);
        QCOMPARE(draws, 4);
        cache.face(QSize(11, 8), 1, 8, draw);
        QCOMPARE(draws, 4);
    }

    // QtTest runs this slot once after the last test, wherever it is declared. It undoes the
    // manual clock and removes the motion override rather than setting it to another value.
    void cleanupTestCase()
    {
        FrameClock::shared().setManual(false);
        Motion::setReducedOverride(std::nullopt);
    }

    // The stripe rule: 45° bands, half of each period covered.
    void stripePredicate_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // The rows can be read by x − y: 0 and 8 are inside, 9 and −4 fall in gaps, 17.5 is in the
        // next band. (10.5, 10.5) has the same difference as (0.5, 0.5).
        QTest::newRow("origin") << QPointF(0.5, 0.5) << true;
        QTest::newRow("along the band") << QPointF(10.5, 10.5) << true;
        QTest::newRow("just inside") << QPointF(8, 0) << true;
        QTest::newRow("gap") << QPointF(9, 0) << false;
        QTest::newRow("gap below the band") << QPointF(0, 4) << false;
        QTest::newRow("next period") << QPointF(17.5, 0) << true;
        // Here x − y is −9. std::fmod keeps the sign of its dividend, so a rule built on it must
        // wrap negative differences into the period.
        QTest::newRow("negative side") << QPointF(0, 9) << true;
    }
    void stripePredicate()
    {
        QFETCH(QPointF, point);
        QTEST(WindowGround::inStripe(point), "inside");
    }

    // The tile is drawn from the rule, once per flag, in the flag's colour.
    void stripeTile()
    {
        const QBrush& light = WindowGround::stripes(true);
        // Comparing addresses shows that repeated calls return the same brush, not an equal copy.
        QCOMPARE(&WindowGround::stripes(true), &light);
        QVERIFY(&WindowGround::stripes(false) != &light);
        const QImage tile = light.textureImage();
        QCOMPARE(tile.size(), QSize(WindowGround::tileSide, WindowGround::tileSide));
        // Pixels are judged at their centres, so pixel (0, 0) is tested at (0.5, 0.5). The check
        // is for any alpha above zero because the stripe is very faint: 0.03 of 255 is about 8.
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                QCOMPARE(qAlpha(tile.pixel(x, y)) > 0, WindowGround::inStripe(QPointF(x + 0.5, y + 0.5)));
        QCOMPARE(WindowGround::stripeColour(true), QColor::fromRgbF(1, 1, 1, 0.03f));
        QCOMPARE(WindowGround::stripeColour(false), QColor::fromRgbF(0, 0, 0, 0.035f));
    }

    // Light stripes over a dark ground: by the scheme over the tint, by luminance over the colour.
    void stripeFlag_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("blackDark");
        QTest::addColumn<bool>("light");
        QTest::newRow("opaque light") << false << false << false << false;
        QTest::newRow("opaque dark") << false << true << false << true;
        QTest::newRow("opaque black") << false << true << true << true;
        QTest::newRow("translucent light") << true << false << false << false;
        QTest::newRow("translucent dark") << true << true << false << true;
    }
    void stripeFlag()
    {
        QFETCH(bool, translucent);
        QFETCH(bool, dark);
        QFETCH(bool, blackDark);
        // The black variant is theme state and not an argument, so it has to be set before the
        // call.
        Theme::setBlackDark(blackDark);
        QTEST(WindowGround::stripesLight(translucent, dark), "light");
        Theme::setBlackDark(false);
    }

    // Without a model the stored setting decides; the window ground never stripes then.
    void groundsWithoutModel()
    {
        ChromeGround chrome(false);
        WindowGround ground(false);
        QCOMPARE(chrome.colour().name(), u"#eaf0de"_s);
        // The same chrome object is asked again after the switch, so its colour must follow the
        // setting and not be fixed at construction.
        Theme::setTranslucent(true);
        QCOMPARE(chrome.colour().alpha(), 0);
        QVERIFY(ground.translucentGround());
        ground.show();
        QVERIFY(!ground.showsStripes());
    }

    // With a model: clear while translucent or replaced; stripes fade in and out over 0.35 s.
    void groundsFollowTheModel()
    {
        CalendarModel model;
        QWidget window;
        ViewEnvironment::setModel(&window, &model);
        auto* chrome = new ChromeGround(true, &window);
        auto* ground = new WindowGround(true, &window);
        window.show();
        QCOMPARE(chrome->colour().name(), u"#212a28"_s);
        QVERIFY(!ground->showsStripes());

        model.editState().assignEdit(EditState { u"s1"_s });
        // The sidebar counts as replaced once there is both an edit and this width report.
        model.calendarWidthChanged(1000, true);
        QVERIFY(model.sidebarReplaced());
        ModelEnvironment::settle();
        QCOMPARE(chrome->colour().alpha(), 0);
        // The fade lasts 0.35 s: 0.1 lands inside it, and the further 0.3 makes 0.4, past its end.
        FrameClock::shared().advance(0.1);
        QVERIFY(ground->stripeOpacity() > 0 && ground->stripeOpacity() < 1);
        FrameClock::shared().advance(0.3);
        QCOMPARE(ground->stripeOpacity(), 1.0);

        model.editState().assignEdit(std::nullopt);
        ModelEnvironment::settle();
        QCOMPARE(chrome->colour().name(), u"#212a28"_s);
        FrameClock::shared().advance(0.4);
        // QCOMPARE's fuzzy match gives no slack against zero, so the fade must end at exactly 0.
        QCOMPARE(ground->stripeOpacity(), 0.0);

        // The edit is gone by now, so a clear ground can only come from the preference.
        model.preferences().setTranslucentSidebar(true);
        ModelEnvironment::settle();
        QCOMPARE(chrome->colour().alpha(), 0);
        QVERIFY(ground->translucentGround());
    }

    // The backdrop tint: solid over an opaque window, see-through over a translucent one.
    void behindBlurTint()
    {
        QCOMPARE(BehindBlur::tint(false, false, true).alpha(), 255);
        QVERIFY(BehindBlur::tint(true, true, true).alpha() < 255);
        // Only the third argument differs between these two calls, and true must give the lower
        // alpha.
        QVERIFY(BehindBlur::tint(true, true, false).alpha() > BehindBlur::tint(true, true, true).alpha());
        BehindBlur blur(BehindBlur::Material::sidebar, 10, true);
        QCOMPARE(blur.radius(), 10.0);
        QCOMPARE(blur.currentTint().alpha(), 255);
    }

    // The last writer wins; a leave or click clears only its own text.
    void tipOwnership()
    {
        CalendarModel model;
        TipStage stage(model);
        HoverTip::attach(stage.a, u"Today"_s);
        HoverTip::attach(stage.b, u"Next week"_s);
        enter(stage.a);
        QVERIFY(model.tip());
        QCOMPARE(model.tip()->text, u"Today"_s);
        QCOMPARE(model.tip()->rect, HoverTip::frameInWindow(stage.a));
        QCOMPARE(model.tip()->rect.topLeft(), QPointF(stage.a->mapTo(&stage.window, QPoint())));
        enter(stage.b);
        // The current text is already "Next week", so a's late leave, which stands for "Today",
        // must not clear it.
        leave(stage.a); // reported after B's enter
        QCOMPARE(model.tip()->text, u"Next week"_s);
        chromeClick(stage.a);
        QCOMPARE(model.tip()->text, u"Next week"_s);
        chromeClick(stage.b);
        QVERIFY(!model.tip());
        enter(stage.b);
        leave(stage.b);
        QVERIFY(!model.tip());
    }

    // Disabled or covered, entering never sets a tip (and clears one of the same text).
    void tipDisabledOrCovered()
    {
        CalendarModel model;
        TipStage stage(model);
        HoverTip* tip = HoverTip::attach(stage.a, u"Today"_s, false);
        HoverTip::attach(stage.b, u"Today"_s);
        enter(stage.a);
        QVERIFY(!model.tip());
        enter(stage.b);
        QVERIFY(model.tip());
        // Ownership goes by text and not by widget, so even the disabled a clears the tip that b
        // set.
        leave(stage.a); // the same text: cleared by either
        QVERIFY(!model.tip());
        // Enabling the tip first leaves the covering sheet as the only thing that can block the
        // next enter.
        tip->setEnabled(true);
        model.setSheet(Sheet::Settings);
        QVERIFY(model.calendarCovered());
        enter(stage.a);
        QVERIFY(!model.tip());
    }

    // The overlay fades the bubble in and out over Motion::t(0.4), under the tip's frame.
    void tipOverlayTiming()
    {
        CalendarModel model;
        QWidget window;
        window.resize(300, 200);
        auto* overlay = new TipOverlay(&model, &window);
        window.show();
        QCOMPARE(overlay->geometry(), window.rect());
        // The overlay spans the whole window, so without this attribute it would take the mouse
        // events meant for the widgets beneath it.
        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QRectF frame(100, 10, 40, 30);
        // Horizontally the centre is 100 + 40 / 2 = 120. The frame's bottom is 10 + 30 = 40, and
        // the bubble's centre sits 18 below that, at 58.
        QCOMPARE(TipOverlay::bubbleCenter(frame), QPointF(120, 58));
        model.setTip(Tip { u"Today"_s, frame });
        ModelEnvironment::settle();
        QVERIFY(overlay->shown());
        FrameClock::shared().advance(0.1);
        QVERIFY(overlay->opacity() > 0 && overlay->opacity() < 1);
        // 0.1 + 0.2 brings the clock to 0.3 s, so Motion::t(0.4) must come to no more than that.
        FrameClock::shared().advance(0.2);
        QCOMPARE(overlay->opacity(), 1.0);
        model.setTip(std::nullopt);
        ModelEnvironment::settle();
        FrameClock::shared().advance(0.1);
        // Clearing the tip only starts the fade; the overlay counts as shown until its opacity
        // reaches 0.
        QVERIFY(overlay->shown()); // still fading
        QVERIFY(overlay->opacity() < 1);
        FrameClock::shared().advance(0.2);
        QCOMPARE(overlay->opacity(), 0.0);
        QVERIFY(!overlay->shown());
        window.resize(400, 300);
        QCOMPARE(overlay->geometry(), window.rect());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included below, after
// the class definition.
TOLVA_TEST_MAIN(TestChrome)
#include "tst_Chrome.moc"
