/*
 * Adds Undo and Redo to a menu and sends each trigger to one of two histories: the focused text
 * field's when it has one, otherwise the calendar's through the callbacks given at construction.
 * The texts and enabled states are a snapshot of the model's two stacks, taken by refresh().
 * Nothing here observes the model or the focus, so the owner calls refresh() again when either
 * changes.
 */
#include "app/UndoItems.h"

#include "app/FieldUndo.h"
#include "model/CalendarModel.h"
#include "model/UndoSection.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>

using namespace Qt::StringLiterals;

UndoItems::UndoItems(CalendarModel& model, QMenu* menu, std::function<void()> undo, std::function<void()> redo)
    : m_model(model)
    , m_calendarUndo(std::move(undo))
    , m_calendarRedo(std::move(redo))
{
    m_undo = menu->addAction(u"Undo"_s);
    m_undo->setObjectName(u"Undo"_s);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = menu->addAction(u"Redo"_s);
    m_redo->setObjectName(u"Redo"_s);
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction* action : { m_undo.data(), m_redo.data() })
        action->setShortcutContext(Qt::ApplicationShortcut);
    // Each action is its connection's own context, so the connection ends with it. The lambda
    // holds a bare `this`, which has to outlive the triggers.
    QObject::connect(m_undo.data(), &QAction::triggered, m_undo.data(), [this] { act(false); });
    QObject::connect(m_redo.data(), &QAction::triggered, m_redo.data(), [this] { act(true); });
    refresh();
}

QString UndoItems::stepTitle(const QString& name)
{
    return UndoStep::title(name);
}

void UndoItems::refresh()
{
    const UndoHistory& history = m_model.undoHistory();
    const bool typing = FieldUndo::typing();
    const auto update = [typing](QAction* action, const QString& verb, const QList<UndoStep>& stack) {
        if (!action)
            return;
        action->setText(stack.isEmpty() ? verb : verb + u' ' + stepTitle(stack.last().name));
        // While typing, the action stays enabled even with an empty calendar stack: a disabled
        // action would swallow the shortcut before act() could reach the field.
        action->setEnabled(!stack.isEmpty() || typing);
    };
    update(m_undo, u"Undo"_s, history.undoStack());
    update(m_redo, u"Redo"_s, history.redoStack());
}

void UndoItems::act(bool redo)
{
    if (const std::optional<FieldUndo> field = FieldUndo::history(QApplication::focusWidget())) {
        if (redo)
            field->redo();
        else
            field->undo();
        return;
    }
    const std::function<void()>& calendar = redo ? m_calendarRedo : m_calendarUndo;
    if (calendar)
        calendar();
}
