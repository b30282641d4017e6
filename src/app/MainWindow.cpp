/*
 * Sizes the window to its screen before it first shows, then turns Qt's show, hide, close and
 * state events into signals about the content and about being on screen. Two states are tracked
 * apart: content stays up through a plain hide or a minimise and ends only on close, while the
 * on-screen state follows each of them.
 */
#include "app/MainWindow.h"

#include "app/WidgetWindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setMinimumSize(minimumWidth, minimumHeight);
    resize(1400, 900);
}

QString MainWindow::title(const std::optional<QString>& profile)
{
    if (!profile)
        return u"Tolva"_s;
    return u"Tolva \u2013 "_s + *profile;
}

void MainWindow::setVisible(bool visible)
{
    if (visible && !m_fitted) {
        m_fitted = true;
        fitToScreen();
    }
    QMainWindow::setVisible(visible);
}

void MainWindow::fitToScreen()
{
    QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    if (area.isEmpty())
        return;
    // A window with the system's frame keeps room for it (where the system
    // tells its size before the window shows).
    QMargins frame;
    if (!windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // Without a platform window `windowHandle()` is null and no margins could be read.
        create();
        if (QWindow* handle = windowHandle())
            frame = handle->frameMargins();
    }
    const QSize room = area.size().shrunkBy(frame);
    // The minimum is applied last and wins: with no frame, 1400×900 becomes 1280×720 in a 1280×720
    // area, but 1280×560 in one of 1280×500.
    const QSize fitted = size().boundedTo(room).expandedTo(minimumSize());
    if (fitted != size())
        resize(fitted);
    // A window the system places (or one that was placed already) stays where it is put.
    if (!WidgetWindowFrame::placeableWindows() || testAttribute(Qt::WA_Moved))
        return;
    const QRect whole(pos(), fitted.grownBy(frame));
    // Centres only a window that sticks out: 1400×900 with no frame in a 1920×1080 area at the
    // origin goes to (260, 90).
    if (!area.contains(whole))
        move(area.topLeft() + QPoint((area.width() - whole.width()) / 2, (area.height() - whole.height()) / 2));
}

MainWindow* MainWindow::find()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MainWindow*>(widget); window && window->objectName() == u"main"_s)
            return window;
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_quitting) {
        event->ignore();
        // Hiding runs `hideEvent` at once, so `onScreenChanged(false)` comes before
        // `contentClosed`.
        hide();
    } else {
        event->accept();
    }
    if (m_contentShown) {
        m_contentShown = false;
        Q_EMIT contentClosed();
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_contentShown) {
        m_contentShown = true;
        Q_EMIT contentAppeared();
    }
    reportOnScreen();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    reportOnScreen();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        reportOnScreen();
}

void MainWindow::reportOnScreen()
{
    // A minimised window still counts as visible to Qt, hence the second test.
    const bool onScreen = isVisible() && !isMinimized();
    // `m_onScreen` starts empty, which equals neither value, so the first report is sent even when
    // it is false.
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    Q_EMIT onScreenChanged(onScreen);
}
