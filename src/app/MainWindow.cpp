#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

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
    const bool onScreen = isVisible() && !isMinimized();
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    Q_EMIT onScreenChanged(onScreen);
}
