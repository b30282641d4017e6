/*
 * Turns the pointer and hide events of one widget into writes to the model's single tip. The event
 * filter passes an enter to entered(), and a leave, button release or hide to clearOwn(); both
 * look the model up afresh and do nothing without one. As widgets share that one tip, a widget
 * recognises its own by text alone.
 */
#include "app/window/HoverTip.h"

#include "app/window/ViewEnvironment.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/ControlAccessibility.h"

#include <QEvent>
#include <QWidget>

HoverTip* HoverTip::attach(QWidget* widget, const QString& text, bool enabled)
{
    return new HoverTip(widget, text, enabled);
}

HoverTip::HoverTip(QWidget* widget, const QString& text, bool enabled)
    : QObject(widget)
    , m_widget(widget)
    , m_text(text)
    , m_enabled(enabled)
{
    widget->installEventFilter(this);
    // A screen reader names a widget without text by its tip.
    controlaccessibility::setTip(widget, text);
}

QRectF HoverTip::frameInWindow(const QWidget* widget)
{
    // A widget at (8, 4) in a parent at (100, 50) of the window gives the origin (108, 54).
    const QWidget* top = widget->window();
    return { QPointF(widget->mapTo(top, QPoint(0, 0))), QSizeF(widget->size()) };
}

void HoverTip::setText(const QString& text)
{
    m_text = text;
    controlaccessibility::setTip(m_widget, text);
}

void HoverTip::setEnabled(bool enabled)
{
    // Read only at the next enter, so a tip already showing stays until an event clears it.
    m_enabled = enabled;
}

CalendarModel* HoverTip::model() const
{
    return ViewEnvironment::model(m_widget);
}

bool HoverTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Enter:
            entered();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonRelease:
        // A widget that goes away under the pointer takes its tip with it.
        case QEvent::Hide:
            clearOwn();
            break;
        default:
            break;
        }
    }
    return false;
}

void HoverTip::entered()
{
    CalendarModel* calendar = model();
    if (!calendar)
        return;
    if (m_enabled && !calendar->calendarCovered())
        calendar->setTip(Tip { m_text, frameInWindow(m_widget) });
    else
        clearOwn();
}

void HoverTip::clearOwn()
{
    // Another widget's tip (the last writer wins) stays.
    CalendarModel* calendar = model();
    if (calendar && calendar->tip() && calendar->tip()->text == m_text)
        calendar->setTip(std::nullopt);
}
