// The title row of the signed-in window: every empty part of the top bar (the
// title and its slot, the gaps between the pieces) moves the window when
// dragged, answers a double click as the desktop says and a right click with
// the window menu, as the window system's own title bar would.
#include "UserActionsScene.h"

#include "app/chrome/MiniMonthControls.h"
#include "app/chrome/RefreshCloud.h"
#include "app/chrome/StatusTag.h"
#include "app/chrome/TopBar.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowMenu.h"

namespace useractions {

namespace titlerow {

    TopBar* bar(Scene& s)
    {
        for (TopBar* each : s.window().findChildren<TopBar*>())
            if (each->isVisible())
                return each;
        return nullptr;
    }

    /// Points spread over the empty part of the row, in the window's
    /// coordinates: from the leading cluster's end to the first piece of the
    /// trailing one, at the top (below the window's resize band), the middle
    /// and the bottom of the row, and over the title's own text.
    QList<QPoint> emptyPoints(Scene& s)
    {
        TopBar* top = bar(s);
        if (!top)
            return {};
        double right = top->viewButtons()->geometry().left();
        for (QWidget* piece : { static_cast<QWidget*>(top->offlineTag()), static_cast<QWidget*>(top->lapseTag()),
                 static_cast<QWidget*>(top->refreshCloud()), static_cast<QWidget*>(top->updatePill()) })
            if (piece->isVisible())
                right = std::min(right, double(piece->geometry().left()));
        const double left = top->miniMonthControls()->geometry().right() + 3;
        QList<QPoint> points;
        constexpr int columns = 9;
        // The top edge's band below the window's edge resizes the window.
        for (const int y : { WindowChrome::resizeBand + 1, int(TopBar::height / 2), int(TopBar::height) - 4 })
            for (int i = 0; i < columns; ++i)
                points.append(top->mapTo(&s.window(), QPoint(int(left + (right - 3 - left) * i / (columns - 1)), y)));
        if (QWidget* title = top->titleWidget())
            points.append(title->mapTo(&s.window(), QPoint(12, title->height() / 2)));
        return points;
    }

