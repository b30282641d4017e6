#include "ui/controls/EditSpan.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

EditSpan::EditSpan(QWidget* editor)
    : QObject(editor)
{
    editor->installEventFilter(this);
}

void EditSpan::end()
{
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT ended();
}

bool EditSpan::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // The focus coming back from a menu or another window goes on with
        // the same edit.
        if (!m_open) {
            m_open = true;
            Q_EMIT began();
        }
        break;
    case QEvent::FocusOut:
        if (endsEdit(static_cast<QFocusEvent*>(event)->reason()))
            end();
        break;
    case QEvent::Hide:
        // The window system hides a minimised window's widgets too: only the
        // application's own hiding takes the editor away.
        if (!event->spontaneous())
            end();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
