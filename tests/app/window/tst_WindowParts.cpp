// The window's pieces as widgets: the drag area's click and move, the chrome
// on a window (buttons, corner mask, a render with clear corners), the panel
// ground's caches, the panel caps drawn from strips, the toast and the status
// bar.
#include "TestMain.h"
#include "app/window/PanelCaps.h"
#include "app/window/PanelGround.h"
#include "app/window/StatusBar.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/Toast.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowCorner.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowMenu.h"
#include "app/window/WindowShadow.h"
#include "ui/style/Animator.h"
#include "ui/style/ColorScheme.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "shared/AppProfile.h"

using namespace Qt::StringLiterals;

namespace {

// The outline data a path shares with its copies (a QPainterPath holds
// nothing but the pointer to it): equal for a path and its copies, another
// for a path made again.
const void* groundPathData(const QPainterPath& path)
{
    static_assert(sizeof(QPainterPath) == sizeof(void*));
    const void* data = nullptr;
    std::memcpy(&data, &path, sizeof data);
    return data;
}

// A window that paints itself red all over.
class RedGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

} // namespace

class TestWindowParts : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    int m_clicks = 0;
    int m_moves = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        Animator::setAnimationsEnabled(false);
    }

    void init()
    {
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        WindowChrome::resetForTesting();
        WindowCorner::resetForTesting();
        m_clicks = m_moves = 0;
        WindowDragArea::setClicked([this] { ++m_clicks; });
        WindowDragArea::setMoveStarter([this](QWindow*) {
            ++m_moves;
            return true;
        });
    }

    void cleanup()
    {
        TitleBarSettings::setOverride(std::nullopt, std::nullopt);
        WindowDragArea::setClicked(nullptr);
        WindowDragArea::setMoveStarter(nullptr);
        WindowChrome::resetForTesting();
    }

    // A release before the pointer travels 4 pixels is a click; 4 pixels start the move.
    void dragClickOrMove_data()
    {
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<bool>("clicks");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("moved");
        QTest::newRow("still") << QPoint(0, 0) << true << 1 << 0;
        QTest::newRow("3 pixels") << QPoint(3, 0) << true << 1 << 0;
        QTest::newRow("diagonal under 4") << QPoint(2, 2) << true << 1 << 0;
        QTest::newRow("4 pixels") << QPoint(4, 0) << true << 0 << 1;
        QTest::newRow("far") << QPoint(0, 40) << true << 0 << 1;
        QTest::newRow("no clicks") << QPoint(0, 0) << false << 0 << 0;
    }
    void dragClickOrMove()
    {
        QFETCH(QPoint, travel);
        QFETCH(bool, clicks);
        QWidget window;
        window.resize(300, 200);
        auto* area = new WindowDragArea(clicks, &window);
        area->setGeometry(0, 0, 300, 46);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start(100, 20);
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        if (!travel.isNull()) {
            QMouseEvent move(QEvent::MouseMove, start + travel, area->mapToGlobal(QPointF(start + travel)),
                Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, start + travel);
        QTEST(m_clicks, "clicked");
        QTEST(m_moves, "moved");
    }

    // A double click toggles maximised and reports no second click.
    void doubleClickMaximises()
    {
        QWidget window;
        window.resize(300, 200);
        auto* area = new WindowDragArea(true, &window);
        area->setGeometry(0, 0, 300, 46);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pair's first press and release is a click of its own.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(m_clicks, 1);
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(50, 20));
        QTRY_VERIFY(window.isMaximized());
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(50, 20));
        QTRY_VERIFY(!window.isMaximized());
        QCOMPARE(m_moves, 0);
    }

    // A double click on the title row does what the desktop's setting says.
    void doubleClickFollowsTheDesktop_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");
        QTest::newRow("maximise") << u"toggle-maximize"_s << u"maximised"_s;
        QTest::newRow("maximise vertically") << u"toggle-maximize-vertically"_s << u"maximised"_s;
        QTest::newRow("minimise") << u"minimize"_s << u"minimised"_s;
        QTest::newRow("window menu") << u"menu"_s << u"window menu"_s;
        QTest::newRow("lower") << u"lower"_s << u"normal"_s;
        QTest::newRow("none") << u"none"_s << u"normal"_s;
        QTest::newRow("unknown") << u"toggle-shade"_s << u"maximised"_s;
    }

    void doubleClickFollowsTheDesktop()
    {
        QFETCH(QString, action);
        QFETCH(QString, result);
        TitleBarSettings::setOverride(std::nullopt, action);
        QWidget window;
        window.resize(300, 200);
        auto* area = new WindowDragArea(true, &window);
        area->setGeometry(0, 0, 300, 46);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // "menu" is the window manager's menu of the window, never the application's.
        std::optional<QPoint> windowMenu;
        QWindow* menuOf = nullptr;
        windowmenu::setSystemShower([&](QWindow* of, const QPoint& at) {
            menuOf = of;
            windowMenu = at;
            return true;
        });
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(50, 20));
        windowmenu::setSystemShower(nullptr);
        if (result == u"maximised"_s)
            QTRY_VERIFY(window.isMaximized());
        QCOMPARE(window.isMinimized(), result == u"minimised"_s);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(windowMenu.has_value(), result == u"window menu"_s);
        if (windowMenu) {
            QCOMPARE(menuOf, window.windowHandle());
            QCOMPARE(*windowMenu, area->mapToGlobal(QPoint(50, 20)));
            QVERIFY(!windowmenu::openStandIn());
        }
        if (result != u"maximised"_s)
            QVERIFY(!window.isMaximized());
        QCOMPARE(m_moves, 0);
    }

    // Where the window manager's menu can't be reached (Wayland without a way
    // to it, a window manager without the message, here the test platform),
    // the window's own menu stands in at the double click, with the window
    // actions Qt can do; the application's menus stay closed.
    void windowMenuStandsIn()
    {
        TitleBarSettings::setOverride(std::nullopt, u"menu"_s);
        QWidget window;
        window.resize(300, 200);
        auto* area = new WindowDragArea(true, &window);
        area->setGeometry(0, 0, 300, 46);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!windowmenu::showSystem(window.windowHandle(), QPoint()));
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(50, 20));
        QMenu* menu = windowmenu::openStandIn();
        QVERIFY(menu);
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QStringList titles;
        for (const QAction* action : menu->actions())
            titles.append(action->text());
        QCOMPARE(titles, (QStringList { u"Minimise"_s, u"Maximise"_s, QString(), u"Close"_s }));
        menu->actions().at(1)->trigger();
        menu->close();
        QTRY_VERIFY(window.isMaximized());
        // Maximised, the same place offers to restore it.
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(50, 20));
        QVERIFY(windowmenu::openStandIn());
        QCOMPARE(windowmenu::openStandIn()->actions().at(1)->text(), u"Restore"_s);
        windowmenu::openStandIn()->actions().at(1)->trigger();
        windowmenu::openStandIn()->close();
        QTRY_VERIFY(!window.isMaximized());
        QCOMPARE(m_moves, 0);
    }

    // A right click asks the window manager for the window's menu where it
    // happened, whatever the double click does; where none answers, the
    // window's own menu stands in there. No click, no move.
    void rightClickOpensTheWindowMenu()
    {
        TitleBarSettings::setOverride(std::nullopt, u"toggle-maximize"_s);
        QWidget window;
        window.resize(300, 200);
        auto* area = new WindowDragArea(true, &window);
        area->setGeometry(0, 0, 300, 46);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::optional<QPoint> opened;
        QWindow* menuOf = nullptr;
        windowmenu::setSystemShower([&](QWindow* of, const QPoint& at) {
            menuOf = of;
            opened = at;
            return true;
        });
        QTest::mousePress(area, Qt::RightButton, {}, QPoint(30, 10));
        QTest::mouseRelease(area, Qt::RightButton, {}, QPoint(30, 10));
        windowmenu::setSystemShower(nullptr);
        QVERIFY(opened.has_value());
        QCOMPARE(*opened, area->mapToGlobal(QPoint(30, 10)));
        QCOMPARE(menuOf, window.windowHandle());
        QVERIFY(!QApplication::activePopupWidget());

        QTest::mousePress(area, Qt::RightButton, {}, QPoint(40, 12));
        QMenu* menu = windowmenu::openStandIn();
        QVERIFY(menu);
        QCOMPARE(menu->parentWidget(), &window);
        QVERIFY(menu->geometry().contains(area->mapToGlobal(QPoint(40, 12)) + QPoint(1, 1)));
        menu->close();
        QCOMPARE(m_clicks, 0);
        QCOMPARE(m_moves, 0);
        QVERIFY(!window.isMaximized());
    }

    // Attaching places the buttons as the desktop lays them out, centred in
    // the row (those it lacks hidden); a second attach configures nothing new.
    void chromeButtons_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QList<int>>("xs"); // close, minimise, zoom; -1 hidden
        QTest::newRow("left") << u"close,minimize,maximize:"_s << QList<int> { 11, 41, 71 };
        QTest::newRow("right") << u":minimize,maximize,close"_s << QList<int> { 765, 705, 735 };
        QTest::newRow("both sides") << u"close:minimize,maximize"_s << QList<int> { 11, 735, 765 };
        QTest::newRow("close only") << u"appmenu:close"_s << QList<int> { 765, -1, -1 };
        QTest::newRow("none") << u""_s << QList<int> { -1, -1, -1 };
    }

    void chromeButtons()
    {
        QFETCH(QString, layout);
        QFETCH(QList<int>, xs);
        TitleBarSettings::setOverride(layout, std::nullopt);
        WindowChrome::setCompositorOverride(true);
        QWidget window;
        window.resize(800, 600);
        WindowChrome::shared().attach(&window);
        window.show();
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(window.minimumWidth(), 340);
        QCOMPARE(window.minimumHeight(), 560);
        const QList<WindowButton*> buttons = WindowChrome::shared().buttons(&window);
        QCOMPARE(buttons.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->isVisible(), xs[i] >= 0);
            if (xs[i] >= 0)
                QCOMPARE(buttons[i]->geometry(), QRect(xs[i], 11, 24, 24));
        }
        WindowChrome::shared().attach(&window);
        QCOMPARE(window.findChildren<WindowButton*>().size(), 3);
        QCOMPARE(window.findChildren<WindowCornerMask*>().size(), 1);

        WindowChrome::shared().setLightsHidden(true);
        for (WindowButton* button : buttons)
            QVERIFY(button->isHidden());
        WindowChrome::shared().setLightsHidden(false);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(buttons[i]->isVisible(), xs[i] >= 0);
        // Trailing buttons keep to the edge as the window widens.
        window.resize(1000, 600);
        for (int i = 0; i < 3; ++i)
            if (xs[i] > 400)
                QCOMPARE(buttons[i]->x(), xs[i] + 200);
    }

    // A change of the desktop's layout moves the buttons of an attached window.
    void chromeFollowsTheLayout()
    {
        TitleBarSettings::setOverride(u"close,minimize,maximize:"_s, std::nullopt);
        WindowChrome::setCompositorOverride(true);
        QWidget window;
        window.resize(800, 600);
        WindowChrome::shared().attach(&window);
        window.show();
        WindowButton* close = WindowChrome::shared().buttons(&window).first();
        QCOMPARE(close->x(), 11);
        TitleBarSettings::setOverride(u":close"_s, std::nullopt);
        QCOMPARE(close->x(), 765);
        QVERIFY(WindowChrome::shared().buttons(&window)[1]->isHidden());
    }

    // A reader hears the buttons in the order they sit, left to right, by
    // the Window menu's names, whatever the desktop's order.
    void chromeButtonsReadInTheirOrder_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("ours") << QString() << QStringList { u"Close"_s, u"Minimise"_s, u"Zoom"_s };
        QTest::newRow("GNOME's right") << u"appmenu:minimize,maximize,close"_s
                                       << QStringList { u"Minimise"_s, u"Zoom"_s, u"Close"_s };
        QTest::newRow("both sides") << u"close:maximize,minimize"_s
                                    << QStringList { u"Close"_s, u"Zoom"_s, u"Minimise"_s };
        QTest::newRow("close only") << u"appmenu:close"_s << QStringList { u"Close"_s };
    }

    void chromeButtonsReadInTheirOrder()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, heard);
        TitleBarSettings::setOverride(layout.isNull() ? std::nullopt : std::optional<QString>(layout), std::nullopt);
        QWidget window;
        window.resize(800, 600);
        WindowChrome::shared().attach(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(tree);
        QStringList read;
        int lastX = -1;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* child = tree->child(i);
            if (!child || !qobject_cast<WindowButton*>(child->object()) || child->state().invisible)
                continue;
            QCOMPARE(child->role(), QAccessible::Button);
            QVERIFY(child->rect().x() > lastX);
            lastX = child->rect().x();
            read.append(child->text(QAccessible::Name));
        }
        QCOMPARE(read, heard);
        // Maximised, Zoom keeps its name (the glyph shows the restore).
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        WindowChrome::shared().place(&window);
        WindowButton* zoom = WindowChrome::shared().buttons(&window).at(2);
        QCOMPARE(QAccessible::queryAccessibleInterface(zoom)->text(QAccessible::Name), u"Zoom"_s);
        QCOMPARE(WindowButton::name(WindowButton::Kind::Minimise), u"Minimise"_s);
    }

    // The chrome tells the corner radius: 17, 10 by the setting, 0 maximised or without a compositor.
    void chromeCorner()
    {
        WindowChrome::setCompositorOverride(true);
        QWidget window;
        window.resize(800, 600);
        QSignalSpy radii(&WindowCorner::shared(), &WindowCorner::radiusChanged);
        WindowChrome::shared().attach(&window);
        QCOMPARE(WindowCorner::shared().radius(), 17.0);
        WindowChrome::setExtraRounded(false);
        WindowChrome::shared().placeAll();
        QCOMPARE(WindowCorner::shared().radius(), 10.0);
        // Every write notifies, also one of the same radius.
        const qsizetype before = radii.size();
        WindowChrome::shared().placeAll();
        QCOMPARE(radii.size(), before + 1);
        WindowChrome::setCompositorOverride(false);
        WindowChrome::shared().placeAll();
        QCOMPARE(WindowCorner::shared().radius(), 0.0);
    }

    // The stored setting is read once: off in the profile gives standard corners.
    void chromeReadsSetting()
    {
        AppProfile::defaults().set(u"extraRoundedCorners"_s, false);
        QVERIFY(!WindowChrome::extraRounded());
        AppProfile::defaults().set(u"extraRoundedCorners"_s, true);
        QVERIFY(!WindowChrome::extraRounded());
    }

    // "OVAppearance" in the standard domain sets the window's scheme.
    void chromeAppearanceOverride()
    {
        AppProfile::standardDefaults().set(u"OVAppearance"_s, u"dark"_s);
        QWidget window;
        WindowChrome::shared().attach(&window);
        QCOMPARE(ColorScheme::isDark(&window), true);
        AppProfile::standardDefaults().remove(u"OVAppearance"_s);
    }

    // With rounded corners a render of the window leaves its corner pixels clear; the middle stays.
    void clearCornersInRender()
    {
        WindowChrome::setCompositorOverride(true);
        RedGround window;
        WindowChrome::shared().attach(&window);
        // At least the window's minimum height.
        window.resize(400, 600);
        ColorScheme::setDark(&window, true);
        WindowChrome::shared().placeAll();
        WindowCornerMask* mask = WindowChrome::shared().cornerMask(&window);
        QVERIFY(mask);
        QCOMPARE(mask->radius(), 17.0);
        QCOMPARE(mask->rim(), 1);
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window.render(&image);
        for (const QPoint corner : { QPoint(0, 0), QPoint(399, 0), QPoint(0, 599), QPoint(399, 599), QPoint(2, 2) })
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(QColor(image.pixel(200, 300)), QColor(Qt::red));
        // The rim: white at 0.24 over the ground along the straight edges.
        const QColor edge(image.pixel(200, 0));
        QVERIFY(edge.green() > 30);
    }

    // The panel ground rebuilds its outline only for a new size or radius, its shadow only for a new look.
    void panelGroundCaches()
    {
        QWidget parent;
        auto* ground = new PanelGround(&parent);
        ground->set(14, 11, RGB::white(), 0.05, 8.15);
        ground->setPanel(QRectF(10, 10, 400, 300));
        parent.resize(500, 400);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // A rebuilt outline is a new path; a copy held here keeps the old
        // one's data alive, so a new path never lands where it was.
        const auto sameOutline
            = [ground](const QPainterPath& kept) { return groundPathData(ground->outline()) == groundPathData(kept); };
        const QPainterPath first = ground->outline();
        QCOMPARE(first.boundingRect(), QRectF(0, 0, 400, 300));
        ground->grab();
        const QImage shadow = ground->shadowImage();
        QVERIFY(!shadow.isNull());
        ground->set(14, 11, RGB::black(), 0.05, 8.15);
        ground->setPanel(QRectF(20, 20, 400, 300));
        ground->grab();
        QVERIFY(sameOutline(first));
        QCOMPARE(ground->shadowImage().cacheKey(), shadow.cacheKey());
        ground->set(14, 14, RGB::white(), 0.05, 8.15);
        QVERIFY(!sameOutline(first));
        const QPainterPath second = ground->outline();
        ground->setPanel(QRectF(20, 20, 500, 300));
        QVERIFY(!sameOutline(second));
        QCOMPARE(ground->outline().boundingRect(), QRectF(0, 0, 500, 300));
        // A new radius blurs the shadow again on the next paint.
        ground->grab();
        QVERIFY(ground->shadowImage().cacheKey() != shadow.cacheKey());
        QVERIFY(ground->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // The shadow drawn in slices from a small blurred panel matches the whole
    // panel blurred at once, for a panel that just fits the slices and a large one.
    void panelGroundShadowSlices_data()
    {
        QTest::addColumn<QSizeF>("panel");
        QTest::newRow("large") << QSizeF(420, 260);
        QTest::newRow("just fits") << QSizeF(82, 82);
        QTest::newRow("too small for slices") << QSizeF(40, 30);
    }

    void panelGroundShadowSlices()
    {
        QFETCH(QSizeF, panel);
        QWidget parent;
        auto* ground = new PanelGround(&parent);
        ground->set(14, 11, RGB::white(), 0.6, 8.15);
        ground->setPanel(QRectF(QPointF(30, 30), panel));
        parent.resize(600, 400);
        const double ratio = ground->devicePixelRatioF();
        QImage drawn((QSizeF(ground->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        ground->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.drawImage(QPointF(0, 0), windowshadow::make(ground->outline(), 8.15, 0.6, ratio));
            painter.setRenderHint(QPainter::Antialiasing);
            const double margin = windowshadow::reach(8.15);
            painter.translate(margin, margin);
            painter.fillPath(ground->outline(), Qt::white);
        }
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(expected.pixel(x, y))));
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    // The caps drawn from their strips match the caps drawn whole, for both
    // schemes, a round and a square bottom trailing corner and a panel just
    // wide enough for the strips; a new width draws no strip again.
    void panelCapsStrips_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("bottomTrailing");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("ratio");
        QTest::newRow("light") << QSize(640, 480) << 14.0 << false << 1.0;
        QTest::newRow("dark") << QSize(640, 480) << 14.0 << true << 1.0;
        QTest::newRow("larger bottom corner") << QSize(500, 300) << 23.5 << false << 1.0;
        QTest::newRow("square bottom corner") << QSize(500, 300) << 0.0 << true << 1.0;
        QTest::newRow("just wide enough") << QSize(34, 200) << 14.0 << false << 1.0;
        QTest::newRow("too small for strips") << QSize(30, 20) << 14.0 << false << 1.0;
        QTest::newRow("double density") << QSize(400, 300) << 11.0 << false << 2.0;
        QTest::newRow("double density, dark") << QSize(400, 300) << 14.0 << true << 2.0;
    }

    void panelCapsStrips()
    {
        QFETCH(QSize, size);
        QFETCH(double, bottomTrailing);
        QFETCH(bool, dark);
        QFETCH(double, ratio);
        PanelCaps caps;
        caps.set(bottomTrailing, dark);
        caps.resize(size);
        const auto drawn = [&caps, ratio] {
            QImage image(caps.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            caps.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage strips = drawn();
        QImage whole(size * ratio, QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(ratio);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            PanelCaps::paintWhole(painter, QSizeF(size), bottomTrailing, dark);
        }
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = strips.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                for (const int d :
                    { qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b) })
                    worst = std::max(worst, std::abs(d));
            }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        // The straight edges carry the line; the middle stays clear.
        if (size.width() > 100) {
            QVERIFY(qAlpha(strips.pixel(whole.width() / 2, 0)) > 0);
            QVERIFY(qAlpha(strips.pixel(0, whole.height() / 2)) > 0);
            QCOMPARE(qAlpha(strips.pixel(whole.width() / 2, whole.height() / 2)), 0);
        }
        // A wider panel paints from the same strips; a taller one draws them
        // again (a copy held here keeps the old image's data, so its key is
        // never reused). Caps drawn whole never make strips.
        const QImage leading = caps.leadingStrip();
        caps.resize(size.width() + 37, size.height());
        drawn();
        QCOMPARE(caps.leadingStrip().cacheKey(), leading.cacheKey());
        caps.resize(size.width() + 37, size.height() + 5);
        drawn();
        QCOMPARE(caps.leadingStrip().isNull(), leading.isNull());
        if (!leading.isNull())
            QVERIFY(caps.leadingStrip().cacheKey() != leading.cacheKey());
    }

    // Under an opaque panel the ground draws only its shadow ring, and the
    // ring is the same as when the ground is drawn alone.
    void panelGroundUnderOpaquePanel()
    {
        QWidget parent;
        parent.resize(600, 400);
        auto* ground = new PanelGround(&parent);
        ground->set(14, 11, RGB::white(), 0.3, 8.15);
        const QRectF panelFrame(40, 40, 420, 260);
        ground->setPanel(panelFrame);
        auto* panel = new RedGround;
        panel->setParent(&parent);
        panel->setAttribute(Qt::WA_OpaquePaintEvent, true);
        panel->setGeometry(panelFrame.toRect());
        QImage window(parent.size(), QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::transparent);
        parent.render(&window, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage alone(ground->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        ground->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint at = ground->pos();
        int worst = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                if (panelFrame.toRect().contains(at + QPoint(x, y))) {
                    QCOMPARE(QColor(window.pixel(at + QPoint(x, y))), QColor(Qt::red));
                    continue;
                }
                worst = std::max(worst, std::abs(qAlpha(window.pixel(at + QPoint(x, y))) - qAlpha(alone.pixel(x, y))));
            }
        QCOMPARE(worst, 0);
        // The ring holds the shadow.
        QVERIFY(qAlpha(window.pixel(at + QPoint(ground->width() / 2, 8))) > 0);
    }

    // "Link Copied" draws its check before the text; another text is wider without one only by its text.
    void toastIcon()
    {
        Toast copied(u"Link Copied"_s);
        QVERIFY(!copied.checkFrame().isEmpty());
        QCOMPARE(copied.checkFrame().size(), QSizeF(16, 16));
        QCOMPARE(copied.checkFrame().left() - copied.card().left(), 16.0);
        QCOMPARE(copied.card().height(), 42.0);
        Toast other(u"Invite Link Copied"_s);
        QVERIFY(other.checkFrame().isEmpty());
        QCOMPARE(other.card().height(), 42.0);
        Toast longer(u"A much longer notice than the others"_s);
        QVERIFY(longer.card().width() > other.card().width());
        // The check is drawn: dark ink inside its frame on the light card.
        QImage image = copied.grab().toImage();
        const QRect check = copied.checkFrame().toAlignedRect();
        bool inked = false;
        for (int y = check.top(); y <= check.bottom() && !inked; ++y)
            for (int x = check.left(); x <= check.right() && !inked; ++x)
                inked = qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128;
        QVERIFY(inked);
        // Light: a white card; dark: the dark grey one.
        const QPoint inside(int(copied.card().right()) - 4, int(copied.card().center().y()));
        QCOMPARE(QColor(image.pixel(inside)), QColor(Qt::white));
        ColorScheme::setDark(&copied, true);
        image = copied.grab().toImage();
        QCOMPARE(QColor(image.pixel(inside)), QColor(u"#242424"_s));
    }

    // The bar keeps its last status after the live one goes away.
    void statusBarKeeps()
    {
        StatusBar bar;
        QVERIFY(!bar.showing());
        QVERIFY(!bar.line());
        IntersectionStatus status;
        status.availability = IntersectionStatus::Availability { u"Office"_s, RGB::white() };
        status.people = { u"Ada"_s, u"Grace"_s };
        status.kind = PeopleKind::nonWork;
        bar.setStatus(status);
        QVERIFY(bar.line());
        QCOMPARE(bar.line()->pills().size(), 3);
        QCOMPARE(bar.line()->pills()[0]->text(), u"Office"_s);
        QCOMPARE(bar.line()->pills()[1]->rgb(), rgb(PeopleKind::nonWork));
        bar.setStatus(std::nullopt);
        QVERIFY(bar.showing());
        QCOMPARE(*bar.showing(), status);
        // Without an availability the pills start with the first person.
        IntersectionStatus people;
        people.people = { u"Ada"_s, u"Linus"_s };
        bar.setStatus(people);
        QCOMPARE(bar.line()->pills().size(), 2);
        QCOMPARE(bar.line()->pills()[0]->text(), u"Ada"_s);
    }
};

TOLVA_TEST_MAIN(TestWindowParts)
#include "tst_WindowParts.moc"
