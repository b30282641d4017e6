// CalendarModel: the state that the edit queue, undo, the change feed and the live stream keep.
#include "model/CalendarModel.h"

void CalendarModel::undoStacksChanged()
{
    // Views that show undo and redo read this counter; the stacks themselves
    // are plain, so every change counts, also one that leaves them as they were.
    ++m_undoVersion;
    markChanged(Field::UndoVersion);
}

void CalendarModel::setUndoStack(const QList<UndoStep>& steps)
{
    m_undoStack = steps;
    undoStacksChanged();
}

void CalendarModel::setRedoStack(const QList<UndoStep>& steps)
{
    m_redoStack = steps;
    undoStacksChanged();
}

void CalendarModel::setQueuedEdits(const QList<QueuedEdit>& edits)
{
    m_queuedEdits = edits;
    saveOutbox();
}

void CalendarModel::setSendingEdits(const QList<QueuedEdit>& edits)
{
    m_sendingEdits = edits;
    saveOutbox();
}

void CalendarModel::setStuckEdits(const QList<QueuedEdit>& edits)
{
    m_stuckEdits = edits;
    saveOutbox();
}

void CalendarModel::setPendingTask(const std::optional<ModelTask>& task)
{
    if (m_pendingTask && !(task && *task == *m_pendingTask))
        m_pendingTask->cancel();
    m_pendingTask = task;
}

void CalendarModel::setEditFlush(const std::optional<ModelTask>& task)
{
    if (m_editFlush && !(task && *task == *m_editFlush))
        m_editFlush->cancel();
    m_editFlush = task;
}

void CalendarModel::setRemindersWork(const std::optional<ModelTask>& task)
{
    if (m_remindersWork && !(task && *task == *m_remindersWork))
        m_remindersWork->cancel();
    m_remindersWork = task;
}
