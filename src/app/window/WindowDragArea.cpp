/*
 * Turns mouse presses on the title row into system moves, clicks, window menus or the desktop's
 * double-click action. A left press creates a PressWatch, a short-lived event filter on the
 * pressed widget, which ends itself at the release, at the move or when the widget hides. The
 * click action and the move starter are function-local statics shared by every area, so the static
 * methods also serve widgets that are not drag areas.
 */
#include "app/window/WindowDragArea.h"

#include "app/window/TitleBarSettings.h"
#include "app/window/WindowMenu.h"
#include "ui/controls/ControlAccessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

std::function<void()>& clickedAction()
{
    static std::function<void()> action;
    return action;
}

std::function<bool(QWindow*)>& moveStarter()
{
    static std::function<bool(QWindow*)> starter;
    return starter;
}

bool startMove(QWindow* window)
{
    if (!window)
        return false;
    if (moveStarter())
        return moveStarter()(window);
    return window->startSystemMove();
}

// One press on a source, from the press to the release or the move.
class PressWatch : public QObject {
public:
    // The source is also the parent, so a watch still running is destroyed with it.
    PressWatch(QWidget* source, const QPointF& start, std::function<void()> unmoved)
        : QObject(source)
        , m_source(source)
        , m_start(start)
        , m_unmoved(std::move(unmoved))
    {
        source->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_source)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            // A move without the left button means the release did not arrive here, so the watch
            // ends without reporting a click.
            if (!(move->buttons() & Qt::LeftButton)) {
                finish();
                return false;
            }
            // The distance is a straight line in global coordinates: 3 right and 3 down is about
            // 4.24 and starts the move, 3 and 2 is about 3.61 and does not.
            if (QLineF(m_start, move->globalPosition()).length() >= WindowDragArea::slop) {
                QWidget* window = m_source ? m_source->window() : nullptr;
                startMove(window ? window->windowHandle() : nullptr);
                // Ending the watch here keeps the release that follows a move from counting as a
                // click.
                finish();
            }
            // Each path returns false, so the source still receives its own mouse events.
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // finish() clears m_unmoved, so the action is moved out first; it runs last, when
                // the filter is already off the widget.
                std::function<void()> unmoved = std::move(m_unmoved);
                finish();
                if (unmoved)
                    unmoved();
            }
            return false;
        case QEvent::Hide:
            finish();
            return false;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        if (m_source)
            m_source->removeEventFilter(this);
        m_unmoved = nullptr;
        // Deletion is deferred because finish() runs inside this object's own eventFilter.
        deleteLater();
    }

    QPointer<QWidget> m_source;
    QPointF m_start;
    std::function<void()> m_unmoved;
};

} // namespace

WindowDragArea::WindowDragArea(bool clicks, QWidget* parent)
    : QWidget(parent)
    , m_clicks(clicks)
{
    setAttribute(Qt::WA_NoSystemBackground, true);
    // A group the reader names, not a text (which Qt's title-bar role becomes
    // on the accessibility bus): it holds no text of its own.
    controlaccessibility::setRole(this, QAccessible::Grouping);
    setAccessibleName(QCoreApplication::translate("WindowDragArea", "Title bar"));
}

void WindowDragArea::setClicked(std::function<void()> action)
{
    clickedAction() = std::move(action);
}

void WindowDragArea::click()
{
    if (clickedAction())
        clickedAction()();
}

void WindowDragArea::setMoveStarter(std::function<bool(QWindow*)> starter)
{
    moveStarter() = std::move(starter);
}

void WindowDragArea::drag(QWidget* source, const QPointF& globalPress, std::function<void()> unmoved)
{
    if (!source)
        return;
    new PressWatch(source, globalPress, std::move(unmoved));
}

void WindowDragArea::toggleMaximised(QWidget* window)
{
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

bool WindowDragArea::press(QWidget* source, QMouseEvent* event, bool clicks)
{
    if (!source)
        return false;
    if (event->button() == Qt::RightButton) {
        // The window manager's menu of the window, else our own stand-in.
        windowmenu::show(source->window(), event->globalPosition().toPoint());
        event->accept();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    // The flag is captured by value, since the lambda runs at the release, after press() has
    // returned.
    drag(source, event->globalPosition(), [clicks] {
        if (clicks)
            click();
    });
    return true;
}

bool WindowDragArea::doublePress(QWidget* source, QMouseEvent* event)
{
    if (!source || event->button() != Qt::LeftButton)
        return false;
    // Qt sends press, release, double click, release. No watch starts here, so the second release
    // reports no click.
    event->accept();
    doubleClicked(source->window(), event->globalPosition().toPoint());
    return true;
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget.
    if (!press(this, event, m_clicks))
        event->ignore();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!doublePress(this, event))
        event->ignore();
}

void WindowDragArea::doubleClicked(QWidget* window, const QPoint& globalAt)
{
    if (!window)
        return;
    switch (TitleBarSettings::shared().doubleClick()) {
    case TitleBarSettings::DoubleClick::ToggleMaximised:
        toggleMaximised(window);
        break;
    case TitleBarSettings::DoubleClick::Minimise:
        window->showMinimized();
        break;
    case TitleBarSettings::DoubleClick::Lower:
        if (QWindow* native = window->windowHandle())
            native->lower();
        break;
    case TitleBarSettings::DoubleClick::Menu:
        // The window manager's menu of the window, not the application's.
        windowmenu::show(window, globalAt);
        break;
    case TitleBarSettings::DoubleClick::None:
        break;
    }
}
