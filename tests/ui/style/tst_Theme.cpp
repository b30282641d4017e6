/*
 * Pins the exact colours, opacities and contrast ratios that Theme and TolvaPalette hand out, and
 * how ColorScheme passes a light or dark scheme down a widget tree. Theme's blackDark and
 * translucent switches are shared by the whole process, so tests flip them freely and init() puts
 * them back before the next test or data row. Contrast checks lay a translucent ink over its
 * ground first, then measure the result with TextInk against the ratios named in RGB. Settings are
 * read and written through AppProfile, in a temporary home set up before the first test.
 */
#include "TestMain.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include "shared/AppProfile.h"

#include <QTemporaryDir>
#include <QTest>

#include <QWidget>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString hexOf(const QColor& colour)
{
    // HexRgb leaves the alpha out, so a translucent colour compares equal to its opaque twin.
    // Where opacity matters it needs a check of its own.
    return colour.name(QColor::HexRgb);
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // These must be set before AppProfile is first used, so that settings, data and cache land
        // in the temporary directory and not in the home of whoever runs the tests. The directory
        // goes away with the test object.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
    }

    // Qt Test runs this before each test function and each data row. Several tests end with
    // blackDark still on, and paletteGround(), for one, expects the plain dark ground when it
    // starts.
    void init() { Theme::resetForTesting(); }

    // translucent starts from the profile's setting, read once; absent reads as off.
    void translucentFromSettings()
    {
        // init() has just cleared Theme's cached answer, so the first translucent() call below is
        // the one that reads this profile's settings.
        AppProfile::resetForTesting({ u"tolva"_s, u"-profile"_s, u"themes"_s }, AppProfile::mainBundleId());
        QVERIFY(!Theme::translucent());
        AppProfile::defaults().set(u"translucentSidebar"_s, true);
        QVERIFY(!Theme::translucent()); // already read
        Theme::resetForTesting();
        QVERIFY(Theme::translucent());
        // The stored key outlives this test, and the next Theme reset would read it as on.
        AppProfile::defaults().remove(u"translucentSidebar"_s);
    }

    // Black tick on swatches brighter than 0.7 luminance, white on the rest and on unreadable text.
    void swatchTicks()
    {
        const QStringList black { u"#fff4a9"_s, u"#71e1df"_s, u"#ebebeb"_s };
        // Fixes the number of swatches, so that adding one makes someone decide whether its tick
        // is black or white.
        QCOMPARE(Theme::swatches().size(), 11);
        for (const QString& swatch : Theme::swatches()) {
            const QColor expected = black.contains(swatch) ? QColor(Qt::black) : QColor(Qt::white);
            QVERIFY2(Theme::swatchTick(swatch) == expected, qPrintable(swatch));
        }
        QCOMPARE(Theme::swatchTick(u"not a colour"), QColor(Qt::white));
        // The WCAG relative luminance of this colour is only about 0.63, so RGB::luminance() is a
        // different measure and the 0.7 threshold cannot be carried over to a WCAG value.
        QVERIFY(RGB::fromHex(QStringView(u"#71e1df"))->luminance() > 0.7);
    }

    // blackDark turns the dark grounds black and leaves the light ones alone.
    void blackDark()
    {
        QCOMPARE(Theme::window(true).hex(), u"#212a28"_s);
        QCOMPARE(Theme::darkSurface().hex(), u"#242424"_s);
        QCOMPARE(Theme::sidebarLine(true).hex(), u"#3a3330"_s);
        QCOMPARE(Theme::columnLine(true).hex(), u"#1f1f1f"_s);
        Theme::setBlackDark(true);
        QCOMPARE(Theme::window(true), RGB::black());
        QCOMPARE(Theme::surface(true), RGB::black());
        QCOMPARE(Theme::header(true), RGB::black());
        QCOMPARE(Theme::sidebarLine(true).hex(), u"#1f1b19"_s);
        QCOMPARE(Theme::columnLine(true).hex(), u"#141414"_s);
        // The light values are read while blackDark is still on, which is what shows that the
        // switch does not reach them.
        QCOMPARE(Theme::window(false).hex(), u"#eaf0de"_s);
        QCOMPARE(Theme::surface(false).hex(), u"#ffffff"_s);
        QCOMPARE(Theme::columnLine(false).hex(), u"#f1f3f5"_s);
    }

    // The translucent sidebar only changes light chrome.
    void translucent()
    {
        Theme::setTranslucent(false);
        QVERIFY(!Theme::onMaterial(false));
        // The first opacity is for plain chrome, the second for chrome on the translucent
        // material. The second is returned only where onMaterial() holds for the scheme, so dark
        // chrome keeps 0.6 even with the switch on.
        QCOMPARE(Theme::chromeInk(0.6, 0.8, false), 0.6);
        Theme::setTranslucent(true);
        QVERIFY(Theme::onMaterial(false));
        QVERIFY(!Theme::onMaterial(true));
        QCOMPARE(Theme::chromeInk(0.6, 0.8, false), 0.8);
        QCOMPARE(Theme::chromeInk(0.6, 0.8, true), 0.6);
        QVERIFY(Theme::lightChrome(false));
        QVERIFY(!Theme::lightChrome(true));
    }

    void fixedColours()
    {
        QCOMPARE(Theme::red().hex(), u"#ff5f57"_s);
        QCOMPARE(Theme::structureDefault().hex(), u"#238be6"_s);
        QCOMPARE(Theme::slotDefault().hex(), u"#7fa289"_s);
        QCOMPARE(Theme::gray().front().hex(), u"#f8f9fa"_s);
        QCOMPARE(Theme::gray().back().hex(), u"#212529"_s);
        QCOMPARE(Theme::darkScale().front().hex(), u"#c9c9c9"_s);
        QCOMPARE(Theme::darkScale().back().hex(), u"#141414"_s);
        // The tolerance lets through the rounding of QColor's 16-bit channels but not an alpha
        // kept in 8 bits: 0.12 would become 31/255, about 0.1216, which is off by more than 0.001.
        QVERIFY(std::abs(Theme::hairline().alphaF() - 0.12f) < 0.001f);
        // rgb() reports an opaque alpha whatever the colour's own is, so the mask leaves just red,
        // green and blue, here all zero.
        QCOMPARE(Theme::hairline().rgb() & 0xffffff, 0u);
        QCOMPARE(hexOf(Theme::icon(true)), u"#d6d6d6"_s);
        QCOMPARE(Theme::group(true), QColor::fromRgbF(1, 1, 1, 0.08f));
        QCOMPARE(hexOf(ovNow()), RGB::now().hex());
    }

    // The canvas's secondary inks are dimmed on purpose but read at 2:1 on the
    // ground of each scheme (black included); today's weekday, in the current
    // time's red, reads as a label.
    void canvasInks()
    {
        for (const bool dark : { false, true }) {
            for (const RGB& ground :
                dark ? QList<RGB> { *RGB::fromHex(u"#242424"), RGB::black() } : QList<RGB> { RGB::white() }) {
                // Has to come before the inks are read, since their opacity depends on the ground
                // in use. It is turned off again for the grounds that are not black.
                Theme::setBlackDark(ground == RGB::black());
                const QColor on = toColor(ground);
                // The inks are translucent, so each is first blended onto the ground; the contrast
                // is that of the colour which ends up on screen.
                const auto ratio = [&](const QColor& ink) { return TextInk::contrast(TextInk::over(on, ink), on); };
                QVERIFY2(ratio(Theme::gutterInk(dark)) >= 2.0, qPrintable(ground.hex()));
                QVERIFY2(ratio(Theme::weekdayInk(dark, true)) >= 2.0, qPrintable(ground.hex()));
                QVERIFY2(ratio(Theme::dayNumberInk(dark, true)) >= 2.0, qPrintable(ground.hex()));
                QVERIFY2(ratio(toColor(RGB::now())) >= RGB::readableRatio, qPrintable(ground.hex()));
                // A past day's weekday stays the dimmest, below its number and a coming day's weekday.
                QVERIFY(ratio(Theme::weekdayInk(dark, true)) < ratio(Theme::dayNumberInk(dark, true)));
                QVERIFY(ratio(Theme::weekdayInk(dark, true)) < ratio(Theme::weekdayInk(dark, false)));
            }
        }
    }

    // A past weekday's ink (21 % of the scheme's ink, under 2:1 on each
    // header) takes on each ground the least opacity that reads at 2:1: a
    // hundredth less would not.
    void pastWeekdayInk_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("black");
        QTest::addColumn<double>("alpha");
        // The opacities follow from the 2:1 rule. On black, (L + 0.05) / 0.05 = 2 gives L = 0.05,
        // so the blended ink must reach a grey of about 63 out of 255, and 0.27 is the first
        // hundredth that gets there.
        QTest::newRow("white") << false << false << 0.35;
        QTest::newRow("#242424") << true << false << 0.24;
        QTest::newRow("black") << true << true << 0.27;
    }
    void pastWeekdayInk()
    {
        QFETCH(bool, dark);
        QFETCH(bool, black);
        QFETCH(double, alpha);
        Theme::setBlackDark(black);
        const QColor on = toColor(Theme::header(dark));
        const QColor ink = Theme::weekdayInk(dark, true);
        // Only the opacity may be raised to reach the ratio; the ink's own colour stays that of
        // the scheme.
        QCOMPARE(ink.rgb(), toColor(dark ? Theme::inkDark() : Theme::ink()).rgb());
        // Opacities move in steps of 0.01, so a tolerance of 0.002 absorbs rounding and still
        // tells neighbouring steps apart.
        QVERIFY(std::abs(ink.alphaF() - alpha) < 0.002);
        QVERIFY(TextInk::contrast(TextInk::over(on, ink), on) >= RGB::dimmedRatio);
        QColor less = ink;
        less.setAlphaF(float(alpha - 0.01));
        QVERIFY(TextInk::contrast(TextInk::over(on, less), on) < RGB::dimmedRatio);
        less.setAlphaF(0.21f);
        QVERIFY(TextInk::contrast(TextInk::over(on, less), on) < RGB::dimmedRatio);
    }

    // Every token takes its dark value in the dark scheme and its light value in the light one.
    void paletteTokens_data()
    {
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QString>("darkHex");
        QTest::addColumn<QString>("lightHex");
        // Qt Test calls a _data function before init() runs for its first row, so these colours
        // are read under whatever Theme state the previous test left. A token that follows
        // blackDark, as ground() does, therefore does not belong in this table.
        const TolvaPalette d(true);
        const TolvaPalette l(false);
        QTest::newRow("card") << d.card() << l.card() << u"#1f1f1f"_s << u"#ffffff"_s;
        QTest::newRow("field") << d.field() << l.field() << u"#2b2b2b"_s << u"#ebeae8"_s;
        QTest::newRow("primary") << d.primary() << l.primary() << u"#82372e"_s << u"#b84a3c"_s;
        QTest::newRow("switchOn") << d.switchOn() << l.switchOn() << u"#96581d"_s << u"#d27a2c"_s;
        QTest::newRow("segmentTrack") << d.segmentTrack() << l.segmentTrack() << u"#000000"_s << u"#fbe5bf"_s;
        QTest::newRow("header2") << d.header2() << l.header2() << u"#ffffff"_s << u"#000000"_s;
        QTest::newRow("glyph") << d.glyph() << l.glyph() << u"#595959"_s << u"#a6a6a6"_s;
        QTest::newRow("listSecondary") << d.listSecondary() << l.listSecondary() << u"#939393"_s << u"#8c8c8c"_s;
        QTest::newRow("placeholder") << d.placeholder() << l.placeholder() << u"#595959"_s << u"#a6a6a6"_s;
        QTest::newRow("segmentText") << d.segmentText() << l.segmentText() << u"#999999"_s << u"#a08c70"_s;
    }

    void paletteTokens()
    {
        QFETCH(QColor, dark);
        QFETCH(QColor, light);
        QFETCH(QString, darkHex);
        QFETCH(QString, lightHex);
        QCOMPARE(hexOf(dark), darkHex);
        QCOMPARE(hexOf(light), lightHex);
        // The hex comparison above ignores alpha, so a dark token turned translucent would slip
        // past it.
        QCOMPARE(dark.alphaF(), 1.0f);
    }

    // The prompt ink keeps its grey wherever it reads at 2:1 (a field, a
    // card, the light chips); on the dark chips (1.8:1 and 1.5:1) it is
    // lightened there alone, a hundredth less not reading.
    void placeholderOn_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("box");
        QTest::addColumn<bool>("changed");
        for (const bool dark : { false, true }) {
            const TolvaPalette p(dark);
            const char* scheme = dark ? "dark" : "light";
            QTest::addRow("%s field", scheme) << dark << p.field() << false;
            QTest::addRow("%s card", scheme) << dark << p.card() << false;
            // The last column expects a change just in the dark scheme: the light chips keep the
            // plain grey.
            QTest::addRow("%s chip", scheme) << dark << p.chip() << dark;
            QTest::addRow("%s focused chip", scheme) << dark << p.chipFocused() << dark;
        }
    }
    void placeholderOn()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, box);
        QFETCH(bool, changed);
        const TolvaPalette palette(dark);
        // As drawn: the box's opacity and the channels in whole 8-bit steps.
        const QColor ground(TextInk::over(palette.card(), QColor::fromRgba(box.rgba())).rgb());
        const QColor own = palette.placeholder();
        const QColor ink = palette.placeholderOn(box);
        QVERIFY2(TextInk::contrast(ink, ground) >= RGB::dimmedRatio, qPrintable(ink.name()));
        // The ink may change exactly when the plain grey fails. On the dark chip, white at 0.1
        // over #1f1f1f gives a ground near #353535, where #595959 reads at about 1.75:1, so a
        // change is expected.
        QCOMPARE(TextInk::contrast(own, ground) < RGB::dimmedRatio, changed);
        if (!changed) {
            QCOMPARE(ink.rgb(), own.rgb());
            return;
        }
        // The ink moves away from its ground: toward black on a bright one, toward white on a dark
        // one such as the dark chips.
        const QColor toward = TextInk::luminance(ground) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
        int step = 1;
        // Recovers how many hundredths placeholderOn() mixed in, by trying each until the colour
        // matches. From #595959 to white a step is 1.66 levels out of 255, so no two steps give
        // the same colour. On the dark chip it stops at 6: five hundredths read at about 1.99:1,
        // six at 2.04:1.
        while (step <= 100 && mix(own, toward, step / 100.0).rgb() != ink.rgb())
            ++step;
        // A step of 101 means no match, so the ink was not a whole number of hundredths from the
        // grey toward that end.
        QVERIFY(step <= 100);
        QVERIFY(TextInk::contrast(mix(own, toward, (step - 1) / 100.0), ground) < RGB::dimmedRatio);
    }

    void paletteOpacities()
    {
        const TolvaPalette dark(true);
        const TolvaPalette light(false);
        QCOMPARE(light.segmentOnEdge().alpha(), 0);
        // QColor equality compares 16-bit channels, alpha included, so the expected colour is
        // built with fromRgbF; an 8-bit hex value would differ slightly.
        QCOMPARE(dark.chip(), QColor::fromRgbF(1, 1, 1, 0.1f));
        QCOMPARE(light.divider(), QColor::fromRgbF(0, 0, 0, 0.06f));
        QCOMPARE(dark.backdrop().alphaF(), 0.4f);
        QCOMPARE(dark.segmentOn().alphaF(), 0.57f);
        QCOMPARE(dark.segmentOn().green(), 70);
        QCOMPARE(dark.listSecondaryOpacity(), 0.5);
        QCOMPARE(light.listSecondaryOpacity(), 0.8);
    }

    // ground is the one token that follows blackDark, and only in the dark scheme.
    void paletteGround()
    {
        const TolvaPalette before(true);
        QCOMPARE(hexOf(before.ground()), u"#191919"_s);
        Theme::setBlackDark(true);
        QCOMPARE(hexOf(TolvaPalette(true).ground()), u"#000000"_s);
        // Works because ground() asks Theme at each call instead of keeping the colour from
        // construction.
        QCOMPARE(hexOf(before.ground()), u"#000000"_s); // a palette made before the switch follows it
        QCOMPARE(hexOf(TolvaPalette(false).ground()), u"#ffffff"_s);
        QCOMPARE(hexOf(TolvaPalette(true).card()), u"#1f1f1f"_s);
    }

    // mix blends every channel, alpha included, and holds t to 0...1.
    void mixColours_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("start") << 0.0 << QColor::fromRgbF(0, 0.2f, 1, 0);
        QTest::newRow("end") << 1.0 << QColor::fromRgbF(1, 0.6f, 0, 1);
        // Each channel is averaged on its own, without weighting by alpha: red is (0 + 1) / 2 =
        // 0.5. Blending premultiplied colours would give red 1 here, as the start colour is fully
        // clear.
        QTest::newRow("half") << 0.5 << QColor::fromRgbF(0.5f, 0.4f, 0.5f, 0.5f);
        QTest::newRow("below") << -2.0 << QColor::fromRgbF(0, 0.2f, 1, 0);
        QTest::newRow("above") << 3.0 << QColor::fromRgbF(1, 0.6f, 0, 1);
    }

    void mixColours()
    {
        QFETCH(double, t);
        QFETCH(QColor, expected);
        const QColor mixed = mix(QColor::fromRgbF(0, 0.2f, 1, 0), QColor::fromRgbF(1, 0.6f, 0, 1), t);
        // Compared as 8-bit hex text, so that small floating-point differences in the blend do not
        // count.
        QCOMPARE(mixed.name(QColor::HexArgb), expected.name(QColor::HexArgb));
    }

    // A widget draws in the nearest scheme set on it or its ancestors.
    void schemeIsInherited()
    {
        QWidget window;
        auto* panel = new QWidget(&window);
        auto* leaf = new QWidget(panel);
        ColorScheme::setDark(&window, true);
        QVERIFY(ColorScheme::isDark(leaf));
        QVERIFY(TolvaPalette::of(leaf).dark());
        ColorScheme::setDark(panel, false);
        QVERIFY(!ColorScheme::isDark(leaf));
        QVERIFY(ColorScheme::isDark(&window));
        // The app's scheme is kept apart from the one a widget draws in: the window was set dark
        // above, yet no app scheme is found until setAppDark() is called. It is then inherited in
        // the same way.
        QCOMPARE(ColorScheme::appDark(leaf), std::nullopt);
        ColorScheme::setAppDark(&window, true);
        QCOMPARE(ColorScheme::appDark(leaf), std::optional<bool>(true));
        // nullopt removes the panel's own scheme rather than choosing one, so the leaf falls back
        // to the window's dark.
        ColorScheme::setDark(panel, std::nullopt);
        QVERIFY(ColorScheme::isDark(leaf));
    }

    // Widgets that resolve colours once hear of a scheme change as a palette
    // change, even when one of them rebuilds its children on hearing it; the
    // same scheme set again tells nobody.
    void schemeChangeIsAPaletteChange()
    {
        struct Rebuilding : QWidget {
            using QWidget::QWidget;
            int heard = 0;
            void changeEvent(QEvent* event) override
            {
                if (event->type() == QEvent::PaletteChange) {
                    ++heard;
                    // Deletes the whole subtree while the change is still being announced. Code
                    // that announces it must not hold on to plain pointers to widgets collected
                    // beforehand, as these may be gone by the time it reaches them.
                    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
                    new QWidget(new QWidget(this));
                }
                QWidget::changeEvent(event);
            }
        };
        QWidget window;
        auto* card = new Rebuilding(&window);
        // Two levels deep, so that the rebuild destroys a grandchild as well as a direct child.
        // The window on the stack owns everything created here.
        new QWidget(new QWidget(card));
        struct Counting : QWidget {
            using QWidget::QWidget;
            int heard = 0;
            void changeEvent(QEvent* event) override
            {
                heard += event->type() == QEvent::PaletteChange ? 1 : 0;
                QWidget::changeEvent(event);
            }
        };
        // Sits beside the rebuilding card, so its count shows that the rebuild neither loses nor
        // repeats the notice for other widgets.
        auto* leaf = new Counting(&window);

        ColorScheme::setDark(&window, true);
        // Exactly one: the children the card creates while handling the event must not cause it to
        // be told again.
        QCOMPARE(card->heard, 1);
        QCOMPARE(leaf->heard, 1);
        ColorScheme::setDark(&window, true);
        QCOMPARE(leaf->heard, 1);
        // Clearing the window's scheme is announced like setting one.
        ColorScheme::setDark(&window, std::nullopt);
        QCOMPARE(leaf->heard, 2);
    }
};

TOLVA_TEST_MAIN(TestTheme)
#include "tst_Theme.moc"
