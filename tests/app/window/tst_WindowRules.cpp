// The main window's rules as plain functions: the layout's regions and
// derived values, the dock overhang, the panel outline, the chrome's tables
// and the pill and toast choices.
#include "TestMain.h"
#include "app/window/PanelGround.h"
#include "app/window/StatusBar.h"
#include "app/window/Toast.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowGeometry.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestWindowRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The panel's leading padding shrinks 5…0 as the sidebar passes 1…6 points.
    void leadingPadding_data()
    {
        QTest::addColumn<double>("sidebar");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<double>("padding");
        QTest::newRow("closed") << 0.0 << false << 6.0;
        for (int s = 1; s <= 6; ++s)
            QTest::addRow("sidebar %d", s) << double(s) << false << double(6 - s);
        QTest::newRow("half open") << 136.0 << false << 0.0;
        QTest::newRow("open") << 272.0 << false << 0.0;
        QTest::newRow("docked editor, sidebar closed") << 0.0 << true << 0.0;
    }
    void leadingPadding()
    {
        QFETCH(double, sidebar);
        QFETCH(bool, docked);
        QFETCH(double, padding);
        QCOMPARE(windowgeometry::leadingPadding(sidebar, docked), padding);
    }

    // The sidebar's width: away beats a reveal, a reveal beats the shown flag.
    void sidebarWidth_data()
    {
        QTest::addColumn<bool>("away");
        QTest::addColumn<double>("reveal");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("width");
        QTest::newRow("shown") << false << -1.0 << true << 272.0;
        QTest::newRow("hidden") << false << -1.0 << false << 0.0;
        QTest::newRow("revealing") << false << 100.0 << false << 100.0;
        QTest::newRow("revealing while shown") << false << 40.0 << true << 40.0;
        QTest::newRow("away while shown") << true << -1.0 << true << 0.0;
        QTest::newRow("away during a reveal") << true << 100.0 << true << 0.0;
    }
    void sidebarWidth()
    {
        QFETCH(bool, away);
        QFETCH(double, reveal);
        QFETCH(bool, shown);
        QFETCH(double, width);
        LayoutInput input;
        input.sidebarAway = away;
        input.sidebarShown = shown;
        if (reveal >= 0)
            input.sidebarReveal = reveal;
        QCOMPARE(windowgeometry::sidebarWidth(input), width);
    }

    // The region table for a 1000 × 800 window.
    void regions_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("status");
        QTest::addColumn<QRectF>("sidebar");
        QTest::addColumn<QRectF>("editor");
        QTest::addColumn<QRectF>("panel");
        QTest::addColumn<QRectF>("statusBar");
        QTest::addColumn<QRectF>("band");
        QTest::newRow("sidebar shown") << true << false << false << QRectF(0, 46, 272, 754) << QRectF(272, 0, 0, 800)
                                       << QRectF(272, 46, 722, 748) << QRectF(272, 800, 728, 0) << QRectF();
        QTest::newRow("sidebar hidden") << false << false << false << QRectF(0, 46, 0, 754) << QRectF(0, 0, 0, 800)
                                        << QRectF(6, 46, 988, 748) << QRectF(6, 800, 994, 0) << QRectF();
        // A docked editor takes the sidebar's place, from the top of the window.
        QTest::newRow("editor docked") << true << true << false << QRectF(0, 46, 0, 754) << QRectF(0, 0, 272, 800)
                                       << QRectF(272, 46, 722, 748) << QRectF(272, 800, 728, 0)
                                       << QRectF(0, 0, 272, 46);
        QTest::newRow("status bar") << true << false << true << QRectF(0, 46, 272, 754) << QRectF(272, 0, 0, 800)
                                    << QRectF(272, 46, 722, 718) << QRectF(272, 770, 728, 30) << QRectF();
    }
    void regions()
    {
        QFETCH(bool, shown);
        QFETCH(bool, docked);
        QFETCH(bool, status);
        LayoutInput input;
        input.window = QSizeF(1000, 800);
        input.sidebarShown = shown;
        input.editorDocked = docked;
        // The model reports the sidebar away while an editor is docked.
        input.sidebarAway = docked;
        input.statusShown = status;
        const LayoutRegions regions = windowgeometry::regions(input);
        QCOMPARE(regions.topBar, QRectF(0, 0, 1000, 46));
        QTEST(regions.sidebarColumn, "sidebar");
        QTEST(regions.dockedEditor, "editor");
        QTEST(regions.calendarPanel, "panel");
        QTEST(regions.statusBar, "statusBar");
        QTEST(regions.overhangBand, "band");
    }

    // The panel's bottom trailing corner runs parallel to the window's.
    void panelCorner_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("status");
        QTest::addColumn<double>("corner");
        QTest::newRow("extra rounded") << 17.0 << false << 11.0;
        QTest::newRow("standard") << 10.0 << false << 4.0;
        QTest::newRow("square") << 0.0 << false << 14.0;
        QTest::newRow("status bar, extra rounded") << 17.0 << true << 14.0;
        QTest::newRow("status bar, standard") << 10.0 << true << 14.0;
        QTest::newRow("status bar, square") << 0.0 << true << 14.0;
        QTest::newRow("small radius") << 3.0 << false << 0.0;
    }
    void panelCorner()
    {
        QFETCH(double, radius);
        QFETCH(bool, status);
        QFETCH(double, corner);
        QCOMPARE(windowgeometry::panelCorner(radius, status), corner);
    }

    // The docked editor's header clears the leading buttons unless they are
    // hidden or on the other side.
    void dockedHeaderInset()
    {
        const double three = WindowButtonLayout::room(3);
        QCOMPARE(windowgeometry::dockedHeaderInset(false, false, three), 99.0);
        QCOMPARE(windowgeometry::dockedHeaderInset(false, true, three), 99.0);
        QCOMPARE(windowgeometry::dockedHeaderInset(true, true, three), 99.0);
        QCOMPARE(windowgeometry::dockedHeaderInset(true, false, three), 0.0);
        QCOMPARE(windowgeometry::dockedHeaderInset(false, true, WindowButtonLayout::room(1)), 39.0);
        QCOMPARE(windowgeometry::dockedHeaderInset(false, true, 0), 0.0);
    }

    // The window width the layout asks for.
    void neededWidth()
    {
        QCOMPARE(windowgeometry::neededWidth(false, true), 340.0);
        QCOMPARE(windowgeometry::neededWidth(true, true), 1087.0);
        QCOMPARE(windowgeometry::neededWidth(true, false), 340.0);
    }

    // A tip's centre sits 18 below the middle of the control's bottom edge.
    void tipCentre() { QCOMPARE(windowgeometry::tipCentre(QRectF(100, 200, 40, 20)), QPointF(120, 238)); }

    // The overhang band stands on the row's top edge only with a width and a height.
    void dockOverhang_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("above");
        QTest::addColumn<QRectF>("bounds");
        QTest::newRow("no band") << 0.0 << 0.0 << 46.0 << QRectF(0, 0, 1000, 800);
        QTest::newRow("band") << 0.0 << 272.0 << 46.0 << QRectF(0, -46, 1000, 846);
        QTest::newRow("no height") << 100.0 << 272.0 << 0.0 << QRectF(0, 0, 1000, 800);
    }
    void dockOverhang()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(double, above);
        const QPainterPath path = DockOverhang { x, width, above }.path(QRectF(0, 0, 1000, 800));
        QTEST(path.boundingRect(), "bounds");
        if (width > 0 && above > 0) {
            QVERIFY(path.contains(QPointF(x + 1, -45)));
            QVERIFY(path.contains(QPointF(x + width - 1, -1)));
            QVERIFY(!path.contains(QPointF(x + width + 1, -1)));
        }
    }

    // The panel outline: three corners of one radius, the bottom trailing one its own.
    void panelOutline()
    {
        const QPainterPath path = PanelGround::roundedPath(QRectF(0, 0, 400, 300), 14, 11);
        // Just inside each corner's square: outside a 14 arc, inside an 11 one.
        QVERIFY(!path.contains(QPointF(1.5, 1.5)));
        QVERIFY(!path.contains(QPointF(398.5, 1.5)));
        QVERIFY(!path.contains(QPointF(1.5, 298.5)));
        QVERIFY(path.contains(QPointF(396, 296)));
        QVERIFY(!path.contains(QPointF(396, 4)));
        QVERIFY(path.contains(QPointF(200, 150)));
        const QPainterPath even = PanelGround::roundedPath(QRectF(0, 0, 400, 300), 14, 14);
        QVERIFY(!even.contains(QPointF(396, 296)));
    }

    // The corner radius by setting, window state and compositor.
    void cornerRadius_data()
    {
        QTest::addColumn<bool>("extra");
        QTest::addColumn<bool>("square");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<double>("radius");
        QTest::newRow("extra rounded") << true << false << true << 17.0;
        QTest::newRow("standard") << false << false << true << 10.0;
        QTest::newRow("maximised or full screen") << true << true << true << 0.0;
        QTest::newRow("standard, full screen") << false << true << true << 0.0;
        QTest::newRow("no compositor") << true << false << false << 0.0;
    }
    void cornerRadius()
    {
        QFETCH(bool, extra);
        QFETCH(bool, square);
        QFETCH(bool, compositor);
        QTEST(WindowChrome::radiusFor(extra, square, compositor), "radius");
    }

    // The rim: only extra rounded, rounded corners on a dark ground.
    void rim_data()
    {
        QTest::addColumn<bool>("extra");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("rim");
        QTest::newRow("dark ground") << true << 17.0 << true << 1;
        QTest::newRow("light ground") << true << 17.0 << false << 0;
        QTest::newRow("full screen") << true << 0.0 << true << 0;
        QTest::newRow("standard corners") << false << 10.0 << true << 0;
    }
    void rim()
    {
        QFETCH(bool, extra);
        QFETCH(double, radius);
        QFETCH(bool, dark);
        QTEST(WindowChrome::rimFor(extra, radius, dark), "rim");
    }

    // The "OVAppearance" override: exactly "dark" is dark.
    void appearance_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("expected"); // -1 none, 0 light, 1 dark
        QTest::newRow("dark") << u"dark"_s << true << 1;
        QTest::newRow("light") << u"light"_s << true << 0;
        QTest::newRow("capitalised") << u"Dark"_s << true << 0;
        QTest::newRow("empty") << QString() << true << 0;
        QTest::newRow("absent") << QString() << false << -1;
    }
    void appearance()
    {
        QFETCH(QString, stored);
        QFETCH(bool, present);
        QFETCH(int, expected);
        const std::optional<bool> dark
            = WindowChrome::appearanceFrom(present ? std::optional<QString>(stored) : std::nullopt);
        QCOMPARE(dark.has_value(), expected >= 0);
        if (dark)
            QCOMPARE(*dark, expected == 1);
    }

    // A stored rounded-corners value that is not a flag counts as on.
    void extraRoundedStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("false as text") << QVariant(u"false"_s) << false;
        QTest::newRow("a number") << QVariant(0) << true;
        QTest::newRow("other text") << QVariant(u"no"_s) << true;
    }
    void extraRoundedStored()
    {
        QFETCH(QVariant, stored);
        QTEST(WindowChrome::extraRoundedFrom(stored), "on");
    }

    // Buttons are centred in the 46 row, halves rounding down the page.
    void buttonY_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        QTest::newRow("16") << 16 << 15;
        QTest::newRow("14") << 14 << 16;
        QTest::newRow("15") << 15 << 16;
    }
    void buttonY()
    {
        QFETCH(int, height);
        QTEST(WindowChrome::buttonY(height), "y");
    }

    // Pill text: black on colours brighter than 0.6, white at 0.6 and below;
    // the edge only on near-white. The fill is the colour wherever its text
    // reads on it (3:1); a grey white would not read on (0.6: 2.8:1) is
    // deepened until it does, and no further.
    void pillText_data()
    {
        QTest::addColumn<double>("grey");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("edgedLight");
        QTest::addColumn<bool>("deepened");
        QTest::newRow("white") << 1.0 << QColor(Qt::black) << true << false;
        QTest::newRow("0.61") << 0.61 << QColor(Qt::black) << false << false;
        QTest::newRow("0.6") << 0.6 << QColor(Qt::white) << false << true;
        QTest::newRow("0.59") << 0.59 << QColor(Qt::white) << false << true;
        QTest::newRow("0.5") << 0.5 << QColor(Qt::white) << false << false;
        QTest::newRow("0.4") << 0.4 << QColor(Qt::white) << false << false;
        QTest::newRow("black") << 0.0 << QColor(Qt::white) << false << false;
    }
    void pillText()
    {
        QFETCH(double, grey);
        QFETCH(bool, edgedLight);
        QFETCH(bool, deepened);
        const RGB rgb { grey, grey, grey };
        QTEST(StatusPill::textColor(rgb), "text");
        QCOMPARE(StatusPill::edged(rgb, true), edgedLight);
        QVERIFY(!StatusPill::edged(rgb, false));
        const RGB fill = StatusPill::fill(rgb);
        const QColor text = StatusPill::textColor(rgb);
        const double ratio = TextInk::contrast(text, toColor(fill));
        QVERIFY2(ratio >= RGB::readableRatio, qPrintable(QString::number(ratio)));
        QCOMPARE(fill != rgb, deepened);
        // A hundredth less deep would not read.
        if (deepened) {
            int step = 1;
            while (step <= 100 && !(rgb.mixed(1 - step / 100.0, RGB::black()) == fill))
                ++step;
            QVERIFY(step <= 100);
            QVERIFY(TextInk::contrast(text, toColor(rgb.mixed(1 - (step - 1) / 100.0, RGB::black())))
                < RGB::readableRatio + 0.005);
        }
    }

    // People pills take the kind's one fixed colour in either chrome: white
    // for both kinds, with the thin edge in light chrome only.
    void peoplePillsTakeTheKindsColour_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("edged");
        QTest::newRow("work, light") << int(PeopleKind::work) << true << u"#238be6"_s << false;
        QTest::newRow("non-work, dark") << int(PeopleKind::nonWork) << false << u"#f0b400"_s << false;
        QTest::newRow("both, light") << int(PeopleKind::both) << true << u"#ffffff"_s << true;
        QTest::newRow("both, dark") << int(PeopleKind::both) << false << u"#ffffff"_s << false;
    }
    void peoplePillsTakeTheKindsColour()
    {
        QFETCH(int, kind);
        QFETCH(bool, light);
        QFETCH(QString, hex);
        IntersectionStatus status;
        status.people = { u"Ana Lima"_s, u"Ben Okafor"_s };
        status.kind = PeopleKind(kind);
        const IntersectionLine line(status, light);
        QCOMPARE(line.pills().size(), 2);
        for (const StatusPill* pill : line.pills()) {
            QCOMPARE(pill->rgb().hex(), hex);
            QTEST(StatusPill::edged(pill->rgb(), light), "edged");
        }
    }

    // Only exactly "Link Copied" gets the check mark.
    void toastCheck()
    {
        QVERIFY(Toast::hasCheck(u"Link Copied"_s));
        QVERIFY(!Toast::hasCheck(u"Invite Link Copied"_s));
        QVERIFY(!Toast::hasCheck(u"link copied"_s));
        QVERIFY(!Toast::hasCheck(u"Undo Move"_s));
    }
};

TOLVA_TEST_MAIN(TestWindowRules)
#include "tst_WindowRules.moc"
