#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class CalendarModel;
class QAction;
class QMenu;

/// The Edit menu's Undo and Redo: they name the calendar's step they would
/// undo or redo, and act on the focused text field's own history when it has
/// one, otherwise on the calendar.
class UndoItems {
public:
    UndoItems(CalendarModel& model, QMenu* menu, std::function<void()> undo, std::function<void()> redo);

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

    /// "Undo <title>" and "Redo <title>", or "Undo" and "Redo" without a step;
    /// each enabled while it has a step or a text field is focused.
    void refresh();

    /// A step's title: "Move", "Delete", "Rename", "Duplicate" and "Paste" are
    /// events ("Move Event"), "Repeat" and "All-Day" changes ("All-Day Change").
    static QString stepTitle(const QString& name);

private:
    void act(bool redo);

    CalendarModel& m_model;
    QPointer<QAction> m_undo;
    QPointer<QAction> m_redo;
    std::function<void()> m_calendarUndo;
    std::function<void()> m_calendarRedo;
};