    QString describe(TopBar* top, const QPoint& inWindow)
    {
        const QPoint at = top->mapFrom(top->window(), inWindow);
        QWidget* under = top->childAt(at);
        return u"%1,%2 (over %3)"_s.arg(at.x()).arg(at.y()).arg(
            under ? QString::fromLatin1(under->metaObject()->className()) : u"the bar"_s);
    }

} // namespace titlerow

void addTitleRowRows(const Row& row)
{
    using namespace titlerow;

    // A press anywhere on the empty row, carried 12 pixels, starts the window's move.
    row(
        "title row: a drag on any empty part of it moves the window",
        [](Scene& s) {
            QVERIFY(bar(s));
            const QList<QPoint> points = emptyPoints(s);
            QVERIFY(points.size() > 20);
            int moves = 0;
            WindowDragArea::setMoveStarter([&moves](QWindow*) {
                ++moves;
                return true;
            });
            const auto restore = qScopeGuard([] { WindowDragArea::setMoveStarter(nullptr); });
            QWindow* handle = s.window().windowHandle();
            for (const QPoint& point : points) {
                const int before = moves;
                QTest::mousePress(handle, Qt::LeftButton, {}, point);
                QTest::mouseMove(handle, point + QPoint(6, 1));
                QTest::mouseMove(handle, point + QPoint(12, 2));
                QTest::mouseRelease(handle, Qt::LeftButton, {}, point + QPoint(12, 2));
                if (moves != before + 1)
                    s.seen.append(describe(bar(s), point) + u": "_s + QString::number(moves - before) + u" moves"_s);
                QTest::qWait(20);
            }
        },
        [](Scene& s) { QVERIFY2(s.seen.isEmpty(), qPrintable(s.seen.join(u"; "_s))); });

    // A right click anywhere on the empty row asks the window manager for
    // the window's menu there, and opens none of the application's menus.
    row(
        "title row: a right click on any empty part of it asks for the window menu",
        [](Scene& s) {
            QVERIFY(bar(s));
            const QList<QPoint> points = emptyPoints(s);
            QVERIFY(points.size() > 20);
            QWindow* handle = s.window().windowHandle();
            int menus = 0;
            QPoint last;
            windowmenu::setSystemShower([&](QWindow* of, const QPoint& at) {
                if (of == handle)
                    ++menus;
                last = at;
                return true;
            });
            const auto restore = qScopeGuard([] { windowmenu::setSystemShower(nullptr); });
            for (const QPoint& point : points) {
                const int before = menus;
                QTest::mouseClick(handle, Qt::RightButton, {}, point);
                if (menus != before + 1)
                    s.seen.append(describe(bar(s), point) + u": "_s + QString::number(menus - before) + u" menus"_s);
                else if (last != s.window().mapToGlobal(point))
                    s.seen.append(describe(bar(s), point) + u": the menu was asked elsewhere"_s);
                if (QApplication::activePopupWidget())
                    s.seen.append(describe(bar(s), point) + u": a popup of the application opened"_s);
                QTest::qWait(20);
            }
        },
        [](Scene& s) { QVERIFY2(s.seen.isEmpty(), qPrintable(s.seen.join(u"; "_s))); });

    // A double click anywhere on the empty row does the desktop's action:
    // "menu" asks the window manager for its window menu (and opens none of
    // the application's), "toggle-maximize" maximises and restores.
    row(
        "title row: a double click on any empty part of it follows the desktop",
        [](Scene& s) {
            QVERIFY(bar(s));
            const QList<QPoint> points = emptyPoints(s);
            QVERIFY(points.size() > 20);
            QWindow* handle = s.window().windowHandle();
            TitleBarSettings::setOverride(std::nullopt, u"menu"_s);
            int menus = 0;
            windowmenu::setSystemShower([&](QWindow* of, const QPoint&) {
                if (of == handle)
                    ++menus;
                return true;
            });
            const auto restore = qScopeGuard([] {
                windowmenu::setSystemShower(nullptr);
                TitleBarSettings::setOverride(std::nullopt, std::nullopt);
            });
            for (const QPoint& point : points) {
                const int before = menus;
                QTest::mouseDClick(handle, Qt::LeftButton, {}, point);
                if (menus != before + 1)
                    s.seen.append(describe(bar(s), point) + u": "_s + QString::number(menus - before) + u" menus"_s);
                if (QApplication::activePopupWidget())
                    s.seen.append(describe(bar(s), point) + u": a popup of the application opened"_s);
                QTest::qWait(20);
            }
            // The default, maximise and restore, at the row's two ends and its middle.
            TitleBarSettings::setOverride(std::nullopt, u"toggle-maximize"_s);
            const QSize size = s.window().size();
            for (const int at : { 0, int(points.size()) / 3 / 2, int(points.size()) / 3 - 1 }) {
                const QPoint first = emptyPoints(s).value(at);
                QTest::mouseDClick(handle, Qt::LeftButton, {}, first);
                if (!QTest::qWaitFor([&] { return s.window().isMaximized(); }, 3'000))
                    s.seen.append(describe(bar(s), first) + u": not maximised"_s);
                QTest::qWait(100);
                const QPoint second = emptyPoints(s).value(at);
                QTest::mouseDClick(handle, Qt::LeftButton, {}, second);
                if (!QTest::qWaitFor([&] { return !s.window().isMaximized(); }, 3'000))
                    s.seen.append(describe(bar(s), second) + u": not restored"_s);
                QTest::qWait(100);
            }
            if (s.window().size() != size)
                s.window().resize(size);
        },
        [](Scene& s) {
            QVERIFY2(s.seen.isEmpty(), qPrintable(s.seen.join(u"; "_s)));
            QVERIFY(!s.window().isMaximized());
        });
}

} // namespace useractions
